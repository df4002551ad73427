-- The departments a station may charge, in the order its charge screen lists them.
CREATE TABLE STATION..tbNurseChargingCodes (
    StationID VARCHAR(10) NOT NULL,
    RevenueID VARCHAR(10) NOT NULL,
    SortOrder INT
);
CREATE INDEX ix_station_tbnursechargingcodes_station ON STATION..tbNurseChargingCodes (StationID);

-- The printed lines of a charge slip, kept per slip so that workstations
-- printing at the same time never see each other's lines.
CREATE TABLE STATION..tbORChargePrint (
    LineID IDENTITY,
    ChargeSlip VARCHAR(20),
    StationID VARCHAR(10),
    RevenueID VARCHAR(10),
    ItemID VARCHAR(20),
    Description VARCHAR(150),
    Quantity FLOAT,
    Amount MONEY
);
CREATE INDEX ix_station_tborchargeprint_slip ON STATION..tbORChargePrint (ChargeSlip);

-- Oxygen consumption of an oxygen charge line.
CREATE TABLE STATION..tbNurseOxygenMonitoring (
    LineID IDENTITY,
    IDNum VARCHAR(20),
    ChargeSlip VARCHAR(20),
    ItemID VARCHAR(20),
    InitialReading FLOAT,
    LastReading FLOAT,
    Quantity FLOAT,
    Amount MONEY,
    TankID VARCHAR(20),
    UserID VARCHAR(20),
    StationID VARCHAR(10),
    TransDate DATETIME
);
CREATE INDEX ix_station_tbnurseoxygenmonitoring_idnum ON STATION..tbNurseOxygenMonitoring (IDNum, ChargeSlip);

-- Unit prices changed with a supervisor's approval.
CREATE TABLE STATION..tbNurseSupervisorTransaction (
    LineID IDENTITY,
    IDNum VARCHAR(20),
    RevenueID VARCHAR(10),
    ItemID VARCHAR(20),
    SupervisorID VARCHAR(20),
    ChargeSlip VARCHAR(20),
    Transaction_ VARCHAR(100),
    OldAmount MONEY,
    NewAmount MONEY,
    UserID VARCHAR(20),
    TransDate DATETIME
);
CREATE INDEX ix_station_tbnursesupervisortransaction_idnum ON STATION..tbNurseSupervisorTransaction (IDNum);

-- Package items that were not charged when the package was.
CREATE TABLE STATION..tbNursePackageItemsUnused (
    LineID IDENTITY,
    IDNum VARCHAR(20),
    PackageID VARCHAR(20),
    RevenueID VARCHAR(10),
    SummaryCode VARCHAR(20),
    Quantity FLOAT,
    Amount MONEY,
    LocationID VARCHAR(10),
    UserID VARCHAR(20),
    ChargeSlip VARCHAR(20),
    TransDate DATETIME
);
CREATE INDEX ix_station_tbnursepackageitemsunused_idnum ON STATION..tbNursePackageItemsUnused (IDNum);

-- Mark-ups a priced line may take: a factor (tbMarkUp), or a fraction or an
-- amount by operation "*" or "+" (tbORMarkUp, active rows Status 'A').
CREATE TABLE STATION..tbMarkUp (
    MarkupID IDENTITY,
    MarkupName VARCHAR(100),
    MarkUp FLOAT
);
CREATE TABLE STATION..tbORMarkUp (
    MarkupID IDENTITY,
    Description VARCHAR(100),
    MarkUp FLOAT,
    Operation VARCHAR(1),
    Status VARCHAR(1)
);

-- The mark-up of list-cost pricing, in per cent of the average cost.
CREATE TABLE STATION..tbCoMarkUp (
    Markup FLOAT
);
