// What a user new to the demo hospital meets on the first day: a late-charge
// search that finds nothing says why, the walk-in slip names who made it
// and where, and Post Charges asks before its title bar closes it.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "assessments/frmAssessmentEntry.h"
#include "charges/frmCharge.h"
#include "chart/frmFinal.h"
#include "components/clsCurrentuser.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "receivables/frmSearchRecievable.h"
#include "shared/frmRequestingDoctor.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modReports.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kClerk = QStringLiteral("BILLING01");
const QString kPassword = QStringLiteral("billing01");

// Types into the open cell editor and presses Enter.
void enter(AssessmentWindow& f, const QString& text)
{
    QVERIFY2(f.Editor()->isEditing(), qPrintable(QStringLiteral("no cell editor open for %1").arg(text)));
    f.txtEntry->selectAll();
    QTest::keyClicks(f.txtEntry, text);
    QTest::keyClick(f.txtEntry, Qt::Key_Return);
}

} // namespace

class TestFirstLook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    // The clerk looks for a patient who is not there, and for one whose
    // account is not billed yet: the list stays empty and says why.
    void lateChargeSearchSaysWhy_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("why");
        QTest::newRow("nobody") << "NOBODY"
                                << "No in-patient matches the search.";
        QTest::newRow("not billed yet") << "ESTRADA"
                                        << "The search finds only accounts not billed yet: ESTRADA, ROMEO GUEVARRA (";
    }

    void lateChargeSearchSaysWhy()
    {
        QFETCH(QString, search);
        QFETCH(QString, why);
        scenario::Workstation ws;
        ws.logIn(kClerk, kPassword);
        MessageScript ms;
        ws.choose(QStringLiteral("mnuRecvbles"));
        QWidget* w = ws.window(QStringLiteral("frmRecievable"));
        QVERIFY(w);
        QString said;
        ms.expectModal(QStringLiteral("frmSearchRecievable"), [&](QDialog* dlg) {
            ui::typeInto(dlg, QStringLiteral("txtSearch_0"), search);
            ui::press(dlg, QStringLiteral("Command1"));
            const QLabel* word = form<frmSearchRecievable>().lblNoResult;
            said = word->isVisibleTo(dlg) ? word->text() : QString();
            ui::press(dlg, QStringLiteral("Command2"));
            return dlg->result();
        });
        ui::press(w, QStringLiteral("Command1_3"));
        ms.verifyDone();
        QVERIFY2(said.startsWith(why), qPrintable(said));
    }

    // A walk-in's slip names the user who prepared it and the station.
    void walkInSlipNamesItsMaker()
    {
        scenario::Workstation ws;
        ws.logIn(kClerk, kPassword);
        MessageScript ms;
        ws.choose(QStringLiteral("mnuAssessment"));
        frmAssessmentEntry& w = form<frmAssessmentEntry>();
        QVERIFY(w.isLoaded());
        QTest::keyClicks(w.txtName.data(), QStringLiteral("WALK-IN, ANA"));
        QTest::keyClick(w.txtName.data(), Qt::Key_Return);
        ms.allow(QStringLiteral("Is it Stat/Holiday?"), vbNo);
        enter(w, QStringLiteral("CS"));
        enter(w, QStringLiteral("CS001"));
        for (int guard = 0; guard < 3 && w.Editor()->isEditing() && w.Editor()->col() != asDept; ++guard)
            enter(w, w.mshflexEntry->TextMatrix(w.Editor()->row(), w.Editor()->col()));
        ms.allowContaining(QStringLiteral("Do you want to"), vbYes);
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) {
            auto& v = form<frmTransaction_UserValidation>();
            QTest::keyClicks(v.txtUserID.data(), kClerk);
            QTest::keyClicks(v.txtAccessCode.data(), kPassword);
            QTest::mouseClick(v.cmdOK.data(), Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(w.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(!w.Last_AssessmentNumber().isEmpty());
        const QString slip = gReport ? gReport->toText() : QString();
        const QString preparer = gCurrentUser->EmployeeCode().trimmed();
        QVERIFY(!preparer.isEmpty());
        QVERIFY2(slip.contains(QStringLiteral("Prepared by: ") + preparer), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("Station: ") + gStationName.toString().trimmed()), qPrintable(slip));
        QVERIFY(!gStationName.toString().trimmed().isEmpty());
    }

    // Closing Post Charges from its title bar asks as its Close button does;
    // No keeps it open.
    void postChargesTitleBarAsks()
    {
        scenario::Workstation ws;
        ws.logIn(kClerk, kPassword);
        MessageScript ms;
        ws.openChart(QStringLiteral("DELA CRUZ"));
        frmFinal& chart = form<frmFinal>();
        QVERIFY(chart.isLoaded());
        QTest::mouseClick(chart.cmdNextPatient(5), Qt::LeftButton);
        ms.verifyDone();
        frmCharge& f = form<frmCharge>();
        QVERIFY(f.isLoaded());
        ms.expect(QStringLiteral("Are you sure to leave Post Charges?"), vbNo);
        f.window()->close();
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        ms.expect(QStringLiteral("Are you sure to leave Post Charges?"), vbYes);
        f.window()->close();
        ms.verifyDone();
        QVERIFY(!f.isLoaded());
    }
};

QTEST_MAIN(TestFirstLook)
#include "test_firstlook.moc"
