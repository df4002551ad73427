-- The death record of a patient who died at the emergency room, one row per
-- hospital number (replaced as a whole). DeathType: "D" dead on arrival,
-- "N" natural death, empty when not told.
CREATE TABLE STATION..tbERDeathMaster (
    Hospnum VARCHAR(20) NOT NULL PRIMARY KEY,
    DeathType VARCHAR(1),
    DateTimeExpired DATETIME,
    DateTimeReleased DATETIME,
    FuneralParlor VARCHAR(150),
    UserID VARCHAR(20)
);
