-- Coded lists that the coded-list searcher resolves: admission types,
-- vessels and referring hospitals.

CREATE TABLE BUILD_FILE..tbCoAdmissionType (
    Code VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(100),
    Status INT
);
CREATE INDEX ix_build_file_tbcoadmissiontype_description ON BUILD_FILE..tbCoAdmissionType (Description);

CREATE TABLE BUILD_FILE..tbCoVessel (
    VesselCode VARCHAR(20) NOT NULL PRIMARY KEY,
    VesselName VARCHAR(100)
);
CREATE INDEX ix_build_file_tbcovessel_name ON BUILD_FILE..tbCoVessel (VesselName);

CREATE TABLE BUILD_FILE..tbcoHospital (
    HospitalID VARCHAR(20) NOT NULL PRIMARY KEY,
    HospitalName VARCHAR(150),
    Address VARCHAR(200)
);
CREATE INDEX ix_build_file_tbcohospital_name ON BUILD_FILE..tbcoHospital (HospitalName);

-- Patient classes offered when an operation is booked for a patient still
-- to be admitted; Status 1 marks the classes in use.
CREATE TABLE BUILD_FILE..tbcoPatientClass (
    Classification VARCHAR(50) NOT NULL PRIMARY KEY,
    Status INT
);
