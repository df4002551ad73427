-- Room transfers of admitted patients, one row per move.
CREATE TABLE PATIENT_DATA..tbRoomTransfer (
    TransferID IDENTITY,
    IdNum VARCHAR(20) NOT NULL,
    OldRoomID VARCHAR(20),
    NewRoomID VARCHAR(20),
    TransferDate DATETIME,
    UserID VARCHAR(20),
    RoomRate MONEY,
    Flag VARCHAR(1)
);
CREATE INDEX ix_patient_data_tbroomtransfer_idnum ON PATIENT_DATA..tbRoomTransfer (IdNum);
