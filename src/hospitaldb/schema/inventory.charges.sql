-- The drug and supply master: names, prices, status (Status 1 inactive) and
-- whether a cash-basis patient may be charged the item (Unrestricted 1).
CREATE TABLE INVENTORY..tbInvMaster (
    ItemID VARCHAR(20) NOT NULL PRIMARY KEY,
    ItemName VARCHAR(150),
    Description VARCHAR(150),
    SellingPriceIn MONEY,
    SellingPriceOut MONEY,
    AverageCost MONEY,
    Status BIT,
    Unrestricted BIT,
    AntiBioticClassID VARCHAR(10),
    Route VARCHAR(50),
    HighAlert BIT,
    Refrigerated BIT,
    ItemKind VARCHAR(2),
    GenericID VARCHAR(20),
    ClassificationCode VARCHAR(10)
);
CREATE INDEX ix_inventory_tbinvmaster_name ON INVENTORY..tbInvMaster (ItemName);

-- Prices of items for company accounts, by location.
CREATE TABLE INVENTORY..tbInvCompanyPrice (
    ItemID VARCHAR(20) NOT NULL,
    LocationID VARCHAR(10) NOT NULL,
    CompanyPrice MONEY
);
CREATE INDEX ix_inventory_tbinvcompanyprice_item ON INVENTORY..tbInvCompanyPrice (ItemID, LocationID);
