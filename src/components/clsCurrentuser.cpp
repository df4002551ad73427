#include "components/clsCurrentuser.h"
#include "components/frmLogin.h"
#include "components/clsSorvenna.h"
#include "hospitaldb/approle.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/dbmessage.h"
#include "platform/db/session.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString kDemoFileName = QStringLiteral("hospital.db");

struct Employee {
    QString id;
    QString lastName;
    QString firstName;
    QString middleName;
    QString initial;
    QString department;
    QString station;
};

bool readEmployee(Connection& c, const QString& employeeId, Employee& e)
{
    RecordSet rs = c.open(QStringLiteral("SELECT EmployeeID, LastName, FirstName, MiddleName, Initial, "
                                         "OriginalDepartment, Station FROM PASSWORD..tbpasswordmain "
                                         "WHERE EmployeeID = ?"),
                          {employeeId.trimmed()});
    if (rs.Eof())
        return false;
    e.id = rs.Fields("EmployeeID").toString().trimmed();
    e.lastName = rs.Fields("LastName").toString().trimmed();
    e.firstName = rs.Fields("FirstName").toString().trimmed();
    e.middleName = rs.Fields("MiddleName").toString().trimmed();
    e.initial = rs.Fields("Initial").toString().trimmed();
    e.department = rs.Fields("OriginalDepartment").toString().trimmed();
    e.station = rs.Fields("Station").toString().trimmed();
    return true;
}

// "Maria L. Santos": the name the status bar and report headings show.
QString displayName(const Employee& e)
{
    QStringList parts;
    if (!e.firstName.isEmpty())
        parts << e.firstName;
    if (!e.middleName.isEmpty())
        parts << e.middleName.left(1).toUpper() + QLatin1Char('.');
    if (!e.lastName.isEmpty())
        parts << e.lastName;
    return parts.isEmpty() ? e.id : parts.join(QLatin1Char(' '));
}

QString initialsOf(const Employee& e)
{
    if (!e.initial.isEmpty())
        return e.initial;
    QString s;
    for (const QString& n : {e.firstName, e.middleName, e.lastName})
        if (!n.isEmpty())
            s += n.at(0).toUpper();
    return s;
}

// A demo database that failed half-way is removed so that the next start
// builds it again instead of finding a file without users.
void removeDatabaseFiles(const QString& path)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

void createDemoDatabase(const QString& path)
{
    const QFileInfo fi(path);
    if (!QDir().mkpath(fi.absolutePath()))
        throw DbError(QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(fi.absolutePath())));
    try {
        // The connection makes the new file owner-only: it holds the password hashes.
        db().connect(path, true);
        hospitaldb::createOrUpgrade(db());
        hospitaldb::loadDemoData(db());
    } catch (...) {
        db().close();
        removeDatabaseFiles(path);
        throw;
    }
}

// The user logged in now, whose log-in the guard asks about.
clsCurrentuser* gLoggedIn = nullptr;

bool loggedInTimeOver() { return gLoggedIn && gLoggedIn->logInTimeOver(); }
bool logInAgainNow() { return gLoggedIn && gLoggedIn->logInAgain(); }

// The dialog's OK, at start-up and when the log-in is asked again: a check
// the server refused for now (guesses slowed, another check under way) is
// the user's to try again, with what he typed still in the dialog; any other
// failure is the IT department's.
void answerLogIn(frmLogin& dlg, const std::function<clsCurrentuser::LogInResult()>& attempt)
{
    clsCurrentuser::LogInResult r;
    try {
        r = attempt();
    } catch (const DbError& e) {
        const QString why = dbmessage::explain(e.Description());
        if (dbmessage::isRefusal(why))
            MsgBox(why, vbExclamation, QStringLiteral("Notification"));
        else
            MsgBox(why + ItDepartmentLine(why), vbCritical, QStringLiteral("Notification"));
        return;
    }
    switch (r) {
    case clsCurrentuser::LogInResult::LoggedIn:
        dlg.accept();
        return;
    case clsCurrentuser::LogInResult::WrongIdOrPassword:
        MsgBox(QStringLiteral("Invalid user ID or password."), vbExclamation, QStringLiteral("Notification"));
        dlg.txtPassword->setFocus();
        dlg.txtPassword->selectAll();
        return;
    case clsCurrentuser::LogInResult::OtherDepartment:
        MsgBox(QStringLiteral("Sorry, you are not a user of this department."), vbExclamation, QStringLiteral("Notification"));
        dlg.txtUserID->setFocus();
        dlg.txtUserID->selectAll();
        return;
    }
}

clsCurrentuser::LogInResult resultOf(hospitaldb::PasswordCheck check)
{
    switch (check) {
    case hospitaldb::PasswordCheck::Matches:
        return clsCurrentuser::LogInResult::LoggedIn;
    case hospitaldb::PasswordCheck::OtherDepartment:
        return clsCurrentuser::LogInResult::OtherDepartment;
    case hospitaldb::PasswordCheck::WrongIdOrPassword:
    case hospitaldb::PasswordCheck::LacksRight: // a log-in asks for no right
        break;
    }
    return clsCurrentuser::LogInResult::WrongIdOrPassword;
}

} // namespace

// --- class library -------------------------------------------------------

bool HalvoraCF4::ValidateRequirements() { return true; }

void HalvoraCF4::ShowEntry()
{
    MsgBox(QStringLiteral("The claim-form entry is not available on this workstation."), vbInformation,
           QStringLiteral("Notification"));
}

std::unique_ptr<HalvoraLabViewer> HalvoraClasses::clslabViewer()
{
    auto v = std::make_unique<HalvoraLabViewer>();
    v->sqlconnection = &db();
    return v;
}

// --- current user ----------------------------------------------------------

clsCurrentuser::clsCurrentuser() = default;

clsCurrentuser::~clsCurrentuser()
{
    if (gLoggedIn == this)
        gLoggedIn = nullptr;
}

QString clsCurrentuser::defaultDemoDatabasePath()
{
    // ~/.local/share/Quillmere/, the folder the README names: the generic
    // data folder, since the application's own would add the organisation
    // and the program name (both "Quillmere") as two levels.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Quillmere/") + kDemoFileName);
}

QString clsCurrentuser::databaseSpec(bool* isDefaultDemo)
{
    if (isDefaultDemo)
        *isDefaultDemo = false;
    QString spec = qEnvironmentVariable("QUILLMERE_DATABASE").trimmed();
    if (spec.isEmpty())
        spec = QSettings(QStringLiteral("Quillmere"), QStringLiteral("Quillmere")).value(QStringLiteral("Database")).toString().trimmed();
    if (spec.isEmpty()) {
        spec = defaultDemoDatabasePath();
        if (isDefaultDemo)
            *isDefaultDemo = true;
    }
    return spec;
}

void clsCurrentuser::openDatabase(bool* isDefaultDemo)
{
    bool demo = false;
    const QString spec = databaseSpec(&demo);
    if (isDefaultDemo)
        *isDefaultDemo = demo;
    if (demo && !QFileInfo::exists(spec)) {
        createDemoDatabase(spec);
        return;
    }
    db().connect(spec, false);
    try {
        // Only the embedded demo database, which nobody else uses, sets
        // itself up; any other database is set up by its administrator with
        // quillmere-dbsetup, and a workstation needs no right to change tables.
        const hospitaldb::SchemaCheck check = hospitaldb::inspectSchema(db());
        const bool upgradable = check.status == hospitaldb::SchemaStatus::Older
            || check.status == hospitaldb::SchemaStatus::Incomplete;
        if (demo && upgradable)
            hospitaldb::createOrUpgrade(db());
        else if (check.status != hospitaldb::SchemaStatus::Current)
            throw DbError(check.message());
        // Said now rather than at the first save, which would fail.
        if (isReadOnly(db()))
            throw DbError(QStringLiteral("The hospital database %1 can only be read, so nothing could be saved. "
                                         "Ask your administrator to give this workstation write access to it.")
                              .arg(db().ConnectionString()));
    } catch (...) {
        db().close();
        throw;
    }
}

QString clsCurrentuser::demoLoginHint()
{
    return QStringLiteral("This is the demo hospital. Log in as NURSE01 with the password nurse01 "
                          "(also NURSE02, SUPER01 and BILLING01: the password is the user ID in small letters).");
}

// The workstation reads no hash: the password is checked where the hashes
// are (hospitaldb::checkPassword), so `hash` is left empty.
bool clsCurrentuser::loadEmployee(const QString& employeeId, QString* hash, QString* department)
{
    Employee e;
    if (!readEmployee(db(), employeeId, e))
        return false;
    if (hash)
        hash->clear();
    if (department)
        *department = e.department;
    m_employeeCode = e.id;
    m_employeeName = displayName(e);
    m_initial = initialsOf(e);
    m_station = e.station;
    return true;
}

clsCurrentuser::LogInResult clsCurrentuser::logIn(const QString& userId, const QString& password)
{
    logOut();
    // The password, and on PostgreSQL the department, are checked where the
    // hashes are; the workstation learns only the outcome.
    const LogInResult r = resultOf(hospitaldb::logIn(db(), userId.trimmed(), password, m_deptCode));
    if (r != LogInResult::LoggedIn)
        return r;
    if (!loadEmployee(userId, nullptr, nullptr)) {
        hospitaldb::logOut(db());
        return LogInResult::WrongIdOrPassword;
    }
    loggedIn();
    return LogInResult::LoggedIn;
}

bool clsCurrentuser::logInWithoutPassword(const QString& employeeId)
{
    if (!loadEmployee(employeeId, nullptr, nullptr))
        return false;
    loggedIn();
    return true;
}

void clsCurrentuser::loggedIn()
{
    m_connected = true;
    m_logInStartMs = Clock::elapsedMs();
    gLoggedIn = this;
    setLogInHooks(&loggedInTimeOver, &logInAgainNow);
}

bool clsCurrentuser::logInTimeOver() const
{
    return Connected() && Clock::elapsedMs() - m_logInStartMs >= qint64(kLogInHours) * 3600 * 1000;
}

bool clsCurrentuser::logInAgain()
{
    if (!Connected())
        return false;
    QWidget* over = QApplication::activeWindow();
    frmLogin dlg(over ? over : m_parent.data());
    dlg.askAgainFor(m_employeeCode, QStringLiteral("Your log-in has ended. Enter your password to go on where you were; "
                                                   "what you entered is kept. To log in as another user, exit the program."));
    QObject::connect(dlg.cmdOK, &QPushButton::clicked, &dlg, [this, &dlg] {
        answerLogIn(dlg, [this, &dlg] {
            // The user stays who he is, whatever the answer: the windows
            // keep working for him, and only the server's log-in is new.
            const LogInResult r = resultOf(hospitaldb::logIn(db(), m_employeeCode, dlg.txtPassword->text(), m_deptCode));
            if (r == LogInResult::LoggedIn)
                m_logInStartMs = Clock::elapsedMs();
            return r;
        });
    });
    return ShowModal(&dlg) == QDialog::Accepted;
}

void clsCurrentuser::logOut()
{
    if (gLoggedIn == this)
        gLoggedIn = nullptr;
    if (db().isOpen())
        hospitaldb::logOut(db());
    m_connected = false;
    m_employeeCode.clear();
    m_employeeName.clear();
    m_initial.clear();
    m_station.clear();
}

void clsCurrentuser::showmain()
{
    logOut();
    bool demo = false;
    QString problem;
    try {
        openDatabase(&demo);
    } catch (const DbError& e) {
        problem = e.Description();
    } catch (const std::exception& e) {
        problem = QString::fromLocal8Bit(e.what());
    }

    frmLogin dlg(m_parent);
    if (!problem.isEmpty())
        dlg.showDatabaseError(QStringLiteral("The hospital database cannot be used:\n%1").arg(problem));
    else if (demo)
        dlg.showDemoHint(demoLoginHint());

    QObject::connect(dlg.cmdOK, &QPushButton::clicked, &dlg, [this, &dlg] {
        const QString id = dlg.txtUserID->text().trimmed();
        if (id.isEmpty()) {
            MsgBox(QStringLiteral("Please enter your user ID."), vbExclamation, QStringLiteral("Notification"));
            dlg.txtUserID->setFocus();
            return;
        }
        answerLogIn(dlg, [this, &dlg, id] { return logIn(id, dlg.txtPassword->text()); });
    });

    ShowModal(&dlg);
    if (!m_connected)
        logOut();
}

bool clsCurrentuser::Connected() const { return m_connected && db().isOpen(); }

Connection& clsCurrentuser::sqlconnection() { return db(); }

QString clsCurrentuser::servername() const { return db().isOpen() ? db().serverName() : QString(); }
QString clsCurrentuser::Database() const { return db().isOpen() ? db().databaseName() : QString(); }
QString clsCurrentuser::UserID() const { return db().isOpen() ? db().userName() : QString(); }
QString clsCurrentuser::ServerPassword() const { return db().isOpen() ? db().password() : QString(); }

bool clsCurrentuser::checkusersettings()
{
    if (!Connected())
        return false;
    QDialog dlg(m_parent);
    dlg.setObjectName(QStringLiteral("frmCheckUser"));
    dlg.setWindowTitle(QStringLiteral("User Settings"));
    auto* prompt = new QLabel(QStringLiteral("Enter the password of %1:").arg(m_employeeCode), &dlg);
    auto* txtPassword = new QLineEdit(&dlg);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), &dlg);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), &dlg);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(prompt);
    layout->addWidget(txtPassword);
    layout->addWidget(cmdOK);
    layout->addWidget(cmdCancel);
    QObject::connect(cmdOK, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(cmdCancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    if (ShowModal(&dlg) != QDialog::Accepted)
        return false;
    // The rights screen grants every right, so only a user who holds the
    // supervisory right ("29") may open it; where the hashes are, both are
    // judged together.
    return hospitaldb::checkPassword(db(), m_employeeCode, txtPassword->text(), QString(), QStringLiteral("29"))
        == hospitaldb::PasswordCheck::Matches;
}

void clsSorvenna::showform(const QString& idNum, bool flag, const QString& userName)
{
    Q_UNUSED(idNum);
    Q_UNUSED(flag);
    Q_UNUSED(userName);
    MsgBox(QStringLiteral("The histopathology request entry is not available on this workstation."), vbInformation,
           QStringLiteral("Notification"));
}
