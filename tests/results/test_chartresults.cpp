// The chart's results page: the radiology pages list the admission's
// results in their order and show a chosen result's particulars and
// interpretation; the laboratory page colours its rows by section and opens
// the laboratory result viewer per exam or per charge slip, with the print
// options the settings ask for; every opening of a patient fetches every
// page again.
#include "chart/chart_fixture.h"
#include "chart/frmFinal.h"
#include "components/clsPatientSearch.h"
#include "platform/ui/flexgrid.h"
#include "results/pgChartResults.h"
#include "results_chart.h"
#include "results_fixture.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/testdb.h"
#include "support/testuser.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTest>

#include <memory>

using namespace resultsfixture;
using ui::press;

namespace {

// Where one radiology family lives: its tab index, its result table and the object names of its
// controls. This lets one test body run over five families. transNoLabel and readerLabel are the
// number parts of label names and are joined to labelArray, so the X-ray page shows its request
// number in lblXrayInfo_6.
struct PageNames {
    int tab;
    QString table, grid, box, refresh, view, labelArray;
    int transNoLabel, readerLabel;
};

// The name must be spelled exactly as in the data rows, because one that matches none of the four
// comparisons gets the MRI page.
PageNames pageNames(const QString& family)
{
    if (family == QLatin1String("X-ray"))
        return {0, "RADIOLOGY..tbXRResult", "mshflexXray", "txtXrayInterp", "cmdResultX_0", "cmdResultX_2", "lblXrayInfo", 6, 11};
    if (family == QLatin1String("ultrasound"))
        return {1, "RADIOLOGY..tbUlResult", "mshflexUltra", "txtUltraInterp", "cmdResultU_0", "cmdResultU_2", "lblXrayInfo", 17, 12};
    if (family == QLatin1String("CT"))
        return {2, "RADIOLOGY..tbCTResult", "mshflexCT", "txtCTInterp", "cmdCTExit_0", "cmdCTExit_2", "lblXrayInfo", 29, 24};
    if (family == QLatin1String("women's center"))
        return {9, "RADIOLOGY..tbOBULResult", "mshWCResults", "txtWCInterpretation", "cmdResultWC_3", "cmdResultWC_1", "lblXrayInfo",
                41, 36};
    // MRI has a label array of its own and so can use 6 and 11 again. The other four share
    // lblXrayInfo, where their numbers must differ: 6, 17, 29 and 41 for the request.
    return {10, "RADIOLOGY..tbMRIResult", "MSHFlexMRI", "txtMRIInterp", "cmdMRIResult_0", "cmdMRIResult_2", "lblMRIInfo", 6, 11};
}

} // namespace

// Works on a real chart window opened by openChart() on an admission. The order matters in these
// tests: switches and result rows are stored first, then gSettings->LoadParameters() runs if a
// switch was set, then the chart is opened, since showing the results page already fetches.
// Message boxes and dialogs go through the session's script, which start() creates and finish()
// drops.
class TestChartResults : public QObject {
    Q_OBJECT

    ChartSession m_session;

    // Takes A1 or A2, the admissions hospital() creates. Anything but A1 is paired with H2, so a
    // further admission needs a case of its own here.
    frmFinal& openChart(const QString& idNum)
    {
        return openResults(idNum, idNum == QLatin1String("A1") ? QStringLiteral("H1") : QStringLiteral("H2"));
    }
    // Finds a control by its object name below the chart's window. A missing one ends the whole
    // run through qFatal, so the result is never null and callers use it unchecked.
    template <class T>
    T* find(frmFinal& chart, const QString& name)
    {
        T* w = chart.window()->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }

private slots:
    void init()
    {
        m_session.start();
        // Puts US1 in the ultrasound exam catalogue. The ultrasound page shows a reading for a
        // catalogued exam, which is why the radiology rows below carry US1 as their item code.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoUltraExam (UltraExamID, Description, FormType) VALUES ('US1', 'WHOLE ABDOMEN', 'A')"));
    }
    void cleanup()
    {
        m_session.finish();
    }

    // Each radiology family lists the admission's results in the order of
    // their dates (not another admission's), and a click on a row shows
    // its particulars and reading and arms View.
    void radiologyPage_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("reader"); // middle name only where the family fills it
        QTest::addColumn<QStringList>("captions"); // of the date and the films, as each page words them
        // Compared exactly, so the blank before "No. of Films" and the one inside "Trans. Date"
        // count.
        const QStringList radiology{"Trans.Date", "No. of Films"};
        const QStringList particulars{"Trans. Date", " No. of Films"};
        QTest::newRow("X-ray") << "X-ray"
                               << "LUNA , ROSA " << radiology;
        QTest::newRow("ultrasound") << "ultrasound"
                                    << "LUNA , ROSA MAGNO" << radiology;
        QTest::newRow("CT") << "CT"
                            << "LUNA , ROSA MAGNO" << radiology;
        QTest::newRow("women's center") << "women's center"
                                        << "LUNA , ROSA " << particulars;
        QTest::newRow("MRI") << "MRI"
                             << "LUNA , ROSA " << particulars;
    }
    void radiologyPage()
    {
        QFETCH(QString, family);
        QFETCH(QString, reader);
        QFETCH(QStringList, captions);
        const PageNames n = pageNames(family);
        // Set for each family, as one body serves them all. It has to be loaded before the chart
        // is opened.
        setSwitch(QStringLiteral("EnableWCResult"));
        gSettings->LoadParameters();
        // The later R-2 is stored before R-1, so a list in order of entry would fail; the expected
        // R-1, R-2 can only come from sorting by date. R-9 has the same date as R-1 but belongs to
        // A2, so it tests that the page keeps to its admission.
        radiology(n.table, QStringLiteral("A1"), QStringLiteral("R-2"), QStringLiteral("SECOND EXAM"), at(2024, 3, 3, 9), QStringLiteral("R1"),
                  QStringLiteral("<p><b>IMPRESSION:</b> Normal study.</p>"), QStringLiteral("US1"));
        radiology(n.table, QStringLiteral("A1"), QStringLiteral("R-1"), QStringLiteral("FIRST EXAM"), at(2024, 3, 2, 9), QStringLiteral("R2"),
                  QStringLiteral("Plain reading"), QStringLiteral("US1"));
        radiology(n.table, QStringLiteral("A2"), QStringLiteral("R-9"), QStringLiteral("OTHER PATIENT"), at(2024, 3, 2, 9), QStringLiteral("R2"),
                  QString(), QStringLiteral("US1"));

        frmFinal& chart = openChart(QStringLiteral("A1")); // on the results page: its gate loads the X-ray page
        // For X-ray this is tab 0, which is already in front, so nothing changes here and its rows
        // come from the opening.
        chart.Results->tabSSTab2->setCurrentIndex(n.tab);
        auto* g = find<FlexGrid>(chart, n.grid);
        QCOMPARE(rowsOf(g, 1, 2), (QStringList{"R-1|FIRST EXAM", "R-2|SECOND EXAM"}));
        QCOMPARE(g->TextMatrix(2, 3), QStringLiteral("03/03/2024 09:00 AM"));
        // The grid has the interpretation as plain text: the stored tags are gone and the words
        // between them remain.
        QCOMPARE(g->TextMatrix(2, 8), QStringLiteral("IMPRESSION: Normal study."));

        QStringList shown;
        // Collects the labels that match in the order of the page's children. The comparison
        // therefore asks for both captions, once each, with the date before the films.
        for (const QLabel* l : chart.Results->tabSSTab2->widget(n.tab)->findChildren<QLabel*>())
            if (captions.contains(l->text()))
                shown << l->text();
        QCOMPARE(shown, captions);

        auto* view = find<QPushButton>(chart, n.view);
        QVERIFY(!view->isEnabled());
        clickCell(g, 2, 1);
        // The name is built from two parts: for CT, lblXrayInfo and 29 give lblXrayInfo_29. Row 2
        // is the later result, so R-2 is expected.
        QCOMPARE(find<QLabel>(chart, QStringLiteral("%1_%2").arg(n.labelArray).arg(n.transNoLabel))->text(), QStringLiteral("R-2"));
        QCOMPARE(find<QLabel>(chart, QStringLiteral("%1_%2").arg(n.labelArray).arg(n.readerLabel))->text(), reader);
        auto* box = find<QTextEdit>(chart, n.box);
        QCOMPARE(box->toPlainText(), QStringLiteral("IMPRESSION: Normal study."));
        QVERIFY(box->toHtml().contains(QStringLiteral("font-weight")));
        QVERIFY(view->isEnabled());

        // Refresh lists the rows again from an emptied grid.
        radiology(n.table, QStringLiteral("A1"), QStringLiteral("R-3"), QStringLiteral("THIRD EXAM"), at(2024, 3, 4, 9), QStringLiteral("R1"),
                  QString(), QStringLiteral("US1"));
        // R-3 was stored while the page was open, so it can only appear through a new read. If
        // Refresh added to the old rows instead of clearing them, the grid would hold five rows
        // and not three.
        press(chart.window(), n.refresh);
        QCOMPARE(rowsOf(g, 1, 1), (QStringList{"R-1", "R-2", "R-3"}));
        m_session.messages->verifyDone();
    }

    // View prints the chosen result in its section's report: the print rows
    // of this user and admission are replaced, the viewer shows the result,
    // and View waits for a fresh choice of row.
    void radiologyPrint_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("reader");
        QTest::newRow("X-ray") << "X-ray"
                               << "X-RAY SECTION"
                               << "Xray Result"
                               << "LUNA, ROSA ";
        QTest::newRow("ultrasound") << "ultrasound"
                                    << "ULTRASOUND SECTION"
                                    << "ULTRASOUND Result"
                                    << "LUNA, ROSA MAGNO";
        QTest::newRow("CT") << "CT"
                            << "C.T. SCAN SECTION"
                            << "CTSCAN Result"
                            << "LUNA, ROSA MAGNO";
        QTest::newRow("women's center") << "women's center"
                                        << "CENTER FOR WOMEN"
                                        << "Center for Women Result"
                                        << "LUNA, ROSA ";
        QTest::newRow("MRI") << "MRI"
                             << "MAGNETIC RESONANCE IMAGING"
                             << "MRI Result"
                             << "LUNA, ROSA ";
    }
    // Prints two results one after the other for the same user and admission, then checks that the
    // print table, the viewer's title and the report all speak of the last one.
    void radiologyPrint()
    {
        QFETCH(QString, family);
        QFETCH(QString, section);
        QFETCH(QString, caption);
        QFETCH(QString, reader);
        const PageNames n = pageNames(family);
        setSwitch(QStringLiteral("EnableWCResult"));
        gSettings->LoadParameters();
        gIsNursePrint = true;
        gHospitalName = QStringLiteral("SAINT JUDE HOSPITAL");
        radiology(n.table, QStringLiteral("A1"), QStringLiteral("R-1"), QStringLiteral("FIRST EXAM"), at(2024, 3, 2, 9), QStringLiteral("R1"),
                  QStringLiteral("<p><b>IMPRESSION:</b> Normal study.</p>"), QStringLiteral("US1"));
        radiology(n.table, QStringLiteral("A1"), QStringLiteral("R-2"), QStringLiteral("SECOND EXAM"), at(2024, 3, 3, 9), QStringLiteral("R1"),
                  QStringLiteral("Fracture of the left radius."), QStringLiteral("US1"));
        // A leftover of an earlier print for the same user and admission. It has to be gone at the
        // end, which the count of one row shows.
        db().execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioResult (UserID, AdmNum, ExamName) VALUES ('NURSE01', 'A1', 'OLD PRINT')"));
        frmFinal& chart = openChart(QStringLiteral("A1"));
        chart.Results->tabSSTab2->setCurrentIndex(n.tab);
        auto* g = find<FlexGrid>(chart, n.grid);
        auto* view = find<QPushButton>(chart, n.view);
        // Prints R-2 first and R-1 second. The click in each round is needed because View is
        // disabled again after a print. What remains afterwards must be FIRST EXAM alone, so
        // SECOND EXAM would betray a row left from the first round.
        for (int row : {2, 1}) {
            clickCell(g, row, 1);
            press(chart.window(), n.view);
            QVERIFY(!view->isEnabled());
        }
        const RecordSet rows = db().open(QStringLiteral("SELECT ExamName, Radiologist FROM RADIOLOGY..tbRadioResult WHERE UserID = 'NURSE01' AND AdmNum = 'A1'"));
        QCOMPARE(rows.RecordCount(), 1);
        QCOMPARE(rows.Fields(QStringLiteral("ExamName")).toString(), QStringLiteral("FIRST EXAM"));
        QCOMPARE(rows.Fields(QStringLiteral("Radiologist")).toString(), reader);
        QString shownCaption;
        // Two viewers may be open and the order of topLevelWidgets() is not fixed. It does not
        // matter which one is read last, since both prints belong to the same section and carry
        // the same caption.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("frmReportViewer"))
                shownCaption = w->windowTitle();
        QCOMPARE(shownCaption, caption);
        // gReport is the report built last, so it belongs to row 1. The hospital's name comes from
        // the global set above, and the interpretation must arrive without its tags.
        const QString text = gReport->toText();
        QVERIFY2(text.contains(section), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("SAINT JUDE HOSPITAL")));
        QVERIFY(text.contains(QStringLiteral("FIRST EXAM")));
        QVERIFY(text.contains(QStringLiteral("IMPRESSION: Normal study.")));
        QVERIFY(!text.contains(QStringLiteral("<b>")));
        QVERIFY(!text.contains(QStringLiteral("SECOND EXAM")));
        m_session.messages->verifyDone();
    }

    // A result without its encoder or radiologist is refused before its
    // print rows are written: the user's earlier rows stay, no report opens
    // and View stays ready for another try.
    void unsignedResultIsRefused_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("column");
        QTest::newRow("MRI without encoder") << "MRI"
                                             << "Encoder";
        QTest::newRow("women's center without radiologist") << "women's center"
                                                            << "RadCode";
    }
    // The refusal has to come before the old print rows are deleted. Otherwise the user would lose
    // the earlier print and get no new one.
    void unsignedResultIsRefused()
    {
        QFETCH(QString, family);
        QFETCH(QString, column);
        const PageNames n = pageNames(family);
        setSwitch(QStringLiteral("EnableWCResult"));
        gSettings->LoadParameters();
        gIsNursePrint = true;
        radiology(n.table, QStringLiteral("A1"), QStringLiteral("R-1"), QStringLiteral("FIRST EXAM"), at(2024, 3, 2, 9), QStringLiteral("R1"),
                  QStringLiteral("Normal study."), QStringLiteral("US1"));
        // radiology() always writes an encoder and the reader given to it, so the column is
        // emptied afterwards. Both names are put in with arg(): the MRI case becomes "UPDATE
        // RADIOLOGY..tbMRIResult SET Encoder = NULL". The table holds one result, so no WHERE is
        // needed.
        db().execute(QStringLiteral("UPDATE %1 SET %2 = NULL").arg(n.table, column));
        db().execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioResult (UserID, AdmNum, ExamName) VALUES ('NURSE01', 'A1', 'OLD PRINT')"));
        // Cleared so that an empty gReport at the end proves that this press built no report.
        gReport.reset();
        frmFinal& chart = openChart(QStringLiteral("A1"));
        chart.Results->tabSSTab2->setCurrentIndex(n.tab);
        clickCell(find<FlexGrid>(chart, n.grid), 1, 1);
        m_session.messages->expectContaining(QStringLiteral("The result has no encoder or radiologist."));
        press(chart.window(), n.view);
        m_session.messages->verifyDone();
        // The old row by name and the count of one go together: the first shows that nothing was
        // deleted, the second that nothing was added.
        QCOMPARE(db().scalar(QStringLiteral("SELECT ExamName FROM RADIOLOGY..tbRadioResult WHERE UserID = 'NURSE01' AND AdmNum = 'A1'")).toString(),
                 QStringLiteral("OLD PRINT"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadioResult")).toInt(), 1);
        QVERIFY(!gReport);
        // After a successful print View is disabled until a row is chosen; after a refusal the
        // choice still stands.
        QVERIFY(find<QPushButton>(chart, n.view)->isEnabled());
    }

    // The heart station lists the admission's examinations with their
    // doctors; a click shows the chosen one and arms View.
    void heartStationPage()
    {
        // Five dates fill the marks in order: one for H-2, which has no result date yet, and two
        // each for H-1 and H-9. H-2 is stored first although it is the later one, so the expected
        // order again shows sorting by date, and H-9 belongs to the other admission.
        db().execute(QStringLiteral("INSERT INTO CARDIO..tbHeartResult (RequestNum, IdNum, ExamName, TransDate, ResultDate, FormCode,"
                                    " AttendingDr, CardiologistID, ReaderID) VALUES"
                                    " ('H-2', 'A1', 'ECHO', ?, NULL, '2DECHO', 'R2', 'R1', 'D11'),"
                                    " ('H-1', 'A1', 'ECG', ?, ?, 'ECG', 'R2', 'R1', 'E'),"
                                    " ('H-9', 'A2', 'ECG', ?, ?, 'ECG', 'R2', 'R1', 'E')"),
                     {at(2024, 3, 3, 9), at(2024, 3, 2, 9), at(2024, 3, 2, 11), at(2024, 3, 2, 9), at(2024, 3, 2, 11)});
        frmFinal& chart = openChart(QStringLiteral("A1"));
        chart.Results->tabSSTab2->setCurrentIndex(4);
        FlexGrid* g = chart.Results->mshflexHeart;
        // The doctor codes come out as names, the attending R2 before the cardiologist R1, while
        // the last column keeps its code as stored. The missing result date of H-2 leaves an empty
        // cell between its two separators.
        QCOMPARE(rowsOf(g, 1, 8), (QStringList{"H-1|ECG|03/02/2024 09:00 AM|03/02/2024 11:00 AM|ECG|VILLA, RAMON|LUNA, ROSA|E", "H-2|ECHO|03/03/2024 09:00 AM||2DECHO|VILLA, RAMON|LUNA, ROSA|D11"}));
        QCOMPARE(g->Cols(), 9);
        QVERIFY(!chart.Results->cmdExitResultE[2]->isEnabled());
        // Row 2 is H-2, so the labels must show ECHO and not the ECG of the first row.
        clickCell(g, 2, 1);
        QCOMPARE(chart.Results->lblHEart[6]->text(), QStringLiteral("H-2"));
        QCOMPARE(chart.Results->lblHEart[9]->text(), QStringLiteral("ECHO"));
        QCOMPARE(chart.Results->lblHEart[11]->text(), QStringLiteral("LUNA, ROSA"));
        QVERIFY(chart.Results->cmdExitResultE[2]->isEnabled());
    }

    // With its switch on the pulmonary page lists the admission's results
    // (their form types kept for the print) and shows the chosen one.
    void pulmonaryPage()
    {
        setSwitch(QStringLiteral("EnablePulmoResultPrint"));
        gSettings->LoadParameters();
        db().execute(QStringLiteral("INSERT INTO CARDIO..tbPulmoResult (RequestNum, IdNum, ExamName, TransDate, ResultDate, DoctorID,"
                                    " FormType, Interpretation) VALUES ('P-1', 'A1', 'ABG', ?, ?, 'R1', 'ABG', 'Compensated acidosis'),"
                                    " ('P-9', 'A2', 'ABG', ?, ?, 'R1', 'ABG', 'x')"),
                     {at(2024, 3, 2, 9), at(2024, 3, 2, 10), at(2024, 3, 2, 9), at(2024, 3, 2, 10)});
        frmFinal& chart = openChart(QStringLiteral("A1"));
        // openChart() does not ask openResults() for the activation, so the event is sent here.
        // The pulmonary tab is expected to be enabled after it, with the switch already loaded.
        QEvent activate(QEvent::WindowActivate); // the chart becoming the active window
        QCoreApplication::sendEvent(chart.window(), &activate);
        QVERIFY(chart.Results->tabSSTab2->isTabEnabled(7));
        chart.Results->tabSSTab2->setCurrentIndex(7);
        FlexGrid* g = chart.Results->mshflexPulmo;
        QCOMPARE(rowsOf(g, 1, 2), QStringList{"P-1|ABG"});
        // The form type travels with the row in a hidden column, so a print can find it without
        // the user seeing it.
        QCOMPARE(g->TextMatrix(1, 9), QStringLiteral("ABG"));
        QVERIFY(g->isColumnHidden(9));
        clickCell(g, 1, 1);
        // The test stores the code R1 and the page shows the doctor's full name, middle name
        // included.
        QCOMPARE(chart.Results->lblPulmoInfo[9]->text(), QStringLiteral("LUNA , ROSA MAGNO"));
        QCOMPARE(chart.Results->txtPulmoInterpretation->toPlainText(), QStringLiteral("Compensated acidosis"));
    }

    // Without results a page keeps its heading and one empty row, and a
    // click there disarms View; an ultrasound outside the exam catalogue
    // shows its particulars without a reading.
    void emptyPageAndUnknownUltrasoundExam()
    {
        // The exam code is not in the catalogue, where init() put just US1. The reading "Seen" is
        // stored all the same, so the empty box further down is the page's doing and not a lack of
        // data.
        radiology(QStringLiteral("RADIOLOGY..tbUlResult"), QStringLiteral("A1"), QStringLiteral("U-1"), QStringLiteral("NEW EXAM"),
                  at(2024, 3, 2, 9), QStringLiteral("R1"), QStringLiteral("Seen"), QStringLiteral("NOT-LISTED"));
        frmFinal& chart = openChart(QStringLiteral("A1"));
        auto* xray = find<FlexGrid>(chart, QStringLiteral("mshflexXray"));
        QCOMPARE(xray->Rows(), 2);
        // The heading is compared with its trailing blanks, which are part of the text.
        QCOMPARE(xray->TextMatrix(0, 2), QStringLiteral("Exam. Name               "));
        // Row 1 is the blank row, and clicking it is a choice without a result.
        clickCell(xray, 1, 1);
        QVERIFY(!find<QPushButton>(chart, QStringLiteral("cmdResultX_2"))->isEnabled());

        chart.Results->tabSSTab2->setCurrentIndex(1);
        auto* ultra = find<FlexGrid>(chart, QStringLiteral("mshflexUltra"));
        clickCell(ultra, 1, 1);
        QCOMPARE(find<QLabel>(chart, QStringLiteral("lblXrayInfo_14"))->text(), QStringLiteral("NEW EXAM"));
        QCOMPARE(find<QTextEdit>(chart, QStringLiteral("txtUltraInterp"))->toPlainText(), QString());
        // View is armed although no reading is shown, since the row itself is a real result.
        QVERIFY(find<QPushButton>(chart, QStringLiteral("cmdResultU_2"))->isEnabled());
        m_session.messages->verifyDone();
    }

    // Each opening of a patient fetches every page once more, the women's
    // center and MRI pages included; choosing a page again fetches nothing.
    void everyOpeningReloadsEveryPage()
    {
        setSwitch(QStringLiteral("EnableWCResult"));
        gSettings->LoadParameters();
        frmFinal& chart = openChart(QStringLiteral("A1"));
        QTabWidget* tabs = chart.Results->tabSSTab2;
        // Forgets what the opening itself fetched, so that loads() holds just what the tab changes
        // below cause.
        chart.Results->clearLoads();
        // Six changes of tab but three fetches: the second 1, 10, 9 finds those pages already
        // loaded and adds nothing to the list.
        for (int tab : {1, 10, 9, 1, 10, 9})
            tabs->setCurrentIndex(tab);
        QCOMPARE(chart.Results->loads(), (QList<int>{1, 10, 9}));
        tabs->setCurrentIndex(0);
        // Marks the pages for a new fetch without opening another patient. Pages 10 and 9 were
        // fetched above and must now be fetched once more; page 3 has not been shown here yet.
        pgChartResults::Set_ReloadMarks();
        chart.Results->clearLoads();
        // The log is cleared after the marks are set, so the three numbers expected below come
        // from these three changes alone.
        for (int tab : {10, 9, 3})
            tabs->setCurrentIndex(tab);
        QCOMPARE(chart.Results->loads(), (QList<int>{10, 9, 3}));
    }

    // Rows keep their order and get their section's colour; an unknown
    // spelling (MICROBIOLOGY) keeps the grid's own.
    void labPageListsAndColours()
    {
        lab(QStringLiteral("A1"), QStringLiteral("L-1"), QStringLiteral("CS-1"), QStringLiteral("LB01"), QStringLiteral("POTASSIUM"),
            QStringLiteral("BLOOD CHEMISTRY"), QStringLiteral("6.9"), QStringLiteral("H"), at(2024, 3, 2, 8));
        lab(QStringLiteral("A1"), QStringLiteral("L-2"), QStringLiteral("CS-1"), QStringLiteral("LB02"), QStringLiteral("HEMOGLOBIN"),
            QStringLiteral("HEMATOLOGY"), QStringLiteral("120"), QString(), at(2024, 3, 2, 9));
        lab(QStringLiteral("A1"), QStringLiteral("L-3"), QStringLiteral("CS-2"), QStringLiteral("LB03"), QStringLiteral("CULTURE"),
            QStringLiteral("MICROBIOLOGY"), QStringLiteral("NO GROWTH"), QString(), at(2024, 3, 2, 10));
        lab(QStringLiteral("A2"), QStringLiteral("L-9"), QStringLiteral("CS-9"), QStringLiteral("LB01"), QStringLiteral("POTASSIUM"),
            QStringLiteral("BLOOD CHEMISTRY"), QStringLiteral("4.0"), QString(), at(2024, 3, 2, 8));
        frmFinal& chart = openChart(QStringLiteral("A1"));
        chart.Results->tabSSTab2->setCurrentIndex(3);
        FlexGrid* g = chart.Results->mshflexLab;
        // Two results of slip CS-1 and one of CS-2, by time of result. L-9 has the same exam and
        // time as L-1 but belongs to A2 and must be missing.
        QCOMPARE(rowsOf(g, 1, 6), (QStringList{"L-1|03/02/2024 08:00 AM|LB01|POTASSIUM|BLOOD CHEMISTRY|CS-1", "L-2|03/02/2024 09:00 AM|LB02|HEMOGLOBIN|HEMATOLOGY|CS-1", "L-3|03/02/2024 10:00 AM|LB03|CULTURE|MICROBIOLOGY|CS-2"}));
        // The colour is checked in column 1 for one row and in column 6 for the next, so a page
        // that painted just one column would fail.
        QCOMPARE(g->CellBackColor(1, 1), QColor(255, 192, 192));
        QCOMPARE(g->CellBackColor(2, 6), QColor(255, 128, 128));
        QVERIFY(g->CellBackColor(3, 1) != QColor(128, 255, 128));
        QVERIFY(g->isEnabled());
        // Rows are listed and the grid can be used, but the view per exam waits until a row has
        // been chosen.
        QVERIFY(!chart.Results->cmdLabView[0]->isEnabled());
    }

    // The table: a heading per section, one row per exam with its normal
    // values, one column per day (two results of a day in one cell), empty
    // days hidden; the toggle switches between list and table.
    void labTable()
    {
        // Shortens the calls below. The exam code is the first four letters of the name, so
        // POTASSIUM gets "POTA", which is looked for again in the table's last column.
        auto add = [](const char* exam, const char* section, const char* result, const QDateTime& when) {
            lab(QStringLiteral("A1"), QStringLiteral("L-1"), QStringLiteral("CS-1"), QString::fromLatin1(exam).left(4),
                QString::fromLatin1(exam), QString::fromLatin1(section), QString::fromLatin1(result), QString(), when);
        };
        // The results lie on 30 March and 1 April, so 31 March is a day inside the range with no
        // result. Both POTASSIUM results fall on 30 March, at 08:00 and 14:00.
        add("HEMOGLOBIN", "HEMATOLOGY", "120", at(2025, 3, 30, 8));
        add("HEMOGLOBIN", "HEMATOLOGY", "118", at(2025, 4, 1, 8));
        add("PLATELETS", "HEMATOLOGY", "250", at(2025, 3, 30, 9));
        add("POTASSIUM", "BLOOD CHEMISTRY", "5.1", at(2025, 3, 30, 8));
        add("POTASSIUM", "BLOOD CHEMISTRY", "5.3", at(2025, 3, 30, 14));
        frmFinal& chart = openChart(QStringLiteral("A1"));
        chart.Results->tabSSTab2->setCurrentIndex(3);
        FlexGrid* t = chart.Results->mshflexLabTabular;
        // Three fixed columns and three days. Column 0 has the section or exam and column 1 the
        // normal values, columns 2 to 4 stand for 30 March, 31 March and 1 April, and column 5 has
        // the exam code.
        QCOMPARE(t->Cols(), 3 + 3);
        // Sections come in alphabetical order and so do the exams within them, though the rows
        // were stored differently. An exam is set in by one blank and a section is not. The two
        // potassium results share a cell as "5.1, 5.3", earliest first.
        QCOMPARE(rowsOf(t, 0, 4), (QStringList{"BLOOD CHEMISTRY||||", " POTASSIUM|3.5 - 5.1|5.1, 5.3||", "HEMATOLOGY||||", " HEMOGLOBIN|3.5 - 5.1|120||118", " PLATELETS|3.5 - 5.1|250||"}));
        QCOMPARE(t->TextMatrix(0, 2), QStringLiteral("03/30/25"));
        QCOMPARE(t->TextMatrix(0, 4), QStringLiteral("04/01/25"));
        // Column 3 is 31 March, which has no result. Column 5 is hidden for another reason: it
        // keeps the exam codes.
        QVERIFY(t->isColumnHidden(3));
        QVERIFY(t->isColumnHidden(5));
        QCOMPARE(t->TextMatrix(2, 5), QStringLiteral("POTA"));

        // isHidden() tells whether the widget itself was hidden and does not depend on its parents
        // being on the screen, as isVisible() would.
        QVERIFY(t->isHidden());
        press(chart.window(), QStringLiteral("cmdTabular"));
        QVERIFY(!t->isHidden());
        QVERIFY(chart.Results->mshflexLab->isHidden());
        QCOMPARE(chart.Results->cmdTabular->text(), QStringLiteral("View Complete List"));
        QVERIFY(!chart.Results->cmdLabView[0]->isEnabled());
        press(chart.window(), QStringLiteral("cmdTabular"));
        QVERIFY(t->isHidden());
        // Going back to the list enables the view per exam, though this test never clicked a row.
        QVERIFY(chart.Results->cmdLabView[0]->isEnabled());
    }

    // Sections and exams are ordered without regard to case, as the
    // hospital's server compares text.
    void labTableIgnoresCase()
    {
        const QDateTime when = at(2025, 3, 30, 8);
        // One date for the three results gives a single day column, so the rows can be compared
        // over columns 0 to 2.
        lab(QStringLiteral("A1"), QStringLiteral("L-1"), QStringLiteral("CS-1"), QStringLiteral("HGB"), QStringLiteral("HEMOGLOBIN"),
            QStringLiteral("HEMATOLOGY"), QStringLiteral("120"), QString(), when);
        lab(QStringLiteral("A1"), QStringLiteral("L-1"), QStringLiteral("CS-1"), QStringLiteral("K"), QStringLiteral("POTASSIUM"),
            QStringLiteral("blood chemistry"), QStringLiteral("5.1"), QString(), when);
        lab(QStringLiteral("A1"), QStringLiteral("L-1"), QStringLiteral("CS-1"), QStringLiteral("ALB"), QStringLiteral("albumin"),
            QStringLiteral("blood chemistry"), QStringLiteral("40"), QString(), when);
        frmFinal& chart = openChart(QStringLiteral("A1"));
        chart.Results->tabSSTab2->setCurrentIndex(3);
        // Compared by character code, capitals come first: HEMATOLOGY would stand above "blood
        // chemistry" and POTASSIUM above albumin. The expected order is the other way round, and
        // the spellings stay as they were stored.
        QCOMPARE(rowsOf(chart.Results->mshflexLabTabular, 0, 2),
                 (QStringList{"blood chemistry||", " albumin|3.5 - 5.1|40", " POTASSIUM|3.5 - 5.1|5.1", "HEMATOLOGY||", " HEMOGLOBIN|3.5 - 5.1|120"}));
    }

    // The table prints plain, or for a period in the historical format
    // (which adds the period's results and those outside their normal
    // values); a cancelled period prints nothing.
    void labTablePrint_data()
    {
        QTest::addColumn<bool>("historical");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("plain") << false << false << "LABORATORY Result" << QStringList{"HEMOGLOBIN", "POTASSIUM", "SANTOS, ANA CRUZ"}
                               << QStringList{"HISTORICAL RESULTS", "OUTSIDE THE NORMAL VALUES"};
        QTest::newRow("historical") << true << false << "LABORATORY Tabular Result"
                                    << QStringList{"HISTORICAL RESULTS 03/30/2025 TO 03/31/2025", "OUTSIDE THE NORMAL VALUES"}
                                    << QStringList{};
        // An empty caption stands for no viewer at all, and the test then stops before it looks at
        // a report.
        QTest::newRow("period cancelled") << true << true << "" << QStringList{} << QStringList{};
    }
    void labTablePrint()
    {
        QFETCH(bool, historical);
        QFETCH(bool, cancel);
        QFETCH(QString, caption);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        if (historical)
            setSwitch(QStringLiteral("HistoricalUseLabFormat"));
        gSettings->LoadParameters();
        // The hemoglobin of 30 March lies inside the period chosen below, 30 to 31 March. The
        // potassium of 2 April lies after it and is also above its range: 6.1 against 3.5 - 5.1.
        lab(QStringLiteral("A1"), QStringLiteral("L-1"), QStringLiteral("CS-1"), QStringLiteral("HB"), QStringLiteral("HEMOGLOBIN"),
            QStringLiteral("HEMATOLOGY"), QStringLiteral("120"), QString(), at(2025, 3, 30, 8));
        lab(QStringLiteral("A1"), QStringLiteral("L-2"), QStringLiteral("CS-1"), QStringLiteral("K"), QStringLiteral("POTASSIUM"),
            QStringLiteral("BLOOD CHEMISTRY"), QStringLiteral("6.1"), QStringLiteral("H"), at(2025, 4, 2, 8));
        frmFinal& chart = openChart(QStringLiteral("A1"));
        chart.Results->tabSSTab2->setCurrentIndex(3);
        // The plain print asks for no period, so a dialog is scripted for the historical rows
        // alone.
        if (historical)
            m_session.messages->expectModal(QStringLiteral("frmReport"), [cancel](QDialog* d) {
                // The dates are filled in before either button, so the button pressed is the one
                // difference between the two historical rows.
                d->findChild<QDateEdit*>(QStringLiteral("dtpFrom"))->setDate(QDate(2025, 3, 30));
                d->findChild<QDateEdit*>(QStringLiteral("dtpTo"))->setDate(QDate(2025, 3, 31));
                d->findChild<QPushButton*>(cancel ? QStringLiteral("cmdOption_1") : QStringLiteral("cmdOption_0"))->click();
                // Rejected is returned even when cmdOption_0 was pressed, and that row still
                // expects its report. So the button's click decides about the print, not this
                // value.
                return int(QDialog::Rejected);
            });
        press(chart.window(), QStringLiteral("cmdPrintTab"));
        m_session.messages->verifyDone();
        QString shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("frmReportViewer"))
                shown = w->windowTitle();
        // Without a viewer `shown` stays a null string, which compares equal to the empty caption
        // of the cancelled row.
        QCOMPARE(shown, caption);
        if (caption.isEmpty())
            return;
        const QString text = gReport->toText();
        for (const QString& p : present)
            QVERIFY2(text.contains(p), qPrintable(p + QStringLiteral("\n") + text));
        for (const QString& a : absent)
            QVERIFY2(!text.contains(a), qPrintable(a));
        if (historical) {
            // The period's part holds the hemoglobin of 03/30 but not the later potassium.
            const QString period = text.mid(text.indexOf(QStringLiteral("HISTORICAL RESULTS")));
            QVERIFY(period.contains(QStringLiteral("HEMOGLOBIN")));
            // Looks no further than "OUTSIDE", so that a potassium named in the part about
            // abnormal values does not count as one in the period.
            QVERIFY(!period.mid(0, period.indexOf(QStringLiteral("OUTSIDE"))).contains(QStringLiteral("POTASSIUM")));
        }
    }

    // A result listed without its first field keeps its own row: the next
    // result goes below it instead of over it.
    void resultWithoutFirstFieldKeepsItsRow_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("X-ray") << 0;
        QTest::newRow("laboratory") << 3;
    }
    // Runs the same check on two pages that fill their grids from different tables. The result
    // without a request number is stored with the earlier date, so that another result follows it.
    void resultWithoutFirstFieldKeepsItsRow()
    {
        QFETCH(int, page);
        FlexGrid* g = nullptr;
        if (page == 3) {
            lab(QStringLiteral("A1"), QString(), QStringLiteral("CS-1"), QStringLiteral("LB01"), QStringLiteral("POTASSIUM"),
                QStringLiteral("BLOOD CHEMISTRY"), QStringLiteral("4.1"), QString(), at(2024, 3, 2, 8));
            lab(QStringLiteral("A1"), QStringLiteral("L-2"), QStringLiteral("CS-2"), QStringLiteral("LB02"), QStringLiteral("HEMOGLOBIN"),
                QStringLiteral("HEMATOLOGY"), QStringLiteral("120"), QString(), at(2024, 3, 3, 9));
        } else {
            // The item code is left to its default, an empty string, as the X-ray page is checked
            // here for its rows alone.
            radiology(pageNames(QStringLiteral("X-ray")).table, QStringLiteral("A1"), QString(), QStringLiteral("FIRST EXAM"),
                      at(2024, 3, 2, 9), QStringLiteral("R1"), QStringLiteral("Plain reading"));
            radiology(pageNames(QStringLiteral("X-ray")).table, QStringLiteral("A1"), QStringLiteral("R-2"), QStringLiteral("SECOND EXAM"),
                      at(2024, 3, 3, 9), QStringLiteral("R1"), QStringLiteral("Plain reading"));
        }
        frmFinal& chart = openChart(QStringLiteral("A1"));
        chart.Results->tabSSTab2->setCurrentIndex(page);
        g = page == 3 ? chart.Results->mshflexLab : find<FlexGrid>(chart, pageNames(QStringLiteral("X-ray")).grid);
        // The heading and two results. Had the second result been written over the first, there
        // would be two rows.
        QCOMPARE(g->Rows(), 3);
        QStringList firstFields{g->TextMatrix(1, 1), g->TextMatrix(2, 1)};
        // Sorting makes the check independent of which result is listed first: the empty string
        // sorts before "L-2" or "R-2".
        firstFields.sort();
        QCOMPARE(firstFields, (QStringList{QString(), page == 3 ? QStringLiteral("L-2") : QStringLiteral("R-2")}));
    }

    // hospital() admits A2 but no laboratory row is stored for it. The list then keeps its heading
    // and one blank row, and both the grid and its buttons are disabled, so no viewer can be
    // opened on a row that has no result.
    void labPageWithoutResults()
    {
        frmFinal& chart = openChart(QStringLiteral("A2"));
        chart.Results->tabSSTab2->setCurrentIndex(3);
        QCOMPARE(chart.Results->mshflexLab->Rows(), 2);
        QVERIFY(!chart.Results->mshflexLab->isEnabled());
        QVERIFY(!chart.Results->cmdLabView[0]->isEnabled());
        QVERIFY(!chart.Results->cmdLabView[1]->isEnabled());
        QVERIFY(!chart.Results->cmdTabular->isEnabled());
        QCOMPARE(chart.Results->mshflexLabTabular->Rows(), 3);
    }

    // Per exam the viewer shows the request's lines, per charge slip every
    // line of the slip; the settings decide whether it may print.
    void labViewer_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("alreadyPrinted");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("canPrint");
        // In alphabetical order because labViewer() sorts the names it reads from the viewer; the
        // order inside the viewer is not checked.
        const QStringList exam{"POTASSIUM"}, slip{"HEMOGLOBIN", "POTASSIUM"};
        QTest::newRow("per exam") << "cmdLabView_0"
                                  << "XQ"
                                  << "" << false << exam << true;
        QTest::newRow("per charge slip") << "cmdLabView_1"
                                         << "XQ"
                                         << "" << false << slip << true;
        // This row and the next differ in the client code alone: under the same setting TAVO may
        // not print and XQ may.
        QTest::newRow("lab print disabled, TAVO") << "cmdLabView_0"
                                                  << "TAVO"
                                                  << "ORDisableLabPrintResult" << false << exam << false;
        QTest::newRow("lab print disabled, other client") << "cmdLabView_0"
                                                          << "XQ"
                                                          << "ORDisableLabPrintResult" << false << exam << true;
        // This row and the next differ in alreadyPrinted alone: under the one-time setting the
        // first print is allowed and another is not.
        QTest::newRow("one-time print, TAVO, printed") << "cmdLabView_0"
                                                       << "TAVO"
                                                       << "OROneTimeResultPrint" << true << exam << false;
        QTest::newRow("one-time print, TAVO, not printed") << "cmdLabView_0"
                                                           << "TAVO"
                                                           << "OROneTimeResultPrint" << false << exam << true;
    }
    void labViewer()
    {
        QFETCH(QString, button);
        QFETCH(QString, client);
        QFETCH(QString, setting);
        QFETCH(bool, alreadyPrinted);
        QFETCH(QStringList, shown);
        QFETCH(bool, canPrint);
        gHospitalCode = client;
        // An empty name means that no switch is stored. The client code and the switch are both
        // set before the settings are loaded and the chart is opened.
        if (!setting.isEmpty())
            setSwitch(setting);
        gSettings->LoadParameters();
        // Two requests, L-1 and L-2, under one charge slip. The view per exam on row 1 must
        // therefore show POTASSIUM alone, and the view per slip both exams.
        lab(QStringLiteral("A1"), QStringLiteral("L-1"), QStringLiteral("CS-1"), QStringLiteral("LB01"), QStringLiteral("POTASSIUM"),
            QStringLiteral("BLOOD CHEMISTRY"), QStringLiteral("6.9"), QStringLiteral("H"), at(2024, 3, 2, 8));
        lab(QStringLiteral("A1"), QStringLiteral("L-2"), QStringLiteral("CS-1"), QStringLiteral("LB02"), QStringLiteral("HEMOGLOBIN"),
            QStringLiteral("HEMATOLOGY"), QStringLiteral("120"), QString(), at(2024, 3, 2, 9));
        // The log entry is for L-1, the request of the row clicked below, so it is this result
        // that counts as printed.
        if (alreadyPrinted)
            db().execute(QStringLiteral("INSERT INTO LABORATORY..TBLABLOGBOOK (RequestNum, PrintedByStation) VALUES ('L-1', 'Y')"));
        frmFinal& chart = openChart(QStringLiteral("A1"));
        chart.Results->tabSSTab2->setCurrentIndex(3);
        clickCell(chart.Results->mshflexLab, 1, 1);
        QStringList exams;
        bool printable = false;
        QString flag;
        // The handler gathers what the dialog shows and closes it. The comparisons come after
        // press(), where a failing QCOMPARE can leave the test function itself and not just the
        // handler.
        m_session.messages->expectModal(QStringLiteral("frmLabResultViewer"), [&](QDialog* dlg) {
            auto* g = dlg->findChild<FlexGrid*>(QStringLiteral("grdResults"));
            for (int r = 1; r < g->Rows(); ++r)
                exams << g->TextMatrix(r, 0);
            exams.sort();
            flag = g->TextMatrix(1, 4);
            printable = dlg->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->isEnabled();
            return int(QDialog::Rejected);
        });
        press(chart.window(), button);
        m_session.messages->verifyDone();
        QCOMPARE(exams, shown);
        QCOMPARE(printable, canPrint);
    }

    // "Per ChargeSlip" shows the slip of the row chosen now: moving to
    // another row with the keys, or reloading the page, leaves no earlier
    // row's slip behind.
    void labViewerFollowsTheCurrentRow()
    {
        // Two results under different slips, so the slip shown by the viewer tells which row it
        // was opened for.
        lab(QStringLiteral("A1"), QStringLiteral("L-1"), QStringLiteral("CS-1"), QStringLiteral("LB01"), QStringLiteral("POTASSIUM"),
            QStringLiteral("BLOOD CHEMISTRY"), QStringLiteral("4.1"), QString(), at(2024, 3, 2, 8));
        lab(QStringLiteral("A1"), QStringLiteral("L-2"), QStringLiteral("CS-2"), QStringLiteral("LB02"), QStringLiteral("HEMOGLOBIN"),
            QStringLiteral("HEMATOLOGY"), QStringLiteral("120"), QString(), at(2024, 3, 3, 9));
        frmFinal& chart = openChart(QStringLiteral("A1"));
        chart.Results->tabSSTab2->setCurrentIndex(3);
        FlexGrid* g = chart.Results->mshflexLab;
        QCOMPARE(g->Rows(), 3);
        clickCell(g, 1, 1);
        const QString clicked = g->TextMatrix(1, 6);
        // Moves the current row without a click. A page that remembered the slip from the last
        // click would now open CS of the first row.
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(g->Row(), 2);
        const QString current = g->TextMatrix(2, 6);
        // Guards the test itself: with equal slips the comparisons below would pass whichever row
        // was used.
        QVERIFY(current != clicked);
        QString shown;
        // Each press that opens the viewer needs an expectation of its own, so this is called
        // before both. `shown` is captured by reference and outlives the handlers, which run
        // during press().
        auto expectViewer = [&] {
            m_session.messages->expectModal(QStringLiteral("frmLabResultViewer"), [&](QDialog* dlg) {
                shown = dlg->findChild<QLabel*>(QStringLiteral("lblInfo_5"))->text();
                return int(QDialog::Rejected);
            });
        };
        expectViewer();
        press(chart.window(), QStringLiteral("cmdLabView_1"));
        m_session.messages->verifyDone();
        QCOMPARE(shown, current);

        // Reloads the page. The slip button is disabled afterwards, which shows that the earlier
        // choice was dropped with the old rows.
        press(chart.window(), QStringLiteral("cmdExitResultL_1"));
        QVERIFY(!chart.Results->cmdLabView[1]->isEnabled());
        // Row 2 is made current from code, with no click. Going to the table and back is then the
        // way the slip button becomes usable again, and it must use the row that is current now.
        g->setRow(2);
        press(chart.window(), QStringLiteral("cmdTabular"));
        press(chart.window(), QStringLiteral("cmdTabular"));
        expectViewer();
        press(chart.window(), QStringLiteral("cmdLabView_1"));
        m_session.messages->verifyDone();
        // `shown` already held this value from the first viewer, so the verifyDone() just before
        // is what proves that a second viewer opened.
        QCOMPARE(shown, current);
    }
};

QTEST_MAIN(TestChartResults)
#include "test_chartresults.moc"
