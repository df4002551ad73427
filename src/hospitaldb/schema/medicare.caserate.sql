-- MEDICARE: the national insurer's case rates. Read only; the insurer's
-- updates load them.

-- Case-rate packages: the total benefit (Amount), its professional-fee part
-- (PF), the hospital's and the doctors' share in percent and the case-rate
-- percentage that applies when the package is claimed as second case rate.
-- isAllowSecondCR 1 lets the package be claimed as second case rate.
CREATE TABLE MEDICARE..tbMedPackage (
    PackageID VARCHAR(20) NOT NULL PRIMARY KEY,
    Package VARCHAR(250),
    Amount DECIMAL(18,2),
    PF DECIMAL(18,2),
    HCIPercentage DECIMAL(9,2),
    PFPercentage DECIMAL(9,2),
    CaseRatePercentage DECIMAL(9,2),
    isAllowSecondCR INT
);

-- Medical case rates: the package of an ICD-10 code and its case-rate
-- description, which may hold several specific descriptions joined by ";".
CREATE TABLE MEDICARE..tbMed_MedicalCaseRates (
    ICDCode VARCHAR(20) NOT NULL PRIMARY KEY,
    PackageID VARCHAR(20),
    Description VARCHAR(1000)
);
CREATE INDEX ix_medicare_tbmed_medicalcaserates_package ON MEDICARE..tbMed_MedicalCaseRates (PackageID);

-- A row means that the insurer benefits of the stay have been computed.
CREATE TABLE MEDICARE..TBMEDACTUAL (
    IDNUM VARCHAR(20) NOT NULL PRIMARY KEY,
    DateComputed DATETIME,
    UserID VARCHAR(20)
);
