#pragma once
// The patient a charge entry posts for, and the charge-slip counter the
// entry screens draw from.
#include <QString>

class Connection;
class FlexGrid;

// The patient the charge screen posts for: the chart's header as it stood
// when the screen was opened, and what the chart read of its patient then.
struct ChargePatient {
    QString txtPatient, txtDoctor1, txtDoctor2, txtDoctor3, txtId, txtPno, txtDateAdmitted, txtDateDischarged,
        txtDob, txtRoom, txtAge, txtSex, txtBloodType, txtStatus, txtAdiet, txtDiagnosis;
    QString Philhealth; // the membership label of the chart's header
    QString PatientType; // "I" or "O"
    QString Membership, CompanyName, AdmType, PatientPayClass;
    // The in-patient room as the patient search last read it ("" for a visit).
    QString AdmissionRoom;
    // The room class the chart read for its own patient ("A" for a visit);
    // "" when no chart handed the patient over.
    QString RoomClass;
    // The code of the patient's attending doctor, proposed as the requesting
    // doctor; "" for none.
    QString AttendingDoctorCode;
};

// The message of a patient already cleared by the operating room.
QString ClearedByORMessage();

// Draws the next charge-slip number for an admission (a visit number ends in
// "B"), in the department's format, on the given connection: one update that
// advances the counter and returns the number, repeated while the number is
// already a reference number somewhere. "" when the counter row is missing.
QString Draw_ChargeSlip(Connection& c, const QString& IdNum);
// The number a counter value gives, without drawing.
QString Format_ChargeSlip(qlonglong counter, const QString& IdNum);

// Package lines keep their package's component items (those with a stock
// location) in a package grid, one row each: columns 1 to 7 hold RevenueID,
// SummaryCode, ItemID, Quantity, Amount, LocationID and PackageID. Nothing
// happens for a department that is not a package department. A package
// loaded again replaces its rows instead of adding them twice; removing takes
// every row of the package out (an emptied grid keeps one blank row).
bool Is_PackageDepartment(const QString& revenue);
void Load_PackageGridItems(const QString& revenue, const QString& package, FlexGrid& grid);
void Remove_PackageGridItems(const QString& revenue, const QString& package, FlexGrid& grid);
