// A scrub nurse books an operation on the board of the demo hospital with
// the team she looks up by name: the end the panel proposes follows the
// hospital's usual length of an operation, no earlier end is offered, and
// the procedure, surgeon and anesthesiologist she picked are the ones
// stored. The endoscopy room offers the endoscopy procedures.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "platform/db/clock.h"
#include "platform/ui/form.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Goes to pickAdmitted along with the surname that is searched for. The stored booking is read
// back by PatientName LIKE 'GARCIA%', so another patient here needs another pattern there.
const QString kPatient = QStringLiteral("GARCIA, ANA LIZA");

} // namespace

// One scenario run for three rows of data. Nearly all the work happens inside the handler of the
// modal schedule window, and the checks on the stored row follow once that window has closed.
class TestOperationTeam : public QObject {
    Q_OBJECT

private slots:
    void booksThePickedTeam_data()
    {
        QTest::addColumn<QString>("client");
        // The usual length that goes with the client of the row: it gives both the proposed end
        // and the stored Length.
        QTest::addColumn<int>("hours");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("procedure"); // typed in the look-up
        QTest::addColumn<QString>("procedureCode");
        QTest::newRow("demo hospital") << "SBQ" << 1 << "OR-1"
                                       << "APPEND"
                                       << "OR004";
        // Only the client and the length differ from the row before, so a wrong end here points to
        // the length taken for the client.
        QTest::newRow("hospital of two-hour operations") << "XQ" << 2 << "OR-1"
                                                         << "APPEND"
                                                         << "OR004";
        QTest::newRow("endoscopy room") << "SBQ" << 1 << "OR-4"
                                        << "COLONOSCOPY WITH"
                                        << "EY004";
    }
    void booksThePickedTeam()
    {
        QFETCH(QString, client);
        QFETCH(int, hours);
        QFETCH(QString, room);
        QFETCH(QString, procedure);
        QFETCH(QString, procedureCode);
        // The client has to be set before the workstation logs in, so each row makes its own
        // hospital first.
        scenario::makeDemoHospital(client);
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE02"), QStringLiteral("nurse02"));
        const QDate tomorrow = Clock::today().addDays(1);
        const QTime start(Clock::now().time().hour() + 1, 0);
        MessageScript ms;
        // The handler is registered before the menu is chosen, because the window opens during
        // that call. It captures by reference, which holds as the locals outlive the verifyDone
        // below.
        ms.expectModal(QStringLiteral("frmSchedule"), [&](QDialog* dlg) {
            scenario::pickAdmitted(ms, QStringLiteral("GARCIA"), kPatient);
            ui::press(dlg, QStringLiteral("cmdSchedAdmitted"));
            // A failed check inside a helper returns from that helper alone, so the flag is read
            // before the panel's controls are used.
            if (QTest::currentTestFailed())
                return 0;
            QWidget* panel = ui::control(dlg, QStringLiteral("pictSched"));
            auto* from = ui::control<QDateTimeEdit>(dlg, QStringLiteral("dtpTime_0"));
            auto* to = ui::control<QDateTimeEdit>(dlg, QStringLiteral("dtpTime_1"));
            // QVERIFY and QCOMPARE return without a value, which a handler returning int does not
            // allow. The inner lambda gives them a void function to leave.
            [&] {
                QVERIFY(panel->isVisible());
                QCOMPARE(from->time(), start);
                QCOMPARE(to->time(), start.addSecs(hours * 3600));
                // An end before the one proposed is put back to it.
                to->setTime(start);
                // With two-hour operations and a start of 15:00, setting the end to 15:00 must
                // bring back 17:00.
                QCOMPARE(to->time(), start.addSecs(hours * 3600));
                // Doctors are looked up by name; no code is typed.
                for (QLineEdit* box : panel->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^txt"))))
                    QVERIFY2(!box->isVisible(), qPrintable(box->objectName()));
            }();

            // The date goes in through the keyboard, with Tab to enter and leave the field, as a
            // user would change it.
            auto* day = ui::control<QDateTimeEdit>(dlg, QStringLiteral("dtpScheduleDate"));
            day->setFocus(Qt::TabFocusReason);
            ui::typeKeys(day, tomorrow.toString(QStringLiteral("MM-dd-yy")));
            QTest::keyClick(day, Qt::Key_Tab);
            auto* rooms = ui::control<QComboBox>(dlg, QStringLiteral("cboRequestRoom"));
            // findText gives -1 for a room that is not listed, which leaves the box with no
            // selection; the RoomID check below would then show it.
            rooms->setCurrentIndex(rooms->findText(room));
            scenario::pickOperationTeam(ms, dlg, procedure, QStringLiteral("CORTEZ"), QStringLiteral("LEGASPI"));
            // The signature and the notice are scripted before the button is pressed, since both
            // come up during the press.
            scenario::signAs(ms, QStringLiteral("NURSE02"));
            ms.expect(QStringLiteral("Operation successfully scheduled."), QStringLiteral("Notification"), vbExclamation, vbOK);
            ui::press(dlg, QStringLiteral("cmdRequestOption_0"));
            return 0;
        });
        ws.choose(QStringLiteral("mnuSchedule"));
        ms.verifyDone();

        // Queries again on each call and takes the highest TransNum, the latest booking. The
        // column name is put into the text because a bound parameter cannot stand for a column.
        auto booked = [](const char* column) {
            return scenario::scalar(QStringLiteral("SELECT %1 FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE PatientName LIKE 'GARCIA%'"
                                                   " ORDER BY TransNum DESC")
                                        .arg(QString::fromLatin1(column)));
        };
        QCOMPARE(booked("StartTime").toDateTime(), QDateTime(tomorrow, start));
        // Length is kept in minutes: two hours are stored as 120.
        QCOMPARE(booked("Length").toInt(), hours * 60);
        // The booking stores the room's id while the row names the room, so the name is translated
        // before comparing.
        QCOMPARE(booked("RoomID").toString(), scenario::scalar(QStringLiteral("SELECT RoomID FROM SCHEDULE..tbORRoom WHERE RoomName = ?"), {room}).toString());
        QCOMPARE(booked("ProcedureCode").toString(), procedureCode);
        // The codes belonging to the names searched for, CORTEZ as surgeon and LEGASPI as
        // anesthesiologist.
        QCOMPARE(booked("DoctorID1").toString(), QStringLiteral("D003"));
        QCOMPARE(booked("DoctorID2").toString(), QStringLiteral("D011"));
        // The line breaks on both sides make sure that the surgeon has a whole line of the
        // description, with nothing after the name.
        QVERIFY(booked("Description").toString().contains(QStringLiteral("\r\nSurgeon:CORTEZ, VICENTE\r\n")));
    }
};

QTEST_MAIN(TestOperationTeam)
#include "test_operationteam.moc"
