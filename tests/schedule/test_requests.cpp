// The schedule requests window: a ward's request confirmed into the room
// (with the room checked again in the same transaction) or revoked.
#include "components/clsCodeSearch.h"
#include "schedule/frmCommunicationSchedule.h"
#include "schedulefixture.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modRoomSchedule.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace schedfx;

namespace {

// Dates are taken from the database server, so that the bookings and the expected values share one
// clock.
QDate serverToday()
{
    return db().scalar(QStringLiteral("SELECT GETDATE()")).toDateTime().date();
}

// Counts the rows that the request procedure returns. The tests use it to tell whether a request
// is still open: 1 after init, 0 once request 101 has been confirmed or revoked.
int pending()
{
    return db().call(QStringLiteral("SCHEDULE..sp_GetORSchedule_Request")).RecordCount();
}

// Loads the window without showing it. A test that depends on visibility or keyboard focus has to
// show it itself, as endFollowsTheStart does.
frmCommunicationSchedule& openRequests()
{
    auto& f = form<frmCommunicationSchedule>();
    f.Load();
    return f;
}

// A click on the first cell of a row of the list.
void clickRow(frmCommunicationSchedule& f, int row)
{
    // The click goes to the viewport, because a Qt scroll area receives the mouse there and cell
    // rectangles are given in its coordinates. The first request stands in row 1.
    FlexGrid* g = f.mshflexPending;
    const QRect cell = g->cellRect(row, 1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
}

const QString kConfirmed = QStringLiteral("Schedule confirmed.");

} // namespace

// Each test starts with one pending request, number 101, for tomorrow 08:00. The tests select it
// in the list, press cmdPending0 to confirm or cmdPending1 to revoke, and save a confirmation with
// cmdRequestOption0. The outcome is then read from the stored row and from pending().
class TestRequests : public QObject {
    Q_OBJECT
    clsCodeSearch m_search;
    // The day of request 101, by the server's clock.
    QDate tomorrow;

private slots:
    void init()
    {
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
        testuser::signIn();
        gSettings.reset();
        gSettings->LoadParameters();
        gCodeSearch = &m_search;
        // The hospital code decides the usual length of an operation. With this one it is an hour,
        // so 08:00 is offered with an end of 09:00; endFollowsTheStart sets other codes.
        gHospitalCode = QStringLiteral("ABC");
        addCatalogue();
        tomorrow = serverToday().addDays(1);
        Booking request;
        request.transNum = QStringLiteral("101");
        request.status = QStringLiteral("R");
        // The request has no room yet, so the tests that confirm it must choose one first.
        request.roomId = QString();
        request.start = QDateTime(tomorrow, QTime(8, 0));
        // The apostrophe is deliberate: it would end an SQL string literal early if the name were
        // put into a statement unescaped. The name must come back whole in the list, the
        // description and the messages.
        request.patient = QStringLiteral("O'NEIL, MARIA");
        addBooking(request);
    }

    void cleanup()
    {
        Forms::destroyAll();
        gCodeSearch = nullptr;
    }

    void listsThePendingRequests()
    {
        auto& f = openRequests();
        QCOMPARE(f.mshflexPending->TextMatrix(1, frmCommunicationSchedule::colPatient), QStringLiteral("O'NEIL, MARIA"));
        QCOMPARE(f.mshflexPending->TextMatrix(1, frmCommunicationSchedule::colSurgeon), QStringLiteral("REYES, JOSE"));
        // The transaction number has a column of zero width: the user does not see it, yet the
        // window can tell which request was clicked, as SelectedTransNum shows below.
        QCOMPARE(f.mshflexPending->ColWidth(frmCommunicationSchedule::colTransNum), 0);
        // The width is compared with a tolerance, since it need not come back exactly as it was
        // set.
        QVERIFY(qAbs(f.mshflexPending->ColWidth(frmCommunicationSchedule::colPatient) - 2500) < 15);
        // Neither confirming nor revoking is possible until a request has been selected.
        QVERIFY(!f.cmdPending0->isEnabled() && !f.cmdPending1->isEnabled());
        clickRow(f, 1);
        QVERIFY(f.cmdPending0->isEnabled() && f.cmdPending1->isEnabled());
        QCOMPARE(f.SelectedTransNum(), QStringLiteral("101"));
        QCOMPARE(f.dtpTime0->dateTime(), QDateTime(tomorrow, QTime(8, 0)));
        QCOMPARE(f.dtpTime1->dateTime(), QDateTime(tomorrow, QTime(9, 0)));
    }

    // The end follows the requested start, and every change of the start,
    // by the client's usual length of an operation. The panel shows no
    // box of doctors' codes to type into.
    void endFollowsTheStart_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("hours");
        QTest::newRow("start editable by the switch") << "SBQ" << 1;
        QTest::newRow("start editable for the client") << "XQ" << 2;
    }
    void endFollowsTheStart()
    {
        QFETCH(QString, client);
        QFETCH(int, hours);
        gHospitalCode = client;
        // The rows reach an editable start in two ways: SBQ with the switch on, XQ with the switch
        // off. The XQ row thus proves that this client may edit the start without the switch.
        gORAllowEditScheduleDateTime = client != QLatin1String("XQ");
        auto& f = openRequests();
        // In a hidden window isVisible is false for each child, so the check of the code boxes
        // below would pass without proving anything. The key press also needs a shown window to
        // act on.
        f.window()->show();
        clickRow(f, 1);
        // The request starts at 08:00, so the end is 09:00 for SBQ and 10:00 for XQ.
        QCOMPARE(f.dtpTime1->dateTime(), QDateTime(tomorrow, QTime(8 + hours, 0)));
        QTest::mouseClick(f.cmdPending0, Qt::LeftButton);
        // The boxes still hold the codes that go with the names on the panel. They must be out of
        // sight and also refuse focus, so that neither Tab nor a click leads into them.
        for (QLineEdit* code : {f.txtSurgeonID.data(), f.txtAnesthesiologistID.data(), f.txtSurgeonID1.data(),
                                f.txtSurgeonID2.data(), f.txtSurgeonID3.data(), f.txtProcedureCode.data()})
            QVERIFY2(!code->isVisible() && code->focusPolicy() == Qt::NoFocus, qPrintable(code->objectName()));
        QVERIFY(f.dtpTime0->isEnabled());
        f.dtpTime0->setFocus();
        // With the hour section current, the Up key adds one hour: 08:00 becomes 09:00. The change
        // goes through the control's own key handling, as a user's would.
        f.dtpTime0->setCurrentSection(QDateTimeEdit::HourSection);
        QTest::keyClick(f.dtpTime0, Qt::Key_Up);
        QCOMPARE(f.dtpTime0->dateTime(), QDateTime(tomorrow, QTime(9, 0)));
        // The end is set anew from the changed start: 10:00 for SBQ and 11:00 for XQ. The length
        // in minutes stays 60 or 120.
        QCOMPARE(f.dtpTime1->dateTime(), QDateTime(tomorrow, QTime(9 + hours, 0)));
        QCOMPARE(f.lblRequest1->text(), QString::number(hours * 60));
    }

    // Confirm: room, another anesthesiologist picked, Save, signed again;
    // the request leaves the list and the alert's poll finds nothing.
    void confirmRequest()
    {
        auto& f = openRequests();
        clickRow(f, 1);
        QTest::mouseClick(f.cmdPending0, Qt::LeftButton);
        // The list is locked while a request is being confirmed, so the selection cannot move to
        // another request under the open panel.
        QVERIFY(!f.mshflexPending->isEnabled());
        f.cboRequestRoom->setCurrentIndex(f.cboRequestRoom->findText(QStringLiteral("OR-2")));
        MessageScript ms;
        pickInCodeSearch(ms, QStringLiteral("D4"));
        QTest::mouseClick(f.cmdAnesthesiologist, Qt::LeftButton);
        QCOMPARE(f.lblRequest4->text(), QStringLiteral("LIM, TESS"));
        f.dtpTime1->setDateTime(QDateTime(tomorrow, QTime(9, 30)));
        // Setting the end by hand replaces the usual length: 08:00 to 09:30 is 90 minutes, and
        // that is what must be stored.
        QCOMPARE(f.lblRequest1->text(), QStringLiteral("90"));
        revalidate(ms);
        ms.expect(kConfirmed, QStringLiteral("Notification"), vbExclamation, vbOK);
        QTest::mouseClick(f.cmdRequestOption0, Qt::LeftButton);
        ms.verifyDone();

        // R, pending, has become C, confirmed, in the same row; no second row is made for the
        // booking.
        QCOMPARE(column(QStringLiteral("101"), QStringLiteral("RecordStatus")).toString(), QStringLiteral("C"));
        QCOMPARE(column(QStringLiteral("101"), QStringLiteral("RoomID")).toString(), QStringLiteral("2"));
        QCOMPARE(column(QStringLiteral("101"), QStringLiteral("Length")).toInt(), 90);
        // DoctorID2 is the anesthesiologist, here D4 as picked above instead of the one the
        // request came with.
        QCOMPARE(column(QStringLiteral("101"), QStringLiteral("DoctorID2")).toString(), QStringLiteral("D4"));
        QCOMPARE(column(QStringLiteral("101"), QStringLiteral("ScheduledBy")).toString(), QStringLiteral("NURSE01"));
        QVERIFY(column(QStringLiteral("101"), QStringLiteral("Description")).toString().startsWith(QStringLiteral("Patient Name :O'NEIL, MARIA\r\nProcedure :APPENDECTOMY")));
        QCOMPARE(pending(), 0);
        // With no request left there is nothing to select, so the list stays locked and the button
        // disabled.
        QVERIFY(!f.mshflexPending->isEnabled());
        QVERIFY(!f.cmdPending0->isEnabled());
    }

    // The nurse pickers of the confirmation: the picker's heading names the
    // hospital, its own caption stays; the nurses are confirmed by code.
    void confirmWithNurses()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORShowSCNurseinSchedule', '1')"));
        // init has already loaded the settings, so they must be loaded again for the inserted row
        // to take effect, and before the window opens.
        gSettings->LoadParameters();
        gHospitalName = QStringLiteral("St. Quillmere's Hospital");
        // The nurse's record is inserted through the owner connection, not through db(), which the
        // other statements here use.
        testdb::owner().execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, FirstName, OriginalDepartment)"
                                               " VALUES ('SN01', 'LIM', 'ROSA', '29')"));
        auto& f = openRequests();
        clickRow(f, 1);
        QTest::mouseClick(f.cmdPending0, Qt::LeftButton);
        f.cboRequestRoom->setCurrentIndex(f.cboRequestRoom->findText(QStringLiteral("OR-2")));
        MessageScript ms;
        // The hospital's name is handed over as the heading that the picker must show. Its
        // apostrophe checks that such a name passes through unharmed.
        pickStaff(ms, QStringLiteral("SN01"), gHospitalName);
        QTest::mouseClick(f.Command20, Qt::LeftButton);
        ms.verifyDone();
        // The space at the end belongs to the expected text; the record above gives only a last
        // and a first name.
        QCOMPARE(f.lblRequest10->text(), QStringLiteral("LIM, ROSA "));
    }

    // Every client's selection names the patient, so a confirmation with
    // the nurse fields describes the booking with the patient's name.
    void descriptionNamesThePatient_data()
    {
        QTest::addColumn<QString>("client");
        QTest::newRow("any client") << "ABC";
        QTest::newRow("client without co-surgeons") << "GLOY";
    }
    void descriptionNamesThePatient()
    {
        QFETCH(QString, client);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORShowSCNurseinSchedule', '1')"));
        gSettings->LoadParameters();
        gHospitalCode = client;
        auto& f = openRequests();
        clickRow(f, 1);
        // The patient's name must be on the panel as soon as the row is selected, since the
        // description is checked for it after the save.
        QCOMPARE(f.lblRequest8->text(), QStringLiteral("O'NEIL, MARIA"));
        QTest::mouseClick(f.cmdPending0, Qt::LeftButton);
        f.cboRequestRoom->setCurrentIndex(f.cboRequestRoom->findText(QStringLiteral("OR-2")));
        MessageScript ms;
        revalidate(ms);
        ms.expect(kConfirmed, QStringLiteral("Notification"), vbExclamation, vbOK);
        QTest::mouseClick(f.cmdRequestOption0, Qt::LeftButton);
        ms.verifyDone();
        const QString description = column(QStringLiteral("101"), QStringLiteral("Description")).toString();
        // The room in the description is the one chosen at confirmation, not taken from the
        // request, which had none. Each part stands on a line of its own, ended by CR and LF.
        QVERIFY2(description.startsWith(QStringLiteral("Patient Name :O'NEIL, MARIA\r\nProcedure :APPENDECTOMY\r\nRoom :OR-2")),
                 qPrintable(description));
    }

    // The checks of Save stop with their message and change nothing. An
    // ending time set at or before the start is told at once, and the
    // length shown stays as it was.
    void confirmRefused_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("anesthesiologist");
        // A default QTime is invalid and stands for leaving the end alone; the test asks isValid
        // before it touches the control.
        QTest::addColumn<QTime>("end"); // the ending time set, or none
        QTest::addColumn<QString>("message");
        QTest::newRow("no room") << "" << true << QTime() << "Please select OR Room for the schedule.";
        QTest::newRow("no anesthesiologist") << "OR-1" << false << QTime() << "Please provide Anesthesiologist.";
        // 07:30 lies before the start at 08:00. The next row sets the end to 08:00 itself, so
        // equality is refused as well.
        QTest::newRow("ending before the start") << "OR-1" << true << QTime(7, 30) << "Please provide a valid ending time.";
        QTest::newRow("ending at the start") << "OR-1" << true << QTime(8, 0) << "Please provide a valid ending time.";
    }

    void confirmRefused()
    {
        QFETCH(QString, room);
        QFETCH(bool, anesthesiologist);
        QFETCH(QTime, end);
        QFETCH(QString, message);
        auto& f = openRequests();
        clickRow(f, 1);
        QTest::mouseClick(f.cmdPending0, Qt::LeftButton);
        f.cboRequestRoom->setCurrentIndex(f.cboRequestRoom->findText(room));
        if (!anesthesiologist)
            f.txtAnesthesiologistID->clear();
        MessageScript ms;
        if (end.isValid()) {
            // Kept before the wrong end is set, to show afterwards that no zero or negative length
            // took its place.
            const QString length = f.lblRequest1->text();
            // A wrong end is reported twice: here while the control is being changed, and again
            // with another text when Save is pressed. This message must be queued before
            // setDateTime, which triggers it before returning.
            ms.expect(QStringLiteral("Invalid Ending Time."), QStringLiteral("Notification"), vbCritical, vbOK);
            f.dtpTime1->setDateTime(QDateTime(tomorrow, end));
            ms.verifyDone();
            QCOMPARE(f.lblRequest1->text(), length);
        }
        ms.expect(message);
        QTest::mouseClick(f.cmdRequestOption0, Qt::LeftButton);
        ms.verifyDone();
        // The request is still pending, so none of the refusals has stored a confirmation.
        QCOMPARE(pending(), 1);
    }

    // Another confirmed operation in the room: the ER question; No keeps the
    // request pending, Yes confirms over it.
    void overlapAsksForErCase_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("declined") << int(vbNo);
        QTest::newRow("accepted as ER case") << int(vbYes);
    }

    void overlapAsksForErCase()
    {
        QFETCH(int, answer);
        Booking other;
        other.transNum = QStringLiteral("90");
        // The other operation runs 07:30 to 08:30 and the request 08:00 to 09:00, so they share
        // half an hour. The room is not set, so it is the fixture's OR-1, the one chosen below.
        other.start = QDateTime(tomorrow, QTime(7, 30));
        other.length = 60;
        addBooking(other);
        auto& f = openRequests();
        clickRow(f, 1);
        QTest::mouseClick(f.cmdPending0, Qt::LeftButton);
        f.cboRequestRoom->setCurrentIndex(f.cboRequestRoom->findText(QStringLiteral("OR-1")));
        MessageScript ms;
        ms.expectContaining(QStringLiteral("Would you like to continue for an ER case?"), answer);
        // Only Yes leads on to the signature and the confirmation; after No the script expects no
        // further dialog.
        if (answer == vbYes) {
            revalidate(ms);
            ms.expect(kConfirmed);
        }
        QTest::mouseClick(f.cmdRequestOption0, Qt::LeftButton);
        ms.verifyDone();
        // The other booking is already confirmed and is not counted, so the number is that of
        // request 101 alone.
        QCOMPARE(pending(), answer == vbYes ? 0 : 1);
    }

    // A booking stored by another workstation between the question and the
    // save is caught inside the save and asked about again.
    void bookingStoredMeanwhileIsAskedAgain()
    {
        auto& f = openRequests();
        clickRow(f, 1);
        QTest::mouseClick(f.cmdPending0, Qt::LeftButton);
        f.cboRequestRoom->setCurrentIndex(f.cboRequestRoom->findText(QStringLiteral("OR-1")));
        MessageScript ms;
        // This runs while the signature dialog is open. The room was free when Save was pressed,
        // so no question came before; the booking stored here can only be found by the check made
        // after signing.
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog* dlg) {
            Booking meanwhile;
            meanwhile.transNum = QStringLiteral("95");
            // The start is read from the request itself and moved by 30 minutes: 08:30 lies inside
            // 08:00 to 09:00. The room is again the fixture's OR-1.
            meanwhile.start = db().scalar(QStringLiteral("SELECT StartTime FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE TransNum = '101'"))
                                  .toDateTime()
                                  .addSecs(30 * 60);
            addBooking(meanwhile);
            // form gives the instance that is on the screen, typed so that its boxes can be
            // filled; the plain dialog pointer is not needed.
            auto& v = form<frmTransaction_UserValidation>();
            v.txtUserID->setText(QStringLiteral("NURSE01"));
            v.txtAccessCode->setText(testuser::kPassword);
            v.cmdOK->click();
            Q_UNUSED(dlg);
            return int(QDialog::Accepted);
        });
        // The question comes after the signature, and No must undo the save: the request is still
        // pending afterwards.
        ms.expectContaining(QStringLiteral("Would you like to continue for an ER case?"), vbNo);
        QTest::mouseClick(f.cmdRequestOption0, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(pending(), 1);
    }

    void revokeRequest()
    {
        auto& f = openRequests();
        clickRow(f, 1);
        MessageScript ms;
        ms.expect(QStringLiteral("Are you sure you want to revoke this operation schedule?"), QStringLiteral("Confirmation"),
                  vbQuestion | vbYesNo, vbYes);
        // The first signature fails. The window then does not give up but says that nothing will
        // be revoked and asks once more; Yes leads to a second signature, which succeeds.
        revalidate(ms, false);
        ms.expect(QStringLiteral("Selected operation schedule will not be revoked. \r\n"
                                 "Are you sure you want to revoke this operation schedule?"),
                  vbYes);
        revalidate(ms);
        ms.expect(QStringLiteral("Schedule was successfully revoked."), QStringLiteral("Notification"), vbExclamation, vbOK);
        QTest::mouseClick(f.cmdPending1, Qt::LeftButton);
        ms.verifyDone();
        // The row is kept with status X, not deleted, and a separate record names the user who
        // revoked it.
        QCOMPARE(column(QStringLiteral("101"), QStringLiteral("RecordStatus")).toString(), QStringLiteral("X"));
        QCOMPARE(count(QStringLiteral("SCHEDULE..tbORScheduleRevocations WHERE TransNum = '101' AND RevokedBy = 'NURSE01'")), 1);
        QCOMPARE(pending(), 0);
    }

    // Another workstation confirmed or revoked the request while the user
    // signed: nothing is written over it, the message says so in words, and
    // the list shows what is still pending.
    void handledElsewhereWhileSigning_data()
    {
        QTest::addColumn<int>("button"); // 0 confirm, 1 revoke
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        // The placeholder takes what this user was trying to do, while the text before it says
        // what the other user did. The two can differ, as in "was revoked ... so it was not
        // confirmed here".
        const QString tail = QStringLiteral(" at another workstation after this list was shown, so it was not %1 here.\r\n"
                                            "The list now shows the requests still pending.");
        QTest::newRow("confirm, confirmed elsewhere")
            << 0 << "C" << QStringLiteral("The schedule request of O'NEIL, MARIA was confirmed") + tail.arg(QStringLiteral("confirmed"));
        QTest::newRow("confirm, revoked elsewhere")
            << 0 << "X" << QStringLiteral("The schedule request of O'NEIL, MARIA was revoked") + tail.arg(QStringLiteral("confirmed"));
        QTest::newRow("revoke, confirmed elsewhere")
            << 1 << "C" << QStringLiteral("The schedule request of O'NEIL, MARIA was confirmed") + tail.arg(QStringLiteral("revoked"));
    }

    void handledElsewhereWhileSigning()
    {
        QFETCH(int, button);
        QFETCH(QString, status);
        QFETCH(QString, message);
        auto& f = openRequests();
        clickRow(f, 1);
        MessageScript ms;
        if (button == 0) {
            QTest::mouseClick(f.cmdPending0, Qt::LeftButton);
            // OR-2 is chosen here while the other workstation stores room 1, so a write by this
            // window would show in RoomID.
            f.cboRequestRoom->setCurrentIndex(f.cboRequestRoom->findText(QStringLiteral("OR-2")));
        } else {
            ms.expect(QStringLiteral("Are you sure you want to revoke this operation schedule?"), vbYes);
        }
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [&](QDialog*) {
            // The other user's change is stored while the signature dialog is still open, after
            // this window has read the request and before it writes.
            atOtherWorkstation([&](Connection& other) {
                other.execute(QStringLiteral("UPDATE SCHEDULE..TBORSCHEDULEDETAILS SET RecordStatus = ?, RoomID = '1', DoctorID2 = 'D3'"
                                             " WHERE TransNum = '101'"),
                              {status});
            });
            auto& v = form<frmTransaction_UserValidation>();
            v.txtUserID->setText(QStringLiteral("NURSE01"));
            v.txtAccessCode->setText(testuser::kPassword);
            QTest::mouseClick(v.cmdOK, Qt::LeftButton);
            return int(QDialog::Accepted);
        });
        ms.expect(message, QStringLiteral("Notification"), vbExclamation, vbOK);
        QTest::mouseClick(button == 0 ? f.cmdRequestOption0 : f.cmdPending1, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(column(QStringLiteral("101"), QStringLiteral("RecordStatus")).toString(), status);
        QCOMPARE(column(QStringLiteral("101"), QStringLiteral("RoomID")).toString(), QStringLiteral("1"));
        QCOMPARE(column(QStringLiteral("101"), QStringLiteral("DoctorID2")).toString(), QStringLiteral("D3"));
        // The other workstation's statement does not set ScheduledBy, so a name found here would
        // have been written by this window.
        QVERIFY(column(QStringLiteral("101"), QStringLiteral("ScheduledBy")).isNull());
        // The refused revocation must leave no record behind either, not only the row as it was.
        QCOMPARE(count(QStringLiteral("SCHEDULE..tbORScheduleRevocations")), 0);
        QCOMPARE(pending(), 0);
        // The list has been read again: row 1, where request 101 stood, is now empty.
        QVERIFY(f.mshflexPending->TextMatrix(1, frmCommunicationSchedule::colPatient).isEmpty());
    }

    // The ward tagged the time: offered at midnight, and Save asks first.
    void taggedTimeIsAsked()
    {
        Booking tagged;
        tagged.transNum = QStringLiteral("102");
        tagged.status = QStringLiteral("R");
        // A day after request 101, so this request is listed below it, in row 2. The 14:00 stored
        // here must not be offered, because the tag says that only the half of the day is known.
        tagged.start = QDateTime(tomorrow.addDays(1), QTime(14, 0));
        tagged.timeTag = QStringLiteral("pm");
        addBooking(tagged);
        auto& f = openRequests();
        clickRow(f, 2);
        QCOMPARE(f.SelectedTransNum(), QStringLiteral("102"));
        // Midnight stands for a time still to be decided; the date is kept.
        QCOMPARE(f.dtpTime0->dateTime(), QDateTime(tomorrow.addDays(1), QTime(0, 0)));
        QTest::mouseClick(f.cmdPending0, Qt::LeftButton);
        QCOMPARE(f.lblTimeTBD->text(), QStringLiteral("pm"));
        MessageScript ms;
        // The tag is shown as stored, "pm", but written in capitals in the question. No ends the
        // save there, so no signature or confirmation is scripted.
        ms.expectContaining(QStringLiteral("tagged the operation schedule as PM. "), vbNo).withTitle(QStringLiteral("Confirmation"));
        QTest::mouseClick(f.cmdRequestOption0, Qt::LeftButton);
        ms.verifyDone();
    }
};

// Defines main for this second test program; the moc output below belongs to the class declared in
// this source file.
QTEST_MAIN(TestRequests)
#include "test_requests.moc"
