// The discharge and room-transfer window: opened from the chart on its
// room-transfer tab, the room check, the transfer with its rate and the
// chart showing the new room, its refusals, and the discharge's checks.
#include "orders/orders_fixture.h"

#include "discharge/frmDischargeMenu.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "support/press.h"
#include "support/testdb.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QtTest>

using namespace ordersfixture;

namespace {

const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 0));

QString roomOf(const QString& idNum = QStringLiteral("A1"))
{
    return db().scalar(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {idNum}).toString();
}

} // namespace

class TestRoomTransfer : public QObject {
    Q_OBJECT

    ChartSession m_session;

    frmDischargeMenu& openMenu()
    {
        m_session.open();
        frmDischargeMenu& f = form<frmDischargeMenu>();
        f.Load();
        f.window()->show();
        return f;
    }

private slots:
    void init()
    {
        m_session.setUp();
        Clock::set(kNow);
        room(QStringLiteral("ICU2"), QStringLiteral("A"), 6500.5, QStringLiteral("ICU"), QStringLiteral("INTENSIVE CARE UNIT"));
    }
    void cleanup()
    {
        m_session.tearDown();
        Clock::reset();
    }

    // Whatever rights opened it, the window shows the transfer tab only.
    void opensOnTheTransferTab_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::newRow("both") << "|4|5|6|";
        QTest::newRow("discharge only") << "|4|6|";
        QTest::newRow("transfer only") << "|5|6|";
    }
    void opensOnTheTransferTab()
    {
        QFETCH(QString, rights);
        rightsfixture::setRights(QStringLiteral("NURSE01"), rights);
        gStationName = QStringLiteral("Operating Room"); // as start-up names the station
        frmFinal& chart = m_session.open();
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmDischargeMenu"), [](QDialog*) {
            frmDischargeMenu& f = form<frmDischargeMenu>();
            [&] {
                QCOMPARE(f.SSTab1->currentIndex(), 1);
                QVERIFY(!f.SSTab1->isTabVisible(0));
                QVERIFY(f.SSTab1->isTabEnabled(1));
                QCOMPARE(f.txtOldRoom->text(), QStringLiteral("301"));
                // The station that transfers the patient, not the ward of his
                // room ("THIRD FLOOR PRIVATE").
                QCOMPARE(f.txtOldStation->text(), QStringLiteral("Operating Room"));
                QCOMPARE(f.dtpTimeTransfer->time(), kNow.time());
                // Each box is read out by its own name, the clock included.
                QCOMPARE(f.txtNewStation->accessibleName(), QStringLiteral("New Station"));
                QCOMPARE(f.txtTimeTransfer->accessibleName(), QStringLiteral("Current Time"));
            }();
            return 0;
        });
        chart.cmdNextPatient_Click(4);
        ms.verifyDone();
    }

    // The main path: a room typed in lower case is checked on Enter, shown
    // as the hospital writes it with its station; the transfer stores the
    // server's date with the picker's time (the server's time when left
    // untouched) and the room's rate, and the chart shows the new room.
    void transfer_data()
    {
        QTest::addColumn<QTime>("typed"); // the time picked, invalid for none
        QTest::addColumn<QTime>("stored");
        QTest::newRow("time picked") << QTime(13, 45) << QTime(13, 45);
        QTest::newRow("time untouched") << QTime() << kNow.time();
    }
    void transfer()
    {
        QFETCH(QTime, typed);
        QFETCH(QTime, stored);
        frmDischargeMenu& f = openMenu();
        MessageScript ms;
        ui::typeInto(f.window(), QStringLiteral("txtNewRoom"), QStringLiteral("icu2"));
        QCOMPARE(f.txtNewRoom->text(), QStringLiteral("ICU2"));
        QTest::keyClick(f.txtNewRoom, Qt::Key_Return);
        QCOMPARE(f.txtNewStation->text(), QStringLiteral("INTENSIVE CARE UNIT"));
        QCOMPARE(gNewRoomRate, 6500.5);
        if (typed.isValid())
            f.dtpTimeTransfer->setTime(typed);
        ms.expect(QStringLiteral("Are you sure you want to Transfer this patient  to Room ICU2?"), vbYes)
            .withButtons(vbQuestion + vbYesNo)
            .withTitle(QStringLiteral("Confirmation"));
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("Patient Successfully Transfered to ICU2."), vbOK).withTitle(QStringLiteral("Notification"));
        ui::press(f.window(), QStringLiteral("cmdTransfer_0"));
        ms.verifyDone();
        QVERIFY(!f.isLoaded());
        QCOMPARE(roomOf(), QStringLiteral("ICU2"));
        QCOMPARE(m_session.chart->Room(), QStringLiteral("ICU2"));
        QVERIFY(m_session.chart->Timer1->isActive());
        RecordSet rs = db().open(QStringLiteral("SELECT OldRoomID, NewRoomID, TransferDate, UserID, RoomRate, Flag"
                                                " FROM PATIENT_DATA..tbRoomTransfer WHERE IdNum = 'A1'"));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.Fields(QStringLiteral("OldRoomID")).toString(), QStringLiteral("301"));
        QCOMPARE(rs.Fields(QStringLiteral("TransferDate")).toDateTime(), QDateTime(QDate(2024, 3, 5), stored));
        QCOMPARE(rs.Fields(QStringLiteral("RoomRate")).toDouble(), 6500.5);
        QCOMPARE(rs.Fields(QStringLiteral("UserID")).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(rs.Fields(QStringLiteral("Flag")).toString(), QStringLiteral("0"));
        // The chart's reload reads the new room back.
        m_session.chart->Timer1_Timer();
        QCOMPARE(m_session.chart->Room(), QStringLiteral("ICU2"));
    }

    // The window moves the patient of the chart it opened from, whoever the
    // list holds: with no chart open it holds no patient and moves nobody,
    // the list's patient included; when the chart goes on to another patient
    // while it is open, it still moves its own, and that other chart keeps
    // its room.
    void movesOnlyItsChartsPatient_data()
    {
        QTest::addColumn<bool>("chartOpen");
        QTest::newRow("no chart open, the list on the patient") << false;
        QTest::newRow("the chart gone on to another patient") << true;
    }
    void movesOnlyItsChartsPatient()
    {
        QFETCH(bool, chartOpen);
        frmFinal& chart = m_session.open();
        MessageScript ms;
        if (!chartOpen) {
            chart.Unload();
            QCOMPARE(gIdNum, QStringLiteral("A1"));
            ms.expect(NoChartPatientMessage(), vbOK);
        }
        frmDischargeMenu& f = form<frmDischargeMenu>();
        f.Load();
        f.window()->show();
        ms.verifyDone();
        if (chartOpen) {
            chart.SetPatientNumbers(QStringLiteral("H1"), QStringLiteral("V1B"));
            chart.Timer1_Timer();
            setListPatient(chartfixture::otherListedPatient());
            QCOMPARE(chart.Room(), QStringLiteral("ER/OPD"));
        }
        ui::typeInto(f.window(), QStringLiteral("txtNewRoom"), QStringLiteral("ICU2"));
        if (chartOpen) {
            ms.expect(QStringLiteral("Are you sure you want to Transfer this patient  to Room ICU2?"), vbYes);
            chartfixture::signAs(ms, QStringLiteral("NURSE01"));
            ms.expect(QStringLiteral("Patient Successfully Transfered to ICU2."), vbOK);
        } else {
            ms.expect(NoChartPatientMessage(), vbOK);
        }
        ui::press(f.window(), QStringLiteral("cmdTransfer_0"));
        ms.verifyDone();
        QCOMPARE(roomOf(), chartOpen ? QStringLiteral("ICU2") : QStringLiteral("301"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbRoomTransfer WHERE IdNum = 'A1'")), chartOpen ? 1 : 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbRoomTransfer WHERE IdNum <> 'A1'")), 0);
        if (chartOpen)
            QCOMPARE(chart.Room(), QStringLiteral("ER/OPD"));
    }

    // What the transfer refuses; the patient stays in his room.
    void transferRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("confirm"); // the answer to the question, 0 when none is asked
        QTest::addColumn<bool>("validate"); // the re-validation is asked and refused
        QTest::addColumn<bool>("keepsFocus"); // the New Room box keeps the focus
        QTest::newRow("blank room") << ""
                                    << "Can't save a blank new room." << 0 << false << false;
        // Nothing is said: the box holds the focus until a room that exists is typed.
        QTest::newRow("room that does not exist") << "999"
                                                  << "" << 0 << false << true;
        QTest::newRow("not confirmed") << "ICU2"
                                       << "" << int(vbNo) << false << false;
        QTest::newRow("re-validation refused") << "ICU2"
                                               << "" << int(vbYes) << true << false;
    }
    void transferRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, confirm);
        QFETCH(bool, validate);
        QFETCH(bool, keepsFocus);
        frmDischargeMenu& f = openMenu();
        f.txtNewRoom->setText(typed);
        MessageScript ms;
        if (!message.isEmpty())
            ms.expect(message, vbOK);
        if (confirm)
            ms.expectContaining(QStringLiteral("Are you sure you want to Transfer"), confirm);
        if (validate)
            chartfixture::signAs(ms, QString());
        ui::press(f.window(), QStringLiteral("cmdTransfer_0"));
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        if (keepsFocus)
            QTRY_VERIFY(f.txtNewRoom->hasFocus());
        QCOMPARE(roomOf(), QStringLiteral("301"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbRoomTransfer")), 0);
    }

    // A discharged patient is moved nowhere, and the user is told so in
    // plain words (nothing for the IT department to mend): before the
    // window opens, or at the save when another workstation discharged him
    // while it was open. Nothing is written.
    void dischargedPatientIsNotMoved_data()
    {
        QTest::addColumn<bool>("whileOpen");
        QTest::newRow("discharged before the window opens") << false;
        QTest::newRow("discharged while the window is open") << true;
    }
    void dischargedPatientIsNotMoved()
    {
        QFETCH(bool, whileOpen);
        const QString refusal = QStringLiteral("The patient was discharged on 03/05/2024 10:00 AM and can no longer be moved to another room.");
        const auto discharge = [] {
            Connection other(QStringLiteral("other_workstation"));
            other.connect(testdb::spec());
            other.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = ? WHERE IdNum = 'A1'"),
                          {QDateTime(QDate(2024, 3, 5), QTime(10, 0))});
            other.close();
        };
        MessageScript ms;
        if (!whileOpen) {
            discharge();
            frmFinal& chart = m_session.open();
            ms.expect(refusal, vbOK).withButtons(vbInformation).withTitle(QStringLiteral("Notification"));
            chart.cmdNextPatient_Click(4);
            ms.verifyDone();
        } else {
            frmDischargeMenu& f = openMenu();
            ui::typeInto(f.window(), QStringLiteral("txtNewRoom"), QStringLiteral("ICU2"));
            ms.expect(QStringLiteral("Are you sure you want to Transfer this patient  to Room ICU2?"), vbYes);
            ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [&](QDialog*) {
                discharge();
                auto& v = form<frmTransaction_UserValidation>();
                v.txtUserID->setText(QStringLiteral("NURSE01"));
                v.txtAccessCode->setText(QStringLiteral("nurse01"));
                v.cmdOK->click();
                return 0;
            });
            ms.expect(refusal, vbOK).withButtons(vbInformation).withTitle(QStringLiteral("Notification"));
            ui::press(f.window(), QStringLiteral("cmdTransfer_0"));
            ms.verifyDone();
            QVERIFY(!f.isLoaded());
        }
        QCOMPARE(roomOf(), QStringLiteral("301"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbRoomTransfer")), 0);
        QCOMPARE(db().transactionDepth(), 0);
    }

    // The discharge (behind the hidden tab) refuses in this order: no order,
    // an order Billing has not processed, a moment outside the stay, a
    // pending request.
    void dischargeRefused_data()
    {
        QTest::addColumn<QString>("status"); // "" no order
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QString>("message");
        const QDateTime inside(QDate(2024, 3, 5), QTime(10, 0));
        QTest::newRow("no order") << "" << inside << false
                                  << "You are not allowed to discharge this patient. Please process/send first the Discharge Order to Billing Dept.";
        QTest::newRow("order not processed") << "F" << inside << false
                                             << "You are not allowed to discharge this patient. Wait for the Billing to print the Processing Sheet.";
        QTest::newRow("before the admission, same day") << "P" << QDateTime(QDate(2024, 3, 1), QTime(8, 0)) << false
                                                        << "Please enter a valid discharge date.";
        QTest::newRow("pending request") << "P" << inside << true << "Patient Has Pending Request(s)! Can't Discharge this Patient.";
    }
    void dischargeRefused()
    {
        QFETCH(QString, status);
        QFETCH(QDateTime, when);
        QFETCH(bool, pending);
        QFETCH(QString, message);
        if (!status.isEmpty())
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, RecordStatus) VALUES ('A1', ?)"), {status});
        if (pending)
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, Description, RequestDate)"
                                        " VALUES ('LB-1', 'A1', 'LB', 'CBC', ?)"),
                         {kNow});
        frmDischargeMenu& f = openMenu();
        f.dtpDCR(0)->setMinimumDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
        f.dtpDCR(0)->setDateTime(when);
        MessageScript ms;
        ms.expect(message, vbOK).withButtons(vbExclamation).withTitle(QStringLiteral("Notification"));
        f.cmdOptions_Click(0);
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        QVERIFY(db().scalar(QStringLiteral("SELECT DcrDate FROM PATIENT_DATA..tbPatient WHERE IdNum = 'A1'")).isNull());
    }

    // A processed order: the discharge writes the moment and the codes.
    void discharge()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, RecordStatus) VALUES ('A1', 'P')"));
        frmDischargeMenu& f = openMenu();
        f.dtpDCR(0)->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
        f.optResults_Click(1);
        f.optDisposition_Click(0);
        MessageScript ms;
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("The Patient is about to be discharged. Do you want to proceed?"), vbYes)
            .withButtons(vbCritical + vbYesNo);
        ms.expect(QStringLiteral("Patient Successfully Discharged ."), vbOK);
        f.cmdOptions_Click(0);
        ms.verifyDone();
        RecordSet rs = db().open(QStringLiteral("SELECT DcrDate, DcrResult, DcrDisposition FROM PATIENT_DATA..tbPatient WHERE IdNum = 'A1'"));
        QCOMPARE(rs.Fields(QStringLiteral("DcrDate")).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
        QCOMPARE(rs.Fields(QStringLiteral("DcrResult")).toString(), QStringLiteral("2"));
        QCOMPARE(rs.Fields(QStringLiteral("DcrDisposition")).toString(), QStringLiteral("1"));
    }

    // Billing takes the processed order back while the nurse signs the
    // discharge: the discharge re-reads the order with its write and
    // refuses, and the patient stays admitted.
    void dischargeRefusedWhenOrderReopenedMeanwhile()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, RecordStatus) VALUES ('A1', 'P')"));
        frmDischargeMenu& f = openMenu();
        f.dtpDCR(0)->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) {
            Connection billing(QStringLiteral("billing_workstation"));
            billing.connect(testdb::spec());
            billing.execute(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'F' WHERE IdNum = 'A1'"));
            billing.close();
            auto& v = form<frmTransaction_UserValidation>();
            v.txtUserID->setText(QStringLiteral("NURSE01"));
            v.txtAccessCode->setText(QStringLiteral("nurse01"));
            v.cmdOK->click();
            return 0;
        });
        ms.expect(QStringLiteral("The Patient is about to be discharged. Do you want to proceed?"), vbYes);
        ms.expect(QStringLiteral("You are not allowed to discharge this patient. Wait for the Billing to print the Processing Sheet."), vbOK)
            .withButtons(vbExclamation)
            .withTitle(QStringLiteral("Notification"));
        f.cmdOptions_Click(0); // the discharge tab is hidden; its button is not reachable by mouse
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        QVERIFY(db().scalar(QStringLiteral("SELECT DcrDate FROM PATIENT_DATA..tbPatient WHERE IdNum = 'A1'")).isNull());
        QCOMPARE(db().transactionDepth(), 0);
    }

    // "Died" goes with "Autopsied".
    void diedFollowsAutopsied()
    {
        frmDischargeMenu& f = openMenu();
        f.optDisposition_Click(3);
        QVERIFY(f.optResults(3)->isChecked());
        f.optDisposition_Click(0);
        for (int i = 0; i < 5; ++i)
            QVERIFY(!f.optResults(i)->isChecked());
        f.optResults_Click(3);
        QVERIFY(!f.optResults(3)->isChecked());
    }
};

QTEST_MAIN(TestRoomTransfer)
#include "test_roomtransfer.moc"
