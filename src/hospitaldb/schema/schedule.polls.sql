-- SCHEDULE: the operating-room bookings, one row per operation, from the
-- ward's request to the confirmed booking.
--   TransNum:      the booking's number (text; new bookings take the next
--                  number of tbORScheduleNumbers).
--   RoomID:        tbORRoom.RoomID, as text.
--   StartTime:     start of the operation; ScheduleDate carries the same value
--                  once the operating room has set the time. A start at
--                  midnight stands for a time still to be set.
--   Length:        minutes; the operation ends at StartTime + Length.
--   Description:   the lines the windows build (patient, procedure, doctors).
--   DoctorID1 surgeon, DoctorID2 anesthesiologist, AsstSurgeon1..3
--                  co-surgeons: codes of BUILD_FILE..tbCoDoctor. The names
--                  are the doctor master's.
--   Room, Sex, Age: the patient's ward room, sex ("M"/"F") and age in years
--                  when the operation was booked.
--   RecordStatus:  R requested by a ward and not yet handled, C confirmed,
--                  X revoked.
--   ORNotified:    'Y' once the operating room has checked the admitted patient.
CREATE TABLE SCHEDULE..TBORSCHEDULEDETAILS (
    TransNum VARCHAR(20) NOT NULL PRIMARY KEY,
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    PatientName VARCHAR(150),
    Room VARCHAR(20),
    Sex VARCHAR(1),
    Age VARCHAR(10),
    PatientClass VARCHAR(50),
    RoomID VARCHAR(20),
    ScheduleDate DATETIME,
    StartTime DATETIME,
    Length INT,
    Description VARCHAR(1000),
    ProcedureCode VARCHAR(20),
    ProcedureDesc VARCHAR(250),
    DoctorID1 VARCHAR(20),
    DoctorID2 VARCHAR(20),
    AsstSurgeon1 VARCHAR(20),
    AsstSurgeon2 VARCHAR(20),
    AsstSurgeon3 VARCHAR(20),
    ScrubNurse VARCHAR(20),
    CirculatingNurse VARCHAR(20),
    RequestingStation VARCHAR(10),
    RequestDate DATETIME,
    RequestedBy VARCHAR(20),
    TimeTag VARCHAR(30),
    RequestRef VARCHAR(30),
    Remarks VARCHAR(500),
    ScheduledBy VARCHAR(20),
    ScheduledDate DATETIME,
    RecordStatus CHAR(1),
    ORNotified CHAR(1),
    ORNotifiedUser VARCHAR(20),
    ORNotifiedDate DATETIME
);
CREATE INDEX ix_schedule_orscheduledetails_status ON SCHEDULE..TBORSCHEDULEDETAILS (RecordStatus, ScheduleDate);
CREATE INDEX ix_schedule_orscheduledetails_idnum ON SCHEDULE..TBORSCHEDULEDETAILS (IdNum);
CREATE INDEX ix_schedule_orscheduledetails_room ON SCHEDULE..TBORSCHEDULEDETAILS (RoomID, StartTime);
CREATE INDEX ix_schedule_orscheduledetails_start ON SCHEDULE..TBORSCHEDULEDETAILS (RecordStatus, StartTime);
