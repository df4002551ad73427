// A scrub nurse's day on the demo hospital: she books an operation on the
// board for an admitted patient, with herself as scrub nurse, edits it and
// revokes it; then the operation is recorded, signed by the team and its
// surgical memorandum printed.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "mainwindow/mdiORMenu.h"
#include "platform/scheduler/schedule.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "schedule/frmSchedule.h"
#include "shared/modReports.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// The full name picks the admitted patient; the later lookups on the board, in the lists and in
// SQL use just GARCIA, so a change here has to be carried into those literals as well.
const QString kPatient = QStringLiteral("GARCIA, ANA LIZA");
const QString kNotification = QStringLiteral("Notification");

using scenario::signAs;

// The staff picker: double-clicks the row of the employee.
void pickStaff(MessageScript& ms, const QString& code)
{
    // This only scripts the dialog: the caller presses the button that opens it afterwards. The
    // code is captured by value because the handler runs after pickStaff has returned.
    ms.expectModal(QStringLiteral("frmStaff"), [code](QDialog* dlg) {
        auto* grid = ui::control<FlexGrid>(dlg, QStringLiteral("MSHFlexGrid1"));
        const int row = scenario::findRow(grid, 1, code);
        // QTest::qFail is called directly because QVERIFY contains a plain return, which does not
        // compile in a handler that returns an int. It records the failure without leaving the
        // function, hence the else.
        if (row < 0)
            QTest::qFail(qPrintable(QStringLiteral("the staff list shows no %1").arg(code)), __FILE__, __LINE__);
        else
            scenario::doubleClickCell(grid, row, 2);
        return 0;
    });
}

// The hours of a time picker stepped with the arrow keys, as a user does.
void stepHours(QWidget* top, const QString& name, int hours)
{
    auto* picker = ui::control<QDateTimeEdit>(top, name);
    picker->setFocus();
    // The arrow keys step whichever section is current, so the hour section has to be selected
    // first or the keys could change the minutes instead.
    picker->setCurrentSection(QDateTimeEdit::HourSection);
    // The sign picks the key and the absolute value the number of presses: 2 sends Key_Up twice,
    // -1 sends Key_Down once and 0 sends nothing.
    for (int i = 0; i < qAbs(hours); ++i)
        QTest::keyClick(picker, hours > 0 ? Qt::Key_Up : Qt::Key_Down);
}

// The main window on the department's 1366x768 screen, where the whole
// toolbar shows (the test platform's own screen is smaller).
void onWorkstationScreen(scenario::Workstation& ws)
{
    QWidget* w = ws.main().window();
    // The window leaves any maximized state before it is given a fixed size, and the pending
    // events are then processed so that the new layout is in place before a toolbar button is
    // clicked.
    w->showNormal();
    w->resize(1366, 768);
    QCoreApplication::processEvents();
}

// The confirmed list: clicks the patient's row (-1, and the test fails,
// when the list does not show it).
int choosePatientRow(QDialog* list)
{
    auto* grid = ui::control<FlexGrid>(list, QStringLiteral("mshflexPending"));
    const int row = scenario::findRow(grid, 1, QStringLiteral("GARCIA"), true);
    // The failure is recorded but control goes on to the return, so callers have to test for a
    // negative row and stop before they press a button that acts on the chosen row.
    if (row < 0)
        QTest::qFail("the confirmed list shows no GARCIA", __FILE__, __LINE__);
    else
        scenario::clickCell(grid, row, 1);
    return row;
}

// Counts the board entries whose text contains the last name. The booking test expects 0 before
// booking, 1 after booking and after editing, and 0 again once revoked.
int entriesOf(const frmSchedule& board, const QString& patientLastName)
{
    int n = 0;
    for (const ScheduleEntry& e : board.Schedule1->entries())
        if (e.text.contains(patientLastName))
            ++n;
    return n;
}

QVariant bookingColumn(const QString& column)
{
    // A column name cannot be a bound SQL parameter, so it is put into the text with arg(); pass
    // only literal column names. The descending TransNum puts the newest GARCIA booking first.
    return scenario::scalar(QStringLiteral("SELECT %1 FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE PatientName LIKE 'GARCIA%'"
                                           " ORDER BY TransNum DESC")
                                .arg(column));
}

} // namespace

// Qt Test runs initTestCase once and then the other private slots in the order they are declared.
// The demo hospital is therefore built a single time for both tests, while each test logs in at
// workstations of its own.
class TestScrubNurse : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    // From "Schedule Admitted Patients": a room already taken at that hour
    // is asked about and declined, another hour is booked with the two
    // nurses; the booking is edited and revoked from the confirmed list, and
    // the board follows each change as soon as the list closes.
    void booksEditsAndRevokesAnOperation()
    {
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE02"), QStringLiteral("nurse02"));
        MessageScript ms;
        // The whole visit to the board happens inside this handler, which runs while ws.choose at
        // the end is still waiting for the modal dialog. Further dialogs and messages are added to
        // the same script, each just before the press that raises it.
        ms.expectModal(QStringLiteral("frmSchedule"), [&ms](QDialog* dlg) {
            frmSchedule& board = form<frmSchedule>();
            // QCOMPARE and QVERIFY return without a value on failure, which this int handler
            // cannot do, so they sit in a small lambda called on the spot. A failure leaves only
            // that lambda; the handler itself carries on.
            [&] { QCOMPARE(entriesOf(board, QStringLiteral("GARCIA")), 0); }();

            scenario::pickAdmitted(ms, QStringLiteral("GARCIA"), kPatient);
            ui::press(dlg, QStringLiteral("cmdSchedAdmitted"));
            // Since a failed check does not end the handler, it is asked for explicitly here:
            // without an admitted patient picked, the steps below would work on a request panel
            // that is not filled.
            if (QTest::currentTestFailed())
                return 0;
            [&] { QVERIFY(ui::control(dlg, QStringLiteral("pictSched"))->isVisible()); }();

            auto* room = ui::control<QComboBox>(dlg, QStringLiteral("cboRequestRoom"));
            // findText gives -1 for an unknown text, and setting index -1 would leave the box with
            // no room selected, so the demo hospital has to offer a room with exactly this name.
            room->setCurrentIndex(room->findText(QStringLiteral("OR-1")));
            // The panel offers 11:00 AM; OR-1 is taken from 1:00 to 2:30 PM.
            [&] { QCOMPARE(ui::control<QDateTimeEdit>(dlg, QStringLiteral("dtpTime_0"))->time(), QTime(11, 0)); }();
            // 11:00 plus two hours is 1:00 PM, the very start of the period in which OR-1 is
            // taken, so the first attempt to save runs into the conflict.
            stepHours(dlg, QStringLiteral("dtpTime_0"), 2);
            scenario::pickCode(ms, QStringLiteral("APPEND"));
            ui::press(dlg, QStringLiteral("cmdProcedure"));
            // The two doctors are picked by name but stored by code: ALVAREZ is expected as D001
            // in DoctorID1 and DIMAANO as D004 in DoctorID2 at the end of the test.
            scenario::pickCode(ms, QStringLiteral("ALVAREZ"));
            ui::press(dlg, QStringLiteral("cmdSurgeon"));
            scenario::pickCode(ms, QStringLiteral("DIMAANO"));
            ui::press(dlg, QStringLiteral("cmdAnesthesiologist"));
            // Command2 takes the scrub nurse and Command3 the circulating nurse; the ScrubNurse
            // and CirculatingNurse columns checked at the end would show the two swapped.
            pickStaff(ms, QStringLiteral("NURSE02"));
            ui::press(dlg, QStringLiteral("Command2"));
            pickStaff(ms, QStringLiteral("NURSE01"));
            ui::press(dlg, QStringLiteral("Command3"));
            // Only a part of the question is matched. Answering No leaves the request panel open
            // with its entries, so the next attempt needs nothing but a new hour.
            ms.expectContaining(QStringLiteral("Would you like to continue for an ER case?"), vbNo)
                .withTitle(QStringLiteral("Confirmation"));
            ui::press(dlg, QStringLiteral("cmdRequestOption_0"));

            // The picker still stands at 1:00 PM, so two more hours give 3:00 PM, past the 2:30 PM
            // end of the other operation. This is the StartTime checked after the board has
            // closed.
            stepHours(dlg, QStringLiteral("dtpTime_0"), 2);
            signAs(ms, QStringLiteral("NURSE02"));
            ms.expect(QStringLiteral("Operation successfully scheduled."), kNotification, vbExclamation, vbOK);
            ui::press(dlg, QStringLiteral("cmdRequestOption_0"));
            [&] { QCOMPARE(entriesOf(board, QStringLiteral("GARCIA")), 1); }();

            // The confirmed list: the operation ends an hour later.
            ms.expectModal(QStringLiteral("frmScheduleRequestStatus"), [&ms](QDialog* list) {
                const int row = choosePatientRow(list);
                if (row < 0)
                    return 0;
                // The editor is scripted from within the list's handler, after the row has been
                // clicked and before cmdPending_3 opens it for that row.
                ms.expectModal(QStringLiteral("frmEditORSchedule"), [&ms](QDialog* editor) {
                    // Only the end time moves. The operation ran from 3:00 to 4:00 PM, and an end
                    // at 5:00 PM makes the length 120 minutes.
                    stepHours(editor, QStringLiteral("dtpTime_1"), 1);
                    signAs(ms, QStringLiteral("NURSE02"));
                    ms.expect(QStringLiteral("Schedule updated."), QStringLiteral("Message"), vbExclamation, vbOK);
                    ui::press(editor, QStringLiteral("Command1"));
                    return 0;
                });
                ui::press(list, QStringLiteral("cmdPending_3"));
                // The list is closed as the last step, because the board is compared only after
                // the press that opened the list has returned.
                ui::press(list, QStringLiteral("cmdPending_2"));
                return 0;
            });
            ui::press(dlg, QStringLiteral("cmdSaveSchedule_0"));
            [&] {
                // The count has to stay at 1: the edit changes the existing entry and must not add
                // a second one beside it. The loop then finds that entry again to check its new
                // length.
                QCOMPARE(entriesOf(board, QStringLiteral("GARCIA")), 1);
                for (const ScheduleEntry& e : board.Schedule1->entries())
                    if (e.text.contains(QStringLiteral("GARCIA")))
                        QCOMPARE(e.length, 120);
            }();

            // ... and is revoked, with the reason.
            ms.expectModal(QStringLiteral("frmScheduleRequestStatus"), [&ms](QDialog* list) {
                const int row = choosePatientRow(list);
                if (row < 0)
                    return 0;
                // The question quotes the patient as the list shows him, so the expected text is
                // built from the cell itself and not from kPatient.
                const QString name = ui::control<FlexGrid>(list, QStringLiteral("mshflexPending"))->TextMatrix(row, 1);
                ms.expect(QStringLiteral("Are you sure you want to revoke this confirmed schedule for ") + name
                              + QStringLiteral("?"),
                          QStringLiteral("Confirmation"), vbYesNo | vbQuestion, vbYes);
                // Revoking asks for a reason along with the signature; the same text is looked up
                // in the revocations table at the end.
                signAs(ms, QStringLiteral("NURSE02"), QStringLiteral("Patient not cleared by cardiology"));
                ms.expect(QStringLiteral("Schedule successfully revoked."), kNotification, vbExclamation, vbOK);
                ui::press(list, QStringLiteral("cmdPending_1"));
                ui::press(list, QStringLiteral("cmdPending_2"));
                return 0;
            });
            ui::press(dlg, QStringLiteral("cmdSaveSchedule_0"));
            [&] { QCOMPARE(entriesOf(board, QStringLiteral("GARCIA")), 0); }();
            return 0;
        });
        // This call opens the board and returns after it has closed, so the database checks below
        // see the final state of the booking.
        ws.choose(QStringLiteral("mnuSchedule"));
        ms.verifyDone();

        QCOMPARE(bookingColumn(QStringLiteral("ScrubNurse")).toString(), QStringLiteral("NURSE02"));
        QCOMPARE(bookingColumn(QStringLiteral("CirculatingNurse")).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(bookingColumn(QStringLiteral("DoctorID1")).toString(), QStringLiteral("D001"));
        QCOMPARE(bookingColumn(QStringLiteral("DoctorID2")).toString(), QStringLiteral("D004"));
        // Revoking keeps the booking on file: the row still has the edited length and the second
        // start time, and only its RecordStatus of X tells that it is gone from the board.
        QCOMPARE(bookingColumn(QStringLiteral("Length")).toInt(), 120);
        QCOMPARE(bookingColumn(QStringLiteral("StartTime")).toDateTime().time(), QTime(15, 0));
        QCOMPARE(bookingColumn(QStringLiteral("RecordStatus")).toString(), QStringLiteral("X"));
        // The patient's name is taken from the booking, so the revocation is reached through the
        // shared TransNum. This also proves that the reason was filed under the right booking.
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT Reason FROM SCHEDULE..tbORScheduleRevocations R"
                                                 " INNER JOIN SCHEDULE..TBORSCHEDULEDETAILS S ON S.TransNum = R.TransNum"
                                                 " WHERE S.PatientName LIKE 'GARCIA%'"))
                     .toString(),
                 QStringLiteral("Patient not cleared by cardiology"));
    }

    // The operation record. The scrub nurse holds no right to it, so the
    // staff nurse records the operation at the workstation; each member of
    // the team signs there with his own ID, the scrub nurse included, and
    // the surgical memorandum is printed.
    void recordsTheOperation()
    {
        // The switches are set before anyone logs in, so both sessions of this test start with
        // them in place.
        scenario::setSwitch(QStringLiteral("ClinicalOperationWithNoPostCharge"));
        scenario::setSwitch(QStringLiteral("EnableSurgicalMemoForm"));
        scenario::setSwitch(QStringLiteral("ORShowSignature"));
        {
            // The refused attempt has its own block, so that this workstation is gone before the
            // staff nurse's is created. Its script holds just the refusal, with no patient index
            // to follow.
            scenario::Workstation ws;
            ws.logIn(QStringLiteral("NURSE02"), QStringLiteral("nurse02"));
            onWorkstationScreen(ws);
            ws.pickPatient(kPatient);
            MessageScript ms;
            ms.expect(QStringLiteral("Sorry, you don't have access right on Clinical Operation."), kNotification, vbInformation, vbOK);
            ws.click(QStringLiteral("Operation"));
            ms.verifyDone();
        }

        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        onWorkstationScreen(ws);
        ws.pickPatient(kPatient);
        // The number of operation records is taken beforehand and compared afterwards, so the test
        // does not depend on how many the demo hospital already holds.
        const int before = scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbOrMasterFile"));
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmPatientIndex"), [&ms](QDialog* index) {
            [&] {
                QVERIFY(ui::control<QLineEdit>(index, QStringLiteral("txtPatientName"))->text().startsWith(QStringLiteral("GARCIA")));
            }();
            // The memo opens from the index, so it is scripted here and raised by the press of
            // cmdNew below, which returns once the memo has been closed again.
            ms.expectModal(QStringLiteral("frmSurgicalMemo"), [&ms](QDialog* memo) {
                // Doctors, nurses and the procedure are typed as codes. OR004 and NURSE02 are read
                // back from the saved record as ProcedureID and SnurseID1.
                ui::typeInto(memo, QStringLiteral("txtSurgeon_0"), QStringLiteral("D001"));
                ui::typeInto(memo, QStringLiteral("txtAnesthesiologist"), QStringLiteral("D004"));
                ui::typeInto(memo, QStringLiteral("txtAnesthesia"), QStringLiteral("SPINAL ANESTHESIA"));
                ui::typeInto(memo, QStringLiteral("txtCNurse_0"), QStringLiteral("NURSE01"));
                ui::typeInto(memo, QStringLiteral("txtSNurse_0"), QStringLiteral("NURSE02"));
                ui::typeInto(memo, QStringLiteral("txtOPerformed"), QStringLiteral("OR004"));
                auto* room = ui::control<QComboBox>(memo, QStringLiteral("cboORRoom"));
                room->setCurrentIndex(room->findText(QStringLiteral("OR-1")));
                // Patient in, anesthesia, cutting, closing, anesthesia done
                // and patient out, an hour apart.
                const char* const times[] = {"dtpAnesTime", "dtpCuttingTime", "dtpClosingTime", "dtpAnesDone", "dtpTimeOut"};
                // The steps grow with the position: dtpAnesTime goes up one hour, dtpCuttingTime
                // two, and so on to five for dtpTimeOut. Pickers that start from the same time
                // thus end in the order of the operation; the patient-in time is left alone.
                for (int i = 0; i < 5; ++i)
                    stepHours(memo, QString::fromLatin1(times[i]), i + 1);
                // A field on a hidden tab page cannot take the keyboard focus, so the page is
                // turned before its fields are used, here and for each of the note pages below.
                ui::control<QTabWidget>(memo, QStringLiteral("SSTab2"))->setCurrentIndex(1);
                auto* notes = ui::control<QTabWidget>(memo, QStringLiteral("SSTab1"));
                ui::typeInto(memo, QStringLiteral("txtPhicCode"), QStringLiteral("44950"));
                notes->setCurrentIndex(0);
                ui::typeInto(memo, QStringLiteral("txtEntry_0"), QStringLiteral("ACUTE APPENDICITIS"));
                notes->setCurrentIndex(1);
                ui::typeInto(memo, QStringLiteral("txtEntry_1"), QStringLiteral("ACUTE APPENDICITIS, SUPPURATIVE"));
                notes->setCurrentIndex(10);
                stepHours(memo, QStringLiteral("dtpSpecimenOut"), 1);

                // The record is saved before anyone signs for his part. The nurse's own signature
                // here confirms the save itself and is separate from the team's four signatures.
                signAs(ms, QStringLiteral("NURSE01"));
                ms.expect(QStringLiteral("Details of operation saved."), kNotification, vbInformation, vbOK);
                ui::press(memo, QStringLiteral("cmdOption_0"));
                // The notes were on the second page; the first one is brought back before the
                // signature buttons are pressed.
                ui::control<QTabWidget>(memo, QStringLiteral("SSTab2"))->setCurrentIndex(0);

                // The team signs: surgeon, anesthesiologist, circulating and
                // scrub nurse, each with his own ID.
                const std::pair<const char*, const char*> signers[] = {
                    {"cmdSignature_0", "DOC01"}, {"cmdSignature_3", "DOC02"}, {"cmdSignature_6", "NURSE01"}, {"cmdSignature_8", "NURSE02"}};
                // Each round scripts one signature and one message, then presses one button. The
                // doctors sign with their user IDs, DOC01 and DOC02, which differ from the doctor
                // codes D001 and D004 typed into the memo.
                for (const auto& [button, user] : signers) {
                    signAs(ms, QString::fromLatin1(user));
                    ms.expect(QStringLiteral("Successfully Saved!"), kNotification, vbInformation, vbOK);
                    ui::press(memo, QString::fromLatin1(button));
                }

                ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [](QDialog* viewer) {
                    [&] {
                        QCOMPARE(viewer->windowTitle(), QStringLiteral("SURGICAL MEMORANDUM"));
                        // The report is read while its viewer is open. With no report the text is
                        // empty, so the checks below fail with a message instead of following a
                        // null pointer.
                        const QString text = gReport ? gReport->toText() : QString();
                        QVERIFY2(text.contains(QStringLiteral("Scrub nurse: NURSE02")), qPrintable(text));
                        QVERIFY2(text.contains(QStringLiteral("Signed by surgeon: DOC01")), qPrintable(text));
                    }();
                    return int(QDialog::Accepted);
                });
                ui::press(memo, QStringLiteral("cmdOption_2"));

                // Closing the memo asks for confirmation even after saving, so the answer has to
                // be scripted before the press.
                ms.expect(QStringLiteral("Are you sure to close this window?"), QStringLiteral("Confirmation"), vbYesNo | vbQuestion, vbYes);
                ui::press(memo, QStringLiteral("cmdOption_1"));
                return 0;
            });
            ui::press(index, QStringLiteral("cmdNew"));
            ui::press(index, QStringLiteral("cmdClose"));
            return 0;
        });
        ws.click(QStringLiteral("Operation"));
        ms.verifyDone();

        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbOrMasterFile")), before + 1);
        // The highest OperatingNum comes first, which is the record just added; %1 takes the
        // column name for each check.
        const QString last = QStringLiteral("SELECT %1 FROM STATION..tbOrMasterFile ORDER BY OperatingNum DESC");
        QCOMPARE(scenario::scalar(last.arg(QStringLiteral("ProcedureID"))).toString(), QStringLiteral("OR004"));
        // SnurseID1 is the nurse typed into the memo and SNurseSignID the one who signed. They are
        // the same person here but come from different steps, so both are checked.
        QCOMPARE(scenario::scalar(last.arg(QStringLiteral("SnurseID1"))).toString(), QStringLiteral("NURSE02"));
        QCOMPARE(scenario::scalar(last.arg(QStringLiteral("SNurseSignID"))).toString(), QStringLiteral("NURSE02"));
        QCOMPARE(scenario::scalar(last.arg(QStringLiteral("SurgeonSignID"))).toString(), QStringLiteral("DOC01"));
        QCOMPARE(scenario::scalar(last.arg(QStringLiteral("AnestSignID"))).toString(), QStringLiteral("DOC02"));
        QCOMPARE(scenario::scalar(last.arg(QStringLiteral("CNurseSignID"))).toString(), QStringLiteral("NURSE01"));
        // The printing is logged once. The count covers the whole log, so another test in this
        // program that prints a memorandum would change it.
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Remarks = 'PRINT SURGICAL MEMORANDUM'")),
                 1);
    }
};

// Supplies main() with an application object and runs the class. The .moc file has to be included
// after it because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestScrubNurse)
#include "test_scrubnurse.moc"
