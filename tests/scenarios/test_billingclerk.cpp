// The billing clerk's day on the demo hospital: she posts a patient's
// operating-room charges from the chart (a procedure with a mark-up, a
// supply, a doctor's fee and a package), saves and prints the slip; then she
// prepares cash assessments for a cash-basis in-patient, an out-patient and
// a walk-in.
#include "support/messagescript.h"
#include "support/scenario.h"

#include "assessments/frmAssessmentEntry.h"
#include "assessments/frmCashAssessment.h"
#include "entry/chargedialogs.h"
#include "charges/frmCharge.h"
#include "charges/frmListPackage.h"
#include "entry/frmMarkUp.h"
#include "chart/frmFinal.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/reports/report.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/frmRequestingDoctor.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modReports.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QString kClerk = QStringLiteral("BILLING01");
const QString kPassword = QStringLiteral("billing01");

// Types into the open cell editor and presses Enter, as the clerk does.
template <class Window>
void enter(Window& f, const QString& text)
{
    QVERIFY2(f.Editor()->isEditing(), qPrintable(QStringLiteral("no cell editor open for %1").arg(text)));
    f.txtEntry->selectAll();
    QTest::keyClicks(f.txtEntry, text);
    QTest::keyClick(f.txtEntry, Qt::Key_Return);
}

// The report the program last showed, as text.
QString shownReport()
{
    return gReport ? gReport->toText() : QString();
}

} // namespace

class TestBillingClerk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    void postsOperatingRoomCharges()
    {
        scenario::Workstation ws;
        ws.logIn(kClerk, kPassword);
        const QString idNum = QStringLiteral("240301");
        MessageScript ms;
        ws.openChart(QStringLiteral("DELA CRUZ"));
        frmFinal& chart = form<frmFinal>();
        QVERIFY(chart.isLoaded());
        QCOMPARE(chart.Charge_Patient().txtId.trimmed(), idNum);
        QTest::mouseClick(chart.cmdNextPatient(5), Qt::LeftButton);
        ms.verifyDone();
        frmCharge& f = form<frmCharge>();
        QVERIFY(f.isLoaded());
        QCOMPARE(ws.activeWindow(), f.window());
        // What was posted before is listed at once.
        QVERIFY(scenario::findRow(f.MSHFlexList, pstSlip, QStringLiteral("OR7001")) > 0);

        // An operating-room procedure, priced with a mark-up of the table.
        scenario::pickMarkUp(ms, QStringLiteral("ADDITIONAL INSTRUMENT SET"));
        ms.expectContaining(QStringLiteral("second operation"), vbNo);
        ms.expect(QStringLiteral("Is it a major operation?"), vbYes);
        ms.expectModal(QStringLiteral("frmListProcedures"), [](QDialog*) {
            frmListProcedures& list = form<frmListProcedures>();
            QTest::mouseClick(list.cmdCancel.data(), Qt::LeftButton);
            return 0;
        });
        enter(f, QStringLiteral("OR"));
        enter(f, QStringLiteral("OR004"));
        ms.verifyDone();
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(g.TextMatrix(1, chgItem), QStringLiteral("OR004"));
        QCOMPARE(g.TextMatrix(1, chgMarkUp), QStringLiteral("500"));
        const double procedurePrice = g.TextMatrix(1, chgPrice).toDouble();
        QVERIFY2(procedurePrice > 500, qPrintable(g.TextMatrix(1, chgPrice)));
        enter(f, QStringLiteral("1")); // quantity
        enter(f, g.TextMatrix(1, chgPrice)); // the unit price as priced

        // A supply of central supply.
        enter(f, QStringLiteral("CS"));
        enter(f, QStringLiteral("CS001"));
        enter(f, QStringLiteral("2"));
        QCOMPARE(g.TextMatrix(2, chgDesc).left(15), QStringLiteral("SURGICAL GLOVES"));
        if (f.Editor()->col() == chgPrice)
            enter(f, g.TextMatrix(2, chgPrice));
        QCOMPARE(g.TextMatrix(2, chgAmount), QStringLiteral("90"));

        // The surgeon's fee.
        ms.allowContaining(QStringLiteral("Doctor"));
        ms.expectModal(QStringLiteral("frmDoctorsFee"), [](QDialog*) {
            frmDoctorsFee& fees = form<frmDoctorsFee>();
            scenario::doubleClickCell(fees.mshFlexDoctorsFee, 1, 1);
            return 0;
        });
        enter(f, QStringLiteral("MD"));
        enter(f, QStringLiteral("D001"));
        ms.verifyDone();
        QVERIFY2(g.TextMatrix(3, chgAmount).toDouble() > 0, qPrintable(g.TextMatrix(3, chgAmount)));
        while (f.Editor()->isEditing() && f.Editor()->row() == 3)
            enter(f, g.TextMatrix(3, f.Editor()->col()));

        // A package of "View OR Packages".
        ms.expectModal(QStringLiteral("frmListPackage"), [](QDialog*) {
            frmListPackage& p = form<frmListPackage>();
            if (p.lstPackages->topLevelItemCount() != 3)
                return 0;
            QTreeWidgetItem* item = p.lstPackages->topLevelItem(0);
            QTest::mouseClick(p.lstPackages->viewport(), Qt::LeftButton, {}, p.lstPackages->visualItemRect(item).center());
            QTest::mouseClick(p.cmdAccept.data(), Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        ms.verifyDone();
        const int packageRow = scenario::findRow(&g, chgPackage, QStringLiteral("PK001"));
        QVERIFY2(packageRow > 3, "the package's lines were not added");

        // STAT.
        QTest::mouseClick(f.optStat0.data(), Qt::LeftButton);

        // Save, and the slip.
        ms.expectContaining(QStringLiteral("Do you want to proceed in saving these charges?"), vbYes);
        scenario::signAs(ms, kClerk);
        ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog*) {
            frmRequestingDoctor& d = form<frmRequestingDoctor>();
            QTest::mouseClick(d.cmdOK.data(), Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();

        const QString slip = scenario::scalar(QStringLiteral("SELECT ReferenceNum FROM STATION..tbNurseLogBook WHERE IDNum = ? "
                                                             "AND ItemID = 'OR004' ORDER BY LineID DESC"),
                                              {idNum})
                                 .toString();
        QVERIFY(!slip.isEmpty());
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ReferenceNum = ? AND IDNum = ?"),
                                 {slip, idNum}),
                 4); // the procedure, the fee and the package's two services
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT RevenueID FROM INVENTORY..tbInvStockCard WHERE RefNum = ? AND ItemID = 'CS001'"),
                                  {slip})
                     .toString(),
                 QStringLiteral("CS"));
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE RefNum = ? AND PackageID = 'PK001'"),
                                 {slip}),
                 1);

        // The slip: its headings stand under the title, its lines under them.
        const QStringList lines = shownReport().split(QLatin1Char('\n'));
        const int title = lines.indexOf(QStringLiteral("OPERATING ROOM CHARGE SLIP"));
        const int headings = int(std::find_if(lines.cbegin(), lines.cend(), [](const QString& l) { return l.startsWith(QStringLiteral("Dept.")); }) - lines.cbegin());
        QVERIFY2(title > 0 && headings > title, qPrintable(lines.join(QLatin1Char('\n'))));
        // It prints the stock lines: the gloves and the package's medicine.
        const QString text = lines.join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QStringLiteral("CS001")) && text.contains(QStringLiteral("PH002")) && !text.contains(QStringLiteral("OR004")),
                 qPrintable(text));

        // The list of what was posted, and the main window's next slip
        // number past the one just used.
        QVERIFY(scenario::findRow(f.MSHFlexList, pstItem, QStringLiteral("OR004")) > 0);
        const QString next = scenario::scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")).toString().trimmed();
        QVERIFY2(!slip.contains(next), qPrintable(slip + QLatin1Char(' ') + next));
        QCOMPARE(form<mdiORMenu>().lblCS1->text(), next);
    }

    // A cash assessment of a patient the list shows as cash basis: an
    // in-patient and an out-patient from the chart, a walk-in from the menu.
    void assessesCashPatients_data()
    {
        QTest::addColumn<QString>("patient"); // "" for a walk-in
        QTest::addColumn<bool>("outPatients");
        QTest::newRow("cash-basis in-patient") << "REYES" << false;
        QTest::newRow("cash-paying out-patient") << "SORIANO" << true;
        QTest::newRow("walk-in") << "" << false;
    }
    void assessesCashPatients()
    {
        QFETCH(QString, patient);
        QFETCH(bool, outPatients);
        scenario::Workstation ws;
        ws.logIn(kClerk, kPassword);
        MessageScript ms;
        AssessmentWindow* w = nullptr;
        QString idNum;
        if (patient.isEmpty()) {
            ws.choose(QStringLiteral("mnuAssessment"));
            w = &form<frmAssessmentEntry>();
            QVERIFY(w->isLoaded());
            QTest::keyClicks(w->txtName.data(), QStringLiteral("WALK-IN, JUAN"));
            QTest::keyClick(w->txtName.data(), Qt::Key_Return);
        } else {
            if (outPatients)
                QTest::mouseClick(form<frmSearch>().optPatientType1.data(), Qt::LeftButton);
            const int row = ws.pickPatient(patient);
            QVERIFY(row > 0);
            // The list shows the account as cash basis.
            QCOMPARE(form<frmSearch>().MSHFlexList->CellForeColor(row, 3), frmSearch::cashBasisRed);
            ws.openChart(patient);
            frmFinal& chart = form<frmFinal>();
            QVERIFY(chart.isLoaded());
            idNum = chart.Charge_Patient().txtId.trimmed();
            QTest::mouseClick(chart.cmdNextPatient(7), Qt::LeftButton);
            ms.verifyDone();
            w = &form<frmCashAssessment>();
            QVERIFY(w->isLoaded());
        }
        QCOMPARE(ws.activeWindow(), w->window());

        // A recovery-room fee and a pair of gloves, not at a STAT rate.
        ms.allow(QStringLiteral("Is it Stat/Holiday?"), vbNo);
        for (const auto& [dept, item] : {std::pair{"OR", "OR003"}, std::pair{"CS", "CS001"}}) {
            enter(*w, QString::fromLatin1(dept));
            enter(*w, QString::fromLatin1(item));
            for (int guard = 0; guard < 3 && w->Editor()->isEditing() && w->Editor()->col() != asDept; ++guard)
                enter(*w, w->mshflexEntry->TextMatrix(w->Editor()->row(), w->Editor()->col()));
        }
        QCOMPARE(w->mshflexEntry->TextMatrix(2, asItem), QStringLiteral("CS001"));

        ms.allowContaining(QStringLiteral("Do you want to"), vbYes);
        scenario::signAs(ms, kClerk);
        ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog*) {
            frmRequestingDoctor& d = form<frmRequestingDoctor>();
            // A walk-in has no attending doctor to propose: the clerk types one.
            QLineEdit* code = d.txtRequestingDoctor[1];
            if (code->text().trimmed().isEmpty()) {
                QTest::keyClicks(code, QStringLiteral("D001"));
                QTest::keyClick(code, Qt::Key_Return);
            }
            QTest::mouseClick(d.cmdOK.data(), Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(w->Command1(0), Qt::LeftButton);
        ms.verifyDone();
        const QString number = w->Last_AssessmentNumber();
        QVERIFY2(!number.isEmpty(), qPrintable(ms.messages().join(QLatin1Char('|'))));
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE RefNum = ?"), {number}), 2);
        if (!idNum.isEmpty())
            QCOMPARE(scenario::scalar(QStringLiteral("SELECT MIN(IDNum) FROM BILLING..tbCashAssessment WHERE RefNum = ?"), {number})
                         .toString()
                         .trimmed(),
                     idNum);
        const QString slip = shownReport();
        QVERIFY2(slip.contains(number) && slip.contains(QStringLiteral("RECOVERY ROOM FEE")), qPrintable(slip));
    }
};

QTEST_MAIN(TestBillingClerk)
#include "test_billingclerk.moc"
