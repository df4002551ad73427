// A report's rows as they are read: the first page of a long report shows
// before its last row is read, the report laid out from rows as they come is
// the one a whole read gives, and a read that fails on the way is told.
#include "platform/db/connection.h"
#include "platform/db/serverfunctions.h"
#include "platform/reports/report.h"
#include "platform/reports/reportview.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QStandardPaths>
#include <QtTest>

#include <condition_variable>
#include <mutex>

using reports::Report;

namespace {

// The row of the station log whose remarks say "hold" keeps the report's
// read waiting there until the gate opens, or ten seconds at most, so that a
// report that waited for its last row before its first page fails in time:
// on the server the row waits for an advisory lock the test holds, on the
// file's engine in a function of the test's own.
class ReadGate {
public:
    ReadGate()
    {
        if (testdb::isPostgres()) {
            testdb::owner().execute(QStringLiteral(
                "CREATE OR REPLACE FUNCTION station.fn_readgate(p text) RETURNS integer LANGUAGE plpgsql AS $$ "
                "DECLARE started timestamptz := clock_timestamp(); BEGIN "
                "IF p = 'hold' THEN LOOP "
                "IF pg_try_advisory_lock_shared(4711) THEN PERFORM pg_advisory_unlock_shared(4711); EXIT; END IF; "
                "EXIT WHEN clock_timestamp() > started + interval '10 seconds'; "
                "PERFORM pg_sleep(0.01); END LOOP; END IF; "
                "RETURN 1; END $$"));
            testdb::owner().execute(QStringLiteral("GRANT EXECUTE ON FUNCTION station.fn_readgate(text) TO PUBLIC"));
            testdb::owner().scalar(QStringLiteral("select pg_advisory_lock(4711)"));
            return;
        }
        static const bool registered = [] {
            serverfunctions::add(ServerFunction{QStringLiteral("STATION.DBO.fn_ReadGate"), 1, [](const QVariantList& a) -> QVariant {
                                                    if (a.value(0).toString() == QLatin1String("hold")) {
                                                        std::unique_lock<std::mutex> lock(state().m);
                                                        state().changed.wait_for(lock, std::chrono::seconds(10), [] { return state().open; });
                                                    }
                                                    return 1;
                                                },
                                                {}});
            return true;
        }();
        Q_UNUSED(registered);
        std::lock_guard<std::mutex> lock(state().m);
        state().open = false;
    }
    ~ReadGate() { open(); }
    ReadGate(const ReadGate&) = delete;
    ReadGate& operator=(const ReadGate&) = delete;

    void open()
    {
        if (testdb::isPostgres()) {
            if (std::exchange(m_held, false))
                testdb::owner().scalar(QStringLiteral("select pg_advisory_unlock(4711)"));
            return;
        }
        std::lock_guard<std::mutex> lock(state().m);
        state().open = true;
        state().changed.notify_all();
    }

private:
    struct State {
        std::mutex m;
        std::condition_variable changed;
        bool open = true;
    };
    static State& state()
    {
        static State s;
        return s;
    }
    bool m_held = true;
};

// Entries of three wards, two nurses each; the remarks of the row numbered
// `special` (from 0) say `remark`.
void addEntries(int count, int special = -1, const QString& remark = QString())
{
    Transaction t(testdb::owner());
    for (int i = 0; i < count; ++i)
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                                               "VALUES (?, ?, ?, ?, ?, 'OR')"),
                                {QString::number(i % 17 + 0.25), QDateTime(QDate(2024, 2, 1 + i % 28), QTime(8 + i % 9, i % 60)),
                                 i == special ? remark : QStringLiteral("entry %1").arg(i), QStringLiteral("N%1").arg(i % 2 + 1),
                                 QStringLiteral("WARD %1").arg(QChar(u'A' + i * 3 / count))});
    t.commit();
}

// The report as a whole read of its rows gives it: read inside a transaction,
// whose rows only the program's own connection sees, it is read at once.
QString wholeRead(const QString& text)
{
    Transaction t;
    return Report::fromText(text)->toText();
}

// The report laid out by the viewer from its rows as they come.
QString streamed(const QString& text, QVector<Report::GroupEntry>* tree = nullptr)
{
    auto report = Report::fromText(text);
    reports::ReportView view;
    view.setReport(report);
    if (!QTest::qWaitFor([&] { return view.layoutComplete(); }, 20000))
        return QStringLiteral("(not complete)");
    if (tree)
        *tree = report->groupTree();
    return report->toText();
}

const QString kLedger = QStringLiteral(
    "query\n"
    "  select Hostname as Ward, UserID as Nurse, Remarks as Item, Idnum as Amount, Transdate\n"
    "  from STATION..tbStationLogs where StationID = 'OR' order by Hostname, UserID, LogID\n"
    "columns\n"
    "  Item   | 3 | {Item}\n"
    "  Date   | 2 | {Transdate:mm/dd/yyyy hh:nn AM/PM}\n"
    "  Amount | 1 | right | {Amount:#,##0.00}\n"
    "group by Ward\n"
    "group header\n  bold | {Ward}\n"
    "group footer\n  cols bold | Total {Ward} ({count}) | | {sum(Amount):#,##0.00}\n"
    "report footer\n  cols bold | Grand total | | {sum(Amount):#,##0.00}\n"
    "page footer\n  right | Page {Page} of {Pages}\n");

} // namespace

class TestReading : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { testdb::fresh(); }

    // The read is held halfway through the first ward: its first page shows
    // all the same, the program's connection answers meanwhile, and once
    // the rest is read the report is the one a whole read gives.
    void firstPageShowsBeforeTheLastRowIsRead()
    {
        addEntries(900, 200, QStringLiteral("hold"));
        const QString text = QStringLiteral(
            "query\n"
            "  select Hostname as Ward, Remarks as Item, Idnum as Amount, STATION.DBO.fn_ReadGate(Remarks) as Gate\n"
            "  from STATION..tbStationLogs\n"
            "columns\n  Item | 3 | {Item}\n  Amount | 1 | right | {Amount:#,##0.00}\n"
            "group by Ward\n"
            "group header\n  bold | {Ward}\n"
            "group footer\n  cols bold | Total {Ward} ({count}) | {sum(Amount):#,##0.00}\n"
            "report footer\n  cols bold | Grand total | {sum(Amount):#,##0.00}\n"
            "page footer\n  right | Page {Page} of {Pages}\n");
        ReadGate gate;
        auto report = Report::fromText(text);
        reports::ReportView view;
        QElapsedTimer shown;
        shown.start();
        view.setReport(report);
        QVERIFY(!view.renderPage(0).isNull());
        QVERIFY2(shown.elapsed() < 5000, qPrintable(QString::number(shown.elapsed())));
        auto* label = view.findChild<QLabel*>(QStringLiteral("lblPage"));
        QCOMPARE(label->text(), QStringLiteral("Page 1 of ..."));
        // The viewer waits for the rows between the user's events, never
        // holding the window until they come.
        QElapsedTimer waited;
        waited.start();
        QTest::qWait(300);
        QVERIFY2(waited.elapsed() < 1500, qPrintable(QString::number(waited.elapsed())));
        QVERIFY(!view.layoutComplete());
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from STATION..tbStationLogs")).toInt(), 900);

        gate.open();
        QTRY_VERIFY_WITH_TIMEOUT(view.layoutComplete(), 20000);
        // The gate is the read's alone: the program's connection was opened before it.
        const QString expected = wholeRead(QString(text).remove(QStringLiteral(", STATION.DBO.fn_ReadGate(Remarks) as Gate")));
        QCOMPARE(report->toText(), expected);
        QVERIFY(report->pageCount() > 10);
        QCOMPARE(label->text(), QStringLiteral("Page 1 of %1").arg(report->pageCount()));
        QVERIFY(expected.contains(QLatin1String("Total WARD A (300) | 2,442.00")));
    }

    // Whatever needs more than the first row of its band (a group's count
    // in its header, the report's totals at its top, a chart, dates compared
    // as dates) shows what the whole read shows, on the same pages.
    void readAsTheRowsComeIsTheWholeRead_data()
    {
        QTest::addColumn<QString>("text");
        QString header = kLedger;
        QTest::newRow("group header counts its rows")
            << header.replace(QStringLiteral("group header\n  bold | {Ward}\n"),
                              QStringLiteral("group header\n  bold | {Ward}: {count} entries, {sum(Amount):#,##0.00}\n"));
        QString nested = kLedger;
        QTest::newRow("nested groups")
            << nested.replace(QStringLiteral("report footer\n"),
                              QStringLiteral("group by Nurse\ngroup header\n  italic | {Nurse} of {Ward}\n"
                                             "group footer\n  cols | {Nurse}: {count} | | {sum(Amount):#,##0.00}\nreport footer\n"));
        QTest::newRow("totals at the top of the report and its pages")
            << QStringLiteral("page header\n  Entries of the month: {count}\n") + kLedger
                + QStringLiteral("report header\n  Total {sum(Amount):#,##0.00} from {min(Transdate):mm/dd/yyyy} to {max(Transdate):mm/dd/yyyy hh:nn AM/PM}\n");
        QString chart = kLedger;
        QTest::newRow("chart of a group")
            << chart.replace(QStringLiteral("group header\n  bold | {Ward}\n"), QStringLiteral("group header\n  bold | {Ward}\n  chart | {Item} | {Amount}\n"));
        QString none = kLedger;
        QTest::newRow("no rows")
            << none.replace(QStringLiteral("'OR'"), QStringLiteral("'ER'")) + QStringLiteral("no data\n  center | Nothing to report.\n");
    }

    void readAsTheRowsComeIsTheWholeRead()
    {
        QFETCH(QString, text);
        addEntries(420);
        const QString expected = wholeRead(text);
        QVector<Report::GroupEntry> tree;
        QCOMPARE(streamed(text, &tree), expected);
        Transaction t;
        const QVector<Report::GroupEntry> wholeTree = Report::fromText(text)->groupTree();
        QCOMPARE(tree.size(), wholeTree.size());
        for (int i = 0; i < tree.size(); ++i)
            QCOMPARE(tree[i].page, wholeTree[i].page);
    }

    // A read that fails after the first page: the pages read stay, the user
    // is told once, and the report never passes for complete.
    void readFailingOnTheWayIsToldOnce()
    {
        addEntries(900, 600, QStringLiteral("broken"));
        const QString text = QStringLiteral(
            "query\n"
            "  select Remarks as Item, case when Remarks = 'broken' then abs(LogID - LogID - 9223372036854775807 - 1) end as Broken\n"
            "  from STATION..tbStationLogs\n"
            "columns\n  Item | 1 | {Item}\n"
            "report footer\n  Entries: {count}\n"
            "page footer\n  right | Page {Page} of {Pages}\n");
        MessageScript script;
        script.expectContaining(QStringLiteral("The report is incomplete"));
        auto report = Report::fromText(text);
        reports::ReportView view;
        view.setReport(report);
        QVERIFY(!view.renderPage(0).isNull());
        QTRY_COMPARE_WITH_TIMEOUT(script.calls().size(), 1, 20000);
        view.showPage(1000);
        QTest::qWait(100);
        script.verifyDone();
        QCOMPARE(script.calls().size(), 1);
        QVERIFY(!view.layoutComplete());
        auto* label = view.findChild<QLabel*>(QStringLiteral("lblPage"));
        QVERIFY2(label->text().endsWith(QLatin1String("of an incomplete report")), qPrintable(label->text()));
        QVERIFY(report->pagesLaidOut() >= 1);
        // Printing, exporting and the text of it fail as the read did.
        QVERIFY_THROWS_EXCEPTION(DbError, report->toText());
    }

    // A report let go while its read waits for the server stops the read
    // at once rather than waiting for its rows.
    void reportLetGoWhileReadingStopsItsRead()
    {
        SKIP_UNLESS_POSTGRES(); // the file's engine cannot stop the test's own gate
        addEntries(300, 100, QStringLiteral("hold"));
        ReadGate gate;
        QElapsedTimer took;
        {
            auto report = Report::fromText(QStringLiteral("query\n  select Remarks, STATION.DBO.fn_ReadGate(Remarks) as Gate from STATION..tbStationLogs\n"
                                                          "detail\n  {Remarks}\n"));
            report->layOutPages(1);
            took.start();
        }
        QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(testdb::owner().scalar(QStringLiteral("select count(*) from pg_stat_activity where query like '%fn_readgate%' and state = 'active' and pid <> pg_backend_pid()")).toInt(), 0);
    }
};

QTEST_MAIN(TestReading)
#include "test_reading.moc"
