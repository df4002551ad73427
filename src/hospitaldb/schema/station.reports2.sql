-- The operating room's monthly figures by procedure, gathered by
-- STATION..sp_Or_MonthlyReport for the statistical report: one set of rows
-- per period, replaced whenever that period is gathered again.
CREATE TABLE STATION..tbORMonthlyReport (
    LineID IDENTITY,
    PeriodFrom DATETIME NOT NULL,
    PeriodTo DATETIME NOT NULL,
    ProcedureDesc VARCHAR(250),
    Cases INT,
    Patients INT,
    Minutes INT,
    GatheredBy VARCHAR(50),
    GatheredDate DATETIME
);
CREATE INDEX ix_station_tbormonthlyreport_period ON STATION..tbORMonthlyReport (PeriodFrom, PeriodTo);
