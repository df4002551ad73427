#pragma once
// What the pharmacy and central-supply request windows share with each other
// and with the rest of the program: the chart's patient as they read it, the
// updates of one column of a saved request line, and the counters of
// BILLING..tbAssessmentNum.
#include <QString>

class Connection;

// The chart's header as the request windows read it; the chart fills it in
// (Set_PharmacyPatient) before it opens one of them.
struct PharmacyPatient {
    QString txtId; // admission number; ER and out-patient visits end in "B"
    QString txtPno; // hospital number
    QString txtPatient; // patient name
    QString txtAge, txtSex, txtPxAccount, txtRoom, txtDoctor1, txtDoctor2, txtDateAdmitted, txtADMDiagnosis, txtStatus;
    QString attendingDoctor; // the attending doctor's code, as the chart read it
    // "O" for a visit, "I" for an admission: the type follows the number the
    // chart handed over, never the patient list's later picks.
    QString patientType() const;
};
void Set_PharmacyPatient(const PharmacyPatient& patient);
const PharmacyPatient& Pharmacy_Patient();

// Sets one column of the request lines with the request number, admission
// number and item code: in STATION..tbNurseCommunicationFile and in
// STATION..tbNurseLogBook. An apostrophe in the value is stored as a
// back-quote, as everywhere else in the request file. The column must be a
// plain column name (DbError otherwise); the values are bound.
void Update_CommunicationFile(const QString& IdNum, const QString& RequestNum, const QString& ColumnName, const QString& Value,
                              const QString& ItemID);
void Update_NurseLogBook(const QString& IdNum, const QString& RequestNum, const QString& ColumnName, const QString& Value,
                         const QString& ItemID);

// Draws the next value of a counter of BILLING..tbAssessmentNum
// ("AssessmentNum" or "CMAdvisenum") on the connection: one update that
// advances it, then the value it held. Run it inside the save's transaction
// so that a failed save gives the number back. DbError when the counter row
// is missing or the column is not one of the two.
qlonglong Draw_AssessmentCounter(Connection& c, const QString& column);
