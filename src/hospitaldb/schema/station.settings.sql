-- STATION: the station switches (one row) and the department switches
-- (key and value rows).

CREATE TABLE STATION..tbNursing_Settings (
    ORNoPreprinted BIT,
    ValidateUnusedMedClearance BIT,
    isRequireAdmittingDiagnosis BIT,
    AllowAfterTimeRate BIT,
    ORAfterTime VARCHAR(20),
    ORAfterTimeRate INT,
    AutoORMarkUp BIT,
    AfterTimeStatHours INT,
    SecProcPercentDiscount INT,
    ORProceduresAllSection BIT,
    ShowPrecautions BIT,
    ORCategoryAuto BIT,
    NoRequestingAfterFinalNotice BIT,
    PrintPHCSRequest BIT,
    AppendDrugDescCharge BIT,
    AssessmentMaxItems INT,
    ORHidePatientClass BIT,
    EditVSByAuthor BIT,
    AllowEditDeleteVitalSigns BIT,
    ORDRMealDoctors BIT,
    OREditSchedProcedure BIT,
    OR_AllowEditScheduleDateTime BIT,
    RequireDcrInstructionsBeforeClearance BIT
);

CREATE TABLE STATION..tbNurseSetup (
    SetupID IDENTITY,
    Field VARCHAR(100),
    value VARCHAR(500),
    Description VARCHAR(1000)
);
CREATE INDEX ix_station_nursesetup_field ON STATION..tbNurseSetup (Field);
