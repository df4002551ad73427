#include "caserate/modHBPSCaseRate.h"

#include "platform/db/connection.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"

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
    const QString text = description.toString();
    return gSettings->DisableAutoUCaseHBPS() ? text : text.toUpper();
}

QString Get_RVSUnit(const QString& RVSCode)
{
    RecordSet rs = db().open(QStringLiteral("SELECT UNIT FROM MEDICARE..TBMEDRVS WHERE NODE_KEY = ?"), {RVSCode});
    if (rs.Eof())
        return QString();
    const QVariant unit = rs.Fields(QStringLiteral("UNIT")).Value();
    return unit.isNull() ? QString() : unit.toString();
}
