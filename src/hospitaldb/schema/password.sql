-- PASSWORD: the hospital's employees and their log-in.

-- Employee master. The password is kept only as a salted Argon2id hash
-- (libsodium's crypto_pwhash_str text, which carries its own salt and cost).
CREATE TABLE PASSWORD..tbpasswordmain (
    EmployeeID VARCHAR(20) NOT NULL PRIMARY KEY,
    LastName VARCHAR(50),
    FirstName VARCHAR(50),
    MiddleName VARCHAR(50),
    Initial VARCHAR(10),
    OriginalDepartment VARCHAR(10),
    Station VARCHAR(10),
    DoctorID VARCHAR(20),
    Position VARCHAR(50),
    PasswordHash VARCHAR(255),
    PasswordChanged DATETIME
);
CREATE INDEX ix_password_tbpasswordmain_dept ON PASSWORD..tbpasswordmain (OriginalDepartment);
CREATE INDEX ix_password_tbpasswordmain_name ON PASSWORD..tbpasswordmain (LastName, FirstName);

-- User accounts: an employee with a row here has an account on the hospital system.
CREATE TABLE PASSWORD..tbPasswordMaster (
    EmployeeID VARCHAR(20) NOT NULL PRIMARY KEY,
    DateCreated DATETIME
);
