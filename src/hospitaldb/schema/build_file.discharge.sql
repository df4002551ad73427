-- The ICD-10 master that the diagnosis-code search lists. ForClaims 1 marks
-- the codes the national insurer accepts on a claim.
CREATE TABLE BUILD_FILE..tbICDDiagMain (
    Code VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(250),
    ForClaims INT
);
CREATE INDEX ix_build_file_tbicddiagmain_description ON BUILD_FILE..tbICDDiagMain (Description);
