-- Readings of the oxygen tanks, in PSI: one row each time a tank's gauge was
-- read for an item. The latest row of a tank tells where its next use starts;
-- a last reading of 0 or less means the tank is used up.
CREATE TABLE INVENTORY..tbCSROxygen (
    LineID IDENTITY,
    ItemID VARCHAR(20),
    TankNum VARCHAR(20),
    TransDate DATETIME,
    InitialR FLOAT,
    LastR FLOAT
);
CREATE INDEX ix_inventory_tbcsroxygen_tank ON INVENTORY..tbCSROxygen (TankNum, ItemID, TransDate);
