-- STATION: the medicines a patient takes home, one row per medicine of an
-- admission or visit, written as a whole whenever the discharge sheet with
-- the medication grid is saved. LineID keeps the rows in the order the
-- nurse listed them.
CREATE TABLE STATION..tbNurseDischargeMedications (
    LineID IDENTITY,
    IDNum VARCHAR(20) NOT NULL,
    Drug VARCHAR(200),
    Dose VARCHAR(20),
    Frequency VARCHAR(50),
    Duration VARCHAR(50),
    TimeA VARCHAR(20),
    TimeB VARCHAR(20),
    TimeC VARCHAR(20),
    Transdate DATETIME,
    UserID VARCHAR(20),
    Remarks TEXT
);
CREATE INDEX ix_station_tbnursedischargemedications_idnum ON STATION..tbNurseDischargeMedications (IDNum);
