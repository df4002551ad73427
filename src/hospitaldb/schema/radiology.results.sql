-- RADIOLOGY: the readers' results, one row per examination result, keyed by
-- the request number. One shape for every section: X-ray (tbXRResult),
-- ultrasound (tbUlResult), CT scan (tbCTResult), MRI (tbMRIResult) and the
-- women's center (tbOBULResult). RadCode is the reading radiologist (a
-- doctor code), RadCode2 a second reader; Interpretation is rich text or
-- plain text. ItemCode is the section's catalogue code of the examination.
CREATE TABLE RADIOLOGY..tbXRResult (
    ResultID IDENTITY,
    RequestNum VARCHAR(20),
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    ItemCode VARCHAR(20),
    ExamName VARCHAR(150),
    TransDate DATETIME,
    ResultDate DATETIME,
    RadCode VARCHAR(20),
    RadCode2 VARCHAR(20),
    Encoder VARCHAR(20),
    XrayNum VARCHAR(20),
    ControlNum VARCHAR(20),
    Interpretation TEXT
);
CREATE INDEX ix_radiology_tbxrresult_request ON RADIOLOGY..tbXRResult (RequestNum);
CREATE INDEX ix_radiology_tbxrresult_idnum ON RADIOLOGY..tbXRResult (IdNum, TransDate);

CREATE TABLE RADIOLOGY..tbUlResult (
    ResultID IDENTITY,
    RequestNum VARCHAR(20),
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    ItemCode VARCHAR(20),
    ExamName VARCHAR(150),
    TransDate DATETIME,
    ResultDate DATETIME,
    RadCode VARCHAR(20),
    RadCode2 VARCHAR(20),
    Encoder VARCHAR(20),
    XrayNum VARCHAR(20),
    ControlNum VARCHAR(20),
    Interpretation TEXT
);
CREATE INDEX ix_radiology_tbulresult_request ON RADIOLOGY..tbUlResult (RequestNum);
CREATE INDEX ix_radiology_tbulresult_idnum ON RADIOLOGY..tbUlResult (IdNum, TransDate);

CREATE TABLE RADIOLOGY..tbCTResult (
    ResultID IDENTITY,
    RequestNum VARCHAR(20),
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    ItemCode VARCHAR(20),
    ExamName VARCHAR(150),
    TransDate DATETIME,
    ResultDate DATETIME,
    RadCode VARCHAR(20),
    RadCode2 VARCHAR(20),
    Encoder VARCHAR(20),
    XrayNum VARCHAR(20),
    ControlNum VARCHAR(20),
    Interpretation TEXT
);
CREATE INDEX ix_radiology_tbctresult_request ON RADIOLOGY..tbCTResult (RequestNum);
CREATE INDEX ix_radiology_tbctresult_idnum ON RADIOLOGY..tbCTResult (IdNum, TransDate);

CREATE TABLE RADIOLOGY..tbMRIResult (
    ResultID IDENTITY,
    RequestNum VARCHAR(20),
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    ItemCode VARCHAR(20),
    ExamName VARCHAR(150),
    TransDate DATETIME,
    ResultDate DATETIME,
    RadCode VARCHAR(20),
    RadCode2 VARCHAR(20),
    Encoder VARCHAR(20),
    XrayNum VARCHAR(20),
    ControlNum VARCHAR(20),
    Interpretation TEXT
);
CREATE INDEX ix_radiology_tbmriresult_request ON RADIOLOGY..tbMRIResult (RequestNum);
CREATE INDEX ix_radiology_tbmriresult_idnum ON RADIOLOGY..tbMRIResult (IdNum, TransDate);

CREATE TABLE RADIOLOGY..tbOBULResult (
    ResultID IDENTITY,
    RequestNum VARCHAR(20),
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    ItemCode VARCHAR(20),
    ExamName VARCHAR(150),
    TransDate DATETIME,
    ResultDate DATETIME,
    RadCode VARCHAR(20),
    RadCode2 VARCHAR(20),
    Encoder VARCHAR(20),
    XrayNum VARCHAR(20),
    ControlNum VARCHAR(20),
    Interpretation TEXT
);
CREATE INDEX ix_radiology_tbobulresult_request ON RADIOLOGY..tbOBULResult (RequestNum);
CREATE INDEX ix_radiology_tbobulresult_idnum ON RADIOLOGY..tbOBULResult (IdNum, TransDate);
