-- PATIENT_DATA: what the patient list and the admission look-ups read beside
-- the admissions and visits themselves.

-- Further patient data, one row per hospital number. Philhealth holds the
-- national-insurer membership ("0" or Null: none); OldHospNum the number the
-- patient had before the records were merged.
CREATE TABLE PATIENT_DATA..tbMaster2 (
    HospNum VARCHAR(20) NOT NULL PRIMARY KEY,
    Philhealth VARCHAR(20),
    OldHospNum VARCHAR(20)
);

-- Out-patient rate classification of a visit ("H" a special out-patient rate).
CREATE TABLE PATIENT_DATA..tbOPDClassification (
    IdNum VARCHAR(20) NOT NULL PRIMARY KEY,
    RateType VARCHAR(5)
);

-- Accounts the billing office placed on a cash basis, with its note for the
-- wards. Status "R" lifts the cash basis.
CREATE TABLE PATIENT_DATA..tbPatientCashBasis (
    IdNum VARCHAR(20) NOT NULL PRIMARY KEY,
    Remarks VARCHAR(250),
    Status VARCHAR(1),
    PlacedBy VARCHAR(20),
    PlacedDate DATETIME
);

-- The ER's notice that an ER patient is to be admitted; an empty
-- RecordStatus means still open.
CREATE TABLE PATIENT_DATA..tbER_Admitting_Communication (
    CommunicationID IDENTITY,
    HospNum VARCHAR(20) NOT NULL,
    OPDIDnum VARCHAR(20) NOT NULL,
    IDNum VARCHAR(20),
    RecordStatus VARCHAR(1),
    TransDate DATETIME,
    RequestDate DATETIME
);
CREATE INDEX ix_patient_data_tber_admitting_communication_opd ON PATIENT_DATA..tbER_Admitting_Communication (HospNum, OPDIDnum);
CREATE INDEX ix_patient_data_tbpatient_admdate ON PATIENT_DATA..tbPatient (AdmDate);
