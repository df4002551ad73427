-- PATIENT_DATA: coverage and package details kept beside each admission or visit.

-- One row per admission or visit number. transplantID "0" none, "1" transplant;
-- dialysisID "0" none, "1" pre-dialysis, "2" post-dialysis. isSpecial 0 ordinary,
-- 1 or 9 a special patient (pricing class F). isInternational "Y" for a foreign
-- patient. PHICNum is the national-insurer membership number, empty when none.
-- OkeyOR, OkeyLab ... okeymammo: 1 when the department may charge the account;
-- 0 or Null puts the account on cash basis for that department.
CREATE TABLE PATIENT_DATA..tbPatient2 (
    IDNum VARCHAR(20) NOT NULL PRIMARY KEY,
    transplantID VARCHAR(5),
    dialysisID VARCHAR(5),
    PackageId VARCHAR(20),
    VIP BIT,
    PatientsMed BIT,
    CreditLine MONEY,
    isSpecial INT,
    isInternational VARCHAR(1),
    PHICNum VARCHAR(30),
    OkeyOR BIT,
    PatientClass VARCHAR(5),
    DietID VARCHAR(10),
    DietRemarks VARCHAR(255),
    AdmissionTypeID INT,
    OkeyLab BIT, OkeyXray BIT, OkeyUltra BIT, OkeyPH BIT, OkeyCS BIT, OkeyCT BIT,
    OkeyPT BIT, OkeyHS BIT, OkeyRTS BIT, OkeyNU BIT, OkeyAU BIT, okeymammo BIT
);
CREATE INDEX ix_patient_data_tbpatient2_packageid ON PATIENT_DATA..tbPatient2 (PackageId);
