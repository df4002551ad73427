-- STATION: user rights, the rights offered, the cancellation remarks and the
-- access code of the rights screen.

-- The right numbers an employee holds, each after a "|" (|1|5|20).
CREATE TABLE STATION..tbNurseUserRights (
    EmployeeID VARCHAR(20) NOT NULL PRIMARY KEY,
    EmployeeRights VARCHAR(1000),
    UpdatedBy VARCHAR(20),
    UpdatedOn DATETIME
);

-- The rights the rights screen offers (Status 'A').
CREATE TABLE STATION..tbNurseUserSettings (
    ItemID VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(250),
    Status CHAR(1)
);
CREATE INDEX ix_station_nurseusersettings_status ON STATION..tbNurseUserSettings (Status);

-- The remarks offered for a cancellation reason, by kind of list.
CREATE TABLE STATION..tbNurseCMRemarks (
    RemarkID IDENTITY,
    ListType INT NOT NULL,
    Remarks VARCHAR(250) NOT NULL,
    Status CHAR(1)
);
CREATE INDEX ix_station_nursecmremarks_listtype ON STATION..tbNurseCMRemarks (ListType);

-- The access code of the rights screen, as an Argon2id hash only.
CREATE TABLE STATION..tbNurseAccessCode (
    AccessCodeID IDENTITY,
    AccessCodeHash VARCHAR(255) NOT NULL
);
