-- PATIENT_DATA: results of the rehabilitation medicine and neurology
-- departments.

-- Rehabilitation medicine: one row per examination, with the therapist's
-- result, initial evaluation and endorsement.
CREATE TABLE PATIENT_DATA..tbPTResult (
    ResultID IDENTITY,
    RefNum VARCHAR(20),
    RequestNum VARCHAR(20),
    IdNum VARCHAR(20),
    ItemCode VARCHAR(20),
    ExamName VARCHAR(150),
    ResultDate DATETIME,
    Result TEXT,
    InitialEvaluation TEXT,
    Endorsement TEXT
);
CREATE INDEX ix_patient_data_tbptresult_idnum ON PATIENT_DATA..tbPTResult (IdNum, ResultDate);

-- Neurology: one row per examination. Section "A" is an EEG, any other an
-- EMG-NCV study; the file number names the study's recordings.
CREATE TABLE PATIENT_DATA..tbNeuroResult (
    ResultID IDENTITY,
    RequestNum VARCHAR(20),
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    ItemCode VARCHAR(20),
    Description VARCHAR(150),
    RequestDate DATETIME,
    ChargeSlip VARCHAR(20),
    Section VARCHAR(5),
    FileNumber VARCHAR(20),
    ResultDate DATETIME,
    NeurologistID VARCHAR(20),
    Findings TEXT,
    Impression TEXT
);
CREATE INDEX ix_patient_data_tbneuroresult_idnum ON PATIENT_DATA..tbNeuroResult (IdNum, RequestDate);
CREATE INDEX ix_patient_data_tbneuroresult_file ON PATIENT_DATA..tbNeuroResult (FileNumber);

-- Nerve conduction values of an EMG-NCV study.
CREATE TABLE PATIENT_DATA..tbNeuroNCVData (
    NCVID IDENTITY,
    FileNumber VARCHAR(20),
    HospNum VARCHAR(20),
    SortOrder INT,
    Nerve VARCHAR(50),
    Side VARCHAR(10),
    Latency VARCHAR(20),
    Amplitude VARCHAR(20),
    Velocity VARCHAR(20)
);
CREATE INDEX ix_patient_data_tbneuroncvdata_file ON PATIENT_DATA..tbNeuroNCVData (FileNumber, HospNum);

-- Needle examination of the muscles in an EMG-NCV study.
CREATE TABLE PATIENT_DATA..tbNeuroEMGData (
    EMGID IDENTITY,
    FileNumber VARCHAR(20),
    HospNum VARCHAR(20),
    SortOrder INT,
    Muscle VARCHAR(50),
    Side VARCHAR(10),
    Insertional VARCHAR(30),
    Spontaneous VARCHAR(30),
    MUAP VARCHAR(30),
    Recruitment VARCHAR(30)
);
CREATE INDEX ix_patient_data_tbneuroemgdata_file ON PATIENT_DATA..tbNeuroEMGData (FileNumber, HospNum);
