-- BILLING: a patient's CDF (amounts credited against the hospital bill),
-- what of it was used outside the bill, and the payments, discounts and
-- other ledger lines of an admission or visit that are not posted charges.

-- CDF granted to a patient, by hospital number; a patient may have many.
CREATE TABLE BILLING..tbParsCDFTransaction (
    CDFID IDENTITY,
    HospNum VARCHAR(20),
    Amount MONEY,
    TransDate DATETIME,
    Remarks VARCHAR(100),
    UserID VARCHAR(20)
);
CREATE INDEX ix_billing_tbparscdftransaction_hospnum ON BILLING..tbParsCDFTransaction (HospNum);

-- CDF used outside the patient's bill lines.
CREATE TABLE BILLING..tbParsCDFUtilization (
    UtilizationID IDENTITY,
    HospNum VARCHAR(20),
    IDNum VARCHAR(20),
    Amount MONEY,
    TransDate DATETIME,
    UserID VARCHAR(20)
);
CREATE INDEX ix_billing_tbparscdfutilization_hospnum ON BILLING..tbParsCDFUtilization (HospNum);

-- Ledger lines of an admission or visit besides its posted charges:
-- payments, discounts, CDF payments (revenue code CP), adjustments.
-- DrCr "P" marks a line that adds to the bill; LGRP "D" one that reduces it.
CREATE TABLE BILLING..tbPatientLedger (
    LineID IDENTITY,
    IDNum VARCHAR(20),
    RefNum VARCHAR(20),
    RevenueID VARCHAR(10),
    ItemID VARCHAR(20),
    DrCr VARCHAR(1),
    LGRP VARCHAR(1),
    Amount MONEY,
    TransDate DATETIME,
    UserID VARCHAR(20)
);
CREATE INDEX ix_billing_tbpatientledger_idnum ON BILLING..tbPatientLedger (IDNum);
