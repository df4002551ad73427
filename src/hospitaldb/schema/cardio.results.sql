-- CARDIO: the heart station's examination results, one row per examination.
-- FormCode names the report form of the result; ReaderID the kind of
-- reading ("E" ECG, "R" pulmonary); AttendingDr and CardiologistID are
-- doctor codes.
CREATE TABLE CARDIO..tbHeartResult (
    ResultID IDENTITY,
    RequestNum VARCHAR(20),
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    ItemCode VARCHAR(20),
    ExamName VARCHAR(150),
    TransDate DATETIME,
    ResultDate DATETIME,
    FormCode VARCHAR(20),
    AttendingDr VARCHAR(20),
    CardiologistID VARCHAR(20),
    ReaderID VARCHAR(5),
    Interpretation TEXT
);
CREATE INDEX ix_cardio_tbheartresult_idnum ON CARDIO..tbHeartResult (IdNum, TransDate);
CREATE INDEX ix_cardio_tbheartresult_request ON CARDIO..tbHeartResult (RequestNum);

-- The pulmonary section's results (arterial blood gases, spirometry), one
-- row per examination; FormType names the report form of the result.
CREATE TABLE CARDIO..tbPulmoResult (
    ResultID IDENTITY,
    RequestNum VARCHAR(20),
    IdNum VARCHAR(20),
    ExamName VARCHAR(150),
    TransDate DATETIME,
    ResultDate DATETIME,
    DoctorID VARCHAR(20),
    FormType VARCHAR(20),
    Interpretation TEXT
);
CREATE INDEX ix_cardio_tbpulmoresult_idnum ON CARDIO..tbPulmoResult (IdNum, TransDate);
