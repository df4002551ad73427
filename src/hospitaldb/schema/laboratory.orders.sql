-- LABORATORY: the laboratory request form a user printed last, one row per
-- requested examination, replaced at each save that sent laboratory rows.
CREATE TABLE LABORATORY..tbLabRequestForm (
    LineID IDENTITY,
    Source VARCHAR(5),
    ExamID VARCHAR(20),
    SpecimenID VARCHAR(10),
    UserID VARCHAR(20),
    SectionID VARCHAR(10),
    EncodedBy VARCHAR(20),
    Stat VARCHAR(1),
    AccountNum VARCHAR(20),
    RequestNum VARCHAR(20),
    DoctorID VARCHAR(20),
    RequestDate DATETIME,
    PrintedBy VARCHAR(20)
);
CREATE INDEX ix_laboratory_tblabrequestform_user ON LABORATORY..tbLabRequestForm (UserID);
