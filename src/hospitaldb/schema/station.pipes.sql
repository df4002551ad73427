-- Oxygen pipes of an admission: open (Status 1) from OpeningTime, closed
-- (Status 0) at ClosingTime with the amount the hours came to.
CREATE TABLE STATION..tbOpenCloseTank (
    LineID IDENTITY,
    StationID VARCHAR(10),
    HospNum VARCHAR(20),
    IDNum VARCHAR(20) NOT NULL,
    ItemID VARCHAR(20),
    Status INT,
    OpeningTime DATETIME,
    ClosingTime DATETIME,
    ChargeSlip VARCHAR(20),
    Amount MONEY,
    OpenedBy VARCHAR(20),
    ClosedBy VARCHAR(20)
);
CREATE INDEX ix_station_tbopenclosetank_idnum ON STATION..tbOpenCloseTank (IDNum, Status);
