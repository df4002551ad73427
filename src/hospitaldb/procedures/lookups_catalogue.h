#pragma once
// The catalogue that prices a department's items, shared by the pricing procedures.
#include <QString>

namespace lookups_catalogue {

struct Catalogue {
    QString table;
    QString key;
    QString section; // other revenue: the department the item belongs to
};

inline Catalogue catalogueOf(const QString& dept)
{
    const QString d = dept.trimmed().toUpper();
    if (d == QLatin1String("LB"))
        return {QStringLiteral("BUILD_FILE..tbCoLabExam"), QStringLiteral("LabExamID"), {}};
    if (d == QLatin1String("XR"))
        return {QStringLiteral("BUILD_FILE..tbCoXrayExam"), QStringLiteral("XrayExamID"), {}};
    if (d == QLatin1String("US"))
        return {QStringLiteral("BUILD_FILE..tbCoUltraExam"), QStringLiteral("UltraExamID"), {}};
    return {QStringLiteral("BUILD_FILE..tbCoOtherRevenue"), QStringLiteral("OtherRevenueID"), d};
}

} // namespace lookups_catalogue
