// The stock-monitoring window and its report.
#include "charges/frmStockMonitoring.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

class TestStockMonitoring : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, Description, LocationID) VALUES "
                                    "('PH', 'PHARMACY', 'PH1'), ('CS', 'CENTRAL SUPPLY', 'CS1')"));
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description) VALUES "
                                    "('1001', 'CEFAZOLIN', '1 G VIAL'), ('2001', 'SURGICAL GLOVES', 'PAIR')"));
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('PH1', '1001', 12), "
                                    "('CS1', '2001', 340)"));
    }
    void cleanup()
    {
        Forms::destroyAll();
        gReport.reset();
    }

    void viewsTheChosenRevenue_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QString>("hides");
        QTest::newRow("medicines") << 0 << "CEFAZOLIN" << "SURGICAL GLOVES";
        QTest::newRow("supplies") << 1 << "SURGICAL GLOVES" << "CEFAZOLIN";
    }
    void viewsTheChosenRevenue()
    {
        QFETCH(int, option);
        QFETCH(QString, shows);
        QFETCH(QString, hides);
        frmStockMonitoring& f = form<frmStockMonitoring>();
        f.Load();
        MessageScript ms;
        ms.expect(QStringLiteral("Please select revenue to view stock monitoring."));
        QTest::mouseClick(f.cmdView, Qt::LeftButton);
        QVERIFY(f.isLoaded());
        (option == 0 ? f.optLocations0 : f.optLocations1)->setChecked(true);
        QString text;
        ms.expectModal([&text](QDialog*) {
            text = gReport ? gReport->toText() : QString();
            return 0;
        });
        QTest::mouseClick(f.cmdView, Qt::LeftButton);
        ms.verifyDone();
        QVERIFY2(text.contains(shows), qPrintable(text));
        QVERIFY(!text.contains(hides));
        QVERIFY(!f.isLoaded());
    }
};

QTEST_MAIN(TestStockMonitoring)
#include "test_stockmonitoring.moc"
