// Late charges and another workstation at the same moment (PostgreSQL):
// the save's room check holds the patient's row for the update the save
// makes of it, so a transfer under way at the check is waited for and
// refuses the save; and two workstations saving late charges on one
// patient at once queue, one after the other, each posting its own.
#include "receivables_fixture.h"
#include "shared/roomtransferwhile.h"

#include "hospitaldb/approle.h"
#include "support/testowner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

using namespace receivablesfixture;
using namespace roomtransferwhile;

namespace {

// Set in the environment of the second workstation: this program run again,
// on the first one's database (as the program and as its owner), with the
// folder where the two meet.
const char kPeerDatabase[] = "QUILLMERE_TEST_PEER_DATABASE";
const char kPeerOwner[] = "QUILLMERE_TEST_PEER_OWNER";
const char kMeetingFolder[] = "QUILLMERE_TEST_MEETING_FOLDER";

// The line each workstation saves: the pharmacy's vials, one by the first,
// two by the second.
void putVials(frmRecievable& f, int quantity)
{
    const QString q = QString::number(quantity);
    const QString amount = QString::number(350 * quantity);
    putLine(f, 1, {"PH", "1001", "CEFAZOLIN", q, "350", amount, "PH1", "", "", amount});
}

// Waits for a file the other workstation makes.
bool appears(const QString& path, int withinMs)
{
    QDeadlineTimer limit(withinMs);
    while (!QFile::exists(path) && !limit.hasExpired())
        QThread::msleep(20);
    return QFile::exists(path);
}

void touch(const QString& path)
{
    QFile f(path);
    (void)f.open(QIODevice::WriteOnly);
}

} // namespace

class TestReceivableRoomLock : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        receivablesfixture::start();
        SKIP_UNLESS_POSTGRES();
    }
    void cleanup() { Forms::destroyAll(); }

    // The transfer has updated the patient's row and commits once the
    // check is seen waiting for it: the check then sees 302 and refuses; no
    // line, the slip's number back, the late-charges flag as it was.
    void transferUnderWayAtTheCheck()
    {
        addRoom302();
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        putLine(f, 1, {"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1", "", "", "350"});
        saveWhileTheWardTransfers(f.Command1(0), ms,
                                  QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department "
                                                 "Code and the Item Code of the Procedure/Item.\n\rDo you want to proceed in saving "
                                                 "these charge(s)?"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard")), 0);
        QCOMPARE(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")), 1234);
        QCOMPARE(count(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {kIdNum}), 1);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgItem), QStringLiteral("1001"));
        QCOMPARE(f.txtRoom->text(), QStringLiteral("302"));
    }

    // Two workstations save late charges on the one patient at once: this
    // one's save holds its COMMIT on the wire (its room check has locked the
    // patient's row) while the second presses Save. The second is seen on
    // the server waiting for a row lock of the first's transaction, not
    // failing with a deadlock; both end, each posted once under a slip of
    // its own, and the late-charges flag is cleared.
    void twoSavesOnOnePatient()
    {
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        putVials(f, 1);
        QTemporaryDir meeting;
        QVERIFY(meeting.isValid());
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kPeerDatabase), testdb::spec());
        env.insert(QString::fromLatin1(kPeerOwner), testdb::ownerSpec());
        env.insert(QString::fromLatin1(kMeetingFolder), meeting.path());
        second.setProcessEnvironment(env);
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(QCoreApplication::applicationFilePath(), {});
        const auto ended = qScopeGuard([&second] {
            if (second.state() != QProcess::NotRunning) {
                second.kill();
                second.waitForFinished(5000);
            }
        });
        QVERIFY2(appears(meeting.filePath(QStringLiteral("ready")), 60000), second.readAll().constData());

        qlonglong waiter = 0;
        QString waitedOn;
        {
            CommitHeldAtTheCheck held([&](qlonglong save) {
                touch(meeting.filePath(QStringLiteral("go")));
                try {
                    Connection watch(QStringLiteral("pairwatch"));
                    watch.connect(testdb::spec());
                    QDeadlineTimer limit(10000);
                    while (waiter == 0 && !limit.hasExpired()) {
                        const RecordSet rs = watch.open(
                            QStringLiteral("SELECT a.pid, (SELECT string_agg(DISTINCT l.relation::regclass::text, ', ') FROM pg_locks l "
                                           "WHERE l.pid = a.pid AND l.locktype = 'tuple') FROM pg_stat_activity a "
                                           "WHERE a.wait_event_type = 'Lock' AND ? = ANY(pg_blocking_pids(a.pid))"),
                            {save});
                        if (!rs.Eof()) {
                            waiter = rs.Fields(0).toLongLong();
                            waitedOn = rs.Fields(1).toString();
                        } else {
                            std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        }
                    }
                    watch.close();
                } catch (const std::exception& e) {
                    waitedOn = QString::fromUtf8(e.what());
                }
            });
            expectSave(ms);
            QTest::mouseClick(f.Command1(0), Qt::LeftButton);
            ms.verifyDone();
            held.finish();
        }
        QVERIFY2(second.waitForFinished(60000), "the second workstation did not end");
        const QString out = QString::fromUtf8(second.readAll());
        QVERIFY2(second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0, qPrintable(out));
        QVERIFY2(waiter != 0, qPrintable(QStringLiteral("the second save was never seen waiting for the first's lock: ") + waitedOn + out));
        qInfo("the second workstation's session %lld waited for a row lock of the first's transaction (on %s)", waiter, qPrintable(waitedOn));

        // Each posted once, under a slip of its own; nothing lost.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND ItemID = '1001'"), {kIdNum}), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT RefNum) FROM INVENTORY..tbInvStockCard WHERE IdNum = ?"), {kIdNum}), 2);
        QCOMPARE(count(QStringLiteral("SELECT SUM(Quantity) FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND ItemID = '1001'"), {kIdNum}), 3);
        QCOMPARE(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")), 1236);
        QCOMPARE(count(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {kIdNum}), 0);
    }
};

// The second workstation of twoSavesOnOnePatient: on the first one's
// database it opens the patient's late charges, enters its line, tells it
// is ready and presses Save when told to.
class SecondWorkstation : public QObject {
    Q_OBJECT

private slots:
    void savesOnThePatient()
    {
        // The program's state as the first one's, then its database: the
        // log-in's session opened there.
        receivablesfixture::start();
        db().close();
        db().connect(qEnvironmentVariable(kPeerDatabase));
        Connection owner(QStringLiteral("peerowner"));
        owner.connect(qEnvironmentVariable(kPeerOwner));
        hospitaldb::openSessionAsOwner(owner, QStringLiteral("NURSE01"));
        owner.close();
        const QDir meeting(qEnvironmentVariable(kMeetingFolder));
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        putVials(f, 2);
        touch(meeting.filePath(QStringLiteral("ready")));
        QVERIFY2(appears(meeting.filePath(QStringLiteral("go")), 60000), "the first workstation never said go");
        expectSave(ms);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (qEnvironmentVariableIsSet(kPeerDatabase)) {
        SecondWorkstation second;
        return QTest::qExec(&second, argc, argv);
    }
    TestReceivableRoomLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_receivableroomlock.moc"
