-- STATION: the record of each operation, its counts and the procedure lists
-- that steer how it is entered and printed.

-- One row per operation of an admission or visit, numbered by the database.
-- Dates and times are kept as date-time values: a "time" column holds the
-- date of its pair and the time, so that the record can be read in order.
-- The signature pairs hold the signer's user ID and the server time of the
-- signature; both are emptied when the signed person is replaced.
CREATE TABLE STATION..tbOrMasterFile (
    OperatingNum IDENTITY,
    HospNum VARCHAR(20),
    IDNUM VARCHAR(20) NOT NULL,
    TransDate DATETIME,
    USERID VARCHAR(20),
    SurgeonID1 VARCHAR(20),
    SurgeonID2 VARCHAR(20),
    SurgeonID3 VARCHAR(20),
    SnurseID1 VARCHAR(20),
    SnurseID2 VARCHAR(20),
    CnurseID1 VARCHAR(20),
    CnurseID2 VARCHAR(20),
    AnestheID VARCHAR(20),
    Anesthesia VARCHAR(150),
    OperationDate DATETIME,
    OperationTime1 DATETIME,
    OperationTime2 DATETIME,
    ProcedureID VARCHAR(20),
    Category VARCHAR(1),
    SC VARCHAR(1),
    prod TEXT,
    psod TEXT,
    procnd TEXT,
    psoc TEXT,
    meds TEXT,
    drains TEXT,
    PF TEXT,
    ot TEXT,
    PatientType VARCHAR(1),
    StationID VARCHAR(10),
    REFNUM VARCHAR(20),
    OperationTime3 DATETIME,
    AnesthesiaTime DATETIME,
    AROD VARCHAR(20),
    Remarks TEXT,
    PHICCODE VARCHAR(20),
    PatientIn DATETIME,
    PatientOut DATETIME,
    ORNumber VARCHAR(50),
    Opfindings TEXT,
    Anesth1 VARCHAR(20),
    Anesth2 VARCHAR(20),
    Nurse3 VARCHAR(20),
    CNOthers VARCHAR(250),
    SNOthers VARCHAR(250),
    Unit VARCHAR(20),
    OtherSurgeons VARCHAR(250),
    OperationDescription TEXT,
    AnesOthers VARCHAR(250),
    ProphyLaxis VARCHAR(250),
    OperationDateEnd DATETIME,
    SpecificDesc TEXT,
    AsstNurseID1 VARCHAR(20),
    AsstNurseID2 VARCHAR(20),
    ANOthers VARCHAR(250),
    Instrument VARCHAR(1),
    Sutures VARCHAR(1),
    AnesthesiaEndTime DATETIME,
    OperationProposed VARCHAR(250),
    FoodIntake VARCHAR(250),
    ManualORNo VARCHAR(50),
    TotalFluids VARCHAR(100),
    BloodLoss VARCHAR(100),
    BloodProducts VARCHAR(100),
    PreOPBP VARCHAR(20),
    PreOPTemp VARCHAR(20),
    PreOPPR VARCHAR(20),
    PreOPRR VARCHAR(20),
    PostOPBP VARCHAR(20),
    PostOPO2Sat VARCHAR(20),
    PostOPPR VARCHAR(20),
    PostOPRR VARCHAR(20),
    PostOPStatus VARCHAR(250),
    PostOPTO VARCHAR(1),
    SystemReview TEXT,
    Premedication TEXT,
    Inductions TEXT,
    Maintenance TEXT,
    AnesthesiaDate DATETIME,
    CuttingDate DATETIME,
    ClosingDate DATETIME,
    AnesDoneDate DATETIME,
    SpecimenInDate DATETIME,
    SpecimenOutDate DATETIME,
    SpecimenInTime DATETIME,
    SpecimenOutTime DATETIME,
    SpecimenText TEXT,
    preopdxlat VARCHAR(1),
    postopdxlat VARCHAR(1),
    opperformedlat VARCHAR(1),
    SuturesText TEXT,
    InstrumentsInitial VARCHAR(20),
    InstrumentsFinal VARCHAR(20),
    Sponge4 VARCHAR(20),
    Sponge4Final VARCHAR(20),
    Sponge8 VARCHAR(20),
    Sponge8Final VARCHAR(20),
    Peanuts VARCHAR(20),
    PeanutsFinal VARCHAR(20),
    VisceralPack VARCHAR(20),
    VisceralPackFinal VARCHAR(20),
    Needles VARCHAR(20),
    NeedlesFinal VARCHAR(20),
    AnestheticAgent VARCHAR(250),
    PreOPHR VARCHAR(20),
    PreOPO2Sat VARCHAR(20),
    PreOPWt VARCHAR(20),
    Menarche DATETIME,
    LMP DATETIME,
    Babyout VARCHAR(50),
    PlacentaOut DATETIME,
    TimeOfInduction DATETIME,
    Gravida VARCHAR(10),
    Para VARCHAR(10),
    Abortion VARCHAR(10),
    Living VARCHAR(10),
    FDIU VARCHAR(10),
    StillBirth VARCHAR(10),
    Gender VARCHAR(10),
    BirthWeight VARCHAR(20),
    BodyLength VARCHAR(20),
    ApgarScore VARCHAR(20),
    SMAnd VARCHAR(20),
    VaginalPack VARCHAR(50),
    PresentationCBF VARCHAR(1),
    PresentationDS VARCHAR(1),
    Episiotomy VARCHAR(1),
    EpisiotomyDegree VARCHAR(1),
    CaseNumber VARCHAR(30),
    SurgeonSignID VARCHAR(20),
    SurgeonDateSign DATETIME,
    ASurgeonSignID VARCHAR(20),
    ASurgeonDateSign DATETIME,
    AnestSignID VARCHAR(20),
    AnesDateSign DATETIME,
    CNurseSignID VARCHAR(20),
    CNurseDateSign DATETIME,
    SNurseSignID VARCHAR(20),
    SNurseDateSign DATETIME
);
CREATE INDEX ix_station_tbormasterfile_idnum ON STATION..tbOrMasterFile (IDNUM, ProcedureID);
CREATE INDEX ix_station_tbormasterfile_hospnum ON STATION..tbOrMasterFile (HospNum);
CREATE INDEX ix_station_tbormasterfile_refnum ON STATION..tbOrMasterFile (IDNUM, REFNUM);

-- The sponge count sheet of one operation (one hospital keeps its sponge
-- counts this way): one row per kind of sponge, numbered within the record.
CREATE TABLE STATION..tbORSpongeCount (
    SpongeID IDENTITY,
    OperatingNum BIGINT NOT NULL,
    EntryNum INT NOT NULL,
    HospNum VARCHAR(20),
    IdNum VARCHAR(20),
    RefNum VARCHAR(20),
    Sponge VARCHAR(50),
    InitialCount INT,
    FirstCountOnTable INT,
    FirstCountOnFloor INT,
    FirstCountTotal INT,
    SecondCountOnTable INT,
    SecondCountOnFloor INT,
    SecondCountTotal INT,
    CounterStaff1 VARCHAR(100),
    CounterStaff2 VARCHAR(100),
    ProcedureID VARCHAR(20)
);
CREATE INDEX ix_station_tborspongecount_record ON STATION..tbORSpongeCount (OperatingNum, EntryNum);

-- The counts of the single-client record window: one row per grid row, the
-- seven cells as typed. TYPE 1 the sponge grid (rows 1-6), 2 the other
-- counts (rows 1-3). The columns are written in this order.
CREATE TABLE STATION..TBSPONGECOUNT (
    Column1 VARCHAR(50),
    Column2 VARCHAR(20),
    Column3 VARCHAR(20),
    Column4 VARCHAR(20),
    Column5 VARCHAR(20),
    Column6 VARCHAR(20),
    Column7 VARCHAR(20),
    RowNo VARCHAR(5),
    OPERATINGNUM VARCHAR(20),
    IDNUM VARCHAR(20),
    TYPE VARCHAR(2)
);
CREATE INDEX ix_station_tbspongecount_record ON STATION..TBSPONGECOUNT (IDNUM, OPERATINGNUM, TYPE);

-- Procedure codes whose record offers the delivery data, and those whose
-- record prints as the post-partum form.
CREATE TABLE STATION..tbIsCesareanPRC (
    PrcID VARCHAR(20) NOT NULL PRIMARY KEY
);
CREATE TABLE STATION..tbIsForPostPartum (
    PrcID VARCHAR(20) NOT NULL PRIMARY KEY
);

-- The operating staff of a cardiovascular case, by name, keyed by the
-- admission, the charge's reference number and the procedure's item code.
CREATE TABLE STATION..tbCVORInfo (
    IdNum VARCHAR(20) NOT NULL,
    RefNum VARCHAR(20) NOT NULL,
    ItemID VARCHAR(20) NOT NULL,
    TransDate VARCHAR(30),
    Surgeon VARCHAR(100),
    AsstSurgeon VARCHAR(100),
    Anesthesiologist VARCHAR(100),
    AssocAnest VARCHAR(100),
    Intensivist VARCHAR(100),
    Perfutionist VARCHAR(100),
    ScrubNurse1 VARCHAR(100),
    ScrubNurse2 VARCHAR(100),
    Circulator1 VARCHAR(100),
    Circulator2 VARCHAR(100),
    UserID VARCHAR(20),
    DateUpdated DATETIME,
    PRIMARY KEY (IdNum, RefNum, ItemID)
);
