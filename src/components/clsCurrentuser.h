#pragma once
// The current-user component: the log-in, the one database connection and
// the logged-in user. The program holds one instance in gCurrentUser from
// start-up to shut-down.
//
//     gCurrentUser->setPasswordDeptCode("29");
//     gCurrentUser->sethwndParentForm(mainWindow);
//     gCurrentUser->showmain();
//     if (!gCurrentUser->Connected()) ...
//
// Where the database is: the environment variable QUILLMERE_DATABASE (an
// SQLite file path or a postgresql:// URL), else the key "Database" of the
// settings file ("Quillmere"/"Quillmere"), else the embedded demo database
// hospital.db in the user's application-data folder, created with the demo
// hospital on first start.
#include "components/clslabViewer.h"

#include <QPointer>
#include <QWidget>
#include <QString>
#include <memory>

class Connection;
class QWidget;

// The insurer claim-form entry of the class library. One object per
// component: what a caller writes into it is what the next caller finds.
class HalvoraCF4 {
public:
    QString IdNum;
    QString EmployeeCode;
    QString StationID;
    QString Title;
    QString HospitalName;
    QString HospitalAddress;
    QString ReportPath;
    bool ShowPrint = false;

    // Whether the claim form of IdNum has what it needs; this workstation
    // keeps no claim-form requirements, so nothing stops the caller.
    bool ValidateRequirements();
    // Shows the claim-form entry: says that it is not available here.
    void ShowEntry();
};

// The class library of the current-user component.
class HalvoraClasses {
public:
    bool UseClasses = false;
    // Hands the library the component's connection: it works on the
    // program's one connection, so there is nothing to hand over.
    void initwithdb() { }
    HalvoraCF4& clsCF4() { return m_cf4; }
    // A new laboratory result viewer on the program's connection.
    std::unique_ptr<HalvoraLabViewer> clslabViewer();

    // The patient the problem list is about: the hospital number and the
    // admission or visit number. The library's other windows take a station
    // and a read-only flag with it; the problem list uses neither.
    void SetPatient(const QString& hospNum, const QString& idNum, const QString& station, bool readOnly);
    // Shows the coded diagnoses of the patient's emergency-room and
    // out-patient visits, latest visit first, each code once.
    void patientproblems();

private:
    HalvoraCF4 m_cf4;
    QString m_problemHospNum;
    QString m_problemIdNum;
};

class clsCurrentuser {
public:
    clsCurrentuser();
    ~clsCurrentuser();
    clsCurrentuser(const clsCurrentuser&) = delete;
    clsCurrentuser& operator=(const clsCurrentuser&) = delete;

    // The department whose users may log in ("29", the operating room).
    void setPasswordDeptCode(const QString& code) { m_deptCode = code; }
    QString PasswordDeptCode() const { return m_deptCode; }
    // The window the log-in dialog belongs to.
    void sethwndParentForm(QWidget* parent) { m_parent = parent; }
    QWidget* hwndParentForm() const { return m_parent; }

    // Finds and opens the database, then shows the log-in dialog modally and
    // returns when the user logged in or cancelled. A database that cannot be
    // opened is explained in the dialog, which then offers only Cancel.
    void showmain();
    // True when a user is logged in and the connection is open.
    bool Connected() const;
    // The program's one connection (always db()).
    Connection& sqlconnection();

    QString EmployeeCode() const { return m_employeeCode; }
    QString EmployeeName() const { return m_employeeName; }
    QString Initial() const { return m_initial; }
    // The nurse station the user works for; "ALL" for a user of every station.
    QString Station() const { return m_station; }
    // The log-on of the database: the server (the workstation for the
    // embedded file), the database, the database user and its password.
    QString servername() const;
    QString Database() const;
    QString UserID() const;
    QString ServerPassword() const;

    // Asks the logged-in user for his password again; True when it matches.
    bool checkusersettings();

    // How long a log-in lasts: the server ends it after as many hours.
    static constexpr int kLogInHours = 12;
    // True when the logged-in user's log-in has lasted its hours by the
    // program's clock (the server then refuses what it writes).
    bool logInTimeOver() const;
    // The log-in ended while the program runs: the log-in dialog asks the
    // same user's password over the work, his ID shown and fixed, with the
    // same slowdown and lock-out as at start-up. The right password makes a
    // new log-in on the server (the ended one removed) and answers true;
    // Cancel answers false and changes nothing. Another user logs in only
    // after Exit.
    bool logInAgain();

    HalvoraClasses& HALVORACLASSES() { return m_classes; }

    // --- Without the dialog (start-up code, tools and tests) ------------

    // Where the database is and whether it is the embedded demo database.
    static QString databaseSpec(bool* isDefaultDemo = nullptr);
    // The embedded demo database's path: ~/.local/share/Quillmere/hospital.db.
    static QString defaultDemoDatabasePath();
    // Opens db() on the configured database and checks its schema version:
    // a missing demo database is created (owner-only file) with the schema
    // and the demo hospital, an older demo database upgraded; any other
    // database must be at the program's version (no DDL runs). Throws DbError.
    static void openDatabase(bool* isDefaultDemo = nullptr);
    // What the log-in dialog says about the demo users.
    static QString demoLoginHint();

    enum class LogInResult { LoggedIn,
                             WrongIdOrPassword,
                             OtherDepartment };
    // Checks the ID and password against the open connection and, when they
    // are right and the user belongs to PasswordDeptCode (when one is set),
    // makes him the current user. Throws DbError.
    LogInResult logIn(const QString& userId, const QString& password);
    // Makes an existing employee the logged-in user WITHOUT a password: for
    // tests (tests/support/testuser.h) and tools only, never for a person.
    // The connection must be open. False when the employee does not exist.
    bool logInWithoutPassword(const QString& employeeId);
    void logOut();

private:
    bool loadEmployee(const QString& employeeId, QString* hash, QString* department);
    void loggedIn();

    QString m_deptCode;
    QPointer<QWidget> m_parent;
    bool m_connected = false;
    QString m_employeeCode;
    QString m_employeeName;
    QString m_initial;
    QString m_station;
    qint64 m_logInStartMs = 0; // Clock::elapsedMs() at the log-in
    HalvoraClasses m_classes;
};
