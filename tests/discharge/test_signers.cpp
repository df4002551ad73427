// Who a discharge-side write is signed by: the nurse who signed in its own
// re-validation. The user the program shares between windows may be
// replaced by another window's sign-in between her OK and the write; the
// write still names her, not that user and not the one logged in.
#include "orders/orders_fixture.h"

#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmDischargeMenu.h"
#include "discharge/frmHBPS.h"
#include "support/scenario.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "shared/frmReportViewer.h"
#include "shared/test_rights_fixture.h"
#include "support/press.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace ordersfixture;

namespace {

// All times in the tests count from this fixed moment. The revoked order, for example, is ordered
// an hour earlier at 13:00 and noticed at 13:30.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 0));

// The session opens before the form loads, so whatever a test inserts ahead of this call is
// already there when Load runs. That is why the earlier order and the new room are set up first.
template <class F>
F& openWindow(ChartSession& session)
{
    session.open();
    F& f = form<F>();
    f.Load();
    f.window()->show();
    return f;
}

} // namespace

// Each data row drives one window through one write, with NURSE02 signing and then being replaced
// as the shared user. The signer is then read back from the table, so a write that took its name
// from the shared user at that point would fail its row.
class TestSigners : public QObject {
    Q_OBJECT

    ChartSession m_session;

private slots:
    // NURSE02 is added on top of what the session sets up, so the signer is a person of her own
    // with her own rights. The clock is fixed before a window can open.
    void init()
    {
        m_session.setUp();
        Clock::set(kNow);
        rightsfixture::addEmployee(QStringLiteral("NURSE02"), QStringLiteral("nurse02"));
        rightsfixture::setRights(QStringLiteral("NURSE02"), QStringLiteral("|1|2|3|4|5|6|9|19|18|21"));
    }
    // Runs after each data row, a failed one too, so no report viewer or fixed clock reaches the
    // next row. The viewers go while the session still stands.
    void cleanup()
    {
        frmReportViewer::closeAll();
        m_session.tearDown();
        Clock::reset();
    }

    // The action must match a branch of signerOfEachWrite word for word, since an unknown one
    // falls through to the home care plan. Each query reads one column for patient A1, because the
    // test compares a single value.
    void signerOfEachWrite_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("signedBy"); // the query that names who signed
        QTest::newRow("discharge order sent") << "send"
                                              << "SELECT NoticeBy FROM STATION..tbNurseDischargeNotice WHERE IdNum = 'A1'";
        QTest::newRow("discharge order revoked") << "revoke"
                                                 << "SELECT RevokedBy FROM STATION..tbNurseDischargeNotice WHERE IdNum = 'A1'";
        QTest::newRow("room transfer") << "transfer"
                                       << "SELECT UserID FROM PATIENT_DATA..tbRoomTransfer WHERE IdNum = 'A1'";
        QTest::newRow("instruction sheet") << "sheet"
                                           << "SELECT EncodedBy FROM STATION..tbNurseDischargeInstructions WHERE IdNum = 'A1'";
        QTest::newRow("home care plan") << "plan"
                                        << "SELECT UserID FROM STATION..tbNurseHomeCarePlan WHERE IdNum = 'A1'";
    }
    // In each branch the messages are scripted before the press, in the order they come up,
    // because the whole exchange runs inside that one press.
    void signerOfEachWrite()
    {
        QFETCH(QString, action);
        QFETCH(QString, signedBy);
        MessageScript ms;
        if (action == QLatin1String("send")) {
            frmHBPS& f = openWindow<frmHBPS>(m_session);
            scenario::signAsThenReplaced(ms, QStringLiteral("NURSE02"));
            ui::press(f.window(), QStringLiteral("Command1_1"));
        } else if (action == QLatin1String("revoke")) {
            // A revocation needs an order to revoke. NURSE01 gave this one, so finding NURSE02 in
            // RevokedBy cannot be a copy of NoticeBy.
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, RecordStatus, OrderedDate, BillUpTo, NoticeBy,"
                                        " NoticeDate) VALUES ('A1', 'F', ?, ?, 'NURSE01', ?)"),
                         {kNow.addSecs(-3600), QDateTime(kNow.date(), QTime(0, 0)), kNow.addSecs(-1800)});
            frmHBPS& f = openWindow<frmHBPS>(m_session);
            ms.expect(QStringLiteral("Are you sure you want to revoke the discharge order?"), vbYes);
            // The third argument is the reason given while signing. It is looked for in
            // RevokeReason at the end.
            scenario::signAsThenReplaced(ms, QStringLiteral("NURSE02"), QStringLiteral("WRONG BILL"));
            ms.expect(QStringLiteral("Discharge order successfully revoked."), vbOK);
            ui::press(f.window(), QStringLiteral("cmdRevoke"));
        } else if (action == QLatin1String("transfer")) {
            room(QStringLiteral("ICU2"), QStringLiteral("A"), 6500.5, QStringLiteral("ICU"), QStringLiteral("INTENSIVE CARE UNIT"));
            frmDischargeMenu& f = openWindow<frmDischargeMenu>(m_session);
            ui::typeInto(f.window(), QStringLiteral("txtNewRoom"), QStringLiteral("ICU2"));
            QTest::keyClick(f.txtNewRoom, Qt::Key_Return);
            ms.expect(QStringLiteral("Are you sure you want to Transfer this patient  to Room ICU2?"), vbYes);
            scenario::signAsThenReplaced(ms, QStringLiteral("NURSE02"));
            ms.expect(QStringLiteral("Patient Successfully Transfered to ICU2."), vbOK);
            ui::press(f.window(), QStringLiteral("cmdTransfer_0"));
        } else if (action == QLatin1String("sheet")) {
            auto& f = openWindow<frmDCRInstructionMedicationSheet>(m_session);
            ui::typeInto(f.window(), QStringLiteral("txtDCRInstructions"), QStringLiteral("Rest at home."));
            ui::typeInto(f.window(), QStringLiteral("txtDCRMedications"), QStringLiteral("Paracetamol 500 mg"));
            scenario::signAsThenReplaced(ms, QStringLiteral("NURSE02"));
            ms.expect(QStringLiteral("Discharge Instructions and Medications successfully saved."), vbOK);
            ui::press(f.window(), QStringLiteral("lblExit_2"));
        } else {
            auto& f = openWindow<frmDCRInstructionMedicationSheet>(m_session);
            // The home care plan shares its window with the instruction sheet but has its own tab,
            // save control and table. The tab is brought up before its box is filled.
            f.tabDcr->setCurrentIndex(2);
            ui::typeInto(f.window(), QStringLiteral("txtReceivedBy"), QStringLiteral("HUSBAND"));
            scenario::signAsThenReplaced(ms, QStringLiteral("NURSE02"));
            ms.expect(QStringLiteral("Home care plan successfully saved."), vbOK);
            ui::press(f.window(), QStringLiteral("lblHomeCare_2"));
        }
        // Checked before the table is read, so a sign-in or message that did not come up is
        // reported as such and not as a wrong name.
        ms.verifyDone();
        QCOMPARE(db().scalar(signedBy).toString(), QStringLiteral("NURSE02"));
        // A revocation keeps the reason its signer gave, as the signer.
        if (action == QLatin1String("revoke"))
            QCOMPARE(db().scalar(QStringLiteral("SELECT RevokeReason FROM STATION..tbNurseDischargeNotice WHERE IdNum = 'A1'")).toString(),
                     QStringLiteral("WRONG BILL"));
    }
};

QTEST_MAIN(TestSigners)
#include "test_signers.moc"
