// The chart's action bar and function keys: thirteen members with the
// design's captions, each producing its window or its message (refusals
// by right, the cash-basis tests of the assessment entry, the pending-request
// test of the discharge order), and the keys F5 to F11.
#include "assessments/frmCashAssessment.h"
#include "charges/frmCharge.h"
#include "orders/orders_fixture.h"

#include "components/clsCurrentuser.h"
#include "components/clsICDCodeSearch.h"
#include "components/clsSOA.h"
#include "components/clsSorvenna.h"
#include "components/registry.h"
#include "chart/pgVitalSigns.h"
#include "orders/pgRequestStatus.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "platform/ui/flexgrid.h"
#include "shared/modReports.h"
#include "support/press.h"
#include "support/testdb.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTimer>
#include <QtTest>

using namespace ordersfixture;

namespace {

// Expects the stand-in that names a screen not built yet.
void expectStandIn(MessageScript& ms, const QString& caption)
{
    ms.expectModal(QStringLiteral("frmChartStandIn"), [caption](QDialog* d) -> int {
        // QVERIFY and QCOMPARE leave by a bare return, which does not compile in a lambda
        // returning int. qFail only records the failure and goes on, so the dialog still gets its
        // answer.
        if (d->windowTitle() != caption)
            QTest::qFail(qPrintable(QStringLiteral("stand-in \"%1\", expected \"%2\"").arg(d->windowTitle(), caption)), __FILE__, __LINE__);
        return int(QDialog::Rejected);
    });
}

} // namespace

// Each test and data row starts from a fresh ChartSession. A test puts in place the data its chart
// should load, calls open(), queues the windows or messages it expects in a MessageScript, and
// acts through press() or key(). The queueing comes first because modal windows are answered while
// the press or key is still being handled.
class TestActionBar : public QObject {
    Q_OBJECT

    ChartSession m_session;
    // Borrowed from the session, not owned. open() sets it anew, so a test calls open() before
    // press() or key(), which use it unchecked.
    frmFinal* m_chart = nullptr;

    // The session loads the chart under a message script of its own and verifies it before
    // returning, so a test's own script starts with the load already finished.
    void open(const QString& idNum = QStringLiteral("A1")) { m_chart = &m_session.open(idNum); }
    // Presses a member as the user would; hidden or disabled members are
    // reached through the handler (the client or switch that shows them is
    // tested on its own).
    void press(int index)
    {
        // isVisible() is also false while the window around the button is not on screen, so on a
        // chart that is loaded but not shown the handler is called directly, even for a member the
        // user could click.
        QPushButton* b = m_chart->cmdNextPatient(index);
        if (b->isVisible() && b->isEnabled())
            QTest::mouseClick(b, Qt::LeftButton);
        else
            m_chart->cmdNextPatient_Click(index);
    }
    void key(int code)
    {
        // The event goes straight to the patient box, whatever has the focus, and sendEvent
        // returns only when it has been handled. A modal window opened by the key has therefore
        // already been answered and closed when key() returns.
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QCoreApplication::sendEvent(m_chart->txtPatient.data(), &press);
    }

private slots:

    // A shorter list than the fixture's default, without 5, 18 and 21. Tests about refusals
    // replace it through setRights.
    void init() { m_session.setUp(QStringLiteral("|1|2|3|4|6|9|19|")); }
    // tearDown destroys the forms before it deletes the patient search, so a form that is closing
    // still finds that object alive.
    void cleanup() { m_session.tearDown(); }

    void captionsAsDesigned()
    {
        open();
        const QStringList captions{QStringLiteral("&Height / Weight Entry"), QStringLiteral("&Pharmacy"), QStringLiteral("&Central Supply"),
                                   QStringLiteral("Change &Diet"), QStringLiteral("Discharge Patient / Room Transfer"),
                                   QStringLiteral("&Post Charges"), QStringLiteral("&Send Discharge Order"),
                                   QStringLiteral("CASH &Assessment Entry"), QStringLiteral("Reprint Lab Request Form"),
                                   QStringLiteral("Clinical Assessment"), QStringLiteral("Notification for Hemodialysis"),
                                   QStringLiteral("Cytology/Surgical Patho Exam"),
                                   QStringLiteral("Discharge Instructions and Medications Sheet/Home Care Plan")};
        // The position in the list is the member's index, and the ampersands belong to the
        // compared text, since text() returns the shortcut markers too. The check of index 13
        // below shows that the bar ends at 12.
        for (int i = 0; i < 13; ++i)
            QCOMPARE(m_chart->cmdNextPatient(i)->text(), captions.at(i));
        QVERIFY(!m_chart->cmdNextPatient(13));
        // Every department may charge the account: the clinical assessment is not offered.
        QVERIFY(!m_chart->cmdNextPatient(9)->isEnabled());
        QVERIFY(m_chart->cmdNextPatient(1)->isEnabled());
    }

    // Each member leads to its window or says why not.
    void members_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("window"); // objectName of the modal window, "" none
        QTest::addColumn<QString>("caption"); // the stand-in's caption, or the message
        // Members 1 and 2 have no row here, because their menu window is tested in
        // pharmacyAndSupplyMenuWindow.
        QTest::newRow("0 height and weight") << 0 << "frmHtWt"
                                             << "";
        QTest::newRow("3 diet") << 3 << "frmPostDiet"
                                << "";
        QTest::newRow("4 discharge, right 4 held") << 4 << "frmDischargeMenu"
                                                   << "";
        QTest::newRow("5 post charges") << 5 << "frmCharge"
                                        << "";
        QTest::newRow("6 discharge order") << 6 << "frmHBPS"
                                           << "";
        // The fixture stores OkeyOR = 1 for A1, which keeps the account off cash basis.
        // cashAssessmentOpensForCashBasis sets it to 0 and gets the window instead of this
        // message.
        QTest::newRow("7 cash assessment refused: not on cash basis")
            << 7 << ""
            << "The patient's account has not been placed under cash basis \r\n for ( OR Charges ). Please use Post Charges to enter charges.";
        QTest::newRow("8 reprint lab form") << 8 << "frmReprintLabFormTAVO"
                                            << "";
        // This button is disabled for the fixture's patient, as captionsAsDesigned checks, so
        // press() reaches the window through the handler.
        QTest::newRow("9 clinical assessment") << 9 << "frmAssessmentClinical"
                                               << "";
        QTest::newRow("10 hemodialysis") << 10 << "frmNotificationforHemodialysis"
                                         << "";
        QTest::newRow("11 histopathology") << 11 << ""
                                           << "The histopathology request entry is not available on this workstation.";
        QTest::newRow("12 discharge instructions") << 12 << "frmDCRInstructionMedicationSheet"
                                                   << "";
    }
    void members()
    {
        QFETCH(int, index);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        open();
        // Only member 11 needs this object. It is made before the press and deleted at the end of
        // the test, with the global set back to null, so that the next row does not meet a
        // dangling pointer.
        if (index == 11)
            gTissueRequest = static_cast<clsSorvenna*>(components::create(QStringLiteral("Sorvenna.clsSorvenna")));
        MessageScript ms;
        if (window == QLatin1String("frmChartStandIn"))
            expectStandIn(ms, caption);
        else if (window == QLatin1String("frmCharge"))
            ; // the charge screen opens beside the chart, not modally
        else if (!window.isEmpty())
            ms.expectModal(window, [](QDialog*) { return int(QDialog::Rejected); });
        else
            ms.expect(caption, vbOK);
        press(index);
        ms.verifyDone();
        // The charge screen is not modal, so it is still open when the press returns. It is
        // checked here and then unloaded by hand, since no scripted answer closes it.
        if (window == QLatin1String("frmCharge")) {
            QVERIFY(form<frmCharge>().isLoaded());
            form<frmCharge>().Unload();
        }
        // The window was answered with Rejected, so the flag has to be set even when the user
        // leaves the sheet without accepting it.
        if (index == 12)
            QVERIFY(gDischargeInstructionsDue);
        if (index == 11) {
            delete gTissueRequest;
            gTissueRequest = nullptr;
        }
    }

    // Pharmacy and Central Supply open their department's menu window over
    // the chart: the title band, its buttons, Request Entry leading to the
    // entry screen with the menu still open for a further request, and
    // Close putting what was requested meanwhile on the chart's lists.
    void pharmacyAndSupplyMenuWindow_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("returns");
        QTest::addColumn<QString>("entry"); // opened by Request Entry, "" refused or not pressed
        QTest::newRow("pharmacy") << 1 << "Pharmacy Menu"
                                  << "Post Returned Medicines"
                                  << "";
        // A filled entry column makes the test press Request Entry twice; the pharmacy row leaves
        // it empty and only reads the menu and closes it.
        QTest::newRow("central supply, two requests") << 2 << "Supplies Menu"
                                                      << "Post Returned Supplies"
                                                      << "frmCSREntry";
    }
    void pharmacyAndSupplyMenuWindow()
    {
        QFETCH(int, index);
        QFETCH(QString, title);
        QFETCH(QString, returns);
        QFETCH(QString, entry);
        open();
        // The chart has to be on screen here, because the checks below compare global positions of
        // the menu, the tabs and the button.
        m_chart->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_chart->window()));
        MessageScript ms;
        // These are filled while the menu is open and checked after it has closed: the callback
        // returns int, so the QVERIFY macros cannot be used inside it.
        bool stayedOpen = false;
        QString band;
        QStringList buttons;
        QRect menuAt, tabsAt, buttonAt;
        ms.expectModal(QStringLiteral("frmPharmacyRequest"), [&](QDialog* dlg) {
            band = ui::control<QLabel>(dlg, QStringLiteral("lblPharmacy"))->text();
            menuAt = dlg->frameGeometry();
            QTabBar* tabs = m_chart->tabSSTab1->tabBar();
            tabsAt = QRect(tabs->mapToGlobal(QPoint(0, 0)), tabs->size());
            QPushButton* opener = m_chart->cmdNextPatient(index);
            buttonAt = QRect(opener->mapToGlobal(QPoint(0, 0)), opener->size());
            // In the order the window lays them out.
            for (int i = 0; i < dlg->layout()->count(); ++i)
                if (auto* b = qobject_cast<QPushButton*>(dlg->layout()->itemAt(i)->widget()); b && b->isVisibleTo(dlg))
                    buttons << b->text();
            if (!entry.isEmpty()) {
                for (int i = 0; i < 2; ++i) {
                    // This nested expectation is queued while the menu's own is still being
                    // answered. Each press of Request Entry needs one, so it stands inside the
                    // loop.
                    ms.expectModal(entry, [](QDialog*) { return int(QDialog::Rejected); });
                    ui::press(dlg, QStringLiteral("cmdRequest_1"));
                }
                // Taken after both entry screens have closed and before Close is pressed, the only
                // span in which an open menu proves anything.
                stayedOpen = form<frmPharmacyRequest>().isLoaded() && !dlg->isHidden();
            }
            // A request saved meanwhile.
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IDNum, RevenueID, ItemID, Description, Quantity, "
                                        "RequestDate) VALUES ('A1', 'CS', 'S1', 'GAUZE 4X4', 1, ?)"),
                         {QDateTime(QDate(2024, 3, 5), QTime(9, 0))});
            // Close is pressed with the new request already in the table, so the refresh it sets
            // off has a row to find. The row's department is CS in both data rows, and the pending
            // list is expected to show it whichever menu was open.
            ui::press(dlg, QStringLiteral("cmdRequest_2"));
            return int(QDialog::Rejected);
        });
        ui::press(m_chart->window(), m_chart->cmdNextPatient(index)->objectName());
        ms.verifyDone();
        QVERIFY(!form<frmPharmacyRequest>().isLoaded());
        QCOMPARE(band, title);
        // The menu stands left of its button, clear of the chart's tabs,
        // inside the screen.
        QVERIFY2(!menuAt.intersects(tabsAt), qPrintable(QStringLiteral("menu %1,%2 %3x%4").arg(menuAt.x()).arg(menuAt.y()).arg(menuAt.width()).arg(menuAt.height())));
        // QRect::right() is the last column inside the rectangle, so a menu starting at 100 and
        // 200 wide has right() 299 and passes for a button at 300 or beyond.
        QVERIFY(menuAt.right() < buttonAt.left());
        QVERIFY(m_chart->window()->screen()->availableGeometry().contains(menuAt));
        QStringList expected{QStringLiteral("Request Entry"), returns, QStringLiteral("Close")};
        // Without the switch the list is Request Entry, the returns button, Close. Index 2 puts
        // the reprint button just before Close, where the layout is expected to have it.
        if (gPrintPHCSRequest)
            expected.insert(2, QStringLiteral("Reprint Request Forms"));
        QCOMPARE(buttons, expected);
        if (!entry.isEmpty())
            QVERIFY2(stayedOpen, "the menu closed after its first request");
        const FlexGrid& pending = *m_chart->Orders->status->mshflexProcessed[pgRequestStatus::Pending];
        bool listed = false;
        // The scan starts at row 1 to pass over the grid's heading row, and looks for the
        // description in column 1.
        for (int r = 1; r < pending.Rows(); ++r)
            listed = listed || pending.TextMatrix(r, 1) == QLatin1String("GAUZE 4X4");
        QVERIFY2(listed, "the chart's pending requests were not refreshed when the menu closed");
    }

    void refusalsNameTheAction_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("message");
        QTest::newRow("2") << 2 << "Sorry, you don't have access right to Request Central Supplies.";
        QTest::newRow("4") << 4 << "Sorry, you don't have access right to Discharge and Transfer Room of Patient.";
        QTest::newRow("5") << 5 << "Sorry, you don't have access right to Post Charges.";
        QTest::newRow("6") << 6 << "Sorry, you don't have access right to Send Clearance/Discharge Order.";
        QTest::newRow("7") << 7 << "Sorry you don't have access right for Assessment Entry.";
    }
    void refusalsNameTheAction()
    {
        QFETCH(int, index);
        QFETCH(QString, message);
        // The new list holds none of the rights that init granted, and it is set before the chart
        // loads.
        rightsfixture::setRights(QStringLiteral("NURSE01"), QStringLiteral("|10|"));
        open();
        MessageScript ms;
        ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        press(index);
        ms.verifyDone();
    }

    void dischargeOrderWaitsForPendingRequests()
    {
        // In members() the same button opens frmHBPS for this patient and these rights, so this
        // single request with an empty RecordStatus is what turns the window into a message. It is
        // stored before the chart loads.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Description, "
                                    "RequestDate, RecordStatus) VALUES ('R1', 'A1', 'XR', '201', 'CHEST PA', GETDATE(), '')"));
        open();
        MessageScript ms;
        ms.expect(QStringLiteral("You can`t send discharge order at this time.There are still pending requests."), vbOK);
        press(6);
        ms.verifyDone();
    }

    void cashAssessmentOpensForCashBasis()
    {
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyOR = 0 WHERE IDNum = 'A1'"));
        open();
        MessageScript ms;
        // The script is empty, so verifyDone confirms that the cash-basis refusal did not appear.
        press(7);
        ms.verifyDone();
        // The cash assessment window opens beside the chart, not modally.
        QVERIFY(form<frmCashAssessment>().isLoaded());
        QCOMPARE(form<frmCashAssessment>().txtId->text(), QStringLiteral("A1"));
        form<frmCashAssessment>().Unload();
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("caption"); // the window's caption ("" not checked), or a message
        QTest::addColumn<QString>("window"); // the modal window, "" for a message
        // F6 and F7 go straight to the entry screens, whereas buttons 1 and 2 open the
        // department's menu first.
        QTest::newRow("F6 pharmacy entry") << int(Qt::Key_F6) << "Pharmacy Request Entry"
                                           << "frmPHEntry";
        QTest::newRow("F7 central supply entry") << int(Qt::Key_F7) << "Central Supply Request Entry"
                                                 << "frmCSREntry";
        // F10 opens the diagnosis-code pick list.
        QTest::newRow("F10 diagnosis codes") << int(Qt::Key_F10) << ""
                                             << "frmCodeSearch";
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(QString, caption);
        QFETCH(QString, window);
        open();
        clsICDCodeSearch icd;
        // The global points at an object on this function's stack, so it has to be cleared before
        // the test returns.
        gICDSearch = &icd;
        MessageScript ms;
        if (!window.isEmpty())
            ms.expectModal(window, [caption](QDialog* d) {
                if (!caption.isEmpty() && d->windowTitle() != caption)
                    QTest::qFail(qPrintable(QStringLiteral("window \"%1\", expected \"%2\"").arg(d->windowTitle(), caption)), __FILE__, __LINE__);
                return int(QDialog::Rejected);
            });
        else
            ms.expect(caption, vbOK);
        // The fetched column is also called key and hides the method, hence the explicit this.
        this->key(key);
        ms.verifyDone();
        gICDSearch = nullptr;
    }

    void f5ReloadsThePatient()
    {
        open();
        // openChart stops the timer after loading, so a running timer after F5 can only come from
        // the key. F5 merely starts it and the reload would follow when it fires; stopping it at
        // the end keeps that from happening.
        QVERIFY(!m_chart->Timer1->isActive());
        key(Qt::Key_F5);
        QVERIFY(m_chart->Timer1->isActive());
        m_chart->Timer1->stop();
    }

    void f11ShowsTheStatementOfAccount()
    {
        // One item at 450 is billed before the chart opens; the statement has to show it with two
        // decimals, as 450.00.
        db().execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, RevenueID, ItemID, Quantity, Amount, TransDate) "
                                    "VALUES ('A1', 'XR0001', 'XR', '201', 1, 450, GETDATE())"));
        open();
        MessageScript ms;
        key(Qt::Key_F11);
        ms.verifyDone();
        QVERIFY(gReport);
        const QString text = gReport->toText();
        QVERIFY2(text.contains(QStringLiteral("STATEMENT OF ACCOUNT")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("450.00")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("PERSONAL")));

        // The rights change while the chart stays open, so the second F11 shows that the right is
        // tested when the key is pressed and not settled at loading.
        rightsfixture::setRights(QStringLiteral("NURSE01"), QStringLiteral("|1|"));
        ms.expect(QStringLiteral("Sorry, you don't have access right to View Statement Of Account."), vbOK);
        key(Qt::Key_F11);
        ms.verifyDone();
    }

    // Another workstation moves the patient from 301 to 302 (6,500 a day)
    // after the chart was loaded. The chart's papers print the room the
    // patient is in now and its rate, as the admission holds them, not the
    // room the chart read when it opened.
    void papersPrintThePresentRoom_data()
    {
        QTest::addColumn<bool>("statement");
        QTest::addColumn<QString>("says");
        QTest::newRow("vital signs sheet") << false << "Room: 302";
        // The statement prints the daily rate in brackets after the room, while the vital signs
        // sheet is only asked for the room number.
        QTest::newRow("statement of account") << true << "Room: 302 (6500)";
    }
    void papersPrintThePresentRoom()
    {
        QFETCH(bool, statement);
        QFETCH(QString, says);
        // Room 302 has to exist before transferTo302 moves the admission there.
        room(QStringLiteral("302"), QStringLiteral("I"), 6500, QStringLiteral("ICU"), QStringLiteral("INTENSIVE CARE"));
        open();
        // Confirms that the chart did read 301. The transfer then runs over a connection of its
        // own and does not go through the chart, so a paper that relied on what the chart had
        // loaded would still print 301.
        QCOMPARE(m_chart->Room(), QStringLiteral("301"));
        transferTo302();
        MessageScript ms;
        if (statement) {
            key(Qt::Key_F11);
        } else {
            // The page with the print button is brought to the front before it is clicked.
            m_chart->tabSSTab1->setCurrentIndex(3);
            QTest::mouseClick(m_chart->VitalSigns->cmdPrintVitalSigns, Qt::LeftButton);
        }
        ms.verifyDone();
        QVERIFY(gReport);
        const QString text = gReport->toText();
        QVERIFY2(text.contains(says), qPrintable(text));
        // A search for 302 alone would pass a paper that printed both rooms, so the old one must
        // be absent too.
        QVERIFY2(!text.contains(QStringLiteral("Room: 301")), qPrintable(text));
    }

    // The client whose statement is a component of its own: F11 creates the
    // connection and the statement through the chart; one that cannot be
    // created is said by name and closes the chart, and nothing is shown.
    void f11StatementComponents_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("both created") << QString();
        QTest::newRow("no connection") << "prjFaldane.clsOpenConnection";
        QTest::newRow("no statement") << "prjFaldane.clsSOA";
    }
    void f11StatementComponents()
    {
        QFETCH(QString, missing);
        // A local struct cannot use its function's ordinary local variables, so the list is
        // static. It therefore outlives a data row and is cleared at the start of each.
        static QStringList shown;
        shown.clear();
        struct RecordingSOA : clsSOA {
            // The fields are read on destruction, when the chart has finished filling them. Even
            // an unfilled statement would leave a list of three empty strings, so an empty list
            // means that none was created and released.
            ~RecordingSOA() override { shown = {AdmissionNumber, HospitalNumber, UserID}; }
        };
        components::replace(QStringLiteral("prjFaldane.clsSOA"), [] { return new RecordingSOA; });
        // An empty factory stands for a component that cannot be created. When the missing one is
        // the statement itself, this replaces the recording class registered just above.
        if (!missing.isEmpty())
            components::replace(missing, {});
        open();
        // Set after the chart has loaded, so it is the F11 handling that has to read the code and
        // choose the component statement.
        gHospitalCode = QStringLiteral("TAVO");
        MessageScript ms;
        if (!missing.isEmpty())
            ms.expect(QStringLiteral("Cannot create object %1. Register this DLL.").arg(missing), QStringLiteral("Notification"), vbInformation,
                      vbOK);
        key(Qt::Key_F11);
        ms.verifyDone();
        // A failed QCOMPARE returns from the test at once, so the registry and the client code are
        // put back before the first comparison, or later tests would inherit them.
        components::restore();
        gHospitalCode.clear();
        QCOMPARE(m_chart->isLoaded(), missing.isEmpty());
        // The order matches the recording destructor: admission, hospital number, user. The
        // chart's number box is read only where the chart is expected to be still loaded.
        const QStringList expected = missing.isEmpty() ? QStringList{QStringLiteral("A1"), m_chart->txtPno->text(), gCurrentUser->EmployeeCode()}
                                                       : QStringList();
        QCOMPARE(shown, expected);
    }

    void otherKeysDoNothing()
    {
        open();
        MessageScript ms; // no window, no message
        // Both keys share one empty script, so a window or message from either would break the
        // test.
        key(Qt::Key_F8);
        key(Qt::Key_F9);
        ms.verifyDone();
    }
};

QTEST_MAIN(TestActionBar)
#include "test_actionbar.moc"
