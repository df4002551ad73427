-- The services an emergency-room or out-patient visit is seen under
-- (surgery, medicine, paediatrics, ...), as the result entry codes them.
CREATE TABLE BUILD_FILE..tbCoService (
    ServiceID VARCHAR(20) NOT NULL PRIMARY KEY,
    Service VARCHAR(100)
);
CREATE INDEX ix_build_file_tbcoservice_service ON BUILD_FILE..tbCoService (Service);
