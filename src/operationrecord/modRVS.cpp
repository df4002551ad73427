#include "operationrecord/modRVS.h"

#include "platform/db/connection.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"

namespace rvs {

QString upper(const QString& text)
{
    const bool upperCased = !(gSettings && gSettings->DisableAutoUCaseHBPS());
    return upperCased ? text.toUpper() : text;
}

QString firstText(const QString& sql, const QVariantList& params)
{
    const RecordSet rs = db().open(sql, params);
    return rs.Eof() ? QString() : rs.Fields(0).toString();
}

} // namespace rvs

QString Get_RVSDescription(const QString& RVSCode)
{
    // The insurer's description wins over the scale's own.
    RecordSet rs = db().open(QStringLiteral("SELECT DESCRIPTION FROM MEDICARE..TBMED_PROCEDURES WHERE RVSCODE = ?"), {RVSCode});
    QVariant description = rs.Eof() ? QVariant() : rs.Fields(QStringLiteral("DESCRIPTION")).Value();
    bool found = !rs.Eof();
    if (description.isNull()) {
        RecordSet scale = db().open(QStringLiteral("SELECT DESCRIPTION FROM MEDICARE..TBMEDRVS WHERE NODE_KEY = ?"), {RVSCode});
        if (!scale.Eof()) {
            found = true;
            description = scale.Fields(QStringLiteral("DESCRIPTION")).Value();
        }
    }
    if (!found || description.isNull())
        return QString();
    return rvs::upper(description.toString());
}

QString Get_RVSUnit(const QString& RVSCode)
{
    return rvs::firstText(QStringLiteral("SELECT UNIT FROM MEDICARE..TBMEDRVS WHERE NODE_KEY = ?"), {RVSCode});
}
