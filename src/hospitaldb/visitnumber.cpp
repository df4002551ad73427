#include "hospitaldb/visitnumber.h"

bool isVisitNumber(const QString& idNum)
{
    return idNum.trimmed().endsWith(QLatin1Char('B'), Qt::CaseInsensitive);
}
