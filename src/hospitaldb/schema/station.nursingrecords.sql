-- STATION: the perioperative nursing records and consent forms. Each record
-- belongs to one admission (or out-patient visit) number. Groups of repeated
-- entries (checklist answers, remarks, medicines) are kept in one text
-- column as a multi-value list: each value preceded by ":;".

-- The ward's pre-operative checklist, one row per admission. YesNo holds
-- "Y"/"N" per option (40), Remarks 22 values, Medicine/Dose/Time 4 each,
-- Signs 5 (prepared by, received by, instructor, staff nurse, unit manager).
CREATE TABLE STATION..tbNursePreOp (
    IDNum VARCHAR(20) NOT NULL PRIMARY KEY,
    Surgeon VARCHAR(100),
    Anesthesiologist VARCHAR(100),
    TimeSched VARCHAR(50),
    DateSched VARCHAR(50),
    ByWhom VARCHAR(100),
    Operation TEXT,
    Spiritual TEXT,
    YesNo TEXT,
    Remarks TEXT,
    Medicine TEXT,
    Dose TEXT,
    Time TEXT,
    Signs TEXT,
    UserID VARCHAR(20),
    Transdate DATETIME
);

-- The pre-anesthetic evaluation (first page), one row per admission. YesNo
-- holds 68 "Y"/"N" values (each item's NO then YES), Remarks 34 values,
-- OtherBoxes the 8 small figures (smoking, drinking, effort tolerance).
CREATE TABLE STATION..tbNursePreAnesthetic (
    IDNum VARCHAR(20) NOT NULL PRIMARY KEY,
    Surgeon VARCHAR(100),
    Anesthesiologist VARCHAR(100),
    TimeSched VARCHAR(50),
    DateSched VARCHAR(50),
    Operation VARCHAR(500),
    PreOperative VARCHAR(500),
    YesNo TEXT,
    Remarks TEXT,
    OtherBoxes TEXT,
    UserID VARCHAR(20),
    Transdate DATETIME
);

-- The surgical safety checklist, one row per admission: the team of each
-- phase, its moment (the time out on the sign-in date) and the 30 check
-- boxes as "1"/"0" values.
CREATE TABLE STATION..tbORSSC (
    IDNum VARCHAR(20) NOT NULL PRIMARY KEY,
    SurgeonSignIn VARCHAR(100),
    AnesthesiologistSignIn VARCHAR(100),
    NurseSignIn VARCHAR(100),
    SurgeonTimeOut VARCHAR(100),
    AnesthesiologistTimeOut VARCHAR(100),
    NurseTimeOut VARCHAR(100),
    SurgeonSignOut VARCHAR(100),
    AnesthesiologistSignOut VARCHAR(100),
    NurseSignOut VARCHAR(100),
    Operation TEXT,
    SignIn DATETIME,
    TimeOut DATETIME,
    SignOut DATETIME,
    ChkBoxes TEXT,
    UserID VARCHAR(20),
    Transdate DATETIME
);

-- The hourly monitoring sheet: the rows of one admission and day (Date at
-- midnight), in the order of RowID. Values are kept as typed.
CREATE TABLE STATION..tbHourlyMonitoringSheet (
    RowID IDENTITY,
    IDnum VARCHAR(20) NOT NULL,
    Date DATETIME NOT NULL,
    Time VARCHAR(20),
    MainlineLeft VARCHAR(20),
    MainlineRight VARCHAR(20),
    Drip1 VARCHAR(20),
    Drip2 VARCHAR(20),
    Drip3 VARCHAR(20),
    Drip4 VARCHAR(20),
    OralNGT VARCHAR(20),
    Urine VARCHAR(20),
    NGT VARCHAR(20),
    Drain1 VARCHAR(20),
    Drain2 VARCHAR(20),
    Others VARCHAR(20),
    Remarks TEXT,
    UserID VARCHAR(20),
    Transdate DATETIME
);
CREATE INDEX ix_station_tbhourlymonitoringsheet_day ON STATION..tbHourlyMonitoringSheet (IDnum, Date);

-- The fluid intake and output sheet: one row per admission, day (at
-- midnight) and column (Shift "0" to "2" the nursing shifts, "3" the 24
-- hours). Values are kept as typed; the totals are the nurse's.
CREATE TABLE STATION..tbNurseFluid (
    IDNum VARCHAR(20) NOT NULL,
    DateEntered DATETIME NOT NULL,
    Shift VARCHAR(1) NOT NULL,
    Oral VARCHAR(50),
    Parenteral VARCHAR(50),
    InputTotal VARCHAR(50),
    Urine VARCHAR(50),
    Drainage VARCHAR(50),
    Others VARCHAR(50),
    OutputTotal VARCHAR(50),
    NurseID VARCHAR(20),
    Transdate DATETIME,
    Hostname VARCHAR(50)
);
CREATE INDEX ix_station_tbnursefluid_day ON STATION..tbNurseFluid (IDNum, DateEntered, Shift);

-- The labor room form, one row per admission. The moment not given (labor
-- room or delivery room) is stored as 01/01/1900.
CREATE TABLE STATION..tbLRForm (
    IDNum VARCHAR(20) NOT NULL PRIMARY KEY,
    HospNum VARCHAR(20),
    Gravida VARCHAR(20),
    Para VARCHAR(20),
    DTAdmittedLR DATETIME,
    DTAdmittedDR DATETIME,
    NotifiedBy VARCHAR(100),
    ReceivedBy VARCHAR(100),
    UserID VARCHAR(20),
    Transdate DATETIME
);

-- The consent forms, at most one per admission each.
CREATE TABLE STATION..tbSurgicalAuthorization (
    IDNum VARCHAR(20) NOT NULL PRIMARY KEY,
    Surgeon VARCHAR(100),
    Exception VARCHAR(255),
    Witness VARCHAR(100),
    DateSigned DATETIME,
    Reason VARCHAR(255),
    Representative VARCHAR(100),
    Relation VARCHAR(50),
    Transdate DATETIME,
    HostName VARCHAR(50),
    UserID VARCHAR(20),
    Operation VARCHAR(255)
);

CREATE TABLE STATION..tbConsentTreatment (
    IDNum VARCHAR(20) NOT NULL PRIMARY KEY,
    Witness VARCHAR(100),
    DateSigned DATETIME,
    Reason VARCHAR(255),
    Representative VARCHAR(100),
    Relation VARCHAR(50),
    Transdate DATETIME,
    HostName VARCHAR(50),
    UserID VARCHAR(20)
);

CREATE TABLE STATION..tbSterilizationConsent (
    IDNum VARCHAR(20) NOT NULL PRIMARY KEY,
    Procedure VARCHAR(255),
    Witness VARCHAR(100),
    Authorized VARCHAR(100),
    ConsentingSpouse VARCHAR(100),
    Transdate DATETIME,
    HostName VARCHAR(50),
    UserID VARCHAR(20)
);

CREATE TABLE STATION..tbSpecialTreatmentConsent (
    IDNum VARCHAR(20) NOT NULL PRIMARY KEY,
    Doctor VARCHAR(100),
    Procedure VARCHAR(255),
    Witness VARCHAR(100),
    Reason VARCHAR(255),
    Representative VARCHAR(100),
    Relation VARCHAR(50),
    MinorAge VARCHAR(50),
    Transdate DATETIME,
    HostName VARCHAR(50),
    UserID VARCHAR(20)
);
