// The log-in: the dialog, the password check, where the database is found,
// and the demo database made on first start.
#include "components/clsCurrentuser.h"
#include "hospitaldb/passwords.h"
#include "hospitaldb/approle.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "support/testowner.h"
#include "support/messagescript.h"
#include "support/envguard.h"
#include "support/testdb.h"
#include "support/testuser.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include <unistd.h>

namespace {

// Searches the whole child tree of the dialog by object name and type. Callers use the result
// without a check, so each name passed in must match a control of exactly that name; the warning
// puts a name that doesn't match into the log.
template <class T>
T* child(QDialog* dlg, const char* name)
{
    T* w = dlg->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qWarning("no control %s", name);
    return w;
}

} // namespace

// One m_user serves all the tests, and neither init() nor cleanup() calls logOut(). A test that
// needs a logged-in user therefore logs in itself, even if an earlier one did so already.
class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void logIn_data();
    void logIn();
    void loggedInUserValues();
    void noPlainPasswordStored();
    void hashesAreSaltedAndVerify();
    void databaseProblem_data();
    void databaseProblem();
    void firstStartCreatesDemoDatabase();
    void checkusersettings_data();
    void checkusersettings();
    void checkNotMadeKeepsWhatWasTyped_data();
    void checkNotMadeKeepsWhatWasTyped();
    void logInAgainKeepsTheUser_data();
    void logInAgainKeepsTheUser();

private:
    // Held as a member so that it spans the whole run, while init() sets the variable anew before
    // each test.
    EnvGuard m_database{"QUILLMERE_DATABASE"};
    clsCurrentuser m_user;
};

void TestLogin::initTestCase()
{
    // QSettings and QStandardPaths build their folders from these two names, so they are set once
    // here, before the first init() and before a test asks for a path.
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
}

// QtTest calls this before each data row, not once per function, so a row that changes a password
// or the rights does not spoil the next one.
void TestLogin::init()
{
    testdb::fresh();
    // The dialog finds the test database the way a workstation is configured.
    qputenv("QUILLMERE_DATABASE", testdb::spec().toUtf8());
    m_user.setPasswordDeptCode(QStringLiteral("29"));
    testuser::addEmployee(QStringLiteral("NURSE01"), QStringLiteral("29"), testuser::kPassword, QStringLiteral("SANTOS"),
                          QStringLiteral("MARIA"));
    // addEmployee() is given no middle name or initials. loggedInUserValues() needs both: LUNA
    // supplies the "L." in "MARIA L. SANTOS", and MLS is read back as it stands.
    testdb::owner().execute(QStringLiteral("UPDATE PASSWORD..tbpasswordmain SET MiddleName = 'LUNA', Initial = 'MLS' WHERE EmployeeID = 'NURSE01'"));
    // Department 12 is not the 29 set on m_user above, which makes this employee known but
    // refused: the "other department" row depends on it.
    testuser::addEmployee(QStringLiteral("LAB01"), QStringLiteral("12"));
}

// QtTest runs this after a failed or skipped test as well, so a test that stops halfway cannot
// leave the next one on its own database. With the usual spec the connection stays open.
void TestLogin::cleanup()
{
    // A test that moved the connection elsewhere hands it back to the test database.
    if (db().isOpen() && db().spec() != testdb::spec())
        db().close();
}

// The message column does two jobs: empty means that the log-in must succeed, and otherwise it is
// the exact text of the box that refuses it.
void TestLogin::logIn_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message"); // "" = logged in

    // A wrong password, an empty one and an unknown ID share this text, so the answer does not
    // tell whether the ID exists.
    const QString wrong = QStringLiteral("Invalid user ID or password.");
    QTest::newRow("right password") << "NURSE01" << testuser::kPassword << "";
    // This row and the next still expect EmployeeCode() to give "NURSE01": the ID is trimmed and
    // matched without regard to case, and the stored form is the one kept.
    QTest::newRow("ID in small letters") << "nurse01" << testuser::kPassword << "";
    QTest::newRow("ID with blanks around") << "  NURSE01 " << testuser::kPassword << "";
    QTest::newRow("wrong password") << "NURSE01"
                                    << "secret" << wrong;
    // Case counts in the password, though not in the ID. The row needs at least one small letter
    // in kPassword, or else upper-casing would change nothing.
    QTest::newRow("password in other case") << "NURSE01" << testuser::kPassword.toUpper() << wrong;
    QTest::newRow("empty password") << "NURSE01"
                                    << "" << wrong;
    QTest::newRow("unknown user") << "NOBODY" << testuser::kPassword << wrong;
    // Pasted into SQL text, the quote would end the literal and the rest would make the condition
    // true. It has to be looked up whole, as an ID that nobody has.
    QTest::newRow("quote in ID") << "NURSE01' OR '1'='1" << testuser::kPassword << wrong;
    QTest::newRow("empty ID") << "" << testuser::kPassword << "Please enter your user ID.";
    // The password fits here and only the department differs, so the refusal has a text of its
    // own.
    QTest::newRow("other department") << "LAB01" << testuser::kPassword << "Sorry, you are not a user of this department.";
}

// Runs one row through the real dialog. The script is set up first, because showmain() does not
// return until the dialog is closed and the handler does its typing and clicking in the meantime.
void TestLogin::logIn()
{
    QFETCH(QString, userId);
    QFETCH(QString, password);
    QFETCH(QString, message);

    MessageScript ms;
    // QVERIFY leaves a function with a bare return, which a handler returning int cannot do. The
    // handlers in these tests therefore note what they saw in local flags, which are checked after
    // the dialog has closed.
    bool stayed = false;
    ms.expectModal(QStringLiteral("frmLogin"), [&](QDialog* dlg) {
        child<QLineEdit>(dlg, "txtUserID")->setText(userId);
        child<QLineEdit>(dlg, "txtPassword")->setText(password);
        QTest::mouseClick(child<QPushButton>(dlg, "cmdOK"), Qt::LeftButton);
        if (message.isEmpty())
            return int(QDialog::Rejected); // the click must have accepted by itself
        // Refused: the dialog is still up with what the user typed.
        stayed = dlg->isVisible() && dlg->result() != QDialog::Accepted
            && child<QLineEdit>(dlg, "txtUserID")->text() == userId
            && child<QLineEdit>(dlg, "txtPassword")->text() == password;
        // A refusal leaves the dialog open, so the handler has to close it the way a user would.
        // This comes after stayed is worked out, since Cancel hides the dialog.
        QTest::mouseClick(child<QPushButton>(dlg, "cmdCancel"), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    // Only the refused rows script a box; for the others the script holds the dialog alone.
    if (!message.isEmpty())
        ms.expect(message, vbOK).withTitle(QStringLiteral("Notification"));

    m_user.showmain();
    ms.verifyDone();
    if (message.isEmpty()) {
        QVERIFY(m_user.Connected());
        QCOMPARE(m_user.EmployeeCode(), QStringLiteral("NURSE01"));
    } else {
        QVERIFY(stayed);
        QVERIFY(!m_user.Connected());
        // An earlier row may have logged NURSE01 in on this same object, so the empty code also
        // shows that the refused attempt left no user behind.
        QCOMPARE(m_user.EmployeeCode(), QString());
    }
}

void TestLogin::loggedInUserValues()
{
    QCOMPARE(m_user.logIn(QStringLiteral("NURSE01"), testuser::kPassword), clsCurrentuser::LogInResult::LoggedIn);
    QVERIFY(m_user.Connected());
    // Put together from first name, middle initial with a full stop, and last name: MARIA, LUNA
    // and SANTOS give "MARIA L. SANTOS".
    QCOMPARE(m_user.EmployeeName(), QStringLiteral("MARIA L. SANTOS"));
    QCOMPARE(m_user.Initial(), QStringLiteral("MLS"));
    // The addresses are compared, not the contents: sqlconnection() must hand out the one
    // connection db() gives, and the same one at each call.
    QCOMPARE(&m_user.sqlconnection(), &db());
    QCOMPARE(&m_user.sqlconnection(), &m_user.sqlconnection());
    QVERIFY(!m_user.Database().isEmpty());
    // A transaction begun through one read covers statements sent through another.
    m_user.sqlconnection().BeginTrans();
    // If each read gave a connection of its own, this insert would lie outside the transaction,
    // the depth would not be 1 here, and the rollback would leave the row for the count below to
    // find.
    m_user.sqlconnection().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks) VALUES ('NURSE01', 'X')"));
    QCOMPARE(m_user.sqlconnection().transactionDepth(), 1);
    m_user.sqlconnection().RollbackTrans();
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Remarks = 'X'")).toInt(), 0);

    // A later refused attempt leaves nobody logged in.
    QCOMPARE(m_user.logIn(QStringLiteral("NURSE01"), QStringLiteral("nope")), clsCurrentuser::LogInResult::WrongIdOrPassword);
    m_user.logOut();
    QVERIFY(!m_user.Connected());
}

void TestLogin::noPlainPasswordStored()
{
    // Clears what init() laid down, so that the demo accounts are the ones examined. From here on
    // NURSE01's password is the demo one, no longer kPassword.
    testdb::reset();
    hospitaldb::loadDemoData(testdb::owner());
    testdb::makeTodayOrdinary();
    const QStringList plain{QStringLiteral("nurse01"), QStringLiteral("nurse02"), QStringLiteral("super01"),
                            QStringLiteral("billing01"), QStringLiteral("doc01"), QStringLiteral("lab01")};
    // All columns are read, not just the one meant for the password, so a plain copy kept in
    // another column is found too.
    RecordSet rs = testdb::owner().open(QStringLiteral("SELECT * FROM PASSWORD..tbpasswordmain ORDER BY EmployeeID"));
    // Without this the loop below would pass on an empty table, having looked at nothing.
    QVERIFY(rs.RecordCount() >= 5);
    for (; !rs.Eof(); rs.MoveNext()) {
        for (int c = 0; c < rs.FieldCount(); ++c) {
            const QString value = rs.Fields(c).toString();
            // contains() minds the case, and the test relies on it: the ID "NURSE01" in the same
            // row does not count as the password "nurse01".
            for (const QString& p : plain)
                QVERIFY2(!value.contains(p), qPrintable(QStringLiteral("%1 holds a plain password").arg(rs.FieldNames().at(c))));
        }
    }
    // ... and the demo passwords do work.
    QCOMPARE(m_user.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01")), clsCurrentuser::LogInResult::LoggedIn);
}

void TestLogin::hashesAreSaltedAndVerify()
{
    const QString a = hashPassword(QStringLiteral("same"));
    const QString b = hashPassword(QStringLiteral("same"));
    // The stored text names its own method, and in this format it carries the salt and the cost
    // settings as well, which is what lets verifyPassword() work from the hash alone.
    QVERIFY(a.startsWith(QLatin1String("$argon2id$")));
    // Each call draws a new salt, so the same password gives two different texts. Hashes can
    // therefore not be compared with each other; a password is checked through verifyPassword().
    QVERIFY(a != b);
    QVERIFY(verifyPassword(a, QStringLiteral("same")));
    QVERIFY(!verifyPassword(a, QStringLiteral("Same")));
    // An empty stored value matches nothing, not even an empty password, so an account without a
    // hash cannot be entered by leaving the field blank.
    QVERIFY(!verifyPassword(QString(), QString()));
    QVERIFY(!verifyPassword(QStringLiteral("same"), QStringLiteral("same"))); // a plain value is no hash
    // The new password has a letter outside ASCII. Changing and logging in must turn it into the
    // same bytes, or the log-in at the end would be refused.
    QVERIFY(hospitaldb::changePassword(db(), QStringLiteral("NURSE01"), testuser::kPassword, QStringLiteral("n3w pässword"), QStringLiteral("OR")));
    QVERIFY(!hospitaldb::changePassword(db(), QStringLiteral("NOBODY"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("OR")));
    QCOMPARE(m_user.logIn(QStringLiteral("NURSE01"), QStringLiteral("n3w pässword")), clsCurrentuser::LogInResult::LoggedIn);
}

// The kind column picks the set-up in databaseProblem(), and fragment is the part of the dialog's
// message that tells this problem from the others.
void TestLogin::databaseProblem_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("missing file") << "missing"
                                  << "does not exist";
    QTest::newRow("corrupt file") << "corrupt"
                                  << "damaged or is not a database";
    QTest::newRow("folder instead of file") << "folder"
                                            << "cannot be opened";
    QTest::newRow("unreadable file") << "unreadable"
                                     << "cannot be read";
    QTest::newRow("unreachable server") << "server"
                                        << "cannot be reached";
}

void TestLogin::databaseProblem()
{
    QFETCH(QString, kind);
    QFETCH(QString, fragment);
    // Four of the kinds are about a database file and mean something only with SQLite. The server
    // row needs no file and is not skipped here.
    if (kind != QLatin1String("server"))
        SKIP_UNLESS_SQLITE();
    QTemporaryDir dir;
    // The folder is new, so this path names nothing yet. The "missing" row needs no more than that
    // and has no branch below.
    QString spec = dir.filePath(QStringLiteral("hospital.db"));
    if (kind == QLatin1String("corrupt")) {
        QFile f(spec);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // SQLite files start with a fixed header text. 8192 equal bytes lack it, so the file can
        // be opened and read but is refused as a database.
        f.write(QByteArray(8192, '\x5a'));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("hospital.db")));
    } else if (kind == QLatin1String("unreadable")) {
        if (geteuid() == 0)
            QSKIP("the superuser reads every file");
        QFile f(spec);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file stays empty on purpose of the row: SQLite accepts an empty file as an empty
        // database, so only the permissions taken away next can cause the failure.
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::Permissions()));
    } else if (kind == QLatin1String("server")) {
        // Nothing normally listens on port 1 of the local machine, so the connection is refused at
        // once and the test need not sit out a timeout.
        spec = QStringLiteral("postgresql://nobody@127.0.0.1:1/hospital");
    }
    // Replaces the spec that init() set; init() puts the test database back before the next row.
    qputenv("QUILLMERE_DATABASE", spec.toUtf8());

    MessageScript ms;
    QString shown;
    bool onlyCancel = false;
    // No message box is scripted: the problem has to be told inside the log-in dialog itself, in
    // lblMessage.
    ms.expectModal(QStringLiteral("frmLogin"), [&](QDialog* dlg) {
        auto* label = child<QLabel>(dlg, "lblMessage");
        // Text in a hidden label counts as nothing shown. isVisibleTo() asks about the label's own
        // state within the dialog, whether or not the dialog is on the screen yet.
        shown = label->isVisibleTo(dlg) ? label->text() : QString();
        // Without a database there is nothing to check a password against, so Cancel has to be the
        // one way out.
        onlyCancel = !child<QPushButton>(dlg, "cmdOK")->isEnabled() && child<QPushButton>(dlg, "cmdCancel")->isEnabled();
        QTest::mouseClick(child<QPushButton>(dlg, "cmdCancel"), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    m_user.showmain();
    ms.verifyDone();
    QVERIFY2(shown.contains(fragment), qPrintable(shown));
    QVERIFY(onlyCancel);
    QVERIFY(!m_user.Connected());
    if (kind == QLatin1String("missing"))
        QVERIFY(!QFile::exists(spec)); // a configured database is never made up
}

void TestLogin::firstStartCreatesDemoDatabase()
{
    SKIP_UNLESS_SQLITE();
    // Both variables are changed for this test alone. They steer the data and settings folders on
    // Linux, so the user's real ones are not touched.
    EnvGuard data("XDG_DATA_HOME");
    EnvGuard config("XDG_CONFIG_HOME");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    // With the variable gone and the settings folder new and empty, neither place names a
    // database. That is the first start, where the demo database is made.
    qunsetenv("QUILLMERE_DATABASE");
    // QSettings works out its folder once per process; point it here explicitly.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.filePath(QStringLiteral("config")));

    // The folder the README names: the data folder's Quillmere/, one level.
    const QString path = clsCurrentuser::defaultDemoDatabasePath();
    QCOMPARE(path, home.filePath(QStringLiteral("data/Quillmere/hospital.db")));
    // Asking for the path must not create the file; that is left to the log-in.
    QVERIFY(!QFile::exists(path));

    for (int start = 1; start <= 2; ++start) { // made on the first start, used again on the second
        MessageScript ms;
        QString hint;
        ms.expectModal(QStringLiteral("frmLogin"), [&](QDialog* dlg) {
            auto* demo = child<QLabel>(dlg, "lblDemo");
            hint = demo->isVisibleTo(dlg) ? demo->text() : QString();
            // The account typed here is the one lblDemo must name, so the check on hint below
            // shows that a newcomer can follow it.
            child<QLineEdit>(dlg, "txtUserID")->setText(QStringLiteral("NURSE01"));
            child<QLineEdit>(dlg, "txtPassword")->setText(QStringLiteral("nurse01"));
            QTest::mouseClick(child<QPushButton>(dlg, "cmdOK"), Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        m_user.showmain();
        ms.verifyDone();
        QVERIFY2(hint.contains(QLatin1String("NURSE01")) && hint.contains(QLatin1String("nurse01")), qPrintable(hint));
        QVERIFY(m_user.Connected());
        QCOMPARE(db().spec(), path);
        // QFile reports the current user's rights as well as the owner's, and those bits are
        // masked out. A file with mode 0600 gives 0x6600, which becomes 0x6000, the owner's read
        // and write. A right for the group or others would remain and fail the comparison.
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(db().scalar(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbPatient")).toInt() >= 30);
    }
    // cleanup() would close it too, but only after this function has ended and home has removed
    // the folder with the open file in it.
    db().close();

    // The settings file names another database: that one is used, not the demo one.
    QSettings(QStringLiteral("Quillmere"), QStringLiteral("Quillmere")).setValue(QStringLiteral("Database"), testdb::spec());
    // Starts as true so that the check below proves databaseSpec() wrote false into it.
    bool demo = true;
    // The environment variable is still unset, so this spec can have come only from the settings
    // file.
    QCOMPARE(clsCurrentuser::databaseSpec(&demo), testdb::spec());
    QVERIFY(!demo);
}

// Rights are numbers, each with a bar before it, and 29 is the one that opens the screen. An
// invalid QVariant stands for an employee with no rights row.
void TestLogin::checkusersettings_data()
{
    QTest::addColumn<QVariant>("rights");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ok");
    QTest::newRow("supervisor, own password") << QVariant(QStringLiteral("|3|29")) << testuser::kPassword << true;
    QTest::newRow("supervisor, wrong password") << QVariant(QStringLiteral("|29")) << "guess" << false;
    // A staff nurse who knows her own password must not reach the screen
    // that would let her grant herself every right.
    QTest::newRow("no supervisory right") << QVariant(QStringLiteral("|1|3|290")) << testuser::kPassword << false;
    QTest::newRow("no rights row") << QVariant() << testuser::kPassword << false;
}

void TestLogin::checkusersettings()
{
    QFETCH(QVariant, rights);
    QFETCH(QString, password);
    QFETCH(bool, ok);
    // The rights are rewritten after this log-in, and the rows still expect different answers.
    // checkusersettings() must therefore read them when it is called, not keep those of the
    // log-in.
    QCOMPARE(m_user.logIn(QStringLiteral("NURSE01"), testuser::kPassword), clsCurrentuser::LogInResult::LoggedIn);
    // Removes whatever row there may be, so that the "no rights row" case really has none and the
    // others have exactly the one inserted next.
    testdb::owner().execute(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = 'NURSE01'"));
    if (rights.isValid())
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('NURSE01', ?)"),
                                {rights});
    MessageScript ms;
    ms.expectModal(QStringLiteral("frmCheckUser"), [&](QDialog* dlg) {
        child<QLineEdit>(dlg, "txtPassword")->setText(password);
        QTest::mouseClick(child<QPushButton>(dlg, "cmdOK"), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    QCOMPARE(m_user.checkusersettings(), ok);
    ms.verifyDone();
}

// A log-in the server refuses for now (guesses slowed, its trace locked by
// another session) says so in the user's words, with no word of the IT
// department, and the dialog keeps what the user typed to try again.
void TestLogin::checkNotMadeKeepsWhatWasTyped_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("slowed");
    QTest::addColumn<QString>("message"); // how it starts
    // The seconds count down from the fixture's failure while a busy
    // machine runs the test: the message is held up to the number.
    QTest::newRow("guesses slowed") << testuser::kPassword << true << "Too many failed attempts. Please wait ";
    QTest::newRow("the trace is locked") << "secret" << false
                                         << "Another workstation was changing the same records, so this was not done. "
                                            "Please try again in a moment.";
}

void TestLogin::checkNotMadeKeepsWhatWasTyped()
{
    SKIP_UNLESS_POSTGRES();
    QFETCH(QString, password);
    QFETCH(bool, slowed);
    QFETCH(QString, message);
    // A named object, since the hindrance has to last until showmain() has returned; a temporary
    // would be gone at the end of this line.
    const testdb::ChecksNotMade notMade(QStringLiteral("nurse01"), slowed);

    MessageScript ms;
    bool stayed = false;
    ms.expectModal(QStringLiteral("frmLogin"), [&](QDialog* dlg) {
        // Typed key by key instead of set, so the text adds to what the field holds. The
        // comparison below thus also needs both fields to start out empty.
        QTest::keyClicks(child<QLineEdit>(dlg, "txtUserID"), QStringLiteral("NURSE01"));
        QTest::keyClicks(child<QLineEdit>(dlg, "txtPassword"), password);
        QTest::mouseClick(child<QPushButton>(dlg, "cmdOK"), Qt::LeftButton);
        stayed = dlg->isVisible() && child<QLineEdit>(dlg, "txtUserID")->text() == QLatin1String("NURSE01")
            && child<QLineEdit>(dlg, "txtPassword")->text() == password;
        QTest::mouseClick(child<QPushButton>(dlg, "cmdCancel"), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    ms.expectContaining(message).withTitle(QStringLiteral("Notification")).withButtons(vbExclamation);
    m_user.showmain();
    ms.verifyDone();
    // Said in the user's words alone: the seconds at most, and nothing after.
    static const QRegularExpression whole(QStringLiteral("^(Too many failed attempts\\. Please wait ([1-9]|1[0-6]) seconds and try again\\.|"
                                                         "Another workstation .* Please try again in a moment\\.)$"));
    // The script records the dialog as well as the box, so the first entry of the message kind is
    // looked for.
    const auto shown = std::find_if(ms.calls().cbegin(), ms.calls().cend(), [](const MessageScript::Call& c) { return c.kind == MessageScript::Kind::Message; });
    QVERIFY(shown != ms.calls().cend());
    // The pattern is anchored at both ends. "Please wait 16 seconds and try again." passes; 0 or
    // 17 seconds does not, and neither does a further sentence after it.
    QVERIFY2(whole.match(shown->text).hasMatch(), qPrintable(shown->text));
    QVERIFY(stayed);
    QVERIFY(!m_user.Connected());
}

// The log-in's hours pass while the program runs: the dialog asks the same
// user's password, his ID shown and not to be changed. The right one logs
// him in anew (on the server, the ended log-in gone); a wrong one says so
// and keeps the dialog, and Cancel then leaves him as he was.
void TestLogin::logInAgainKeepsTheUser_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("again");
    QTest::newRow("the right password") << testuser::kPassword << true;
    QTest::newRow("a wrong one, then Cancel") << "nurse02" << false;
}

// Moves the program's clock instead of waiting, so the log-in runs out at an exact second.
void TestLogin::logInAgainKeepsTheUser()
{
    QFETCH(QString, password);
    QFETCH(bool, again);
    Clock::set(QDateTime(QDate(2026, 12, 16), QTime(7, 0)));
    // A failed check returns from the function at once. The guard puts the clock back even then,
    // so later tests do not run in 2026.
    const auto clockBack = qScopeGuard([] { Clock::reset(); });
    QCOMPARE(m_user.logIn(QStringLiteral("NURSE01"), testuser::kPassword), clsCurrentuser::LogInResult::LoggedIn);
    // Tests both sides of the limit: one second short of kLogInHours the log-in still holds, and
    // at the full time it is over.
    Clock::advance(clsCurrentuser::kLogInHours * 3600 - 1);
    QVERIFY(!m_user.logInTimeOver());
    Clock::advance(1);
    QVERIFY(m_user.logInTimeOver());

    MessageScript ms;
    bool idFixed = false;
    bool stayed = false;
    ms.expectModal(QStringLiteral("frmLogin"), [&](QDialog* dlg) {
        auto* id = child<QLineEdit>(dlg, "txtUserID");
        idFixed = id->text() == QLatin1String("NURSE01") && id->isReadOnly();
        child<QLineEdit>(dlg, "txtPassword")->setText(password);
        QTest::mouseClick(child<QPushButton>(dlg, "cmdOK"), Qt::LeftButton);
        if (again)
            return int(QDialog::Rejected); // the click must have accepted by itself
        stayed = dlg->isVisible() && dlg->result() != QDialog::Accepted;
        QTest::mouseClick(child<QPushButton>(dlg, "cmdCancel"), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    if (!again)
        ms.expect(QStringLiteral("Invalid user ID or password."), vbOK).withTitle(QStringLiteral("Notification"));
    QCOMPARE(m_user.logInAgain(), again);
    ms.verifyDone();
    QVERIFY(idFixed);
    // For the right password the handler returns before it sets stayed, which remains false; after
    // a wrong one it is true. So the two flags are always opposite.
    QVERIFY(stayed != again);
    // Whatever the answer, the program works for the same user.
    QVERIFY(m_user.Connected());
    QCOMPARE(m_user.EmployeeCode(), QStringLiteral("NURSE01"));
    // A new log-in starts the hours afresh. After Cancel the user is still there, but his time
    // remains over, so the program can ask again.
    QCOMPARE(m_user.logInTimeOver(), !again);
    // The count is 1 after the new log-in, not 2, because the ended session is gone; after Cancel
    // there is no new one and the count is 0.
    if (testdb::isPostgres())
        QCOMPARE(testdb::owner().scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbloginsessions WHERE employeeid = 'NURSE01'")).toInt(),
                 again ? 1 : 0);
}

// Creates the QApplication that the dialogs need and runs the slots. The .moc is included below
// because the Q_OBJECT class stands in a .cpp file.
QTEST_MAIN(TestLogin)
#include "test_login.moc"
