// The list's patient, as a nurse meets it on the demo hospital: one chart
// open, the schedule board's admitted-patient list picks one patient with a
// click and moves to the next with the Down key, and the list and the board
// are closed. Personal Info, the patient's ledger and the request status
// then name the patient of the row the list was left on, whole: numbers,
// name, address, room and account, none of the patient clicked first; so
// does the hourly monitoring sheet the list hands that patient.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "mainwindow/frmInfo.h"
#include "nursingdocs/frmHourlyMonitor.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/reports/report.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/listpatient.h"
#include "shared/modReports.h"

#include <QDialog>
#include <QLabel>
#include <QtTest>

namespace {

struct Admitted {
    QString hospNum, idNum, name, room, account;
};

// The demo admission as the database holds it.
Admitted admitted(const QString& idNum)
{
    const QString sql = QStringLiteral("SELECT %1 FROM PATIENT_DATA..tbPatient WHERE IdNum = ?");
    Admitted a;
    a.idNum = idNum;
    a.hospNum = scenario::scalar(sql.arg(QStringLiteral("HospNum")), {idNum}).toString().trimmed();
    a.room = scenario::scalar(sql.arg(QStringLiteral("RoomID")), {idNum}).toString().trimmed();
    a.account = scenario::scalar(sql.arg(QStringLiteral("AccountNum")), {idNum}).toString().trimmed();
    a.name = scenario::scalar(QStringLiteral("SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {a.hospNum})
                 .toString()
                 .trimmed();
    return a;
}

} // namespace

class TestListPatientWhole : public QObject {
    Q_OBJECT

private slots:
    // The nursing records' commands are the XQ hospital's; the rest are
    // every hospital's.
    void theAdmittedListsKeyboardMoveIsThePatientWhole_data()
    {
        QTest::addColumn<QString>("client");
        QTest::newRow("Personal Info, the ledger, the request status") << QString();
        QTest::newRow("the hourly monitoring sheet") << QStringLiteral("XQ");
    }
    void theAdmittedListsKeyboardMoveIsThePatientWhole()
    {
        QFETCH(QString, client);
        scenario::makeDemoHospital(client);
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("SUPER01"), QStringLiteral("super01"));
        ws.openLoadedChart(QStringLiteral("MERCADO, FERDINAND"));

        QString clicked, moved;
        MessageScript ms;
        scenario::throughAdmittedList(ws, ms, [&](QDialog* list) {
            auto* grid = ui::control<FlexGrid>(list, QStringLiteral("MSHFlexList"));
            const int row = scenario::findRow(grid, 3, QStringLiteral("BAUTISTA"), true);
            QVERIFY(row > 0 && row + 1 < grid->Rows());
            scenario::clickCell(grid, row, 3);
            clicked = grid->TextMatrix(row, 2).trimmed();
            QTest::keyClick(grid, Qt::Key_Down);
            moved = grid->TextMatrix(grid->Row(), 2).trimmed();
        });
        QVERIFY(!clicked.isEmpty() && !moved.isEmpty() && clicked != moved);

        const Admitted first = admitted(clicked);
        const Admitted second = admitted(moved);
        QVERIFY(first.room != second.room);
        const ListPatient& p = listPatient();
        QCOMPARE(p.idNum.trimmed(), second.idNum);
        QCOMPARE(p.hospNum.trimmed(), second.hospNum);
        QVERIFY2(p.name.startsWith(second.name + QStringLiteral(", ")), qPrintable(p.name));
        QCOMPARE(p.roomID.trimmed(), second.room);

        if (!client.isEmpty()) {
            // The sheet is handed the patient whole: the rows it saves are
            // stored under the admission it shows.
            ms.expectModal(QStringLiteral("frmHourlyMonitor"), [&](QDialog* dlg) {
                const frmHourlyMonitor& sheet = form<frmHourlyMonitor>();
                [&] {
                    QCOMPARE(sheet.AdmNo.trimmed(), second.idNum);
                    QCOMPARE(sheet.HospNo.trimmed(), second.hospNum);
                    QVERIFY(sheet.PName.startsWith(second.name + QStringLiteral(", ")));
                    QCOMPARE(sheet.RoomNo.trimmed(), second.room);
                    QCOMPARE(sheet.Physician, p.attendingDoctorName);
                }();
                dlg->reject();
                return 0;
            });
            ws.choose(QStringLiteral("mnuHourlyMonitoring"));
            ms.verifyDone();
            return;
        }

        // Personal Info.
        ms.expectModal(QStringLiteral("frmInfo"), [&](QDialog* dlg) {
            frmInfo& info = form<frmInfo>();
            [&] {
                QCOMPARE(info.lblInfo(0)->text().trimmed(), second.hospNum);
                QCOMPARE(info.lblInfo(1)->text().trimmed(), second.idNum);
                QVERIFY(info.lblPatient->text().startsWith(second.name + QStringLiteral(", ")));
                QCOMPARE(info.lblInfo(3)->text().trimmed(), second.room);
            }();
            dlg->reject();
            return 0;
        });
        ws.choose(QStringLiteral("mnuInfo"));
        ms.verifyDone();

        // The patient's ledger and the request status print for the same
        // patient, and nothing of the one clicked first.
        for (const char* item : {"mnuLedger", "mnuRS"}) {
            gReport.reset();
            ws.choose(QString::fromLatin1(item));
            ms.verifyDone();
            const QStringList values = scenario::reportValues();
            const QString all = values.join(QLatin1Char('|'));
            QVERIFY2(values.contains(second.idNum), qPrintable(all));
            QVERIFY2(!values.contains(first.idNum) && !values.contains(first.hospNum), qPrintable(all));
            if (QLatin1String(item) == QLatin1String("mnuLedger")) {
                QVERIFY2(values.contains(second.hospNum) && values.contains(second.room), qPrintable(all));
                QVERIFY2(!all.contains(first.name) && !values.contains(first.room), qPrintable(all));
            }
        }
    }
};

QTEST_MAIN(TestListPatientWhole)
#include "test_listpatientwhole.moc"
