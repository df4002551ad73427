-- BILLING: number counters that saves draw from. The table holds one row;
-- no program code inserts or deletes it.
--   AssessmentNum  the next transcription-note number ("AS" followed by it)
--   CMAdvisenum    the next cash credit-memo advice number ("OR" followed by it)
CREATE TABLE BILLING..tbAssessmentNum (
    AssessmentNum BIGINT,
    CMAdvisenum BIGINT
);
