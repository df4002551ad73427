-- STATION: what the discharge sheets keep: the discharge instructions and
-- medications of an admission, its home care plan and the station's
-- home care plan templates.

-- One sheet per admission; CivilStatus .. FinalDiagnosis are copied from
-- the admission when the sheet is first saved.
CREATE TABLE STATION..tbNurseDischargeInstructions (
    TransNum IDENTITY,
    IdNum VARCHAR(20) NOT NULL,
    CivilStatus VARCHAR(30),
    Sex VARCHAR(1),
    Age VARCHAR(10),
    Physician VARCHAR(150),
    FinalDiagnosis TEXT,
    Instructions TEXT,
    Medications TEXT,
    CheckUpTo VARCHAR(150),
    CheckUpInOn VARCHAR(150),
    EncodedBy VARCHAR(20),
    EncodedDate DATETIME,
    UpdatedBy VARCHAR(20),
    UpdatedDate DATETIME,
    Diet TEXT
);
CREATE INDEX ix_station_tbnursedischargeinstructions_idnum ON STATION..tbNurseDischargeInstructions (IdNum);

-- One home care plan per admission.
CREATE TABLE STATION..tbNurseHomeCarePlan (
    PlanID IDENTITY,
    IdNum VARCHAR(20) NOT NULL,
    PatientName VARCHAR(150),
    Age VARCHAR(10),
    PlanDate DATETIME,
    ActivityLevel TEXT,
    DietInstruction TEXT,
    Treatment TEXT,
    WhatToObserve TEXT,
    Consideration TEXT,
    DescriptionID VARCHAR(20),
    DocName VARCHAR(150),
    DocDate DATETIME,
    ReceivedBy VARCHAR(100),
    ReceivedDate DATETIME,
    GuardianName VARCHAR(100),
    DischargeNurse VARCHAR(100),
    UserID VARCHAR(20),
    SavedDate DATETIME
);
CREATE INDEX ix_station_tbnursehomecareplan_idnum ON STATION..tbNurseHomeCarePlan (IdNum);

-- Home care plan templates of a station; Status 1 = active.
CREATE TABLE STATION..tbHCPInterpretation (
    Code VARCHAR(20) NOT NULL PRIMARY KEY,
    Description VARCHAR(150),
    Status INT,
    StationID VARCHAR(10),
    ActivityLevel TEXT,
    DietInstruction TEXT,
    Treatment TEXT,
    WhatToObserve TEXT,
    Consideration TEXT
);
CREATE INDEX ix_station_tbhcpinterpretation_station ON STATION..tbHCPInterpretation (StationID, Description);
