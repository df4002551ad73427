// A sibling component the start-up did not create is an error the window
// names, never an empty stand-in that answers "no results".
#include "components/clsRequest.h"
#include "results/pgChartResults.h"
#include "shared/component.h"
#include "shared/globals.h"

#include <QtTest>

class TestComponents : public QObject {
    Q_OBJECT

private slots:
    void missingComponentNamesItself()
    {
        clsResults* before = gNurseResults;
        gNurseResults = nullptr;
        try {
            (void)NurseResults();
            gNurseResults = before;
            QFAIL("a missing component answered");
        } catch (const MissingComponent& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("clsResults")), e.what());
        }
        clsResults results;
        gNurseResults = &results;
        QCOMPARE(&NurseResults(), &results);
        gNurseResults = before;
    }
};

QTEST_MAIN(TestComponents)
#include "test_components.moc"
