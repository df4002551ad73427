-- BUILD_FILE: examination, revenue, package and price catalogues.

-- Executive check-up packages (chart banner) and admission packages.
CREATE TABLE BUILD_FILE..tbExecPackageCode (
    PackageID VARCHAR(20) NOT NULL PRIMARY KEY,
    Description VARCHAR(100)
);
CREATE TABLE BUILD_FILE..tbCoADmPackage (
    PackageID VARCHAR(20) NOT NULL PRIMARY KEY,
    Package VARCHAR(100)
);

-- Stored pictures (doctors' signatures: TableName 'tbCoDoctor', FieldName 'Signature', IDKey the user ID).
CREATE TABLE BUILD_FILE..tbDBImage (
    ImageID IDENTITY,
    TableName VARCHAR(50),
    FieldName VARCHAR(50),
    IDKey VARCHAR(20),
    Picture BLOB
);
CREATE INDEX ix_build_file_tbdbimage_key ON BUILD_FILE..tbDBImage (TableName, FieldName, IDKey);

CREATE TABLE BUILD_FILE..tbCoChiefComplaint (
    ChiefComplaintID VARCHAR(20) NOT NULL PRIMARY KEY,
    ChiefComplaint VARCHAR(200)
);

-- Examination catalogues. Stat: "Y" STAT, "N" routine, else either. An
-- examination may be ordered more than once only when it is a procedure with
-- an open quantity (up to MaxQty). RateA to RateI are the prices by pricing
-- class; FixRate "Y" keeps the catalogue price on every posting. Status "A"
-- active; Common "Y" listed on the chart itself; Unrestricted "0" or Null
-- may not be ordered for a cash-basis patient.
CREATE TABLE BUILD_FILE..tbCoLabExam (
    LabExamID VARCHAR(20) NOT NULL PRIMARY KEY,
    Description VARCHAR(150),
    LabSectionID VARCHAR(10),
    Stat VARCHAR(1),
    Isprocedure BIT,
    Openquantity BIT,
    MaxQty FLOAT,
    RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY,
    RateF MONEY, RateG MONEY, RateH MONEY, RateI MONEY,
    FixRate VARCHAR(1),
    Status VARCHAR(1),
    Common VARCHAR(1),
    Unrestricted VARCHAR(1)
);
CREATE INDEX ix_build_file_tbcolabexam_description ON BUILD_FILE..tbCoLabExam (Description);

CREATE TABLE BUILD_FILE..tbCoXrayExam (
    XrayExamID VARCHAR(20) NOT NULL PRIMARY KEY,
    Description VARCHAR(150),
    Isprocedure BIT,
    Openquantity BIT,
    MaxQty FLOAT,
    RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY,
    RateF MONEY, RateG MONEY, RateH MONEY, RateI MONEY,
    FixRate VARCHAR(1),
    Status VARCHAR(1),
    Common VARCHAR(1),
    Unrestricted VARCHAR(1)
);
CREATE INDEX ix_build_file_tbcoxrayexam_description ON BUILD_FILE..tbCoXrayExam (Description);

CREATE TABLE BUILD_FILE..tbCoUltraExam (
    UltraExamID VARCHAR(20) NOT NULL PRIMARY KEY,
    Description VARCHAR(150),
    Isprocedure BIT,
    Openquantity BIT,
    MaxQty FLOAT,
    RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY,
    RateF MONEY, RateG MONEY, RateH MONEY, RateI MONEY,
    FixRate VARCHAR(1),
    Status VARCHAR(1),
    Common VARCHAR(1),
    Unrestricted VARCHAR(1),
    FormType VARCHAR(20)
);
CREATE INDEX ix_build_file_tbcoultraexam_description ON BUILD_FILE..tbCoUltraExam (Description);

-- Specimens and the specimens each laboratory examination takes.
CREATE TABLE BUILD_FILE..tbCoSpecimen (
    SpecimenID VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(100)
);
CREATE TABLE BUILD_FILE..tbCoLabExamSpecimen (
    LabExamID VARCHAR(20) NOT NULL,
    SpecimenID VARCHAR(10) NOT NULL
);
CREATE INDEX ix_build_file_tbcolabexamspecimen_exam ON BUILD_FILE..tbCoLabExamSpecimen (LabExamID);

-- Laboratory profiles and their examinations, in their order on the request.
CREATE TABLE BUILD_FILE..tbCoLabProfile (
    ProfileID VARCHAR(20) NOT NULL PRIMARY KEY,
    ProfileName VARCHAR(150)
);
CREATE TABLE BUILD_FILE..tbCoLabProfileExam (
    ProfileID VARCHAR(20) NOT NULL,
    LabExamID VARCHAR(20) NOT NULL,
    SortOrder INT
);
CREATE INDEX ix_build_file_tbcolabprofileexam_profile ON BUILD_FILE..tbCoLabProfileExam (ProfileID, SortOrder);

-- Other revenue items. OtherSectionID "OR" for operating-room items; SectionID
-- "PRC" for a procedure; ORSection the room section that posts it.
CREATE TABLE BUILD_FILE..tbCoOtherRevenue (
    OtherRevenueID VARCHAR(20) NOT NULL PRIMARY KEY,
    Description VARCHAR(150),
    OtherSectionID VARCHAR(10),
    SectionID VARCHAR(10),
    ORSection VARCHAR(20),
    RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY,
    RateF MONEY, RateG MONEY, RateH MONEY, RateI MONEY,
    FixRate VARCHAR(1),
    Unrestricted BIT,
    IsOpenCLose VARCHAR(1)
);
CREATE INDEX ix_build_file_tbcootherrevenue_section ON BUILD_FILE..tbCoOtherRevenue (OtherSectionID);

-- Doctors' fee items (Status 1 active) and professional-fee rates by pricing class.
CREATE TABLE BUILD_FILE..tbCoDoctorBill (
    DoctorBillID IDENTITY,
    DoctorID VARCHAR(20) NOT NULL,
    Description VARCHAR(100),
    Status INT,
    Amount MONEY
);
CREATE INDEX ix_build_file_tbcodoctorbill_doctor ON BUILD_FILE..tbCoDoctorBill (DoctorID);
CREATE TABLE BUILD_FILE..tbCoDoctorRate (
    DoctorID VARCHAR(20) NOT NULL,
    RateClass VARCHAR(1) NOT NULL,
    Amount MONEY
);
CREATE INDEX ix_build_file_tbcodoctorrate_doctor ON BUILD_FILE..tbCoDoctorRate (DoctorID, RateClass);

-- Revenue (department) codes: the stock location behind a code and the
-- stock-card revenue it posts under ("PH" pharmacy).
CREATE TABLE BUILD_FILE..tbCoRevenueCode (
    RevenueID VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(100),
    LocationID VARCHAR(10),
    StockCardRevenueID VARCHAR(10),
    IsPackage BIT
);

-- HMO prices of items by department and pricing class.
CREATE TABLE BUILD_FILE..tbCoHMORate (
    RevenueID VARCHAR(10) NOT NULL,
    ItemID VARCHAR(20) NOT NULL,
    RateClass VARCHAR(1) NOT NULL,
    HMORate MONEY
);
CREATE INDEX ix_build_file_tbcohmorate_item ON BUILD_FILE..tbCoHMORate (RevenueID, ItemID, RateClass);

-- Accounts-receivable codes by department, item and use (Flag 1 posting,
-- 2 revocation, 3 late charge); an empty ItemID covers every item of the department.
CREATE TABLE BUILD_FILE..tbCoARCode (
    RevenueID VARCHAR(10) NOT NULL,
    ItemID VARCHAR(20) NOT NULL,
    Flag VARCHAR(2) NOT NULL,
    ARCode VARCHAR(20)
);
CREATE INDEX ix_build_file_tbcoarcode_item ON BUILD_FILE..tbCoARCode (RevenueID, Flag, ItemID);

-- Relative unit values of operating-room procedures.
CREATE TABLE BUILD_FILE..tbCoProcedureRUV (
    ProcedureCode VARCHAR(20) NOT NULL PRIMARY KEY,
    Description VARCHAR(150),
    RUV FLOAT
);
