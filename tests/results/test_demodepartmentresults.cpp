// The demo hospital's heart-station, rehabilitation, nuclear, pulmonary and
// neurology results, seen through the chart as a nurse sees them: each page
// lists its results (and lists them again on Refresh), a double click
// stages the ECG reading, and the View buttons open the printed forms.
#include "chart/chart_fixture.h"
#include "chart/frmFinal.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/ui/flexgrid.h"
#include "results/pgChartResults.h"
#include "results_chart.h"
#include "results_fixture.h"
#include "results_viewers.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "support/listpick.h"
#include "support/demohospital.h"
#include "support/messagescript.h"
#include "support/press.h"

#include <QTabWidget>
#include <QtTest>

using resultsfixture::clickCell;
using resultsviewers::shownForms;
using ui::press;

// Walks one nurse's chart through the demo hospital's department pages and checks both the rows
// each list shows and the text of the forms its buttons open. Qt Test runs init and cleanup around
// each test function, and around each data row of pagesListDemoResults, so no case sees what
// another one staged or opened. openPage turns a position among the admitted patients into a chart
// on one results page. The tests then click a grid row, press a button and read the open viewers
// through shownForms and resultsviewers::shown.
class TestDemoDepartmentResults : public QObject {
    Q_OBJECT

    demohospital::Session m_demo;

    // The chart on the demo's n-th admitted patient, on the given results page.
    frmFinal& openPage(int admission, int tab)
    {
        // Rows without a DcrDate count as admitted, and the sort by IdNum fixes which patient each
        // position means. Positions start at 0, so admission 1 is the second row. A demo admission
        // with a lower IdNum would shift the positions used in the tests below.
        const RecordSet ids = db().open(QStringLiteral("SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum"));
        // The hospital number, column 1 of the query, goes first here and the admission number,
        // column 0, second: the reverse of the order in the SELECT.
        listpick::admission(ids.value(admission, 1).toString(), ids.value(admission, 0).toString());
        frmFinal& chart = resultsfixture::openResults(ids.value(admission, 0).toString(), gHospNum, true);
        resultsfixture::offerPage(chart, tab);
        return chart;
    }

private slots:
    void init()
    {
        m_demo.start();
        // Whatever value the demo data carry for this switch is removed before setSwitch turns it
        // on, so the tests do not depend on it.
        db().execute(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = 'EnablePulmoResultPrint'"));
        resultsfixture::setSwitch(QStringLiteral("EnablePulmoResultPrint"));
        // Has to follow the two changes above, so that the parameters are loaded with the switch
        // already on.
        gSettings->LoadParameters();
    }
    void cleanup()
    {
        // Viewers and the current report go while the demo session is still running; stopping the
        // session comes last.
        frmReportViewer::closeAll();
        gReport.reset();
        m_demo.stop();
    }

    void pagesListDemoResults_data()
    {
        QTest::addColumn<int>("admission");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("refresh"); // "" where the page has none
        QTest::addColumn<QStringList>("rows"); // columns 1 and 2
        // The order of the rows matters beyond this table: heartStationForms clicks row 1 for the
        // package and row 4 for the echo, HS-24602, on this same page.
        QTest::newRow("heart station") << 1 << 4 << "mshflexHeart"
                                       << "cmdExitResultE_1"
                                       << QStringList{"HS-24603|CARDIAC PACKAGE", "HS-24604|ABDOMINAL AORTA DUPLEX SCAN",
                                                      "HS-24605|12-LEAD ECG", "HS-24602|2D ECHO WITH DOPPLER, ADULT"};
        QTest::newRow("rehabilitation") << 0 << 5 << "mshflexPT"
                                        << ""
                                        << QStringList{"PT-3101|RQ-3101", "PT-3102|RQ-3102"};
        QTest::newRow("nuclear") << 1 << 6 << "mshflexNuclear"
                                 << "cmdNuclear_0" << QStringList{"NU-24801|THYROID SCAN"};
        QTest::newRow("pulmonary") << 0 << 7 << "mshflexPulmo"
                                   << "cmdPulmo_0" << QStringList{"PU-24701|ARTERIAL BLOOD GAS"};
        QTest::newRow("neurology") << 0 << 8 << "mshflexNeuro"
                                   << "cmdNeuro_0"
                                   << QStringList{"NE01|ROUTINE EEG", "NE02|EMG-NCV, BOTH LOWER EXTREMITIES"};
    }
    // Compares the whole list, each row as column 1, a bar and column 2, so a missing, extra or
    // reordered row fails as surely as a wrong text.
    void pagesListDemoResults()
    {
        QFETCH(int, admission);
        QFETCH(int, tab);
        QFETCH(QString, grid);
        QFETCH(QString, refresh);
        QFETCH(QStringList, rows);
        MessageScript ms;
        frmFinal& chart = openPage(admission, tab);
        // The grid is looked up by its object name, which gives null when no such grid exists; the
        // check below ends the test before g is used.
        auto* g = chart.window()->findChild<FlexGrid*>(grid);
        QVERIFY(g);
        QCOMPARE(resultsfixture::rowsOf(g, 1, 2), rows);
        if (!refresh.isEmpty()) {
            press(chart.window(), refresh);
            // The same list is expected again, which catches a Refresh that empties the grid or
            // adds its rows a second time.
            QCOMPARE(resultsfixture::rowsOf(g, 1, 2), rows);
        }
        ms.verifyDone();
    }

    // The first patient's ECG is staged by a double click; the second
    // patient's echo and package open their forms.
    void heartStationForms()
    {
        MessageScript ms;
        {
            frmFinal& chart = openPage(0, 4);
            FlexGrid* g = chart.Results->mshflexHeart;
            // Makes sure row 1 holds the expected request before the clicks, so a changed demo
            // order fails here and not in the staging checks.
            QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("HS-24601"));
            clickCell(g, 1, 1);
            // The event goes to the viewport because cellRect gives its coordinates there.
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, 1).center());
            const RecordSet staged = db().open(QStringLiteral("SELECT Rhythm, IdNum FROM CARDIO..tbHrtECGReport"));
            QCOMPARE(staged.RecordCount(), 1);
            // The trailing blank belongs to the staged value.
            QCOMPARE(staged.Fields(QStringLiteral("Rhythm")).toString(), QStringLiteral("SINUS "));
            QCOMPARE(staged.Fields(QStringLiteral("IdNum")).toString(), chart.txtId->text());
            press(chart.window(), QStringLiteral("cmdExitResultE_2"));
            QCOMPARE(shownForms(), QStringList{"ResultECG.rpt|ECG Examination"});
            QVERIFY(resultsviewers::shown().at(0).report->toText().contains(QStringLiteral("Normal sinus rhythm.")));
            // Empties the viewer list, so the comparison for the second patient holds only that
            // patient's forms.
            frmReportViewer::closeAll();
            // Destroys the first chart. The reference and the grid pointer above end with this
            // block, so nothing below can use them by mistake.
            Forms::destroyAll();
        }
        pgChartResults::Set_ReloadMarks();
        frmFinal& chart = openPage(1, 4);
        FlexGrid* g = chart.Results->mshflexHeart;
        clickCell(g, 4, 1); // the echo
        press(chart.window(), QStringLiteral("cmdExitResultE_2"));
        clickCell(g, 1, 1); // the package
        press(chart.window(), QStringLiteral("cmdExitResultE_2"));
        // Viewers are listed in the order they opened: one form for the echo, then two from the
        // single View on the package, its aorta study and its ECG.
        QCOMPARE(shownForms(), (QStringList{"Exam_2DEcho_Adult.rpt|Echocardiographic Report", "AbdominalAorta2.rpt|Abdominal Aorta Examination", "ResultECG.rpt|ECG Examination"}));
        const auto shown = resultsviewers::shown();
        QVERIFY(shown.at(0).report->toText().contains(QStringLiteral("Ejection fraction | 62 | % | 55 - 75")));
        QVERIFY(shown.at(1).report->toText().contains(QStringLiteral("No aneurysm.")));
        QVERIFY(shown.at(2).report->toText().contains(QStringLiteral("Sinus rhythm, within normal limits.")));
        ms.verifyDone();
    }

    // The pulmonary View opens the blood gas; the neurology View the EEG and
    // the EMG-NCV study with its recordings.
    void pulmonaryAndNeurologyForms()
    {
        MessageScript ms;
        frmFinal& chart = openPage(0, 7);
        clickCell(chart.Results->mshflexPulmo, 1, 1);
        press(chart.window(), QStringLiteral("cmdPulmo_1"));
        chart.Results->tabSSTab2->setTabEnabled(8, true); // out of the user's reach in the chart
        chart.Results->tabSSTab2->setCurrentIndex(8);
        FlexGrid* neuro = chart.Results->mshflexNeuro;
        // Row 1 is the EEG, NE01, and row 2 the EMG-NCV study, NE02. Each needs its own click and
        // View, which gives viewers 1 and 2 after the blood gas at 0.
        for (int row : {1, 2}) {
            clickCell(neuro, row, 1);
            press(chart.window(), QStringLiteral("cmdNeuro_1"));
        }
        QCOMPARE(shownForms(), (QStringList{"ABGResult.Rpt|ABG RESULT", "EEGReport.Rpt|Neurology Results Viewing", "EMG-NCVReport.Rpt|Neurology Results Viewing"}));
        const auto shown = resultsviewers::shown();
        QVERIFY(shown.at(0).report->toText().contains(QStringLiteral("pH | 7.31")));
        QVERIFY(shown.at(1).report->toText().contains(QStringLiteral("Normal awake EEG.")));
        // Kept in a variable so that a failed check can print the whole form.
        const QString emg = shown.at(2).report->toText();
        QVERIFY2(emg.contains(QStringLiteral("Peroneal motor | L | 6.8 | 2.1 | 38")), qPrintable(emg));
        QVERIFY(emg.contains(QStringLiteral("Tibialis anterior")));
        ms.verifyDone();
    }
};

QTEST_MAIN(TestDemoDepartmentResults)
#include "test_demodepartmentresults.moc"
