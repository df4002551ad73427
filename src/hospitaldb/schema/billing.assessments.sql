-- The assessment lists read a patient's lines of one kind.
CREATE INDEX ix_billing_tbcashassessment_idnum ON BILLING..tbCashAssessment (IDNum, AssessType);
