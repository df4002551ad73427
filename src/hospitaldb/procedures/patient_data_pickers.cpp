// PATIENT_DATA procedures behind the coded-list searcher.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

REGISTER_PROCEDURES(patient_data_pickers)
{
    // Admission types whose code is the criteria or whose description begins
    // with it (every type for an empty criteria), description first.
    procedures::add(QStringLiteral("PATIENT_DATA..sp_Adm_SearchAdmissionType"), {QStringLiteral("@Criteria")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        QString criteria = procedures::text(a, 0).trimmed();
                        const QString code = criteria;
                        criteria.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
                        criteria.replace(QLatin1Char('%'), QLatin1String("\\%"));
                        criteria.replace(QLatin1Char('_'), QLatin1String("\\_"));
                        return c.open(QStringLiteral("SELECT Description, Code FROM BUILD_FILE..tbCoAdmissionType "
                                                     "WHERE Code = ? OR Description LIKE ? ESCAPE '\\' "
                                                     "ORDER BY Description, Code"),
                                      {code, criteria + QLatin1Char('%')});
                    });
}
