-- Credit-memo communication rows: each returned line of a credit memo,
-- as the pharmacy or central supply receives it.
CREATE TABLE STATION..tbNurseCreditMemoCommunication (
    LineID IDENTITY,
    HospNum VARCHAR(20),
    IdNum VARCHAR(20),
    RevenueID VARCHAR(10),
    ItemID VARCHAR(20),
    QtyIssued FLOAT,
    QtyReturned FLOAT,
    Amount MONEY,
    ChargeSlip VARCHAR(20),
    CreditMemoNum VARCHAR(20),
    Remarks VARCHAR(250),
    UserID VARCHAR(20),
    StationID VARCHAR(10),
    TransDate DATETIME
);
CREATE INDEX ix_station_tbnursecreditmemocommunication_idnum ON STATION..tbNurseCreditMemoCommunication (IdNum, CreditMemoNum);
