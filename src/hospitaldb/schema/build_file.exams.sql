-- BUILD_FILE: the catalogues of the departments that keep their own
-- examination list (CT scan, heart station, nuclear medicine, physical
-- therapy, pulmonary). Same meaning as the laboratory catalogue: Status "A"
-- active, RateA to RateI the prices by pricing class, FixRate "Y" keeps the
-- catalogue price, Unrestricted "0" or Null may not be ordered for a
-- cash-basis patient.
CREATE TABLE BUILD_FILE..tbCoCTExam (
    CTExamID VARCHAR(20) NOT NULL PRIMARY KEY,
    Description VARCHAR(150),
    RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY,
    RateF MONEY, RateG MONEY, RateH MONEY, RateI MONEY,
    FixRate VARCHAR(1),
    Status VARCHAR(1),
    Common VARCHAR(1),
    Unrestricted VARCHAR(1)
);
CREATE INDEX ix_build_file_tbcoctexam_description ON BUILD_FILE..tbCoCTExam (Description);

CREATE TABLE BUILD_FILE..tbCoHSExam (
    HSExamID VARCHAR(20) NOT NULL PRIMARY KEY,
    Description VARCHAR(150),
    RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY,
    RateF MONEY, RateG MONEY, RateH MONEY, RateI MONEY,
    FixRate VARCHAR(1),
    Status VARCHAR(1),
    Common VARCHAR(1),
    Unrestricted VARCHAR(1)
);
CREATE INDEX ix_build_file_tbcohsexam_description ON BUILD_FILE..tbCoHSExam (Description);

CREATE TABLE BUILD_FILE..tbCoNucExam (
    NucExamID VARCHAR(20) NOT NULL PRIMARY KEY,
    Description VARCHAR(150),
    RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY,
    RateF MONEY, RateG MONEY, RateH MONEY, RateI MONEY,
    FixRate VARCHAR(1),
    Status VARCHAR(1),
    Common VARCHAR(1),
    Unrestricted VARCHAR(1)
);
CREATE INDEX ix_build_file_tbconucexam_description ON BUILD_FILE..tbCoNucExam (Description);

CREATE TABLE BUILD_FILE..tbCoPTExam (
    PTExamID VARCHAR(20) NOT NULL PRIMARY KEY,
    Description VARCHAR(150),
    RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY,
    RateF MONEY, RateG MONEY, RateH MONEY, RateI MONEY,
    FixRate VARCHAR(1),
    Status VARCHAR(1),
    Common VARCHAR(1),
    Unrestricted VARCHAR(1)
);
CREATE INDEX ix_build_file_tbcoptexam_description ON BUILD_FILE..tbCoPTExam (Description);

CREATE TABLE BUILD_FILE..tbCoRtsExam (
    RtsExamID VARCHAR(20) NOT NULL PRIMARY KEY,
    Description VARCHAR(150),
    RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY,
    RateF MONEY, RateG MONEY, RateH MONEY, RateI MONEY,
    FixRate VARCHAR(1),
    Status VARCHAR(1),
    Common VARCHAR(1),
    Unrestricted VARCHAR(1)
);
CREATE INDEX ix_build_file_tbcortsexam_description ON BUILD_FILE..tbCoRtsExam (Description);
