-- DOCTORS: consultations of an admission or visit.
CREATE TABLE DOCTORS..Consultation (
    ConsultationID IDENTITY,
    IdNum VARCHAR(20),
    DoctorID VARCHAR(20),
    ChiefComplaint VARCHAR(500),
    ConsultDate DATETIME
);
CREATE INDEX ix_doctors_consultation_idnum ON DOCTORS..Consultation (IdNum);
