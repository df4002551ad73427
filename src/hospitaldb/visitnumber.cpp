/*
 * Sorts admission numbers by their last non-blank letter to pick the registration table; an empty
 * number counts as an admission.
 */
#include "hospitaldb/visitnumber.h"

bool isVisitNumber(const QString& idNum, Qt::CaseSensitivity letterCase)
{
    return idNum.trimmed().endsWith(QLatin1Char('B'), letterCase);
}

QString registrationTable(const QString& idNum)
{
    return isVisitNumber(idNum) ? QStringLiteral("PATIENT_DATA..tbOutPatient") : QStringLiteral("PATIENT_DATA..tbPatient");
}
