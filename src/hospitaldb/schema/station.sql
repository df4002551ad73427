-- STATION: the nursing stations' own tables.

-- Audit rows of every station.
CREATE TABLE STATION..tbStationLogs (
    LogID IDENTITY,
    Idnum VARCHAR(20),
    Transdate DATETIME,
    Remarks VARCHAR(1000),
    UserID VARCHAR(20),
    Hostname VARCHAR(100),
    StationID VARCHAR(10)
);
CREATE INDEX ix_station_stationlogs_transdate ON STATION..tbStationLogs (Transdate);
CREATE INDEX ix_station_stationlogs_idnum ON STATION..tbStationLogs (Idnum);
