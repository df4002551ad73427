/*
 * Turns values into the text the entry screens share and reads leading numbers back out of it. The
 * last three functions hand out references to sibling components, each going through
 * RequireComponent with the matching global.
 */
#include "entry/entryhelpers.h"
#include "shared/component.h"

#include "entry/modPostCharges.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "hospitaldb/visitnumber.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"

#include <QLocale>

namespace entry {

QString numText(double value)
{
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 reads 0.3; from 1e15 on the text
    // takes exponent form.
    return QString::number(value, 'g', 15);
}

double lead(const QString& text)
{
    return vb::Val(text);
}

QString patientTypeOf(const ChargePatient& p)
{
    if (!p.PatientType.isEmpty())
        return p.PatientType;
    return isVisitNumber(p.txtId) ? QStringLiteral("O") : QStringLiteral("I");
}

QString slipDate(const QDateTime& d)
{
    return QLocale::c().toString(d, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

DrugItem& drug()
{
    return RequireComponent(gDrug, "clsDrug").Drug;
}

clsListDrugs& drugList()
{
    return RequireComponent(gDrugListBrand, "clsListDrugs");
}

clsCodeSearch& codeSearch()
{
    return RequireComponent(gCodeSearch, "clsCodeSearch");
}

} // namespace entry
