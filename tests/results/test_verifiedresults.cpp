// The verified-results window behind the main window's alert: one tab per
// section that has results waiting, laboratory results printed through the
// viewer in the client's mode, radiology results printed straight to the
// printer as the radiology result report, each printed request marked so
// that it leaves the lists and, once nothing waits, the alert. A result
// that was not printed stays listed.
#include "chart/chart_fixture.h"
#include "components/clslabViewer.h"
#include "mainwindow/mainwindow_fixture.h"
#include "platform/reports/report.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "results/frmAutoPrint.h"
#include "results_fixture.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "support/listpick.h"
#include "support/messagescript.h"
#include "support/pollwait.h"
#include "support/press.h"
#include "support/testdb.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTest>
#include <QToolButton>

using namespace resultsfixture;
using ui::press;

namespace {

// Puts one verified request on the waiting list of station OR, the station init signs in to.
// PrintedDate is not set, which is what makes the request count as waiting. The values are bound
// in the order of the columns, admission and name first, which differs from the order of the
// parameters. No result is written here; a test that prints the request has to store one with lab
// or radiology.
void verified(const QString& department, const QString& request, const QString& idNum, const QString& name, const QString& exam,
              const QDateTime& when)
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseResultsAutoPrint (StationID, IdNum, PatientName, DepartmentID, RequestNum,"
                                " ExamName, VerifiedDate) VALUES ('OR', ?, ?, ?, ?, ?, ?)"),
                 {idNum, name, department, request, exam, when});
}

// Returns the requests not yet marked as printed, each as department and request, for example "LB
// L-1". It reads the table and not the window, so it proves that a mark was really stored. Rows of
// every station are included, ordered by AutoPrintID.
QStringList waiting()
{
    QStringList out;
    const RecordSet rs = db().open(QStringLiteral("SELECT DepartmentID, RequestNum FROM STATION..tbNurseResultsAutoPrint"
                                                  " WHERE PrintedDate IS NULL ORDER BY AutoPrintID"));
    for (const auto& row : rs.rows())
        out << row.at(0).toString() + QLatin1Char(' ') + row.at(1).toString();
    return out;
}

// What the viewer was handed while it showed.
struct Handed {
    QString request, admission, slip, user;
    bool autoPrint = false;
    // Starts at a value that no check expects. If the viewer cannot be found while its dialog is
    // open, the comparison with mode 0 fails instead of passing on a default.
    int viewMode = -1;
    QString status;
};

// Direct prints on a workstation without a printer become PDF files; the
// tests leave none behind.
void removePrintedFiles()
{
    QDir dir(reports::pdfFallbackFolder());
    // Only names of these two patterns are removed, so other files in the fallback folder are left
    // alone.
    for (const QString& f : dir.entryList({QStringLiteral("RadioResult*.pdf"), QStringLiteral("LabResult*.pdf")}, QDir::Files))
        dir.remove(f);
}

// The laboratory's print log: the requests printed, in order.
QStringList printLog()
{
    QStringList out;
    // Sorted by request number, not by time of printing, so the log shows what was printed and by
    // whom but not in which sequence.
    const RecordSet rs = db().open(QStringLiteral("SELECT RequestNum, IdNum, PrintedBy FROM LABORATORY..TBLABLOGBOOK ORDER BY 1"));
    for (const auto& row : rs.rows())
        out << row.at(0).toString() + QLatin1Char(' ') + row.at(1).toString() + QLatin1Char(' ') + row.at(2).toString();
    return out;
}

} // namespace

// Each test stores results and waiting requests, loads the window, presses a print button and then
// looks at three things: the waiting list in the database, the laboratory's print log, and the
// tabs and buttons of the window. Stored rows must precede Load, which fills the lists. The
// message script must be in place before the press, because dialogs and questions come up while
// the press is still running. Tabs 0 to 3 are laboratory, X-ray, CT and ultrasound, and the
// radiology grids are numbered one lower than their tabs.
class TestVerifiedResults : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        chartfixture::freshStart();
        chartfixture::signInNurse();
        hospital();
        // The same station that verified writes. Rows of another station must stay out of the
        // window, which tabsFollowTheirLists checks with one for ICU.
        gStationID = QStringLiteral("OR");
    }
    void cleanup()
    {
        // radiologyPrintTagged leaves a report open in this global. The forms are destroyed as
        // well because form<frmAutoPrint>() hands out a shared window, whose lists and chosen tab
        // would otherwise carry over into the next test.
        gReport.reset();
        Forms::destroyAll();
        removePrintedFiles();
    }

    // The alert opens the window; "Print All" prints every laboratory
    // result without stopping, marks each, and with nothing left the window
    // says so and closes; the poll that follows hides the alert.
    void alertClearsWhenEverythingIsPrinted()
    {
        MainWindowFixture fx;
        fx.setUp();
        // HOJ is the client that opens the viewer for a tagged result, so it is the one where
        // "Print All" has to show that it does not.
        fx.setClient(QStringLiteral("HOJ"));
        hospital();
        // Both requests need a result on file. Without one, the run would stop to ask whether to
        // take the request off the list, as runDealsWithAMissingResult shows.
        lab(QStringLiteral("A1"), QStringLiteral("L-1"), QStringLiteral("CS-1"), QStringLiteral("CBC"), QStringLiteral("CBC"),
            QStringLiteral("HEMATOLOGY"), QStringLiteral("120"), QString(), at(2024, 3, 2, 8));
        lab(QStringLiteral("A2"), QStringLiteral("L-2"), QStringLiteral("CS-2"), QStringLiteral("K"), QStringLiteral("POTASSIUM"),
            QStringLiteral("BLOOD CHEMISTRY"), QStringLiteral("4.1"), QString(), at(2024, 3, 2, 9));
        verified(QStringLiteral("LB"), QStringLiteral("L-1"), QStringLiteral("A1"), QStringLiteral("SANTOS, ANA"), QStringLiteral("CBC"),
                 at(2024, 3, 2, 10));
        verified(QStringLiteral("LB"), QStringLiteral("L-2"), QStringLiteral("A2"), QStringLiteral("REYES, LINA"),
                 QStringLiteral("POTASSIUM"), at(2024, 3, 2, 11));
        mdiORMenu* m = nullptr;
        {
            // Starting the main window gets a script of its own, settled and gone at the end of
            // this block, so that no message from the start can mix with those expected of the
            // results window.
            MessageScript start;
            m = &fx.start();
            start.verifyDone();
        }
        QVERIFY(m->tmrComm->isActive());
        // The timer's handler is called directly instead of waiting for its interval;
        // pollsAnswered then waits for the reply, and only after that is the state of the alert
        // meaningful.
        m->tmrComm_Timer();
        QVERIFY(pollsAnswered(*m));
        // isHidden tells whether the button itself was hidden, regardless of whether the main
        // window is on the screen.
        QVERIFY(!m->cmdCommunication->isHidden());

        MessageScript ms;
        // Allowed and not expected, because the message depends on whether the workstation has a
        // printer.
        ms.allowContaining(QStringLiteral("No printer is installed. The report was saved as "));
        // The callback runs while the window is open. Pressing "Print All" in it prints both
        // results, brings up the notification expected next and closes the window, all before the
        // callback returns.
        ms.expectModal(QStringLiteral("frmAutoPrint"), [](QDialog* dlg) {
              press(dlg, QStringLiteral("cmdAll"));
              return int(QDialog::Rejected);
          }).withTitle(QStringLiteral("Verified Results"));
        ms.expect(QStringLiteral("No results are available for printing."), QStringLiteral("Notification"), vbInformation, vbOK);
        // The window is modal, so click returns only after it has closed, and the script can be
        // settled right away.
        m->cmdCommunication->click();
        ms.verifyDone();

        // Printed without stopping: no viewer shows, the paper is in the log.
        for (const auto& call : ms.calls())
            QVERIFY(call.text != QLatin1String("frmLabResultViewer"));
        QCOMPARE(printLog(), (QStringList{"L-1 A1 NURSE01", "L-2 A2 NURSE01"}));
        QVERIFY(waiting().isEmpty());
        QVERIFY(!form<frmAutoPrint>().isLoaded());
        QVERIFY(pollsAnswered(*m));
        QVERIFY(m->cmdCommunication->isHidden());
        // Polling goes on after the alert is hidden, so that results verified later can bring it
        // back.
        QVERIFY(m->tmrComm->isActive());
        fx.tearDown();
    }

    // One client looks at a tagged laboratory result before printing it;
    // everywhere else, and in a run of all results, the result is printed at
    // once. Only a printed result is marked: a viewer closed without
    // printing leaves the request listed.
    void labViewerMode_data()
    {
        // viewed tells whether the viewer must open, printInViewer whether the test prints from
        // inside it, and printed whether the request must end up logged and marked. "HOJ tagged,
        // closed" is the one case that ends unprinted.
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("viewed");
        QTest::addColumn<bool>("printInViewer");
        QTest::addColumn<bool>("printed");
        QTest::newRow("HOJ tagged, printed") << "HOJ"
                                             << "cmdPrint" << true << true << true;
        QTest::newRow("HOJ tagged, closed") << "HOJ"
                                            << "cmdPrint" << true << false << false;
        QTest::newRow("HOJ all") << "HOJ"
                                 << "cmdAll" << false << false << true;
        QTest::newRow("other tagged") << "XQ"
                                      << "cmdPrint" << false << false << true;
        QTest::newRow("other all") << "XQ"
                                   << "cmdAll" << false << false << true;
    }
    void labViewerMode()
    {
        QFETCH(QString, client);
        QFETCH(QString, button);
        QFETCH(bool, viewed);
        QFETCH(bool, printInViewer);
        QFETCH(bool, printed);
        gHospitalCode = client;
        lab(QStringLiteral("A1"), QStringLiteral("L-1"), QStringLiteral("CS-1"), QStringLiteral("CBC"), QStringLiteral("CBC"),
            QStringLiteral("HEMATOLOGY"), QStringLiteral("120"), QString(), at(2024, 3, 2, 8));
        verified(QStringLiteral("LB"), QStringLiteral("L-1"), QStringLiteral("A1"), QStringLiteral("SANTOS, ANA"), QStringLiteral("CBC"),
                 at(2024, 3, 2, 10));
        // The X-ray request is never printed here. It keeps one list filled, so the window stays
        // open after the laboratory list is emptied and its tabs can still be examined.
        verified(QStringLiteral("XR"), QStringLiteral("X-1"), QStringLiteral("A1"), QStringLiteral("SANTOS, ANA"),
                 QStringLiteral("CHEST PA"), at(2024, 3, 2, 10));
        MessageScript ms;
        ms.allowContaining(QStringLiteral("No printer is installed. The report was saved as "));
        auto& f = form<frmAutoPrint>();
        f.Load();
        f.window()->show();
        // "Print Tagged" is disabled until a row has been clicked, even though the list already
        // has one.
        QVERIFY(!f.cmdPrint->isEnabled());
        clickCell(f.grdResults, 1, 2);
        QVERIFY(f.cmdPrint->isEnabled());
        QList<Handed> handed;
        // The process number in the name keeps test runs side by side from sharing a file. Any
        // leftover is removed first, because the existence of this file is later taken as proof of
        // printing.
        const QString paper = QDir::temp().filePath(QStringLiteral("quillmere-labresult-%1.pdf").arg(QCoreApplication::applicationPid()));
        QFile::remove(paper);
        if (viewed) {
            // The callback runs inside the press further down, while handed is still in scope, so
            // capturing it by reference holds.
            ms.expectModal(QStringLiteral("frmLabResultViewer"), [&handed, printInViewer](QDialog* dlg) {
                // The viewer can be reached as a child of the results window while its dialog is
                // open, which is why its values are copied here and not after the press.
                auto* v = form<frmAutoPrint>().findChild<LabResultViewer*>(QStringLiteral("clslabViewer"));
                Handed h;
                // Filled by position, so the values must keep the order in which Handed declares
                // its members.
                if (v)
                    h = {v->RequestNum, v->IDNumber, v->CSNumber, v->UserID, v->AutoPrint, v->ViewMode, QString()};
                handed << h;
                if (printInViewer)
                    press(dlg, QStringLiteral("cmdPrint"));
                // The dialog ends as rejected whether or not something was printed. The request is
                // still expected to be marked in the printed case, so the mark cannot depend on
                // how the viewer was closed.
                return int(QDialog::Rejected);
            });
            if (printInViewer)
                ms.expectModal(QStringLiteral("dlgPrint"), [&paper](QDialog* dlg) {
                    // The printer is switched to PDF output in the test's own file before the
                    // dialog is accepted, so the print completes without a real printer and leaves
                    // a file that can be checked.
                    auto* ask = qobject_cast<QPrintDialog*>(dlg);
                    ask->printer()->setOutputFormat(QPrinter::PdfFormat);
                    ask->printer()->setOutputFileName(paper);
                    return int(QDialog::Accepted);
                });
        }
        press(f.window(), button);
        ms.verifyDone();
        if (viewed) {
            QCOMPARE(handed.size(), 1);
            // A viewer opened for looking must not print by itself, and it is handed mode 0.
            QCOMPARE(handed[0].autoPrint, false);
            QCOMPARE(handed[0].viewMode, 0);
            QCOMPARE(QFileInfo::exists(paper), printInViewer);
            QFile::remove(paper);
        } else {
            for (const auto& call : ms.calls())
                QVERIFY(call.text != QLatin1String("frmLabResultViewer"));
        }
        QCOMPARE(printLog(), printed ? QStringList{QStringLiteral("L-1 A1 NURSE01")} : QStringList());
        // Only the laboratory request can leave the list. With printed true "XR X-1" remains
        // alone; after closing the viewer without printing both remain, in the order they were
        // written.
        QCOMPARE(waiting(), printed ? QStringList{QStringLiteral("XR X-1")} : (QStringList{"LB L-1", "XR X-1"}));
        QVERIFY(f.isLoaded());
        if (printed) {
            // The laboratory tab has nothing left; the X-ray tab is chosen.
            QVERIFY(!f.tabViewResults->isTabEnabled(0));
            QCOMPARE(f.tabViewResults->currentIndex(), 1);
        } else {
            // Nothing was marked, so the tab can still be chosen and L-1 still stands in the
            // request column of its list.
            QVERIFY(f.tabViewResults->isTabEnabled(0));
            QCOMPARE(rowsOf(f.grdResults, 5, 5), QStringList{QStringLiteral("L-1")});
        }
        // A run leaves "Print Tagged" as it was; its own print disarms it.
        QCOMPARE(f.cmdPrint->isEnabledTo(f.tabViewResults->widget(0)), button == QLatin1String("cmdAll"));
    }

    // The window hands the viewer only the request, the admission, the
    // slip and the user; the paper still carries the hospital's heading and
    // whose result it is, read by the viewer itself. A name the caller gave
    // (the chart's header) is the one printed.
    void printedResultNamesItsPatient_data()
    {
        // The two names differ on purpose: "SANTOS, ANA CRUZ" is what the viewer finds for
        // admission A1, and "SANTOS, ANA C." is what a caller gives. The printed text therefore
        // tells which source was used.
        QTest::addColumn<QString>("handedName");
        QTest::addColumn<QString>("printedName");
        QTest::newRow("only the admission handed") << QString() << "SANTOS, ANA CRUZ";
        QTest::newRow("the name handed") << "SANTOS, ANA C."
                                         << "SANTOS, ANA C.";
    }
    void printedResultNamesItsPatient()
    {
        QFETCH(QString, handedName);
        QFETCH(QString, printedName);
        // Existing hospital rows are cleared first, so the heading can only come from the row
        // inserted next.
        db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbHospitalInfo"));
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, Address1, clientname)"
                                    " VALUES ('ST. BRIGID GENERAL HOSPITAL', '12 MABINI ST., ILOILO CITY', 'HOJ')"));
        lab(QStringLiteral("A1"), QStringLiteral("L-1"), QStringLiteral("CS-1"), QStringLiteral("K"), QStringLiteral("POTASSIUM"),
            QStringLiteral("BLOOD CHEMISTRY"), QStringLiteral("6.2"), QStringLiteral("H"), at(2024, 3, 2, 9));
        // The viewer is used without the results window and gets its connection and keys by hand.
        // They must all be set before Results is called, and an empty PatientName leaves the
        // viewer to look the name up.
        LabResultViewer viewer;
        viewer.sqlconnection = &db();
        viewer.RequestNum = QStringLiteral("L-1");
        viewer.IDNumber = QStringLiteral("A1");
        viewer.UserID = QStringLiteral("NURSE01");
        viewer.CSNumber = QStringLiteral("CS-1");
        viewer.PatientName = handedName;
        QTextDocument paper;
        paper.setHtml(viewer.PrintedPage(viewer.Results()));
        // The page is turned from HTML into plain lines, and the first three must be the heading.
        // value gives an empty string for a line that does not exist, so a page that is too short
        // fails the comparison instead of reading past the end.
        const QStringList lines = paper.toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("ST. BRIGID GENERAL HOSPITAL"));
        QCOMPARE(lines.value(1), QStringLiteral("12 MABINI ST., ILOILO CITY"));
        QCOMPARE(lines.value(2), QStringLiteral("LABORATORY RESULT"));
        // Joined into one string so that the parts are found wherever the layout breaks its lines.
        const QString text = lines.join(QLatin1Char(' '));
        for (const QString& shown : {QStringLiteral("Patient:"), printedName, QStringLiteral("Hospital No.:"), QStringLiteral("H1"),
                                     QStringLiteral("Adm. No.:"), QStringLiteral("A1"), QStringLiteral("Room:"), QStringLiteral("301"),
                                     QStringLiteral("POTASSIUM"), QStringLiteral("6.2")})
            QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" missing from: ") + text));
    }

    // Only the tabs with rows can be chosen, the first of them chosen; the
    // lists show their dates with seconds; with nothing at all the window
    // says so and never shows.
    void tabsFollowTheirLists()
    {
        // The time carries milliseconds to show that they are dropped: 16:07:09.123 must appear as
        // 04:07:09 PM.
        QDateTime when(QDate(2026, 3, 5), QTime(16, 7, 9, 123));
        verified(QStringLiteral("CT"), QStringLiteral("C-1"), QStringLiteral("A1"), QStringLiteral("SANTOS, ANA"),
                 QStringLiteral("CT BRAIN"), when);
        verified(QStringLiteral("CT"), QStringLiteral("C-2"), QStringLiteral("A2"), QStringLiteral("REYES, LINA"),
                 QStringLiteral("CT CHEST"), when.addSecs(60));
        // Written directly because verified always uses station OR. This request waits for ICU, so
        // the X-ray tab must stay disabled although the table holds an X-ray row.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseResultsAutoPrint (StationID, IdNum, PatientName, DepartmentID, RequestNum,"
                                    " ExamName, VerifiedDate) VALUES ('ICU', 'A2', 'REYES, LINA', 'XR', 'X-9', 'SKULL', ?)"),
                     {when});
        MessageScript ms;
        auto& f = form<frmAutoPrint>();
        f.Load();
        QVERIFY(f.isLoaded());
        // Laboratory, X-ray and ultrasound have no rows for this station. CT on tab 2 is thus the
        // first tab with rows and must be chosen without a click.
        for (int i : {0, 1, 3})
            QVERIFY(!f.tabViewResults->isTabEnabled(i));
        QVERIFY(f.tabViewResults->isTabEnabled(2));
        QCOMPARE(f.tabViewResults->currentIndex(), 2);
        QCOMPARE(rowsOf(f.mshflexRadiology(1), 1, 2), (QStringList{"SANTOS, ANA|CT BRAIN", "REYES, LINA|CT CHEST"}));
        QCOMPARE(f.mshflexRadiology(1)->TextMatrix(1, 3), QStringLiteral("03/05/2026 04:07:09 PM"));
        QCOMPARE(f.mshflexRadiology(1)->TextMatrix(1, 7), QStringLiteral("H1"));
        QCOMPARE(f.mshflexRadiology(1)->TextMatrix(1, 10), QStringLiteral("45"));
        // Unloading discards the filled lists, so the Show below has to read the emptied table
        // afresh.
        f.Unload();

        db().execute(QStringLiteral("DELETE FROM STATION..tbNurseResultsAutoPrint"));
        ms.expect(QStringLiteral("No results are available for printing."), QStringLiteral("Notification"), vbInformation, vbOK);
        // Although asked for as modal, the call returns by itself after the notification, and the
        // window is left unloaded.
        f.Show(vbModal);
        ms.verifyDone();
        QVERIFY(!f.isLoaded());
    }

    // A tagged radiology result goes to the printer as the section's result
    // report built from the list row and the reading, and is marked with
    // its department; only its own tab is read again, and an emptied tab
    // cannot be chosen any more, without a word.
    void radiologyPrintTagged_data()
    {
        // Each row ties together a tab, the department code on the waiting list, the table holding
        // the reading, the tab's own print button and the section heading expected on the report.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("section");
        QTest::newRow("X-ray") << 1 << "XR"
                               << "RADIOLOGY..tbXRResult"
                               << "cmdPrintTag"
                               << "X-RAY SECTION";
        QTest::newRow("CT") << 2 << "CT"
                            << "RADIOLOGY..tbCTResult"
                            << "cmdPrintCT"
                            << "CT-SCAN SECTION";
        QTest::newRow("ultrasound") << 3 << "US"
                                    << "RADIOLOGY..tbUlResult"
                                    << "cmdPrintUltra"
                                    << "ULTRASOUND SECTION";
    }
    void radiologyPrintTagged()
    {
        QFETCH(int, tab);
        QFETCH(QString, department);
        QFETCH(QString, table);
        QFETCH(QString, button);
        QFETCH(QString, section);
        // The attending doctor is set to R2 while R1 reads the result, so a mix-up of the two
        // would show as the wrong name in the checks below.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AttendingDr1 = 'R2' WHERE IdNum = 'A1'"));
        // The reading is stored with HTML tags, and the report is expected to show it as plain
        // text: "IMPRESSION: No active disease."
        radiology(table, QStringLiteral("A1"), QStringLiteral("R-1"), QStringLiteral("THE EXAM"), at(2024, 3, 2, 9), QStringLiteral("R1"),
                  QStringLiteral("<p><b>IMPRESSION:</b> No active disease.</p>"));
        // A row left by an earlier print for the same user and admission. Printing has to replace
        // it: were it only added to, the row count below would be 2 and the report would also
        // carry "OLD PRINT".
        db().execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioResult (UserID, AdmNum, ExamName) VALUES ('NURSE01', 'A1', 'OLD PRINT')"));
        verified(department, QStringLiteral("R-1"), QStringLiteral("A1"), QStringLiteral("SANTOS, ANA"), QStringLiteral("THE EXAM"),
                 at(2024, 3, 2, 10));
        // A laboratory request of another patient, which must survive the print and keeps the
        // window from closing once the radiology tab is empty.
        verified(QStringLiteral("LB"), QStringLiteral("L-1"), QStringLiteral("A2"), QStringLiteral("REYES, LINA"), QStringLiteral("CBC"),
                 at(2024, 3, 2, 10));
        // The patient last chosen in the list, whoever the row is.
        QVERIFY(listpick::stay({.hospNum = QStringLiteral("H2"), .idNum = QStringLiteral("A2"), .lastName = QStringLiteral("REYES"), .firstName = QStringLiteral("LINA"), .sex = QStringLiteral("F")}));
        MessageScript ms;
        ms.allowContaining(QStringLiteral("No printer is installed. The report was saved as "));
        auto& f = form<frmAutoPrint>();
        f.Load();
        f.window()->show();
        f.tabViewResults->setCurrentIndex(tab);
        // Tabs count from 0 with the laboratory first, so the grid of tab 2, for example, is
        // radiology grid 1.
        FlexGrid* g = f.mshflexRadiology(tab - 1);
        QVERIFY(!f.window()->findChild<QPushButton*>(button)->isEnabled());
        clickCell(g, 1, 2);
        press(f.window(), button);
        ms.verifyDone();

        QCOMPARE(waiting(), QStringList{QStringLiteral("LB L-1")});
        // The report rows are kept by user and admission, the same pair that is handed to the
        // report as its last two values further down.
        const RecordSet rows = db().open(QStringLiteral("SELECT ExamName, Age, Sex, CivilStatus, Address, AttendingDr, Radiologist,"
                                                        " TransDate, HospNum FROM RADIOLOGY..tbRadioResult"
                                                        " WHERE UserID = 'NURSE01' AND AdmNum = 'A1'"));
        QCOMPARE(rows.RecordCount(), 1);
        QCOMPARE(rows.Fields(QStringLiteral("ExamName")).toString(), QStringLiteral("THE EXAM"));
        QCOMPARE(rows.Fields(QStringLiteral("Age")).toString(), QStringLiteral("43"));
        QCOMPARE(rows.Fields(QStringLiteral("Address")).toString(), QStringLiteral("PASIG"));
        QCOMPARE(rows.Fields(QStringLiteral("AttendingDr")).toString(), QStringLiteral("VILLA, RAMON DIAZ"));
        QCOMPARE(rows.Fields(QStringLiteral("Radiologist")).toString(), QStringLiteral("LUNA, ROSA MAGNO"));
        // The date comes from the waiting list and not from the reading: the examination is stored
        // at 9:00, the verification at 10:00.
        QCOMPARE(rows.Fields(QStringLiteral("TransDate")).toString(), QStringLiteral("03/02/2024 10:00:00 AM"));

        // The report the printer got, from those rows and the same values.
        Open_Report(Report_Path(QStringLiteral("RadioResult.Rpt")),
                    {section, QStringLiteral("H2"), gHospitalAddress, QStringLiteral("NURSE01"), QStringLiteral("A1")});
        const QString text = gReport->toText();
        for (const QString& part : {section, QStringLiteral("Name: SANTOS, ANA"), QStringLiteral("Examination: THE EXAM"),
                                    QStringLiteral("IMPRESSION: No active disease."), QStringLiteral("LUNA, ROSA MAGNO")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral("\n") + text));
        QVERIFY(!text.contains(QStringLiteral("OLD PRINT")));

        // With its only row gone, the tab is disabled along with its button, while the window
        // stays open for the laboratory tab. The script expects no notification here, because that
        // belongs to a window with nothing left at all.
        QVERIFY(f.isLoaded());
        QVERIFY(!f.tabViewResults->isTabEnabled(tab));
        QVERIFY(f.tabViewResults->isTabEnabled(0));
        QVERIFY(!f.window()->findChild<QPushButton*>(button)->isEnabled());
    }

    // In a run of all results, a verified request whose result is not on
    // file is said, naming the patient and the examination; the user keeps
    // it listed or takes it off the list. The rows around it print and
    // leave either way.
    void runDealsWithAMissingResult_data()
    {
        // left is what must still be waiting after the run. Answering No keeps request 2, and
        // answering Yes leaves nothing, since requests 1 and 3 are printed in either case.
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("x-ray, kept") << "XR"
                                     << "cmdXrayPrintAll" << int(vbNo) << QStringList{"XR 2"};
        QTest::newRow("x-ray, taken off") << "XR"
                                          << "cmdXrayPrintAll" << int(vbYes) << QStringList{};
        QTest::newRow("laboratory, kept") << "LB"
                                          << "cmdAll" << int(vbNo) << QStringList{"LB 2"};
        QTest::newRow("laboratory, taken off") << "LB"
                                               << "cmdAll" << int(vbYes) << QStringList{};
    }
    void runDealsWithAMissingResult()
    {
        QFETCH(QString, department);
        QFETCH(QString, button);
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        // This local name hides the fixture function lab, so the call below has to be qualified
        // with its namespace.
        const bool lab = department == QLatin1String("LB");
        // Results are stored for requests 1 and 3 only, while all three are verified. With the gap
        // in the middle, printing 3 proves that the run goes on after the question about 2.
        for (const char* r : {"1", "3"}) {
            if (lab)
                resultsfixture::lab(QStringLiteral("A1"), QString::fromLatin1(r), QStringLiteral("CS-") + QString::fromLatin1(r),
                                    QStringLiteral("CBC"), QStringLiteral("CBC"), QStringLiteral("HEMATOLOGY"), QStringLiteral("120"),
                                    QString(), at(2024, 3, 2, 8));
            else
                radiology(QStringLiteral("RADIOLOGY..tbXRResult"), QStringLiteral("A1"), QString::fromLatin1(r),
                          QStringLiteral("CHEST PA"), at(2024, 3, 2, 9), QStringLiteral("R1"), QStringLiteral("Clear lungs."));
        }
        const QString exam = lab ? QStringLiteral("CBC") : QStringLiteral("CHEST PA");
        for (const char* r : {"1", "2", "3"})
            verified(department, QString::fromLatin1(r), QStringLiteral("A1"), QStringLiteral("SANTOS, ANA"), exam, at(2024, 3, 2, 10));
        MessageScript ms;
        ms.allowContaining(QStringLiteral("No printer is installed. The report was saved as "));
        // The text is compared in full, so it fixes the examination, the patient and the request
        // number. It is expected once, as a single request lacks its result.
        ms.expect(QStringLiteral("No result is on file for the ") + exam
                      + QStringLiteral(" of SANTOS, ANA (request 2), although it was verified.\r\n\r\n"
                                       "Take it off the list of results to print?"),
                  QStringLiteral("Notification"), vbQuestion | vbYesNo, answer);
        // Taking request 2 off empties the last list, so the closing notification follows the
        // question. When the request is kept, this message must not come.
        if (left.isEmpty())
            ms.expect(QStringLiteral("No results are available for printing."), QStringLiteral("Notification"), vbInformation, vbOK);
        auto& f = form<frmAutoPrint>();
        f.Load();
        f.window()->show();
        press(f.window(), button);
        ms.verifyDone();
        QCOMPARE(waiting(), left);
        QCOMPARE(f.isLoaded(), !left.isEmpty());
        // The log holds 1 and 3 whichever answer was given: taking a request off the list ends its
        // waiting but is not recorded as a print.
        if (lab)
            QCOMPARE(printLog(), (QStringList{"1 A1 NURSE01", "3 A1 NURSE01"}));
        else if (!left.isEmpty())
            QCOMPARE(rowsOf(f.mshflexRadiology(0), 5, 5), QStringList{QStringLiteral("2")});
    }
};

// As with any Q_OBJECT class declared in a source file, the generated moc code must be included
// after the class, or the program does not link.
QTEST_MAIN(TestVerifiedResults)
#include "test_verifiedresults.moc"
