// A save's flight cut short as a network cuts it: at a byte of the
// statements a save sends together, or right after one statement's text,
// the program's side cut at once and the server's side held open (as a
// connection pooler, a tunnel or a workstation that vanished leaves it).
// The user reads that the change was not saved; the server ends the
// transaction at its limit for an idle one, and its locks with it, so
// another workstation draws a charge slip at once; the next press posts
// once. A read cut the same way holds no lock a schema upgrade would wait
// for. And while a commit whose answer was lost waits for the server, the
// windows are drawn and nothing else of the program runs. PostgreSQL only:
// a file on this machine has no flights to cut.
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
const QString kNothingSaved = QStringLiteral("the database did not keep the save: nothing was saved. Please try again.");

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

    // The receivable's flight of lines (a few dozen statements, some four
    // kilobytes) and a 60-line charge's (some three hundred, seventy), cut
    // near their start and near their end, at a byte and right after a
    // statement's text, and their COMMIT's flight right after the COMMIT's
    // text; the server's side held open, or closed.
    void cutInsideTheFlightOfASave_data()
    {
        QTest::addColumn<int>("save");
        QTest::addColumn<bool>("commit"); // the COMMIT's flight, cut right after its text
        QTest::addColumn<bool>("statement"); // at the end of a statement's text, or at a byte
        QTest::addColumn<int>("at"); // the statement or byte; negative: counted from the end
        QTest::addColumn<bool>("held"); // the server's side held open
        for (const auto& [name, s] : {std::pair{"receivable", Save::Receivable}, std::pair{"60-line charge", Save::Charge}}) {
            const QByteArray n(name);
            QTest::newRow((n + ", its first 600 bytes").constData()) << int(s) << false << false << 600 << true;
            QTest::newRow((n + ", all but its last 10 bytes").constData()) << int(s) << false << false << -10 << true;
            QTest::newRow((n + ", right after statement 3's text").constData()) << int(s) << false << true << 3 << true;
            QTest::newRow((n + ", right after its next-to-last statement's text").constData()) << int(s) << false << true << -2 << true;
            QTest::newRow((n + ", its COMMIT's flight right after the COMMIT's text").constData()) << int(s) << true << true << -1 << true;
        }
        QTest::newRow("receivable, all but its last 10 bytes, the server's side closed") << int(Save::Receivable) << false << false << -10 << false;
    }
    void cutInsideTheFlightOfASave()
    {
        QFETCH(int, save);
        QFETCH(bool, commit);
        QFETCH(bool, statement);
        QFETCH(int, at);
        QFETCH(bool, held);
        const Save s = Save(save);
        setUp(s);
        const IdleLimit limit;
        CutProxy proxy;
        ThroughProxy via(proxy);
        rightsfixture::signIn(QStringLiteral("NURSE01"));
        MessageScript ms;
        QPushButton* button = openWithLines(s, ms);
        ms.verifyDone();
        const qlonglong session = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();

        expectSave(s, ms, false);
        ms.expectContaining(commit ? kNothingSaved : kNotSaved);
        proxy.holdServerSides(held);
        if (commit)
            proxy.cutAtNextCommit(CutProxy::Cut::BeforeCommitReached, false, linesTable(s));
        else
            proxy.cutInFlight(statement ? CutProxy::At::statementEnd(at) : CutProxy::At::byte(at), linesTable(s));
        QTest::mouseClick(button, Qt::LeftButton);
        const qint64 answeredAfter = QDeadlineTimer::current().deadline() - proxy.cutAtMs();
        ms.verifyDone();
        QCOMPARE(lines(), 0);

        // The cut was made as asked, inside the flight.
        const CutProxy::Report r = proxy.report();
        QVERIFY(r.done);
        QCOMPARE(r.serverHeld, held);
        QVERIFY2(r.bytesPassed > 0 && r.bytesPassed < r.flightBytes, qPrintable(QStringLiteral("%1 of %2 bytes").arg(r.bytesPassed).arg(r.flightBytes)));
        if (!statement)
            QCOMPARE(r.bytesPassed, at >= 0 ? qint64(at) : r.flightBytes + at);
        else if (!r.extended)
            QCOMPARE(r.statementsPassed, at >= 0 ? at : r.statements + at + 1);
        // And on the server's side: the flight did not arrive whole. (A
        // COMMIT's flight that arrived whole would have posted the lines.)
        if (held && !commit) {
            const QString arrived = flightHeldBack(session, r, linesTable(s), CutProxy::Flight::Writing);
            QVERIFY2(arrived.isEmpty(), qPrintable(arrived));
        }

        // What the cut left on the server: ended at its limit inside the
        // transaction, holding nothing before it.
        qint64 lived = -1;
        const QString wrong = endedAtTheLimit(session, r, &lived);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        // Another workstation draws a charge slip at once.
        qint64 waited = -1;
        {
            Connection other(QStringLiteral("otherworkstation"));
            other.connect(testdb::spec());
            ShortTimeout quick(other, 1);
            const qint64 start = QDeadlineTimer::current().deadline();
            try {
                QVERIFY(!Draw_ChargeSlip(other, kIdNum).isEmpty());
            } catch (const DbError& e) {
                QFAIL(qPrintable(QStringLiteral("another workstation could not draw a slip: ") + e.Description()));
            }
            waited = QDeadlineTimer::current().deadline() - start;
        }
        qInfo("%s: %lld of the flight's %lld bytes (%d of its %d statements whole) reached the server, %s a transaction, its side %s; "
              "the user read it %lld ms after the cut; the server's session %s; another workstation drew a slip in %lld ms",
              QTest::currentDataTag(), r.bytesPassed, r.flightBytes, r.statementsPassed, r.statements, r.inTransaction ? "inside" : "outside",
              held ? "held" : "closed", answeredAfter,
              qPrintable(lived < 0 ? QStringLiteral("still there, holding no lock")
                                   : QStringLiteral("ended %1 ms after the cut (%2 ms after its last request left)")
                                         .arg(lived)
                                         .arg(r.cutAtMs + lived - r.lastAskedMs)),
              waited);

        // Pressed again, the save posts once.
        expectSave(s, ms, true);
        QTest::mouseClick(button, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(lines(), s == Save::Receivable ? kReceivableLines : kChargeLines);
        QCOMPARE(slips(), 1);
    }

    // A window's lists read together, the flight cut at a byte or right
    // after a statement's text, the server's side held: the read holds no
    // lock, so a schema upgrade's lock on a table it read is granted at
    // once (the reads of every workstation would queue behind it), and
    // the window's lists come from the read run again.
    void readCutInsideItsFlight_data()
    {
        QTest::addColumn<bool>("statement");
        QTest::addColumn<int>("at");
        QTest::newRow("its 100th byte") << false << 100;
        QTest::newRow("all but its last 10 bytes") << false << -10;
        QTest::newRow("right after statement 2's text") << true << 2;
    }
    void readCutInsideItsFlight()
    {
        QFETCH(bool, statement);
        QFETCH(int, at);
        receivablesfixture::start();
        const IdleLimit limit;
        CutProxy proxy;
        ThroughProxy via(proxy);
        testuser::openSession();
        const qlonglong session = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        proxy.holdServerSides(true);
        proxy.cutInFlight(statement ? CutProxy::At::statementEnd(at) : CutProxy::At::byte(at), "station.tbnurselogbook",
                          CutProxy::Flight::Reading);
        const QList<RecordSet> lists = db().openTogether(
            {{QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE IDNum = ?"), {kIdNum}},
             {QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE IdNum = ?"), {kIdNum}},
             {QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE IDNum = ?"), {kIdNum}}});
        QCOMPARE(lists.size(), 3);
        QCOMPARE(lists.at(0).Fields(0).toInt(), 0);
        const CutProxy::Report r = proxy.report();
        QVERIFY(r.done);
        QVERIFY(r.serverHeld);
        QCOMPARE(r.statements, 3);
        QVERIFY2(r.bytesPassed > 0 && r.bytesPassed < r.flightBytes, qPrintable(QStringLiteral("%1 of %2 bytes").arg(r.bytesPassed).arg(r.flightBytes)));
        const QString arrived = flightHeldBack(session, r, "station.tbnurselogbook", CutProxy::Flight::Reading);
        QVERIFY2(arrived.isEmpty(), qPrintable(arrived));

        // A schema upgrade takes the table read, at once; a plain read
        // behind it is not kept waiting either.
        qint64 waited = -1;
        {
            Transaction upgrade(testdb::owner());
            testdb::owner().scalar(QStringLiteral("SELECT set_config('lock_timeout', ?, true)"), {QString::number(IdleLimit::kSeconds * 1000)});
            const qint64 start = QDeadlineTimer::current().deadline();
            try {
                testdb::owner().execute(QStringLiteral("LOCK TABLE STATION..tbNurseLogBook IN ACCESS EXCLUSIVE MODE"));
            } catch (const DbError& e) {
                QFAIL(qPrintable(QStringLiteral("the schema upgrade's lock was not granted: ") + e.Description()));
            }
            waited = QDeadlineTimer::current().deadline() - start;
            // The cut's session is still there, holding nothing: its side
            // was held, not closed, and nothing of the flight ran.
            qint64 lived = 0;
            const QString wrong = endedAtTheLimit(session, r, &lived);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            qInfo("%s: %lld of the flight's %lld bytes reached the server, its side held; the schema upgrade's lock was granted in %lld "
                  "ms, the cut's session still there holding no lock",
                  QTest::currentDataTag(), r.bytesPassed, r.flightBytes, waited);
            upgrade.rollback();
        }
        QVERIFY2(waited < 1000, qPrintable(QString::number(waited)));
        proxy.dropHeldServerSides();
        QVERIFY2(sessionEnded(session, QDeadlineTimer::current().deadline(), 2000) >= 0, "the session outlived its side closed");
    }

    // While a commit whose answer was lost waits for the server, the
    // windows are drawn again (what a window dragged over them uncovered
    // does not stay stale), and nothing else runs: no queued handler, no
    // timer, no key; they come afterwards.
    void windowsAreDrawnWhileALostCommitWaits()
    {
        testdb::fresh();
        const IdleLimit limit;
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
        QCOMPARE(testdb::owner().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Idnum = 'drawn'")).toInt(), 0);
        QVERIFY2(end - start >= IdleLimit::kSeconds * 1000 - 500, qPrintable(QString::number(end - start)));
        const qsizetype during = std::count_if(window.at.cbegin(), window.at.cend(), [&](qint64 t) { return t >= start && t <= end; });
        QVERIFY2(during >= 2 * IdleLimit::kSeconds, qPrintable(QStringLiteral("drawn %1 times in %2 ms").arg(during).arg(end - start)));
        QVERIFY(!queued);
        QVERIFY(!timed);
        QCOMPARE(typed.text(), QString());
        QTRY_VERIFY(queued && timed);
        QTRY_COMPARE(typed.text(), QStringLiteral("a"));
    }
};

QTEST_MAIN(TestFlightCut)
#include "test_flightcut.moc"
