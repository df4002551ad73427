-- Adjustments of billed stock lines (returns to stock of revoked charges).
CREATE TABLE BILLING..tbBillAdjustInfo (
    LineID IDENTITY,
    IDNum VARCHAR(20),
    RevenueID VARCHAR(10),
    ItemID VARCHAR(20),
    Amount MONEY,
    SupervisorID VARCHAR(20),
    Quantity FLOAT,
    RefNum VARCHAR(20),
    Remarks VARCHAR(250),
    TransDate DATETIME
);
CREATE INDEX ix_billing_tbbilladjustinfo_idnum ON BILLING..tbBillAdjustInfo (IDNum, RefNum);
