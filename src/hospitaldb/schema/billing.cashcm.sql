-- Official receipts the cashier issued for cash assessments: which
-- assessment each receipt paid. The cashier's program writes them.
CREATE TABLE BILLING..tbCashReceipt (
    ORNumber VARCHAR(20) NOT NULL,
    RefNum VARCHAR(20) NOT NULL,
    IDNum VARCHAR(20),
    ReceiptDate DATETIME,
    Cashier VARCHAR(20)
);
CREATE INDEX ix_billing_tbcashreceipt_ornumber ON BILLING..tbCashReceipt (ORNumber, RefNum);
CREATE INDEX ix_billing_tbcashreceipt_refnum ON BILLING..tbCashReceipt (RefNum);

-- Cash credit-memo advices: one row per paid assessment line to be credited
-- back, under the advice number of the save that made it. The cashier sets
-- ProcessedDate when the advice is paid out. A line is credited once.
CREATE TABLE BILLING..tbCashCMAdvise (
    LineID IDENTITY,
    AdviseNum VARCHAR(20) NOT NULL,
    ORNumber VARCHAR(20) NOT NULL,
    AssessLineID BIGINT NOT NULL,
    PatientName VARCHAR(100),
    RevenueID VARCHAR(10),
    ItemID VARCHAR(20),
    UnitPrice FLOAT,
    Quantity FLOAT,
    Amount MONEY,
    UserID VARCHAR(20),
    TransDate DATETIME,
    ProcessedDate DATETIME,
    ProcessedBy VARCHAR(20)
);
CREATE UNIQUE INDEX ux_billing_tbcashcmadvise_line ON BILLING..tbCashCMAdvise (AssessLineID);
CREATE INDEX ix_billing_tbcashcmadvise_advise ON BILLING..tbCashCMAdvise (AdviseNum);
CREATE INDEX ix_billing_tbcashcmadvise_ornumber ON BILLING..tbCashCMAdvise (ORNumber);
