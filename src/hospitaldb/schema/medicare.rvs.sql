-- MEDICARE: the national insurer's procedure list and its relative value
-- scale. Read only; the insurer's updates load them.

-- The insurer's procedures by relative value scale code, with the case-rate
-- package each belongs to.
CREATE TABLE MEDICARE..TBMED_PROCEDURES (
    RVSCODE VARCHAR(20) NOT NULL PRIMARY KEY,
    DESCRIPTION VARCHAR(250),
    PACKAGEID VARCHAR(20)
);
CREATE INDEX ix_medicare_tbmed_procedures_description ON MEDICARE..TBMED_PROCEDURES (DESCRIPTION);

-- The relative value scale: a code, the scale's own description and its
-- relative value units (kept as text, as the insurer publishes them).
CREATE TABLE MEDICARE..TBMEDRVS (
    NODE_KEY VARCHAR(20) NOT NULL PRIMARY KEY,
    DESCRIPTION VARCHAR(250),
    UNIT VARCHAR(20)
);
