#pragma once
// The saving-window tables' harness: each window that saves, pressed as a
// user does, with the connection cut right after its save's COMMIT reached
// the server and the server out of reach while the connection asks what
// became of it. The user reads that it cannot be known yet, and nothing
// else; a second press once the server is back is refused in words and
// writes nothing; the window opened again posts. And each one cut right
// after its COMMIT's text, the server's side of the connection left open: the server
// ends the transaction at its limit for an idle one, the user reads that
// nothing was saved, and the next press posts once. PostgreSQL only: a file
// on this machine has no lost answers. Each row waits for the server's
// limits, so CTest runs a table in groups of its rows (support/testgroup.h),
// side by side.
#include "chart/chart_fixture.h"
#include "orders/orders_fixture.h"

#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "shared/modReports.h"
#include "support/cutproxy.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/testgroup.h"
#include "support/testowner.h"

#include <QDeadlineTimer>
#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

namespace savingwindow {

inline const QString kInDoubt = QStringLiteral("it cannot be known yet whether the save reached the database");
inline const QString kRefused = QStringLiteral("It cannot be known yet whether the last save of this window reached the database");
inline const QString kNothingSaved = QStringLiteral("the database did not keep the save: nothing was saved. Please try again.");

// What the database holds, read beside the cut connection.
inline int ownerCount(const QString& sql)
{
    return testdb::owner().scalar(sql).toInt();
}

// One saving window: how its test opens it with one save entered, what the
// save asks before it writes, and what it writes.
class SavingWindow {
public:
    virtual ~SavingWindow() = default;
    // The database and the program's state, on the test database.
    virtual void setUp() = 0;
    // The user signed in again on the connection through the proxy.
    virtual void signIn() { rightsfixture::signIn(QStringLiteral("NURSE01")); }
    // Opens the window with one save entered (the `attempt`-th, so that a
    // second save differs where the first would stand in its way); answers
    // the button that saves.
    virtual QWidget* open(MessageScript& ms, int attempt) = 0;
    // What the save asks before its first write.
    virtual void asks(MessageScript& ms) = 0;
    // What a save that landed shows.
    virtual void landed(MessageScript& ms) { Q_UNUSED(ms); }
    // What the first save shows when it lands (pressed again after nothing
    // was saved), where it differs from the second's.
    virtual void firstLanded(MessageScript& ms) { landed(ms); }
    // What a second save needs that the first one used up.
    virtual void again() { }
    // The window, to be opened again.
    virtual Form& window() = 0;
    // The saves in the database.
    virtual int posts() = 0;
    // The table the save writes into, which the COMMIT cut waits for.
    virtual QByteArray writes() = 0;
    // The window refuses before its questions, which would otherwise be
    // about the save in doubt.
    virtual bool refusesFirst() { return false; }
    // What the user does before pressing again where the window keeps the
    // button off after a failed save.
    virtual void beforePressingAgain() { }
    // Presses what open() answered (a button; a list's double-click where
    // the window saves from its list).
    virtual void press(QWidget* save) { QTest::mouseClick(save, Qt::LeftButton); }
    // What a second press says: the guard's refusal, after the questions
    // the window asks first.
    virtual void refused(MessageScript& ms)
    {
        if (!refusesFirst())
            asks(ms);
        ms.expectContaining(kRefused);
    }
};

// A window whose list takes a double-click on a line: the line's cell.
class ListWindow : public SavingWindow {
public:
    QPoint cell;
    QWidget* onLine(FlexGrid& list, int row, int col)
    {
        list.setRow(row);
        cell = list.cellRect(row, col).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell);
        return list.viewport();
    }
    void press(QWidget* save) override { QTest::mouseDClick(save, Qt::LeftButton, {}, cell); }
};

// The chart, open and shown on an admitted patient (A1 of H1).
class ChartWindow : public SavingWindow {
public:
    ordersfixture::ChartSession session;
    ~ChartWindow() override { session.tearDown(); }
    void setUp() override { session.setUp(QStringLiteral("|1|2|3|4|5|6|9|11|19|18|21")); }
    frmFinal& chart()
    {
        frmFinal& c = ordersfixture::openChart();
        c.Show();
        session.chart = &c;
        return c;
    }
    Form& window() override { return form<frmFinal>(); }
};

// One row of a table: its name and the window it drives.
struct Row {
    const char* name;
    std::unique_ptr<SavingWindow> (*make)();
};

template <class T>
std::unique_ptr<SavingWindow> make()
{
    return std::make_unique<T>();
}

// The table's rows by their names: those of this run's group, the rows
// dealt out to the groups in turn (they take alike); a group without any
// has one row (-1) that is skipped.
inline void table(const std::vector<Row>& rows)
{
    QTest::addColumn<int>("row");
    int added = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!testgroup::takes(testgroup::dealt(int(i))))
            continue;
        QTest::newRow(rows.at(i).name) << int(i);
        ++added;
    }
    if (added == 0)
        QTest::newRow("none in this group") << -1;
}

// The attempt whose save a record holds, for a window that writes its
// record over ("SAVE 2" typed by the second attempt); 0 when none is there.
inline int savedAttempt(const QString& sql)
{
    const QString text = testdb::owner().scalar(sql).toString();
    return text.startsWith(QLatin1String("SAVE ")) ? text.mid(5).toInt() : 0;
}

// The window set up, signed in to through a cut proxy (the server's limit
// for an idle transaction lowered to `idleSeconds`, if given) and opened
// with its first save entered; `pressing` goes on from there with the
// proxy, the script, the button and the saves in the database.
template <class Pressing>
void throughACutProxy(SavingWindow& w, int idleSeconds, const Pressing& pressing)
{
    w.setUp();
    std::optional<IdleLimit> limit;
    if (idleSeconds > 0)
        limit.emplace(idleSeconds);
    CutProxy proxy;
    ThroughProxy via(proxy);
    w.signIn();
    MessageScript ms;
    QWidget* save = w.open(ms, 1);
    ms.verifyDone();
    QVERIFY2(save && save->isVisible() && save->isEnabled(), "the first press cannot be made");
    pressing(proxy, ms, save, w.posts());
}

// The first press with the commit's answer lost, the second press, and the
// post of the window opened again.
inline void secondPressAfterALostAnswer(SavingWindow& w)
{
    throughACutProxy(w, 0, [&w](CutProxy& proxy, MessageScript& ms, QWidget* save, int before) {
        // The save's COMMIT reaches the server, its answer does not, and the
        // server cannot be asked: the user reads that, and nothing more.
        w.asks(ms);
        ms.expectContaining(kInDoubt);
        proxy.cutAtNextCommit(CutProxy::Cut::AfterCommitReached, true, w.writes());
        w.press(save);
        ms.verifyDone();
        QVERIFY(proxy.cutDone());
        QCOMPARE(w.posts(), before + 1);

        // The server is back: pressed again, the window refuses in words and
        // writes nothing.
        proxy.refuseNewConnections(false);
        w.beforePressingAgain();
        QVERIFY2(save->isVisible() && save->isEnabled(), "the second press cannot be made");
        w.refused(ms);
        w.press(save);
        ms.verifyDone();
        QCOMPARE(w.posts(), before + 1);

        // Opened again, it shows what the database holds and posts.
        QVERIFY(w.window().Unload());
        w.again();
        save = w.open(ms, 2);
        w.asks(ms);
        w.landed(ms);
        w.press(save);
        ms.verifyDone();
        QCOMPARE(w.posts(), before + 2);
    });
}

// The first press cut right after its COMMIT's text, the server's side
// held open (its transaction idle, holding its locks): within a few seconds
// of the server's limit the user reads that nothing was saved, the server's
// session is gone (and lived until that limit: the cut held it), and the
// next press posts once.
inline void nothingSavedAfterAHalfOpenCut(SavingWindow& w)
{
    throughACutProxy(w, IdleLimit::kSeconds, [&w](CutProxy& proxy, MessageScript& ms, QWidget* save, int before) {
        const qlonglong session = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        w.asks(ms);
        ms.expectContaining(kNothingSaved);
        proxy.holdServerSides(true);
        proxy.cutAtNextCommit(CutProxy::Cut::BeforeCommitReached, false, w.writes());
        w.press(save);
        const qint64 answeredAfter = QDeadlineTimer::current().deadline() - proxy.cutAtMs();
        ms.verifyDone();
        QVERIFY(proxy.cutDone());
        QCOMPARE(w.posts(), before);
        QVERIFY2(answeredAfter < IdleLimit::kSeconds * 1000 + IdleLimit::kGraceMs, qPrintable(QString::number(answeredAfter)));
        const CutProxy::Report r = proxy.report();
        QVERIFY2(r.bytesPassed > 0 && r.bytesPassed < r.flightBytes, qPrintable(QStringLiteral("%1 of %2 bytes").arg(r.bytesPassed).arg(r.flightBytes)));
        qint64 lived = -1;
        const QString wrong = endedAtTheLimit(session, r, &lived);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        qInfo("%s: %lld of the COMMIT flight's %lld bytes reached the server, its side held; answered %lld ms after the cut; the server's "
              "session ended %lld ms after it (%lld ms after its last request left)",
              QTest::currentDataTag(), r.bytesPassed, r.flightBytes, answeredAfter, lived, r.cutAtMs + lived - r.lastAskedMs);

        w.beforePressingAgain();
        QVERIFY2(save->isVisible() && save->isEnabled(), "the next press cannot be made");
        w.asks(ms);
        w.firstLanded(ms);
        w.press(save);
        ms.verifyDone();
        QCOMPARE(w.posts(), before + 1);
    });
}

// The table's test: one row's window driven from start to end.
class Table {
public:
    explicit Table(const std::vector<Row>& rows) : m_rows(rows) { }
    void init()
    {
        if (!testdb::isPostgres())
            QSKIP("PostgreSQL only (set QUILLMERE_TEST_DATABASE)");
        // A test of the program's own, beside the table, runs in the group
        // its name picks.
        if (!QTest::currentDataTag() && !testgroup::takes(testgroup::numbered(QString::fromLatin1(QTest::currentTestFunction()))))
            QSKIP("another group of the table runs it");
    }
    void cleanup()
    {
        m_window.reset();
        Forms::destroyAll();
        gReport.reset();
        Clock::reset();
    }
    void data() { table(m_rows); }
    void run()
    {
        QFETCH(int, row);
        if (row < 0)
            QSKIP("no row of the table in this group");
        m_window = m_rows.at(size_t(row)).make();
        secondPressAfterALostAnswer(*m_window);
    }
    void runHalfOpen()
    {
        QFETCH(int, row);
        if (row < 0)
            QSKIP("no row of the table in this group");
        m_window = m_rows.at(size_t(row)).make();
        nothingSavedAfterAHalfOpenCut(*m_window);
    }

private:
    const std::vector<Row>& m_rows;
    std::unique_ptr<SavingWindow> m_window;
};

} // namespace savingwindow
