-- The drug component's counters of credit memos (returns) and adjustment
-- slips: one row; each number is drawn by advancing its column.
CREATE TABLE INVENTORY..tbInvCreditMemoCounter (
    CreditMemo BIGINT,
    AdjustmentSlip BIGINT
);
