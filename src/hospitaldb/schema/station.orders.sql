-- STATION: what the chart's order cart stages while it sends a save, the
-- station's report list, bill-adjustment notes and the counters that number
-- requests and direct charges.

-- The laboratory rows of one save of a user, read back by the laboratory
-- request form after the commit.
CREATE TABLE STATION..tbNurse_StatRequest (
    LineID IDENTITY,
    UserID VARCHAR(20),
    ExamID VARCHAR(20),
    SpecimenID VARCHAR(10),
    SectionID VARCHAR(10),
    Stat VARCHAR(1),
    StationID VARCHAR(10),
    RequestDate DATETIME,
    IdNum VARCHAR(20),
    RequestNum VARCHAR(20)
);
CREATE INDEX ix_station_tbnurse_statrequest_user ON STATION..tbNurse_StatRequest (UserID);

-- The request lines of one save of a user that a department's direct
-- charging picks up.
CREATE TABLE STATION..tbNurse_DepartmentCharging (
    LineID IDENTITY,
    UserID VARCHAR(20),
    IdNum VARCHAR(20),
    RevenueID VARCHAR(10),
    RequestNum VARCHAR(20)
);
CREATE INDEX ix_station_tbnurse_departmentcharging_user ON STATION..tbNurse_DepartmentCharging (UserID, RevenueID);

-- The station reports the chart offers; RecordStatus 1 listed.
CREATE TABLE STATION..tbNurse_ReportList (
    ReportType VARCHAR(5) NOT NULL PRIMARY KEY,
    ReportName VARCHAR(100),
    RecordStatus INT
);


-- Running numbers by name ("REQUEST", "CHARGE"): the last one given.
CREATE TABLE STATION..tbNurseCounters (
    CounterName VARCHAR(20) NOT NULL PRIMARY KEY,
    LastValue BIGINT
);

-- The other departments a ward may ask (physical therapy, CT scan, ...), in
-- the chart's list of other departments.
CREATE TABLE STATION..tbNurseOtherDepartments (
    RevenueID VARCHAR(10) NOT NULL PRIMARY KEY,
    ItemName VARCHAR(100),
    CashBasisFlag VARCHAR(20)
);
