-- STATION: the nursing admission profile of an admission.

-- One row per hospital number and admission. PH1..PH4 (past illnesses),
-- FH1..FH4 (family history) and KXV1..KXV3 (personal and social history)
-- hold check-list codes, empty text for an unused place. Others is the free
-- text beside the family history; PEOthers the other physical examination.
CREATE TABLE STATION..tbNurseProfile (
    Hospnum VARCHAR(20) NOT NULL,
    IDNum VARCHAR(20) NOT NULL,
    BriefHistory TEXT,
    PEskin TEXT,
    PEheadneck TEXT,
    PEthorax TEXT,
    PEabdomen TEXT,
    PEextremeties TEXT,
    PElympnodes TEXT,
    PEgenitalia TEXT,
    PErectal TEXT,
    PEneurological TEXT,
    PEOthers TEXT,
    PH1 VARCHAR(5),
    PH2 VARCHAR(5),
    PH3 VARCHAR(5),
    PH4 VARCHAR(5),
    KXV1 VARCHAR(5),
    KXV2 VARCHAR(5),
    KXV3 VARCHAR(5),
    FH1 VARCHAR(5),
    FH2 VARCHAR(5),
    FH3 VARCHAR(5),
    FH4 VARCHAR(5),
    Others TEXT,
    TransDate DATETIME,
    UserID VARCHAR(20),
    PRIMARY KEY (Hospnum, IDNum)
);
