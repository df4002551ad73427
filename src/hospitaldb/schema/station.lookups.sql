-- STATION: the request file, the station's log book and the charge-slip counter.

-- One line per item a station requested for a patient. RecordStatus: empty
-- while pending, "X" processed, "R" revoked. ReferenceNum is the bill's
-- reference once the department charged the line; AMPickUp and Portable are
-- 1 or 0; RevokeReason is what the revoking user gave; ResultDate and
-- ResultBy are set when the department enters the result. PrintGroup joins
-- the admission number, the user ID and the save's date and time as text.
CREATE TABLE STATION..tbNurseCommunicationFile (
    LineID IDENTITY,
    RequestNum VARCHAR(20),
    HospNum VARCHAR(20),
    IDNum VARCHAR(20),
    RevenueID VARCHAR(10),
    ItemID VARCHAR(20),
    Description VARCHAR(150),
    Quantity FLOAT,
    Amount MONEY,
    StationID VARCHAR(10),
    UserID VARCHAR(20),
    RequestDate DATETIME,
    RecordStatus VARCHAR(1),
    ProcessBy VARCHAR(20),
    ProcessDate DATETIME,
    RevokeBy VARCHAR(20),
    RevokeDate DATETIME,
    PrintGroup VARCHAR(80),
    toinclude BIT,
    RevAcknow_Date DATETIME,
    RevAcknow_UserID VARCHAR(20),
    Frequency VARCHAR(100),
    PatientType VARCHAR(1),
    Dosage VARCHAR(100),
    SectionID VARCHAR(10),
    DoctorID VARCHAR(20),
    DoctorName VARCHAR(150),
    Remarks VARCHAR(500),
    Stat VARCHAR(1),
    LineFlag VARCHAR(5),
    SpecimenID VARCHAR(10),
    TransplantID VARCHAR(5),
    DialysisID VARCHAR(5),
    AMPickUp INT,
    Portable INT,
    Reason VARCHAR(250),
    ReqDoctorText VARCHAR(150),
    OnCall VARCHAR(150),
    ScheduleDate DATETIME,
    ReferenceNum VARCHAR(20),
    RevokeReason VARCHAR(250),
    ResultDate DATETIME,
    ResultBy VARCHAR(20)
);
CREATE INDEX ix_station_tbnursecommunicationfile_request ON STATION..tbNurseCommunicationFile (RequestNum);
CREATE INDEX ix_station_tbnursecommunicationfile_item ON STATION..tbNurseCommunicationFile (IDNum, RevenueID, ItemID);
CREATE INDEX ix_station_tbnursecommunicationfile_status ON STATION..tbNurseCommunicationFile (IDNum, RecordStatus, RequestDate);

-- The station's log of requests and charges. RecordStatus: empty while a
-- request waits for its department, "X" processed or posted, "R" revoked.
CREATE TABLE STATION..tbNurseLogBook (
    LineID IDENTITY,
    IDNum VARCHAR(20),
    HospNum VARCHAR(20),
    RevenueID VARCHAR(10),
    ItemID VARCHAR(20),
    Description VARCHAR(150),
    Quantity FLOAT,
    Amount MONEY,
    ReferenceNum VARCHAR(20),
    RequestNum VARCHAR(20),
    StationID VARCHAR(10),
    UserID VARCHAR(20),
    TransDate DATETIME,
    RecordStatus VARCHAR(1),
    ProcessDate DATETIME,
    isSecORProc VARCHAR(1),
    Frequency VARCHAR(100),
    RoomID VARCHAR(20),
    PatientType VARCHAR(1),
    ChargeFlag VARCHAR(1),
    ARCode VARCHAR(20),
    DoctorID VARCHAR(20),
    DoctorName VARCHAR(100),
    PackageID VARCHAR(20),
    MarkUp FLOAT,
    SupervisorID VARCHAR(20),
    Remarks VARCHAR(250)
);
CREATE INDEX ix_station_tbnurselogbook_idnum ON STATION..tbNurseLogBook (IDNum, RecordStatus);
CREATE INDEX ix_station_tbnurselogbook_item ON STATION..tbNurseLogBook (IDNum, ItemID, RevenueID);
CREATE INDEX ix_station_tbnurselogbook_reference ON STATION..tbNurseLogBook (ReferenceNum);

-- The one-row counter of the next charge-slip number.
CREATE TABLE STATION..tbORChargeSlip (
    Chargeslip BIGINT,
    OChargeSlip BIGINT,
    IChargeSlip BIGINT,
    AssessNum BIGINT
);

-- Medicines issued to a patient and not administered, by kind (Flag).
CREATE TABLE STATION..tbNurseUnusedMeds (
    LineID IDENTITY,
    IDNum VARCHAR(20),
    ItemID VARCHAR(20),
    Flag INT,
    Quantity FLOAT
);
CREATE INDEX ix_station_tbnurseunusedmeds_item ON STATION..tbNurseUnusedMeds (IDNum, ItemID, Flag);
