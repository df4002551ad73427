-- Dosages a medicine charge can carry: the code and how often it is given.
CREATE TABLE BUILD_FILE..tbCoDosage (
    DosageID VARCHAR(20) NOT NULL PRIMARY KEY,
    Dosage VARCHAR(100),
    Frequency VARCHAR(20)
);
