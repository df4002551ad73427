#include "benchprogram.h"

#include "components/clsCurrentuser.h"
#include "components/registry.h"
#include "mainwindow/mainlinks.h"
#include "mainwindow/startup.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "support/testdb.h"
#include "support/testowner.h"
#include "support/testuser.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

// Windows draw offscreen unless told otherwise; set before the application is made.
int& offscreenUnlessSet(int& argc)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

bool isShort() { return !qEnvironmentVariableIsEmpty("QUILLMERE_BENCH_SHORT"); }

int volume(int full, int few) { return isShort() ? few : full; }

double timeMs(const std::function<void()>& f)
{
    QElapsedTimer e;
    e.start();
    f();
    return e.nsecsElapsed() / 1e6;
}

double medianOf(int runs, const std::function<double()>& run)
{
    QList<double> t;
    for (int i = 0; i < (isShort() ? 1 : runs); ++i)
        t << run();
    return median(t);
}

double medianMs(int runs, const std::function<void()>& f, const std::function<void()>& before)
{
    return medianOf(runs, [&] {
        if (before)
            before();
        return timeMs(f);
    });
}

Pair medianPairMs(int runs, const std::function<double()>& first, const std::function<double()>& second)
{
    QList<double> a, b;
    for (int i = 0; i < (isShort() ? 1 : runs); ++i) {
        a << first();
        b << second();
    }
    return {median(a), median(b)};
}

void fail(const QString& why)
{
    std::fflush(stdout);
    std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(why));
    std::fflush(stderr);
    // exit, not abort: the test database is dropped on the way out.
    std::exit(1);
}

void check(bool right, const QString& wrong)
{
    if (!right)
        fail(QStringLiteral("wrong result: ") + wrong);
}

int verdict(bool right, bool withinBudget)
{
    std::fflush(stdout);
    if (!right)
        std::fprintf(stderr, "benchmark failed: wrong result\n");
    else if (!withinBudget && !isShort())
        std::fprintf(stderr, "benchmark failed: over its time budget\n");
    else
        return 0;
    std::fflush(stderr);
    return 1;
}

const char* engineName() { return db().engine() == Engine::PostgreSQL ? "PostgreSQL" : "SQLite"; }

Program::Program(int& argc, char** argv) : m_app(offscreenUnlessSet(argc), argv)
{
    Register_WindowLinks();
    testdb::fresh();
    // The test database stops the clock; a benchmark runs on the workstation's.
    Clock::reset();
    m_dialogs = std::make_unique<MessageScript>();
    m_dialogs->setFailureHandler([](const QString& why) { fail(why); });
}

Program::~Program() = default;

void Program::start(const QString& employee, const QString& rights)
{
    // The password is the ID in small letters, as the demo hospital's are,
    // so that scenario::signAs signs a re-validation as this user.
    const QString password = employee.toLower();
    testuser::addEmployee(employee, gDepartmentCode, password);
    if (!rights.isEmpty())
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"),
                                {employee, rights});
    auto* user = Create_As<CurrentUserComponent>(QStringLiteral("Halvora_User.clsCurrentuser"));
    if (!user || !gCurrentUser)
        fail(QStringLiteral("the current-user component was not created"));
    m_components << user;
    user->setPasswordDeptCode(gDepartmentCode);
    // What the log-in dialog does with the ID and password typed into it.
    if (gCurrentUser->logIn(employee, password) != clsCurrentuser::LogInResult::LoggedIn)
        fail(QStringLiteral("%1 could not log in").arg(employee));
    if (!Start_SiblingComponents(*user, m_components, m_patientSearch))
        fail(QStringLiteral("a sibling component was not created"));
}

} // namespace bench
