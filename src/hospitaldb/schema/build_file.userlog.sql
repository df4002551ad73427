-- Changes made to the catalogues, by whom and when.
CREATE TABLE BUILD_FILE..tbBuildLogUserUpdate (
    LogID IDENTITY,
    EmployeeCode VARCHAR(20),
    SectionID VARCHAR(10),
    Remarks VARCHAR(400),
    LogDate DATETIME
);
CREATE INDEX ix_build_file_tbbuildloguserupdate_date ON BUILD_FILE..tbBuildLogUserUpdate (LogDate);
