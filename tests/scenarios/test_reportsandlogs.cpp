// Reports and logs as the department's users read them, from log-in on the
// demo hospital: every booking is signed by whoever books it and numbered
// like every other booking; the audit report shows what was signed for; the
// wide reports show every column in their preview; the discharge notices
// name their patients; a panic value's result says where the patient lies;
// the late-charge search says why it lists nobody.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "mainwindow/mdiORMenu.h"
#include "platform/db/clock.h"
#include "platform/reports/reportview.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "results/frmForLabRelease.h"
#include "shared/frmReportViewer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kNotification = QStringLiteral("Notification");

// The one preview open now, shown and laid out; fails the test when there
// is none.
frmReportViewer* openPreview()
{
    const QList<frmReportViewer*> viewers = frmReportViewer::openViewers();
    if (viewers.size() != 1) {
        QTest::qFail(qPrintable(QStringLiteral("%1 previews open").arg(viewers.size())), __FILE__, __LINE__);
        return nullptr;
    }
    frmReportViewer* v = viewers.first();
    if (!QTest::qWaitForWindowExposed(v->window()))
        QTest::qFail("the preview is not shown", __FILE__, __LINE__);
    QCoreApplication::processEvents();
    return v;
}

// A report command's period prompt, answered with the first of last month
// to today.
void answerPeriod(MessageScript& ms)
{
    ms.expectModal(QStringLiteral("frmReport"), [](QDialog* dlg) {
        const QDate today = Clock::today();
        ui::control<QDateEdit>(dlg, QStringLiteral("dtpFrom"))->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
        ui::control<QDateEdit>(dlg, QStringLiteral("dtpTo"))->setDate(today);
        ui::press(dlg, QStringLiteral("cmdOption_0"));
        return dlg->result();
    });
}

} // namespace

class TestReportsAndLogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }
    void cleanup() { frmReportViewer::closeAll(); }

    // Whoever books, the booking asks for a signature before it is saved,
    // and it takes a whole number like the bookings already on the board,
    // so every list names bookings alike.
    void everyBookingIsSignedAndNumberedAlike_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QTime>("at");
        QTest::newRow("staff nurse") << "NURSE01"
                                     << "OR-3" << QTime(16, 0);
        QTest::newRow("scrub nurse") << "NURSE02"
                                     << "OR-2" << QTime(17, 0);
    }

    void everyBookingIsSignedAndNumberedAlike()
    {
        QFETCH(QString, user);
        QFETCH(QString, room);
        QFETCH(QTime, at);
        scenario::Workstation ws;
        ws.logIn(user, user.toLower());
        ws.pickPatient(QStringLiteral("ESTRADA, ROMEO"));
        const int before = scenario::count(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..TBORSCHEDULEDETAILS"));
        const QDate tomorrow = Clock::today().addDays(1);
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmSchedule"), [&](QDialog* dlg) {
            auto* day = ui::control<QDateTimeEdit>(dlg, QStringLiteral("dtpScheduleDate"));
            auto* start = ui::control<QDateTimeEdit>(dlg, QStringLiteral("dtpTime_0"));
            auto* rooms = ui::control<QComboBox>(dlg, QStringLiteral("cboRequestRoom"));
            if (!day || !start || !rooms)
                return 0;
            day->setDate(tomorrow);
            start->setTime(at);
            rooms->setCurrentIndex(rooms->findText(room));
            scenario::pickOperationTeam(ms, dlg, QStringLiteral("APPEND"), QStringLiteral("ALVAREZ"), QStringLiteral("DIMAANO"));
            scenario::signAs(ms, user);
            ms.expect(QStringLiteral("Operation successfully scheduled."), kNotification, vbExclamation, vbOK);
            ui::press(dlg, QStringLiteral("cmdRequestOption_0"));
            return 0;
        });
        ws.choose(QStringLiteral("mnuORSchedEntry"));
        ms.verifyDone();
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..TBORSCHEDULEDETAILS")), before + 1);
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT ScheduledBy FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE PatientName LIKE "
                                                 "'ESTRADA%' AND StartTime = ?"),
                                  {QDateTime(tomorrow, at)})
                     .toString(),
                 user);
        const int numbers = scenario::count(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..TBORSCHEDULEDETAILS"));
        for (int i = 0; i < numbers; ++i) {
            const QString number = scenario::scalar(QStringLiteral("SELECT TransNum FROM SCHEDULE..TBORSCHEDULEDETAILS ORDER BY TransNum "
                                                                   "LIMIT 1 OFFSET ?"),
                                                    {i})
                                       .toString();
            QVERIFY2(QRegularExpression(QStringLiteral("^[1-9][0-9]*$")).match(number).hasMatch(), qPrintable(number));
        }
    }

    // The nurse records that the station received a laboratory result,
    // signing for it; the audit report of the period lists that receipt
    // under her name with the other signed actions.
    void theAuditReportListsASignedReceipt()
    {
        scenario::Workstation ws;
        mdiORMenu& m = ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        m.Show();
        scenario::fireTimer(QStringLiteral("tmrLabResults"));
        QVERIFY(m.cmdLabHasResults->isVisibleTo(m.window()));
        MessageScript ms;
        QTest::mouseClick(m.cmdLabHasResults.data(), Qt::LeftButton);
        frmForLabRelease& list = form<frmForLabRelease>();
        QVERIFY(list.isLoaded());
        FlexGrid* grid = list.grdNewPx;
        QVERIFY(grid->Rows() > 1);
        const QString idNum = grid->TextMatrix(1, 1).trimmed();
        scenario::clickCell(grid, 1, 2);
        scenario::signAs(ms, QStringLiteral("NURSE01"));
        ms.expectContaining(QStringLiteral(" received  by OR station ."));
        ui::press(list.window(), QStringLiteral("cmdAcknowledge"));
        ms.verifyDone();
        list.Unload();

        answerPeriod(ms);
        ws.choose(QStringLiteral("mnuAudit"));
        ms.verifyDone();
        frmReportViewer* preview = openPreview();
        QVERIFY(preview);
        const QString text = preview->report()->toText();
        QVERIFY2(text.contains(idNum + QStringLiteral(" | PX Lab Results Received. | ")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Log In: Version: ")), qPrintable(text));
    }

    // The supervisor's notice list names every patient, the ward's notice
    // without a hospital number included.
    void dischargeNoticesNameThePatient()
    {
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("SUPER01"), QStringLiteral("super01"));
        const QString idNum = scenario::scalar(QStringLiteral("SELECT IdNum FROM STATION..tbNurseDischargeNotice WHERE "
                                                              "ISNULL(HospNum, '') = ''"))
                                  .toString();
        QVERIFY2(!idNum.isEmpty(), "the demo hospital has no ward notice without a hospital number");
        const QString name = scenario::scalar(QStringLiteral("SELECT M.LastName || ', ' || M.FirstName FROM PATIENT_DATA..tbPatient P "
                                                             "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum WHERE P.IdNum = ?"),
                                              {idNum})
                                 .toString();
        MessageScript ms;
        ws.choose(QStringLiteral("mnuDischargeNoticeStatus"));
        ms.verifyDone();
        frmReportViewer* preview = openPreview();
        QVERIFY(preview);
        const QString text = preview->report()->toText();
        QVERIFY2(text.contains(idNum + QStringLiteral(" | ") + name + QStringLiteral(" | ")), qPrintable(text));
    }

    // The supervisor prints the discharge notices to a file and names a
    // pipe: the print dialog says it is no plain file and stays open for
    // another name, without waiting on the pipe.
    void aPrintToAPipeIsRefusedInWords()
    {
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("SUPER01"), QStringLiteral("super01"));
        MessageScript ms;
        ws.choose(QStringLiteral("mnuDischargeNoticeStatus"));
        ms.verifyDone();
        frmReportViewer* preview = openPreview();
        QVERIFY(preview);
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("notices.pdf"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // A reader, so that a dialog that opened the pipe would go on and fail
        // the step rather than wait without end.
        const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        const auto closeReader = qScopeGuard([reader] { ::close(reader); });
        bool stayedOpen = false;
        ms.expectModal(QStringLiteral("dlgPrint"), [&](QDialog* dlg) {
            auto* printers = dlg->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* file = dlg->findChild<QLineEdit*>(QStringLiteral("filename"));
            const QList<QDialogButtonBox*> buttons = dlg->findChildren<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
            if (!printers || !file || buttons.size() != 1)
                return int(QDialog::Rejected);
            printers->setCurrentIndex(printers->count() - 1); // "Print to File (PDF)"
            file->setText(pipe);
            QTest::mouseClick(buttons.first()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            stayedOpen = dlg->isVisible();
            return int(QDialog::Rejected);
        });
        ms.expect(QStringLiteral("Cannot write %1: it is not a plain file (a pipe). Please choose another file.").arg(pipe))
            .withButtons(vbExclamation);
        QTest::mouseClick(preview->CRViewer1->findChild<QToolButton*>(QStringLiteral("cmdPrintReport")), Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(stayedOpen);
    }

    // On the department's screen the wide reports open with every column in
    // sight, the totals' figures beside their labels included.
    void wideReportsShowEveryColumn_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("shown");
        QTest::newRow("schedule of operations") << "mnuScheduleofoperations"
                                                << "SCHEDULE OF OPERATIONS";
        QTest::newRow("patients with operation") << "mnuPerDoctor"
                                                 << "LIST OF PATIENTS WITH OPERATIONS";
    }

    void wideReportsShowEveryColumn()
    {
        QFETCH(QString, command);
        QFETCH(QString, shown);
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("SUPER01"), QStringLiteral("super01"));
        MessageScript ms;
        answerPeriod(ms);
        ws.choose(command);
        ms.verifyDone();
        frmReportViewer* preview = openPreview();
        QVERIFY(preview);
        const QString text = preview->report()->toText();
        QVERIFY2(text.contains(shown), qPrintable(text));
        QWidget* w = preview->window();
        QVERIFY(w->width() <= w->screen()->availableGeometry().width());
        auto* pages = preview->CRViewer1->findChild<QScrollArea*>(QStringLiteral("scrPages"));
        QVERIFY(pages);
        QCOMPARE(pages->horizontalScrollBar()->maximum(), 0);
        if (command == QLatin1String("mnuPerDoctor"))
            QVERIFY2(QRegularExpression(QStringLiteral("Total \\| [0-9,]+\\.[0-9]{2}")).match(text).hasMatch(), qPrintable(text));
    }

    // A panic value opened from its alert shows the patient's room, age and
    // sex with the result.
    void panicValueResultSaysWhereThePatientLies()
    {
        scenario::Workstation ws;
        mdiORMenu& m = ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        m.Show();
        scenario::fireTimer(QStringLiteral("tmrLBAbnormal"));
        QString idNum, room, ageSex;
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmPanicValues"), [&](QDialog* dlg) {
            auto* grid = dlg->findChild<FlexGrid*>(QStringLiteral("mshPx"));
            const int row = grid ? scenario::findRow(grid, 3, QStringLiteral("GARCIA")) : -1;
            if (row < 0) {
                QTest::qFail("the panic values list no GARCIA", __FILE__, __LINE__);
                return 0;
            }
            idNum = grid->TextMatrix(row, 2).trimmed();
            scenario::clickCell(grid, row, 3);
            ms.expectModal(QStringLiteral("frmLabResultViewer"), [&](QDialog* viewer) {
                room = ui::control<QLabel>(viewer, QStringLiteral("lblInfo_3"))->text();
                ageSex = ui::control<QLabel>(viewer, QStringLiteral("lblInfo_4"))->text();
                ui::press(viewer, QStringLiteral("cmdClose"));
                return viewer->result();
            });
            ui::press(dlg, QStringLiteral("cmdViewResult"));
            ui::press(dlg, QStringLiteral("cmdClose"));
            return dlg->result();
        });
        QTest::mouseClick(m.cmdPanicLab.data(), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(room, scenario::scalar(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {idNum}).toString());
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]+ / F$")).match(ageSex).hasMatch(), qPrintable(ageSex));
    }
};

QTEST_MAIN(TestReportsAndLogs)
#include "test_reportsandlogs.moc"
