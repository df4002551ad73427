-- RADIOLOGY: the nuclear medicine section's results, one row per
-- examination; RadCode is the reading doctor.
CREATE TABLE RADIOLOGY..tbNuclearResult (
    ResultID IDENTITY,
    RequestNum VARCHAR(20),
    IdNum VARCHAR(20),
    ItemCode VARCHAR(20),
    ExamName VARCHAR(150),
    TransDate DATETIME,
    ResultDate DATETIME,
    RadCode VARCHAR(20),
    Interpretation TEXT
);
CREATE INDEX ix_radiology_tbnuclearresult_idnum ON RADIOLOGY..tbNuclearResult (IdNum, TransDate);
