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

-- Discharge notices of the wards. RecordStatus: "N" new, "S" saved,
-- "F" final notice sent, "P" processed, "R" revoked.
CREATE TABLE STATION..tbNurseDischargeNotice (
    NoticeID IDENTITY,
    IdNum VARCHAR(20) NOT NULL,
    HospNum VARCHAR(20),
    NoticeDate DATETIME,
    NoticeBy VARCHAR(20),
    RecordStatus VARCHAR(1)
);
CREATE INDEX ix_station_tbnursedischargenotice_idnum ON STATION..tbNurseDischargeNotice (IdNum, RecordStatus);
