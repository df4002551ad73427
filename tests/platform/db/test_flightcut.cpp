// A save's flight cut short: the statements a save sends together reach the
// server up to the k-th of them, then the connection is cut with the
// server's side left open, as when the network fails between the two. The
// user reads that the change was not saved; the server ends the transaction
// at its limit for an idle one, and its locks with it, so another
// workstation draws a charge slip at once; the next press posts once. And
// while a commit whose answer was lost waits for the server, the windows
// are drawn and nothing else of the program runs. PostgreSQL only: a file
// on this machine has no flights to cut.
#include "entry/modPostCharges.h"
#include "platform/db/clock.h"
#include "platform/db/session.h"
#include "receivables/receivables_fixture.h"
#include "shared/modReports.h"
#include "support/cutproxy.h"
#include "support/testowner.h"
#include "support/testuser.h"

#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace {

using namespace chargesfixture;

enum class Save { Receivable,
                  Charge };

const QString kNotSaved = QStringLiteral("The connection to the database was lost; the change was not saved. Please try again.");

// The server's limit for an idle transaction in these tests, and what the
// server may take beyond it to end the session.
constexpr int kIdleSeconds = 3;
constexpr int kGraceMs = 5000;

constexpr int kChargeLines = 60;
constexpr int kReceivableLines = 3;

// What the database holds, read by the owner beside the cut connection.
int ownerCount(const QString& sql)
{
    return testdb::owner().scalar(sql, {kIdNum, kIdNum}).toInt();
}

// The lines posted: services in the charge log, stock on the stock card.
int lines()
{
    return ownerCount(QStringLiteral("SELECT (SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE IDNum = ?) "
                                     "+ (SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE IdNum = ?)"));
}

// The charge slips they were posted under.
int slips()
{
    return ownerCount(QStringLiteral("SELECT COUNT(DISTINCT RefNum) FROM (SELECT ReferenceNum AS RefNum FROM STATION..tbNurseLogBook "
                                     "WHERE IDNum = ? UNION SELECT RefNum FROM INVENTORY..tbInvStockCard WHERE IdNum = ?) AS posted"));
}

void setUp(Save s)
{
    if (s == Save::Receivable) {
        receivablesfixture::start();
        return;
    }
    start();
    // The stock half of a long operation's charge.
    for (int i = 1; i <= kChargeLines / 2; ++i) {
        const QString id = QString::number(300000 + i);
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, SellingPriceIn, SellingPriceOut, "
                                    "AverageCost, Status, Unrestricted) VALUES (?, ?, '', 100, 110, 50, 0, 1)"),
                     {id, QStringLiteral("ITEM %1").arg(i)});
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('PH1', ?, 1000)"), {id});
    }
}

// The window with its lines entered; answers its Save.
QPushButton* openWithLines(Save s, MessageScript& ms)
{
    if (s == Save::Receivable) {
        frmRecievable& f = receivablesfixture::openOnPatient(ms);
        for (const auto& [dept, item] : {std::pair{"PH", "1001"}, std::pair{"OR", "OR004"}, std::pair{"CS", "2001"}}) {
            enter(f, QString::fromLatin1(dept));
            enter(f, QString::fromLatin1(item));
            enter(f, QStringLiteral("1"));
        }
        return f.Command1(0);
    }
    frmCharge& f = open();
    for (int r = 1; r <= kChargeLines; ++r) {
        const bool stock = r % 2 == 1;
        putLine(f, r,
                {stock ? QStringLiteral("PH") : QStringLiteral("OR"), stock ? QString::number(300000 + (r + 1) / 2) : QStringLiteral("OR%1").arg(r),
                 QStringLiteral("LINE %1").arg(r), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100"),
                 stock ? QStringLiteral("PH1") : QString()});
    }
    return f.Command1(0);
}

// What a save asks before it writes, and after it when it landed.
void expectSave(Save s, MessageScript& ms, bool landing)
{
    if (s == Save::Receivable)
        receivablesfixture::expectSave(ms);
    else
        chargesfixture::expectSave(ms, true, landing);
}

// The table the save's flight of lines writes into.
QByteArray linesTable(Save s)
{
    return s == Save::Receivable ? "station.tbnurselogbook" : "inventory.tbinvstockcard";
}

// A window that counts when it was drawn.
class Drawn : public QWidget {
public:
    QList<qint64> at;

protected:
    void paintEvent(QPaintEvent*) override
    {
        at << QDeadlineTimer::current().deadline();
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

} // namespace

class TestFlightCut : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!testdb::isPostgres())
            QSKIP("PostgreSQL only (set QUILLMERE_TEST_DATABASE)");
    }
    void cleanup()
    {
        Forms::destroyAll();
        gReport.reset();
        Clock::reset();
    }

    // The receivable's flight of lines (a few dozen statements) and a
    // 60-line charge's (some three hundred), cut after their third
    // statement and before their last.
    void cutInsideTheFlightOfASave_data()
    {
        QTest::addColumn<int>("save");
        QTest::addColumn<int>("after");
        for (const auto& [name, s] : {std::pair{"receivable", Save::Receivable}, std::pair{"60-line charge", Save::Charge}}) {
            QTest::newRow((QByteArray(name) + ", after statement 3").constData()) << int(s) << 3;
            QTest::newRow((QByteArray(name) + ", before its last statement").constData()) << int(s) << -1;
        }
    }
    void cutInsideTheFlightOfASave()
    {
        QFETCH(int, save);
        QFETCH(int, after);
        const Save s = Save(save);
        setUp(s);
        const IdleLimit limit(kIdleSeconds);
        CutProxy proxy;
        ThroughProxy via(proxy);
        rightsfixture::signIn(QStringLiteral("NURSE01"));
        MessageScript ms;
        QPushButton* button = openWithLines(s, ms);
        ms.verifyDone();
        const qlonglong session = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();

        expectSave(s, ms, false);
        ms.expectContaining(kNotSaved);
        proxy.holdServerSides(true);
        proxy.cutInFlight(after, linesTable(s));
        QTest::mouseClick(button, Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(proxy.cutDone());
        QCOMPARE(proxy.statementsPassed(), after >= 0 ? after : proxy.flightStatements() + after);
        QCOMPARE(lines(), 0);

        // The server ends what the cut left behind.
        QString still;
        const qint64 lived = sessionEnded(session, proxy.cutAtMs(), kIdleSeconds * 1000 + kGraceMs, &still);
        QVERIFY2(lived >= 0, qPrintable(QStringLiteral("the server's session is still there: ") + still));
        qInfo("%s: %d statements of the flight reached the server (%d had come by the cut); its session ended %lld ms after the cut",
              QTest::currentDataTag(), proxy.statementsPassed(), proxy.flightStatements(), lived);

        // Another workstation draws a charge slip at once.
        {
            Connection other(QStringLiteral("otherworkstation"));
            other.connect(testdb::spec());
            ShortTimeout quick(other, 1);
            try {
                QVERIFY(!Draw_ChargeSlip(other, kIdNum).isEmpty());
            } catch (const DbError& e) {
                QFAIL(qPrintable(QStringLiteral("another workstation could not draw a slip: ") + e.Description()));
            }
        }

        // Pressed again, the save posts once.
        expectSave(s, ms, true);
        QTest::mouseClick(button, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(lines(), s == Save::Receivable ? kReceivableLines : kChargeLines);
        QCOMPARE(slips(), 1);
    }

    // While a commit whose answer was lost waits for the server, the
    // windows are drawn again (what a window dragged over them uncovered
    // does not stay stale), and nothing else runs: no queued handler, no
    // timer, no key; they come afterwards.
    void windowsAreDrawnWhileALostCommitWaits()
    {
        testdb::fresh();
        const IdleLimit limit(kIdleSeconds);
        CutProxy proxy;
        ThroughProxy via(proxy);
        testuser::openSession();
        Drawn window;
        QLineEdit typed(&window);
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        bool queued = false;
        bool timed = false;
        QTimer::singleShot(0, &window, [&queued] { queued = true; });
        QTimer::singleShot(20, &window, [&timed] { timed = true; });
        QCoreApplication::postEvent(&typed, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        proxy.holdServerSides(true);
        proxy.cutAtNextCommit(CutProxy::Cut::BeforeCommitReached, false, "station.tbstationlogs");
        const qint64 start = QDeadlineTimer::current().deadline();
        QString said;
        try {
            Transaction t;
            db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum) VALUES ('drawn')"));
            t.commit();
        } catch (const DbError& e) {
            said = e.Description();
        }
        const qint64 end = QDeadlineTimer::current().deadline();
        QVERIFY(proxy.cutDone());
        QVERIFY2(said.contains(QLatin1String("nothing was saved")), qPrintable(said));
        QVERIFY2(end - start >= kIdleSeconds * 1000 - 500, qPrintable(QString::number(end - start)));
        const qsizetype during = std::count_if(window.at.cbegin(), window.at.cend(), [&](qint64 t) { return t >= start && t <= end; });
        QVERIFY2(during >= 2 * kIdleSeconds, qPrintable(QStringLiteral("drawn %1 times in %2 ms").arg(during).arg(end - start)));
        QVERIFY(!queued);
        QVERIFY(!timed);
        QCOMPARE(typed.text(), QString());
        QTRY_VERIFY(queued && timed);
        QTRY_COMPARE(typed.text(), QStringLiteral("a"));
    }
};

QTEST_MAIN(TestFlightCut)
#include "test_flightcut.moc"
