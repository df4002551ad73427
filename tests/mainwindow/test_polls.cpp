// The main window's polls, alert buttons, effects, the first tick and the
// assistant character's discharge-notice announcements.
#include "mainwindow_fixture.h"

#include "hospitaldb/hospitaldb.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/polls.h"
#include "platform/db/procedures.h"
#include "results/frmForLabRelease.h"
#include "support/testowner.h"
#include "support/messagescript.h"
#include "support/pollwait.h"
#include "support/procedureoverride.h"
#include "platform/db/clock.h"
#include "platform/ui/flexgrid.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QSemaphore>
#include <QTimer>
#include <QToolButton>

#include <QSqlDatabase>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

namespace {

// Unpacks a colour number that holds red in its lowest byte, the reverse of the usual RRGGBB. For
// example bgr(0x0080FF) takes red 0xFF, green 0x80 and blue 0, which is orange.
QColor bgr(unsigned v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The default status 'R' makes a request that waits for an answer; the admissions test passes 'C'
// instead. The schedule is set for one day ahead of the request.
void addScheduleRequest(const QString& transNum, const QString& status = QStringLiteral("R"))
{
    // The patient's name holds an apostrophe, so it is bound as a parameter and needs no escaping
    // in the statement.
    db().execute(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, IdNum, HospNum, PatientName, ProcedureDesc,"
                                " RecordStatus, RequestDate, ScheduleDate, StartTime) VALUES (?, '240301', '00012', ?, ?, ?, ?, ?, ?)"),
                 {transNum, QStringLiteral("O'NEIL, MARIA"), QStringLiteral("APPENDECTOMY"), status,
                  Clock::now(), Clock::now().addDays(1), Clock::now().addDays(1)});
}

// Leaves ClearedDate out, so the notice stays open until a test sets that column.
void addNotice(const QString& idNum)
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbORDischargeNotice (IdNum, PatientName, NoticeDate) VALUES (?, ?, ?)"),
                 {idNum, QStringLiteral("REYES, JOSE"), Clock::now()});
}

// Asks isHidden rather than isVisible, because isVisible is also false for a shown button whose
// window is not on the screen. A null pointer counts as not shown, so a button that findChild
// misses fails a check instead of crashing.
bool shown(const QWidget* w)
{
    return w && !w->isHidden();
}

// Shared by the overrides and by the look-ups of the procedure's own body, which have to name the
// same procedure.
const QString kLabResults = QStringLiteral("STATION..Nurse_Get_LabResult");

// The lab-result poll's procedure, counted, with each answer held until the
// test lets it go; the worker is out of it before it goes.
struct HeldLabPoll {
    // `released` is the number of answers let through without waiting: 0 holds the first one, 100
    // lets the calls be counted without holding them.
    explicit HeldLabPoll(int released = 0) { gate.release(released); }
    // The worker may be blocked in acquire() or still inside the override's lambda, both of which
    // use this object. Enough permits are released to free it, and the wait for the polls ends
    // before the members are destroyed.
    ~HeldLabPoll()
    {
        gate.release(100);
        (void)pollsAnswered(form<mdiORMenu>());
    }
    // Atomic because the worker thread counts while the test's thread reads.
    std::atomic<int> asked{0};
    QSemaphore gate;
    // Members are initialised in the order they are declared, so this copy is taken before `held`
    // replaces the procedure. Declared after it, the look-up could find the counting body and call
    // itself.
    const ProcedureBody real = procedures::find(kLabResults)->body;
    const ProcedureOverride held{kLabResults, [this](Connection& c, QVariantList& a) {
                                     ++asked;
                                     // The rows are read before the wait, so a held answer shows
                                     // the tables as they were when it was asked. A row added
                                     // while the gate is closed is not in it.
                                     RecordSet rows = real(c, a);
                                     gate.acquire();
                                     return rows;
                                 }};
};

// Runs the event loop for `ms` while `tick` runs every 200 ms, and answers
// the longest time the window's thread went without its 100 ms beat.
qint64 longestStall(int ms, const std::function<void()>& tick)
{
    // Both timers and `tick` run on the calling thread, so a tick that blocks delays the next beat
    // and is measured as a stall.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer beat;
    beat.setInterval(100);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        // Undisturbed, the gap stays near 100 ms. If beats come at 100 ms and then at 900 ms, the
        // gap recorded is 800.
        longest = qMax(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    QTimer ticker;
    ticker.setInterval(200);
    QObject::connect(&ticker, &QTimer::timeout, tick);
    beat.start();
    ticker.start();
    QTest::qWait(ms);
    // The stretch after the last beat counts too; otherwise a stall that lasted to the end of the
    // wait would go unseen.
    return qMax(longest, clock.elapsed() - last);
}

// Server processes stopped for the length of a scope. A detached shell
// sends them on after half a minute too, should this process die first.
class StoppedProcesses {
public:
    // The pids must be processes on this machine that this process may signal.
    explicit StoppedProcesses(const QList<qint64>& pids) : m_pids(pids)
    {
        QStringList list;
        for (qint64 pid : pids)
            list << QString::number(pid);
        // Started before anything is stopped, so there is no moment when a process is stopped with
        // no shell to wake it. The pids are joined by blanks, as in "kill -CONT 4101 4102". A
        // SIGCONT to a process that already runs again does not disturb it.
        QProcess::startDetached(QStringLiteral("sh"),
                                {QStringLiteral("-c"), QStringLiteral("sleep 30; kill -CONT %1 2>/dev/null").arg(list.join(QLatin1Char(' ')))});
        // SIGSTOP cannot be caught or ignored, so the processes freeze wherever they are, with
        // their connections still open.
        for (qint64 pid : pids)
            ::kill(pid_t(pid), SIGSTOP);
    }
    ~StoppedProcesses() { resume(); }
    // Can be called before the scope ends; the destructor's call then finds the list empty and
    // sends nothing.
    void resume()
    {
        // as_const keeps the range loop from detaching the shared list.
        for (qint64 pid : std::as_const(m_pids))
            ::kill(pid_t(pid), SIGCONT);
        m_pids.clear();
    }
    // A copy would wake the processes as soon as it was destroyed, in the middle of the other's
    // scope.
    StoppedProcesses(const StoppedProcesses&) = delete;
    StoppedProcesses& operator=(const StoppedProcesses&) = delete;

private:
    QList<qint64> m_pids;
};

// The procedure behind tmrComm_Timer, replaced in the stalled-server test to see whether a waiting
// poll is still asked.
const QString kCommunication = QStringLiteral("Station..sp_Nurse_Get_ResultsAutoPrint");

// Every poll of the window asked at once.
void tickEveryPoll(mdiORMenu& m)
{
    // Calls the handlers directly, without waiting for their intervals. The answers come later, so
    // the caller follows with pollsAnswered, or unloads while they are still out.
    m.Check_Schedule_Requests();
    m.Check_Admissions();
    m.tmrComm_Timer();
    m.tmrLabResults_Timer();
    m.tmrLBAbnormal_Timer();
    m.tmrRevokedRequests_Timer();
    m.tmrNotice_Timer();
}

// The polls' connections still open in this process.
int pollConnections()
{
    // Qt lists a connection until removeDatabase takes it out, so a count of zero means the polls'
    // connection was removed and not merely closed.
    int n = 0;
    for (const QString& name : QSqlDatabase::connectionNames())
        n += name.startsWith(QLatin1String("quillmere-polls-")) ? 1 : 0;
    return n;
}

// A statement that runs for minutes unless it is stopped.
QString endlessStatement(Engine engine)
{
    // PostgreSQL sleeps for 300 seconds; the other engine counts to four billion, which keeps it
    // working in small steps that can be interrupted.
    return engine == Engine::PostgreSQL
        ? QStringLiteral("SELECT pg_sleep(300)")
        : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000000000) SELECT count(*) FROM n");
}

// Threads that keep the processor busy for the length of a scope, so that
// the polls' answers and the window's unloads interleave in every order.
class BusyProcessor {
public:
    explicit BusyProcessor(int threads)
    {
        // The threads read m_done as soon as they start, so it must be initialised by then; it is,
        // being declared before m_threads.
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] {
                // volatile keeps the compiler from dropping an addition whose result is not used.
                volatile unsigned long x = 0;
                while (!m_done.load())
                    x = x + 1;
            });
    }
    // The flag is raised before joining, or join() would wait for ever. Joining is required as
    // well: destroying a std::thread that is still joinable ends the program.
    ~BusyProcessor()
    {
        m_done = true;
        for (std::thread& t : m_threads)
            t.join();
    }
    BusyProcessor(const BusyProcessor&) = delete;
    BusyProcessor& operator=(const BusyProcessor&) = delete;

private:
    std::atomic<bool> m_done{false};
    std::vector<std::thread> m_threads;
};
} // namespace

// Drives the window's polls by calling their timer handlers directly, waiting with pollsAnswered
// and then looking at buttons, timers and sounds. Qt Test runs the private slots in order, with
// init() and cleanup() around each test, and a slot ending in _data supplies the rows for the slot
// of the same name. A MessageScript with nothing expected serves as a check that no box appeared.
class TestPolls : public QObject {
    Q_OBJECT
    MainWindowFixture fx;

    // Starts the window, lets the start-up polls answer and forgets their sounds, so a test sees
    // just the sounds it causes. Tests that look at the start-up sounds call fx.start() instead.
    mdiORMenu& started()
    {
        mdiORMenu& m = fx.startAnswered();
        fx.sound().clear();
        return m;
    }

    // The lab-result poll alone, with a short deadline.
    mdiORMenu& labPollAlone()
    {
        // Set before the window starts, so that the start sees the switch.
        fx.setSwitch(QStringLiteral("EnableLabResultRelease"));
        mdiORMenu& m = started();
        MainWindowFixture::quiet(m);
        // Shortened after the start-up polls have answered, so they ran under the usual deadline.
        // The value outlives the window, and cleanup() puts it back.
        AlertPolls::setDeadline(1500);
        return m;
    }

    // The deadline found before the first test, restored after each one.
    int m_deadline = 0;

private slots:
    void initTestCase() { m_deadline = AlertPolls::deadline(); }
    void init() { fx.setUp(); }
    // Qt Test calls this after a failed test too, so a deadline shortened in a test that broke off
    // does not reach the next one.
    void cleanup()
    {
        fx.tearDown();
        AlertPolls::setDeadline(m_deadline);
    }

    void pendingScheduleRequestBlinksAndChimes()
    {
        // Inserted before the start, because the check made by the load is the one under test.
        addScheduleRequest(QStringLiteral("OR-1"));
        mdiORMenu& m = fx.start(); // the load runs the first check
        QVERIFY(pollsAnswered(m));
        QVERIFY(shown(m.cmdRequestSched));
        QVERIFY(m.tmrScheds->isActive());
        QCOMPARE(m.tmrScheds->interval(), 500);
        QVERIFY(m.Timer2->isActive());
        QCOMPARE(m.Timer2->interval(), 5000);
        // Comparing the whole list shows that the load chimed once and played nothing else.
        QCOMPARE(fx.sound().played, QStringList{QStringLiteral("Scheds.wav")});

        // Each tick while the request waits chimes again.
        m.Timer2_Timer();
        QVERIFY(pollsAnswered(m));
        // One chime from the load and one from this tick.
        QCOMPARE(fx.sound().played.count(QStringLiteral("Scheds.wav")), 2);

        // The blink alternates both buttons between two colours.
        m.tmrScheds_Timer();
        // In red, green, blue these are 255, 255, 192, a pale yellow, and 0, 128, 0, a green. The
        // admissions button is coloured although it has nothing to show, since one timer serves
        // both.
        QCOMPARE(mdiORMenu::BackColor(m.cmdRequestSched), bgr(0xC0FFFF));
        QCOMPARE(mdiORMenu::BackColor(m.cmdAdmissions), bgr(0x008000));
        // The second tick brings back the palette's window colour, which completes the two-step
        // blink.
        m.tmrScheds_Timer();
        QCOMPARE(mdiORMenu::BackColor(m.cmdRequestSched), QApplication::palette().color(QPalette::Window));

        // Handled: hidden at the next check, silent, the blink goes on.
        db().execute(QStringLiteral("UPDATE SCHEDULE..TBORSCHEDULEDETAILS SET RecordStatus = 'C'"));
        // Forgets the two earlier chimes, so that an empty list afterwards means this check was
        // silent.
        fx.sound().clear();
        m.Check_Schedule_Requests();
        QVERIFY(pollsAnswered(m));
        QVERIFY(!shown(m.cmdRequestSched));
        QVERIFY(fx.sound().played.isEmpty());
        QVERIFY(m.tmrScheds->isActive());
    }

    void nothingPendingShowsNothing()
    {
        // No row was added and no switch set, so this is the state the other tests depart from.
        mdiORMenu& m = started();
        QVERIFY(!shown(m.cmdRequestSched));
        QVERIFY(!m.tmrScheds->isActive());
        QVERIFY(!m.tmrButton->isActive());
        // The casts give the braced list a single element type; with mixed widget classes the loop
        // would not compile.
        for (QWidget* w : {static_cast<QWidget*>(m.cmdAdmissions), static_cast<QWidget*>(m.cmdRevokedRequests),
                           static_cast<QWidget*>(m.cmdCommunication), static_cast<QWidget*>(m.cmdPanicLab),
                           static_cast<QWidget*>(m.txtPanic), static_cast<QWidget*>(m.cmdLabHasResults)})
            QVERIFY(!shown(w));
        QVERIFY(fx.sound().played.isEmpty());
        // Polls that depend on switches stay off.
        QVERIFY(!m.tmrLabResults->isActive());
        QVERIFY(!m.tmrLBAbnormal->isActive());
        QVERIFY(!m.tmrComm->isActive());
    }

    void confirmedAdmissionsForXQ()
    {
        // Both the client and the confirmed request are in place before the load, which makes the
        // first check.
        fx.setClient(QStringLiteral("XQ"));
        addScheduleRequest(QStringLiteral("OR-7"), QStringLiteral("C"));
        mdiORMenu& m = fx.start();
        QVERIFY(pollsAnswered(m));
        QVERIFY(shown(m.cmdAdmissions));
        QVERIFY(m.tmrAdmissions->isActive());
        QVERIFY(m.tmrScheds->isActive());
        // The admissions sound alone: a request with status 'C' does not also chime as a pending
        // one.
        QCOMPARE(fx.sound().played, QStringList{QStringLiteral("Admits.wav")});
        // Marks the request as notified, which takes it out of the next answer although its status
        // is still 'C'.
        db().execute(QStringLiteral("UPDATE SCHEDULE..TBORSCHEDULEDETAILS SET ORNotified = 'Y'"));
        m.tmrAdmissions_Timer();
        QVERIFY(pollsAnswered(m));
        QVERIFY(!shown(m.cmdAdmissions));
    }

    // Each row names the handler to call, the statement that gives it something to find, the
    // button it should raise and the sound it should play. An empty button means nothing may
    // appear; an empty sound means the poll is silent.
    void resultPolls_data()
    {
        QTest::addColumn<QString>("poll");
        // The statement must begin with INSERT INTO and the table, one blank between words: the
        // test splits it at blanks and takes word 2, counting from 0, as the table to empty
        // afterwards.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("sound");
        QTest::newRow("released lab results")
            << "tmrLabResults"
            << "INSERT INTO STATION..tbNurseLabResultRelease (StationID, IdNum, PatientName, ExamName, ReleaseDate) VALUES ('OR', '240301', 'REYES, JOSE', 'CBC', GETDATE())"
            << "cmdLabHasResults"
            << "alarm-sound-37886.mp3";
        QTest::newRow("panic values")
            << "tmrLBAbnormal"
            << "INSERT INTO STATION..tbNursePanicValues (StationID, IdNum, PatientName, ExamName, Result, ResultDate) VALUES ('OR', '240301', 'REYES, JOSE', 'POTASSIUM', '6.9', GETDATE())"
            << "cmdPanicLab"
            << "";
        QTest::newRow("revoked requests")
            << "tmrRevokedRequests"
            << "INSERT INTO STATION..tbNurseCommunicationFile (StationID, RequestNum, IDNum, Description, RecordStatus, RevokeDate) VALUES ('OR', 'XR-1', '240301', 'CHEST PA', 'R', GETDATE())"
            << "cmdRevokedRequests"
            << "";
        QTest::newRow("verified results to print")
            << "tmrComm"
            << "INSERT INTO STATION..tbNurseResultsAutoPrint (StationID, IdNum, ExamName, VerifiedDate) VALUES ('OR', '240301', 'PT', GETDATE())"
            << "cmdCommunication"
            << "";
        // The row belongs to 'ICU', while the rows above that raise a button belong to 'OR'.
        QTest::newRow("another station's rows do not count")
            << "tmrLabResults"
            << "INSERT INTO STATION..tbNurseLabResultRelease (StationID, IdNum, ExamName, ReleaseDate) VALUES ('ICU', '240301', 'CBC', GETDATE())"
            << ""
            << "";
    }
    void resultPolls()
    {
        QFETCH(QString, poll);
        QFETCH(QString, row);
        QFETCH(QString, button);
        QFETCH(QString, sound);
        mdiORMenu& m = started();
        // Inserted after the start, so that the poll called below is the one that finds it.
        db().execute(row);
        // Used twice, with the row in place and after it is deleted. A name not listed falls
        // through to tmrComm_Timer, so a new poll needs its own branch.
        auto run = [&] {
            if (poll == QLatin1String("tmrLabResults"))
                m.tmrLabResults_Timer();
            else if (poll == QLatin1String("tmrLBAbnormal"))
                m.tmrLBAbnormal_Timer();
            else if (poll == QLatin1String("tmrRevokedRequests"))
                m.tmrRevokedRequests_Timer();
            else
                m.tmrComm_Timer();
        };
        MessageScript ms;
        run();
        QVERIFY(pollsAnswered(m));
        // The one row without a button uses the lab-result poll, so that poll's button is the one
        // looked at.
        if (button.isEmpty()) {
            QVERIFY(!shown(m.cmdLabHasResults));
            QVERIFY(!m.tmrButton->isActive());
            QVERIFY(fx.sound().played.isEmpty());
            return;
        }
        auto* b = m.window()->findChild<QToolButton*>(button);
        QVERIFY(shown(b));
        QVERIFY(m.tmrButton->isActive());
        // A pulse step each 50 ms; a full cycle of twelve steps takes 600 ms.
        QCOMPARE(m.tmrButton->interval(), 50);
        QCOMPARE(fx.sound().played, sound.isEmpty() ? QStringList() : QStringList{sound});
        if (button == QLatin1String("cmdPanicLab")) {
            QVERIFY(shown(m.txtPanic));
            QVERIFY(m.tmrPlayPanicValue->isActive());
            // The poll starts this timer but plays nothing itself, as the comparison above has
            // just shown. The sound comes from the timer's own handler, called here without
            // waiting.
            m.tmrPlayPanicValue_Timer();
            QCOMPARE(fx.sound().played, QStringList{QStringLiteral("PanicValue.wav")});
        }

        // Nothing left: hidden again.
        db().execute(QStringLiteral("DELETE FROM %1").arg(row.section(QLatin1Char(' '), 2, 2)));
        run();
        QVERIFY(pollsAnswered(m));
        QVERIFY(!shown(b));
        if (button == QLatin1String("cmdPanicLab")) {
            QVERIFY(!shown(m.txtPanic));
            QVERIFY(!m.tmrPlayPanicValue->isActive());
        }
        // Checked for this poll alone: with its button hidden again the pulse timer stops too.
        if (button == QLatin1String("cmdCommunication"))
            QVERIFY(!m.tmrButton->isActive());
        ms.verifyDone();
    }

    void pulseStepsEveryVisibleButton()
    {
        mdiORMenu& m = started();
        // Shown by hand, with no rows behind them, so the pulse is tested apart from the polls.
        m.cmdRevokedRequests->setVisible(true);
        m.cmdPanicLab->setVisible(true);
        const QColor hiddenBefore = mdiORMenu::BackColor(m.cmdLabHasResults);
        m.tmrButton_Timer();
        // The first step gives yellow (255, 255, 0) and a pale red (255, 192, 192). The lab-result
        // button was left hidden and must keep its colour.
        QCOMPARE(mdiORMenu::BackColor(m.cmdRevokedRequests), bgr(0x00FFFF));
        QCOMPARE(mdiORMenu::BackColor(m.cmdPanicLab), bgr(0xC0C0FF));
        QCOMPARE(mdiORMenu::BackColor(m.cmdLabHasResults), hiddenBefore);
        // Five more ticks make six, half the cycle, where the colours are strongest: orange (255,
        // 128, 0) and full red (255, 0, 0).
        for (int i = 0; i < 5; ++i)
            m.tmrButton_Timer();
        QCOMPARE(m.pulseStep(), 6);
        QCOMPARE(mdiORMenu::BackColor(m.cmdRevokedRequests), bgr(0x0080FF));
        QCOMPARE(mdiORMenu::BackColor(m.cmdPanicLab), bgr(0x0000FF));
        for (int i = 0; i < 6; ++i)
            m.tmrButton_Timer();
        QCOMPARE(m.pulseStep(), 0); // a full cycle is twelve ticks
    }

    void failingPollReportsOnce()
    {
        fx.setSwitch(QStringLiteral("EnableLabResultRelease"));
        mdiORMenu& m = started();
        {
            // In force until the end of this block; the procedure's own body answers again after
            // it.
            ProcedureOverride broken(QStringLiteral("STATION..Nurse_Get_LabResult"),
                                     [](Connection&, QVariantList&) -> RecordSet { throw DbError(QStringLiteral("Connection lost.")); });
            MessageScript ms;
            // One box is expected for three failing ticks, so a second one would fail the test.
            // The title and icon are checked here; the later failure checks the text and answer
            // alone.
            ms.expect(QStringLiteral("Connection lost.\r\n\r\nPlease notify your IT department."), QStringLiteral("Notification"),
                      vbInformation, vbOK);
            for (int tick = 0; tick < 3; ++tick) {
                m.tmrLabResults_Timer();
                QVERIFY(pollsAnswered(m));
            }
            ms.verifyDone();
            QVERIFY(m.tmrLabResults->isActive()); // it keeps polling
            // Its button says the state is not known, in grey, and does not pulse.
            QVERIFY(shown(m.cmdLabHasResults));
            QVERIFY(AlertPolls::isUnknown(m.cmdLabHasResults));
            QCOMPARE(mdiORMenu::BackColor(m.cmdLabHasResults), QColor(0xC0, 0xC0, 0xC0));
            // A pulse step made by hand would recolour an ordinary visible button, so the
            // unchanged grey shows that an unknown one is skipped.
            m.tmrButton_Timer();
            QCOMPARE(mdiORMenu::BackColor(m.cmdLabHasResults), QColor(0xC0, 0xC0, 0xC0));
        }
        // Starts with nothing expected, which makes the recovery tick fail on any box. The same
        // script is given its expectation just before the second failure.
        MessageScript ms;
        m.tmrLabResults_Timer(); // works again: the failure state is cleared
        QVERIFY(pollsAnswered(m));
        QVERIFY(!AlertPolls::isUnknown(m.cmdLabHasResults));
        QVERIFY(!shown(m.cmdLabHasResults)); // nothing to receive
        {
            ProcedureOverride broken(QStringLiteral("STATION..Nurse_Get_LabResult"),
                                     [](Connection&, QVariantList&) -> RecordSet { throw DbError(QStringLiteral("Connection lost.")); });
            ms.expect(QStringLiteral("Connection lost.\r\n\r\nPlease notify your IT department."), vbOK);
            // Reported again, because the good answer in between ended the first failure.
            m.tmrLabResults_Timer();
            QVERIFY(pollsAnswered(m));
        }
        ms.verifyDone();
    }

    // A stopped server fails every poll: one box says so for the whole
    // outage, and once the polls answer again the next outage says so again.
    void anOutageIsReportedOnce()
    {
        fx.setSwitch(QStringLiteral("EnableLabResultRelease"));
        mdiORMenu& m = started();
        // Used for both outages. The overrides live inside the lambda, so the procedures work
        // again as soon as it returns.
        auto outage = [&m] {
            ProcedureOverride lab(QStringLiteral("STATION..Nurse_Get_LabResult"),
                                  [](Connection&, QVariantList&) -> RecordSet { throw DbError(QStringLiteral("Connection lost.")); });
            ProcedureOverride schedule(QStringLiteral("SCHEDULE..sp_GetORSchedule_Request"),
                                       [](Connection&, QVariantList&) -> RecordSet { throw DbError(QStringLiteral("Connection lost.")); });
            MessageScript ms;
            ms.expect(QStringLiteral("Connection lost.\r\n\r\nPlease notify your IT department."), vbOK);
            // Three rounds of two polls make six failures, while a single box is expected. The
            // polls therefore share one report instead of keeping one each.
            for (int tick = 0; tick < 3; ++tick) {
                m.tmrLabResults_Timer();
                QVERIFY(pollsAnswered(m));
                m.Timer2_Timer();
                QVERIFY(pollsAnswered(m));
            }
            ms.verifyDone();
            QVERIFY(AlertPolls::isUnknown(m.cmdLabHasResults));
        };
        outage();
        // Both polls must answer well and without a box before the second outage begins.
        MessageScript quietAgain;
        m.tmrLabResults_Timer();
        QVERIFY(pollsAnswered(m));
        m.Timer2_Timer();
        QVERIFY(pollsAnswered(m));
        quietAgain.verifyDone();
        QVERIFY(!AlertPolls::isUnknown(m.cmdLabHasResults));
        // The same single box is expected again, which holds only if the good answers reset the
        // report.
        outage();
    }

    // A poll whose question the server holds: the window goes on, the poll
    // does not ask again meanwhile, the deadline says so in the window's
    // notice and no box, the late answer is dropped and the next tick is
    // believed, and takes the notice away.
    void aHeldPollNeverQueuesAnother()
    {
        mdiORMenu& m = labPollAlone();
        // Created after the window has started, so the start-up polls are neither counted nor
        // held.
        HeldLabPoll poll;
        MessageScript ms;
        // About seventeen ticks fall in 3500 ms, and the deadline of 1500 ms passes on the way. A
        // handler that waited for its answer would stall the beat for far longer than the 1000 ms
        // allowed.
        const qint64 stall = longestStall(3500, [&m] { m.tmrLabResults_Timer(); });
        QVERIFY2(stall < 1000, qPrintable(QStringLiteral("the window stalled for %1 ms").arg(stall)));
        QCOMPARE(poll.asked.load(), 1);
        ms.verifyDone();
        QVERIFY(AlertPolls::isUnknown(m.cmdLabHasResults));
        // The deadline set in labPollAlone is given in seconds: 1500 ms reads as 1.5.
        QCOMPARE(m.serverNotice(), QStringLiteral("The server did not answer within 1.5 seconds; the alerts are checked again when it "
                                                  "does. Trying again; this notice goes when the server answers."));

        // Frees the held answer and leaves permits over, so the next question passes without
        // waiting.
        poll.gate.release(100);
        QVERIFY(pollsAnswered(m));
        QVERIFY(AlertPolls::isUnknown(m.cmdLabHasResults)); // the late answer is not believed
        QVERIFY(!m.serverNotice().isEmpty());
        m.tmrLabResults_Timer();
        QVERIFY(pollsAnswered(m));
        // Two questions: the held one and the tick just made. The ticks refused during the hold
        // left no repeat behind them, or the count would be higher.
        QCOMPARE(poll.asked.load(), 2);
        QVERIFY(!AlertPolls::isUnknown(m.cmdLabHasResults));
        QCOMPARE(m.serverNotice(), QString());
        ms.verifyDone();
    }

    // Asked for again while its question is out (a save that wants its
    // alert now): asked once more as soon as the answer is in, and only once,
    // so what the answer missed is seen.
    void askedAgainWhileOutAsksOnceMore()
    {
        mdiORMenu& m = labPollAlone();
        // No permit is given, so the first answer stays out while the row is added and the poll is
        // asked for again.
        HeldLabPoll poll;
        m.tmrLabResults_Timer();
        QTRY_COMPARE(poll.asked.load(), 1); // its rows are read: none yet
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLabResultRelease (StationID, IdNum, ExamName, ReleaseDate)"
                                    " VALUES ('OR', '240301', 'CBC', ?)"),
                     {Clock::now()});
        // The three requests fold into a single repeat.
        for (int tick = 0; tick < 3; ++tick)
            m.tmrLabResults_Timer();
        poll.gate.release(100);
        QVERIFY(pollsAnswered(m));
        // Two and not four: the first question and one repeat, asked without another tick from the
        // test.
        QCOMPARE(poll.asked.load(), 2);
        // The repeat was asked after the insert, so its answer holds the row.
        QVERIFY(shown(m.cmdLabHasResults));
    }

    // The real thing: the backends serving the workstation's connections
    // stopped for six seconds.
    void stoppedServerNeverFreezesTheWindow()
    {
        SKIP_UNLESS_POSTGRES();
        mdiORMenu& m = labPollAlone();
        HeldLabPoll poll(100); // counted, not held
        m.tmrLabResults_Timer(); // opens the polls' connection
        QVERIFY(pollsAnswered(m));
        QCOMPARE(poll.asked.load(), 1);

        // Gathered through the owner's connection, which logs in under another role. The filter on
        // the application's role therefore leaves it out, and it is not stopped with the rest.
        QList<qint64> pids;
        for (RecordSet rs = testdb::owner().open(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database()"
                                                                " AND usename = ? AND backend_type = 'client backend'"),
                                                 {testdb::appRole()});
             !rs.Eof(); rs.MoveNext())
            pids << rs.Fields(0).Value().toLongLong();
        // Guards the test's premise: with the polls' backend missing from the list, nothing would
        // be held.
        QCOMPARE(pids.size(), 2); // db() and the polls'
        {
            // Nothing in this scope may call db(): its backend is stopped as well, and the call
            // would block this thread.
            StoppedProcesses stopped(pids);
            MessageScript ms;
            // Six seconds is well past the 1.5 second deadline and well short of the 30 seconds
            // after which the shell wakes the backends.
            const qint64 stall = longestStall(6000, [&m] { m.tmrLabResults_Timer(); });
            QVERIFY2(stall < 1000, qPrintable(QStringLiteral("the window stalled for %1 ms").arg(stall)));
            ms.verifyDone();
            QVERIFY(AlertPolls::isUnknown(m.cmdLabHasResults));
            QVERIFY(m.serverNotice().contains(QLatin1String("The server did not answer within 1.5 seconds")));
            // The deadline marks the state as unknown but leaves the question out; it is still
            // waiting for the server.
            QVERIFY(m.pollsPending());
        }
        // The scope's end has resumed the backends, so the question that waited can finish.
        QVERIFY(pollsAnswered(m));
        QCOMPARE(poll.asked.load(), 2); // the one question that waited, and no other
        m.tmrLabResults_Timer();
        QVERIFY(pollsAnswered(m));
        QVERIFY(!AlertPolls::isUnknown(m.cmdLabHasResults));
    }

    // The window unloads while its polls' answers are on their way, again and
    // again, on a busy machine: an answer that comes after its window went is
    // dropped, never shown on the buttons that went with it.
    void unloadWithPollsInFlight()
    {
        // Turns on the polls that depend on switches, so that the window started in each round
        // asks them too.
        for (const char* key : {"EnableLabResultRelease", "ORShowLBAbnormal", "ORNotifyRevokedRequests"})
            fx.setSwitch(QString::fromLatin1(key));
        // Loaded through the owner's connection, so the polls have rows to report and an answer
        // has something to show on the buttons.
        hospitaldb::loadDemoPolls(testdb::owner());
        // One poll answers late, so that an unload finds answers both queued
        // and still being worked out.
        std::atomic<int> lateAsked{0};
        // Copied before the override goes in, so the late answer can still call the procedure's
        // own body.
        const ProcedureBody real = procedures::find(kLabResults)->body;
        // The lambda refers to lateAsked and `real`, which are declared first and so are destroyed
        // after the override has gone.
        const ProcedureOverride late{kLabResults, [&](Connection& c, QVariantList& a) {
                                         ++lateAsked;
                                         // Counts to 200000 just to take time, and the result is
                                         // dropped. The true answer follows it.
                                         c.open(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                                                               " WHERE i < 200000) SELECT count(*) FROM n"));
                                         return real(c, a);
                                     }};
        BusyProcessor busy(2);
        MessageScript ms;
        // The remainder by 3 chooses the moment of the unload: 0 at once, 1 after one pass of the
        // event loop, 2 while the late answer is being made. Forty rounds give 14, 13 and 13 of
        // them.
        for (int round = 0; round < 40; ++round) {
            if (!db().isOpen()) // the shut-down let it go
                db().connect(testdb::spec());
            mdiORMenu& m = fx.start();
            QVERIFY(m.isLoaded());
            MainWindowFixture::quiet(m);
            // Read before the polls are asked, so the wait below is met by this round's question
            // and not by one from an earlier round.
            const int asked = lateAsked.load();
            tickEveryPoll(m);
            if (round % 3 == 1)
                QCoreApplication::processEvents(); // some answers are in
            else if (round % 3 == 2)
                QTRY_VERIFY(lateAsked.load() > asked); // the late one is being worked out
            QVERIFY(m.Unload());
            // Unload leaves no question pending, whether its answer had come or not.
            QVERIFY(!m.pollsPending());
            QCoreApplication::processEvents(); // where an answer would reach the buttons that went
        }
        // The next window's polls work as ever.
        if (!db().isOpen())
            db().connect(testdb::spec());
        mdiORMenu& m = fx.start();
        MainWindowFixture::quiet(m);
        tickEveryPoll(m);
        QVERIFY(pollsAnswered(m));
        // The demo rows raise these buttons, so this window's answers did reach it after forty
        // unloads.
        QVERIFY(shown(m.cmdLabHasResults));
        QVERIFY(shown(m.cmdRevokedRequests));
        QVERIFY(!AlertPolls::isUnknown(m.cmdLabHasResults));
        ms.verifyDone(); // no poll of an unloaded window reported a failure
    }

    // Unloading cancels the question the server is running: it ends at
    // once, the polls' connection closes, and the unload does not wait
    // for it.
    void unloadCancelsTheRunningQuestion()
    {
        fx.setSwitch(QStringLiteral("EnableLabResultRelease"));
        mdiORMenu& m = started();
        MainWindowFixture::quiet(m);
        // Sixty seconds, far beyond this test's waits, so an early end can be put down to the
        // cancel.
        AlertPolls::setDeadline(60000); // the server's own timeout stays out of the way
        // Written by the worker and read by the test. `ended` says the statement is over, `failed`
        // that it ended with an error.
        std::atomic<bool> running{false};
        std::atomic<bool> ended{false};
        std::atomic<bool> failed{false};
        const ProcedureOverride endless{kLabResults, [&](Connection& c, QVariantList&) {
                                            running = true;
                                            try {
                                                c.open(endlessStatement(c.engine()));
                                            } catch (const DbError&) {
                                                // Set before `ended`, because the test waits for
                                                // `ended` and then reads `failed` once.
                                                failed = true;
                                                ended = true;
                                                // Passed on, so the poll sees the failure as it
                                                // would from the procedure itself.
                                                throw;
                                            }
                                            // Reached if the statement runs to its end; `failed`
                                            // is then still false and the test fails.
                                            ended = true;
                                            return RecordSet();
                                        }};
        MessageScript ms;
        m.tmrLabResults_Timer();
        QTRY_VERIFY(running.load());
        // The flag is raised just before the statement is sent, so the test also waits until the
        // server reports it as active. Cancelled earlier, there might be nothing running to
        // cancel. The query leaves out its own backend, since its text contains the same pattern.
        if (testdb::isPostgres())
            QTRY_COMPARE(testdb::owner()
                             .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                                                    " AND pid <> pg_backend_pid() AND state = 'active' AND query LIKE '%SELECT pg_sleep%'"))
                             .toInt(),
                         1);
        QElapsedTimer unload;
        unload.start();
        QVERIFY(m.Unload());
        QVERIFY2(unload.elapsed() < 1500, qPrintable(QStringLiteral("the unload took %1 ms").arg(unload.elapsed())));
        // Without a cancel the statement would run for minutes, so ending within a second shows it
        // was stopped.
        QTRY_VERIFY_WITH_TIMEOUT(ended.load(), 1000);
        QVERIFY(failed.load());
        // The worker closes its connection on its own thread, perhaps after Unload has returned,
        // hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(pollConnections(), 0, 1000);
        // The server keeps no session of the polls: at most db()'s, which the
        // unload may have closed too.
        if (testdb::isPostgres())
            QTRY_VERIFY_WITH_TIMEOUT(testdb::owner()
                                             .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                                                    "current_database() AND usename = ? AND backend_type = 'client backend'"),
                                                     {testdb::appRole()})
                                             .toInt()
                                         <= 1,
                                     1000);
        QCoreApplication::processEvents();
        ms.verifyDone(); // the cancelled question is no failure to report
    }

    // A server that answers nothing, not even the cancel, holds the unload
    // for a second at most; the worker it held, once let go, asks nothing
    // more and closes its connection.
    void stalledQuestionNeverHoldsTheUnload()
    {
        // The file's engine has no server to stall, and the question held
        // here keeps a read open that the shut-down's checkpoint waits for.
        SKIP_UNLESS_POSTGRES();
        fx.setSwitch(QStringLiteral("EnableLabResultRelease"));
        mdiORMenu& m = started();
        MainWindowFixture::quiet(m);
        // Gives no permit, so the worker stays in acquire(), where a cancel sent to the server
        // cannot reach it.
        HeldLabPoll held;
        std::atomic<int> commAsked{0};
        // Replaces the second poll's procedure with one that counts and answers with no rows; the
        // count should stay at 0.
        const ProcedureOverride comm{kCommunication, [&](Connection&, QVariantList&) {
                                         ++commAsked;
                                         return RecordSet();
                                     }};
        MessageScript ms;
        m.tmrLabResults_Timer();
        // Makes sure the worker is busy with the first question before the second is asked.
        QTRY_COMPARE(held.asked.load(), 1);
        m.tmrComm_Timer(); // waits behind the held question
        QElapsedTimer unload;
        unload.start();
        QVERIFY(m.Unload());
        // The worker is still held here, so Unload came back without it. The limit leaves half a
        // second above the one second it may wait.
        QVERIFY2(unload.elapsed() < 1500, qPrintable(QStringLiteral("the unload took %1 ms").arg(unload.elapsed())));
        // Let go after the unload has been timed; now the worker can find that its window has
        // gone.
        held.gate.release(100);
        QTRY_COMPARE_WITH_TIMEOUT(pollConnections(), 0, 2000);
        // qWaitFor returns true as soon as the second poll is asked, so the check passes if 300 ms
        // go by without that.
        QVERIFY(!QTest::qWaitFor([&] { return commAsked.load() > 0; }, 300));
        ms.verifyDone();
    }

    void dischargeNoticesMakeTheCharacterSpeak()
    {
        mdiORMenu& m = started();
        // Two notices are open, yet a single sentence is queued below: the character speaks once
        // for a poll, not once for each notice.
        addNotice(QStringLiteral("240301"));
        addNotice(QStringLiteral("240302"));
        media::AgentCharacter* merlin = m.Agent1->Characters(QStringLiteral("merlin"));
        QVERIFY(merlin);
        QVERIFY(!merlin->shown());

        m.tmrNotice_Timer();
        QVERIFY(pollsAnswered(m));
        QVERIFY(merlin->shown());
        // The first action is already running and the sentence waits behind it, so one is looked
        // for in running() and the other in queued().
        QCOMPARE(merlin->running(), QStringLiteral("Play announce"));
        QCOMPARE(merlin->queued(), QStringList{QStringLiteral("Speak You have discharge notice.")});
        // The sentence comes after the animation, so the check retries while the event loop runs.
        QTRY_COMPARE(fx.sound().spoken, QStringList{QStringLiteral("You have discharge notice.")});
        QVERIFY(m.tmrMerlin->isActive());
        QCOMPARE(m.tmrMerlin->interval(), 15000);
        QVERIFY(m.tmrNotice->isActive());
        QCOMPARE(m.tmrNotice->interval(), 60000);

        // The handler is called by hand instead of waiting for the 15000 ms interval.
        m.tmrMerlin_Timer(); // fifteen seconds later
        QTRY_COMPARE(fx.sound().spoken.size(), 2);

        // All cleared: the next poll stops and hides the character at once.
        m.tmrMerlin_Timer();
        // With no WHERE clause this clears both notices. An announcement has just been asked for,
        // so the poll has something to cut short.
        db().execute(QStringLiteral("UPDATE STATION..tbORDischargeNotice SET ClearedDate = ?"), {Clock::now()});
        m.tmrNotice_Timer();
        QVERIFY(pollsAnswered(m));
        QVERIFY(!merlin->shown());
        QVERIFY(merlin->running().isEmpty());
        QVERIFY(merlin->queued().isEmpty());
        QVERIFY(!m.tmrMerlin->isActive());
        // The announcements have stopped, but the poll goes on looking for new notices.
        QVERIFY(m.tmrNotice->isActive());
    }

    void noticeListThenPollAgain()
    {
        mdiORMenu& m = started();
        addNotice(QStringLiteral("240301"));
        QString cleared;
        auto saved = mdiORMenu::neighbours();
        // Stands in for the notice list: names the patient picked, and returns true for a choice
        // made.
        mdiORMenu::neighbours().dischargeNoticeList = [](QString& idNum) {
            idNum = QStringLiteral("240301");
            return true;
        };
        // Keeps the id it was given and clears that patient's notice in the table, so the
        // following poll finds none. It refers to a local of this test and must be replaced before
        // the test returns.
        mdiORMenu::neighbours().clearPatient = [&cleared](const QString& idNum) {
            cleared = idNum;
            db().execute(QStringLiteral("UPDATE STATION..tbORDischargeNotice SET ClearedDate = ? WHERE IdNum = ?"),
                         {Clock::now(), idNum});
        };
        m.tmrNotice_Timer();
        QVERIFY(pollsAnswered(m));
        media::AgentCharacter* merlin = m.Agent1->Characters(QStringLiteral("merlin"));
        QVERIFY(merlin->shown());
        // The double-click opens the list, clears the chosen patient and asks the notice poll
        // again, with no timer call from the test.
        emit merlin->DblClick(QStringLiteral("merlin"));
        // Put back straight after the click and before the checks that follow, since a failing one
        // returns at once.
        mdiORMenu::neighbours() = saved;
        QVERIFY(pollsAnswered(m));
        QCOMPARE(cleared, QStringLiteral("240301"));
        QVERIFY(!merlin->shown()); // nothing left after the clearing
        QVERIFY(!m.tmrMerlin->isActive());
    }

    void failingNoticePollStaysArmed()
    {
        mdiORMenu& m = started();
        // The procedure does not throw here; it answers with an empty record set. A count that is
        // missing altogether is treated as a failed poll, not as zero notices.
        ProcedureOverride broken(QStringLiteral("STATION..spOR_LoadDischargeNoticeCount"),
                                 [](Connection&, QVariantList&) -> RecordSet { return RecordSet(); });
        MessageScript ms;
        // Only the closing sentence is matched, whatever the error before it says. Two ticks fail
        // and one box is expected.
        ms.expectContaining(QStringLiteral("Please notify your IT department."), vbOK);
        for (int tick = 0; tick < 2; ++tick) {
            m.tmrNotice_Timer();
            QVERIFY(pollsAnswered(m));
        }
        ms.verifyDone();
        QVERIFY(m.tmrNotice->isActive());
    }

    void firstTickFinishesStartUp_data()
    {
        QTest::addColumn<bool>("notifyRevoked");
        QTest::newRow("revoked requests watched") << true;
        QTest::newRow("revoked requests not watched") << false;
    }
    void firstTickFinishesStartUp()
    {
        QFETCH(bool, notifyRevoked);
        if (notifyRevoked)
            fx.setSwitch(QStringLiteral("ORNotifyRevokedRequests"));
        // The revoked request exists in both cases, so in the second the button stays hidden
        // because of the switch and not for want of a row.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (StationID, RequestNum, RecordStatus, RevokeDate) VALUES ('OR', 'LB-9', 'R', ?)"),
                     {Clock::now()});
        mdiORMenu& m = started();
        MessageScript ms;
        // The first tick shows the splash window modally, and the script has to close it before
        // the handler can go on.
        ms.expectModal(QStringLiteral("frmSplash"), [](QDialog*) { return int(QDialog::Accepted); });
        m.Timer1_Timer();
        QVERIFY(pollsAnswered(m));
        ms.verifyDone();
        // The timer has done its work after one tick.
        QVERIFY(!m.Timer1->isActive());
        QVERIFY(form<frmSearch>().isLoaded());
        QVERIFY(m.tmrNotice->isActive());
        QCOMPARE(m.tmrRevokedRequests->isActive(), notifyRevoked);
        QCOMPARE(shown(m.cmdRevokedRequests), notifyRevoked);
    }

    void alertButtonsOpenTheirLists_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::newRow("schedule requests") << "cmdRequestSched"
                                           << "frmCommunicationSchedule"
                                           << "Requests for Operation Schedule";
        QTest::newRow("admissions") << "cmdAdmissions"
                                    << "frmAdmittedPatients"
                                    << "Admitted Patients w/ Scheduled Operation";
        QTest::newRow("verified results") << "cmdCommunication"
                                          << "frmAutoPrint"
                                          << "Verified Results";
        QTest::newRow("panic values") << "cmdPanicLab"
                                      << "frmPanicValues"
                                      << "Laboratory Results with Panic Values";
        // The panic text opens the same window as the panic button, under the same caption.
        QTest::newRow("panic text") << "txtPanic"
                                    << "frmPanicValues"
                                    << "Laboratory Results with Panic Values";
        QTest::newRow("revoked requests") << "cmdRevokedRequests"
                                          << "frmRevokedRequests"
                                          << "Revoked Requests Monitoring";
    }
    void alertButtonsOpenTheirLists()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        // Gives the schedule window a request to list, whichever button the row is for.
        addScheduleRequest(QStringLiteral("OR-2"));
        // The verified-results window shows only while a result waits.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseResultsAutoPrint (StationID, IdNum, DepartmentID, RequestNum, ExamName,"
                                    " VerifiedDate) VALUES ('OR', '240301', 'LB', 'LB-1', 'CBC', ?)"),
                     {Clock::now()});
        mdiORMenu& m = started();
        MessageScript ms;
        // Starts at -1 to show that the window's handler never ran; the handler sets 1 if the
        // window holds a grid and 0 if it does not.
        int rows = -1;
        ms.expectModal(window, [&rows](QDialog* dlg) {
              rows = dlg->findChild<FlexGrid*>() ? 1 : 0;
              return int(QDialog::Rejected);
          }).withTitle(caption);
        // The text is not a QToolButton, so the look-up below would not find it; its click handler
        // is called instead.
        if (button == QLatin1String("txtPanic"))
            m.txtPanic_Click();
        else
            m.window()->findChild<QToolButton*>(button)->click();
        ms.verifyDone();
        QCOMPARE(rows, 1);
    }

    void labResultsButtonOpensItsListModeless()
    {
        fx.setSwitch(QStringLiteral("EnableLabResultRelease"));
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLabResultRelease (StationID, IdNum, ExamName, ReleaseDate) VALUES ('OR', '240301', 'CBC', ?)"),
                     {Clock::now()});
        mdiORMenu& m = started();
        // Expects no modal window, so the list must open beside the main window without blocking
        // it.
        MessageScript ms;
        m.cmdLabHasResults->click();
        QVERIFY(pollsAnswered(m));
        ms.verifyDone();
        QVERIFY(form<frmForLabRelease>().isLoaded());
        QVERIFY(m.tmrLabResults->isActive());
        QVERIFY(shown(m.cmdLabHasResults));
    }

    void demoRowsRaiseEveryAlert()
    {
        hospitaldb::loadDemoPolls(testdb::owner());
        // The admissions button is raised for this client, as confirmedAdmissionsForXQ shows.
        fx.setClient(QStringLiteral("XQ"));
        for (const char* key : {"EnableLabResultRelease", "ORShowLBAbnormal", "ORNotifyRevokedRequests"})
            fx.setSwitch(QString::fromLatin1(key));
        mdiORMenu& m = started();
        // These three are asked by hand. The panic and lab-result polls are not, so with their
        // switches on the start must have asked them.
        m.tmrComm_Timer();
        m.tmrRevokedRequests_Timer();
        m.tmrNotice_Timer();
        QVERIFY(pollsAnswered(m));
        for (QWidget* w : {static_cast<QWidget*>(m.cmdRequestSched), static_cast<QWidget*>(m.cmdAdmissions),
                           static_cast<QWidget*>(m.cmdRevokedRequests), static_cast<QWidget*>(m.cmdCommunication),
                           static_cast<QWidget*>(m.cmdPanicLab), static_cast<QWidget*>(m.txtPanic),
                           static_cast<QWidget*>(m.cmdLabHasResults)})
            QVERIFY2(shown(w), qPrintable(w->objectName()));
        QVERIFY(m.Agent1->Characters(QStringLiteral("merlin"))->shown());
    }

    void scheduleButtonReopensWhenTheScheduleWasSeen()
    {
        addScheduleRequest(QStringLiteral("OR-3"));
        mdiORMenu& m = started();
        MessageScript ms;
        // The first window sets the flag as it closes, which makes the click's handler open the
        // window a second time.
        ms.expectModal(QStringLiteral("frmCommunicationSchedule"), [](QDialog*) {
            gSchedRequestSeen = true; // the user went on to the schedule window
            return int(QDialog::Rejected);
        });
        // This one leaves the flag alone, and no third window is expected, so the reopening has to
        // end here.
        ms.expectModal(QStringLiteral("frmCommunicationSchedule"), [](QDialog*) { return int(QDialog::Rejected); });
        m.cmdRequestSched->click();
        ms.verifyDone();
        // The handler clears the flag itself, or a later click would reopen the window without
        // cause.
        QVERIFY(!gSchedRequestSeen);
    }
};

// Supplies main() with a QApplication, which the widgets need. The class is declared in this
// source file, so its generated meta-object code is included below.
QTEST_MAIN(TestPolls)
#include "test_polls.moc"
