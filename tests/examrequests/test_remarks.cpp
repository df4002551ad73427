// The remarks dialog driven through its boxes and its Enter button: the
// specimen line of a laboratory examination, the refusals of Enter, the
// AM pick-up and Stat remarks, the transplant and dialysis codes it records
// at once, the schedule check, and Escape.
#include "orders/orders_fixture.h"

#include "shared/clsSettings.h"
#include "shared/modLookups.h"
#include "platform/vb/vb.h"

#include <QtTest>

using namespace ordersfixture;

namespace {

// The links decide which grid row a test has to pick: specimenLine takes row 2 for LB0105 and
// expects S3. Another specimen for that examination, or other IDs, can move S3 to a different row.
void specimens()
{
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoSpecimen (SpecimenID, Description) VALUES ('S1', 'SERUM'), ('S2', 'WHOLE BLOOD'), "
                                "('S3', 'URINE')"));
    // 101 takes none, 102 one, LB0105 two.
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExamSpecimen (LabExamID, SpecimenID) VALUES ('102', 'S1'), "
                                "('LB0105', 'S2'), ('LB0105', 'S3')"));
}

// Callers and drivers go through this accessor to reach the same dialog, so properties set before
// Show are those the driver meets, and isLoaded can still be asked after the dialog has closed.
frmRemarks& remarks() { return form<frmRemarks>(); }

// Shows the dialog for an examination; `driver` works it while it is open.
// `messages` queues what the dialog is expected to show while it is open.
void showRemarks(MessageScript& ms, const QString& dept, const QString& exam, std::function<void(frmRemarks&)> driver,
                 std::function<void()> messages = {})
{
    // Queued before Show, because a modal Show returns only once the dialog has closed. The driver
    // therefore runs inside that call, and locals which a test captured by reference are still
    // alive while it works.
    ms.expectModal(QStringLiteral("frmRemarks"), [driver](QDialog*) -> int {
        driver(remarks());
        return int(QDialog::Rejected);
    });
    // Queued after the dialog itself, so the script lists the boxes in the order they appear:
    // first the dialog, then what it raises while it is open.
    if (messages)
        messages();
    frmRemarks& r = remarks();
    // Unloading first makes Show start from a fresh load instead of boxes filled by an earlier
    // case. Both IDs are set between the two calls, so that they are in place when the dialog
    // appears.
    r.Unload();
    r.DeptID = dept;
    r.ExamID = exam;
    r.Show(vbModal);
}

// Uses a real mouse click so that focus leaves the current box as it would for a user.
// readerIsValidatedOnLeaving depends on this: its second message comes from that loss of focus.
void enter(frmRemarks& r) { QTest::mouseClick(r.cmdEnter, Qt::LeftButton); }

} // namespace

// The dialog hands its results over in globals such as gRemarkText, gRemarkStat and gRemarkCancel.
// The tests note the state of the widgets inside the driver and compare those notes and the
// globals after showRemarks has returned.
class TestRemarks : public QObject {
    Q_OBJECT

    ChartSession m_session;

private slots:
    // Qt Test runs this before every test function and every data row. The specimens go in between
    // setUp and open, so the chart opens over complete data.
    void init()
    {
        m_session.setUp();
        specimens();
        m_session.open();
    }
    void cleanup()
    {
        // These globals outlive a test. Without the reset a client code such as ZEP, or the reason
        // switch, would carry over and make a later radiology case refuse Enter for want of a
        // reason.
        gHospitalCode.clear();
        gRequireRadioReason = false;
        gRemarkDept.clear();
        m_session.tearDown();
    }

    // The listOpen column does three jobs: it is the expected visibility of the specimen list, it
    // makes the driver pick a row, and it queues the refusal message. An examination without a
    // specimen records the code "0", not an empty string.
    void specimenLine_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("listOpen");
        QTest::addColumn<QString>("code");
        QTest::newRow("none") << "101"
                              << "None" << false << "0";
        QTest::newRow("one") << "102"
                             << "SERUM" << false << "S1";
        QTest::newRow("several: chosen from the list") << "LB0105"
                                                       << "" << true << "S3";
    }

    void specimenLine()
    {
        QFETCH(QString, exam);
        QFETCH(QString, shown);
        QFETCH(bool, listOpen);
        QFETCH(QString, code);
        MessageScript ms;
        QString label;
        bool opened = false;
        showRemarks(
            ms, QStringLiteral("LB"), exam, [&](frmRemarks& r) {
            // Label and list are read before any click, since an accepted Enter closes the dialog.
            label = r.lblSpecimen1->text();
            opened = r.picSpecimen->isVisible();
            if (listOpen) {
                enter(r); // refused until a specimen is chosen
                FlexGrid& g = *r.mshflexSpecimen;
                // Setting the row only moves the current cell, so Click is emitted by hand to run
                // the dialog's own handler on that row. For LB0105 row 2 holds S3, which is the
                // code expected in gSpecimenCode.
                g.setRow(2);
                emit g.Click();
            }
            enter(r); }, [&] {
            if (listOpen)
                ms.expect(QStringLiteral("Please select specimen."), QStringLiteral("Notification"), vbOKOnly + vbExclamation, vbOK); });
        ms.verifyDone();
        QCOMPARE(label, shown);
        QCOMPARE(opened, listOpen);
        // Shows that the dialog was closed by an accepted Enter; closing it by Escape would have
        // set the cancel flag.
        QVERIFY(!gRemarkCancel);
        QCOMPARE(gSpecimenCode, code);
    }

    // An empty message means that the first Enter is accepted. Any other text is both the message
    // queued and the sign that the dialog must stay open.
    void enterRefusals_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("requireReason");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("typedRemarks");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");
        QTest::newRow("TAVO: to include typed") << "TAVO" << false << "US"
                                                << "pls to include"
                                                << ""
                                                << "Please use the checkbox below to tag exam as TO INCLUDE.";
        // The phrase is looked for in both boxes and in either case: "pls to include" in the
        // remarks above and "TO INCLUDE" in the reason here meet the same refusal.
        QTest::newRow("TAVO: to include in the reason") << "TAVO" << false << "US"
                                                        << ""
                                                        << "TO INCLUDE"
                                                        << "Please use the checkbox below to tag exam as TO INCLUDE.";
        // Three blanks count as no reason, so a test for an empty string alone would let this row
        // through.
        QTest::newRow("ZEP: CT without reason") << "ZEP" << false << "CT"
                                                << ""
                                                << "   "
                                                << "Please enter reason of procedure.";
        // The client code is empty here, which shows that the switch is enough to make the reason
        // compulsory.
        QTest::newRow("reason setting: X-ray without reason") << "" << true << "XR"
                                                              << ""
                                                              << ""
                                                              << "Please enter reason of procedure.";
        QTest::newRow("ZEP: laboratory needs none") << "ZEP" << false << "PT"
                                                    << ""
                                                    << ""
                                                    << "";
        // Every radiology department asks for it, and no other client does
        // without the switch.
        for (const char* dept : {"MR", "MI", "US", "XR"})
            QTest::addRow("ZEP: %s without reason", dept) << "ZEP" << false << dept << ""
                                                          << ""
                                                          << "Please enter reason of procedure.";
        QTest::newRow("another client: CT needs none") << "XQ" << false << "CT"
                                                       << ""
                                                       << ""
                                                       << "";
    }

    // A refused Enter keeps the dialog open with what was typed; a second
    // Enter after mending it closes it.
    void enterRefusals()
    {
        QFETCH(QString, client);
        QFETCH(bool, requireReason);
        QFETCH(QString, dept);
        QFETCH(QString, typedRemarks);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        gHospitalCode = client;
        gRequireRadioReason = requireReason;
        MessageScript ms;
        bool stayedOpen = false;
        showRemarks(
            ms, dept, QString(), [&](frmRemarks& r) {
            // setPlainText puts the table's text in exactly as written, while the keyClicks
            // further down pass through the key handling that changes letters to upper case.
            r.txtRemarks->setPlainText(typedRemarks);
            r.txtReason->setPlainText(reason);
            enter(r);
            // Whether the dialog is still loaded tells a refusal from an acceptance. After an
            // acceptance the driver must not touch the boxes again.
            stayedOpen = r.isLoaded();
            if (stayedOpen) {
                // Both boxes are emptied because either may hold the refused phrase. Only one
                // message is queued, so a second refusal would not match the script.
                r.txtRemarks->clear();
                r.txtReason->clear();
                QTest::keyClicks(r.txtReason, QStringLiteral("rule out mass"));
                enter(r);
            } }, [&] {
            if (!message.isEmpty())
                ms.expect(message, QStringLiteral("Notification"), vbOKOnly + vbCritical, vbOK); });
        ms.verifyDone();
        QCOMPARE(stayedOpen, !message.isEmpty());
        QVERIFY(!remarks().isLoaded());
        // Checked just for the refused rows, because only there did the driver type the reason
        // itself.
        if (stayedOpen)
            QCOMPARE(gRemarkReason, QStringLiteral("RULE OUT MASS")); // typed letters come upper-cased
    }

    void statAndPickUpWriteTheRemarks()
    {
        MessageScript ms;
        QString afterStat, afterRoutine, afterPickUp, afterClear;
        // Both flags start at the opposite of what is expected, so the test fails if the driver
        // never runs.
        bool statEnabled = true, includeShown = false;
        showRemarks(ms, QStringLiteral("LB"), QStringLiteral("101"), [&](frmRemarks& r) {
            // Index 1 is Stat and index 0 is routine. Going back to routine has to take the word
            // STAT out of the remarks again, or it would be recorded with a routine request.
            QTest::mouseClick(r.optStat[1], Qt::LeftButton);
            afterStat = r.txtRemarks->toPlainText();
            QTest::mouseClick(r.optStat[0], Qt::LeftButton);
            afterRoutine = r.txtRemarks->toPlainText();
            // Each click toggles the box, and there are three in all: on, off, on. The dialog is
            // therefore entered with the pick-up ticked, and the recorded text is "In AM PICK UP"
            // with Stat "N".
            r.chkAMPickUp->click();
            afterPickUp = r.txtRemarks->toPlainText();
            statEnabled = r.optStat[1]->isEnabled();
            r.chkAMPickUp->click();
            afterClear = r.txtRemarks->toPlainText();
            includeShown = r.chkToInclude->isVisible(); // shown for every client once cleared
            r.chkAMPickUp->click();
            enter(r);
        });
        ms.verifyDone();
        QCOMPARE(afterStat, QStringLiteral("STAT"));
        QCOMPARE(afterRoutine, QString());
        QCOMPARE(afterPickUp, QStringLiteral("In AM PICK UP"));
        QVERIFY(!statEnabled);
        QCOMPARE(afterClear, QString());
        QVERIFY(includeShown);
        QVERIFY(gRemarkAMPickUp);
        QCOMPARE(gRemarkStat, QStringLiteral("N"));
        QCOMPARE(gRemarkText, QStringLiteral("In AM PICK UP"));
    }

    // The rows fix the codes: Transplant is 1 and Non-Transplant 0; None is 0, Pre-Dialysis 1 and
    // Post-Dialysis 2. The last row starts from 1, so an underscore spelling wrongly read as
    // Non-Transplant would show up as 0.
    void transplantAndDialysisAreRecorded_data()
    {
        QTest::addColumn<QString>("transplant");
        QTest::addColumn<QString>("dialysis");
        QTest::addColumn<QString>("transplantID");
        QTest::addColumn<QString>("dialysisID");
        QTest::newRow("transplant, post-dialysis") << "Transplant"
                                                   << "Post-Dialysis"
                                                   << "1"
                                                   << "2";
        QTest::newRow("non-transplant, pre-dialysis") << "Non-Transplant"
                                                      << "Pre-Dialysis"
                                                      << "0"
                                                      << "1";
        // The status spelling is no entry: the code stays as it was.
        QTest::newRow("status spelling keeps the code") << "Non_Transplant"
                                                        << "None"
                                                        << "1"
                                                        << "0";
    }

    void transplantAndDialysisAreRecorded()
    {
        QFETCH(QString, transplant);
        QFETCH(QString, dialysis);
        QFETCH(QString, transplantID);
        QFETCH(QString, dialysisID);
        // The stored row and the global start from the same transplant code. Otherwise the row
        // that keeps its code could not expect "1" in both places.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET transplantID = '1', dialysisID = '0' WHERE IDNum = 'A1'"));
        gTransplantID = QStringLiteral("1");
        MessageScript ms;
        showRemarks(ms, QStringLiteral("XR"), QString(), [&](frmRemarks& r) {
            r.cboTransplant->setCurrentText(transplant);
            r.cboDialysis->setCurrentText(dialysis);
            enter(r);
        });
        ms.verifyDone();
        // The patient's row is read back as well as the globals, since Enter has to update both;
        // later code may read either of them.
        const RecordSet rs = db().open(QStringLiteral("SELECT transplantID, dialysisID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = 'A1'"));
        QCOMPARE(rs.Fields(QStringLiteral("transplantID")).toString(), transplantID);
        QCOMPARE(rs.Fields(QStringLiteral("dialysisID")).toString(), dialysisID);
        QCOMPARE(gTransplantID, transplantID);
        QCOMPARE(gDialysisID, dialysisID);
    }

    // The limit itself is accepted and one second before it is refused. The last row adds 366 *
    // 86400 = 31622400 seconds, which fits an int and leads from 4 May 2026 to 5 May 2027 at the
    // same time of day.
    void schedule_data()
    {
        QTest::addColumn<int>("secondsFromNow");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("now") << 0 << true;
        QTest::newRow("a second earlier") << -1 << false;
        QTest::newRow("next year") << 366 * 86400 << true;
    }

    void schedule()
    {
        QFETCH(int, secondsFromNow);
        QFETCH(bool, accepted);
        // This row is added after init has already opened the session, so the settings are loaded
        // again for the dialog to find the schedule switched on.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ShowSchedExamReq', '1')"));
        gSettings->LoadParameters();
        // A fixed clock with seconds that are not zero. One second earlier is 09:30:14, still in
        // the same minute, so a comparison that dropped the seconds would wrongly accept it.
        gServerDate = QDateTime(QDate(2026, 5, 4), QTime(9, 30, 15));
        // Emptied beforehand, so that finding it empty after a refusal proves that nothing was
        // written.
        gRemarkSchedule.clear();
        MessageScript ms;
        bool shown = false, open = false;
        showRemarks(
            ms, QStringLiteral("CT"), QString(), [&](frmRemarks& r) {
            shown = r.fmaTestDateandTime->isVisible();
            const QDateTime when = gServerDate.addSecs(secondsFromNow);
            r.dtpDateSched->setDate(when.date());
            r.dtpTimeSched->setTime(when.time());
            enter(r);
            open = r.isLoaded();
            // A refused dialog is still open, and Escape closes it before the driver returns.
            if (open)
                QTest::keyClick(r.txtRemarks, Qt::Key_Escape); }, [&] {
            if (!accepted)
                ms.expect(QStringLiteral("Invalid date or time. Must not be earlier than the current date or time.")); });
        ms.verifyDone();
        QVERIFY(shown);
        QCOMPARE(open, !accepted);
        if (accepted)
            QCOMPARE(vb::CDate(gRemarkSchedule), gServerDate.addSecs(secondsFromNow));
        else
            QVERIFY(gRemarkSchedule.isEmpty());
    }

    // A "0" in the name box marks a reader named by hand, who needs some code but not a known one:
    // X9 passes although no such doctor exists. With the name left blank the code must exist, and
    // "rd7" finds RD7 whatever its case.
    void readerIsValidatedOnLeaving_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("filledName");
        QTest::newRow("known code") << ""
                                    << "rd7"
                                    << ""
                                    << "Santos, Ana";
        QTest::newRow("unknown code") << ""
                                      << "ZZ"
                                      << "Doctor code does not exist."
                                      << "";
        QTest::newRow("named by hand without a code") << "0"
                                                      << ""
                                                      << "Please enter name of requesting Doctor."
                                                      << "0";
        QTest::newRow("named by hand with a code") << "0"
                                                   << "X9"
                                                   << ""
                                                   << "0";
    }

    // Leaving the reader's boxes checks the reader: a refusal keeps the focus
    // in the code box, and Enter, clicked from there, does not close the
    // dialog; an accepted reader goes with the examination.
    void readerIsValidatedOnLeaving()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, filledName);
        gHospitalCode = QStringLiteral("KXV");
        gRemarkDept = QStringLiteral("HS");
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('RD7', 'Santos', 'Ana')"));
        MessageScript ms;
        bool focusKept = false, openAfterEnter = false, nameOpen = true;
        QString shownName;
        showRemarks(
            ms, QStringLiteral("HS"), QString(), [&](frmRemarks& r) {
            // Focus only moves in an active window. Without this wait the boxes might never report
            // being left, and hasFocus would be false whatever the dialog did.
            QApplication::setActiveWindow(r.window());
            QVERIFY(QTest::qWaitForWindowActive(r.window()));
            // The box that Tab leaves: the code box if no name is typed, otherwise the name box.
            // Going from the code box to the name box raises no message even when the code is
            // empty, so the check belongs to leaving the pair.
            QLineEdit* left = name.isEmpty() ? r.txtRequestingDoctor2.data() : r.txtRequestingDoctor3.data();
            r.txtRequestingDoctor2->setFocus();
            QTest::keyClicks(r.txtRequestingDoctor2, code);
            if (!name.isEmpty()) {
                r.txtRequestingDoctor3->setFocus();
                QTest::keyClicks(r.txtRequestingDoctor3, name);
            }
            QTest::keyClick(left, Qt::Key_Tab);
            // Lets pending focus changes finish, so that hasFocus reports where the focus came to
            // rest.
            QCoreApplication::processEvents();
            focusKept = r.txtRequestingDoctor2->hasFocus();
            shownName = r.txtRequestingDoctor3->text();
            nameOpen = r.txtRequestingDoctor3->isEnabled();
            enter(r);
            QCoreApplication::processEvents();
            openAfterEnter = r.isLoaded();
            if (openAfterEnter)
                QTest::keyClick(r.txtRemarks, Qt::Key_Escape); }, [&] {
            if (!message.isEmpty()) {
                // The two refusals carry different icons: the unknown code, whose text begins with
                // "Doctor", is information, and the missing code is an exclamation.
                const int icon = message.startsWith(QLatin1String("Doctor")) ? vbInformation : vbExclamation;
                // Once on leaving, once more when the click on Enter leaves the box again.
                ms.expect(message, QStringLiteral("Notification"), vbOKOnly + icon, vbOK);
                ms.expect(message, QStringLiteral("Notification"), vbOKOnly + icon, vbOK);
            } });
        ms.verifyDone();
        const bool refused = !message.isEmpty();
        QCOMPARE(focusKept, refused);
        QCOMPARE(openAfterEnter, refused);
        QCOMPARE(shownName, filledName);
        QCOMPARE(nameOpen, name == QLatin1String("0"));
        // A refused reader leaves the dialog to be closed by Escape, which sets the cancel flag;
        // an accepted one is entered and leaves it false.
        QCOMPARE(gRemarkCancel, refused);
        if (!refused)
            QCOMPARE(gRemarkReqDoctor, code.toUpper());
    }

    // Escape writes nothing but the cancel; an apostrophe never gets in.
    void escapeAndApostrophe()
    {
        // Set to a value beforehand, so that a Stat written in spite of Escape would replace the
        // "Y".
        gRemarkStat = QStringLiteral("Y");
        MessageScript ms;
        QString typed;
        showRemarks(ms, QStringLiteral("US"), QString(), [&](frmRemarks& r) {
            // Typed key by key so that the box's filter sees each character: "o'clock" loses its
            // apostrophe and comes out as "OCLOCK".
            QTest::keyClicks(r.txtRemarks, QStringLiteral("o'clock"));
            typed = r.txtRemarks->toPlainText();
            QTest::keyClick(r.txtRemarks, Qt::Key_Escape);
        });
        ms.verifyDone();
        QCOMPARE(typed, QStringLiteral("OCLOCK"));
        QVERIFY(gRemarkCancel);
        QVERIFY(gRemarkText.isEmpty());
        QCOMPARE(gRemarkStat, QStringLiteral("Y"));
    }
};

// Supplies a main that creates the application object the widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestRemarks)
#include "test_remarks.moc"
