-- STATION: the vital signs taken on the wards and in the operating room.

-- One set of vital signs of an admission. The values are kept as the nurse
-- typed them; BP holds systolic and diastolic joined by "/". NInitial is the
-- user who saved or last edited the entry. Protocol and ProcItemID are the
-- monitoring protocol's text and code ("1" to "6", or empty); ScheduleTime is
-- when the protocol wants the next set.
CREATE TABLE STATION..TBNURSEVITALSIGNS (
    TransNum IDENTITY,
    IDNUM VARCHAR(20) NOT NULL,
    TRANSDATE DATETIME,
    BP VARCHAR(20),
    TEMPERATURE VARCHAR(10),
    PULSERATE VARCHAR(10),
    RESPRATE VARCHAR(10),
    NInitial VARCHAR(20),
    O2Sat VARCHAR(10),
    Protocol VARCHAR(50),
    ProcItemID VARCHAR(5),
    Remarks VARCHAR(100),
    Remarks2 VARCHAR(100),
    ScheduleTime DATETIME,
    DateEncoded DATETIME
);
CREATE INDEX ix_station_tbnursevitalsigns_idnum ON STATION..TBNURSEVITALSIGNS (IDNUM, TRANSDATE);

-- The latest vital signs of each admission for the monitoring board, with
-- the protocol and when the next set is due.
CREATE TABLE STATION..tbNurseVitalSignsMonitor (
    IdNum VARCHAR(20) NOT NULL PRIMARY KEY,
    BP VARCHAR(20),
    TEMPERATURE VARCHAR(10),
    PULSERATE VARCHAR(10),
    RESPRATE VARCHAR(10),
    UserID VARCHAR(20),
    Protocol VARCHAR(50),
    ProcItemID VARCHAR(5),
    Status VARCHAR(10),
    MarkDate DATETIME,
    NextDue DATETIME
);
