#include "support/testuser.h"
#include "support/testowner.h"
#include "support/testdb.h"
#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsDrug.h"
#include "components/clsIssuedMedicines.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientHeader.h"
#include "components/clsRequest.h"
#include "hospitaldb/passwords.h"
#include "hospitaldb/approle.h"
#include "platform/db/connection.h"
#include "shared/globals.h"

#include <QtTest>

namespace testuser {

void addEmployee(const QString& employeeId, const QString& department, const QString& password,
                 const QString& lastName, const QString& firstName)
{
    if (db().scalar(QStringLiteral("SELECT count(*) FROM PASSWORD..tbpasswordmain WHERE EmployeeID = ?"), {employeeId}).toInt() > 0)
        return;
    testdb::owner().execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, FirstName, MiddleName, "
                                           "OriginalDepartment, PasswordHash) VALUES (?, ?, ?, ?, ?, ?)"),
                            {employeeId, lastName.isEmpty() ? QStringLiteral("TEST") : lastName,
                             firstName.isEmpty() ? employeeId : firstName, QString(), department, hashPassword(password)});
}

namespace {

// Each sibling component the windows reach, made when missing; it lives
// until the test process ends, as in the program.
template <class T>
void make(T*& global)
{
    if (!global)
        global = new T;
}

} // namespace

void createComponents()
{
    make(gCodeSearch);
    make(gDrug);
    make(gDrugListBrand);
    make(gNurseRequest);
    make(gNurseResults);
    make(gNurseConfinement);
    make(gNurseConfinementResults);
    make(gIssuedMeds);
    make(gPatientComponent);
}

clsCurrentuser& signIn(const QString& employeeId, const QString& department)
{
    createComponents();
    addEmployee(employeeId, department);
    if (!gCurrentUser)
        gCurrentUser = new clsCurrentuser; // lives until the test process ends, as in the program
    gCurrentUser->setPasswordDeptCode(QStringLiteral("29"));
    if (!gCurrentUser->logInWithoutPassword(employeeId))
        QTest::qFail("testuser::signIn: the employee could not be logged in", __FILE__, __LINE__);
    openSession(employeeId);
    return *gCurrentUser;
}

void openSession(const QString& employeeId)
{
    if (!testdb::isPostgres())
        return;
    addEmployee(employeeId);
    // The server names the actor of a change, and takes an audit row, by the
    // session of the log-in, which the owner opens here in its stead.
    hospitaldb::openSessionAsOwner(testdb::owner(), employeeId);
}

void signOut()
{
    if (gCurrentUser)
        gCurrentUser->logOut();
}

} // namespace testuser
