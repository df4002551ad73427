/*
 * Turns a department code into the table and key column that hold its items, with one shared table
 * for codes that have none of their own.
 */
#pragma once
// The catalogue that prices a department's items, shared by the pricing procedures.
#include <QString>

namespace lookups_catalogue {

struct Catalogue {
    QString table;
    QString key;
    // Empty for the departments with their own table, so a non-empty value means rows must also be
    // narrowed by department.
    QString section; // other revenue: the department the item belongs to
};

inline Catalogue catalogueOf(const QString& dept)
{
    // Codes compare trimmed and in upper case, so " lb " is found as "LB".
    const QString d = dept.trimmed().toUpper();
    if (d == QLatin1String("LB"))
        return {QStringLiteral("BUILD_FILE..tbCoLabExam"), QStringLiteral("LabExamID"), {}};
    if (d == QLatin1String("XR"))
        return {QStringLiteral("BUILD_FILE..tbCoXrayExam"), QStringLiteral("XrayExamID"), {}};
    if (d == QLatin1String("US"))
        return {QStringLiteral("BUILD_FILE..tbCoUltraExam"), QStringLiteral("UltraExamID"), {}};
    if (d == QLatin1String("CT"))
        return {QStringLiteral("BUILD_FILE..tbCoCTExam"), QStringLiteral("CTExamID"), {}};
    if (d == QLatin1String("HS"))
        return {QStringLiteral("BUILD_FILE..tbCoHSExam"), QStringLiteral("HSExamID"), {}};
    if (d == QLatin1String("NU"))
        return {QStringLiteral("BUILD_FILE..tbCoNucExam"), QStringLiteral("NucExamID"), {}};
    if (d == QLatin1String("PT"))
        return {QStringLiteral("BUILD_FILE..tbCoPTExam"), QStringLiteral("PTExamID"), {}};
    if (d == QLatin1String("PA"))
        return {QStringLiteral("BUILD_FILE..tbCoRtsExam"), QStringLiteral("RtsExamID"), {}};
    // Any other code lands here, unknown ones included: " er " gives section "ER", and an empty
    // code gives an empty section.
    return {QStringLiteral("BUILD_FILE..tbCoOtherRevenue"), QStringLiteral("OtherRevenueID"), d};
}

} // namespace lookups_catalogue
