// Saves whose commit answer is lost: the connection is cut right after the
// save's COMMIT reached the server (a server restart, a network fault). The
// connection asks the server afterwards what became of the transaction; the
// windows go on as after a save that landed and never post it twice, and
// where the server cannot be asked they say so and post nothing more until
// opened again. A write outside any transaction is never run twice either.
// PostgreSQL only: a file on this machine has no lost answers.
#include "assessments/assessments_fixture.h"
#include "assessments/frmCashAssessment.h"
#include "hospitaldb/approle.h"
#include "platform/ui/savingwindow.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "receivables/frmCashCM.h"
#include "receivables/frmReturn.h"
#include "receivables/receivables_fixture.h"
#include "shared/modReports.h"
#include "support/cutproxy.h"
#include "support/testgroup.h"
#include "support/testowner.h"
#include "support/testuser.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QThread>

namespace {

enum class Window { Return,
                    CashAssessment,
                    Charge,
                    CreditMemo };

const QString kInDoubt = QStringLiteral("it cannot be known yet whether the save reached the database");
const QString kRefusedAgain = QStringLiteral("It cannot be known yet whether the last save of this window reached the database");

// What the database holds, read by the owner beside the cut connection.
int ownerCount(const QString& sql)
{
    return testdb::owner().scalar(sql).toInt();
}

int logRows(Connection& c = testdb::owner())
{
    return c.scalar(QStringLiteral("select count(*) from STATION..tbStationLogs")).toInt();
}

void insertLog(const QString& id)
{
    db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum) values (?)"), {id});
}

int counter()
{
    return testdb::owner().scalar(QStringLiteral("select CreditMemo from INVENTORY..tbInvCreditMemoCounter")).toInt();
}

void countOne()
{
    db().execute(QStringLiteral("UPDATE INVENTORY..tbInvCreditMemoCounter SET CreditMemo = CreditMemo + 1"));
}

// The posts each window makes, counted in the table its save writes.
int posts(Window w)
{
    switch (w) {
    case Window::Return:
        return ownerCount(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo WHERE ItemID = '1001'"));
    case Window::CashAssessment:
        return ownerCount(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE ItemID = '1001'"));
    case Window::Charge:
        return ownerCount(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE ItemID = '1001' AND Quantity = 2"));
    case Window::CreditMemo:
        return ownerCount(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashCMAdvise WHERE ItemID = '1001'"));
    }
    return -1;
}

// The table each window's save inserts its lines into: the COMMIT cut is the one after it.
QByteArray savedInto(Window w)
{
    switch (w) {
    case Window::Return:
        return "billing.tbbilladjustinfo";
    case Window::CashAssessment:
        return "billing.tbcashassessment";
    case Window::Charge:
        return "inventory.tbinvstockcard";
    case Window::CreditMemo:
        return "billing.tbcashcmadvise";
    }
    return QByteArray();
}

// A paid line of a cash assessment under an official receipt, for the credit memo.
void paidLine(Connection& c = db(), bool first = true)
{
    if (first)
        c.execute(QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (1000, 7)"));
    c.execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                             "TransDate, RecordStatus, UserID, PatientName, Description, AssessType, StationID) "
                             "VALUES (?, ?, 'OR0501', 'PH', '1001', 2, 250, ?, 'G', 'NURSE01', 'DELA CRUZ, JUAN', "
                             "'CEFAZOLIN 1 G VIAL', 'O', 'OR')"),
              {chargesfixture::kIdNum, chargesfixture::kHospNum, QDateTime(QDate(2026, 12, 11), QTime(10, 0))});
    if (first)
        c.execute(QStringLiteral("INSERT INTO BILLING..tbCashReceipt (ORNumber, RefNum, IDNum, ReceiptDate, Cashier) "
                                 "VALUES ('0012345', 'OR0501', ?, ?, 'CASH01')"),
                  {chargesfixture::kIdNum, QDateTime(QDate(2026, 12, 11), QTime(11, 0))});
}

void setUp(Window w)
{
    switch (w) {
    case Window::Return:
        receivablesfixture::start();
        rightsfixture::setRights(QStringLiteral("NURSE01"), QStringLiteral("|1|"));
        receivablesfixture::issueUnderC0100O();
        // A return reaches an account Billing has not closed.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IdNum = ?"), {chargesfixture::kIdNum});
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvCreditMemoCounter (CreditMemo, AdjustmentSlip) VALUES (100, 1)"));
        break;
    case Window::CashAssessment:
    case Window::Charge:
        assessfixture::start();
        break;
    case Window::CreditMemo:
        receivablesfixture::start();
        paidLine();
        break;
    }
}

// A slip printed directly goes to the PDF folder on a workstation without a printer.
void expectPrinted(MessageScript& ms)
{
    if (QPrinterInfo::defaultPrinter().isNull())
        ms.expectContaining(QStringLiteral("No printer is installed. The report was saved as "), vbOK);
}

// Opens the window on the patient and enters one line of two vials, as a user does.
QPushButton* openWithALine(Window w, MessageScript& ms)
{
    switch (w) {
    case Window::Return: {
        frmReturn& f = form<frmReturn>();
        f.isCSRMode = false;
        f.PatientID = chargesfixture::kIdNum;
        f.ReturnOrAdjustment = 1;
        f.Load();
        f.window()->show();
        f.flexMSEntry->setRow(1);
        f.flexMSEntry->setCol(retCode);
        ms.expectModal(QStringLiteral("frmIssuedMedicines"), [](QDialog* dlg) {
            auto* grid = dlg->findChild<FlexGrid*>(QStringLiteral("grdIssued"));
            for (int r = 1; r < grid->Rows(); ++r)
                if (grid->TextMatrix(r, 1) == QLatin1String("1001"))
                    grid->setRow(r);
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(f.cmdEntry, Qt::LeftButton);
        f.txtEntry->selectAll();
        QTest::keyClicks(f.txtEntry, QStringLiteral("2"));
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
        return f.cmdPrintSave;
    }
    case Window::CashAssessment: {
        Show_CashAssessment(assessfixture::patient());
        frmCashAssessment& f = form<frmCashAssessment>();
        assessfixture::typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        return f.Command1(0);
    }
    case Window::Charge: {
        frmCharge& f = chargesfixture::open();
        chargesfixture::enter(f, QStringLiteral("PH"));
        chargesfixture::enter(f, QStringLiteral("1001"));
        chargesfixture::enter(f, QStringLiteral("2"));
        return f.Command1(0);
    }
    case Window::CreditMemo: {
        frmCashCM& f = form<frmCashCM>();
        f.IdNum = chargesfixture::kIdNum;
        f.Patient = QStringLiteral("DELA CRUZ, JUAN");
        f.ORNumber = QStringLiteral("0012345");
        f.Load();
        f.window()->show();
        FlexGrid& g = *f.mshFlexCashCM;
        // The last line: one credited before stays listed above it.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(g.Rows() - 1, ccmDescription).center());
        return f.lblExit1;
    }
    }
    return nullptr;
}

Form& windowOf(Window w)
{
    switch (w) {
    case Window::Return:
        return form<frmReturn>();
    case Window::CashAssessment:
        return form<frmCashAssessment>();
    case Window::Charge:
        return form<frmCharge>();
    case Window::CreditMemo:
        break;
    }
    return form<frmCashCM>();
}

// The questions of a save, up to the point where it is written.
void expectSave(Window w, MessageScript& ms)
{
    switch (w) {
    case Window::Return:
    case Window::CreditMemo:
        break;
    case Window::CashAssessment:
        ms.expect(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department Code and "
                                 "the Item Code of the Procedure/Item.\n\rDo you want to proceed in saving these charge(s)?"),
                  QStringLiteral("Important Message"), vbInformation | vbYesNo, vbYes);
        break;
    case Window::Charge:
        ms.expect(QStringLiteral("Please verify that the items entered are true and correct. \n\rDo you want to proceed in saving "
                                 "these charges?"),
                  vbYes);
        break;
    }
    chargesfixture::signAs(ms, QStringLiteral("NURSE01"));
}

// What the window says after a save that landed.
void expectLanded(Window w, MessageScript& ms)
{
    switch (w) {
    case Window::Return:
        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [](QDialog*) { return 0; });
        break;
    case Window::CashAssessment:
        break;
    case Window::Charge:
        ms.expect(QStringLiteral("Print Charge Slip! [YES] Preprinted Form [NO] Blank Paper"), vbNo);
        break;
    case Window::CreditMemo:
        ms.expect(QStringLiteral("Item(s) Successfully Saved."), QStringLiteral("Notification"), vbInformation, vbOK);
        expectPrinted(ms);
        break;
    }
}

// The window shows that the save landed: it started afresh on a new number,
// or lists the line as posted.
void verifyLanded(Window w)
{
    switch (w) {
    case Window::Return:
        QCOMPARE(form<frmReturn>().lblPatInfo(5)->text(), QStringLiteral(" CM000101"));
        QCOMPARE(form<frmReturn>().flexMSEntry->TextMatrix(1, retCode), QString());
        break;
    case Window::CashAssessment:
        QCOMPARE(form<frmCashAssessment>().Last_AssessmentNumber(), QStringLiteral("OR501"));
        QCOMPARE(form<frmCashAssessment>().mshflexEntry->TextMatrix(1, asDept), QString());
        break;
    case Window::Charge:
        QCOMPARE(form<frmCharge>().mshflexEntry->TextMatrix(1, chgDept), QString());
        QCOMPARE(form<frmCharge>().MSHFlexList->TextMatrix(1, pstItem), QStringLiteral("1001"));
        break;
    case Window::CreditMemo:
        QCOMPARE(form<frmCashCM>().mshFlexCashCM->TextMatrix(1, ccmAdviseNum), QStringLiteral("OR7"));
        break;
    }
}

// One of the windows above, as the saving-window tables drive theirs.
class TableWindow : public savingwindow::SavingWindow {
public:
    explicit TableWindow(Window w) : m_w(w) { }
    void setUp() override { ::setUp(m_w); }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(attempt);
        QWidget* save = openWithALine(m_w, ms);
        // The charge screen shows as the chart opens it.
        if (!windowOf(m_w).window()->isVisible())
            windowOf(m_w).Show();
        return save;
    }
    void asks(MessageScript& ms) override { expectSave(m_w, ms); }
    void landed(MessageScript& ms) override { expectLanded(m_w, ms); }
    Form& window() override { return windowOf(m_w); }
    int posts() override { return ::posts(m_w); }
    QByteArray writes() override { return savedInto(m_w); }

private:
    Window m_w;
};

} // namespace

class TestCommitInDoubt : public QObject {
    Q_OBJECT
private slots:
    // Most rows wait for the server to end what a cut left: CTest runs the
    // program in groups side by side (tests/CMakeLists.txt).
    void init()
    {
        if (!testgroup::takes(testgroup::ofCurrentTest()))
            QSKIP("another group of this program runs it");
        if (!testdb::isPostgres())
            QSKIP("PostgreSQL only (set QUILLMERE_TEST_DATABASE)");
        testdb::fresh();
    }
    void cleanup()
    {
        if (testdb::isPostgres())
            hospitaldb::limitOrphanedSessions(testdb::owner(), testdb::appRole());
        Forms::destroyAll();
        gReport.reset();
        Clock::reset();
    }

    // The transaction's fate, asked of the server after the cut: kept, the
    // commit returns as any commit does; never reached, nothing was saved and
    // the user may save again; the server gone, the user is told that no one
    // can know yet, in words, with a failure of its own kind.
    void lostAnswerIsResolved_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("serverBack");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("message"); // "" for none
        QTest::newRow("kept by the server") << int(CutProxy::Cut::AfterCommitReached) << true << 1 << QString();
        QTest::newRow("never reached the server")
            << int(CutProxy::Cut::BeforeCommitReached) << true << 0
            << QStringLiteral("The connection to the database was lost while saving, and the database did not keep the save: "
                              "nothing was saved. Please try again.");
        QTest::newRow("server not back") << int(CutProxy::Cut::AfterCommitReached) << false << 1
                                         << QStringLiteral("The connection to the database was lost while saving, and it cannot be "
                                                           "known yet whether the save reached the database. Please do not enter it "
                                                           "again: close this window, open it again once the database can be "
                                                           "reached, and check what was saved.");
    }
    void lostAnswerIsResolved()
    {
        QFETCH(int, cut);
        QFETCH(bool, serverBack);
        QFETCH(int, kept);
        QFETCH(QString, message);
        CutProxy proxy;
        ThroughProxy via(proxy);
        testuser::openSession();
        QString said;
        bool inDoubt = false;
        try {
            proxy.cutAtNextCommit(CutProxy::Cut(cut), !serverBack, "station.tbstationlogs");
            Transaction t;
            insertLog(QStringLiteral("saved once"));
            t.commit();
        } catch (const CommitInDoubt& e) {
            inDoubt = true;
            said = e.Description();
        } catch (const DbError& e) {
            said = e.Description();
        }
        QVERIFY(proxy.cutDone());
        QCOMPARE(said, message);
        QCOMPARE(inDoubt, !serverBack);
        QCOMPARE(logRows(), kept);
        QCOMPARE(db().transactionDepth(), 0);
        // The next save goes through once the server is back, in the log-in's session.
        proxy.refuseNewConnections(false);
        {
            Transaction t;
            insertLog(QStringLiteral("next"));
            t.commit();
        }
        QCOMPARE(logRows(), kept + 1);
    }

    // The COMMIT's answer lost while the answers of the statements before
    // it in its flight (a rolled-back level's ROLLBACK TO SAVEPOINT, whose
    // tag is ROLLBACK, among them) are on their way and reach the proxy
    // first, and the COMMIT itself takes a second: the cut is made on the
    // COMMIT's own answer, once the server has carried it out, never on an
    // earlier one. At COMMIT a deferred check sends a long warning, which
    // sends on what the server had written before it, then waits.
    void lostAnswerIsTheCommitsOwn()
    {
        constexpr int kCommitTakesMs = 1000;
        Connection& owner = testdb::owner();
        owner.execute(QStringLiteral("DROP SCHEMA IF EXISTS qmtest_commitwait CASCADE"));
        owner.execute(QStringLiteral("CREATE SCHEMA qmtest_commitwait"));
        owner.execute(QStringLiteral("CREATE TABLE qmtest_commitwait.waits (id int)"));
        owner.execute(QStringLiteral("CREATE FUNCTION qmtest_commitwait.wait() RETURNS trigger LANGUAGE plpgsql AS "
                                     "'BEGIN RAISE WARNING ''%'', repeat(''.'', 20000); PERFORM pg_sleep(%1); RETURN NULL; END'")
                          .arg(kCommitTakesMs / 1000.0));
        owner.execute(QStringLiteral("CREATE CONSTRAINT TRIGGER waits AFTER INSERT ON qmtest_commitwait.waits DEFERRABLE INITIALLY DEFERRED "
                                     "FOR EACH ROW EXECUTE FUNCTION qmtest_commitwait.wait()"));
        owner.execute(QStringLiteral("GRANT USAGE ON SCHEMA qmtest_commitwait TO %1").arg(testdb::appRole()));
        owner.execute(QStringLiteral("GRANT SELECT, INSERT ON qmtest_commitwait.waits TO %1").arg(testdb::appRole()));
        const auto dropped = qScopeGuard([&owner] { owner.execute(QStringLiteral("DROP SCHEMA IF EXISTS qmtest_commitwait CASCADE")); });
        CutProxy proxy;
        ThroughProxy via(proxy);
        testuser::openSession();
        proxy.cutAtNextCommit(CutProxy::Cut::AfterCommitReached, false, "station.tbstationlogs");
        qint64 committing = 0;
        try {
            Transaction t;
            db().execute(QStringLiteral("INSERT INTO qmtest_commitwait.waits (id) VALUES (?)"), {1});
            {
                Transaction level;
                insertLog(QStringLiteral("undone"));
                level.rollback();
            }
            db().post(QStringLiteral("insert into STATION..tbStationLogs (Idnum) values (?)"), {QStringLiteral("kept")});
            committing = QDeadlineTimer::current().deadline();
            t.commit();
        } catch (const DbError& e) {
            QFAIL(qPrintable(e.Description()));
        }
        const CutProxy::Report r = proxy.report();
        QVERIFY(r.done);
        // The COMMIT was carried out, and its own answer was the one lost:
        // the cut came once the COMMIT had taken its second.
        QCOMPARE(logRows(), 1);
        QCOMPARE(ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Idnum = 'kept'")), 1);
        QCOMPARE(ownerCount(QStringLiteral("SELECT COUNT(*) FROM qmtest_commitwait.waits")), 1);
        QVERIFY2(r.cutAtMs - committing >= kCommitTakesMs,
                 qPrintable(QStringLiteral("cut %1 ms after the COMMIT left, on the answer tagged %2").arg(r.cutAtMs - committing).arg(QString::fromLatin1(r.answerTag))));
        QCOMPARE(r.answerTag, QByteArray("COMMIT"));
        QCOMPARE(r.answersBefore, 3); // ROLLBACK TO SAVEPOINT, RELEASE SAVEPOINT, the post
    }

    // A save left in doubt is asked about again before the next write: the
    // server may tell its fate, may no longer know it (too long ago: over
    // either way), or may not be reached while it is asked, when the write
    // is refused in words and nothing is written. Asked inside a transaction
    // that has reached the server (a locked read before the write), the
    // lost connection is that transaction's, and says so.
    void doubtIsAskedBeforeTheNextWrite_data()
    {
        QTest::addColumn<QString>("answer"); // what the question meets
        QTest::addColumn<bool>("inTransaction");
        QTest::addColumn<QString>("said");
        const QString refused = QStringLiteral("It cannot be known yet whether an earlier save reached the database, so this was not "
                                               "saved. Please try again in a moment.");
        QTest::newRow("the server tells") << QStringLiteral("committed") << false << QString();
        QTest::newRow("the server no longer knows") << QStringLiteral("null") << false << QString();
        QTest::newRow("the connection is lost while asking") << QStringLiteral("lost") << false << refused;
        QTest::newRow("the connection is lost while asking, in a transaction under way")
            << QStringLiteral("lost") << true << QStringLiteral("The connection to the database was lost; the change was not saved. Please try again.");
    }
    void doubtIsAskedBeforeTheNextWrite()
    {
        QFETCH(QString, answer);
        QFETCH(bool, inTransaction);
        QFETCH(QString, said);
        const bool written = said.isEmpty();
        CutProxy proxy;
        ThroughProxy via(proxy);
        testuser::openSession();
        proxy.cutAtNextCommit(CutProxy::Cut::AfterCommitReached, true, "station.tbstationlogs");
        QVERIFY_THROWS_EXCEPTION(CommitInDoubt, insertLog(QStringLiteral("in doubt")));
        QCOMPARE(logRows(), 1);
        if (answer == QLatin1String("null")) {
            // The server's answer for a transaction too old to know, for
            // this session only: a function of the same name ahead of the
            // server's own.
            Connection& owner = testdb::owner();
            owner.execute(QStringLiteral("CREATE SCHEMA IF NOT EXISTS qmtest_forgot"));
            owner.execute(QStringLiteral("CREATE OR REPLACE FUNCTION qmtest_forgot.txid_status(bigint) RETURNS text LANGUAGE sql AS 'SELECT NULL::text'"));
            // Put ahead of the server's own by a call the reconnect makes again.
            owner.execute(QStringLiteral("CREATE OR REPLACE FUNCTION qmtest_forgot.use_path(text) RETURNS integer LANGUAGE sql "
                                         "AS 'SELECT 1 FROM pg_catalog.set_config(''search_path'', $1, false)'"));
            owner.execute(QStringLiteral("GRANT USAGE ON SCHEMA qmtest_forgot TO %1").arg(testdb::appRole()));
            const QString path = owner.scalar(QStringLiteral("SELECT current_setting('search_path')")).toString();
            keepSessionCall(db(), QStringLiteral("qmtest_forgot.use_path(text)"), QStringLiteral("qmtest_forgot, pg_catalog, ") + path);
        }
        if (answer == QLatin1String("lost")) {
            // Back for the question only, which is cut as it reaches the server.
            proxy.cutAtNextCommit(CutProxy::Cut::AfterStatementReached, true, "txid_status");
        }
        proxy.refuseNewConnections(false);
        QString refused;
        try {
            if (inTransaction) {
                Transaction t;
                db().openLocked(QStringLiteral("select IdNum from PATIENT_DATA..tbPatient"));
                insertLog(QStringLiteral("next"));
                t.commit();
            } else {
                insertLog(QStringLiteral("next"));
            }
        } catch (const InDoubtRefusal& e) {
            refused = e.Description();
        } catch (const DbError& e) {
            refused = inTransaction ? e.Description() : QStringLiteral("not refused: ") + e.Description();
        }
        keepSessionCall(db(), QStringLiteral("qmtest_forgot.use_path(text)"), QString());
        QCOMPARE(logRows(), written ? 2 : 1);
        QCOMPARE(refused, said);
        QCOMPARE(db().transactionDepth(), 0);
    }

    // A write outside any transaction whose answer is lost, or whose own
    // commit's answer is, is never run a second time: it is kept once, or
    // the user reads that nothing was saved, or that it cannot be known.
    void writeAloneRunsOnce_data()
    {
        QTest::addColumn<bool>("audit"); // an audit row, or a counter's step
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("serverBack");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("message"); // "" for none
        const QString notSaved = QStringLiteral("The connection to the database was lost; the change was not saved. Please try again.");
        for (const bool audit : {true, false}) {
            const QByteArray what = audit ? "audit row" : "counter";
            QTest::newRow((what + ", its answer lost").constData()) << audit << int(CutProxy::Cut::AfterStatementReached) << true << 0 << notSaved;
            QTest::newRow((what + ", its commit's answer lost").constData()) << audit << int(CutProxy::Cut::AfterCommitReached) << true << 1 << QString();
            QTest::newRow((what + ", server not back").constData()) << audit << int(CutProxy::Cut::AfterCommitReached) << false << 1 << kInDoubt;
        }
    }
    void writeAloneRunsOnce()
    {
        QFETCH(bool, audit);
        QFETCH(int, cut);
        QFETCH(bool, serverBack);
        QFETCH(int, kept);
        QFETCH(QString, message);
        testdb::owner().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvCreditMemoCounter (CreditMemo, AdjustmentSlip) VALUES (100, 1)"));
        CutProxy proxy;
        ThroughProxy via(proxy);
        testuser::openSession();
        auto changed = [&] { return audit ? logRows() : counter() - 100; };
        QString said;
        try {
            proxy.cutAtNextCommit(CutProxy::Cut(cut), !serverBack, audit ? "station.tbstationlogs" : "inventory.tbinvcreditmemocounter");
            if (audit)
                insertLog(QStringLiteral("once"));
            else
                countOne();
        } catch (const DbError& e) {
            said = e.Description();
        }
        QVERIFY(proxy.cutDone());
        QVERIFY2(message.isEmpty() ? said.isEmpty() : said.contains(message), qPrintable(said));
        QCOMPARE(changed(), kept);
        QCOMPARE(db().transactionDepth(), 0);
        // The next write goes through once the server is back, once.
        proxy.refuseNewConnections(false);
        if (audit)
            insertLog(QStringLiteral("next"));
        else
            countOne();
        QCOMPARE(changed(), kept + 1);
    }

    // The server still holds the transaction whose commit never reached it
    // (the network failed between the two). Where the server ends such a
    // transaction after its limit, the commit waits past that limit and
    // answers that nothing was kept. Where
    // it has no limit, no one can tell yet whether it will be kept, so every
    // post is refused in words, and reads go on; once the server has ended
    // it, posts go through again.
    void heldTransactionIsWaitedFor_data()
    {
        QTest::addColumn<int>("limitSeconds"); // the server's limit for an idle transaction; 0: none
        QTest::newRow("the server ends it") << 2;
        QTest::newRow("the server has no limit") << 0;
        // The window is not held for a minute: past the cap the save is in doubt.
        QTest::newRow("the server's limit is past the cap") << 60;
    }
    void heldTransactionIsWaitedFor()
    {
        QFETCH(int, limitSeconds);
        QCOMPARE(hospitaldb::limitOrphanedSessions(testdb::owner(), testdb::appRole(), limitSeconds), QString());
        CutProxy proxy;
        ThroughProxy via(proxy);
        QCOMPARE(db().serverIdleLimitMs(), limitSeconds * 1000);
        testuser::openSession();
        proxy.holdServerSides(true);
        proxy.cutAtNextCommit(CutProxy::Cut::BeforeCommitReached, false, "station.tbstationlogs");
        QElapsedTimer waited;
        waited.start();
        QString said;
        bool inDoubt = false;
        try {
            Transaction t;
            insertLog(QStringLiteral("held"));
            t.commit();
        } catch (const CommitInDoubt& e) {
            inDoubt = true;
            said = e.Description();
        } catch (const DbError& e) {
            said = e.Description();
        }
        QVERIFY(proxy.cutDone());
        QCOMPARE(logRows(), 0);
        QVERIFY2(waited.elapsed() < Connection::kLostCommitCapMs + 5000, qPrintable(QString::number(waited.elapsed())));
        if (limitSeconds > 0 && limitSeconds * 1000 + Connection::kServerDecisionMarginMs <= Connection::kLostCommitCapMs) {
            QVERIFY2(!inDoubt, qPrintable(said));
            QCOMPARE(said, QStringLiteral("The connection to the database was lost while saving, and the database did not keep the "
                                          "save: nothing was saved. Please try again."));
            QVERIFY(waited.elapsed() >= limitSeconds * 1000 - 500);
            insertLog(QStringLiteral("again"));
            QCOMPARE(logRows(), 1);
            return;
        }
        QVERIFY2(inDoubt, qPrintable(said));
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from STATION..tbStationLogs")).toInt(), 0);
        try {
            insertLog(QStringLiteral("meanwhile"));
            QFAIL("a post went through while a save was in doubt");
        } catch (const InDoubtRefusal& e) {
            QCOMPARE(e.Description(), QStringLiteral("It cannot be known yet whether an earlier save reached the database, so this "
                                                     "was not saved. Please try again in a moment."));
        }
        QCOMPARE(logRows(), 0);

        proxy.dropHeldServerSides();
        QDeadlineTimer patience(10000);
        for (bool posted = false; !posted;) {
            try {
                insertLog(QStringLiteral("after"));
                posted = true;
            } catch (const InDoubtRefusal&) {
                QVERIFY2(!patience.hasExpired(), "the server never ended the held transaction");
                QThread::msleep(50);
            }
        }
        QCOMPARE(logRows(), 1);
    }

    // A server function that changes rows (a password changed, a user's
    // rights), its answer or its commit's answer lost: it is done once at
    // most and never sent a second time, and the caller hears what became
    // of it.
    void serverFunctionThatWritesRunsOnce_data()
    {
        QTest::addColumn<bool>("password"); // a password changed, or a user's rights
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("serverBack");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("message"); // "" for none
        const QString notSaved = QStringLiteral("The connection to the database was lost; the change was not saved. Please try again.");
        for (const bool password : {true, false}) {
            const QByteArray what = password ? "password" : "rights";
            QTest::newRow((what + ", its answer lost").constData()) << password << int(CutProxy::Cut::AfterStatementReached) << true << 0 << notSaved;
            QTest::newRow((what + ", its commit's answer lost").constData()) << password << int(CutProxy::Cut::AfterCommitReached) << true << 1 << QString();
            QTest::newRow((what + ", server not back").constData()) << password << int(CutProxy::Cut::AfterCommitReached) << false << 1 << kInDoubt;
        }
    }
    void serverFunctionThatWritesRunsOnce()
    {
        QFETCH(bool, password);
        QFETCH(int, cut);
        QFETCH(bool, serverBack);
        QFETCH(int, kept);
        QFETCH(QString, message);
        testuser::addEmployee(QStringLiteral("NURSE01"));
        testuser::addEmployee(QStringLiteral("SUPER01"));
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES "
                                               "('NURSE01', '|1'), ('SUPER01', '|1|29')"));
        const QString hash = QStringLiteral("SELECT PasswordHash FROM PASSWORD..tbpasswordmain WHERE EmployeeID = 'NURSE01'");
        const QString before = testdb::owner().scalar(hash).toString();
        CutProxy proxy;
        ThroughProxy via(proxy);
        testuser::openSession(QStringLiteral("SUPER01"));
        QString said;
        bool changed = false;
        try {
            proxy.cutAtNextCommit(CutProxy::Cut(cut), !serverBack, password ? "password.change_password" : "station.change_user_rights");
            if (password)
                changed = hospitaldb::changePassword(db(), QStringLiteral("NURSE01"), testuser::kPassword, QStringLiteral("n3w pässword"),
                                                     QStringLiteral("OR"));
            else
                hospitaldb::saveUserRights(db(), QStringLiteral("NURSE01"), QStringLiteral("|1|6"), QStringLiteral("SUPER01"),
                                           QStringLiteral("OR"));
        } catch (const DbError& e) {
            said = e.Description();
        }
        QVERIFY(proxy.cutDone());
        QVERIFY2(message.isEmpty() ? said.isEmpty() : said.contains(message), qPrintable(said));
        // The one audit row of a change made, and none of one not made.
        QCOMPARE(ownerCount(password ? QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Remarks LIKE 'Password of%'")
                                     : QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Remarks LIKE 'User rights of%'")),
                 kept);
        if (password) {
            // Told changed only when it is known to be.
            QCOMPARE(changed, kept == 1 && message.isEmpty());
            QCOMPARE(testdb::owner().scalar(hash).toString() != before, kept == 1);
        } else {
            QCOMPARE(testdb::owner().scalar(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = 'NURSE01'")).toString(),
                     kept == 1 ? QStringLiteral("|1|6") : QStringLiteral("|1"));
        }
        QCOMPARE(db().transactionDepth(), 0);
    }

    // Each window that posts money, pressed as a user does, with the
    // connection cut right after its COMMIT reached the server: exactly one
    // post, the window goes on as after a save that landed, and pressing
    // Save again posts nothing. Where the server is not back, the window says
    // that it cannot be known, a second press is refused in words, and the
    // window opened again posts.
    void windowPostsOnce_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("serverBack");
        for (const auto& [name, w] : {std::pair{"return", Window::Return}, std::pair{"cash assessment", Window::CashAssessment},
                                      std::pair{"charge", Window::Charge}, std::pair{"credit memo", Window::CreditMemo}}) {
            QTest::newRow(name) << int(w) << true;
            QTest::newRow((QByteArray(name) + ", server not back").constData()) << int(w) << false;
        }
    }
    void windowPostsOnce()
    {
        QFETCH(int, window);
        QFETCH(bool, serverBack);
        const Window w = Window(window);
        setUp(w);
        CutProxy proxy;
        ThroughProxy via(proxy);
        rightsfixture::signIn(QStringLiteral("NURSE01"));
        MessageScript ms;
        QPushButton* save = openWithALine(w, ms);
        ms.verifyDone();
        QCOMPARE(posts(w), 0);

        expectSave(w, ms);
        if (serverBack)
            expectLanded(w, ms);
        else
            ms.expectContaining(kInDoubt);
        proxy.cutAtNextCommit(CutProxy::Cut::AfterCommitReached, !serverBack, savedInto(w));
        QTest::mouseClick(save, Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(proxy.cutDone());
        QCOMPARE(posts(w), 1);
        if (serverBack) {
            verifyLanded(w);
            // A second press finds nothing to post, whatever it says.
            ms.allowAny();
            if (save->isEnabled())
                QTest::mouseClick(save, Qt::LeftButton);
        } else {
            proxy.refuseNewConnections(false);
            ms.expectContaining(kRefusedAgain);
            QVERIFY(save->isEnabled());
            QTest::mouseClick(save, Qt::LeftButton);
            ms.verifyDone();
        }
        QCOMPARE(posts(w), 1);
        if (serverBack)
            return;
        // Opened again, the window shows what the database holds and posts.
        if (w == Window::Return)
            ms.expect(QStringLiteral("You have unsaved entry.  Do you wish to exit?"), vbYes);
        QVERIFY(windowOf(w).Unload());
        ms.verifyDone();
        if (w == Window::CreditMemo) // the first line is credited now
            paidLine(testdb::owner(), false);
        save = openWithALine(w, ms);
        expectSave(w, ms);
        expectLanded(w, ms);
        QTest::mouseClick(save, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(posts(w), 2);
    }

    // Each of them cut as its COMMIT leaves, the server's side left open:
    // the user reads that nothing was saved within seconds of the server's
    // limit for an idle transaction, and the next press posts once.
    void nothingSavedAfterAHalfOpenCut_data()
    {
        QTest::addColumn<int>("window");
        for (const auto& [name, w] : {std::pair{"return", Window::Return}, std::pair{"cash assessment", Window::CashAssessment},
                                      std::pair{"charge", Window::Charge}, std::pair{"credit memo", Window::CreditMemo}})
            QTest::newRow(name) << int(w);
    }
    void nothingSavedAfterAHalfOpenCut()
    {
        QFETCH(int, window);
        TableWindow w{Window(window)};
        savingwindow::nothingSavedAfterAHalfOpenCut(w);
    }
};

QTEST_MAIN(TestCommitInDoubt)
#include "test_commitindoubt.moc"
