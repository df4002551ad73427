#pragma once
// What the main-window tests share: a current-user double that records the
// log-in calls, the files beside the program, a lock file of their own and
// a start-up whose end (the creation rule) is caught instead of ending the
// test process.
#include "components/registry.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/db/connection.h"
#include "platform/media/agent.h"
#include "platform/media/sound.h"
#include "shared/globals.h"
#include "support/messagescript.h"
#include "support/pollwait.h"
#include "support/testdb.h"
#include "support/testuser.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct UserScript {
    QStringList calls;
    bool connected = true;
    QString server = QStringLiteral("HOSP-SQL01");
};

inline UserScript& userScript()
{
    static UserScript s;
    return s;
}

class RecordingUser : public CurrentUserComponent {
public:
    void setPasswordDeptCode(const QString& code) override { userScript().calls << QStringLiteral("PasswordDeptCode=") + code; }
    void sethwndParentForm(QWidget* parent) override
    {
        userScript().calls << (parent && parent == form<mdiORMenu>().window() ? QStringLiteral("hwndParentForm=main")
                                                                              : QStringLiteral("hwndParentForm=other"));
    }
    // The log-in opens the connection, as the real one does: a start after
    // the window's unload (which closes it) finds it open again.
    void showmain() override
    {
        userScript().calls << QStringLiteral("showmain");
        if (!db().isOpen())
            db().connect(testdb::spec());
        // The server takes the log-in's audit row only in a session it issued.
        testuser::openSession(EmployeeCode());
    }
    bool Connected() override
    {
        userScript().calls << QStringLiteral("Connected");
        return userScript().connected;
    }
    QString EmployeeCode() override { return QStringLiteral("NURSE01"); }
    QString EmployeeName() override { return QStringLiteral("DELA CRUZ, ANA MARIE"); }
    QString Initial() override { return QStringLiteral("ADC"); }
    QString servername() override { return userScript().server; }
    void initClassLibrary() override { userScript().calls << QStringLiteral("initClassLibrary"); }
};

class MainWindowFixture {
public:
    QStringList created; // ProgIDs in the order creation was attempted
    int programEnds = 0;

    void setUp()
    {
        testdb::fresh();
        Reset_Globals();
        userScript() = UserScript();
        created.clear();
        programEnds = 0;
        m_dir = std::make_unique<QTemporaryDir>();
        mdiORMenu::setInstanceLockPath(m_dir->filePath(QStringLiteral("quillmere.lock")));
        media::setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/resources"));
        media::AgentControl::setTimeScale(0);
        components::restore();
        components::replace(QStringLiteral("Halvora_User.clsCurrentuser"), [] { return new RecordingUser; });
        components::setCreationObserver([this](const QString& id) { created << id; });
        components::setEndProgram([this] { ++programEnds; });
        m_sound = std::make_unique<media::SoundRecorder>();
    }

    void tearDown()
    {
        if (form<mdiORMenu>().isLoaded())
            form<mdiORMenu>().Unload();
        Forms::destroyAll();
        m_sound.reset();
        components::setCreationObserver({});
        components::setEndProgram({});
        components::restore();
        media::setProgramFolder(QString());
    }

    media::SoundRecorder& sound() { return *m_sound; }
    QString tempPath(const QString& name) const { return m_dir->filePath(name); }

    // One department switch row.
    static void setSwitch(const QString& key, const QString& value = QStringLiteral("1"),
                          const QVariant& description = QVariant())
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, Description) VALUES (?, ?, ?)"),
                     {key, value, description});
    }
    static void setClient(const QString& code, bool drugListByGeneric = false)
    {
        db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbHospitalInfo"));
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, Address1, clientname, Bygeneric)"
                                    " VALUES (?, ?, ?, ?)"),
                     {QStringLiteral("ST. BRIGID GENERAL HOSPITAL"), QStringLiteral("12 MABINI ST., ILOILO CITY"), code,
                      drugListByGeneric ? 1 : 0});
    }

    // Loads the main window: the start-up runs. The start-up's first tick
    // (its splash, then the patient list) comes a second after the load; a
    // test that waits on a loaded machine would meet it between its steps,
    // so it stays off unless the test asks for it (and a test that wants it
    // runs Timer1_Timer itself).
    enum class FirstTick { Off,
                           Armed };
    static mdiORMenu& start(FirstTick firstTick = FirstTick::Off)
    {
        mdiORMenu& m = form<mdiORMenu>();
        m.Load();
        if (firstTick == FirstTick::Off && m.Timer1)
            m.Timer1->stop();
        return m;
    }

    // Loads the main window with no box on the way and waits for its first
    // polls' answers, so that a test starts from a window at rest.
    static mdiORMenu& startAnswered()
    {
        MessageScript ms;
        mdiORMenu& m = start();
        QTest::qVerify(pollsAnswered(m), "pollsAnswered(m)", "", __FILE__, __LINE__);
        ms.verifyDone();
        return m;
    }

    // The window's timers that ask the server stopped: a test ticks what it
    // looks at.
    static void quiet(mdiORMenu& m)
    {
        for (QTimer* t : {static_cast<QTimer*>(m.Timer1), static_cast<QTimer*>(m.Timer2), static_cast<QTimer*>(m.tmrAdmissions),
                          static_cast<QTimer*>(m.tmrComm), static_cast<QTimer*>(m.tmrLabResults), static_cast<QTimer*>(m.tmrLBAbnormal),
                          static_cast<QTimer*>(m.tmrRevokedRequests), static_cast<QTimer*>(m.tmrNotice)})
            if (t)
                t->stop();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<media::SoundRecorder> m_sound;
};
