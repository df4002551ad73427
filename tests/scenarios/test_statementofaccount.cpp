// At the hospital whose statement of account comes from the billing
// system's own component, the nurse shows a patient's statement from the
// patient list's right-click menu and from the chart (F11): the component
// is created for the command and shows the statement of that admission.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "chart/frmFinal.h"
#include "mainwindow/frmSearch.h"
#include "platform/reports/report.h"
#include "platform/ui/flexgrid.h"
#include "shared/frmReportViewer.h"
#include "shared/modReports.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

namespace {

const QString kPatient = QStringLiteral("DELA CRUZ, JUAN");

} // namespace

class TestStatementOfAccount : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(QStringLiteral("TAVO")); }
    void cleanup() { frmReportViewer::closeAll(); }

    void nurseShowsTheStatement_data()
    {
        QTest::addColumn<bool>("fromChart");
        QTest::newRow("patient list's menu") << false;
        QTest::newRow("chart, F11") << true;
    }
    void nurseShowsTheStatement()
    {
        QFETCH(bool, fromChart);
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        MessageScript ms;
        QString idNum;
        if (fromChart) {
            frmFinal& chart = ws.openLoadedChart(kPatient);
            idNum = chart.AdmissionNumber();
            QTest::keyClick(chart.txtPatient, Qt::Key_F11);
        } else {
            const int row = ws.pickPatient(kPatient);
            FlexGrid* grid = form<frmSearch>().MSHFlexList;
            idNum = form<frmSearch>().AdmissionNumberAt(row).trimmed();
            // The right button over the list brings up its menu.
            const QPoint at = grid->cellRect(row, 3).center();
            QContextMenuEvent click(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(grid->viewport(), &click);
            ws.choose(QStringLiteral("mnuSOA"));
            if (QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                popup->close();
        }
        ms.verifyDone();
        QVERIFY(!idNum.isEmpty());

        const QList<frmReportViewer*> viewers = frmReportViewer::openViewers();
        QCOMPARE(viewers.size(), 1);
        QCOMPARE(viewers.first()->window()->windowTitle(), QStringLiteral("Statement Of Accounts"));
        QVERIFY(gReport);
        const QString text = gReport->toText();
        for (const QString& part : {QStringLiteral("STATEMENT OF ACCOUNT"), QStringLiteral("Adm. No.: ") + idNum,
                                    QStringLiteral("Patient: DELA CRUZ, JUAN")})
            QVERIFY2(text.contains(part), qPrintable(part + QLatin1Char('\n') + text));
    }
};

QTEST_MAIN(TestStatementOfAccount)
#include "test_statementofaccount.moc"
