-- BUILD_FILE: the precaution and diet catalogues that the patient list and
-- the chart header read.

-- Precautions; Color is the colour shown for the precaution, a number with
-- red in the low byte, green in the middle byte and blue in the high byte.
-- Status "A": offered for a visit's infection control.
CREATE TABLE BUILD_FILE..tbCoPrecautions (
    PrecautionID VARCHAR(10) NOT NULL PRIMARY KEY,
    Precaution VARCHAR(100),
    Color INT,
    Status VARCHAR(1)
);

CREATE TABLE BUILD_FILE..tbCoDiet (
    DietID VARCHAR(10) NOT NULL PRIMARY KEY,
    Diet VARCHAR(100),
    Remarks VARCHAR(255)
);
