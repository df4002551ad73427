#pragma once
// Procedures every operation record window shares: the patient header, the
// re-validation before a save, the typed backquote, the category of a
// procedure's relative value units.
#include "components/clsPatientSearch.h"

#include <QDate>
#include <QString>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QObject;

// The header boxes of a record window; status may be null.
struct ORHeaderBoxes {
    QLineEdit* id;
    QLineEdit* pno;
    QLineEdit* patient;
    QLineEdit* sex;
    QLineEdit* dob;
    QLineEdit* age;
    QLineEdit* room;
    QLineEdit* admitted;
    QLineEdit* discharged;
    QLineEdit* diagnosis;
    QLineEdit* doctor1;
    QLineEdit* doctor2;
    QLineEdit* doctor3;
    QLineEdit* status;
};

// Fills the header of the record's patient (admission or visit `idNum` of
// `hospNum`), read into a patient search of its own, and answers that patient (empty when not read). An
// admission or visit that is not found leaves the other boxes as they were.
PatientRecord Load_ORPatientHeader(const ORHeaderBoxes& boxes, const QString& hospNum, const QString& idNum);

// The type a record stores for the patient of this admission or visit
// number: "O" for a visit (ending in "B"), "I" for an admission.
QString OR_PatientType(const QString& idNum);

// Lists the active operating rooms, in their sort order, in the room box;
// an error is shown and leaves the rooms listed so far.
void Load_ORRoomList(QComboBox* cboORRoom);

// The admission date shown in a header, as a date (invalid when none).
QDate OR_AdmissionDate(const QLineEdit* admitted);

// The re-validation before a save, asked again while the user wants to save:
// the user who signed, empty when the user gives up (nothing is to be saved).
QString OR_RevalidateForSave();

// A typed apostrophe becomes a backquote in the box that has it; true when
// the key was such an apostrophe (and is swallowed).
bool OR_TypeBackquote(QObject* watched, const QKeyEvent* key);

// "Minor" up to 30 units, "Medium" from 31 to 80, "Major" from 81; "" for
// text that is not a number or falls between those.
QString OR_CategoryOfUnit(const QString& unit);

// The operating-room staff picker headed with the hospital's name, opened on
// a search text; the choice is left in gStaffCode / gStaffName (both empty
// when the picker was closed without one). True when someone was chosen.
bool OR_PickStaff(const QString& searchKey);
