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

-- The items of a package service: what each charges and where its stock is.
CREATE TABLE BUILD_FILE..tbCoPackageItems (
    LineID IDENTITY,
    PackageID VARCHAR(20) NOT NULL,
    RevenueID VARCHAR(10),
    SummaryCode VARCHAR(20),
    ItemID VARCHAR(20),
    Quantity FLOAT,
    Amount MONEY,
    LocationID VARCHAR(10)
);
CREATE INDEX ix_build_file_tbcopackageitems_package ON BUILD_FILE..tbCoPackageItems (PackageID);
