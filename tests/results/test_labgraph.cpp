// The laboratory table's printed forms: an exam's graph (the report draws
// the exam's results as a chart and lists them), opened from the exam's row
// of the table, and the historical print limited to the exam chosen in the
// exam selection dialog.
#include "chart/chart_fixture.h"
#include "chart/frmFinal.h"
#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "platform/reports/report.h"
#include "platform/ui/flexgrid.h"
#include "results/frmSelectLabExam.h"
#include "results/pgChartResults.h"
#include "results_chart.h"
#include "results_fixture.h"
#include "shared/clsSettings.h"
#include "shared/frmReportViewer.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/testdb.h"
#include "support/testuser.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace resultsfixture;
using ui::press;

namespace {

// Only the admission, the result and the time vary. The exam code K is the one graphFromRows
// passes to the report and the selection dialog's test types in. The result is text, so a remark
// like HEMOLYZED is stored the same way as 4.0.
void potassium(const QString& idNum, const char* result, const QDateTime& when)
{
    lab(idNum, QStringLiteral("L-K"), QStringLiteral("CS-1"), QStringLiteral("K"), QStringLiteral("POTASSIUM"),
        QStringLiteral("BLOOD CHEMISTRY"), QString::fromLatin1(result), QString(), when);
}

// Fixed to admission A1, so these rows are another exam of the same patient, not another
// patient's. Its own section, HEMATOLOGY, also gives the table a second heading row.
void hemoglobin(const char* result, const QDateTime& when)
{
    lab(QStringLiteral("A1"), QStringLiteral("L-H"), QStringLiteral("CS-1"), QStringLiteral("HB"), QStringLiteral("HEMOGLOBIN"),
        QStringLiteral("HEMATOLOGY"), QString::fromLatin1(result), QString(), when);
}

// Pixels of the chart's line colour (a clear blue) on a painted page.
int chartPixels(reports::Report& r)
{
    // The full page at 96 dots per inch, margins included, so that the image covers whatever part
    // of the page the chart is painted on.
    const QSizeF size = r.pageLayout().fullRectPixels(96).size();
    QImage page(size.toSize(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without the fill, leftovers could be counted as blue.
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read, so painting on the image is
        // finished by then.
        QPainter p(&page);
        r.paintPage(p, 0);
    }
    int n = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Blue must stand well above red, which leaves out paper and text: white (255, 255,
            // 255) would need blue above 335, and black or grey has equal parts. A pure blue (0,
            // 0, 255) counts. Green is not tested.
            if (c.blue() > 120 && c.blue() > c.red() + 80)
                ++n;
        }
    return n;
}

// Gives the text of the first open viewer that holds a report. The result is empty when there is
// no such viewer, and graphFromTheTable relies on that to show that nothing was opened.
QString shownViewerText()
{
    for (frmReportViewer* v : frmReportViewer::openViewers())
        if (v->report())
            return v->report()->toText();
    return QString();
}

} // namespace

// Qt Test runs each private slot as a test, once per row of its _data function, with init before
// and cleanup after each row. openLabPage stays outside the slots so that it isn't run as a test
// itself.
class TestLabGraph : public QObject {
    Q_OBJECT

    ChartSession m_session;
    // gCodeSearch points here from init to cleanup. The object belongs to the test class, so the
    // global must be cleared and never deleted.
    clsCodeSearch m_codeSearch;

    // Opens the results of admission A1, hospital number H1, and switches them to the tabular
    // laboratory view. Both callers store their results, and any settings, before calling this, so
    // the table is built from rows already there.
    frmFinal& openLabPage()
    {
        frmFinal& chart = openResults(QStringLiteral("A1"), QStringLiteral("H1"));
        // Tab indexes start at 0, so this is the fourth tab. It is selected before cmdTabular is
        // pressed.
        chart.Results->tabSSTab2->setCurrentIndex(3);
        press(chart.window(), QStringLiteral("cmdTabular"));
        return chart;
    }

private slots:
    void init()
    {
        m_session.start();
        gCodeSearch = &m_codeSearch;
    }
    void cleanup()
    {
        // The session is finished while gCodeSearch still points at a live object; the pointer is
        // cleared last.
        m_session.finish();
        gCodeSearch = nullptr;
    }

    // The graph of one exam of one admission: its numeric results drawn in
    // time order, every result listed; other exams and admissions stay out.
    void graphFromRows_data()
    {
        // The chart column is the line as printed in text, and drawn says whether blue pixels must
        // appear on the painted page. They are separate because toText and paintPage are two ways
        // out of the same report.
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QString>("chart");
        QTest::addColumn<bool>("drawn");
        // Results fall one day apart from March 30, so HEMOLYZED lands on April 1. It gives no
        // point in the expected chart line but must still be listed.
        QTest::newRow("numbers and a remark")
            << QStringList{"4.0", "5.3", "HEMOLYZED"}
            << "Chart: 03/30/25 08:00 AM = 4.0; 03/31/25 08:00 AM = 5.3" << true;
        QTest::newRow("one value") << QStringList{"4.4"} << "Chart: 03/30/25 08:00 AM = 4.4" << true;
        QTest::newRow("no number") << QStringList{"HEMOLYZED"} << "Chart: no values" << false;
    }
    void graphFromRows()
    {
        QFETCH(QStringList, results);
        QFETCH(QString, chart);
        QFETCH(bool, drawn);
        // Each result is one day after the one before it. The pointer from toLatin1() is valid
        // only until the end of this call, which is enough because potassium copies it into a
        // QString.
        for (int i = 0; i < results.size(); ++i)
            potassium(QStringLiteral("A1"), results[i].toLatin1().constData(), at(2025, 3, 30, 8).addDays(i));
        // A decoy: the same exam for admission A2, an hour after the first A1 result. If the query
        // ignored the admission, 9.9 would show up in the list and the chart.
        potassium(QStringLiteral("A2"), "9.9", at(2025, 3, 30, 9));
        hemoglobin("120", at(2025, 3, 30, 8));
        auto r = reports::Report::open(reports::templatePath(QStringLiteral("\\Reports\\LaboratoryResult_InTabularFormat_Graph.rpt")));
        r->setHospital(QStringLiteral("ST. BRIGID GENERAL HOSPITAL"), QStringLiteral("12 MABINI ST."));
        // Parameters are given by position: the admission first, then the exam code.
        r->setParameters({QStringLiteral("A1"), QStringLiteral("K")});
        const QString text = r->toText();
        for (const QString& part : {QStringLiteral("LABORATORY RESULT GRAPH"), QStringLiteral("Patient: SANTOS, ANA CRUZ"),
                                    QStringLiteral("Examination: POTASSIUM | Normal Values: 3.5 - 5.1 mmol/L"), chart})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral("\n") + text));
        // Each listed result carries its unit after a bar. The heading's "3.5 - 5.1 mmol/L" has no
        // bar right before the unit, so it isn't counted, and three results must give exactly
        // three matches, the remark included.
        QCOMPARE(text.count(QStringLiteral("| mmol/L")), results.size());
        QVERIFY(!text.contains(QStringLiteral("9.9")));
        QVERIFY(!text.contains(QStringLiteral("HEMOGLOBIN")));
        const int pixels = chartPixels(*r);
        // With nothing to draw not a single blue pixel is allowed; otherwise more than ten are
        // needed, so a few stray pixels don't pass for a chart. The single value 4.4 must be
        // visible too, though it has no second point to join to.
        QVERIFY2(drawn ? pixels > 10 : pixels == 0, qPrintable(QString::number(pixels)));
    }

    // A chart line in a group header draws that group's rows only; a chart
    // line without its label and value is refused when the template is read.
    void chartLinePerGroup()
    {
        potassium(QStringLiteral("A1"), "4.0", at(2025, 3, 30, 8));
        potassium(QStringLiteral("A1"), "5.3", at(2025, 3, 31, 8));
        hemoglobin("120", at(2025, 3, 30, 8));
        // The start of the template is shared by the valid and the refused version, so the chart
        // line is their only difference. Ordering by ExamName first keeps the rows of a group
        // together, and ResultDate then puts each chart's points in time order.
        const QString head = QStringLiteral("params IdNum\nquery\n  select ExamName, ResultDate, Result from LABORATORY..tbLabResults"
                                            " where IdNum = {IdNum} order by ExamName, ResultDate\ngroup by ExamName\ngroup header\n"
                                            "  bold | {ExamName}\n");
        auto r = reports::Report::fromText(head + QStringLiteral("  chart | {ResultDate:mm/dd} | {Result}\n"));
        r->setParameters({QStringLiteral("A1")});
        // The whole text is compared, so a point in the wrong group fails. HEMOGLOBIN sorts first
        // and gets only its 120; POTASSIUM gets 4.0 and 5.3.
        QCOMPARE(r->toText(), QStringLiteral("HEMOGLOBIN\nChart: 03/30 = 120\nPOTASSIUM\nChart: 03/30 = 4.0; 03/31 = 5.3"));
        try {
            // The exception is expected from fromText itself, before any parameters are set or
            // rows read. If nothing is thrown, QFAIL on the next line ends the test as failed.
            reports::Report::fromText(head + QStringLiteral("  chart | {Result}\n"));
            QFAIL("a chart line without a label was read");
        } catch (const reports::ReportError& e) {
            // Checking the wording keeps some other template error, such as a mistake in the
            // shared start, from passing as the refusal meant here.
            QVERIFY2(QString::fromStdString(e.what()).contains(QStringLiteral("a chart is")), e.what());
        }
    }

    // A click on an exam's row of the table asks, then opens its graph in a
    // viewer; headings and a "No" open nothing.
    void graphFromTheTable_data()
    {
        // Grid rows are counted with the header as row 0: 1 is BLOOD CHEMISTRY, 2 POTASSIUM, 3
        // HEMATOLOGY and 4 HEMOGLOBIN. An empty exam means that no viewer may open.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("exam");
        QTest::newRow("exam, yes") << 2 << true << int(vbYes) << "Examination: POTASSIUM";
        QTest::newRow("other exam, yes") << 4 << true << int(vbYes) << "Examination: HEMOGLOBIN";
        QTest::newRow("exam, no") << 2 << true << int(vbNo) << "";
        // The answer in this row is never used, since asked is false and no question is expected.
        QTest::newRow("section heading") << 1 << false << int(vbYes) << "";
    }
    void graphFromTheTable()
    {
        QFETCH(int, row);
        QFETCH(bool, asked);
        QFETCH(int, answer);
        QFETCH(QString, exam);
        potassium(QStringLiteral("A1"), "4.0", at(2025, 3, 30, 8));
        potassium(QStringLiteral("A1"), "5.3", at(2025, 3, 31, 8));
        hemoglobin("120", at(2025, 3, 30, 8));
        frmFinal& chart = openLabPage();
        FlexGrid* t = chart.Results->mshflexLabTabular;
        // Pins the row layout that the row numbers of the data depend on. If the sections came in
        // another order, this fails before a wrong row is clicked.
        QCOMPARE(rowsOf(t, 0, 0), (QStringList{"BLOOD CHEMISTRY", " POTASSIUM", "HEMATOLOGY", " HEMOGLOBIN"}));
        // The expected question and its answer must be in place before the click, because the
        // message comes up while the click is being handled.
        if (asked)
            m_session.messages->expect(QStringLiteral("View Graph?"), QStringLiteral("Confirmation"), vbYesNo + vbQuestion, answer);
        clickCell(t, row, 2); // a day's cell: the name and normal values are fixed columns
        m_session.messages->verifyDone();
        const QString text = shownViewerText();
        // Covers both the "No" answer and the section heading: neither may leave a viewer with a
        // report open.
        if (exam.isEmpty()) {
            QVERIFY(text.isEmpty());
            return;
        }
        QVERIFY2(text.contains(exam), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Chart: ")), qPrintable(text));
    }

    // With the historical format and the exam selection on, the period's
    // part of the print holds only the exam chosen in the dialog (found by
    // its code), or every exam with "View All Exams"; the dialog stays for
    // another print until it is cancelled.
    void examSelectionFeedsTheHistoricalPrint()
    {
        // Both switches are set before LoadParameters, and the page is opened after it, so the
        // chart works with the settings as changed here.
        setSwitch(QStringLiteral("HistoricalUseLabFormat"));
        setSwitch(QStringLiteral("LabTabularSelection"));
        gSettings->LoadParameters();
        // The dialog needs these exam records to turn a typed code into a name: K must bring up
        // POTASSIUM in txtExam.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExam (LabExamID, Description, LabSectionID) VALUES"
                                    " ('K', 'POTASSIUM', 'BC'), ('HB', 'HEMOGLOBIN', 'HE')"));
        potassium(QStringLiteral("A1"), "4.0", at(2025, 3, 30, 8));
        hemoglobin("120", at(2025, 3, 30, 9));
        frmFinal& chart = openLabPage();

        // Cuts out the part from the period's heading up to the next heading, so that an exam
        // named elsewhere in the print doesn't affect the checks. If the second heading is
        // missing, indexOf gives -1 and left returns everything to the end.
        auto period = [](const QString& text) {
            const QString part = text.mid(text.indexOf(QStringLiteral("HISTORICAL RESULTS")));
            return part.left(part.indexOf(QStringLiteral("OUTSIDE THE NORMAL VALUES")));
        };
        QStringList prints;
        // Prepares for one print dialog, so it is called once before each press of cmdView. The
        // text is taken while the dialog is open, and Rejected closes it again.
        auto expectPrint = [&] {
            m_session.messages->expectModal(QStringLiteral("frmReportMedicationsheet"), [&prints](QDialog* dlg) {
                // A missing report gives an empty text rather than a crash; the checks on the
                // print then fail with a readable message. The window title is appended so that it
                // can be checked later, when the dialog is gone.
                prints << (gReport ? gReport->toText() : QString()) + QStringLiteral("\n[caption] ") + dlg->windowTitle();
                return int(QDialog::Rejected);
            });
        };
        QString examShown;
        bool codeLocked = false;
        // Both dialog handlers are registered before cmdPrintTab is pressed, because that press
        // doesn't return until the modal dialogs it opens are closed. The dates chosen here give
        // the heading "03/30/2025 TO 03/31/2025".
        m_session.messages->expectModal(QStringLiteral("frmReport"), [](QDialog* d) {
            d->findChild<QDateEdit*>(QStringLiteral("dtpFrom"))->setDate(QDate(2025, 3, 30));
            d->findChild<QDateEdit*>(QStringLiteral("dtpTo"))->setDate(QDate(2025, 3, 31));
            d->findChild<QPushButton*>(QStringLiteral("cmdOption_0"))->click();
            return int(QDialog::Rejected);
        });
        // One visit to the dialog makes two prints, the first for the code K and the second for
        // all exams, which shows that printing leaves it open. What the fields show is copied to
        // outer variables and checked after the dialog has closed.
        m_session.messages->expectModal(QStringLiteral("frmSelectLabExam"), [&](QDialog* d) {
                              QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtCode")), QStringLiteral("K"));
                              press(d, QStringLiteral("cmdSearchExam"));
                              examShown = d->findChild<QLineEdit*>(QStringLiteral("txtExam"))->text();
                              // Registered from within this handler, just before the press on
                              // cmdView that opens the print on top of the selection dialog.
                              expectPrint();
                              press(d, QStringLiteral("cmdView"));
                              auto* all = d->findChild<QCheckBox*>(QStringLiteral("chkAllExams"));
                              // Clicks near the left edge, on the box itself. The default is the
                              // widget's centre, which can fall beyond the label of a wide check
                              // box and then changes nothing.
                              QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(8, all->height() / 2));
                              // Ticking "View All Exams" must both disable the code field and
                              // empty it, so the K typed earlier can't limit the second print.
                              codeLocked = !d->findChild<QLineEdit*>(QStringLiteral("txtCode"))->isEnabled()
                                  && d->findChild<QLineEdit*>(QStringLiteral("txtCode"))->text().isEmpty();
                              expectPrint();
                              press(d, QStringLiteral("cmdView"));
                              press(d, QStringLiteral("cmdCancel"));
                              return int(QDialog::Rejected);
                          })
            .withTitle(QStringLiteral("Select Laboratory Exam"));
        press(chart.window(), QStringLiteral("cmdPrintTab"));
        m_session.messages->verifyDone();

        QCOMPARE(examShown, QStringLiteral("POTASSIUM"));
        QVERIFY(codeLocked);
        // Exactly two prints: prints[0] is limited to POTASSIUM, and prints[1] holds both exams.
        // HEMOGLOBIN has a result inside the same period, so its absence from the first print
        // comes from the choice of exam and not from the dates.
        QCOMPARE(prints.size(), 2);
        QVERIFY2(prints[0].contains(QStringLiteral("[caption] LABORATORY Tabular Result")), qPrintable(prints[0]));
        QVERIFY2(prints[0].contains(QStringLiteral("HISTORICAL RESULTS 03/30/2025 TO 03/31/2025")), qPrintable(prints[0]));
        QVERIFY2(period(prints[0]).contains(QStringLiteral("POTASSIUM")), qPrintable(prints[0]));
        QVERIFY2(!period(prints[0]).contains(QStringLiteral("HEMOGLOBIN")), qPrintable(prints[0]));
        QVERIFY2(period(prints[1]).contains(QStringLiteral("POTASSIUM")), qPrintable(prints[1]));
        QVERIFY2(period(prints[1]).contains(QStringLiteral("HEMOGLOBIN")), qPrintable(prints[1]));
        QVERIFY(!form<frmSelectLabExam>().isLoaded());
        // The dialog's object can still be reached after it is unloaded, and keeps the hospital
        // number of the chart it was opened from.
        QCOMPARE(form<frmSelectLabExam>().HospNo, QStringLiteral("H1"));
    }
};

// Supplies main() with a QApplication, which the windows need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLabGraph)
#include "test_labgraph.moc"
