-- CARDIO: what the heart station's printed forms read besides the result
-- itself, and the report records the ward stages from a result.

-- The ECG reader's entries of a result (reader code "E").
CREATE TABLE CARDIO..tbHrtECGReading (
    ReadingID IDENTITY,
    RequestNum VARCHAR(20),
    rhythm VARCHAR(100),
    atrial VARCHAR(20),
    ventric VARCHAR(20),
    pwave VARCHAR(100),
    pr_inter VARCHAR(20),
    qrs VARCHAR(20),
    st_seg VARCHAR(100),
    twave VARCHAR(100),
    qt_inter VARCHAR(20),
    interpret TEXT,
    ExamTime VARCHAR(20),
    ResidentID VARCHAR(20),
    bp VARCHAR(20),
    WT VARCHAR(20)
);
CREATE INDEX ix_cardio_tbhrtecgreading_request ON CARDIO..tbHrtECGReading (RequestNum);

-- The pulmonary reader's entries of a result (reader code "R").
CREATE TABLE CARDIO..tbHrtPulmoReading (
    ReadingID IDENTITY,
    RequestNum VARCHAR(20),
    Transtime VARCHAR(20),
    Height VARCHAR(20),
    result TEXT
);
CREATE INDEX ix_cardio_tbhrtpulmoreading_request ON CARDIO..tbHrtPulmoReading (RequestNum);

-- The measurements of a heart-station result (dimensions, velocities,
-- treadmill stages), in the order the form prints them.
CREATE TABLE CARDIO..tbHrtMeasurement (
    MeasurementID IDENTITY,
    RequestNum VARCHAR(20),
    SortOrder INT,
    Measurement VARCHAR(100),
    Value VARCHAR(50),
    Unit VARCHAR(20),
    NormalValue VARCHAR(50)
);
CREATE INDEX ix_cardio_tbhrtmeasurement_request ON CARDIO..tbHrtMeasurement (RequestNum, SortOrder);

-- The examinations of a heart-station package request.
CREATE TABLE CARDIO..tbHrtPackageExam (
    PackageExamID IDENTITY,
    IdNum VARCHAR(20),
    PackageRequestNum VARCHAR(20),
    RequestNum VARCHAR(20)
);
CREATE INDEX ix_cardio_tbhrtpackageexam_package ON CARDIO..tbHrtPackageExam (IdNum, PackageRequestNum);

-- The heart station's log book: one row per request with its form type
-- and, for a treadmill test, its protocol (1 Bruce, 2 modified Bruce,
-- 3 low performance, 4 elderly).
CREATE TABLE CARDIO..tbHrtLogBook (
    LogID IDENTITY,
    RequestNum VARCHAR(20),
    IdNum VARCHAR(20),
    FormType VARCHAR(5),
    TreadmillType INT,
    LogDate DATETIME
);
CREATE INDEX ix_cardio_tbhrtlogbook_request ON CARDIO..tbHrtLogBook (RequestNum);

-- ECG report records staged from the chart.
CREATE TABLE CARDIO..tbHrtECGReport (
    ReportID IDENTITY,
    Rhythm VARCHAR(100),
    Atrial VARCHAR(20),
    Ventric VARCHAR(20),
    PWave VARCHAR(100),
    PRInter VARCHAR(20),
    QRS VARCHAR(20),
    STSeg VARCHAR(100),
    TWave VARCHAR(100),
    QTInter VARCHAR(20),
    Interpret TEXT,
    PatientName VARCHAR(150),
    IdNum VARCHAR(20),
    Age VARCHAR(20),
    ResultDate VARCHAR(30),
    ExamTime VARCHAR(20),
    RoomID VARCHAR(20),
    AttendingDr VARCHAR(150),
    Cardiologist VARCHAR(150),
    ResidentID VARCHAR(20),
    BP VARCHAR(20),
    WT VARCHAR(20),
    StagedDate DATETIME
);
CREATE INDEX ix_cardio_tbhrtecgreport_idnum ON CARDIO..tbHrtECGReport (IdNum);

-- Pulmonary report records staged from the chart.
CREATE TABLE CARDIO..tbHrtPulmoReport (
    ReportID IDENTITY,
    PatientName VARCHAR(150),
    Age VARCHAR(20),
    RequestNum VARCHAR(20),
    RoomID VARCHAR(20),
    Sex VARCHAR(10),
    AttendingDr VARCHAR(150),
    Transtime VARCHAR(20),
    Height VARCHAR(20),
    ResultDate VARCHAR(30),
    Result TEXT,
    Cardiologist VARCHAR(150),
    IdNum VARCHAR(20),
    StagedDate DATETIME
);
CREATE INDEX ix_cardio_tbhrtpulmoreport_idnum ON CARDIO..tbHrtPulmoReport (IdNum);

-- The arterial blood gas values of a pulmonary result, with their
-- normal values, in the order the form prints them.
CREATE TABLE CARDIO..tbPulmoABG (
    ABGID IDENTITY,
    RequestNum VARCHAR(20),
    SortOrder INT,
    Parameter VARCHAR(50),
    Result VARCHAR(30),
    Unit VARCHAR(20),
    NormalValue VARCHAR(50)
);
CREATE INDEX ix_cardio_tbpulmoabg_request ON CARDIO..tbPulmoABG (RequestNum, SortOrder);
