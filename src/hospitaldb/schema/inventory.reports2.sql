-- The medicines summary reads the stock lines of a period.
CREATE INDEX ix_inventory_tbinvstockcard_transdate ON INVENTORY..tbInvStockCard (TransDate);
