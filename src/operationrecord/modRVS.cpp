/*
 * Looks up procedure codes in the MEDICARE tables over the shared connection and gives their
 * description and units as text. Get_RVSEntry reads both tables in one statement and
 * Get_RVSDescription picks from its result, while Get_RVSUnit asks the scale alone through
 * rvs::firstText. A code without a row yields empty strings, not an error.
 */
#include "operationrecord/modRVS.h"

#include "platform/db/connection.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"

namespace rvs {

QString upper(const QString& text)
{
    // With no settings object the text still goes to capitals; only a setting that is on leaves it
    // as it was.
    const bool upperCased = !(gSettings && gSettings->DisableAutoUCaseHBPS());
    return upperCased ? text.toUpper() : text;
}

QString firstText(const QString& sql, const QVariantList& params)
{
    const RecordSet rs = db().open(sql, params);
    return rs.Eof() ? QString() : rs.Fields(0).toString();
}

} // namespace rvs

RVSEntry Get_RVSEntry(const QString& RVSCode)
{
    // Both tables in one statement, the insurer's rows first: its
    // description wins over the scale's own, and the units are the scale's.
    const RecordSet rs = db().open(QStringLiteral("SELECT 1 AS Source, DESCRIPTION, NULL AS UNIT FROM MEDICARE..TBMED_PROCEDURES "
                                                  "WHERE RVSCODE = ? "
                                                  "UNION ALL SELECT 2, DESCRIPTION, UNIT FROM MEDICARE..TBMEDRVS WHERE NODE_KEY = ? "
                                                  "ORDER BY 1"),
                                   {RVSCode, RVSCode});
    // The flags let the first row of each source win, so further rows for the same code are passed
    // over.
    bool insurer = false, scale = false;
    QVariant insurerDescription, scaleDescription;
    RVSEntry entry;
    for (int r = 0; r < rs.RecordCount(); ++r) {
        if (rs.value(r, 0).toInt() == 1 && !insurer) {
            insurer = true;
            insurerDescription = rs.value(r, 1);
        } else if (rs.value(r, 0).toInt() == 2 && !scale) {
            scale = true;
            scaleDescription = rs.value(r, 1);
            entry.unit = rs.value(r, 2).toString();
        }
    }
    // An insurer row whose description is Null gives way to the scale's text. The units come from
    // the scale row in either case.
    const QVariant description = insurerDescription.isNull() && scale ? scaleDescription : insurerDescription;
    if (!description.isNull())
        entry.description = rvs::upper(description.toString());
    return entry;
}

QString Get_RVSDescription(const QString& RVSCode)
{
    return Get_RVSEntry(RVSCode).description;
}

QString Get_RVSUnit(const QString& RVSCode)
{
    return rvs::firstText(QStringLiteral("SELECT UNIT FROM MEDICARE..TBMEDRVS WHERE NODE_KEY = ?"), {RVSCode});
}
