-- HEMODIALYSIS: what the operating room reads and writes of the
-- hemodialysis unit's database when it asks the unit to dialyse a patient.

-- The unit's dialyzers; only active ones (Status 1) are offered.
CREATE TABLE HEMODIALYSIS..tbHemoDialyzer (
    DialyzerID VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(100),
    Status INT
);
CREATE INDEX ix_hemodialysis_tbhemodialyzer_desc ON HEMODIALYSIS..tbHemoDialyzer (Status, Description);

-- Kinds of vascular access, listed by their number; only active ones
-- (STATUS 1) are offered.
CREATE TABLE HEMODIALYSIS..tbHemoAccess (
    AccessID VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(100),
    STATUS INT
);

-- Notifications sent to the unit. RecordStatus: empty while pending,
-- 'R' revoked by the station that sent it, 'P' processed by the unit.
-- Treatment (HD, HDF, SLED, CRRT) and PriorityLevel (A, B, C) keep the
-- index of the option chosen; TransactionType 0 cash, 1 charge.
CREATE TABLE HEMODIALYSIS..tbHemo_Communication (
    RequestID IDENTITY,
    HospNum VARCHAR(20),
    IdNum VARCHAR(20) NOT NULL,
    Transdate DATETIME,
    StationID VARCHAR(10),
    WardNo VARCHAR(10),
    RoomNo VARCHAR(20),
    Classification VARCHAR(1),
    HemoDate DATETIME,
    Duration VARCHAR(20),
    AccessType VARCHAR(100),
    DialyzerID VARCHAR(10),
    ConsultantID VARCHAR(20),
    ResidentID VARCHAR(20),
    Diagnosis TEXT,
    Dialyzate VARCHAR(100),
    Heparin VARCHAR(100),
    Others TEXT,
    ProtamineSulfate VARCHAR(100),
    TransactionType VARCHAR(1),
    PatientType VARCHAR(1),
    Treatment VARCHAR(1),
    PriorityLevel VARCHAR(1),
    BFR VARCHAR(20),
    DFR VARCHAR(20),
    RequestedBy VARCHAR(20),
    RecordStatus VARCHAR(1),
    RevokeDate DATETIME
);
CREATE INDEX ix_hemodialysis_tbhemo_communication_idnum ON HEMODIALYSIS..tbHemo_Communication (IdNum, RecordStatus);
CREATE INDEX ix_hemodialysis_tbhemo_communication_station ON HEMODIALYSIS..tbHemo_Communication (StationID, RecordStatus);
