/*
 * Works out centring blanks, reformats grid dates and opens the clinical summary report; the three
 * functions stand alone and share no state.
 */
#include "chart/modClinicalSummary.h"

#include "platform/vb/vb.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <cmath>

QString Center_Text(const QString& Text)
{
    // nearbyint rounds an exact half to the even number.
    const int blanks = static_cast<int>(std::nearbyint(40.0 - Text.length() / 2.0));
    // A length of 11 gives 34.5 and so 34 blanks, 13 gives 33.5 and also 34; a length of 90 gives
    // -5, raised to 0.
    return QString(qMax(0, blanks), QLatin1Char(' '));
}

QString Clinical_Date(const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty() || !vb::IsDate(t))
        return QString();
    return vb::Format(vb::CDate(t), QStringLiteral("mm/dd/yyyy"));
}

void Print_ClinicalSummary(const QString& IdNum)
{
    try {
        QString idNum = IdNum;
        idNum.remove(QLatin1Char(' '));
        Open_Report(Report_Path(QStringLiteral("Clinical_Summary.RPT")), {idNum, gHospitalAddress});
        Show_Report(false, QStringLiteral("Clinical Summary"), false, false, false);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}
