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

// Checks that the stock-monitoring window reports only the operating room's own stock room, split
// into medicines and supplies. init() stocks the same items in several rooms with different
// quantities, so a figure in the report's text tells which room it came from. The test chooses a
// kind, clicks View and reads gReport while the report's dialog is open; cleanup() then drops the
// forms and that global report.
class TestStockMonitoring : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
        // The operating room keeps its own stock room; the pharmacy and the
        // central supply keep theirs, which the report does not show.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, Description, LocationID) VALUES "
                                    "('PH', 'PHARMACY', 'PH1'), ('CS', 'CENTRAL SUPPLY', 'CS1'), ('OR', 'OPERATING ROOM', 'ORS')"));
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvLocation (LocationID, Description) VALUES ('ORS', 'OR STOCK ROOM')"));
        // Items 1001 and 2002 have no ItemKind, yet the first is expected among the medicines and
        // the second among the supplies, so an item without a kind must still be sorted.
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, ItemKind) VALUES "
                                    "('1001', 'CEFAZOLIN', '1 G VIAL', NULL), ('1002', 'TRAMADOL', '50 MG AMPULE', '20'), "
                                    "('2001', 'SURGICAL GLOVES', 'PAIR', '21'), ('2002', 'SUTURE', 'CHROMIC 2-0', NULL)"));
        // Item 1001 has 12 in PH1 but 4 in ORS, so printing 12 would betray the pharmacy's stock.
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('PH1', '1001', 12), "
                                    "('PH1', '1002', 800), ('CS1', '2001', 340), ('ORS', '1001', 4), ('ORS', '1002', 9), "
                                    "('ORS', '2001', 60), ('ORS', '2002', 25)"));
    }
    void cleanup()
    {
        Forms::destroyAll();
        gReport.reset();
    }

    // Each row hides the other kind's items and also the quantities of the other rooms, such as
    // 800 for item 1002.
    void viewsTheChosenRevenue_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("shows"); // the OR stock room's items of the kind, with their stock there
        QTest::addColumn<QStringList>("hides");
        QTest::newRow("medicines") << 0 << QStringList{"CEFAZOLIN 1 G VIAL | 4", "TRAMADOL 50 MG AMPULE | 9"}
                                   << QStringList{"SURGICAL GLOVES", "SUTURE", "| 12", "| 800"};
        QTest::newRow("supplies") << 1 << QStringList{"SURGICAL GLOVES PAIR | 60", "SUTURE CHROMIC 2-0 | 25"}
                                  << QStringList{"CEFAZOLIN", "TRAMADOL", "| 340"};
    }
    void viewsTheChosenRevenue()
    {
        QFETCH(int, option);
        QFETCH(QStringList, shows);
        QFETCH(QStringList, hides);
        frmStockMonitoring& f = form<frmStockMonitoring>();
        f.Load();
        MessageScript ms;
        // Neither option is chosen yet, so the first click only warns and the window has to stay
        // open.
        ms.expect(QStringLiteral("Please select revenue to view stock monitoring."));
        QTest::mouseClick(f.cmdView, Qt::LeftButton);
        QVERIFY(f.isLoaded());
        (option == 0 ? f.optLocations0 : f.optLocations1)->setChecked(true);
        QString text;
        // The text is taken inside the dialog's callback, while the report is showing. A missing
        // report gives an empty text, which fails the checks below instead of dereferencing null.
        ms.expectModal([&text](QDialog*) {
            text = gReport ? gReport->toText() : QString();
            return 0;
        });
        QTest::mouseClick(f.cmdView, Qt::LeftButton);
        ms.verifyDone();
        QVERIFY2(text.contains(QStringLiteral("OR STOCK ROOM")), qPrintable(text));
        for (const QString& s : shows)
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" missing from:\n") + text));
        for (const QString& s : hides)
            QVERIFY2(!text.contains(s), qPrintable(s + QStringLiteral(" printed in:\n") + text));
        // Unlike after the warning, the window closes itself once the report has been shown.
        QVERIFY(!f.isLoaded());
    }
};

QTEST_MAIN(TestStockMonitoring)
#include "test_stockmonitoring.moc"
