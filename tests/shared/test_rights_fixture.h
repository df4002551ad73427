#pragma once
// Rows and a logged-in user for the rights and re-validation tests.
#include <QWidget>

#include "components/clsCurrentuser.h"
#include "hospitaldb/passwords.h"
#include "platform/db/connection.h"
#include "shared/globals.h"
#include "support/testowner.h"
#include "support/testuser.h"

#include <QString>
#include <QtTest>

namespace rightsfixture {

// An employee of the directory with a password (hashed) and a department.
inline void addEmployee(const QString& id, const QString& password, const QString& department = QStringLiteral("29"),
                        const QString& last = QStringLiteral("Cruz"), const QString& first = QStringLiteral("Maria"),
                        const QString& middle = QStringLiteral("Santos"))
{
    testdb::owner().execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, FirstName, MiddleName, OriginalDepartment, Position, PasswordHash)"
                                           " VALUES (?, ?, ?, ?, ?, 'Staff Nurse', ?)"),
                            {id, last, first, middle, department, hashPassword(password)});
}

inline void setRights(const QString& id, const QVariant& rights)
{
    testdb::owner().execute(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {id});
    testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"), {id, rights});
}

inline QVariant storedRights(const QString& id)
{
    return db().scalar(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {id});
}

// Makes an existing employee the logged-in user.
inline void signIn(const QString& id, const QString& deptCode = QStringLiteral("29"))
{
    testuser::signIn(id, deptCode);
    QCOMPARE(gCurrentUser->EmployeeCode(), id);
}

// The station the refusal messages name.
inline void setStation()
{
    gStationID = QStringLiteral("OR");
    gStationName = QStringLiteral("Operating Room");
}

} // namespace rightsfixture
