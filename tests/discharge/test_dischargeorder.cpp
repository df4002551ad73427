// The discharge order window: opened from the chart, a new order proposed
// and sent to Billing (the operating room then has a notice to clear), the
// buttons each status allows, the revoke with its retried re-validation,
// and the send that fails leaving everything as it was.
#include "orders/orders_fixture.h"

#include "discharge/frmHBPS.h"
#include "discharge/modDischarge.h"
#include "shared/dischargeorderstatus.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "shared/modUserRights.h"
#include "support/listpick.h"
#include "support/press.h"
#include "support/testdb.h"

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace ordersfixture;

namespace {

// Reads one column of a patient's discharge order as text, with "(null)" standing for a NULL
// column and also for no order row at all. The refusal tests use that second case: after a refused
// first send, RecordStatus reads "(null)" because no row was written.
QString orderField(const QString& field, const QString& idNum = QStringLiteral("A1"))
{
    // A column name cannot be bound as a parameter, so it is put into the text with arg(), while
    // the patient number is bound.
    const QVariant v = db().scalar(QStringLiteral("SELECT %1 FROM STATION..tbNurseDischargeNotice WHERE IdNum = ?").arg(field), {idNum});
    return v.isNull() ? QStringLiteral("(null)") : v.toString();
}

// Puts an order for A1 straight into the table, past the window and its checks, so a test can
// start from a status of its choosing. The dates are fixed and differ from one another: ordered 5
// March 10:30, bill up to 6 March, operated 2 March 13:00, noticed 5 March 11:00. Fees come as a
// QVariant so that a caller can store NULL.
void storeOrder(const QString& status, const QVariant& fees = QStringLiteral("DR. VILLA     5,000"))
{
    // IdNum is written into the text and the nine placeholders take the nine listed values in
    // column order. RevokedBy and NoticeBy are left out, and tests rely on RevokedBy then reading
    // as "(null)".
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, RecordStatus, OrderedDate, BillUpTo, OperationDate,"
                                " Procedures, FinalDiagnosis, MedicalFees, Remarks, NoticeDate) VALUES ('A1', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {status, QDateTime(QDate(2024, 3, 5), QTime(10, 30)), QDateTime(QDate(2024, 3, 6), QTime(0, 0)),
                  QDateTime(QDate(2024, 3, 2), QTime(13, 0)), QStringLiteral("APPENDECTOMY"), QStringLiteral("ACUTE APPENDICITIS"),
                  fees, QStringLiteral("FOR HOME"), QDateTime(QDate(2024, 3, 5), QTime(11, 0))});
}

} // namespace

// Drives the real window against a test database. A test queues the answers to the coming dialogs
// in a MessageScript, presses the button, which runs through those dialogs before it returns, and
// then calls verifyDone() before looking at the tables. Answers must be queued before the press,
// in the order the dialogs appear.
class TestDischargeOrder : public QObject {
    Q_OBJECT

    ChartSession m_session;

    // Opens the chart first, because the order takes its patient from it, then loads and shows the
    // window. Showing matters: Qt reports a child of a hidden window as not visible, so a check
    // that a button is hidden would pass whatever the form did.
    frmHBPS& openOrder()
    {
        m_session.open();
        frmHBPS& f = form<frmHBPS>();
        f.Load();
        f.window()->show();
        return f;
    }

private slots:
    void init()
    {
        m_session.setUp();
        // Holds today at 5 March 2024, the date the new order's pickers and the order date's upper
        // bound are compared with.
        Clock::set(QDateTime(QDate(2024, 3, 5), QTime(14, 20, 5)));
        // Gives A1's stay the diagnosis and procedure that a new order proposes. It comes after
        // setUp() because an UPDATE needs the patient's row to be there.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'ACUTE APPENDICITIS',"
                                    " Procedures = 'APPENDECTOMY' WHERE IDNum = 'A1'"));
    }
    // QtTest runs this after a failed test too, so neither the session nor the fixed clock carries
    // over into the next one.
    void cleanup()
    {
        m_session.tearDown();
        Clock::reset();
    }

    // The chart's "&Send Discharge Order" opens the window on a new order:
    // today's dates, no operation, the stay's diagnosis proposed. Typing is
    // upper-cased and drops apostrophes; the send writes status "F" and
    // gives the operating room a notice.
    void newOrderSentFromTheChart()
    {
        frmFinal& chart = m_session.open();
        MessageScript ms;
        // The chart's button does not return until the window is closed, so the checks on the open
        // window are queued here and run during the click further down.
        ms.expectModal(QStringLiteral("frmHBPS"), [&](QDialog* dlg) {
            // On failure QCOMPARE and QVERIFY do a plain return, which does not compile in a
            // lambda that returns an int. The inner void lambda takes that return, and the outer
            // one still hands back 0.
            [&] {
                frmHBPS& f = form<frmHBPS>();
                dlg->show();
                QCOMPARE(f.dtpOrder->date(), QDate(2024, 3, 5));
                QCOMPARE(f.dtpBill->date(), QDate(2024, 3, 5));
                // The bill may be cut off any day ahead of today, as in the
                // case-rate order.
                f.dtpBill->setDate(QDate(2034, 3, 5));
                // A date edit pulls a date past its maximum back to the maximum, so reading 2034
                // back shows that no bound was applied. The next line returns to today before the
                // order is sent.
                QCOMPARE(f.dtpBill->date(), QDate(2034, 3, 5));
                f.dtpBill->setDate(QDate(2024, 3, 5));
                // Index 1 is "No" and index 0 is "Yes"; with "No" the operation's date and text
                // stay disabled.
                QVERIFY(f.optWithOperation(1)->isChecked());
                QVERIFY(!f.dtpOperation->isEnabled());
                QVERIFY(!f.txtOperation->isEnabled());
                QCOMPARE(f.txtMedDiagnosis->toPlainText(), QStringLiteral("ACUTE APPENDICITIS"));
                QVERIFY(!f.Command1(0)->isVisible());
                // Nothing has been stored yet, so there is no order to revoke.
                QVERIFY(!f.cmdRevoke->isEnabled());
                QCOMPARE(f.Panel(2), QStringLiteral("NURSE01"));
                // The text holds both things the box changes: "watcher's copy" loses its
                // apostrophe and becomes "WATCHERS COPY", and the stored remark is compared with
                // the same words below.
                ui::typeInto(dlg, QStringLiteral("txtRemarks"), QStringLiteral("watcher's copy"));
                QCOMPARE(f.txtRemarks->toPlainText(), QStringLiteral("WATCHERS COPY"));
                // The send asks for a signature, so the answer has to be waiting before the button
                // is pressed.
                chartfixture::signAs(ms, QStringLiteral("NURSE01"));
                ui::press(dlg, QStringLiteral("Command1_1"));
            }();
            return 0;
        });
        QTest::mouseClick(chart.cmdNextPatient(6), Qt::LeftButton);
        ms.verifyDone();
        // A send that succeeds closes the window; the refused sends in the later tests leave it
        // loaded.
        QVERIFY(!form<frmHBPS>().isLoaded());
        QCOMPARE(orderField(QStringLiteral("RecordStatus")), QStringLiteral("F"));
        QCOMPARE(orderField(QStringLiteral("Remarks")), QStringLiteral("WATCHERS COPY"));
        QCOMPARE(orderField(QStringLiteral("PatientType")), QStringLiteral("I"));
        QCOMPARE(orderField(QStringLiteral("NoticeBy")), QStringLiteral("NURSE01"));
        // "No" selected: no procedure, so no operation stored.
        QCOMPARE(orderField(QStringLiteral("OperationDate")), QStringLiteral("(null)"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORDischargeNotice WHERE IdNum = 'A1' AND ClearedDate IS NULL")), 1);
    }

    // A window left open over midnight: leaving the order date picker bounds
    // it again by the server's new day, so the order may carry that day.
    void orderDateReboundOnLeaving()
    {
        frmHBPS& f = openOrder();
        QCOMPARE(f.dtpOrder->maximumDate(), QDate(2024, 3, 5));
        // Moves the server's day on while the picker still has the bound it was given at load, as
        // happens when midnight passes with the window open.
        gServerDate = QDateTime(QDate(2024, 3, 6), QTime(0, 5));
        f.dtpOrder->setDate(QDate(2024, 3, 6));
        // The picker still ends at 5 March, so 6 March was pulled back. This shows the old bound
        // at work before the key press renews it.
        QCOMPARE(f.dtpOrder->date(), QDate(2024, 3, 5));
        // Return takes the focus path out of the picker, and that is when the bound is set again;
        // the same setDate() then holds.
        QTest::keyClick(f.dtpOrder, Qt::Key_Return);
        QCOMPARE(f.dtpOrder->maximumDate(), QDate(2024, 3, 6));
        f.dtpOrder->setDate(QDate(2024, 3, 6));
        QCOMPARE(f.dtpOrder->date(), QDate(2024, 3, 6));
    }

    // A nurse of the department without the right to send discharge
    // orders cannot sign one: the refusal names it and nothing is sent.
    void signerWithoutTheRightSendsNothing()
    {
        rightsfixture::addEmployee(QStringLiteral("NURSE02"), QStringLiteral("nurse02"));
        // The rights text given to this nurse lacks the right to send. The user and access code
        // are good, so it is the right alone that stops the order.
        rightsfixture::setRights(QStringLiteral("NURSE02"), QStringLiteral("|1|"));
        frmHBPS& f = openOrder();
        MessageScript ms;
        chartfixture::signAs(ms, QStringLiteral("NURSE02"));
        ms.expect(RightsRefusal::SendClearance, QStringLiteral("Notification"), vbInformation, vbOK);
        ui::press(f.window(), QStringLiteral("Command1_1"));
        ms.verifyDone();
        // No order was stored beforehand, so "(null)" here means that no row was created.
        QCOMPARE(orderField(QStringLiteral("RecordStatus")), QStringLiteral("(null)"));
        QVERIFY(f.isLoaded());
    }

    // With "Yes" the procedure and the operation's date and time are sent.
    void operationSent()
    {
        frmHBPS& f = openOrder();
        MessageScript ms;
        // Selecting "Yes" enables the operation's fields. The procedure is not typed in this test:
        // the "APPENDECTOMY" checked below comes from the stay's history, set in init().
        ui::press(f.window(), QStringLiteral("optWithOperation_0"));
        QVERIFY(f.dtpOperation->isEnabled());
        QVERIFY(f.txtOperation->isEnabled());
        f.dtpOperation->setDate(QDate(2024, 3, 2));
        f.dtpOperTime->setTime(QTime(9, 15));
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ui::press(f.window(), QStringLiteral("Command1_1"));
        ms.verifyDone();
        QCOMPARE(orderField(QStringLiteral("Procedures")), QStringLiteral("APPENDECTOMY"));
        // Read as a date and time rather than as text, because the two pickers are stored in one
        // column: 2 March and 09:15 become 2 March 09:15.
        QCOMPARE(db().scalar(QStringLiteral("SELECT OperationDate FROM STATION..tbNurseDischargeNotice WHERE IdNum = 'A1'")).toDateTime(),
                 QDateTime(QDate(2024, 3, 2), QTime(9, 15)));
    }

    // Each stored status loads the order and allows its buttons.
    void buttonsByStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("send");
        QTest::addColumn<bool>("revoke");
        QTest::addColumn<QString>("noticePanel");
        // storeOrder() writes the same notice time, 11:00, for all four rows. The panel shows it
        // for "F" and "P" and stays blank for "R" and "S", so it follows the status and not merely
        // the stored date.
        QTest::newRow("sent") << "F" << true << true << "03/05/2024 11:00:00 AM";
        QTest::newRow("processed") << "P" << false << false << "03/05/2024 11:00:00 AM";
        QTest::newRow("revoked") << "R" << false << false << "";
        QTest::newRow("saved") << "S" << true << true << "";
    }
    void buttonsByStatus()
    {
        QFETCH(QString, status);
        QFETCH(bool, send);
        QFETCH(bool, revoke);
        QFETCH(QString, noticePanel);
        // The order must be stored before the window opens, since the window takes the status and
        // the fields from the row as it loads.
        storeOrder(status);
        MessageScript ms;
        frmHBPS& f = openOrder();
        QCOMPARE(f.OrderStatus(), status);
        QCOMPARE(f.Command1(1)->isEnabled(), send);
        QCOMPARE(f.cmdRevoke->isEnabled(), revoke);
        QVERIFY(!f.Command1(0)->isVisible());
        QCOMPARE(f.Panel(6), noticePanel);
        // The stored row has an operation date, so "Yes" is selected on loading, unlike on a new
        // order.
        QVERIFY(f.optWithOperation(0)->isChecked());
        QCOMPARE(f.dtpOperation->date(), QDate(2024, 3, 2));
        QCOMPARE(f.txtOperation->toPlainText(), QStringLiteral("APPENDECTOMY"));
        QCOMPARE(f.txtMedicalFees->toPlainText(), QStringLiteral("DR. VILLA     5,000"));
        QCOMPARE(f.dtpOrderTime->time(), QTime(10, 30));
        ms.verifyDone();
    }

    // A stored order without fee text loads without an error.
    void nullFeesLoad()
    {
        // A null of string type is stored as NULL. Leaving the argument out would store the
        // default fee text and miss the case.
        storeOrder(QStringLiteral("F"), QVariant(QMetaType(QMetaType::QString)));
        MessageScript ms;
        frmHBPS& f = openOrder();
        QVERIFY(f.txtMedicalFees->toPlainText().isEmpty());
        QCOMPARE(f.txtRemarks->toPlainText(), QStringLiteral("FOR HOME"));
    }

    // Revoke: confirmed, the first re-validation refused and retried, the
    // second accepted with a reason; the order becomes "R", its notice goes.
    void revoke()
    {
        MessageScript ms;
        m_session.open();
        // The order is sent through the window rather than stored with storeOrder(), so that the
        // operating room's notice exists and its removal can be seen after the revoke.
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        frmHBPS& f = openOrder();
        ui::press(f.window(), QStringLiteral("Command1_1"));
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORDischargeNotice WHERE IdNum = 'A1'")), 1);

        // The send closed the window, so it is opened again and loads the order as sent, with
        // revoking now allowed.
        frmHBPS& again = openOrder();
        QVERIFY(again.cmdRevoke->isEnabled());
        ms.expect(QStringLiteral("Are you sure you want to revoke the discharge order?"), vbYes)
            .withTitle(QStringLiteral("Confirmation"))
            .withButtons(vbQuestion + vbYesNo);
        // An empty user stands for a validation that is refused. It leads to the retry question,
        // and "Yes" there brings the validation up a second time.
        chartfixture::signAs(ms, QString());
        ms.expect(QStringLiteral("You have entered invalid user information! \r\nAre you sure you want to revoke  Discharge Order?"), vbYes);
        // The second validation is filled in by hand because a revoke also takes a reason, which
        // goes into the remarks box.
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) {
            auto& v = form<frmTransaction_UserValidation>();
            v.txtUserID->setText(QStringLiteral("NURSE01"));
            v.txtAccessCode->setText(QStringLiteral("nurse01"));
            if (v.txtRemarks)
                v.txtRemarks->setPlainText(QStringLiteral("WRONG BILL UP TO"));
            v.cmdOK->click();
            return 0;
        });
        ms.expect(QStringLiteral("Discharge order successfully revoked."), vbOK).withButtons(vbExclamation);
        // This one press runs through the whole queue: the question, the refused validation, the
        // retry, the accepted validation and the closing message.
        ui::press(again.window(), QStringLiteral("cmdRevoke"));
        ms.verifyDone();
        QCOMPARE(orderField(QStringLiteral("RecordStatus")), QStringLiteral("R"));
        QCOMPARE(orderField(QStringLiteral("RevokedBy")), QStringLiteral("NURSE01"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORDischargeNotice WHERE IdNum = 'A1'")), 0);
        QVERIFY(!form<frmHBPS>().isLoaded());
    }

    // Refusals that write nothing: the re-validation refused on send, "No"
    // to the revoke question, the retry of a refused revoke declined, a
    // revoke signed by a nurse without the right to send discharge orders.
    void nothingWritten_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("send, re-validation refused") << "send";
        QTest::newRow("revoke, not confirmed") << "revokeNo";
        QTest::newRow("revoke, retry declined") << "revokeRetryNo";
        QTest::newRow("revoke, signer without the right") << "revokeUnentitled";
    }
    void nothingWritten()
    {
        QFETCH(QString, action);
        // "S" allows both the send and the revoke, so one stored order serves all four rows, and a
        // write by either button would show as "F" or "R".
        storeOrder(QStringLiteral("S"));
        MessageScript ms;
        frmHBPS& f = openOrder();
        if (action == QLatin1String("send")) {
            // A refused validation ends the send at once; no retry question is queued here, unlike
            // for the revoke.
            chartfixture::signAs(ms, QString());
            ui::press(f.window(), QStringLiteral("Command1_1"));
        } else {
            // With "No" the revoke stops at this question, so nothing further is queued for
            // "revokeNo".
            ms.expect(QStringLiteral("Are you sure you want to revoke the discharge order?"),
                      action == QLatin1String("revokeNo") ? vbNo : vbYes);
            if (action == QLatin1String("revokeRetryNo")) {
                chartfixture::signAs(ms, QString());
                ms.expectContaining(QStringLiteral("invalid user information"), vbNo);
            } else if (action == QLatin1String("revokeUnentitled")) {
                rightsfixture::addEmployee(QStringLiteral("NURSE02"), QStringLiteral("nurse02"));
                rightsfixture::setRights(QStringLiteral("NURSE02"), QStringLiteral("|1|"));
                chartfixture::signAs(ms, QStringLiteral("NURSE02"));
                ms.expect(RightsRefusal::SendClearance, QStringLiteral("Notification"), vbInformation, vbOK);
                // A signer without the right gets the refusal first and then the same retry
                // question as a failed validation. "No" ends the revoke.
                ms.expectContaining(QStringLiteral("invalid user information"), vbNo);
            }
            ui::press(f.window(), QStringLiteral("cmdRevoke"));
        }
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        QCOMPARE(orderField(QStringLiteral("RecordStatus")), QStringLiteral("S"));
        // storeOrder() adds no operating room notice, so any row here would have come from the
        // refused action.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORDischargeNotice")), 0);
    }

    // Billing processed the order while the window was open: the send fails
    // with the common message, nothing changes, the entries stay.
    void failedSendKeepsEverything()
    {
        storeOrder(QStringLiteral("F"));
        MessageScript ms;
        frmHBPS& f = openOrder();
        // Changes the row behind the window, which still holds "F" and so leaves its send button
        // enabled.
        db().execute(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'P'"));
        ui::typeInto(f.window(), QStringLiteral("txtRemarks"), QStringLiteral("changed"));
        // The signature is taken before the message about Billing appears, so the changed status
        // is found after signing.
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("Billing processed this discharge order after you opened it. Nothing was changed. "
                                 "Close this window and open it again to see the order as it stands now."),
                  vbOK)
            .withTitle(QStringLiteral("Notification"));
        ui::press(f.window(), QStringLiteral("Command1_1"));
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        // The window keeps the typed remark, upper-cased, while the row keeps "FOR HOME": a failed
        // send loses neither the nurse's entry nor the stored order.
        QCOMPARE(f.txtRemarks->toPlainText(), QStringLiteral("CHANGED"));
        QCOMPARE(orderField(QStringLiteral("Remarks")), QStringLiteral("FOR HOME"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORDischargeNotice")), 0);
    }

    // Another workstation sends or revokes the order, or Billing processes
    // it, while the window is open: the send and the revoke re-read the
    // status and refuse in words; the order stays as the other left it.
    void statusChangedMeanwhile_data()
    {
        // "seen" is the status when the window opens, empty for no order, and "now" is what the
        // other workstation leaves behind. "button" is the object name to press.
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        const QString tail = QStringLiteral(" Nothing was changed. Close this window and open it again to see the order as it stands now.");
        const QString sent = QStringLiteral("This discharge order was sent to Billing from another workstation after you opened it.") + tail;
        const QString processed = QStringLiteral("Billing processed this discharge order after you opened it.") + tail;
        const QString revoked = QStringLiteral("This discharge order was revoked from another workstation after you opened it.") + tail;
        QTest::newRow("saved, sent meanwhile: send") << "S"
                                                     << "F"
                                                     << "Command1_1" << sent;
        QTest::newRow("saved, processed meanwhile: send") << "S"
                                                          << "P"
                                                          << "Command1_1" << processed;
        QTest::newRow("saved, revoked meanwhile: send") << "S"
                                                        << "R"
                                                        << "Command1_1" << revoked;
        QTest::newRow("none, sent meanwhile: send") << ""
                                                    << "F"
                                                    << "Command1_1" << sent;
        QTest::newRow("saved, sent meanwhile: revoke") << "S"
                                                       << "F"
                                                       << "cmdRevoke" << sent;
        QTest::newRow("sent, processed meanwhile: revoke") << "F"
                                                           << "P"
                                                           << "cmdRevoke" << processed;
        QTest::newRow("sent, revoked meanwhile: revoke") << "F"
                                                         << "R"
                                                         << "cmdRevoke" << revoked;
    }
    void statusChangedMeanwhile()
    {
        QFETCH(QString, seen);
        QFETCH(QString, now);
        QFETCH(QString, button);
        QFETCH(QString, message);
        if (!seen.isEmpty())
            storeOrder(seen);
        MessageScript ms;
        frmHBPS& f = openOrder();
        {
            // A separate connection plays the other workstation. It is closed before the window's
            // button is pressed, so no lock of its own can hold up the send or the revoke.
            Connection other(QStringLiteral("other_workstation"));
            other.connect(testdb::spec());
            if (now == QLatin1String("F")) {
                // A send from elsewhere goes through the procedure, which also covers the row
                // where no order existed when the window opened. A plain UPDATE would find nothing
                // to change there.
                other.call(QStringLiteral("STATION..Nurse_SendDcrNotice"),
                           {QStringLiteral("A1"), QStringLiteral("NURSE02"), QDateTime(QDate(2024, 3, 5), QTime(13, 0)),
                            QDateTime(QDate(2024, 3, 5), QTime(12, 0)), QDateTime(QDate(2024, 3, 6), QTime(0, 0)),
                            QDateTime(QDate(2024, 3, 2), QTime(13, 0)), QStringLiteral("OTHER DIAGNOSIS"), QString(),
                            QStringLiteral("OTHER FEES"), QStringLiteral("OTHER REMARKS"), QStringLiteral("F"), QStringLiteral("SANTOS, ANA"),
                            QStringLiteral("I")});
            } else if (now == QLatin1String("R")) {
                other.call(QStringLiteral("BILLING..sp_Billing_RevokeHBPS"), {QStringLiteral("A1"), QStringLiteral("NURSE02"), QStringLiteral("WRONG BILL")});
            } else {
                other.execute(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = ? WHERE IdNum = 'A1'"), {now});
            }
            other.close();
        }
        // Flattens the order rows, in NoticeID order, into one list and adds the number of
        // operating room notices at the end, so a single comparison catches a changed, added or
        // removed row.
        const auto snapshot = [] {
            QStringList out;
            for (RecordSet rs = db().open(QStringLiteral("SELECT RecordStatus, NoticeBy, NoticeDate, Remarks, RevokedBy "
                                                         "FROM STATION..tbNurseDischargeNotice ORDER BY NoticeID"));
                 !rs.Eof(); rs.MoveNext())
                for (int c = 0; c < rs.FieldCount(); ++c)
                    out << rs.Fields(c).toString();
            out << QString::number(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORDischargeNotice")));
            return out;
        };
        const QStringList before = snapshot();
        // The first entry is the first row's RecordStatus. Checking it makes sure the other
        // workstation's change took effect before the refusal is tested.
        QCOMPARE(before.first(), now);
        // The window has not reloaded, so the button is still enabled by the old status and the
        // press gets as far as the fresh reading of it.
        QVERIFY(f.window()->findChild<QPushButton*>(button)->isEnabled());
        if (button == QLatin1String("cmdRevoke"))
            ms.expect(QStringLiteral("Are you sure you want to revoke the discharge order?"), vbYes);
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(message, QStringLiteral("Notification"), vbExclamation, vbOK);
        ui::press(f.window(), button);
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        QCOMPARE(snapshot(), before);
        // A refusal must also end the transaction it began; one left open would take in the later
        // writes on this connection.
        QCOMPARE(db().transactionDepth(), 0);
    }

    // The status the send and the revoke rely on is held until their write
    // ends: Billing cannot process the order in between (PostgreSQL;
    // SQLite's writers queue behind one another anyway).
    void statusHeldUntilTheWriteEnds()
    {
        SKIP_UNLESS_POSTGRES();
        storeOrder(QStringLiteral("F"));
        Connection billing(QStringLiteral("billing"));
        billing.connect(testdb::spec());
        const QString process = QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'P' WHERE IdNum = 'A1'");
        {
            Transaction t;
            // Reads the status and keeps the row locked until the transaction ends, here by the
            // rollback.
            QCOMPARE(dischargestatus::locked(QStringLiteral("A1")), QStringLiteral("F"));
            // Shortens Billing's wait, so the blocked update fails quickly instead of hanging the
            // test.
            ShortTimeout quick(billing, 1);
            QVERIFY_THROWS_EXCEPTION(DbError, billing.execute(process));
            t.rollback();
        }
        // The same statement now changes its one row, which shows that the lock was what stopped
        // it before.
        QCOMPARE(billing.execute(process), 1);
        QCOMPARE(orderField(QStringLiteral("RecordStatus")), QStringLiteral("P"));
    }

    // The revoke takes back only an order Billing has not worked: a
    // processed one (or one whose processing sheet went on), one already
    // revoked and a missing one are refused, and nothing changes.
    void revokeProcedure_data()
    {
        QTest::addColumn<QString>("status"); // "" for no order
        QTest::addColumn<QString>("refusal"); // "" when revoked
        QTest::newRow("sent") << "F"
                              << "";
        QTest::newRow("saved") << "S"
                               << "";
        QTest::newRow("processed") << "P"
                                   << "The discharge order of A1 has already been processed by Billing and can no longer be revoked.";
        QTest::newRow("sheet forwarded") << "Y"
                                         << "The discharge order of A1 has already been processed by Billing and can no longer be revoked.";
        QTest::newRow("revoked") << "R"
                                 << "The discharge order of A1 has already been revoked.";
        QTest::newRow("no order") << ""
                                  << "A1 has no discharge order to revoke.";
    }
    void revokeProcedure()
    {
        QFETCH(QString, status);
        QFETCH(QString, refusal);
        if (!status.isEmpty())
            storeOrder(status);
        // One notice is planted in every case, so the test can tell a revoke that removes it (0
        // left) from a refusal that keeps it (1 left).
        db().execute(QStringLiteral("INSERT INTO STATION..tbORDischargeNotice (IdNum) VALUES ('A1')"));
        const QVariantList args{QStringLiteral("A1"), QStringLiteral("NURSE01"), QStringLiteral("WRONG BILL")};
        if (refusal.isEmpty()) {
            // Calls the procedure directly, without the window's own checks, so the refusals below
            // are the database's.
            db().call(QStringLiteral("BILLING..sp_Billing_RevokeHBPS"), args);
            QCOMPARE(orderField(QStringLiteral("RecordStatus")), QStringLiteral("R"));
            QCOMPARE(orderField(QStringLiteral("RevokeReason")), QStringLiteral("WRONG BILL"));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORDischargeNotice")), 0);
            return;
        }
        try {
            db().call(QStringLiteral("BILLING..sp_Billing_RevokeHBPS"), args);
            // Reached when the call raises nothing; without it a revoke wrongly let through would
            // skip the catch and its check of the message.
            QFAIL("the revoke went through");
        } catch (const DbError& e) {
            // Looks for the sentence within the error text, so anything the database puts around
            // it does not matter.
            QVERIFY2(QString::fromUtf8(e.what()).contains(refusal), e.what());
        }
        QCOMPARE(orderField(QStringLiteral("RecordStatus")), status.isEmpty() ? QStringLiteral("(null)") : status);
        QCOMPARE(orderField(QStringLiteral("RevokedBy")), QStringLiteral("(null)"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORDischargeNotice")), 1);
    }

    // An order whose processing sheet went to Billing closes the window
    // at the first tick of the status watch.
    void forwardedOrderCloses()
    {
        storeOrder(QStringLiteral("Y"));
        MessageScript ms;
        frmHBPS& f = openOrder();
        QVERIFY(f.Timer1->isActive());
        QCOMPARE(f.Timer1->interval(), 1000);
        ms.expect(QStringLiteral("The patient`s Processing Sheet has been forwarded to Billing department."), vbOK)
            .withTitle(QStringLiteral("Notification"));
        // Calls the timer's handler directly, which spares the test the one-second wait. The
        // message has to be queued first, as the handler shows it before closing the window.
        f.Timer1_Timer();
        ms.verifyDone();
        QVERIFY(!f.isLoaded());
    }

    // The order is the chart's patient's: opened with no chart open while
    // the list holds the patient, it holds no patient and sends nothing.
    void noChartNoOrder()
    {
        // Closes the chart but leaves A1 as the list's patient, which the next line confirms.
        // openOrder() is not used here because it would open the chart again.
        m_session.open().Unload();
        QCOMPARE(gIdNum, QStringLiteral("A1"));
        MessageScript ms;
        ms.expect(NoChartPatientMessage(), vbOK);
        frmHBPS& f = form<frmHBPS>();
        f.Load();
        ms.verifyDone();
        // The message is expected a second time, once for loading and once for sending, and no
        // signature is queued for the send.
        ms.expect(NoChartPatientMessage(), vbOK);
        ui::press(f.window(), QStringLiteral("Command1_1"));
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDischargeNotice")), 0);
    }

    // A visit's order is an out-patient's, whatever the patient list shows.
    void visitIsOutPatient()
    {
        QVERIFY(listpick::admission(QStringLiteral("H1"), QStringLiteral("A1")));
        MessageScript ms;
        m_session.open(QStringLiteral("V1B"));
        // Picks the admission again after the visit's chart is open, so the list and the chart
        // name different patients when the order window loads.
        QVERIFY(listpick::admission(QStringLiteral("H1"), QStringLiteral("A1")));
        frmHBPS& f = form<frmHBPS>();
        f.Load();
        // A1's stay has a diagnosis from init(); an empty box shows that it was not carried into
        // the visit's order.
        QVERIFY(f.txtMedDiagnosis->toPlainText().isEmpty());
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ui::press(f.window(), QStringLiteral("Command1_1"));
        ms.verifyDone();
        // The order is looked up under the visit's own number, and its type is "O" where A1's
        // order in the first test has "I".
        QCOMPARE(orderField(QStringLiteral("PatientType"), QStringLiteral("V1B")), QStringLiteral("O"));
    }
};

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestDischargeOrder)
#include "test_dischargeorder.moc"
