// Who is who at the demo hospital: the supervisor logs in through the
// dialog (her log-in leaves its audit row; on PostgreSQL the server checks
// her password and re-keys its older hash), proves her password again for
// the user rights screen and gives a nurse a right; the audit row names her,
// as the server verified her.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"
#include "support/testdb.h"
#include "support/testowner.h"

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
};

QTEST_MAIN(TestWhoIsWho)
#include "test_whoiswho.moc"
