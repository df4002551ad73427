-- RADIOLOGY: the rows a user prepared for the radiology result report, keyed
-- by the user (UserID) and the admission (AdmNum); replaced at each print.
CREATE TABLE RADIOLOGY..tbRadioResult (
    LineID IDENTITY,
    UserID VARCHAR(20),
    AdmNum VARCHAR(20),
    PatientName VARCHAR(150),
    HospNum VARCHAR(20),
    AttendingDr VARCHAR(150),
    ExamName VARCHAR(150),
    CivilStatus VARCHAR(20),
    Age VARCHAR(20),
    Sex VARCHAR(10),
    XrayNum VARCHAR(20),
    RoomID VARCHAR(20),
    TransDate VARCHAR(30),
    Interpretation TEXT,
    Radiologist VARCHAR(150),
    Address VARCHAR(250),
    TelNum VARCHAR(30),
    FilmNum VARCHAR(20),
    ControlNum VARCHAR(20),
    EncodedBy VARCHAR(20),
    Radiologist2 VARCHAR(150),
    Remarks VARCHAR(250),
    Reserved VARCHAR(50),
    RadCode VARCHAR(20),
    Radiologist3 VARCHAR(150),
    Radiologist4 VARCHAR(150)
);
CREATE INDEX ix_radiology_tbradioresult_user ON RADIOLOGY..tbRadioResult (UserID, AdmNum);
