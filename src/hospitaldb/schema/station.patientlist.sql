-- STATION: department clearances and discharge notices that the admission
-- look-ups read.

-- A department's clearance of an admission or visit (one row per department).
CREATE TABLE STATION..tbNurseClearedDepartment (
    IdNum VARCHAR(20) NOT NULL,
    DeptCode VARCHAR(10) NOT NULL,
    ClearDate DATETIME,
    ClearedBy VARCHAR(20),
    PRIMARY KEY (IdNum, DeptCode)
);

-- Discharge orders (one per admission). RecordStatus: "S" saved, "F" final
-- order sent to Billing, "P" processed by Billing, "R" revoked, "Y" the
-- processing sheet forwarded to Billing.
CREATE TABLE STATION..tbNurseDischargeNotice (
    NoticeID IDENTITY,
    IdNum VARCHAR(20) NOT NULL,
    HospNum VARCHAR(20),
    NoticeDate DATETIME,
    NoticeBy VARCHAR(20),
    RecordStatus VARCHAR(1),
    PatientName VARCHAR(150),
    PatientType VARCHAR(1),
    OrderedDate DATETIME,
    BillUpTo DATETIME,
    OperationDate DATETIME,
    Procedures TEXT,
    FinalDiagnosis TEXT,
    MedicalFees TEXT,
    Remarks TEXT,
    NoticeOption INT,
    RevokedBy VARCHAR(20),
    RevokedDate DATETIME,
    RevokeReason TEXT
);
CREATE INDEX ix_station_tbnursedischargenotice_idnum ON STATION..tbNurseDischargeNotice (IdNum, RecordStatus);
