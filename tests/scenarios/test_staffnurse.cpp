// A staff nurse's day on the demo hospital: she logs in, finds her patient
// in the list and opens the chart.
#include "support/messagescript.h"
#include "support/scenario.h"

#include "chart/frmFinal.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/ui/form.h"

#include <QtTest>

class TestStaffNurse : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    void opensTheChartFromThePatientList()
    {
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        MessageScript ms;
        ws.openChart(QStringLiteral("GARCIA, ANA LIZA"));
        ms.verifyDone();
        frmFinal& chart = form<frmFinal>();
        QVERIFY(chart.isLoaded());
        QVERIFY2(chart.PatientName().startsWith(QStringLiteral("GARCIA")), qPrintable(chart.PatientName()));
    }
};

QTEST_MAIN(TestStaffNurse)
#include "test_staffnurse.moc"
