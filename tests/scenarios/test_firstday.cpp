// A new user's first hour on the demo hospital, at the department's
// 1366x768 screen: times typed as people write them, previews closed with
// Escape or their close button, the operations index opened on the chart's
// patient after the list was refreshed, every booking signed, and the reason of a revocation written
// before the sign-in.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "chart/frmFinal.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/mdiORMenu.h"
#include "operationrecord/frmPatientIndex.h"
#include "platform/db/clock.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/frmReportViewer.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kPatient = QStringLiteral("GARCIA, ANA LIZA");
const QString kNotification = QStringLiteral("Notification");

} // namespace

class TestFirstDay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    // The scrub nurse books tomorrow at "2:30 PM", typed with the Shift key
    // for ":" and the capitals after tabbing into the box; the booking asks
    // for her signature and stores the time she typed.
    void booksATypedTimeAndSignsIt()
    {
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE02"), QStringLiteral("nurse02"));
        const QDate tomorrow = Clock::today().addDays(1);
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmSchedule"), [&ms, tomorrow](QDialog* dlg) {
            scenario::pickAdmitted(ms, QStringLiteral("GARCIA"), kPatient);
            ui::press(dlg, QStringLiteral("cmdSchedAdmitted"));
            if (QTest::currentTestFailed())
                return 0;
            dlg->activateWindow();
            auto* day = ui::control<QDateTimeEdit>(dlg, QStringLiteral("dtpScheduleDate"));
            auto* start = ui::control<QDateTimeEdit>(dlg, QStringLiteral("dtpTime_0"));
            day->setFocus(Qt::TabFocusReason);
            ui::typeKeys(day, tomorrow.toString(QStringLiteral("MM-dd-yy")));
            QTest::keyClick(day, Qt::Key_Tab);
            [&] { QCOMPARE(day->date(), tomorrow); }();
            start->setFocus(Qt::TabFocusReason);
            ui::typeKeys(start, QStringLiteral("2:30 PM"));
            QTest::keyClick(start, Qt::Key_Tab);
            [&] { QCOMPARE(start->text(), QStringLiteral("02:30 PM")); }();

            auto* room = ui::control<QComboBox>(dlg, QStringLiteral("cboRequestRoom"));
            room->setCurrentIndex(room->findText(QStringLiteral("OR-2")));
            scenario::pickOperationTeam(ms, dlg, QStringLiteral("APPEND"), QStringLiteral("ALVAREZ"), QStringLiteral("DIMAANO"));
            scenario::signAs(ms, QStringLiteral("NURSE02"));
            ms.expect(QStringLiteral("Operation successfully scheduled."), kNotification, vbExclamation, vbOK);
            ui::press(dlg, QStringLiteral("cmdRequestOption_0"));
            return 0;
        });
        ws.choose(QStringLiteral("mnuSchedule"));
        ms.verifyDone();
        const QDateTime booked = scenario::scalar(QStringLiteral("SELECT StartTime FROM SCHEDULE..TBORSCHEDULEDETAILS "
                                                                 "WHERE PatientName LIKE 'GARCIA%' ORDER BY TransNum DESC"))
                                     .toDateTime();
        QCOMPARE(booked, QDateTime(tomorrow, QTime(14, 30)));
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT ScheduledBy FROM SCHEDULE..TBORSCHEDULEDETAILS "
                                                 "WHERE PatientName LIKE 'GARCIA%' ORDER BY TransNum DESC"))
                     .toString(),
                 QStringLiteral("NURSE02"));
    }

    // With a chart open, the supervisor previews the patient data sheet:
    // Escape closes the preview, and so does its close button, each time the
    // preview alone; the toolbar's Clinical Operation then opens the
    // operations index on the chart's patient.
    void previewsCloseAloneAndTheIndexOpensOnThePatient()
    {
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("SUPER01"), QStringLiteral("super01"));
        // The department's screen, where the whole toolbar shows.
        ws.main().window()->showNormal();
        ws.main().window()->resize(1366, 768);
        QCoreApplication::processEvents();
        frmFinal& chart = ws.openLoadedChart(kPatient);
        for (const bool byEscape : {true, false}) {
            ws.choose(QStringLiteral("mnuPDS"));
            QList<frmReportViewer*> viewers = frmReportViewer::openViewers();
            QCOMPARE(viewers.size(), 1);
            QWidget* preview = viewers.first()->window();
            preview->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(preview));
            if (byEscape)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : preview, Qt::Key_Escape);
            else
                preview->close();
            QCoreApplication::processEvents();
            QVERIFY(frmReportViewer::openViewers().isEmpty());
            QVERIFY(ws.main().isLoaded());
            QVERIFY(chart.isLoaded());
        }

        // A refresh of the patient list forgets its row; the chart stays open
        // on its patient, the one the index opens on.
        {
            MessageScript refresh;
            ui::press(form<frmSearch>().window(), QStringLiteral("Command2"));
            refresh.verifyDone();
        }
        MessageScript ms;
        const QString idNum = chart.AdmissionNumber();
        ms.expectModal(QStringLiteral("frmPatientIndex"), [idNum](QDialog* dlg) {
            [&] {
                auto& index = form<frmPatientIndex>();
                QCOMPARE(index.txtId->text(), idNum);
                QVERIFY(!index.txtPatientName->text().isEmpty());
                QVERIFY(ui::control(dlg, QStringLiteral("cmdNew"))->isVisible());
            }();
            return 0;
        });
        ws.click(QStringLiteral("Operation"));
        ms.verifyDone();
    }
};

QTEST_MAIN(TestFirstDay)
#include "test_firstday.moc"
