#pragma once
// The chart's results page as the result tests open it, and the session
// they open it in: a nurse with the right to the results at the operating
// room's station, the hospital() patients and the chart's patient search.
#include "chart/chart_fixture.h"
#include "chart/frmFinal.h"
#include "results/pgChartResults.h"
#include "results_fixture.h"
#include "shared/frmReportViewer.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "support/testowner.h"
#include "support/messagescript.h"
#include "support/testuser.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTabWidget>

#include <memory>

namespace resultsfixture {

// Started in a test's init(), finished in its cleanup(); the script answers
// and checks the test's message boxes.
class ChartSession {
public:
    std::unique_ptr<MessageScript> messages;

    void start()
    {
        chartfixture::freshStart();
        messages = std::make_unique<MessageScript>();
        m_search = chartfixture::installPatientSearch();
        testuser::signIn();
        gStationID = QStringLiteral("OR");
        hospital();
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('NURSE01', '|10')"));
    }
    // The viewers and windows a test left open go before the search they use.
    void finish()
    {
        frmReportViewer::closeAll();
        gReport.reset();
        Forms::destroyAll();
        messages.reset();
        gPatientSearch = nullptr;
        delete m_search;
        m_search = nullptr;
    }

private:
    clsPatientSearch* m_search = nullptr;
};

// The chart on an admission, its header loaded as the chart's timer loads
// it, showing the results page. `activated` also lets the window know it
// became the active one, as a user's click on it would.
inline frmFinal& openResults(const QString& idNum, const QString& hospNum, bool activated = false)
{
    frmFinal& chart = chartfixture::chartOn(idNum, hospNum);
    chart.window()->resize(1300, 740);
    chart.window()->show();
    chart.Timer1_Timer(); // the patient's header, after which the tabs work
    if (activated) {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(chart.window(), &activate);
    }
    chart.tabSSTab1->setCurrentIndex(2);
    return chart;
}

// Turns to one page of the results. The chart keeps the rehabilitation,
// nuclear and neurology pages out of the user's reach; the page itself is
// tested as if offered.
inline void offerPage(frmFinal& chart, int tab)
{
    chart.Results->tabSSTab2->setTabEnabled(tab, true);
    chart.Results->tabSSTab2->setCurrentIndex(tab);
}

} // namespace resultsfixture
