// STATION: user rights, the user search of the rights screen and the
// cancellation remarks.
#include "hospitaldb/approle.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"

namespace {

// A LIKE pattern that finds `text` anywhere, the wildcards in it taken literally.
QString containsPattern(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('%'), QLatin1String("\\%"));
    t.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

} // namespace

REGISTER_PROCEDURES(station_rights)
{
    // Employees whose code or name holds the search text: code, name, position.
    // The directory keeps no station per employee, so the station only names
    // who asks.
    procedures::add(QStringLiteral("STATION..spNurse_SearchNurseUsers"), {QStringLiteral("@StationID"), QStringLiteral("@SearchText")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString pattern = containsPattern(procedures::text(a, 1).trimmed());
                        return c.open(QStringLiteral(
                                          "SELECT EmployeeID AS EmployeeCode,"
                                          " ISNULL(LastName, '') || ', ' || ISNULL(FirstName, '') || ' ' || ISNULL(MiddleName, '') AS EmployeeName,"
                                          " ISNULL(Position, '') AS Position"
                                          " FROM PASSWORD..tbpasswordmain"
                                          " WHERE EmployeeID LIKE ? ESCAPE '\\' OR LastName LIKE ? ESCAPE '\\' OR FirstName LIKE ? ESCAPE '\\'"
                                          " ORDER BY LastName, FirstName, EmployeeID"),
                                      {pattern, pattern, pattern});
                    });

    // Stores the rights text as the employee's rights (a row is made when the
    // employee has none yet), with the audit row of the change, in one
    // transaction; on PostgreSQL through the owner's function.
    procedures::add(QStringLiteral("STATION..spNurse_SaveUserRights"),
                    {QStringLiteral("@EmployeeID"), QStringLiteral("@EmployeeRights"), QStringLiteral("@UserID"), QStringLiteral("@StationID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        hospitaldb::saveUserRights(c, procedures::text(a, 0), procedures::text(a, 1), procedures::text(a, 2),
                                                   procedures::text(a, 3));
                        return RecordSet();
                    });

    // The remarks of one list: the remark's number, then its text.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Get_CMRemarks"), {QStringLiteral("@ListType")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT RemarkID, Remarks FROM STATION..tbNurseCMRemarks"
                                                     " WHERE ListType = ? AND ISNULL(Status, 'A') = 'A'"
                                                     " ORDER BY Remarks, RemarkID"),
                                      {procedures::arg(a, 0).toInt()});
                    });
}
