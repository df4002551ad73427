-- Dosages a medicine charge can carry: the code and how often it is given.
CREATE TABLE BUILD_FILE..tbCoDosage (
    DosageID VARCHAR(20) NOT NULL PRIMARY KEY,
    Dosage VARCHAR(100),
    Frequency VARCHAR(20)
);

-- The operating room's procedures a major-operation line is tagged with.
CREATE TABLE BUILD_FILE..tbCoORProcedures (
    ItemID VARCHAR(20) NOT NULL PRIMARY KEY,
    ItemName VARCHAR(150)
);
