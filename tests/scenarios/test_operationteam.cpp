// A scrub nurse books an operation on the board of the demo hospital with
// the team she looks up by name: the end the panel proposes follows the
// hospital's usual length of an operation, no earlier end is offered, and
// the surgeon and anesthesiologist she picked are the ones stored.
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

const QString kPatient = QStringLiteral("GARCIA, ANA LIZA");

} // namespace

class TestOperationTeam : public QObject {
    Q_OBJECT

private slots:
    void booksThePickedTeam_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("hours");
        QTest::newRow("demo hospital") << "SBQ" << 1;
        QTest::newRow("hospital of two-hour operations") << "XQ" << 2;
    }
    void booksThePickedTeam()
    {
        QFETCH(QString, client);
        QFETCH(int, hours);
        scenario::makeDemoHospital(client);
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE02"), QStringLiteral("nurse02"));
        const QDate tomorrow = Clock::today().addDays(1);
        const QTime start(Clock::now().time().hour() + 1, 0);
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmSchedule"), [&](QDialog* dlg) {
            scenario::pickAdmitted(ms, QStringLiteral("GARCIA"), kPatient);
            ui::press(dlg, QStringLiteral("cmdSchedAdmitted"));
            if (QTest::currentTestFailed())
                return 0;
            QWidget* panel = ui::control(dlg, QStringLiteral("pictSched"));
            auto* from = ui::control<QDateTimeEdit>(dlg, QStringLiteral("dtpTime_0"));
            auto* to = ui::control<QDateTimeEdit>(dlg, QStringLiteral("dtpTime_1"));
            [&] {
                QVERIFY(panel->isVisible());
                QCOMPARE(from->time(), start);
                QCOMPARE(to->time(), start.addSecs(hours * 3600));
                // An end before the one proposed is put back to it.
                to->setTime(start);
                QCOMPARE(to->time(), start.addSecs(hours * 3600));
                // Doctors are looked up by name; no code is typed.
                for (QLineEdit* box : panel->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^txt"))))
                    QVERIFY2(!box->isVisible(), qPrintable(box->objectName()));
            }();

            auto* day = ui::control<QDateTimeEdit>(dlg, QStringLiteral("dtpScheduleDate"));
            day->setFocus(Qt::TabFocusReason);
            ui::typeKeys(day, tomorrow.toString(QStringLiteral("MM-dd-yy")));
            QTest::keyClick(day, Qt::Key_Tab);
            auto* room = ui::control<QComboBox>(dlg, QStringLiteral("cboRequestRoom"));
            room->setCurrentIndex(room->findText(QStringLiteral("OR-1")));
            scenario::pickOperationTeam(ms, dlg, QStringLiteral("APPEND"), QStringLiteral("CORTEZ"), QStringLiteral("LEGASPI"));
            scenario::signAs(ms, QStringLiteral("NURSE02"));
            ms.expect(QStringLiteral("Operation successfully scheduled."), QStringLiteral("Notification"), vbExclamation, vbOK);
            ui::press(dlg, QStringLiteral("cmdRequestOption_0"));
            return 0;
        });
        ws.choose(QStringLiteral("mnuSchedule"));
        ms.verifyDone();

        auto booked = [](const char* column) {
            return scenario::scalar(QStringLiteral("SELECT %1 FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE PatientName LIKE 'GARCIA%'"
                                                   " ORDER BY TransNum DESC")
                                        .arg(QString::fromLatin1(column)));
        };
        QCOMPARE(booked("StartTime").toDateTime(), QDateTime(tomorrow, start));
        QCOMPARE(booked("Length").toInt(), hours * 60);
        QCOMPARE(booked("DoctorID1").toString(), QStringLiteral("D003"));
        QCOMPARE(booked("DoctorID2").toString(), QStringLiteral("D011"));
        QVERIFY(booked("Description").toString().contains(QStringLiteral("\r\nSurgeon:CORTEZ, VICENTE\r\n")));
    }
};

QTEST_MAIN(TestOperationTeam)
#include "test_operationteam.moc"
