// The package window on the workstation's 1366x768 screen: opened from the
// charge screen's "View OR Packages", it keeps its width and its Accept
// button where they are while packages with short and long item names are
// chosen, and Accept stays on the screen.
#include "support/workstationscreen.h"
#include "charges/frmListPackage.h"
#include "charges_fixture.h"

#include "platform/ui/flexgrid.h"
#include "support/press.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryFile>

using namespace chargesfixture;

namespace {

// A package whose own name and whose items' names are as long as a
// hospital's catalogue writes them.
void longPackage()
{
    Connection& c = db();
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, ORSection, "
                             "RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI) VALUES "
                             "('PK002', 'LAPAROSCOPIC CHOLECYSTECTOMY WITH INTRAOPERATIVE CHOLANGIOGRAPHY PACKAGE', 'PK', '', '', "
                             "60000, 60000, 60000, 60000, 60000, 60000, 60000, 60000, 60000), "
                             "('OR099', 'EXPLORATORY LAPAROTOMY WITH ADHESIOLYSIS AND PERITONEAL LAVAGE, OPEN APPROACH, ADULT', 'OR', "
                             "'PRC', 'P', 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000)"));
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, SellingPriceIn, SellingPriceOut, "
                             "AverageCost, Status, Unrestricted) VALUES "
                             "('1099', 'POLYGLACTIN 910 ABSORBABLE SUTURE 2-0 ON A 36 MM TAPER NEEDLE, 70 CM, VIOLET BRAIDED', "
                             "'BOX OF 12', 480, 520, 300, 0, 1)"));
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('PH1', '1099', 50)"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoPackageItems (PackageID, RevenueID, SummaryCode, ItemID, Quantity, Amount, LocationID) "
                             "VALUES ('PK002', 'PH', 'PH', '1099', 3, 1440, 'PH1'), ('PK002', 'OR', 'OR', 'OR099', 1, 30000, '')"));
}

// Lets the grid fit its columns and the window take in what changed.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A user's click on the package's row of the list.
void choose(frmListPackage& p, const QString& code)
{
    QTreeWidget* list = p.lstPackages;
    const QList<QTreeWidgetItem*> found = list->findItems(code, Qt::MatchExactly, 0);
    QVERIFY2(found.size() == 1, qPrintable(code));
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    settle();
}

} // namespace

class TestPackageWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(kScreenWidth, kScreenHeight)); }
    void init()
    {
        start();
        package();
        longPackage();
    }
    void cleanup() { Forms::destroyAll(); }

    void keepsItsWidthAndAccept_data()
    {
        QTest::addColumn<QStringList>("packages");
        QTest::newRow("short item names") << QStringList{"PK001"};
        QTest::newRow("long item names") << QStringList{"PK002"};
        QTest::newRow("short, then long") << QStringList{"PK001", "PK002"};
    }
    void keepsItsWidthAndAccept()
    {
        QFETCH(QStringList, packages);
        frmCharge& f = open();
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmListPackage"), [&](QDialog* dlg) {
            frmListPackage& p = form<frmListPackage>();
            [&] {
                settle();
                const QRect screen(0, 0, kScreenWidth, kScreenHeight);
                const int width = dlg->width();
                const QPoint accept = p.cmdAccept->mapToGlobal(QPoint(0, 0));
                for (const QString& code : packages) {
                    choose(p, code);
                    QCOMPARE(p.lblInfo3->text(), code);
                    QVERIFY(p.cmdAccept->isEnabled());
                    QCOMPARE(dlg->width(), width);
                    QCOMPARE(p.cmdAccept->mapToGlobal(QPoint(0, 0)), accept);
                }
                QVERIFY(screen.contains(QRect(accept, p.cmdAccept->size())));
                // The chosen package's name shows whole over its items.
                QVERIFY(p.lblInfo1->contentsRect().width() >= p.lblInfo1->fontMetrics().horizontalAdvance(p.lblInfo1->text()));
            }();
            ui::press(dlg, QStringLiteral("cmdOption_1"));
            return 0;
        });
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPackage), packages.last());
    }
};

// The offscreen platform is given the workstation's 1366x768 screen.
int main(int argc, char** argv)
{
    const auto screen = useWorkstationScreen();
    if (!screen)
        return 2;
    QApplication app(argc, argv);
    TestPackageWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_packagewindow.moc"
