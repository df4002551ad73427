// The chart's results page: the radiology pages list the admission's
// results in their order and show a chosen result's particulars and
// interpretation; the laboratory page colours its rows by section and opens
// the laboratory result viewer per exam or per charge slip, with the print
// options the settings ask for; every opening of a patient fetches every
// page again.
#include "chart/chart_fixture.h"
#include "chart/frmFinal.h"
#include "components/clsPatientSearch.h"
#include "platform/ui/flexgrid.h"
#include "results/pgChartResults.h"
#include "results_fixture.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/testdb.h"
#include "support/testuser.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTest>

#include <memory>

using namespace resultsfixture;
using ui::press;

namespace {

struct PageNames {
    int tab;
    QString table, grid, box, refresh, view, labelArray;
    int transNoLabel, readerLabel;
};

PageNames pageNames(const QString& family)
{
    if (family == QLatin1String("X-ray"))
        return {0, "RADIOLOGY..tbXRResult", "mshflexXray", "txtXrayInterp", "cmdResultX_0", "cmdResultX_2", "lblXrayInfo", 6, 11};
    if (family == QLatin1String("ultrasound"))
        return {1, "RADIOLOGY..tbUlResult", "mshflexUltra", "txtUltraInterp", "cmdResultU_0", "cmdResultU_2", "lblXrayInfo", 17, 12};
    if (family == QLatin1String("CT"))
        return {2, "RADIOLOGY..tbCTResult", "mshflexCT", "txtCTInterp", "cmdCTExit_0", "cmdCTExit_2", "lblXrayInfo", 29, 24};
    if (family == QLatin1String("women's center"))
        return {9, "RADIOLOGY..tbOBULResult", "mshWCResults", "txtWCInterpretation", "cmdResultWC_3", "cmdResultWC_1", "lblXrayInfo",
                41, 36};
    return {10, "RADIOLOGY..tbMRIResult", "MSHFlexMRI", "txtMRIInterp", "cmdMRIResult_0", "cmdMRIResult_2", "lblMRIInfo", 6, 11};
}

} // namespace

class TestChartResults : public QObject {
    Q_OBJECT

    clsPatientSearch* m_search = nullptr;
    std::unique_ptr<MessageScript> m_messages;

    frmFinal& openChart(const QString& idNum)
    {
        frmFinal& chart = chartfixture::chartOn(idNum);
        chart.window()->resize(1300, 740);
        chart.window()->show();
        chart.Timer1_Timer(); // the patient's header, after which the tabs work
        chart.tabSSTab1->setCurrentIndex(2);
        return chart;
    }
    template <class T>
    T* find(frmFinal& chart, const QString& name)
    {
        T* w = chart.window()->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }

private slots:
    void init()
    {
        chartfixture::freshStart();
        m_messages = std::make_unique<MessageScript>();
        m_search = chartfixture::installPatientSearch();
        testuser::signIn();
        gStationID = QStringLiteral("OR");
        hospital();
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('NURSE01', '|10')"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoUltraExam (UltraExamID, Description, FormType) VALUES ('US1', 'WHOLE ABDOMEN', 'A')"));
    }
    void cleanup()
    {
        Forms::destroyAll();
        m_messages.reset();
        gPatientSearch = nullptr;
        delete m_search;
    }

    // Each radiology family lists the admission's results in the order of
    // their dates (not another admission's), and a click on a row shows
    // its particulars and reading and arms View.
    void radiologyPage_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("reader"); // middle name only where the family fills it
        QTest::newRow("X-ray") << "X-ray" << "LUNA , ROSA ";
        QTest::newRow("ultrasound") << "ultrasound" << "LUNA , ROSA MAGNO";
        QTest::newRow("CT") << "CT" << "LUNA , ROSA MAGNO";
        QTest::newRow("women's center") << "women's center" << "LUNA , ROSA ";
        QTest::newRow("MRI") << "MRI" << "LUNA , ROSA ";
    }
    void radiologyPage()
    {
        QFETCH(QString, family);
        QFETCH(QString, reader);
        const PageNames n = pageNames(family);
        setSwitch(QStringLiteral("EnableWCResult"));
        gSettings->LoadParameters();
        radiology(n.table, QStringLiteral("A1"), QStringLiteral("R-2"), QStringLiteral("SECOND EXAM"), at(2024, 3, 3, 9), QStringLiteral("R1"),
                  QStringLiteral("<p><b>IMPRESSION:</b> Normal study.</p>"), QStringLiteral("US1"));
        radiology(n.table, QStringLiteral("A1"), QStringLiteral("R-1"), QStringLiteral("FIRST EXAM"), at(2024, 3, 2, 9), QStringLiteral("R2"),
                  QStringLiteral("Plain reading"), QStringLiteral("US1"));
        radiology(n.table, QStringLiteral("A2"), QStringLiteral("R-9"), QStringLiteral("OTHER PATIENT"), at(2024, 3, 2, 9), QStringLiteral("R2"),
                  QString(), QStringLiteral("US1"));

        frmFinal& chart = openChart(QStringLiteral("A1")); // on the results page: its gate loads the X-ray page
        chart.Results->tabSSTab2->setCurrentIndex(n.tab);
        auto* g = find<FlexGrid>(chart, n.grid);
        QCOMPARE(rowsOf(g, 1, 2), (QStringList{"R-1|FIRST EXAM", "R-2|SECOND EXAM"}));
        QCOMPARE(g->TextMatrix(2, 3), QStringLiteral("03/03/2024 09:00 AM"));
        QCOMPARE(g->TextMatrix(2, 8), QStringLiteral("IMPRESSION: Normal study."));

        auto* view = find<QPushButton>(chart, n.view);
        QVERIFY(!view->isEnabled());
        clickCell(g, 2, 1);
        QCOMPARE(find<QLabel>(chart, QStringLiteral("%1_%2").arg(n.labelArray).arg(n.transNoLabel))->text(), QStringLiteral("R-2"));
        QCOMPARE(find<QLabel>(chart, QStringLiteral("%1_%2").arg(n.labelArray).arg(n.readerLabel))->text(), reader);
        auto* box = find<QTextEdit>(chart, n.box);
        QCOMPARE(box->toPlainText(), QStringLiteral("IMPRESSION: Normal study."));
        QVERIFY(box->toHtml().contains(QStringLiteral("font-weight")));
        QVERIFY(view->isEnabled());

        // Refresh lists the rows again from an emptied grid.
        radiology(n.table, QStringLiteral("A1"), QStringLiteral("R-3"), QStringLiteral("THIRD EXAM"), at(2024, 3, 4, 9), QStringLiteral("R1"),
                  QString(), QStringLiteral("US1"));
        press(chart.window(), n.refresh);
        QCOMPARE(rowsOf(g, 1, 1), (QStringList{"R-1", "R-2", "R-3"}));
        m_messages->verifyDone();
    }

    // Without results a page keeps its heading and one empty row, and a
    // click there disarms View; an ultrasound outside the exam catalogue
    // shows its particulars without a reading.
    void emptyPageAndUnknownUltrasoundExam()
    {
        radiology(QStringLiteral("RADIOLOGY..tbUlResult"), QStringLiteral("A1"), QStringLiteral("U-1"), QStringLiteral("NEW EXAM"),
                  at(2024, 3, 2, 9), QStringLiteral("R1"), QStringLiteral("Seen"), QStringLiteral("NOT-LISTED"));
        frmFinal& chart = openChart(QStringLiteral("A1"));
        auto* xray = find<FlexGrid>(chart, QStringLiteral("mshflexXray"));
        QCOMPARE(xray->Rows(), 2);
        QCOMPARE(xray->TextMatrix(0, 2), QStringLiteral("Exam. Name               "));
        clickCell(xray, 1, 1);
        QVERIFY(!find<QPushButton>(chart, QStringLiteral("cmdResultX_2"))->isEnabled());

        chart.Results->tabSSTab2->setCurrentIndex(1);
        auto* ultra = find<FlexGrid>(chart, QStringLiteral("mshflexUltra"));
        clickCell(ultra, 1, 1);
        QCOMPARE(find<QLabel>(chart, QStringLiteral("lblXrayInfo_14"))->text(), QStringLiteral("NEW EXAM"));
        QCOMPARE(find<QTextEdit>(chart, QStringLiteral("txtUltraInterp"))->toPlainText(), QString());
        QVERIFY(find<QPushButton>(chart, QStringLiteral("cmdResultU_2"))->isEnabled());
        m_messages->verifyDone();
    }

    // Each opening of a patient fetches every page once more, the women's
    // center and MRI pages included; choosing a page again fetches nothing.
    void everyOpeningReloadsEveryPage()
    {
        setSwitch(QStringLiteral("EnableWCResult"));
        gSettings->LoadParameters();
        frmFinal& chart = openChart(QStringLiteral("A1"));
        QTabWidget* tabs = chart.Results->tabSSTab2;
        chart.Results->clearLoads();
        for (int tab : {1, 10, 9, 1, 10, 9})
            tabs->setCurrentIndex(tab);
        QCOMPARE(chart.Results->loads(), (QList<int>{1, 10, 9}));
        tabs->setCurrentIndex(0);
        pgChartResults::Set_ReloadMarks();
        chart.Results->clearLoads();
        for (int tab : {10, 9, 3})
            tabs->setCurrentIndex(tab);
        QCOMPARE(chart.Results->loads(), (QList<int>{10, 9, 3}));
    }

    // Rows keep their order and get their section's colour; an unknown
    // spelling (MICROBIOLOGY) keeps the grid's own.
    void labPageListsAndColours()
    {
        lab(QStringLiteral("A1"), QStringLiteral("L-1"), QStringLiteral("CS-1"), QStringLiteral("LB01"), QStringLiteral("POTASSIUM"),
            QStringLiteral("BLOOD CHEMISTRY"), QStringLiteral("6.9"), QStringLiteral("H"), at(2024, 3, 2, 8));
        lab(QStringLiteral("A1"), QStringLiteral("L-2"), QStringLiteral("CS-1"), QStringLiteral("LB02"), QStringLiteral("HEMOGLOBIN"),
            QStringLiteral("HEMATOLOGY"), QStringLiteral("120"), QString(), at(2024, 3, 2, 9));
        lab(QStringLiteral("A1"), QStringLiteral("L-3"), QStringLiteral("CS-2"), QStringLiteral("LB03"), QStringLiteral("CULTURE"),
            QStringLiteral("MICROBIOLOGY"), QStringLiteral("NO GROWTH"), QString(), at(2024, 3, 2, 10));
        lab(QStringLiteral("A2"), QStringLiteral("L-9"), QStringLiteral("CS-9"), QStringLiteral("LB01"), QStringLiteral("POTASSIUM"),
            QStringLiteral("BLOOD CHEMISTRY"), QStringLiteral("4.0"), QString(), at(2024, 3, 2, 8));
        frmFinal& chart = openChart(QStringLiteral("A1"));
        chart.Results->tabSSTab2->setCurrentIndex(3);
        FlexGrid* g = chart.Results->mshflexLab;
        QCOMPARE(rowsOf(g, 1, 6), (QStringList{"L-1|03/02/2024 08:00 AM|LB01|POTASSIUM|BLOOD CHEMISTRY|CS-1",
                                               "L-2|03/02/2024 09:00 AM|LB02|HEMOGLOBIN|HEMATOLOGY|CS-1",
                                               "L-3|03/02/2024 10:00 AM|LB03|CULTURE|MICROBIOLOGY|CS-2"}));
        QCOMPARE(g->CellBackColor(1, 1), QColor(255, 192, 192));
        QCOMPARE(g->CellBackColor(2, 6), QColor(255, 128, 128));
        QVERIFY(g->CellBackColor(3, 1) != QColor(128, 255, 128));
        QVERIFY(g->isEnabled());
        QVERIFY(!chart.Results->cmdLabView[0]->isEnabled());
    }

    void labPageWithoutResults()
    {
        frmFinal& chart = openChart(QStringLiteral("A2"));
        chart.Results->tabSSTab2->setCurrentIndex(3);
        QCOMPARE(chart.Results->mshflexLab->Rows(), 2);
        QVERIFY(!chart.Results->mshflexLab->isEnabled());
        QVERIFY(!chart.Results->cmdLabView[0]->isEnabled());
        QVERIFY(!chart.Results->cmdLabView[1]->isEnabled());
    }

    // Per exam the viewer shows the request's lines, per charge slip every
    // line of the slip; the settings decide whether it may print.
    void labViewer_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("alreadyPrinted");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("canPrint");
        const QStringList exam{"POTASSIUM"}, slip{"HEMOGLOBIN", "POTASSIUM"};
        QTest::newRow("per exam") << "cmdLabView_0" << "XQ" << "" << false << exam << true;
        QTest::newRow("per charge slip") << "cmdLabView_1" << "XQ" << "" << false << slip << true;
        QTest::newRow("lab print disabled, TAVO") << "cmdLabView_0" << "TAVO" << "ORDisableLabPrintResult" << false << exam << false;
        QTest::newRow("lab print disabled, other client") << "cmdLabView_0" << "XQ" << "ORDisableLabPrintResult" << false << exam << true;
        QTest::newRow("one-time print, TAVO, printed") << "cmdLabView_0" << "TAVO" << "OROneTimeResultPrint" << true << exam << false;
        QTest::newRow("one-time print, TAVO, not printed") << "cmdLabView_0" << "TAVO" << "OROneTimeResultPrint" << false << exam << true;
    }
    void labViewer()
    {
        QFETCH(QString, button);
        QFETCH(QString, client);
        QFETCH(QString, setting);
        QFETCH(bool, alreadyPrinted);
        QFETCH(QStringList, shown);
        QFETCH(bool, canPrint);
        gHospitalCode = client;
        if (!setting.isEmpty())
            setSwitch(setting);
        gSettings->LoadParameters();
        lab(QStringLiteral("A1"), QStringLiteral("L-1"), QStringLiteral("CS-1"), QStringLiteral("LB01"), QStringLiteral("POTASSIUM"),
            QStringLiteral("BLOOD CHEMISTRY"), QStringLiteral("6.9"), QStringLiteral("H"), at(2024, 3, 2, 8));
        lab(QStringLiteral("A1"), QStringLiteral("L-2"), QStringLiteral("CS-1"), QStringLiteral("LB02"), QStringLiteral("HEMOGLOBIN"),
            QStringLiteral("HEMATOLOGY"), QStringLiteral("120"), QString(), at(2024, 3, 2, 9));
        if (alreadyPrinted)
            db().execute(QStringLiteral("INSERT INTO LABORATORY..TBLABLOGBOOK (RequestNum, PrintedByStation) VALUES ('L-1', 'Y')"));
        frmFinal& chart = openChart(QStringLiteral("A1"));
        chart.Results->tabSSTab2->setCurrentIndex(3);
        clickCell(chart.Results->mshflexLab, 1, 1);
        QStringList exams;
        bool printable = false;
        QString flag;
        m_messages->expectModal(QStringLiteral("frmLabResultViewer"), [&](QDialog* dlg) {
            auto* g = dlg->findChild<FlexGrid*>(QStringLiteral("grdResults"));
            for (int r = 1; r < g->Rows(); ++r)
                exams << g->TextMatrix(r, 0);
            exams.sort();
            flag = g->TextMatrix(1, 4);
            printable = dlg->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->isEnabled();
            return int(QDialog::Rejected);
        });
        press(chart.window(), button);
        m_messages->verifyDone();
        QCOMPARE(exams, shown);
        QCOMPARE(printable, canPrint);
    }
};

QTEST_MAIN(TestChartResults)
#include "test_chartresults.moc"
