// The database server stopped and started again by its administrator while
// the workstation runs: the timers of the main window and of an open chart
// say it in the main window's notice and in no box, the notice goes when
// the server is back, and a user's action that the outage cut is told once.
#include "mainwindow_fixture.h"

#include "chart/chart_fixture.h"
#include "chart/frmFinal.h"
#include "chart/frmPrecautions.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/polls.h"
#include "shared/test_rights_fixture.h"
#include "support/messagescript.h"
#include "support/ownserver.h"
#include "support/pollwait.h"
#include "support/press.h"
#include "support/testowner.h"

#include <QElapsedTimer>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <optional>

namespace {

// How long the server stays stopped: the polls' timers tick a few times.
constexpr int kStoppedMs = 4000;
// How long the notice may take to show, or to go once the server is back:
// a tick, the server's answer and the reconnect's.
constexpr int kNoticeMs = 15000;

// The window's polls that reach the server, on a short schedule of their own.
void pollEveryHalfSecond(mdiORMenu& m)
{
    for (QTimer* t : {static_cast<QTimer*>(m.tmrComm), static_cast<QTimer*>(m.tmrLabResults),
                      static_cast<QTimer*>(m.tmrLBAbnormal), static_cast<QTimer*>(m.tmrRevokedRequests)}) {
        t->setInterval(500);
        t->start();
    }
}

// The server stopped for a scope (and started again at its end, should the
// test fail on the way).
class ServerStopped {
public:
    ServerStopped() { OwnServer::stop(); }
    ~ServerStopped() { startAgain(); }
    void startAgain()
    {
        if (m_stopped && OwnServer::startAgain())
            m_stopped = false;
    }
    bool running() const { return !m_stopped; }
    ServerStopped(const ServerStopped&) = delete;
    ServerStopped& operator=(const ServerStopped&) = delete;

private:
    bool m_stopped = true;
};

} // namespace

class TestServerOutage : public QObject {
    Q_OBJECT
    MainWindowFixture fx;

    mdiORMenu& started()
    {
        mdiORMenu& m = fx.startAnswered();
        MainWindowFixture::quiet(m);
        return m;
    }

private slots:
    void initTestCase()
    {
        if (!testdb::isPostgres())
            QSKIP("PostgreSQL only: the server is stopped and started");
        QString why;
        QVERIFY2(OwnServer::start(&why), qPrintable(why));
    }
    void init()
    {
        fx.setUp();
        AlertPolls::setDeadline(2000);
        rightsfixture::setStation();
        rightsfixture::addEmployee(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, Precautions) VALUES ('240301', 'FALL RISK')"));
    }
    void cleanup()
    {
        fx.tearDown();
        AlertPolls::setDeadline(10000);
    }

    // The main window's polls, or an open chart's precautions check, through
    // a server stopped and started: no box, the notice while it is away.
    void aStoppedServerIsANoticeNotABox_data()
    {
        QTest::addColumn<bool>("chart");
        QTest::newRow("main window idle") << false;
        QTest::newRow("chart open") << true;
    }
    void aStoppedServerIsANoticeNotABox()
    {
        QFETCH(bool, chart);
        MessageScript ms; // no box at all
        mdiORMenu& m = started();
        QPointer<QTimer> precautions;
        if (chart) {
            frmFinal& f = chartfixture::chartOn(QStringLiteral("240301"));
            precautions = f.tmrPrecautions;
            precautions->setInterval(500);
            precautions->start();
        } else {
            pollEveryHalfSecond(m);
        }
        QTest::qWait(1000);
        QCOMPARE(m.serverNotice(), QString());
        {
            ServerStopped stopped;
            QTRY_VERIFY_WITH_TIMEOUT(!m.serverNotice().isEmpty(), kNoticeMs);
            QVERIFY2(m.serverNotice().contains(QLatin1String("Trying again")), qPrintable(m.serverNotice()));
            QTest::qWait(kStoppedMs);
            QVERIFY(!m.serverNotice().isEmpty());
            stopped.startAgain();
            QVERIFY(stopped.running());
            QTRY_VERIFY_WITH_TIMEOUT(m.serverNotice().isEmpty(), kNoticeMs);
        }
        // The timers kept their schedule through it.
        if (chart)
            QVERIFY(precautions && precautions->isActive());
        else
            QVERIFY(m.tmrLabResults->isActive());
        ms.verifyDone();
    }

    // A save of the precautions note cut by the stop, with the polls ticking
    // while the user reads about it: one box, and no other for the whole
    // outage.
    void aSaveCutByTheStopIsToldOnce()
    {
        MessageScript ms;
        mdiORMenu& m = started();
        pollEveryHalfSecond(m);
        chartfixture::chartOn(QStringLiteral("240301"));
        frmPrecautions& entry = form<frmPrecautions>();
        entry.Load();
        ui::press(entry.window(), QStringLiteral("cmdBtn_1")); // Edit
        entry.txtPrecautions->setPlainText(QStringLiteral("FALL RISK; NPO"));
        ms.expect(QStringLiteral("You are about to save the changes made. Do you want to continue?"), vbYes);
        std::optional<ServerStopped> stopped;
        // Signed in, the server stops before the note is written.
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [&stopped](QDialog*) {
            auto& f = form<frmTransaction_UserValidation>();
            f.txtUserID->setText(QStringLiteral("NURSE01"));
            f.txtAccessCode->setText(QStringLiteral("nurse01"));
            f.cmdOK->click();
            stopped.emplace();
            return 0;
        });
        ms.expectContaining(QStringLiteral("The connection to the database was lost"));
        ui::press(entry.window(), QStringLiteral("cmdBtn_1")); // Save
        QVERIFY(stopped);
        QTRY_VERIFY_WITH_TIMEOUT(!m.serverNotice().isEmpty(), kNoticeMs);
        QTest::qWait(kStoppedMs);
        stopped->startAgain();
        QTRY_VERIFY_WITH_TIMEOUT(m.serverNotice().isEmpty(), kNoticeMs);
        ms.verifyDone();
        QCOMPARE(testdb::owner().scalar(QStringLiteral("SELECT Precautions FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = '240301'")).toString(),
                 QStringLiteral("FALL RISK"));
    }

    // Every connection the server allows the workstation is taken when its
    // own is lost: one Refresh of the patient list reads that the server is
    // full, once.
    void aFullServerIsNamedOnce()
    {
        started();
        MessageScript ms;
        form<frmSearch>().Show();
        ms.verifyDone();
        Connection& owner = testdb::owner();
        owner.execute(QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT 0").arg(testdb::appRole()));
        const auto unlimited = qScopeGuard(
            [] { testdb::owner().execute(QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT -1").arg(testdb::appRole())); });
        const qlonglong pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        owner.execute(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid});
        ms.expectContaining(QStringLiteral("has no free connection"));
        ui::press(form<frmSearch>().window(), QStringLiteral("Command2")); // Refresh
        ms.verifyDone();
    }

    // The same full server seen by an open chart's precautions check, which
    // asks on the session, while the polls' own connection is answered: one
    // notice that says the server is full and stays until the session is
    // made again, not one that comes and goes with every tick.
    void aFullServerIsASteadyNotice()
    {
        MessageScript ms; // no box at all
        mdiORMenu& m = started();
        frmFinal& f = chartfixture::chartOn(QStringLiteral("240301"));
        Connection& owner = testdb::owner();
        owner.execute(QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT 0").arg(testdb::appRole()));
        const auto lift = [] { testdb::owner().execute(QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT -1").arg(testdb::appRole())); };
        auto unlimited = qScopeGuard(lift);
        const qlonglong pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        owner.execute(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid});
        f.tmrPrecautions->setInterval(700);
        f.tmrPrecautions->start();
        pollEveryHalfSecond(m);
        QTRY_VERIFY_WITH_TIMEOUT(!m.serverNotice().isEmpty(), kNoticeMs);
        QVERIFY2(m.serverNotice().contains(QLatin1String("has no free connection")), qPrintable(m.serverNotice()));
        QElapsedTimer watched;
        watched.start();
        while (watched.elapsed() < 3000) {
            QVERIFY2(m.serverNotice().contains(QLatin1String("has no free connection")), qPrintable(m.serverNotice()));
            QTest::qWait(20);
        }
        QVERIFY(!AlertPolls::isUnknown(m.cmdCommunication)); // the polls were answered meanwhile
        unlimited.dismiss();
        lift();
        QTRY_VERIFY_WITH_TIMEOUT(m.serverNotice().isEmpty(), kNoticeMs);
        ms.verifyDone();
    }

    // A full server met by a user's action on the program's own connection:
    // the notice within seconds, not at the next minute's timer, and gone
    // within seconds of a free slot though the user does nothing; the
    // window's controls stay where they were, notice or none.
    void aFullServerMetByAnActionIsANoticeAtOnce()
    {
        mdiORMenu& m = started();
        m.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.window()));
        MessageScript ms;
        frmSearch& list = form<frmSearch>();
        list.Show();
        ms.verifyDone();
        QPushButton* refresh = list.Command2;
        // The marks are taken once the list and the window hold still: on a
        // busy machine they are still laying themselves out 200 ms after.
        QPoint where;
        QRect area;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     QTest::qWait(200);
                                     const QPoint w = refresh->mapToGlobal(QPoint(0, 0));
                                     const QRect a(m.MDIArea->mapToGlobal(QPoint(0, 0)), m.MDIArea->size());
                                     const bool still = w == where && a == area;
                                     where = w;
                                     area = a;
                                     return still;
                                 })(),
                                 10000);
        Connection& owner = testdb::owner();
        owner.execute(QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT 0").arg(testdb::appRole()));
        const auto lift = [] { testdb::owner().execute(QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT -1").arg(testdb::appRole())); };
        auto unlimited = qScopeGuard(lift);
        const qlonglong pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        owner.execute(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid});
        ms.expectContaining(QStringLiteral("has no free connection"));
        QTest::mouseClick(refresh, Qt::LeftButton);
        ms.verifyDone();
        QTRY_VERIFY_WITH_TIMEOUT(m.serverNotice().contains(QLatin1String("has no free connection")), 5000);
        QTest::qWait(200); // the window laid out again, had the notice moved anything
        QCOMPARE(refresh->mapToGlobal(QPoint(0, 0)), where);
        QCOMPARE(QRect(m.MDIArea->mapToGlobal(QPoint(0, 0)), m.MDIArea->size()), area);

        unlimited.dismiss();
        lift();
        QTRY_VERIFY_WITH_TIMEOUT(m.serverNotice().isEmpty(), 5000);
        QTest::qWait(200);
        QCOMPARE(refresh->mapToGlobal(QPoint(0, 0)), where);
        ms.verifyDone();
    }
};

QTEST_MAIN(TestServerOutage)
#include "test_serveroutage.moc"
