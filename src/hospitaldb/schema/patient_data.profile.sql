-- PATIENT_DATA: a patient's allergies, one row per hospital number.
-- AllergyID1..AllergyID5 hold allergy codes (F1..F7 foods, M1..M3
-- medicines, O1 pollens, O2 house dust), empty text for a free place.
CREATE TABLE PATIENT_DATA..tbMasterAllergies (
    Hospnum VARCHAR(20) NOT NULL PRIMARY KEY,
    AllergyID1 VARCHAR(5),
    AllergyID2 VARCHAR(5),
    AllergyID3 VARCHAR(5),
    AllergyID4 VARCHAR(5),
    AllergyID5 VARCHAR(5),
    Others TEXT
);
