// Who is who at the demo hospital: the supervisor logs in through the
// dialog (her log-in leaves its audit row; on PostgreSQL the server checks
// her password and re-keys its older hash), proves her password again for
// the user rights screen and gives a nurse a right; the audit row names her,
// as the server verified her. A nurse revokes a hemodialysis notice with
// the supervisor's signature: the audit row names the supervisor, whose
// password the server checked for it (on PostgreSQL it takes no row naming
// anyone else).
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include "chart/frmFinal.h"
#include "examrequests/frmNotificationforHemodialysis.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

class TestWhoIsWho : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    void supervisorGivesANurseARight()
    {
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("SUPER01"), QStringLiteral("super01"));
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE UserID = 'SUPER01' AND Remarks LIKE 'Log In: Version: %'")), 1);
        if (testdb::isPostgres()) // the server keeps a hash of its own now
            QVERIFY(testdb::owner()
                        .scalar(QStringLiteral("SELECT PasswordHash FROM PASSWORD..tbpasswordmain WHERE EmployeeID = 'SUPER01'"))
                        .toString()
                        .startsWith(QLatin1String("$2")));
        const QString before = scenario::scalar(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = 'NURSE02'")).toString();

        MessageScript ms;
        ms.expectModal(QStringLiteral("frmCheckUser"), [](QDialog* d) {
            ui::typeInto(d, QStringLiteral("txtPassword"), QStringLiteral("super01"));
            ui::press(d, QStringLiteral("cmdOK"));
            return d->result();
        });
        QString added;
        ms.expectModal(QStringLiteral("frmUserRights"), [&added](QDialog* d) {
            ui::typeInto(d, QStringLiteral("txtEmployeeID"), QStringLiteral("NURSE02"));
            ui::press(d, QStringLiteral("cmdSearch"));
            auto* grid = d->findChild<FlexGrid*>(QStringLiteral("grdUsers"));
            const int row = scenario::findRow(grid, 1, QStringLiteral("NURSE02"));
            if (row < 0)
                return 0;
            scenario::doubleClickCell(grid, row, 1);
            auto* rights = d->findChild<QListWidget*>(QStringLiteral("lstRights"));
            for (int i = 0; i < rights->count() && added.isEmpty(); ++i)
                if (!rights->item(i)->isSelected()) {
                    rights->item(i)->setSelected(true);
                    added = rights->item(i)->text();
                }
            ui::press(d, QStringLiteral("cmdSave"));
            ui::press(d, QStringLiteral("cmdClose"));
            return d->result();
        });
        ms.expect(QStringLiteral("User rights successfully updated."), vbOK);
        ws.choose(QStringLiteral("mnuUser"));
        ms.verifyDone();
        QVERIFY(!added.isEmpty());
        const QString after = scenario::scalar(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = 'NURSE02'")).toString();
        QVERIFY(after != before);
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT UserID FROM STATION..tbStationLogs WHERE Idnum = 'NURSE02' AND Remarks LIKE 'User rights of %'")).toString(),
                 QStringLiteral("SUPER01"));
    }

    // The nurse's day ends with Exit Application: on PostgreSQL her log-in,
    // which the server kept while she worked, is gone with the program.
    void aLogInEndsWithTheProgram()
    {
        const auto logIns = [] {
            return testdb::isPostgres()
                ? testdb::owner().scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbloginsessions WHERE employeeid = 'NURSE01'")).toInt()
                : 0;
        };
        scenario::Workstation ws;
        mdiORMenu& m = ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        QCOMPARE(logIns(), testdb::isPostgres() ? 1 : 0);
        MessageScript ms;
        ms.expect(QStringLiteral("Are you sure you want to close Quillmere?"), vbYes);
        ws.choose(QStringLiteral("mnuExitApps"));
        ms.verifyDone();
        QVERIFY(!m.isLoaded());
        QCOMPARE(logIns(), 0);
    }

    void nurseRevokesWithTheSupervisorsSignature()
    {
        scenario::makeDemoHospital(QStringLiteral("TAVO")); // the client whose chart offers the notification
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        frmFinal& chart = ws.openLoadedChart(QStringLiteral("DELA CRUZ, JUAN"));
        const QString pending = QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemo_Communication WHERE StationID = 'OR' "
                                               "AND ISNULL(RecordStatus, '') = ''");
        QCOMPARE(scenario::count(pending), 1);
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmNotificationforHemodialysis"), [&ms](QDialog* d) {
            FlexGrid* list = form<frmNotificationforHemodialysis>().mshflexLsitHemodialysis;
            ui::press(d, QStringLiteral("cmdList"));
            if (list->Rows() != 2) {
                QTest::qFail("the station's pending notice is not listed", __FILE__, __LINE__);
                return int(QDialog::Rejected);
            }
            ms.expect(QStringLiteral("Are you sure you want to revoke this request?"), vbYes);
            scenario::signAs(ms, QStringLiteral("SUPER01"));
            ms.expect(QStringLiteral("Request successfully revoked."), vbOK);
            scenario::doubleClickCell(list, 1, 3);
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(chart.cmdNextPatient(10), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(scenario::count(pending), 0);
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT UserID FROM STATION..tbStationLogs WHERE Remarks = 'Revoked Hemo Notification'"))
                     .toString(),
                 QStringLiteral("SUPER01"));
    }
};

QTEST_MAIN(TestWhoIsWho)
#include "test_whoiswho.moc"
