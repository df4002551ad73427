// The demo hospital's results: the first admitted patients show X-ray,
// ultrasound, CT, laboratory, heart-station and MRI results in the chart,
// and the station has panic values, a released result and a revoked
// request waiting.
#include "chart/chart_fixture.h"
#include "chart/frmFinal.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/ui/flexgrid.h"
#include "results/frmAutoPrint.h"
#include "results/pgChartResults.h"
#include "shared/globals.h"
#include "support/demohospital.h"
#include "support/messagescript.h"

#include <QTabWidget>
#include <QtTest>

// Checks that the demo data put something on the screens a nurse opens first: the chart's result
// pages, the verified-results window and the station's alert procedures. Each data row runs in a
// demo session of its own, started by init and stopped by cleanup. The page tests find the patient
// by position among the admitted ones, open the chart, switch to a tab and look at a grid found by
// name. The alert test skips the windows and calls the stored procedures directly.
class TestDemoResults : public QObject {
    Q_OBJECT

    demohospital::Session m_demo;

private slots:
    void init()
    {
        m_demo.start();
    }
    void cleanup()
    {
        m_demo.stop();
    }

    void pagesShowDemoResults_data()
    {
        // Positions start at 0, so the CT case uses the second admitted patient and the MRI case
        // the third.
        QTest::addColumn<int>("admission"); // among the admitted patients, by admission number
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("grid");
        QTest::newRow("X-ray") << 0 << 0 << "mshflexXray";
        QTest::newRow("ultrasound") << 0 << 1 << "mshflexUltra";
        QTest::newRow("CT") << 1 << 2 << "mshflexCT";
        QTest::newRow("laboratory") << 0 << 3 << "mshflexLab";
        QTest::newRow("heart station") << 0 << 4 << "mshflexHeart";
        QTest::newRow("MRI") << 2 << 10 << "MSHFlexMRI";
    }
    void pagesShowDemoResults()
    {
        QFETCH(int, admission);
        QFETCH(int, tab);
        QFETCH(QString, grid);
        const RecordSet ids = db().open(QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum"));
        const QString idNum = ids.value(admission, 0).toString();
        MessageScript ms;
        frmFinal& chart = chartfixture::chartOn(idNum);
        // Called directly because setCurrentIndex signals no change when the tab is already
        // current; the X-ray page, index 0, could not count on the switch below to fill it.
        chart.Results->Get_XrayResults();
        chart.Results->tabSSTab2->setCurrentIndex(tab);
        auto* g = chart.window()->findChild<FlexGrid*>(grid);
        QVERIFY(g);
        // Row 0 holds the headings, so cell (1, 1) belongs to the first result. A failure prints
        // the admission number that had none.
        QVERIFY2(!g->TextMatrix(1, 1).isEmpty(), qPrintable(idNum));
        ms.verifyDone();
    }

    // Every column a result list shows says what it holds; the fixed first
    // column only marks the rows. The verified-results window opens on the
    // station's waiting results, the chart's pages on an admission's.
    void everyShownColumnHasAHeading_data()
    {
        QTest::addColumn<int>("admission"); // -1: the verified-results window
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("grid");
        QTest::newRow("chart X-ray") << 0 << 0 << "mshflexXray";
        QTest::newRow("chart laboratory") << 0 << 3 << "mshflexLab";
        QTest::newRow("chart heart station") << 0 << 4 << "mshflexHeart";
        QTest::newRow("chart MRI") << 2 << 10 << "MSHFlexMRI";
        // With admission -1 the tab number counts in tabViewResults of the verified-results
        // window, not among the chart's pages.
        QTest::newRow("verified laboratory") << -1 << 0 << "grdResults";
        QTest::newRow("verified X-ray") << -1 << 1 << "mshflexRadiology_0";
    }
    void everyShownColumnHasAHeading()
    {
        QFETCH(int, admission);
        QFETCH(int, tab);
        QFETCH(QString, grid);
        MessageScript ms;
        FlexGrid* g = nullptr;
        if (admission < 0) {
            auto& f = form<frmAutoPrint>();
            f.Load();
            // Only asks that the tab can be chosen. The test does not switch to it, since
            // findChild reaches the grid on a page that is not showing.
            QVERIFY(f.tabViewResults->isTabEnabled(tab));
            g = f.window()->findChild<FlexGrid*>(grid);
        } else {
            const RecordSet ids = db().open(QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum"));
            frmFinal& chart = chartfixture::chartOn(ids.value(admission, 0).toString());
            chart.Results->Get_XrayResults();
            chart.Results->tabSSTab2->setCurrentIndex(tab);
            g = chart.window()->findChild<FlexGrid*>(grid);
        }
        QVERIFY(g);
        // A list without results fails here, so the heading check runs on a filled grid only.
        QVERIFY(!g->TextMatrix(1, 1).isEmpty());
        // Starting at FixedCols skips the marker column, and hidden columns may stay without a
        // heading. A heading of blanks alone counts as missing because of the trim; the message
        // gives the column's index.
        for (int c = g->FixedCols(); c < g->Cols(); ++c)
            if (!g->isColumnHidden(c))
                QVERIFY2(!g->TextMatrix(0, c).trimmed().isEmpty(), qPrintable(QStringLiteral("column %1").arg(c)));
        ms.verifyDone();
    }

    void alertsHaveDemoRows_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("arguments");
        QTest::newRow("panic values") << "Station..GetLBAbnormalResult" << QVariantList{"OR"};
        // Released and received results come from one procedure and differ only in the second
        // argument, "1" or "2". It is passed as text here, while the revoked requests take the
        // number 1.
        QTest::newRow("released results") << "STATION..Nurse_Get_LabResult" << QVariantList{"OR", "1"};
        QTest::newRow("received results") << "STATION..Nurse_Get_LabResult" << QVariantList{"OR", "2"};
        QTest::newRow("revoked requests") << "STATION..LoadRevokedRequests" << QVariantList{"OR", 1};
    }
    void alertsHaveDemoRows()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, arguments);
        // One row is enough to pass; what the row says is not compared.
        QVERIFY(!db().call(procedure, arguments).Eof());
    }
};

QTEST_MAIN(TestDemoResults)
#include "test_demoresults.moc"
