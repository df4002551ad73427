// The rehabilitation, nuclear, pulmonary and neurology pages of the chart's
// results: each lists the admission's results in their order and shows the
// chosen one; Refresh reloads; the pulmonary and neurology View buttons open
// the ABG, EEG and EMG-NCV reports of the chosen row.
#include "chart/chart_fixture.h"
#include "chart/frmFinal.h"
#include "platform/ui/flexgrid.h"
#include "results/pgChartResults.h"
#include "results_chart.h"
#include "results_fixture.h"
#include "results_viewers.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/testdb.h"
#include "support/testowner.h"
#include "support/testuser.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <memory>

using namespace resultsfixture;
using resultsviewers::shownForms;
using ui::press;

// Every test follows the same path: it writes its rows, opens the chart on one page through
// openPage, clicks a row, presses a button, and then compares the grid, the boxes or the viewers
// that were shown. Rows have to be in the database before openPage, because the tests expect them
// in the list without pressing Refresh. m_session carries the chart's setup and the message script
// from init to cleanup, and verifyDone at the end of a test settles that script.
class TestResultPages : public QObject {
    Q_OBJECT

    ChartSession m_session;

    // Opens the results for admission A1 of hospital number H1 and brings up the page with the
    // given tab index. The tests use 5 for rehabilitation, 6 for nuclear, 7 for pulmonary and 8
    // for neurology. Rows written for admission A2 are there to prove that the page leaves them
    // out.
    frmFinal& openPage(int tab)
    {
        frmFinal& chart = openResults(QStringLiteral("A1"), QStringLiteral("H1"), true);
        offerPage(chart, tab);
        return chart;
    }
    // Writes one blood gas result and its two measured values, tied together by the request
    // number. The form type is stored exactly as given, blanks included, because pulmonaryView
    // depends on the difference between "A" and "A ".
    void pulmo(const QString& request, const QString& idNum, const QString& formType, int day)
    {
        db().execute(QStringLiteral("INSERT INTO CARDIO..tbPulmoResult (RequestNum, IdNum, ExamName, TransDate, ResultDate, DoctorID,"
                                    " FormType, Interpretation) VALUES (?, ?, 'ARTERIAL BLOOD GAS', ?, ?, 'R1', ?, 'Respiratory alkalosis')"),
                     {request, idNum, at(2024, 3, day, 9), at(2024, 3, day, 10), formType});
        // The request is bound twice, once for each of the two rows this statement inserts.
        db().execute(QStringLiteral("INSERT INTO CARDIO..tbPulmoABG (RequestNum, SortOrder, Parameter, Result, Unit, NormalValue) VALUES"
                                    " (?, 1, 'pH', '7.49', '', '7.35 - 7.45'), (?, 2, 'pCO2', '29', 'mmHg', '35 - 45')"),
                     {request, request});
    }
    // Writes one study whose texts can be traced back to it: request E-1 gives the description
    // "STUDY E-1", and file F-1 gives "Findings of F-1" and "Impression of F-1". The values are
    // bound by position, so the file number appears three times in the list: for its own column,
    // the findings and the impression.
    void neuro(const QString& request, const QString& idNum, const QString& section, const QString& file, int day)
    {
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbNeuroResult (RequestNum, IdNum, HospNum, ItemCode, Description, RequestDate,"
                                    " ChargeSlip, Section, FileNumber, ResultDate, NeurologistID, Findings, Impression)"
                                    " VALUES (?, ?, 'H1', 'NE1', ?, ?, 'CS-1', ?, ?, ?, 'R1', 'Findings of ' || ?, 'Impression of ' || ?)"),
                     {request, idNum, QStringLiteral("STUDY ") + request, at(2024, 3, day, 9), section, file, at(2024, 3, day, 15), file,
                      file});
    }

private slots:
    void init()
    {
        m_session.start();
        // pulmonaryView looks for this address in the text of the report.
        gHospitalAddress = QStringLiteral("12 MABINI ST., PASIG");
    }
    void cleanup()
    {
        m_session.finish();
        // pulmonaryView sets this global to its client. Left in place, it would carry over into
        // the next test and change which report View opens there.
        gHospitalCode.clear();
    }

    // Rehabilitation lists the admission's results by date and shows the
    // chosen one's three texts; a text not written yet shows empty instead
    // of stopping the list.
    void rehabilitationPage()
    {
        // The later result is written first, so the expected list can only come from sorting by
        // date. F-2 has two NULL texts, and F-9 belongs to another admission and must not appear.
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPTResult (RefNum, RequestNum, IdNum, ExamName, ResultDate, Result,"
                                    " InitialEvaluation, Endorsement) VALUES"
                                    " ('F-2', 'Q-2', 'A1', 'AMBULATION', ?, 'Walked 30 m', NULL, NULL),"
                                    " ('F-1', 'Q-1', 'A1', 'CHEST PT', ?, 'Clearer', 'Productive cough', 'Continue'),"
                                    " ('F-9', 'Q-9', 'A2', 'OTHER', ?, 'x', 'y', 'z')"),
                     {at(2024, 3, 3, 9), at(2024, 3, 2, 9), at(2024, 3, 2, 9)});
        frmFinal& chart = openPage(5);
        FlexGrid* g = chart.Results->mshflexPT;
        // rowsOf joins columns 1 to 7 of each row with "|", so the two NULL texts of F-2 show up
        // as the two bare bars at its end.
        QCOMPARE(rowsOf(g, 1, 7), (QStringList{"F-1|Q-1|CHEST PT|03/02/2024 09:00 AM|Clearer|Productive cough|Continue", "F-2|Q-2|AMBULATION|03/03/2024 09:00 AM|Walked 30 m||"}));
        // The heading ends in a blank, and the comparison is exact, so the blank counts.
        QCOMPARE(g->TextMatrix(0, 6), QStringLiteral("INITIALEVALUATION "));
        clickCell(g, 1, 1);
        QCOMPARE(chart.Results->txtPT[1]->toPlainText(), QStringLiteral("Productive cough"));
        // Moving from a row with all three texts to one with a single text also shows that the
        // boxes are emptied: "Continue" from the first row must not linger in box 2.
        clickCell(g, 2, 1);
        QCOMPARE(chart.Results->txtPT[0]->toPlainText(), QStringLiteral("Walked 30 m"));
        QCOMPARE(chart.Results->txtPT[2]->toPlainText(), QString());
        m_session.messages->verifyDone();
    }

    // Nuclear lists and shows its results like the radiology pages; its
    // Refresh brings in what was read meanwhile.
    void nuclearPage()
    {
        db().execute(QStringLiteral("INSERT INTO RADIOLOGY..tbNuclearResult (RequestNum, IdNum, ExamName, TransDate, ResultDate, RadCode,"
                                    " Interpretation) VALUES ('N-1', 'A1', 'THYROID SCAN', ?, ?, 'R1', 'Homogeneous uptake'),"
                                    " ('N-9', 'A2', 'BONE SCAN', ?, ?, 'R2', 'x')"),
                     {at(2024, 3, 2, 9), at(2024, 3, 3, 9), at(2024, 3, 2, 9), at(2024, 3, 3, 9)});
        frmFinal& chart = openPage(6);
        FlexGrid* g = chart.Results->mshflexNuclear;
        QCOMPARE(rowsOf(g, 1, 2), QStringList{"N-1|THYROID SCAN"});
        clickCell(g, 1, 1);
        // Labels 5 to 9 hold, in turn, the request, the transaction date, the result date, the
        // examination and the name belonging to reader code R1.
        QCOMPARE(chart.Results->lblNuclearInfo[5]->text(), QStringLiteral("N-1"));
        QCOMPARE(chart.Results->lblNuclearInfo[6]->text(), QStringLiteral("03/02/2024 09:00 AM"));
        QCOMPARE(chart.Results->lblNuclearInfo[7]->text(), QStringLiteral("03/03/2024 09:00 AM"));
        QCOMPARE(chart.Results->lblNuclearInfo[8]->text(), QStringLiteral("THYROID SCAN"));
        QCOMPARE(chart.Results->lblNuclearInfo[9]->text(), QStringLiteral("LUNA , ROSA MAGNO"));
        QCOMPARE(chart.Results->txtNucInterp->toPlainText(), QStringLiteral("Homogeneous uptake"));
        // This row has no result date, reader or interpretation, so the list must also take a
        // request that has not been read yet.
        db().execute(QStringLiteral("INSERT INTO RADIOLOGY..tbNuclearResult (RequestNum, IdNum, ExamName, TransDate) VALUES ('N-2', 'A1', 'RENAL SCAN', ?)"),
                     {at(2024, 3, 4, 9)});
        press(chart.window(), QStringLiteral("cmdNuclear_0"));
        QCOMPARE(rowsOf(g, 1, 2), (QStringList{"N-1|THYROID SCAN", "N-2|RENAL SCAN"}));
        // Reloading drops the earlier choice: the details are blank until a row is clicked again,
        // although N-1 is still in the list.
        QVERIFY(chart.Results->lblNuclearInfo[5]->text().isEmpty());
        m_session.messages->verifyDone();
    }

    // Neurology: View waits for a row; a list without results disarms it.
    void neurologyPage()
    {
        // E-2 is written before E-1 but dated a day later, so the order expected below comes from
        // the request date and not from the order of writing. E-9 belongs to another admission.
        neuro(QStringLiteral("E-2"), QStringLiteral("A1"), QStringLiteral("B"), QStringLiteral("F-2"), 3);
        neuro(QStringLiteral("E-1"), QStringLiteral("A1"), QStringLiteral("A"), QStringLiteral("F-1"), 2);
        neuro(QStringLiteral("E-9"), QStringLiteral("A2"), QStringLiteral("A"), QStringLiteral("F-9"), 2);
        frmFinal& chart = openPage(8);
        FlexGrid* g = chart.Results->mshflexNeuro;
        QCOMPARE(rowsOf(g, 1, 7), (QStringList{"NE1|STUDY E-1|03/02/2024 09:00 AM|CS-1|E-1|A|F-1", "NE1|STUDY E-2|03/03/2024 09:00 AM|CS-1|E-2|B|F-2"}));
        QVERIFY(!chart.Results->cmdNeuro[1]->isEnabled());
        clickCell(g, 1, 1);
        QVERIFY(chart.Results->cmdNeuro[1]->isEnabled());
        // The rows go while a row is chosen and View is armed, so the Refresh that follows has to
        // take back both.
        db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbNeuroResult WHERE IdNum = 'A1'"));
        press(chart.window(), QStringLiteral("cmdNeuro_0"));
        // An empty list still has two rows, the heading and one blank line. A count of rows
        // therefore cannot tell an empty list from a list of one, which is why the grid's enabled
        // state is checked as well.
        QCOMPARE(g->Rows(), 2);
        QVERIFY(!g->isEnabled());
        QVERIFY(!chart.Results->cmdNeuro[1]->isEnabled());
        m_session.messages->verifyDone();
    }

    // Pulmonary View: the ABG report for a blood gas ("A") elsewhere; the
    // report with normal values for any row at TAVO; printing locked by the
    // setting either way.
    void pulmonaryView_data()
    {
        // Each expected form is written as the report's file name, a bar and the viewer's title;
        // an empty list means that View opens nothing. The "padded A" row fixes that the form type
        // is compared without trimming, unlike the section on the neurology page.
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("formType");
        QTest::addColumn<QStringList>("forms");
        QTest::newRow("blood gas") << ""
                                   << "A" << QStringList{"ABGResult.Rpt|ABG RESULT"};
        QTest::newRow("other form") << ""
                                    << "S" << QStringList{};
        QTest::newRow("padded A") << ""
                                  << "A " << QStringList{};
        QTest::newRow("TAVO, any form") << "TAVO"
                                        << "S" << QStringList{"PulmoResult_ABG_WithNValues.rpt|Pulmo Result"};
    }
    void pulmonaryView()
    {
        QFETCH(QString, client);
        QFETCH(QString, formType);
        QFETCH(QStringList, forms);
        // Both switches are written before LoadParameters, which reads them into gSettings; a
        // switch written later would not be seen by this test.
        setSwitch(QStringLiteral("EnablePulmoResultPrint"));
        setSwitch(QStringLiteral("ORDisablePrintAllResults"));
        gSettings->LoadParameters();
        gHospitalCode = client;
        pulmo(QStringLiteral("P-1"), QStringLiteral("A1"), formType, 2);
        frmFinal& chart = openPage(7);
        clickCell(chart.Results->mshflexPulmo, 1, 1);
        press(chart.window(), QStringLiteral("cmdPulmo_1"));
        QCOMPARE(shownForms(), forms);
        // For the data rows that expect no viewer this loop has nothing to visit, so the
        // comparison above is their whole check.
        for (const auto& s : resultsviewers::shown()) {
            QVERIFY(s.locked);
            QCOMPARE(s.report->parameter(QStringLiteral("TransNo")).toString(), QStringLiteral("P-1"));
            QCOMPARE(s.report->parameter(QStringLiteral("HospNum")).toString(), QStringLiteral("H1"));
            const QString text = s.report->toText();
            QVERIFY2(text.contains(QStringLiteral("pCO2 | 29 | mmHg")), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("12 MABINI ST., PASIG")));
            QVERIFY(text.contains(QStringLiteral("Respiratory alkalosis")));
            // The normal range "35 - 45" is looked for only here, since showing normal values is
            // what sets the TAVO report apart.
            if (client == QLatin1String("TAVO")) {
                QVERIFY(text.contains(QStringLiteral("35 - 45")));
                QCOMPARE(s.report->parameter(QStringLiteral("PatientName")).toString(), chart.Results->patient().txtPatient);
            }
        }
        // View stays armed: the same row may be viewed again.
        QVERIFY(chart.Results->cmdPulmo1->isEnabled());
        m_session.messages->verifyDone();
    }

    // Neurology View: section "A" (trimmed) is an EEG, always printable;
    // any other section an EMG-NCV study with its two subreports of the
    // file number and the chart's patient, locked by the setting.
    void neurologyView_data()
    {
        // The section is trimmed but its case matters: " A " still selects the EEG report, while
        // "a" falls through to the EMG-NCV report.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("forms");
        QTest::addColumn<bool>("locked");
        QTest::newRow("EEG, padded") << " A " << QStringList{"EEGReport.Rpt|Neurology Results Viewing"} << false;
        QTest::newRow("lower-case a") << "a" << QStringList{"EMG-NCVReport.Rpt|Neurology Results Viewing"} << true;
        QTest::newRow("EMG-NCV") << "B" << QStringList{"EMG-NCVReport.Rpt|Neurology Results Viewing"} << true;
    }
    void neurologyView()
    {
        QFETCH(QString, section);
        QFETCH(QStringList, forms);
        QFETCH(bool, locked);
        // The lock is switched on for every data row, so the EEG row's expected false shows that
        // this report disregards the setting, not that the setting was off.
        setSwitch(QStringLiteral("ORDisablePrintAllResults"));
        gSettings->LoadParameters();
        neuro(QStringLiteral("E-1"), QStringLiteral("A1"), section, QStringLiteral("F-1"), 2);
        // Two hospital numbers share file number F-1. Only the H1 nerve may be printed, so "Median
        // motor" in the text would mean that the subreport was selected by file number alone.
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbNeuroNCVData (FileNumber, HospNum, SortOrder, Nerve, Side, Latency, Amplitude,"
                                    " Velocity) VALUES ('F-1', 'H1', 1, 'Peroneal motor', 'L', '6.8', '2.1', '38'),"
                                    " ('F-1', 'H2', 1, 'Median motor', 'R', '3.1', '8', '55')"));
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbNeuroEMGData (FileNumber, HospNum, SortOrder, Muscle, Side, Insertional,"
                                    " Spontaneous, MUAP, Recruitment) VALUES ('F-1', 'H1', 1, 'Tibialis anterior', 'L', 'Normal', 'None',"
                                    " 'Normal', 'Full')"));
        frmFinal& chart = openPage(8);
        clickCell(chart.Results->mshflexNeuro, 1, 1);
        press(chart.window(), QStringLiteral("cmdNeuro_1"));
        QCOMPARE(shownForms(), forms);
        const auto shown = resultsviewers::shown();
        // Taking the first viewer relies on the comparison above, which ends the test unless
        // exactly the one expected form was shown.
        QCOMPARE(shown.at(0).locked, locked);
        const QString text = shown.at(0).report->toText();
        QVERIFY2(text.contains(QStringLiteral("Findings of F-1")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Impression of F-1")));
        if (section.trimmed() != QLatin1String("A")) {
            QCOMPARE(shown.at(0).report->subreport(QStringLiteral("NCVDataReport")).parameter(QStringLiteral("HospNum")).toString(),
                     QStringLiteral("H1"));
            QVERIFY(text.contains(QStringLiteral("Peroneal motor | L | 6.8 | 2.1 | 38")));
            QVERIFY(text.contains(QStringLiteral("Tibialis anterior")));
            QVERIFY(!text.contains(QStringLiteral("Median motor")));
        }
        QVERIFY(chart.Results->cmdNeuro[1]->isEnabled());
        m_session.messages->verifyDone();
    }

    // A report that cannot be read is reported with the common message;
    // no viewer opens and View stays armed for another try.
    void viewFailureIsReported()
    {
        neuro(QStringLiteral("E-1"), QStringLiteral("A1"), QStringLiteral("B"), QStringLiteral("F-1"), 2);
        frmFinal& chart = openPage(8);
        clickCell(chart.Results->mshflexNeuro, 1, 1);
        // Section B selects the EMG-NCV report, which needs this table. It is dropped only after
        // the page is open and the row chosen, so the failure falls on View and not on loading the
        // list.
        testdb::dropTable(QStringLiteral("PATIENT_DATA..tbNeuroEMGData"));
        m_session.messages->expectContaining(QStringLiteral("Please notify your IT department."));
        press(chart.window(), QStringLiteral("cmdNeuro_1"));
        // The schema is put back before the checks, because a failed QCOMPARE leaves the function
        // at once and later tests would then run without the table.
        testdb::restoreSchema();
        QCOMPARE(shownForms(), QStringList{});
        QVERIFY(chart.Results->cmdNeuro[1]->isEnabled());
        m_session.messages->verifyDone();
    }
};

// QTEST_MAIN supplies main and runs the private slots as tests, with init and cleanup around every
// data row. The moc file has to be included here because the Q_OBJECT class is declared in a
// source file and not in a header.
QTEST_MAIN(TestResultPages)
#include "test_resultpages.moc"
