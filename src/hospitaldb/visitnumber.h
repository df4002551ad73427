#pragma once
#include <QString>

// An admission number that ends in "B" is an emergency or out-patient visit
// (registered in PATIENT_DATA..tbOutPatient); any other is an in-patient
// admission (PATIENT_DATA..tbPatient). The blanks around the number are
// dropped; the letter's case counts: "240001B " is a visit, "240001b" an
// admission, as every window and procedure of the department has read it.
bool isVisitNumber(const QString& idNum);
