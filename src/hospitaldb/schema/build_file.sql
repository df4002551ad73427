-- BUILD_FILE: the hospital's catalogues (rooms, stations, doctors, companies).

-- Nursing stations (wards).
CREATE TABLE BUILD_FILE..tbCoStation (
    StationID VARCHAR(10) NOT NULL PRIMARY KEY,
    Station VARCHAR(100),
    Status VARCHAR(1)
);

-- Room classes: the letter that selects the price columns (A to E for rooms).
CREATE TABLE BUILD_FILE..tbCoRoomClass (
    RoomClassID VARCHAR(5) NOT NULL PRIMARY KEY,
    RoomClass VARCHAR(50)
);

CREATE TABLE BUILD_FILE..tbCoRoom (
    RoomID VARCHAR(20) NOT NULL PRIMARY KEY,
    Description VARCHAR(100),
    RoomClassID VARCHAR(5),
    StationID VARCHAR(10),
    RoomRate MONEY,
    Beds INT,
    Status VARCHAR(1)
);
CREATE INDEX ix_build_file_tbcoroom_station ON BUILD_FILE..tbCoRoom (StationID);
CREATE INDEX ix_build_file_tbcoroom_class ON BUILD_FILE..tbCoRoom (RoomClassID);

-- Doctor master. UserID links a doctor to his log-in (PASSWORD..tbpasswordmain);
-- PHICRole is the doctor's default role.
CREATE TABLE BUILD_FILE..tbCoDoctor (
    DoctorID VARCHAR(20) NOT NULL PRIMARY KEY,
    LastName VARCHAR(50),
    FirstName VARCHAR(50),
    MiddleName VARCHAR(50),
    Specialization VARCHAR(100),
    UserID VARCHAR(20),
    PhilHealthNum VARCHAR(30),
    PHICExpireDate DATETIME,
    PHICRole VARCHAR(10),
    Status VARCHAR(1)
);
CREATE INDEX ix_build_file_tbcodoctor_name ON BUILD_FILE..tbCoDoctor (LastName, FirstName);
CREATE INDEX ix_build_file_tbcodoctor_user ON BUILD_FILE..tbCoDoctor (UserID);

-- Companies, insurers and HMOs that pay a patient's account.
CREATE TABLE BUILD_FILE..tbCoCompany (
    AccountNum VARCHAR(20) NOT NULL PRIMARY KEY,
    Company VARCHAR(150),
    Address VARCHAR(200),
    CompanyType VARCHAR(10),
    Status VARCHAR(1)
);
CREATE INDEX ix_build_file_tbcocompany_company ON BUILD_FILE..tbCoCompany (Company);
