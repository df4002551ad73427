-- SCHEDULE: the operating-room bookings, one row per operation, from the
-- ward's request to the confirmed booking.
--   RecordStatus: R requested by a ward and not yet handled, C confirmed,
--                 X revoked.
--   ORNotified:   'Y' once the operating room has checked the admitted patient.
CREATE TABLE SCHEDULE..TBORSCHEDULEDETAILS (
    TransNum VARCHAR(20) NOT NULL PRIMARY KEY,
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    PatientName VARCHAR(150),
    ProcedureCode VARCHAR(20),
    ProcedureDesc VARCHAR(250),
    SurgeonCode VARCHAR(20),
    SurgeonName VARCHAR(150),
    AnesthesiologistCode VARCHAR(20),
    AnesthesiologistName VARCHAR(150),
    CoSurgeon1Code VARCHAR(20),
    CoSurgeon1Name VARCHAR(150),
    CoSurgeon2Code VARCHAR(20),
    CoSurgeon2Name VARCHAR(150),
    CoSurgeon3Code VARCHAR(20),
    CoSurgeon3Name VARCHAR(150),
    RequestingStation VARCHAR(10),
    RequestDate DATETIME,
    RequestedBy VARCHAR(20),
    ScheduleDate DATETIME,
    StartTime DATETIME,
    Length INT,
    RoomId VARCHAR(20),
    RecordStatus CHAR(1),
    TimeTag VARCHAR(30),
    RequestRef VARCHAR(30),
    Remarks VARCHAR(500),
    ORNotified CHAR(1),
    ORNotifiedUser VARCHAR(20),
    ORNotifiedDate DATETIME
);
CREATE INDEX ix_schedule_orscheduledetails_status ON SCHEDULE..TBORSCHEDULEDETAILS (RecordStatus, ScheduleDate);
CREATE INDEX ix_schedule_orscheduledetails_idnum ON SCHEDULE..TBORSCHEDULEDETAILS (IdNum);
CREATE INDEX ix_schedule_orscheduledetails_room ON SCHEDULE..TBORSCHEDULEDETAILS (RoomId, StartTime);
