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

-- The department's reports read a period of one station's lines.
CREATE INDEX ix_station_tbnurselogbook_station_date ON STATION..tbNurseLogBook (StationID, TransDate);
-- The detailed income report reads them in its order, department by
-- department, so that its first page needs no sort of the whole period.
CREATE INDEX ix_station_tbnurselogbook_station_revenue ON STATION..tbNurseLogBook (StationID, RevenueID, TransDate, LineID);
CREATE INDEX ix_station_tbormasterfile_operationdate ON STATION..tbOrMasterFile (OperationDate);
CREATE INDEX ix_station_tbnurseoxygenmonitoring_station_date ON STATION..tbNurseOxygenMonitoring (StationID, TransDate);
CREATE INDEX ix_station_tbnursecommunicationfile_station_date ON STATION..tbNurseCommunicationFile (StationID, RequestDate);
