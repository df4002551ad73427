-- STATION: pharmacy medicines of a patient and pharmacy transcription notes.

-- Medicines issued to an admission, copied from its processed pharmacy
-- requests before the unused-medicines check reads them.
CREATE TABLE STATION..tbNursePatientMedicines (
    LineID IDENTITY,
    IDNum VARCHAR(20),
    RequestNum VARCHAR(20),
    ItemID VARCHAR(20),
    Description VARCHAR(150),
    Quantity FLOAT,
    Dosage VARCHAR(100),
    RequestDate DATETIME
);
CREATE INDEX ix_station_tbnursepatientmedicines_id ON STATION..tbNursePatientMedicines (IDNum, RequestNum);

-- Transcription note lines: one per medicine of a transcription, all lines
-- of one save under one AssessNum. Status is empty while pending,
-- "REVOKED" once revoked, or the pharmacy's "OR..." text once processed.
CREATE TABLE STATION..tbNurseTranscriptionNotes (
    TransNum IDENTITY,
    HospNum VARCHAR(20),
    IDNum VARCHAR(20),
    PatientType VARCHAR(1),
    ItemID VARCHAR(20),
    Amount MONEY,
    Quantity FLOAT,
    Dosage VARCHAR(100),
    SectionID VARCHAR(10),
    TransDate DATETIME,
    RevenueID VARCHAR(10),
    DoctorID VARCHAR(20),
    UserID VARCHAR(20),
    Remarks VARCHAR(500),
    Description VARCHAR(150),
    StationID VARCHAR(10),
    Stat VARCHAR(1),
    LineFlag VARCHAR(5),
    AssessNum VARCHAR(20),
    RoomID VARCHAR(20),
    Status VARCHAR(50),
    RevokeBy VARCHAR(20),
    RevokeDate DATETIME
);
CREATE INDEX ix_station_tbnursetranscriptionnotes_id ON STATION..tbNurseTranscriptionNotes (IDNum, ItemID, AssessNum);
