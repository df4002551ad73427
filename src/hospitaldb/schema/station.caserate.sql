-- STATION: the case-rate discharge order's own rows: the doctors' fees, the
-- diagnoses and procedures tagged with their case rate, the doctor roles,
-- the specific descriptions offered for ICD-10 codes and the billing
-- checklist.

-- Professional fees of an admission, one row per listed doctor. CASETYPE ''
-- (or NULL) for the other doctors, '1' first and '2' second case rate;
-- ORDERNUMBER is the grid row the doctor stood in. RoleID: tbPHICDxRole.
CREATE TABLE STATION..TBNURSEPROFFEES (
    ID IDENTITY,
    IDNUM VARCHAR(20) NOT NULL,
    DOCTORID VARCHAR(20),
    DOCTORNAME VARCHAR(150),
    PF VARCHAR(30),
    ORDERNUMBER VARCHAR(10),
    CASETYPE VARCHAR(1),
    RoleID VARCHAR(10)
);
CREATE INDEX ix_station_tbnurseproffees_idnum ON STATION..TBNURSEPROFFEES (IDNUM, CASETYPE);

-- The order's final diagnoses and procedures with their case rate ('1',
-- '2' or '') and the final descriptions the order gave them.
CREATE TABLE STATION..tbPxICDRVS (
    ID IDENTITY,
    IDNUM VARCHAR(20) NOT NULL,
    CASETYPE VARCHAR(1),
    RVS VARCHAR(20),
    ICD VARCHAR(20),
    ICDDescription VARCHAR(1000),
    RVSDescription VARCHAR(1000)
);
CREATE INDEX ix_station_tbpxicdrvs_icd ON STATION..tbPxICDRVS (IDNUM, ICD);
CREATE INDEX ix_station_tbpxicdrvs_rvs ON STATION..tbPxICDRVS (IDNUM, RVS);

-- Doctor roles on an insurer claim. RoleColor is a colour number (0x00BBGGRR)
-- kept as text; Status 'Y' marks a role in use.
CREATE TABLE STATION..tbPHICDxRole (
    RoleID VARCHAR(10) NOT NULL PRIMARY KEY,
    Role VARCHAR(50),
    RoleColor VARCHAR(20),
    Status VARCHAR(1)
);

-- Specific descriptions offered for an ICD-10 code, listed by [order].
CREATE TABLE STATION..TBPHICSUBDESC (
    ID IDENTITY,
    CODE VARCHAR(20) NOT NULL,
    SubDesc VARCHAR(500),
    [order] INT
);
CREATE INDEX ix_station_tbphicsubdesc_code ON STATION..TBPHICSUBDESC (CODE);

-- The billing checklist's items. Items 1 to 5 are mirrored in the order's
-- remarks while pending; InitialState is what a patient's item starts as
-- ("0" not marked, "1" pending).
CREATE TABLE STATION..tbNurse_BillingCheckListItems (
    ItemNum INT NOT NULL PRIMARY KEY,
    Description VARCHAR(250),
    InitialState VARCHAR(1),
    Status VARCHAR(1)
);

-- The done items of an admission's billing checklist.
CREATE TABLE STATION..tbNurse_BillingCheckList (
    ID IDENTITY,
    IDNum VARCHAR(20) NOT NULL,
    ItemNum INT NOT NULL,
    UserID VARCHAR(20),
    TransDate DATETIME
);
CREATE INDEX ix_station_tbnurse_billingchecklist_idnum ON STATION..tbNurse_BillingCheckList (IDNum);

-- Doctors who took part in a stay besides those of the admission row.
CREATE TABLE STATION..tbPatientAdditionalDoctors (
    ID IDENTITY,
    IDNum VARCHAR(20) NOT NULL,
    DoctorID VARCHAR(20) NOT NULL
);
CREATE INDEX ix_station_tbpatientadditionaldoctors_idnum ON STATION..tbPatientAdditionalDoctors (IDNum);
