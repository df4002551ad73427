#pragma once
// The demo hospital as the tests that read its rows start on it: a fresh
// database holding the demo data, the operating room's station, NURSE01
// signed in and the patient search the chart uses.
#include "chart/chart_fixture.h"
#include "hospitaldb/hospitaldb.h"
#include "shared/test_rights_fixture.h"
#include "support/testowner.h"

namespace demohospital {

// Started in a test's init(), stopped in its cleanup().
class Session {
public:
    void start()
    {
        chartfixture::freshStart();
        hospitaldb::loadDemoData(testdb::owner());
        testdb::makeTodayOrdinary();
        rightsfixture::setStation();
        rightsfixture::signIn(QStringLiteral("NURSE01"));
        m_search = chartfixture::installPatientSearch();
    }
    // The windows go before the search they read.
    void stop()
    {
        Forms::destroyAll();
        gPatientSearch = nullptr;
        delete m_search;
        m_search = nullptr;
    }

private:
    clsPatientSearch* m_search = nullptr;
};

} // namespace demohospital
