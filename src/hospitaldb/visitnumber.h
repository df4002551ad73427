#pragma once
#include <QString>

// An admission number that ends in "B" is an emergency or out-patient visit
// (registered in PATIENT_DATA..tbOutPatient); any other is an in-patient
// admission (PATIENT_DATA..tbPatient). The blanks around the number are
// dropped; the letter's case counts: "240001B " is a visit, "240001b" an
// admission, as every window and procedure of the department has read it.
// A caller that reads the number upper-cased asks with Qt::CaseInsensitive.
bool isVisitNumber(const QString& idNum, Qt::CaseSensitivity letterCase = Qt::CaseSensitive);

// The table that registers the number: PATIENT_DATA..tbOutPatient for a
// visit, PATIENT_DATA..tbPatient for an admission.
QString registrationTable(const QString& idNum);
