-- INVENTORY: packages, stock locations, stock on hand, stock cards and credit memos.

-- Package prices by pricing class A to E.
CREATE TABLE INVENTORY..tbInvPackage (
    PackageID VARCHAR(20) NOT NULL PRIMARY KEY,
    Description VARCHAR(150),
    RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY
);

CREATE TABLE INVENTORY..tbInvLocation (
    LocationID VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(100),
    InventoryType VARCHAR(10)
);

-- Inventory switches by number.
CREATE TABLE INVENTORY..tbInvSwitch (
    IDKey VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(150),
    KeyValue VARCHAR(50)
);

-- Quantity on hand of an item at a location.
CREATE TABLE INVENTORY..tbInvOnHand (
    LocationID VARCHAR(10) NOT NULL,
    ItemID VARCHAR(20) NOT NULL,
    OnHand FLOAT
);
CREATE INDEX ix_inventory_tbinvonhand_item ON INVENTORY..tbInvOnHand (LocationID, ItemID);

-- Stock-card lines, by reference number; CreditMemoNum on returned items.
CREATE TABLE INVENTORY..tbInvStockCard (
    LineID IDENTITY,
    IdNum VARCHAR(20),
    RefNum VARCHAR(20),
    LocationID VARCHAR(10),
    ItemID VARCHAR(20),
    Quantity FLOAT,
    Amount MONEY,
    CreditMemoNum VARCHAR(20),
    PackageID VARCHAR(20),
    TransDate DATETIME,
    UserID VARCHAR(20),
    HospNum VARCHAR(20),
    DosageID VARCHAR(20),
    RoomID VARCHAR(20),
    RevenueID VARCHAR(10),
    PatientType VARCHAR(1),
    TransType VARCHAR(1),
    QtyIssued FLOAT,
    Remarks VARCHAR(250)
);
CREATE INDEX ix_inventory_tbinvstockcard_idnum ON INVENTORY..tbInvStockCard (IdNum, ItemID);
CREATE INDEX ix_inventory_tbinvstockcard_refnum ON INVENTORY..tbInvStockCard (RefNum, ItemID);
CREATE INDEX ix_inventory_tbinvstockcard_creditmemo ON INVENTORY..tbInvStockCard (CreditMemoNum);

-- Credit-memo lines being prepared, per user, admission and reference.
CREATE TABLE INVENTORY..tbInvCreditMemoStaging (
    LineID IDENTITY,
    UserID VARCHAR(10),
    RefNum VARCHAR(10),
    Description VARCHAR(90),
    Quantity FLOAT,
    Amount MONEY,
    ChargeSlip VARCHAR(10),
    QtyIssued INT,
    IdNum VARCHAR(10)
);
CREATE INDEX ix_inventory_tbinvcreditmemostaging_user ON INVENTORY..tbInvCreditMemoStaging (UserID, IdNum, RefNum);

-- Items of the national drug formulary.
CREATE TABLE INVENTORY..tbInvPNF (
    ItemID VARCHAR(20) NOT NULL PRIMARY KEY,
    Description VARCHAR(150)
);
