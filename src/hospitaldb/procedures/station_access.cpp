// STATION: whether a user may act for a department, asked before a write.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "hospitaldb/approle.h"
#include "hospitaldb/modEncrypt.h"

REGISTER_PROCEDURES(station_access)
{
    // @Password arrives enciphered (Encrypt_Decrypt, mode "E", with the
    // program's key). One row (the user's name) when the password is right
    // and the user belongs to the department; no row otherwise. With a
    // @Right, HoldsRight tells whether the user holds it.
    procedures::add(QStringLiteral("STATION..sp_Check_User_Department_Access"),
                    {QStringLiteral("@UserID"), QStringLiteral("@Password"), QStringLiteral("@DepartmentCode"), QStringLiteral("@Right")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString user = procedures::text(a, 0).trimmed();
                        const QString password = QString::fromUtf8(
                            Encrypt_Decrypt(QStringLiteral("D"), gPasswordKey, procedures::text(a, 1).trimmed()).toLatin1());
                        const QString department = procedures::text(a, 2).trimmed();
                        const QString right = procedures::text(a, 3).trimmed();

                        const QStringList columns{QStringLiteral("EmployeeID"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                                                  QStringLiteral("MiddleName"), QStringLiteral("HoldsRight")};
                        QVector<QVector<QVariant>> rows;
                        // The password and the right are checked where the
                        // hashes are (an unknown user costs a hash all the same).
                        const hospitaldb::PasswordCheck check = user.isEmpty() || department.isEmpty()
                            ? hospitaldb::PasswordCheck::WrongIdOrPassword
                            : hospitaldb::checkPassword(c, user, password, department, right);
                        if (check == hospitaldb::PasswordCheck::Matches || check == hospitaldb::PasswordCheck::LacksRight) {
                            const Connection::Read name = hospitaldb::employeeNameRead(user);
                            const RecordSet found = c.open(name.sql, name.params);
                            if (!found.Eof())
                                rows.append({found.Fields(QStringLiteral("EmployeeID")).Value(), found.Fields(QStringLiteral("LastName")).Value(),
                                             found.Fields(QStringLiteral("FirstName")).Value(), found.Fields(QStringLiteral("MiddleName")).Value(),
                                             check == hospitaldb::PasswordCheck::Matches ? 1 : 0});
                        }
                        return RecordSet(columns, rows);
                    });
}
