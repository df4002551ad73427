-- The printed lines of an assessment slip, kept per assessment number so
-- that workstations printing at the same time never see each other's lines.
CREATE TABLE STATION..tbORAssessPrint (
    LineID IDENTITY,
    AssessNum VARCHAR(20),
    RevenueID VARCHAR(10),
    ItemID VARCHAR(20),
    Description VARCHAR(200),
    Quantity FLOAT,
    Amount MONEY,
    Remarks VARCHAR(250)
);
CREATE INDEX ix_station_tborassessprint_num ON STATION..tbORAssessPrint (AssessNum);

-- The component items of the packages on an assessment; a revoked package
-- line records its components again with negated quantities.
CREATE TABLE STATION..tbORAssessPackageItems (
    LineID IDENTITY,
    HospNum VARCHAR(20),
    IDNum VARCHAR(20),
    PatientName VARCHAR(100),
    TransDate DATETIME,
    ItemID VARCHAR(20),
    Quantity FLOAT,
    AssessNum VARCHAR(20),
    Amount MONEY,
    UserID VARCHAR(20),
    RevenueID VARCHAR(10),
    PackageID VARCHAR(20)
);
CREATE INDEX ix_station_tborassesspackageitems_num ON STATION..tbORAssessPackageItems (AssessNum);
