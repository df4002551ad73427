-- BILLING: posted bill lines and cash assessments, by reference (charge-slip) number.

-- In-patient bill lines.
CREATE TABLE BILLING..tbBillDailyBill (
    LineID IDENTITY,
    IDNum VARCHAR(20),
    RefNum VARCHAR(20),
    RevenueID VARCHAR(10),
    ItemID VARCHAR(20),
    Quantity FLOAT,
    Amount MONEY,
    TransDate DATETIME,
    UserID VARCHAR(20)
);
CREATE INDEX ix_billing_tbbilldailybill_idnum ON BILLING..tbBillDailyBill (IDNum);
CREATE INDEX ix_billing_tbbilldailybill_refnum ON BILLING..tbBillDailyBill (RefNum, ItemID);

-- Out-patient bill lines.
CREATE TABLE BILLING..tbBillOPDailyOut (
    LineID IDENTITY,
    IDNum VARCHAR(20),
    RefNum VARCHAR(20),
    RevenueID VARCHAR(10),
    ItemID VARCHAR(20),
    Quantity FLOAT,
    Amount MONEY,
    TransDate DATETIME,
    UserID VARCHAR(20)
);
CREATE INDEX ix_billing_tbbillopdailyout_idnum ON BILLING..tbBillOPDailyOut (IDNum);
CREATE INDEX ix_billing_tbbillopdailyout_refnum ON BILLING..tbBillOPDailyOut (RefNum, ItemID);

-- Cash assessment lines, paid at the cashier before the service is given.
-- RecordStatus: empty while pending, 'G' once the cashier has processed the
-- line, 'R' revoked. AssessType: 'O' the operating room's cash and walk-in
-- assessments, 'L' the clinical departments' assessments.
CREATE TABLE BILLING..tbCashAssessment (
    LineID IDENTITY,
    IDNum VARCHAR(20),
    HospNum VARCHAR(20),
    RefNum VARCHAR(20),
    RevenueID VARCHAR(10),
    ItemID VARCHAR(20),
    Quantity FLOAT,
    Amount MONEY,
    TransDate DATETIME,
    RecordStatus VARCHAR(1),
    UserID VARCHAR(20),
    PatientName VARCHAR(100),
    Description VARCHAR(200),
    DoctorID VARCHAR(20),
    DoctorName VARCHAR(100),
    Remarks VARCHAR(250),
    SpecimenID VARCHAR(20),
    AssessType VARCHAR(1),
    StationID VARCHAR(10),
    RevokedBy VARCHAR(20),
    RevokeDate DATETIME,
    RevokeReason VARCHAR(250)
);
CREATE INDEX ix_billing_tbcashassessment_refnum ON BILLING..tbCashAssessment (RefNum, ItemID);
