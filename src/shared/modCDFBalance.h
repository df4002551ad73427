#pragma once
// A patient's CDF against the hospital bill. The posting and assessment
// windows of client TAVO offer their CDF button only while this says so.
#include <QString>

// Computes the hospital bill, the total CDF, the CDF used, the CDF balance
// and the net bill after CDF, stores them in frmCdfViewing (without showing
// it) and returns true when the patient has CDF rows and a balance other
// than zero. Traps nothing: on an error the viewer keeps its old amounts.
// IdNum ending in "B" (a visit number) is billed as an out-patient.
bool Get_CDFBalance(const QString& IdNum, const QString& HospNum);

// Upper-cased, without leading and trailing blanks.
QString Upper_Trim(const QString& text);
