-- LABORATORY: verified examination results, one row per result line, as
-- the laboratory releases them to the wards.

-- Section is the laboratory section that performed the examination:
-- CHEMISTRY, HEMATOLOGY, IMMUNOSEROLOGY, MICROBIOLOGY or MICROSCOPIC.
-- Flag marks a value outside the normal values (H high, L low). LabExamID is
-- the examination's catalogue code and Reference the charge slip the
-- examination was billed on.
CREATE TABLE LABORATORY..tbLabResults (
    ResultID IDENTITY,
    IdNum VARCHAR(20),
    RequestNum VARCHAR(20),
    Section VARCHAR(20),
    ExamName VARCHAR(150),
    Result VARCHAR(100),
    Unit VARCHAR(30),
    NormalValues VARCHAR(100),
    Flag VARCHAR(5),
    Specimen VARCHAR(50),
    ResultDate DATETIME,
    MedTech VARCHAR(100),
    Pathologist VARCHAR(100),
    LabExamID VARCHAR(20),
    Reference VARCHAR(20)
);
CREATE INDEX ix_laboratory_labresults_patient ON LABORATORY..tbLabResults (IdNum, Section, ResultDate);
