-- STATION: the nurses' notes and the nursing shifts they are written in.

-- One note of an admission. Transdate is the date and time the nurse gave
-- the note (not when it was saved); UserID is its author.
CREATE TABLE STATION..tbNurseNotes (
    TransNum IDENTITY,
    IdNum VARCHAR(20) NOT NULL,
    Transdate DATETIME,
    Dayshift VARCHAR(20),
    Notes TEXT,
    UserID VARCHAR(20),
    StationID VARCHAR(10),
    DateEncoded DATETIME
);
CREATE INDEX ix_station_tbnursenotes_idnum ON STATION..tbNurseNotes (IdNum, Transdate);

-- The hospital's shift names; Status '1' marks a shift in use.
CREATE TABLE STATION..tbNurseShifts (
    ShiftID IDENTITY,
    Shift VARCHAR(20),
    Status VARCHAR(1)
);
