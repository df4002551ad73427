-- SCHEDULE: the procedures assigned to each operating room. A procedure may
-- stand in several rooms, once per room. RoomName is the room's name when
-- the assignment was saved.
CREATE TABLE SCHEDULE..tbProcedureRoom (
    RoomID VARCHAR(20) NOT NULL,
    RoomName VARCHAR(50),
    Code VARCHAR(20) NOT NULL,
    ProcedureDesc VARCHAR(250)
);
CREATE INDEX ix_schedule_procedureroom_code ON SCHEDULE..tbProcedureRoom (Code, RoomID);
CREATE INDEX ix_schedule_procedureroom_room ON SCHEDULE..tbProcedureRoom (RoomID);

-- SCHEDULE: numbers handed to new bookings; a booking's TransNum is the
-- number its insert here received.
CREATE TABLE SCHEDULE..tbORScheduleNumbers (
    Number IDENTITY,
    IssuedDate DATETIME
);
