-- SCHEDULE: who revoked a confirmed booking, when and from which workstation.
-- The booking itself only turns to RecordStatus 'X'; this row keeps the
-- user the re-validation accepted, the reason the user gave and the room and
-- hospital number the list showed when it was revoked.
CREATE TABLE SCHEDULE..tbORScheduleRevocations (
    RevocationID IDENTITY,
    TransNum VARCHAR(20) NOT NULL,
    RoomId VARCHAR(20),
    HospNum VARCHAR(20),
    RevokedBy VARCHAR(20),
    RevokedDate DATETIME,
    Workstation VARCHAR(50),
    Reason VARCHAR(500)
);
CREATE INDEX ix_schedule_orschedulerevocations_transnum ON SCHEDULE..tbORScheduleRevocations (TransNum);
