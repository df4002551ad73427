// The report runner and its viewers: the open report, direct printing (to a
// PDF when there is no printer), the modeless and the modal viewer, and the
// export panel.
#include "platform/db/connection.h"
#include "platform/reports/reportview.h"
#include "shared/frmReportMedicationsheet.h"
#include "shared/frmReportViewer.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QDialog>
#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The closing words of a failure message. Tests look for them inside the message, because the part
// in front changes with the error.
const QString kNotify = QStringLiteral("\r\n\r\nPlease notify your IT department.");

// A report that lists the log rows of one user.
const QString kUserReport = QStringLiteral(
    "title   USER ENTRIES\n"
    "params  HospitalName, HospitalAddress, User\n"
    "query\n  select Remarks from STATION..tbStationLogs where UserID = {User} order by LogID\n"
    "page header\n  {HospitalName}\n  {HospitalAddress}\n  User {User}\n"
    "group by Remarks\n"
    "group header\n  bold | {Remarks}\n"
    "detail\n  entry\n");

// The same list on a landscape page, wider than a viewer of the portrait
// pages' size.
const QString kWideReport = QString(kUserReport).replace(QStringLiteral("params"), QStringLiteral("paper   Letter landscape\nparams"));

// Adds one log row for the report to list. The statement takes the remarks before the user, the
// reverse of this function's arguments. It names no LogID, although the report sorts by it, so the
// database has to supply that number.
void addLog(const QString& user, const QString& remarks)
{
    testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                                           "VALUES ('1', GETDATE(), ?, ?, 'H', 'OR')"),
                            {remarks, user});
}

} // namespace

// Open_Report reads a template, fills its parameters and leaves the result in gReport; Show_Report
// then prints it or opens a viewer on it. As the tests use them, the arguments of Show_Report are
// the group tree, the caption, direct printing, the modal viewer, and last a flag that turns the
// print and export buttons off. Modeless viewers are found again through
// frmReportViewer::openViewers, in the order they were opened.
class TestReportRunner : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Both templates are written once, in initTestCase, and only read afterwards. They lie in
    // m_dir, which removes them with itself.
    QString m_template;
    QString m_wideTemplate;

    // Finds the scrolling page area by its object name, so the name scrPages must stay as it is in
    // the view.
    static QScrollArea* pagesOf(QWidget* view) { return view->findChild<QScrollArea*>(QStringLiteral("scrPages")); }

    void closeViewers()
    {
        frmReportViewer::closeAll();
        // Carries out pending deleteLater calls at once, so that no viewer waiting for deletion
        // lives on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void initTestCase()
    {
        // Sends Qt's standard locations to separate test folders, so that files written there stay
        // apart from the user's own. It comes first, before anything here asks for such a path.
        QStandardPaths::setTestModeEnabled(true);
        m_template = m_dir.filePath(QStringLiteral("UserEntries.rpt"));
        QFile f(m_template);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is flushed and closed when f goes out of scope at the end of this method, which
        // is before the first test opens it.
        f.write(kUserReport.toUtf8());
        m_wideTemplate = m_dir.filePath(QStringLiteral("WideEntries.rpt"));
        QFile wide(m_wideTemplate);
        QVERIFY(wide.open(QIODevice::WriteOnly));
        wide.write(kWideReport.toUtf8());
    }

    void init()
    {
        testdb::fresh();
        Reset_Globals();
        // Drops a report left by an earlier test, so that a later check of gReport sees only what
        // the current test did.
        gReport.reset();
        gHospitalName = QStringLiteral("St. Quillmere's Hospital");
        gHospitalAddress = QStringLiteral("12 Harbor Road");
        // Each user gets one row with its own text, so the report's contents show whose rows were
        // read: N1 gives first, N2 gives second.
        addLog(QStringLiteral("N1"), QStringLiteral("first"));
        addLog(QStringLiteral("N2"), QStringLiteral("second"));
    }

    void cleanup() { closeViewers(); }

    void openReportFillsHeadingAndParameters()
    {
        // Values go to the parameters by position: hospital name, address, user. The template
        // declares three, so the fourth value has no place and must be ignored without an error.
        Open_Report(m_template, {gHospitalName, gHospitalAddress, QStringLiteral("N2"), QStringLiteral("ignored")});
        QVERIFY(gReport);
        // Three lines come from the page header, then the group header with the remark, then the
        // detail line. Neither N1 nor its row may appear.
        QCOMPARE(gReport->toText(), QStringLiteral("St. Quillmere's Hospital\n12 Harbor Road\nUser N2\nsecond\nentry"));
        QCOMPARE(gReport->parameter(QStringLiteral("User")).toString(), QStringLiteral("N2"));
    }

    void openReportErrorsReachTheCaller()
    {
        QVERIFY_THROWS_EXCEPTION(std::exception, Open_Report(Report_Path(QStringLiteral("NoSuch.rpt")), {}));
        // Opening with no values must not throw. It also provides an open report for the next
        // check, whose subreport name does not occur in the template.
        Open_Report(m_template, {});
        QVERIFY_THROWS_EXCEPTION(std::exception, Open_SubReport(QStringLiteral("Historical1.rpt"), {}));
    }

    void twoModelessViewersKeepTheirOwnReports()
    {
        Open_Report(m_template, {gHospitalName, gHospitalAddress, QStringLiteral("N1")});
        Show_Report(false, QStringLiteral("First"), false, false, false);
        // This replaces gReport while the first viewer is still open, so that viewer can go on
        // showing N1 only if it holds its own report.
        Open_Report(m_template, {gHospitalName, gHospitalAddress, QStringLiteral("N2")});
        Show_Report(true, QStringLiteral("Second"), false, false, true);

        QList<frmReportViewer*> open = frmReportViewer::openViewers();
        QCOMPARE(open.size(), 2);
        frmReportViewer* first = open[0];
        frmReportViewer* second = open[1];
        QCOMPARE(first->Caption(), QStringLiteral("First"));
        QVERIFY(first->report()->toText().contains(QLatin1String("User N1")));
        QVERIFY(second->report()->toText().contains(QLatin1String("User N2")));
        QVERIFY(first->window()->isVisible());

        // The options reached the viewer control.
        QVERIFY(!first->CRViewer1->groupTreeAvailable());
        // The last argument was false for the first viewer and true for the second, so only the
        // first may print and export.
        QVERIFY(first->CRViewer1->printButtonEnabled() && first->CRViewer1->exportButtonEnabled());
        QVERIFY(second->CRViewer1->groupTreeAvailable() && second->CRViewer1->groupTreeDisplayed());
        QVERIFY(!second->CRViewer1->printButtonEnabled() && !second->CRViewer1->exportButtonEnabled());
        // Full size, or smaller where the screen keeps the viewer narrower
        // than the page beside its tree: the page's width stays in sight.
        QVERIFY(second->CRViewer1->zoom() <= 100);
        QVERIFY(QTest::qWaitForWindowExposed(second->window()));
        // Lets the waiting layout and resize events run, because the zoom depends on the final
        // size of the view.
        QCoreApplication::processEvents();
        // A maximum of 0 means that there is nothing to scroll sideways, so the page's whole width
        // fits.
        QCOMPARE(pagesOf(second->CRViewer1)->horizontalScrollBar()->maximum(), 0);
        // One "Export" per window, and none that works when export is off.
        for (frmReportViewer* v : {first, second}) {
            // Collects object names and not a count, so that a failure shows which extra button
            // appeared. The one wanted is the form's cmdExport.
            QStringList exports;
            for (const QAbstractButton* b : v->window()->findChildren<QAbstractButton*>())
                if (b->isVisibleTo(v->window()) && b->text() == QLatin1String("Export"))
                    exports << b->objectName();
            QCOMPARE(exports, QStringList{QStringLiteral("cmdExport")});
        }
        QVERIFY(first->cmdExport->isEnabled());
        QVERIFY(!second->cmdExport->isEnabled());

        first->Unload();
        QCOMPARE(frmReportViewer::openViewers().size(), 1);
        QVERIFY(gReport); // the open report is the second viewer's, not the first's
        QVERIFY(second->report()->toText().contains(QLatin1String("User N2")));
        // gReport is the report of this viewer, so closing it does release the report.
        second->Unload();
        QVERIFY(!gReport);
    }

    void viewerShowsTheFirstPageOfALongReportQuickly()
    {
        // The rows go in on the owner's connection, so its transaction holds
        // them; one on the program's connection would only idle meanwhile.
        Transaction t(testdb::owner());
        // i / 50 gives 110 different remarks, entry 0000 to entry 0109, with 50 rows each. Every
        // remark starts a group, so the report has 110 headings and 5500 detail lines, enough for
        // the hundred pages expected below.
        for (int i = 0; i < 5500; ++i)
            addLog(QStringLiteral("N9"), QStringLiteral("entry %1").arg(i / 50, 4, 10, QLatin1Char('0')));
        // The rows must be committed before the report's query runs, or a reader on another
        // connection would not get them.
        t.commit();
        Open_Report(m_template, {gHospitalName, gHospitalAddress, QStringLiteral("N9")});
        QElapsedTimer timer;
        // The clock starts after Open_Report, so it covers opening the viewer and drawing the
        // first page, but not opening the report.
        timer.start();
        Show_Report(true, QStringLiteral("Long"), false, false, false);
        frmReportViewer* v = frmReportViewer::openViewers().value(0);
        QVERIFY(v);
        const QImage page = v->CRViewer1->renderPage(0);
        // Read before pageCount is called, so that counting the pages does not add to the time.
        const qint64 ms = timer.elapsed();
        QVERIFY(!page.isNull());
        QVERIFY2(v->CRViewer1->pageCount() >= 100, qPrintable(QString::number(v->CRViewer1->pageCount())));
        // Generous for a debug build on a busy machine; laying out every page
        // before the first is shown would take far longer.
        QVERIFY2(ms < 5000, qPrintable(QStringLiteral("first page after %1 ms").arg(ms)));
        // Jumps into the middle of the report, to a page that the viewer has not been asked for
        // before.
        v->CRViewer1->showPage(50);
        QCOMPARE(v->CRViewer1->currentPage(), 50);
    }

    // A landscape page opens whole: the viewer is as wide as the page where
    // the screen allows, and never wider than the screen.
    void viewerOpensOnAWholePageWidth()
    {
        Open_Report(m_wideTemplate, {gHospitalName, gHospitalAddress, QStringLiteral("N1")});
        Show_Report(false, QStringLiteral("Wide"), false, false, false);
        frmReportViewer* v = frmReportViewer::openViewers().value(0);
        QVERIFY(v);
        QWidget* w = v->window();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        QVERIFY2(w->width() <= w->screen()->availableGeometry().width(), qPrintable(QString::number(w->width())));
        QScrollArea* pages = pagesOf(v->CRViewer1);
        QCOMPARE(pages->horizontalScrollBar()->maximum(), 0);
        const QImage page = v->CRViewer1->renderPage(0);
        // Compares with the drawn page itself, so the check does not rest on the scroll bar alone.
        QVERIFY(pages->viewport()->width() >= page.width());
    }

    // A view narrower than the page zooms out until the page's width shows;
    // one that holds the page keeps its zoom.
    void narrowViewZoomsOutToThePageWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("zoomedOut");
        // A Letter page on its side is 11 inches wide, which is 1056 pixels at 96 to the inch. A
        // view of 1200 has room for it, 900 falls a little short and 560 is about half.
        QTest::newRow("room for the page") << 1200 << false;
        QTest::newRow("a little narrow") << 900 << true;
        QTest::newRow("half the page") << 560 << true;
    }

    void narrowViewZoomsOutToThePageWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, zoomedOut);
        Open_Report(m_wideTemplate, {gHospitalName, gHospitalAddress, QStringLiteral("N1")});
        // Uses the view without its form, so that the width is the test's own and no window code
        // adjusts it to the screen.
        reports::ReportView view;
        view.setReport(gReport);
        view.resize(width, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
        QCOMPARE(view.zoom() < 100, zoomedOut);
        QScrollArea* pages = pagesOf(&view);
        // Holds for all three rows: the page either fits at full size or has been zoomed out until
        // it does.
        QCOMPARE(pages->horizontalScrollBar()->maximum(), 0);
        // The user's own zoom afterwards is kept.
        view.setZoom(150);
        // The small change of width would start a new fit if the view were still choosing the zoom
        // itself, and 150 would be lost.
        view.resize(width - 10, 500);
        QCoreApplication::processEvents();
        QCOMPARE(view.zoom(), 150);
    }

    void medicationSheetViewerIsModal()
    {
        Open_Report(m_template, {gHospitalName, gHospitalAddress, QStringLiteral("N1")});
        MessageScript ms;
        QString shown;
        // The handler runs while the dialog is open, and Show_Report returns only after it has
        // closed, so the title and the contents must be read here. QVERIFY cannot be used in a
        // function that returns a value; the outcome therefore travels as the dialog's result and
        // is checked afterwards.
        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&](QDialog* d) {
            shown = d->windowTitle();
            auto* view = d->findChild<reports::ReportView*>(QStringLiteral("CRViewer1"));
            return view && view->printButtonEnabled() && view->report()->toText().contains(QLatin1String("first"))
                ? QDialog::Accepted
                : QDialog::Rejected;
        });
        Show_Report(false, QStringLiteral("Nurse Log"), false, true, false);
        ms.verifyDone();
        QCOMPARE(shown, QStringLiteral("Nurse Log"));
        QCOMPARE(ms.calls().last().answer, QString::number(QDialog::Accepted));
        QVERIFY(!gReport); // released when the viewer closed
    }

    void directPrintWithoutPrinterWritesAPdfAndSaysWhere()
    {
        // With a printer present the next steps would really print, so the test runs only where
        // there is none.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a printer is installed here");
        Open_Report(m_template, {gHospitalName, gHospitalAddress, QStringLiteral("N1")});
        MessageScript ms;
        // Only the fixed beginning of the message is matched, as the file's path follows it.
        ms.expectContaining(QStringLiteral("No printer is installed. The report was saved as "), vbOK)
            .withTitle(QStringLiteral("Notification"));
        Show_Report(false, QString(), true, false, false);
        ms.verifyDone();
        QVERIFY(!gReport);
        // Direct printing must not leave a viewer open, and the report is released as soon as it
        // has been written.
        QVERIFY(frmReportViewer::openViewers().isEmpty());
        const QString said = ms.messages().value(0);
        // The path begins at the first slash, since the fixed words before it contain none.
        const QString file = QDir::fromNativeSeparators(said.mid(said.indexOf(QLatin1Char('/'))));
        QVERIFY2(file.startsWith(reports::pdfFallbackFolder()), qPrintable(file));
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file starts with these four characters, which shows that a real document was
        // written and not just an empty file.
        QVERIFY(pdf.read(4) == "%PDF");
        // The file is outside m_dir, so nothing else here would remove it.
        pdf.remove();
    }

    void exportPanelTogglesAndHides()
    {
        Open_Report(m_template, {gHospitalName, gHospitalAddress, QStringLiteral("N1")});
        Show_Report(false, QStringLiteral("Viewer"), false, false, false);
        frmReportViewer* v = frmReportViewer::openViewers().value(0);
        // isHidden tells whether the panel itself was hidden, whatever the state of the window
        // around it.
        QVERIFY(v->pctMore->isHidden());
        v->cmdExport->click();
        QVERIFY(!v->pctMore->isHidden());
        v->cmdExport->click();
        QVERIFY(v->pctMore->isHidden());
        // The third click opens the panel again, so that a format can be chosen from it.
        v->cmdExport->click();
        QCOMPARE(v->Label2->text(), QStringLiteral("Export Report to Spreadsheet Document"));
        QCOMPARE(v->Label3->text(), QStringLiteral("Export Report to Rich Text Format"));
        MessageScript ms;
        // An empty file name plays the user who cancels the save dialog. The panel must close even
        // then, because choosing a format is what hides it.
        ms.expectSaveFile(QString()).withTitle(QStringLiteral("Export Report"));
        v->imgRTF->click();
        QVERIFY(v->pctMore->isHidden());
        ms.verifyDone();
    }

    void exportWritesTheChosenFile_data()
    {
        QTest::addColumn<bool>("spreadsheet");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::newRow("spreadsheet") << true << "out.xlsx"
                                     << "Spreadsheet (*.xlsx)|*.xlsx";
        // A name typed without a suffix must get one, so out has to be written as out.xlsx.
        QTest::newRow("spreadsheet without suffix") << true << "out"
                                                    << "Spreadsheet (*.xlsx)|*.xlsx";
        QTest::newRow("rich text") << false << "out.rtf"
                                   << "Rich Text Format (*.rtf)|*.rtf";
    }
    void exportWritesTheChosenFile()
    {
        QFETCH(bool, spreadsheet);
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QTemporaryDir dir;
        Open_Report(m_template, {gHospitalName, gHospitalAddress, QStringLiteral("N1")});
        Show_Report(false, QStringLiteral("Viewer"), false, false, false);
        frmReportViewer* v = frmReportViewer::openViewers().value(0);
        // Another report opened since must not change what this viewer exports.
        Open_Report(m_template, {gHospitalName, gHospitalAddress, QStringLiteral("N2")});

        MessageScript ms;
        // The script answers the save dialog with this path, just as if the user had typed it
        // there.
        ms.expectSaveFile(dir.filePath(name));
        v->cmdExport->click();
        (spreadsheet ? v->imgExcel : v->imgRTF)->click();
        ms.verifyDone();
        // The recorded detail of a save dialog is its filter, which must offer only the format
        // whose picture was clicked.
        QCOMPARE(ms.calls().value(0).detail, filter);
        const QString written = dir.filePath(name.contains(QLatin1Char('.')) ? name : name + QStringLiteral(".xlsx"));
        QFile f(written);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(written));
        // Six bytes are just enough for the opening of a rich text file. An xlsx file is a ZIP
        // archive and starts with PK.
        const QByteArray head = f.read(6);
        QVERIFY(spreadsheet ? head.startsWith("PK") : head.startsWith("{\\rtf1"));
        if (!spreadsheet) {
            // The first six bytes have already been read, so they are put back in front of the
            // rest. Only rich text is searched, because a spreadsheet keeps its text inside the
            // archive. Finding N1 proves that the viewer exported its own report and not the N2
            // one in gReport.
            const QByteArray body = head + f.readAll();
            QVERIFY(body.contains("User N1"));
        }
    }

    void exportCancelledIsSilentAndFailureIsReported()
    {
        Open_Report(m_template, {gHospitalName, gHospitalAddress, QStringLiteral("N1")});
        Show_Report(false, QStringLiteral("Viewer"), false, false, false);
        frmReportViewer* v = frmReportViewer::openViewers().value(0);
        QTemporaryDir dir;
        {
            // Each case has its own script in its own block, so the first is finished before the
            // second begins.
            MessageScript ms;
            ms.expectSaveFile(QString());
            v->imgExcel->click();
            ms.verifyDone();
            QCOMPARE(ms.messages().size(), 0);
            QVERIFY(QDir(dir.path()).isEmpty());
        }
        {
            // The folders in this path do not exist, so the file cannot be created there.
            const QString bad = dir.filePath(QStringLiteral("missing/folder/out.xlsx"));
            MessageScript ms;
            ms.expectSaveFile(bad);
            ms.expectContaining(kNotify).withTitle(QStringLiteral("Notification"));
            v->imgExcel->click();
            ms.verifyDone();
            QVERIFY(ms.messages().value(0).startsWith(QLatin1String("Cannot write ")));
            // The viewer stays open after the failure, so the export can be tried again with
            // another path.
            QVERIFY(v->isLoaded());
        }
    }
};

QTEST_MAIN(TestReportRunner)
#include "test_reportrunner.moc"
