// Titles and headings show whole on the workstation's screen: a prompt or
// a list whose title names the report or the doctor opens wide enough for
// all of it, and a column is as wide as its heading.
#include "support/messagescript.h"
#include "support/scenario.h"

#include "entry/chargedialogs.h"
#include "mainwindow/mdiORMenu.h"
#include "nursingdocs/frmHourlyMonitor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QStyle>
#include <QtTest>

namespace {

// What a title bar needs for `title`: its text, in the bold face title bars
// use, beside the window's icon and its three buttons.
int titleNeed(const QWidget* window, const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QFontMetrics(font).horizontalAdvance(title) + 4 * bar;
}

} // namespace

class TestWholeTitles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(QStringLiteral("XQ")); }
    void titleShowsWhole_data();
    void titleShowsWhole();
    void hourlyMonitoringHeadingsShowWhole();
};

void TestWholeTitles::titleShowsWhole_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::newRow("audit report's period") << "mnuAudit"
                                           << "frmReport"
                                           << "Enter Report Date for Audit Report";
    QTest::newRow("a doctor's professional fees")
        << ""
        << "frmDoctorsFee"
        << "List of Professional Fees of DIMAANO, LORNA";
}

void TestWholeTitles::titleShowsWhole()
{
    QFETCH(QString, opener);
    QFETCH(QString, window);
    QFETCH(QString, title);
    scenario::Workstation ws;
    ws.logIn(QStringLiteral("SUPER01"), QStringLiteral("super01"));
    MessageScript ms;
    int width = 0;
    int need = 0;
    QString shown;
    ms.expectModal(window, [&](QDialog* dlg) {
        shown = dlg->windowTitle();
        width = dlg->width();
        need = titleNeed(dlg, shown);
        return int(QDialog::Rejected);
    });
    if (!opener.isEmpty()) {
        ws.choose(opener);
    } else {
        frmDoctorsFee& fees = form<frmDoctorsFee>();
        fees.DoctorCode = QStringLiteral("D004");
        fees.DoctorName = QStringLiteral("DIMAANO, LORNA");
        fees.Show(vbModal);
    }
    ms.verifyDone();
    QCOMPARE(shown, title);
    QVERIFY2(width >= need, qPrintable(QStringLiteral("%1 pixels wide for a title of %2").arg(width).arg(need)));
}

// The intake and output columns of the hourly monitoring sheet ("ORAL /NGT",
// "Total /Hr") are no narrower than their headings.
void TestWholeTitles::hourlyMonitoringHeadingsShowWhole()
{
    scenario::Workstation ws;
    ws.logIn(QStringLiteral("SUPER01"), QStringLiteral("super01"));
    frmHourlyMonitor& sheet = form<frmHourlyMonitor>();
    sheet.Show(vbModeless);
    QCoreApplication::processEvents();
    FlexGrid& g = *sheet.grdEntry;
    QHeaderView* header = g.horizontalHeader();
    QStringList cut;
    for (int c = 0; c < g.Cols(); ++c)
        if (!g.isColumnHidden(c) && header->sectionSize(c) < header->sectionSizeHint(c))
            cut << QStringLiteral("\"%1\" %2 of %3 pixels")
                       .arg(g.model()->headerData(c, Qt::Horizontal).toString())
                       .arg(header->sectionSize(c))
                       .arg(header->sectionSizeHint(c));
    QVERIFY(header->isVisible());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    sheet.Unload();
}

QTEST_MAIN(TestWholeTitles)
#include "test_wholetitles.moc"
