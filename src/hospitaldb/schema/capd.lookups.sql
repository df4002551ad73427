-- CAPD: peritoneal-dialysis supplies and transactions.

-- Items of the dialysis store; TransType 'ZPACKAGE AND CASERATE' marks package and case-rate items.
CREATE TABLE CAPD..tbCAPDWare_Invent (
    ItemID VARCHAR(20) NOT NULL,
    Description VARCHAR(150),
    TransType VARCHAR(50)
);
CREATE INDEX ix_capd_tbcapdware_invent_item ON CAPD..tbCAPDWare_Invent (ItemID, TransType);

-- Dialysis package transactions of an admission.
CREATE TABLE CAPD..tbCAPDTransaction (
    TransID IDENTITY,
    IdNum VARCHAR(20),
    PackageID VARCHAR(20),
    TransDate DATETIME
);
CREATE INDEX ix_capd_tbcapdtransaction_idnum ON CAPD..tbCAPDTransaction (IdNum);
