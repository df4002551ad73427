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

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

const QString kPatient = QStringLiteral("GARCIA, ANA LIZA");
const QString kNotification = QStringLiteral("Notification");

// The re-validation dialog, signed by a demo user (password: the ID in small
// letters), with a reason where the dialog asks for one.
void signAs(MessageScript& ms, const QString& user, const QString& reason = QString())
{
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [user, reason](QDialog* dlg) {
        ui::typeInto(dlg, QStringLiteral("txtUserID"), user);
        ui::typeInto(dlg, QStringLiteral("txtAccessCode"), user.toLower());
        if (!reason.isEmpty())
            ui::typeInto(dlg, QStringLiteral("txtRemarks"), reason);
        ui::press(dlg, QStringLiteral("cmdOK"));
        return dlg->result();
    });
}

// The code search: types the search text and selects the first row found.
void pickCode(MessageScript& ms, const QString& search)
{
    ms.expectModal(QStringLiteral("frmCodeSearch"), [search](QDialog* dlg) {
        ui::typeInto(dlg, QStringLiteral("txtSearch"), search);
        ui::press(dlg, QStringLiteral("cmdSelect"));
        return dlg->result();
    });
}

// The staff picker: double-clicks the row of the employee.
void pickStaff(MessageScript& ms, const QString& code)
{
    ms.expectModal(QStringLiteral("frmStaff"), [code](QDialog* dlg) {
        auto* grid = ui::control<FlexGrid>(dlg, QStringLiteral("MSHFlexGrid1"));
        const int row = scenario::findRow(grid, 1, code);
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
    picker->setCurrentSection(QDateTimeEdit::HourSection);
    for (int i = 0; i < qAbs(hours); ++i)
        QTest::keyClick(picker, hours > 0 ? Qt::Key_Up : Qt::Key_Down);
}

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
    return scenario::scalar(QStringLiteral("SELECT %1 FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE PatientName LIKE 'GARCIA%'"
                                           " ORDER BY TransNum DESC")
                                .arg(column));
}

} // namespace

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
        ms.expectModal(QStringLiteral("frmSchedule"), [&ms](QDialog* dlg) {
            frmSchedule& board = form<frmSchedule>();
            [&] { QCOMPARE(entriesOf(board, QStringLiteral("GARCIA")), 0); }();

            ms.expectModal(QStringLiteral("frmSearchAdmitted"), [](QDialog* list) {
                ui::typeInto(list, QStringLiteral("txtSearch_0"), QStringLiteral("GARCIA"));
                ui::press(list, QStringLiteral("Command1"));
                auto* grid = ui::control<FlexGrid>(list, QStringLiteral("MSHFlexList"));
                const int row = scenario::findRow(grid, 3, kPatient, true);
                if (row < 0)
                    QTest::qFail("the admitted patients' list shows no GARCIA", __FILE__, __LINE__);
                else
                    scenario::doubleClickCell(grid, row, 3);
                return 0;
            });
            ui::press(dlg, QStringLiteral("cmdSchedAdmitted"));
            if (QTest::currentTestFailed())
                return 0;
            [&] { QVERIFY(ui::control(dlg, QStringLiteral("pictSched"))->isVisible()); }();

            auto* room = ui::control<QComboBox>(dlg, QStringLiteral("cboRequestRoom"));
            room->setCurrentIndex(room->findText(QStringLiteral("OR-1")));
            // The panel offers 11:00 AM; OR-1 is taken from 1:00 to 2:30 PM.
            [&] { QCOMPARE(ui::control<QDateTimeEdit>(dlg, QStringLiteral("dtpTime_0"))->time(), QTime(11, 0)); }();
            stepHours(dlg, QStringLiteral("dtpTime_0"), 2);
            pickCode(ms, QStringLiteral("APPEND"));
            ui::press(dlg, QStringLiteral("cmdProcedure"));
            pickCode(ms, QStringLiteral("ALVAREZ"));
            ui::press(dlg, QStringLiteral("cmdSurgeon"));
            pickCode(ms, QStringLiteral("DIMAANO"));
            ui::press(dlg, QStringLiteral("cmdAnesthesiologist"));
            pickStaff(ms, QStringLiteral("NURSE02"));
            ui::press(dlg, QStringLiteral("Command2"));
            pickStaff(ms, QStringLiteral("NURSE01"));
            ui::press(dlg, QStringLiteral("Command3"));
            ms.expectContaining(QStringLiteral("Would you like to continue for an ER case?"), vbNo)
                .withTitle(QStringLiteral("Confirmation"));
            ui::press(dlg, QStringLiteral("cmdRequestOption_0"));

            stepHours(dlg, QStringLiteral("dtpTime_0"), 2);
            signAs(ms, QStringLiteral("NURSE02"));
            ms.expect(QStringLiteral("Operation successfully scheduled."), kNotification, vbExclamation, vbOK);
            ui::press(dlg, QStringLiteral("cmdRequestOption_0"));
            [&] { QCOMPARE(entriesOf(board, QStringLiteral("GARCIA")), 1); }();

            // The confirmed list: the operation ends an hour later.
            ms.expectModal(QStringLiteral("frmScheduleRequestStatus"), [&ms](QDialog* list) {
                auto* grid = ui::control<FlexGrid>(list, QStringLiteral("mshflexPending"));
                const int row = scenario::findRow(grid, 1, QStringLiteral("GARCIA"), true);
                if (row < 0) {
                    QTest::qFail("the confirmed list shows no GARCIA", __FILE__, __LINE__);
                    return 0;
                }
                scenario::clickCell(grid, row, 1);
                ms.expectModal(QStringLiteral("frmEditORSchedule"), [&ms](QDialog* editor) {
                    stepHours(editor, QStringLiteral("dtpTime_1"), 1);
                    signAs(ms, QStringLiteral("NURSE02"));
                    ms.expect(QStringLiteral("Schedule updated."), QStringLiteral("Message"), vbExclamation, vbOK);
                    ui::press(editor, QStringLiteral("Command1"));
                    return 0;
                });
                ui::press(list, QStringLiteral("cmdPending_3"));
                ui::press(list, QStringLiteral("cmdPending_2"));
                return 0;
            });
            ui::press(dlg, QStringLiteral("cmdSaveSchedule_0"));
            [&] {
                QCOMPARE(entriesOf(board, QStringLiteral("GARCIA")), 1);
                for (const ScheduleEntry& e : board.Schedule1->entries())
                    if (e.text.contains(QStringLiteral("GARCIA")))
                        QCOMPARE(e.length, 120);
            }();

            // ... and is revoked, with the reason.
            ms.expectModal(QStringLiteral("frmScheduleRequestStatus"), [&ms](QDialog* list) {
                auto* grid = ui::control<FlexGrid>(list, QStringLiteral("mshflexPending"));
                const int row = scenario::findRow(grid, 1, QStringLiteral("GARCIA"), true);
                if (row < 0) {
                    QTest::qFail("the confirmed list shows no GARCIA", __FILE__, __LINE__);
                    return 0;
                }
                scenario::clickCell(grid, row, 1);
                ms.expect(QStringLiteral("Are you sure you want to revoke this confirmed schedule for ") + grid->TextMatrix(row, 1)
                              + QStringLiteral("?"),
                          QStringLiteral("Confirmation"), vbYesNo | vbQuestion, vbYes);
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
        ws.choose(QStringLiteral("mnuSchedule"));
        ms.verifyDone();

        QCOMPARE(bookingColumn(QStringLiteral("ScrubNurse")).toString(), QStringLiteral("NURSE02"));
        QCOMPARE(bookingColumn(QStringLiteral("CirculatingNurse")).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(bookingColumn(QStringLiteral("DoctorID1")).toString(), QStringLiteral("D001"));
        QCOMPARE(bookingColumn(QStringLiteral("DoctorID2")).toString(), QStringLiteral("D004"));
        QCOMPARE(bookingColumn(QStringLiteral("Length")).toInt(), 120);
        QCOMPARE(bookingColumn(QStringLiteral("StartTime")).toDateTime().time(), QTime(15, 0));
        QCOMPARE(bookingColumn(QStringLiteral("RecordStatus")).toString(), QStringLiteral("X"));
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT Reason FROM SCHEDULE..tbORScheduleRevocations R"
                                                 " INNER JOIN SCHEDULE..TBORSCHEDULEDETAILS S ON S.TransNum = R.TransNum"
                                                 " WHERE S.PatientName LIKE 'GARCIA%'"))
                     .toString(),
                 QStringLiteral("Patient not cleared by cardiology"));
    }
};

QTEST_MAIN(TestScrubNurse)
#include "test_scrubnurse.moc"
