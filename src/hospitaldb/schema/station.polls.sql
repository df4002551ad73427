-- STATION: what the main window's alert polls watch.

-- Laboratory results released to a station; ReceivedDate is set when the
-- station acknowledges them.
CREATE TABLE STATION..tbNurseLabResultRelease (
    ReleaseID IDENTITY,
    StationID VARCHAR(10),
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    PatientName VARCHAR(150),
    RequestNum VARCHAR(20),
    ExamName VARCHAR(150),
    ReleaseDate DATETIME,
    ReleasedBy VARCHAR(20),
    ReceivedDate DATETIME,
    ReceivedBy VARCHAR(20)
);
CREATE INDEX ix_station_nurselabresultrelease_station ON STATION..tbNurseLabResultRelease (StationID, ReceivedDate);

-- Laboratory results outside the panic limits, until the laboratory marks
-- the station told (AcknowledgedDate). PanicValue is the limit the result
-- crossed; RequestNum and ReferenceNum (the charge slip) open the result.
CREATE TABLE STATION..tbNursePanicValues (
    PanicID IDENTITY,
    StationID VARCHAR(10),
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    PatientName VARCHAR(150),
    ExamName VARCHAR(150),
    Result VARCHAR(50),
    NormalValues VARCHAR(100),
    ResultDate DATETIME,
    AcknowledgedBy VARCHAR(20),
    AcknowledgedDate DATETIME,
    RequestNum VARCHAR(20),
    ReferenceNum VARCHAR(20),
    PanicValue VARCHAR(50),
    Unit VARCHAR(30)
);
CREATE INDEX ix_station_nursepanicvalues_station ON STATION..tbNursePanicValues (StationID, AcknowledgedDate);

-- Requests of a station that the performing department revoked; the
-- station's acknowledgement ends the alert.
CREATE TABLE STATION..tbNurseRevokedRequests (
    RevokedID IDENTITY,
    StationID VARCHAR(10),
    RequestNum VARCHAR(20),
    IdNum VARCHAR(20),
    PatientName VARCHAR(150),
    DepartmentID VARCHAR(10),
    ItemDesc VARCHAR(250),
    Reason VARCHAR(250),
    RevokedBy VARCHAR(20),
    RevokedDate DATETIME,
    AcknowledgedBy VARCHAR(20),
    AcknowledgedDate DATETIME
);
CREATE INDEX ix_station_nurserevokedrequests_station ON STATION..tbNurseRevokedRequests (StationID, AcknowledgedDate);

-- Verified results waiting for the station's automatic printing.
CREATE TABLE STATION..tbNurseResultsAutoPrint (
    AutoPrintID IDENTITY,
    StationID VARCHAR(10),
    IdNum VARCHAR(20),
    PatientName VARCHAR(150),
    DepartmentID VARCHAR(10),
    RequestNum VARCHAR(20),
    ExamName VARCHAR(150),
    VerifiedDate DATETIME,
    PrintedDate DATETIME,
    PrintedBy VARCHAR(20)
);
CREATE INDEX ix_station_nurseresultsautoprint_station ON STATION..tbNurseResultsAutoPrint (StationID, PrintedDate);

-- Discharge notices sent to the operating room; a notice waits until the
-- patient is cleared.
CREATE TABLE STATION..tbORDischargeNotice (
    NoticeID IDENTITY,
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    PatientName VARCHAR(150),
    NoticeType VARCHAR(20),
    NoticeDate DATETIME,
    NoticeBy VARCHAR(20),
    ClearedDate DATETIME,
    ClearedBy VARCHAR(20),
    ClearRemarks TEXT
);
CREATE INDEX ix_station_ordischargenotice_cleared ON STATION..tbORDischargeNotice (ClearedDate);
CREATE INDEX ix_station_ordischargenotice_idnum ON STATION..tbORDischargeNotice (IdNum);
