-- INVENTORY: what the pharmacy request windows read beside the item master.

-- Antibiotic classes, named in the notice an antibiotic request gives.
CREATE TABLE INVENTORY..tbInvAntibioticClass (
    AntiBioticClassID VARCHAR(10) NOT NULL PRIMARY KEY,
    AntiBioticClass VARCHAR(100)
);

-- Generic names that a medicine may be requested by.
CREATE TABLE INVENTORY..tbInvGeneric (
    GenericID VARCHAR(20) NOT NULL PRIMARY KEY,
    GenericName VARCHAR(150),
    ClassificationName VARCHAR(150)
);
CREATE INDEX ix_inventory_tbinvgeneric_name ON INVENTORY..tbInvGeneric (GenericName);
