-- SCHEDULE: the day board's operating rooms and its parameters.
--   tbORRoom.RoomID: a whole number; a new room takes the highest + 1.
--     Schedule rows keep it, as text, in their RoomId.
--   tbORRoom.Status: 'Y' active, 'X' inactive; Null counts as active.
CREATE TABLE SCHEDULE..tbORRoom (
    RoomID INT NOT NULL PRIMARY KEY,
    RoomName VARCHAR(50),
    SortOrder INT,
    RevenueID VARCHAR(10),
    Status CHAR(1)
);
CREATE INDEX ix_schedule_orroom_roomname ON SCHEDULE..tbORRoom (RoomName);

-- The one row of board parameters: time of day of the first slot, hours
-- shown, minutes per slot.
CREATE TABLE SCHEDULE..tbORApplication (
    StartTime DATETIME,
    DayLength INT,
    ScheduleIncrement INT
);
