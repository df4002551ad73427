-- The drug component's counters of credit memos (returns) and adjustment
-- slips: one row; each number is drawn by advancing its column.
CREATE TABLE INVENTORY..tbInvCreditMemoCounter (
    CreditMemo BIGINT,
    AdjustmentSlip BIGINT
);

-- Classes of items; the master's ClassificationCode points here.
CREATE TABLE INVENTORY..tbInvClassification (
    ClassificationCode VARCHAR(10) NOT NULL PRIMARY KEY,
    Classification VARCHAR(100)
);
