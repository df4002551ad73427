// RADIOLOGY: whether an admission is paid by an HMO.
#include "platform/db/connection.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"

namespace {
QString arg(const QVariantList& a, int i)
{
    return procedures::text(a, i).trimmed();
}
} // namespace

REGISTER_PROCEDURES(radiology_lookups)
{
    // Class "P" when the admission or visit is paid by an HMO.
    procedures::add(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString id = arg(a, 0);
                        const QString admissions = registrationTable(id);
                        return c.open(QStringLiteral("SELECT 'P' AS Class, C.Company FROM %1 A "
                                                     "JOIN BUILD_FILE..tbCoCompany C ON C.AccountNum = A.AccountNum "
                                                     "WHERE A.IdNum = ? AND C.CompanyType = 'HMO'")
                                          .arg(admissions),
                                      {id});
                    });
}
