-- MEDICARE: the national insurer's membership kinds. Status 1 is in use.

CREATE TABLE MEDICARE..tbAdmPHICTable (
    PHICCode VARCHAR(10) NOT NULL PRIMARY KEY,
    PHICDescription VARCHAR(100),
    Status INT
);
CREATE INDEX ix_medicare_tbadmphictable_description ON MEDICARE..tbAdmPHICTable (PHICDescription);
