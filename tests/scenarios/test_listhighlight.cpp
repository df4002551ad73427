// What the main patient list highlights is the patient its commands act on,
// as a nurse meets it on the demo hospital: the schedule board's
// admitted-patient list, opened and closed at once, makes its first patient
// current and the main list's highlight follows; the operations index,
// opened and closed, leaves the list's patient as it was, so "Clinical
// Operation" reopens on it; a search that finds nobody leaves the patient
// commands to refuse in words.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "mainwindow/frmInfo.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/mdiORMenu.h"
#include "operationrecord/frmPatientIndex.h"
#include "platform/reports/report.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/listpatient.h"
#include "shared/modReports.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

const QString kUser = QStringLiteral("NURSE01");
const QString kClicked = QStringLiteral("DELA CRUZ, JUAN");
const QString kFirstAdmitted = QStringLiteral("ALCANTARA");

// The admission number on the main list's highlighted row, "" for none.
QString highlighted()
{
    const frmSearch& list = form<frmSearch>();
    const int row = list.CurrentRow();
    const QItemSelectionModel* selection = list.MSHFlexList->selectionModel();
    if (!list.IsPatientRow(row) || !selection->isRowSelected(row - list.MSHFlexList->FixedRows(), QModelIndex()))
        return QString();
    return list.AdmissionNumberAt(row).trimmed();
}

// The user clicks `name`'s row of the main list as it lists everyone.
void clickListed(const QString& name)
{
    FlexGrid* grid = form<frmSearch>().MSHFlexList;
    const int row = scenario::findRow(grid, 3, name, true);
    if (row < 0) {
        QTest::qFail(qPrintable(name + QStringLiteral(" is not listed")), __FILE__, __LINE__);
        return;
    }
    scenario::clickCell(grid, row, 3);
}

// The board's admitted-patient list opened and closed at once.
void openAndCloseTheAdmittedList(scenario::Workstation& ws, MessageScript& ms)
{
    scenario::throughAdmittedList(ws, ms, [](QDialog*) {});
}

// The hospital and admission numbers Personal Info shows.
QString personalInfo(scenario::Workstation& ws, MessageScript& ms)
{
    QString shown = QStringLiteral("(not opened)");
    ms.expectModal(QStringLiteral("frmInfo"), [&](QDialog* dlg) {
        frmInfo& info = form<frmInfo>();
        shown = info.lblInfo(0)->text().trimmed() + QLatin1Char('|') + info.lblInfo(1)->text().trimmed();
        dlg->reject();
        return 0;
    });
    ws.choose(QStringLiteral("mnuInfo"));
    ms.verifyDone();
    return shown;
}

} // namespace

class TestListHighlight : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    // The admitted list makes its first patient current; the main list
    // moves to that patient's row, or to none where it does not list him.
    void theHighlightFollowsTheAdmittedList_data()
    {
        QTest::addColumn<bool>("searched"); // the main list searched for the clicked name only
        QTest::newRow("the main list lists everyone") << false;
        QTest::newRow("the main list lists the clicked name only") << true;
    }
    void theHighlightFollowsTheAdmittedList()
    {
        QFETCH(bool, searched);
        scenario::Workstation ws;
        ws.logInOnTheScreen(kUser);
        if (searched)
            QVERIFY(ws.pickPatient(kClicked) > 0);
        else
            clickListed(kClicked);
        const QString clickedId = listPatient().idNum.trimmed();
        QVERIFY(!clickedId.isEmpty());
        QCOMPARE(highlighted(), clickedId);

        MessageScript ms;
        openAndCloseTheAdmittedList(ws, ms);
        const ListPatient now = listPatient();
        QVERIFY2(now.name.startsWith(kFirstAdmitted + QStringLiteral(", ")), qPrintable(now.name));
        QCOMPARE(highlighted(), searched ? QString() : now.idNum.trimmed());
        QCOMPARE(personalInfo(ws, ms), now.hospNum.trimmed() + QLatin1Char('|') + now.idNum.trimmed());
    }

    // The index opened on the highlighted patient and closed leaves that
    // patient current: Personal Info shows him and the index reopens on him.
    void theOperationsIndexLeavesTheListsPatient()
    {
        scenario::Workstation ws;
        ws.logInOnTheScreen(kUser);
        clickListed(kClicked);
        const ListPatient clicked = listPatient();
        QVERIFY(!clicked.isEmpty());

        MessageScript ms;
        QStringList opened;
        for (int time = 0; time < 2; ++time) {
            ms.expectModal(QStringLiteral("frmPatientIndex"), [&](QDialog* index) {
                const frmPatientIndex& w = form<frmPatientIndex>();
                opened << w.txtHospNum->text().trimmed() + QLatin1Char('|') + w.txtPatientName->text();
                ui::press(index, QStringLiteral("cmdClose"));
                return 0;
            });
            ws.click(QStringLiteral("Operation"));
            ms.verifyDone();
            QCOMPARE(listPatient(), clicked);
            QCOMPARE(highlighted(), clicked.idNum.trimmed());
        }
        QCOMPARE(opened.size(), 2);
        QVERIFY2(opened.at(0).startsWith(clicked.hospNum.trimmed() + QStringLiteral("|DELA CRUZ, JUAN")), qPrintable(opened.at(0)));
        QCOMPARE(opened.at(1), opened.at(0));
        QCOMPARE(personalInfo(ws, ms), clicked.hospNum.trimmed() + QLatin1Char('|') + clicked.idNum.trimmed());
    }

    // A search that finds nobody: the patient commands stay offered and
    // each refuses in the words of the others; nothing prints.
    void aSearchThatFindsNobody_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Personal Info") << "mnuInfo";
        QTest::newRow("Request Status") << "mnuRS";
        QTest::newRow("Patient's Ledger") << "mnuLedger";
        QTest::newRow("Patient Data Sheet") << "mnuPDS";
    }
    void aSearchThatFindsNobody()
    {
        QFETCH(QString, command);
        scenario::Workstation ws;
        ws.logInOnTheScreen(kUser);
        clickListed(kClicked);
        frmSearch& list = form<frmSearch>();
        ui::typeInto(list.window(), QStringLiteral("txtSearch_0"), QStringLiteral("NOBODYBYTHISNAME"));
        ui::press(list.window(), QStringLiteral("Command1"));
        QVERIFY(listPatient().isEmpty());
        QCOMPARE(highlighted(), QString());

        gReport.reset();
        MessageScript ms;
        ms.expect(QStringLiteral("Please select patient."), QStringLiteral("Notification"), vbInformation, vbOK);
        ws.choose(command);
        ms.verifyDone();
        QVERIFY2(!gReport, "a paper was printed");
    }
};

QTEST_MAIN(TestListHighlight)
#include "test_listhighlight.moc"
