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
    Unrestricted BIT
);
CREATE INDEX ix_inventory_tbinvmaster_name ON INVENTORY..tbInvMaster (ItemName);
