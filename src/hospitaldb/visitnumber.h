#pragma once
#include <QString>

// An admission number that ends in "B" is an emergency or out-patient visit
// (registered in PATIENT_DATA..tbOutPatient); any other is an in-patient
// admission (PATIENT_DATA..tbPatient). The blanks around the number are
// dropped, and the letter's case does not count, as the database's own text
// comparisons ignore it: "240001b " is a visit.
bool isVisitNumber(const QString& idNum);

// The table that registers the number: PATIENT_DATA..tbOutPatient for a
// visit, PATIENT_DATA..tbPatient for an admission.
QString registrationTable(const QString& idNum);
