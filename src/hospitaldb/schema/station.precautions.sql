-- STATION: the diet orders the ward posts for an admission, newest last. The
-- admission's current diet is also kept on its PATIENT_DATA..tbPatient2 row.
-- ExtraMeal "Y" asks the kitchen for an extra meal; empty otherwise.
CREATE TABLE STATION..tbNurseDietOrder (
    OrderID IDENTITY,
    IdNum VARCHAR(20) NOT NULL,
    HospNum VARCHAR(20),
    DietID VARCHAR(10),
    TransDate DATETIME,
    DietRemarks VARCHAR(255),
    UserName VARCHAR(100),
    ExtraMeal VARCHAR(1),
    DateEncoded DATETIME
);
CREATE INDEX ix_station_tbnursedietorder_idnum ON STATION..tbNurseDietOrder (IdNum);
