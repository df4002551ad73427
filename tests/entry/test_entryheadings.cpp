// Every column of the entry grid shows its heading whole on the
// workstation's screen: as the window opens, after a patient is searched
// and each time the grid is started afresh, on every window built on the
// shared entry screen of the demo hospital.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"
#include "support/workstationscreen.h"

#include "assessments/assessmentwindow.h"
#include "charges/frmCharge.h"
#include "chart/frmFinal.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QtTest>

namespace {

// The headings the grid cuts short, as "Dept.Code: 40 of 72 pixels".
QStringList cutHeadings(const FlexGrid& g)
{
    const QHeaderView* header = g.horizontalHeader();
    QStringList cut;
    for (int c = 0; c < g.Cols(); ++c)
        if (!g.isColumnHidden(c) && header->sectionSize(c) < header->sectionSizeHint(c))
            cut << QStringLiteral("%1: %2 of %3 pixels")
                       .arg(g.model()->headerData(c, Qt::Horizontal).toString().trimmed())
                       .arg(header->sectionSize(c))
                       .arg(header->sectionSizeHint(c));
    return cut;
}

// The entry window a shown widget belongs to.
EntryScreen* entryWindow(const QWidget* shown)
{
    for (Form* f : Forms::loaded())
        if (f->window() == shown)
            return dynamic_cast<EntryScreen*>(f);
    return nullptr;
}

void checkHeadings(const EntryScreen& w, const char* when)
{
    QCoreApplication::processEvents();
    const QStringList cut = cutHeadings(*w.mshflexEntry);
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(when), cut.join(QStringLiteral(", ")))));
}

// The grid laid out afresh, as the window does for another patient or
// after a save.
void startAfresh(EntryScreen& w)
{
    if (auto* charges = dynamic_cast<frmCharge*>(&w))
        charges->Init_EntryGrid();
    else if (auto* assessment = dynamic_cast<AssessmentWindow*>(&w))
        assessment->Init_EntryGrid();
    else
        QFAIL("not an entry window this test knows");
}

void checkEveryLayout(EntryScreen& w)
{
    checkHeadings(w, "opened");
    for (const char* when : {"started afresh", "started afresh again"}) {
        startAfresh(w);
        checkHeadings(w, when);
    }
}

} // namespace

class TestEntryHeadings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    void headingsShowWhole_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("patient"); // whose chart opens the window; "" the main window's menu
        QTest::addColumn<QString>("opener"); // the menu item, or the chart's button number
        QTest::addColumn<bool>("modal");
        QTest::newRow("post charges") << "frmCharge"
                                      << "BILLING01"
                                      << "DELA CRUZ"
                                      << "5" << false;
        QTest::newRow("receivable update") << "frmRecievable"
                                           << "BILLING01"
                                           << ""
                                           << "mnuRecvbles" << false;
        QTest::newRow("walk-in assessment") << "frmAssessmentEntry"
                                            << "BILLING01"
                                            << ""
                                            << "mnuAssessment" << false;
        QTest::newRow("cash assessment") << "frmCashAssessment"
                                         << "BILLING01"
                                         << "REYES, MARIA"
                                         << "7" << false;
        QTest::newRow("clinical assessment") << "frmAssessmentClinical"
                                             << "NURSE01"
                                             << "DE LEON, CORAZON"
                                             << "9" << true;
    }
    void headingsShowWhole()
    {
        QFETCH(QString, window);
        QFETCH(QString, user);
        QFETCH(QString, patient);
        QFETCH(QString, opener);
        QFETCH(bool, modal);
        scenario::Workstation ws;
        mdiORMenu& m = ws.logIn(user, user.toLower());
        m.window()->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(m.window()));
        MessageScript ms;
        bool checked = false;
        const auto check = [&](QWidget* shown) {
            EntryScreen* w = entryWindow(shown);
            QVERIFY2(w, qPrintable(window));
            checkEveryLayout(*w);
            checked = true;
        };
        if (modal)
            ms.expectModal(window, [&](QDialog* dlg) {
                check(dlg);
                return int(QDialog::Rejected);
            });
        if (patient.isEmpty()) {
            ws.choose(opener);
        } else {
            frmFinal& chart = ws.openLoadedChart(patient);
            QTest::mouseClick(chart.cmdNextPatient(opener.toInt()), Qt::LeftButton);
        }
        ms.verifyDone();
        if (!modal) {
            QWidget* shown = ws.window(window);
            QVERIFY2(shown, qPrintable(window));
            // The late charges start on the patient the clerk searches for.
            if (window == QLatin1String("frmRecievable")) {
                scenario::pickReceivable(ms, QStringLiteral("VILLANUEVA"), QStringLiteral("VILLANUEVA, ROSARIO"));
                ui::press(shown, QStringLiteral("Command1_3"));
                ms.verifyDone();
            }
            check(shown);
        }
        QVERIFY(checked);
    }
};

int main(int argc, char** argv)
{
    const auto screen = useWorkstationScreen();
    if (!screen)
        return 2;
    QApplication app(argc, argv);
    TestEntryHeadings test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_entryheadings.moc"
