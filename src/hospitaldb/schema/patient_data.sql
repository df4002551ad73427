-- PATIENT_DATA: patients, in-patient admissions and out-patient/ER visits.

-- Patient master, one row per hospital number.
CREATE TABLE PATIENT_DATA..tbMaster (
    HospNum VARCHAR(20) NOT NULL PRIMARY KEY,
    LastName VARCHAR(50),
    FirstName VARCHAR(50),
    MiddleName VARCHAR(50),
    Suffix VARCHAR(10),
    Sex VARCHAR(1),
    BirthDate DATETIME,
    BirthPlace VARCHAR(100),
    CivilStatus VARCHAR(20),
    Nationality VARCHAR(30),
    Religion VARCHAR(50),
    Occupation VARCHAR(50),
    BloodType VARCHAR(5),
    HouseStreet VARCHAR(100),
    Barangay VARCHAR(60),
    Town VARCHAR(60),
    Province VARCHAR(60),
    ZipCode VARCHAR(10),
    TelNum VARCHAR(30),
    FatherName VARCHAR(100),
    MotherName VARCHAR(100),
    SpouseName VARCHAR(100),
    AccountNum VARCHAR(20),
    DateRegistered DATETIME
);
CREATE INDEX ix_patient_data_tbmaster_name ON PATIENT_DATA..tbMaster (LastName, FirstName, MiddleName);

-- In-patient admissions, one row per admission number. Doctor columns hold
-- doctor codes of BUILD_FILE..tbCoDoctor; AccountNum is who pays (the
-- hospital number itself for a patient who pays his own bill).
CREATE TABLE PATIENT_DATA..tbPatient (
    IdNum VARCHAR(20) NOT NULL PRIMARY KEY,
    HospNum VARCHAR(20) NOT NULL,
    AdmDate DATETIME,
    DcrDate DATETIME,
    BillingDate DATETIME,
    RoomID VARCHAR(20),
    AdmType VARCHAR(20),
    HowAdmitted VARCHAR(50),
    AccountNum VARCHAR(20),
    AccountNumII VARCHAR(20),
    AdmittingDr VARCHAR(20),
    AttendingDr1 VARCHAR(20),
    AttendingDr2 VARCHAR(20),
    AttendingDr3 VARCHAR(20),
    AttendingDr4 VARCHAR(20),
    AttendingDr5 VARCHAR(20),
    AttendingDr6 VARCHAR(20),
    AttendingDr7 VARCHAR(20),
    AttendingDr8 VARCHAR(20),
    AttendingDr9 VARCHAR(20),
    AttendingDr10 VARCHAR(20),
    AttendingDr11 VARCHAR(20),
    AttendingDr12 VARCHAR(20),
    AttendingDr13 VARCHAR(20),
    AttendingDr14 VARCHAR(20),
    AttendingDr15 VARCHAR(20),
    AttendingDr16 VARCHAR(20),
    AttendingDr17 VARCHAR(20),
    ReferringDr VARCHAR(20),
    ReferringDr2 VARCHAR(20),
    ReferringDr3 VARCHAR(20),
    ReferringDr4 VARCHAR(20),
    ReferringDr5 VARCHAR(20),
    PrecautionID INT,
    isCVOR BIT,
    LateCharges BIT,
    PharmaSeniorDiscounted BIT,
    RecordStatus VARCHAR(1),
    DcrResult VARCHAR(1),
    DcrDisposition VARCHAR(1),
    DischargedBy VARCHAR(20)
);
CREATE INDEX ix_patient_data_tbpatient_hospnum ON PATIENT_DATA..tbPatient (HospNum);
CREATE INDEX ix_patient_data_tbpatient_roomid ON PATIENT_DATA..tbPatient (RoomID);
CREATE INDEX ix_patient_data_tbpatient_dcrdate ON PATIENT_DATA..tbPatient (DcrDate);

-- The clinical history of an admission, one row per admission number.
CREATE TABLE PATIENT_DATA..tbPatientHistory (
    IDNum VARCHAR(20) NOT NULL PRIMARY KEY,
    ADMDiagnosis TEXT,
    ChiefComplaint TEXT,
    AdmittingImpression TEXT,
    FinalDiagnosis TEXT,
    Procedures TEXT,
    BriefHistory TEXT,
    PhysicalExamination TEXT,
    Precautions TEXT,
    Height VARCHAR(20),
    Weight VARCHAR(20)
);

-- Out-patient and emergency-room visits; visit numbers end in "B".
-- OPDStatus / RecordStatus "R" mark a revoked visit; ERNum is set for ER visits.
CREATE TABLE PATIENT_DATA..tbOutPatient (
    IdNum VARCHAR(20) NOT NULL PRIMARY KEY,
    HospNum VARCHAR(20) NOT NULL,
    AdmDate DATETIME,
    DcrDate DATETIME,
    BillingDate DATETIME,
    PatientType VARCHAR(10),
    ERNum VARCHAR(20),
    OPDStatus VARCHAR(1),
    RecordStatus VARCHAR(1),
    AccountNum VARCHAR(20),
    DoctorID1 VARCHAR(20),
    DoctorID2 VARCHAR(20),
    DoctorID3 VARCHAR(20),
    DoctorID4 VARCHAR(20),
    DoctorID5 VARCHAR(20),
    ServiceID1 VARCHAR(20),
    ServiceID2 VARCHAR(20),
    ServiceID3 VARCHAR(20),
    ServiceID4 VARCHAR(20),
    ServiceID5 VARCHAR(20),
    OPDType VARCHAR(1),
    PackageID VARCHAR(20),
    PrecautionID INT,
    isCVOR BIT,
    LateCharges BIT
);
CREATE INDEX ix_patient_data_tboutpatient_hospnum ON PATIENT_DATA..tbOutPatient (HospNum);
CREATE INDEX ix_patient_data_tboutpatient_admdate ON PATIENT_DATA..tbOutPatient (AdmDate);

-- The clinical history of an out-patient or ER visit, one row per visit number.
CREATE TABLE PATIENT_DATA..tbOutpatientHistory (
    IDNum VARCHAR(20) NOT NULL PRIMARY KEY,
    ChiefComplaints TEXT,
    ChiefComplaintID1 VARCHAR(20),
    ChiefComplaintID2 VARCHAR(20),
    ChiefComplaintID3 VARCHAR(20),
    HowAdmitted VARCHAR(50),
    Diagnosis1 TEXT,
    ICDCode1 VARCHAR(10),
    ICDCode2 VARCHAR(10),
    ICDCode3 VARCHAR(10),
    ICDCode4 VARCHAR(10),
    ICDCode5 VARCHAR(10),
    Findings TEXT,
    Medications TEXT,
    BriefHistory TEXT,
    Precautions TEXT,
    Height VARCHAR(20),
    Weight VARCHAR(20)
);

-- Emergency-room visits (the ER side of tbOutPatient), one row per visit.
CREATE TABLE PATIENT_DATA..tbERMaster (
    IdNum VARCHAR(20) NOT NULL PRIMARY KEY,
    HospNum VARCHAR(20) NOT NULL,
    ERNum VARCHAR(20),
    ERClassification VARCHAR(5),
    ERClassID1 VARCHAR(10),
    ERClassID2 VARCHAR(10),
    ERClassID3 VARCHAR(10),
    ERClassID4 VARCHAR(10),
    ERClassID5 VARCHAR(10),
    DischargeCondition VARCHAR(5),
    DischargeRemarks TEXT,
    DateTimeTransferred DATETIME,
    ReasonofReferral TEXT,
    ReferredTo VARCHAR(150),
    PatientClassification VARCHAR(5)
);
CREATE INDEX ix_patient_data_tbermaster_hospnum ON PATIENT_DATA..tbERMaster (HospNum);
