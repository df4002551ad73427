// The heart-station page's own actions: a double click hands an ECG or
// pulmonary reading to the server as a report record; View opens the
// printed forms of the chosen examination by its form code, every
// examination of a package, or (at the sites that keep the log book) the
// form the log book names; Refresh reloads and disarms View.
#include "chart/chart_fixture.h"
#include "chart/frmFinal.h"
#include "chart/modPatientHeader.h"
#include "platform/ui/flexgrid.h"
#include "results/clsHeartViewer.h"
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

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace resultsfixture;
using resultsviewers::shownForms;
using ui::press;

namespace {

// One examination of admission A1 (the patient SANTOS, ANA CRUZ in room 301).
void heart(const QString& request, const QString& exam, const QString& form, const QString& reader, int day)
{
    // The day sets both dates, at 9 and 11 o'clock in March 2024: day 2 gives a result date of
    // 03/02/2024 11:00 AM. Tests use rising days and expect the rows in that order. The doctors
    // are fixed, R2 attending (VILLA, RAMON) and R1 as cardiologist (LUNA, ROSA). A null form code
    // makes the row a package. The interpretation repeats the request number, so a test can tell
    // from a form's text whose result it printed.
    db().execute(QStringLiteral("INSERT INTO CARDIO..tbHeartResult (RequestNum, IdNum, ExamName, TransDate, ResultDate, FormCode,"
                                " AttendingDr, CardiologistID, ReaderID, Interpretation) VALUES (?, 'A1', ?, ?, ?, ?, 'R2', 'R1', ?, ?)"),
                 {request, exam, at(2024, 3, day, 9), at(2024, 3, day, 11), form, reader, QStringLiteral("Reading of ") + request});
}

} // namespace

// Each test writes its own rows into the CARDIO tables, opens the chart on them, and acts on the
// grid and buttons as a user would. cmdExitResultE_2 is View and cmdExitResultE_1 is Refresh. What
// happened is read back from the report tables, the open viewers, or the enabled state of View.
// The switch and the hospital code are set before the chart opens, and expected messages before
// the press that raises them.
class TestHeartReports : public QObject {
    Q_OBJECT

    ChartSession m_session;

    // The chart on A1's heart-station page; the header as the chart loads it.
    frmFinal& openHeartPage()
    {
        // Tests insert their results before calling this, so the page finds them when it loads.
        // The only one to add a result afterwards, refreshReloadsAndDisarmsView, presses Refresh
        // to see it.
        frmFinal& chart = openResults(QStringLiteral("A1"), QStringLiteral("H1"));
        chart.Results->tabSSTab2->setCurrentIndex(4);
        return chart;
    }
    void doubleClickRow(FlexGrid* g, int row)
    {
        // The plain click chooses the row first, as a user's would; the double click then acts on
        // the same cell, in viewport coordinates.
        clickCell(g, row, 1);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, 1).center());
    }

private slots:
    void init()
    {
        m_session.start();
        // Given a known value for every test; viewParameters expects it as the echo form's
        // Address.
        gHospitalAddress = QStringLiteral("12 MABINI ST., PASIG");
    }
    void cleanup()
    {
        m_session.finish();
        // Two tests set this code, and a leftover "TAVO" would send the View of later tests to the
        // log book instead of the row's form code.
        gHospitalCode.clear();
    }

    // A double click stages the reading of an ECG ("E") or pulmonary ("R")
    // result; other readers, and a result without a reading, stage nothing.
    void doubleClickStagesReading_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("withReading");
        QTest::addColumn<int>("ecgRows");
        QTest::addColumn<int>("pulmoRows");
        // Blanks around the reader code do not matter, but its case does: " E " stages one ECG
        // row, while "e" below stages none.
        QTest::newRow("ECG, reader code padded") << " E " << true << 1 << 0;
        QTest::newRow("pulmonary") << "R" << true << 0 << 1;
        QTest::newRow("lower-case e") << "e" << true << 0 << 0;
        QTest::newRow("reader D11") << "D11" << true << 0 << 0;
        // The reader is right here, but no reading is inserted, so the double click finds nothing
        // to stage.
        QTest::newRow("ECG without a reading") << "E" << false << 0 << 0;
    }
    void doubleClickStagesReading()
    {
        QFETCH(QString, reader);
        QFETCH(bool, withReading);
        QFETCH(int, ecgRows);
        QFETCH(int, pulmoRows);
        heart(QStringLiteral("H-1"), QStringLiteral("12-LEAD ECG"), QStringLiteral("I"), reader, 2);
        // Both kinds of reading are stored whatever the reader, so the reader code alone decides.
        // Staging to the wrong table, or to both, shows up in the two counts.
        if (withReading) {
            db().execute(QStringLiteral("INSERT INTO CARDIO..tbHrtECGReading (RequestNum, rhythm, atrial, ventric, pwave, pr_inter, qrs,"
                                        " st_seg, twave, qt_inter, interpret, ExamTime, ResidentID, bp, WT) VALUES ('H-1', 'SINUS',"
                                        " '72', '72', 'NORMAL', '0.16', '0.08', 'ISOELECTRIC', 'UPRIGHT', '0.38', 'Normal ECG', '09:15',"
                                        " NULL, '120/80', '60')"));
            db().execute(QStringLiteral("INSERT INTO CARDIO..tbHrtPulmoReading (RequestNum, Transtime, Height, result)"
                                        " VALUES ('H-1', '10:00', '160', 'Mild obstruction')"));
        }
        frmFinal& chart = openHeartPage();
        // The staged Age is expected to be this text, so it has to be in the header before the
        // double click.
        chart.Header->txtAge->setText(QStringLiteral("43"));
        doubleClickRow(chart.Results->mshflexHeart, 1);

        const RecordSet ecg = db().open(QStringLiteral("SELECT Rhythm, Interpret, PatientName, IdNum, Age, ResultDate, RoomID, AttendingDr,"
                                                       " Cardiologist, ResidentID, WT FROM CARDIO..tbHrtECGReport"));
        const RecordSet pulmo = db().open(QStringLiteral("SELECT PatientName, Age, RequestNum, Sex, AttendingDr, Height, ResultDate, Result,"
                                                         " Cardiologist, IdNum FROM CARDIO..tbHrtPulmoReport"));
        // Both tables are counted in each case, also the one that should stay empty. The fields
        // are read only where a row is expected, since there is none to read otherwise.
        QCOMPARE(ecg.RecordCount(), ecgRows);
        QCOMPARE(pulmo.RecordCount(), pulmoRows);
        if (ecgRows) {
            // The reader's entries carry one blank, a null one a blank alone;
            // the chart's and the row's values go as they stand.
            QCOMPARE(ecg.Fields(QStringLiteral("Rhythm")).toString(), QStringLiteral("SINUS "));
            QCOMPARE(ecg.Fields(QStringLiteral("Interpret")).toString(), QStringLiteral("Normal ECG "));
            // ResidentID was inserted as NULL, so only the added blank is left.
            QCOMPARE(ecg.Fields(QStringLiteral("ResidentID")).toString(), QStringLiteral(" "));
            QCOMPARE(ecg.Fields(QStringLiteral("WT")).toString(), QStringLiteral("60 "));
            // Compared with the chart's own patient name and not with a literal, because staging
            // takes the name from the chart.
            QCOMPARE(ecg.Fields(QStringLiteral("PatientName")).toString(), chart.Results->patient().txtPatient);
            QCOMPARE(ecg.Fields(QStringLiteral("IdNum")).toString(), QStringLiteral("A1"));
            QCOMPARE(ecg.Fields(QStringLiteral("Age")).toString(), QStringLiteral("43"));
            // The 11 o'clock result date that heart() wrote for day 2, as text.
            QCOMPARE(ecg.Fields(QStringLiteral("ResultDate")).toString(), QStringLiteral("03/02/2024 11:00 AM"));
            QCOMPARE(ecg.Fields(QStringLiteral("AttendingDr")).toString(), QStringLiteral("VILLA, RAMON"));
            QCOMPARE(ecg.Fields(QStringLiteral("Cardiologist")).toString(), QStringLiteral("LUNA, ROSA"));
        }
        if (pulmoRows) {
            QCOMPARE(pulmo.Fields(QStringLiteral("RequestNum")).toString(), QStringLiteral("H-1"));
            // Only the reading's entries get the blank: the height 160 becomes "160 ", while the
            // request number above stays "H-1".
            QCOMPARE(pulmo.Fields(QStringLiteral("Height")).toString(), QStringLiteral("160 "));
            QCOMPARE(pulmo.Fields(QStringLiteral("Result")).toString(), QStringLiteral("Mild obstruction "));
            QCOMPARE(pulmo.Fields(QStringLiteral("Cardiologist")).toString(), QStringLiteral("LUNA, ROSA"));
            QCOMPARE(pulmo.Fields(QStringLiteral("IdNum")).toString(), QStringLiteral("A1"));
        }
        m_session.messages->verifyDone();
    }

    // View opens the forms of the row's code, each in its own viewer, in
    // order, with printing locked by the setting except for code L; a code
    // compared as it stands opens nothing when padded or in lower case.
    void viewOpensFormsOfCode_data()
    {
        // Each expected form is written as file name, bar and window title, in the order the
        // viewers open.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QStringList>("forms");
        QTest::addColumn<bool>("locked");
        QTest::newRow("A") << "A"
                           << ""
                           << "E" << QStringList{"Exam_2DEcho_Adult.rpt|Echocardiographic Report"} << true;
        QTest::newRow("B") << "B"
                           << ""
                           << "E" << QStringList{"AbdominalAorta2.rpt|Abdominal Aorta Examination"} << true;
        QTest::newRow("D: two forms") << "D"
                                      << ""
                                      << "E"
                                      << QStringList{"ArterialLower.rpt|Arterial Lower Evaluation", "ArterialLower2.rpt|Arterial Duplex Scan"}
                                      << true;
        QTest::newRow("F as C") << "F"
                                << ""
                                << "E"
                                << QStringList{"Carotid.rpt|Carotid Examination", "Carotid2.rpt|Carotid Examination"} << true;
        QTest::newRow("J") << "J"
                           << ""
                           << "E" << QStringList{"Exam_Hemodynamic.rpt|Hemodynamic Cardiovascular Laboratory"} << true;
        // The test turns the print lock on for every case, so false here shows that code L is left
        // out of it.
        QTest::newRow("L: printable") << "L"
                                      << ""
                                      << "E" << QStringList{"VenousLower.rpt|VenousLower"} << false;
        QTest::newRow("M as H") << "M"
                                << ""
                                << "E" << QStringList{"Transcranial.rpt|Transcranial Ultrasonography"} << true;
        // Code G depends on two things. At CADO a reader E gets RenalArtery1.rpt and a reader D11
        // gets RenalArtery.rpt; elsewhere even reader E gets RenalArtery.rpt.
        QTest::newRow("G at CADO") << "G"
                                   << "CADO"
                                   << "E" << QStringList{"RenalArtery1.rpt|Renal Artery Duplex Scan"} << true;
        QTest::newRow("G at CADO, reader D11") << "G"
                                               << "CADO"
                                               << "D11" << QStringList{"RenalArtery.rpt|Renal Artery Duplex Scan"} << true;
        QTest::newRow("G elsewhere") << "G"
                                     << ""
                                     << "E" << QStringList{"RenalArtery.rpt|Renal Artery Duplex Scan"} << true;
        // Where no form opens, the last value is never compared, because the loop over the viewers
        // has nothing to visit.
        QTest::newRow("lower-case a") << "a"
                                      << ""
                                      << "E" << QStringList{} << true;
        QTest::newRow("padded A") << " A"
                                  << ""
                                  << "E" << QStringList{} << true;
        QTest::newRow("unknown") << "Z"
                                 << ""
                                 << "E" << QStringList{} << true;
    }
    void viewOpensFormsOfCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, client);
        QFETCH(QString, reader);
        QFETCH(QStringList, forms);
        QFETCH(bool, locked);
        // Turns the print lock on. LoadParameters has to follow, so that View works with the new
        // value.
        setSwitch(QStringLiteral("ORDisablePrintAllResults"));
        gSettings->LoadParameters();
        gHospitalCode = client;
        // A decoy in row 1 with a valid code. View on the wrong row would open the aorta form
        // without the word CHOSEN, and the unknown codes would no longer give an empty list.
        heart(QStringLiteral("H-0"), QStringLiteral("FIRST"), QStringLiteral("B"), QStringLiteral("E"), 1);
        heart(QStringLiteral("H-1"), QStringLiteral("CHOSEN"), code, reader, 2);
        frmFinal& chart = openHeartPage();
        FlexGrid* g = chart.Results->mshflexHeart;
        // The later day puts the chosen examination in row 2.
        clickCell(g, 2, 1);
        press(chart.window(), QStringLiteral("cmdExitResultE_2"));
        QCOMPARE(shownForms(), forms);
        for (const auto& s : resultsviewers::shown()) {
            QCOMPARE(s.locked, locked);
            QVERIFY2(s.report->toText().contains(QStringLiteral("CHOSEN")), qPrintable(s.file));
        }
        // View is disarmed after it has run, also for a code that opened no form.
        QVERIFY(!chart.Results->cmdExitResultE[2]->isEnabled());
        m_session.messages->verifyDone();
    }

    // The values each form is given: the echo form fifteen (the hospital's
    // address first, the request number second and last), the hemodynamic
    // form the patient and both doctors, the others the request number.
    void viewParameters()
    {
        // Codes A and J open one form each, so two Views give exactly two viewers: the echo at 0
        // and the hemodynamic form at 1.
        heart(QStringLiteral("H-1"), QStringLiteral("2D ECHO"), QStringLiteral("A"), QStringLiteral("E"), 2);
        heart(QStringLiteral("H-2"), QStringLiteral("HEMODYNAMIC STUDY"), QStringLiteral("J"), QStringLiteral("E"), 3);
        frmFinal& chart = openHeartPage();
        chart.Header->txtAge->setText(QStringLiteral("43"));
        FlexGrid* g = chart.Results->mshflexHeart;
        clickCell(g, 1, 1);
        press(chart.window(), QStringLiteral("cmdExitResultE_2"));
        clickCell(g, 2, 1);
        press(chart.window(), QStringLiteral("cmdExitResultE_2"));
        const auto shown = resultsviewers::shown();
        QCOMPARE(shown.size(), 2);
        reports::Report& echo = *shown.at(0).report;
        // The number of values tells this form from the one a package opens, which is given only
        // eleven.
        QCOMPARE(echo.parameterNames().size(), 15);
        QCOMPARE(echo.parameter(QStringLiteral("Address")).toString(), QStringLiteral("12 MABINI ST., PASIG"));
        // The request number goes in twice, here as the second value and further down as
        // RequestNum, the last one.
        QCOMPARE(echo.parameter(QStringLiteral("Request")).toString(), QStringLiteral("H-1"));
        // Without this check, two empty addresses would compare as equal and prove nothing.
        QVERIFY(!chart.Address().isEmpty()); // the address the chart loaded with the patient
        QCOMPARE(echo.parameter(QStringLiteral("PatientAddress")).toString(), chart.Address());
        // The age comes from the header field filled in above, not from the database.
        QCOMPARE(echo.parameter(QStringLiteral("Age")).toString(), QStringLiteral("43"));
        QCOMPARE(echo.parameter(QStringLiteral("AttendingDr")).toString(), QStringLiteral("VILLA, RAMON"));
        QCOMPARE(echo.parameter(QStringLiteral("Room")).toString(), chart.Results->patient().txtRoom);
        QCOMPARE(echo.parameter(QStringLiteral("RequestNum")).toString(), QStringLiteral("H-1"));
        QVERIFY(echo.toText().contains(QStringLiteral("Reading of H-1")));
        reports::Report& hemo = *shown.at(1).report;
        QCOMPARE(hemo.parameter(QStringLiteral("RequestNum")).toString(), QStringLiteral("H-2"));
        QCOMPARE(hemo.parameter(QStringLiteral("PatientName")).toString(), chart.Results->patient().txtPatient);
        QCOMPARE(hemo.parameter(QStringLiteral("CardiologistName")).toString(), QStringLiteral("LUNA, ROSA"));
        m_session.messages->verifyDone();
    }

    // A row without a form code is a package: each of its examinations
    // opens its own forms (the echo with eleven values, the request number
    // first), printable whatever the setting; codes N and T, and an
    // examination not resulted yet, open nothing.
    void packageOpensEachExamination()
    {
        // The lock is switched on so that the unlocked viewers expected below prove that a package
        // ignores it.
        setSwitch(QStringLiteral("ORDisablePrintAllResults"));
        gSettings->LoadParameters();
        // The null form code is what makes P-1 a package; the reader is null as well.
        heart(QStringLiteral("P-1"), QStringLiteral("CARDIAC PACKAGE"), QString(), QString(), 2);
        // These results belong to admission A2, so A1's page lists the package alone in row 1 and
        // its examinations are found by request number. The padded ' B ' still opens the aorta
        // form: codes inside a package are trimmed, while a row's own code " A" opens nothing.
        db().execute(QStringLiteral("INSERT INTO CARDIO..tbHeartResult (RequestNum, IdNum, ExamName, FormCode) VALUES"
                                    " ('X-1', 'A2', 'AORTA', ' B '), ('X-2', 'A2', 'CAROTID', 'C'), ('X-3', 'A2', 'ECG', 'I'),"
                                    " ('X-4', 'A2', 'ECHO', 'A'), ('X-5', 'A2', 'TREADMILL', 'T')"));
        // X-6 is part of the package but has no row in tbHeartResult; it stands for the
        // examination without a result.
        for (const char* exam : {"X-1", "X-2", "X-3", "X-4", "X-5", "X-6"})
            db().execute(QStringLiteral("INSERT INTO CARDIO..tbHrtPackageExam (IdNum, PackageRequestNum, RequestNum) VALUES ('A1', 'P-1', ?)"),
                         {QString::fromLatin1(exam)});
        // Another admission's package of the same number stays apart.
        db().execute(QStringLiteral("INSERT INTO CARDIO..tbHrtPackageExam (IdNum, PackageRequestNum, RequestNum) VALUES ('A2', 'P-1', 'X-3')"));
        frmFinal& chart = openHeartPage();
        clickCell(chart.Results->mshflexHeart, 1, 1);
        press(chart.window(), QStringLiteral("cmdExitResultE_2"));
        // X-1 gives one form, X-2 two, X-3 one and X-4 one, five in all and in package order. X-5
        // with code T and X-6 add none. The ECG form would appear twice if A2's package P-1 were
        // mixed in.
        QCOMPARE(shownForms(), (QStringList{"AbdominalAorta2.rpt|Abdominal Aorta Examination", "Carotid.rpt|Carotid Examination", "Carotid2.rpt|Carotid Examination", "ResultECG.rpt|ECG Examination", "Exam_2DEcho_Adult.rpt|Echocardiographic Report"}));
        const auto shown = resultsviewers::shown();
        for (const auto& s : shown)
            QVERIFY(!s.locked);
        QCOMPARE(shown.at(0).report->parameter(QStringLiteral("RequestNum")).toString(), QStringLiteral("X-1"));
        reports::Report& echo = *shown.at(4).report;
        // The same echo form is given a shorter list that begins with the request number, so X-4
        // lands in Address, where a row's own View puts the hospital's address. RequestNum, the
        // last of the fifteen, gets no value and stays null.
        QCOMPARE(echo.parameter(QStringLiteral("Address")).toString(), QStringLiteral("X-4"));
        QCOMPARE(echo.parameter(QStringLiteral("Last11")).toString(), QStringLiteral("X-4"));
        QVERIFY(echo.parameter(QStringLiteral("RequestNum")).isNull());
        // The examination name is looked for because these rows were inserted without an
        // interpretation.
        QVERIFY2(echo.toText().contains(QStringLiteral("ECHO")), qPrintable(echo.toText()));
        QVERIFY(!chart.Results->cmdExitResultE[2]->isEnabled());
        m_session.messages->verifyDone();
    }

    // At the log-book sites the log book's form type and treadmill protocol
    // choose the form, whatever the row's code; an entry without a form, or
    // a request missing from the book, opens nothing.
    void logBookChoosesForm_data()
    {
        // The treadmill protocol counts for form type E only. Protocols 2 and 4 have a form here;
        // 5, or none at all, opens nothing.
        QTest::addColumn<QString>("formType");
        QTest::addColumn<QVariant>("treadmill");
        QTest::addColumn<QStringList>("forms");
        QTest::newRow("echo") << "A" << QVariant() << QStringList{"ResultECHO.rpt|ECHOCARDIOGRAM"};
        QTest::newRow("ECG") << "D" << QVariant() << QStringList{"ResultECG.rpt|ELECTROCARDIOGRAM"};
        QTest::newRow("treadmill, modified Bruce")
            << "E" << QVariant(2) << QStringList{"ResultTreadMill_ModBruce.rpt|Treadmill Exercise Test Provisional Report Form"};
        QTest::newRow("treadmill, elderly")
            << "E" << QVariant(4) << QStringList{"ResultTreadMill_Elderly.rpt|Treadmill Exercise Test Provisional Report Form"};
        QTest::newRow("treadmill, protocol 5") << "E" << QVariant(5) << QStringList{};
        QTest::newRow("treadmill, no protocol") << "E" << QVariant() << QStringList{};
        QTest::newRow("stress echo") << "L" << QVariant() << QStringList{"ResultStressEcho.rpt|Stress Echocardiography Report"};
        QTest::newRow("B has no form") << "B" << QVariant() << QStringList{};
        // An empty form type makes the test leave out the log-book row altogether.
        QTest::newRow("not in the book") << "" << QVariant() << QStringList{};
    }
    void logBookChoosesForm()
    {
        QFETCH(QString, formType);
        QFETCH(QVariant, treadmill);
        QFETCH(QStringList, forms);
        // The lock is on here too, and the viewers are still expected unlocked: forms chosen
        // through the log book do not follow the setting.
        setSwitch(QStringLiteral("ORDisablePrintAllResults"));
        gSettings->LoadParameters();
        // This code makes the chart a log-book site, and has to be set before View is pressed.
        gHospitalCode = QStringLiteral("TAVO");
        // The row itself has code B, which would open the aorta form elsewhere. Since no case
        // expects that form, falling back to the row's code would fail the test.
        heart(QStringLiteral("H-1"), QStringLiteral("LOGGED EXAM"), QStringLiteral("B"), QStringLiteral("E"), 2);
        if (!formType.isEmpty())
            db().execute(QStringLiteral("INSERT INTO CARDIO..tbHrtLogBook (RequestNum, IdNum, FormType, TreadmillType) VALUES ('H-1', 'A1', ?, ?)"),
                         {formType, treadmill});
        frmFinal& chart = openHeartPage();
        clickCell(chart.Results->mshflexHeart, 1, 1);
        press(chart.window(), QStringLiteral("cmdExitResultE_2"));
        QCOMPARE(shownForms(), forms);
        for (const auto& s : resultsviewers::shown()) {
            QVERIFY(!s.locked);
            QCOMPARE(s.report->parameter(QStringLiteral("RequestNum")).toString(), QStringLiteral("H-1"));
            QVERIFY(s.report->toText().contains(QStringLiteral("LOGGED EXAM")));
        }
        // View ends disarmed even when the log book named no form.
        QVERIFY(!chart.Results->cmdExitResultE[2]->isEnabled());
        m_session.messages->verifyDone();
    }

    // A form that cannot be read is reported with the common message. A
    // row's own View then stays armed for another try; a package reports
    // inside and ends as a View that ran through.
    void viewFailure_data()
    {
        QTest::addColumn<bool>("package");
        QTest::addColumn<bool>("armedAfter");
        QTest::newRow("row's own form") << false << true;
        QTest::newRow("package") << true << false;
    }
    void viewFailure()
    {
        QFETCH(bool, package);
        QFETCH(bool, armedAfter);
        // The same request serves both cases: a null code makes it a package, code B a plain
        // examination with its own form.
        heart(QStringLiteral("H-1"), QStringLiteral("AORTA"), package ? QString() : QStringLiteral("B"), QStringLiteral("E"), 2);
        if (package) {
            // The package holds one examination, also with code B, so both cases fail on the same
            // form.
            db().execute(QStringLiteral("INSERT INTO CARDIO..tbHeartResult (RequestNum, IdNum, ExamName, FormCode) VALUES ('X-1', 'A2', 'AORTA', 'B')"));
            db().execute(QStringLiteral("INSERT INTO CARDIO..tbHrtPackageExam (IdNum, PackageRequestNum, RequestNum) VALUES ('A1', 'H-1', 'X-1')"));
        }
        frmFinal& chart = openHeartPage();
        clickCell(chart.Results->mshflexHeart, 1, 1);
        // Dropped only after the page has loaded and the click has armed View, so the failure
        // comes from opening the form and not from filling the list.
        testdb::dropTable(QStringLiteral("CARDIO..tbHrtMeasurement"));
        // Registered before the press, because the message comes up while the press is still being
        // handled.
        m_session.messages->expectContaining(QStringLiteral("Please notify your IT department.")).withTitle(QStringLiteral("Notification"));
        press(chart.window(), QStringLiteral("cmdExitResultE_2"));
        // Stands before the comparisons on purpose. A failed QCOMPARE returns at once, and the
        // table would then be missing for the tests that follow.
        testdb::restoreSchema();
        // A form that failed to open must leave no empty viewer behind.
        QCOMPARE(shownForms(), QStringList{});
        QCOMPARE(chart.Results->cmdExitResultE[2]->isEnabled(), armedAfter);
        m_session.messages->verifyDone();
    }

    // Refresh shows what was added meanwhile and disarms View.
    void refreshReloadsAndDisarmsView()
    {
        heart(QStringLiteral("H-1"), QStringLiteral("FIRST"), QStringLiteral("B"), QStringLiteral("E"), 2);
        frmFinal& chart = openHeartPage();
        FlexGrid* g = chart.Results->mshflexHeart;
        clickCell(g, 1, 1);
        // Shows that the click armed View, without which finding it disabled after Refresh would
        // mean nothing.
        QVERIFY(chart.Results->cmdExitResultE[2]->isEnabled());
        // Added while the page is open; the later day places it in row 2, below the first.
        heart(QStringLiteral("H-2"), QStringLiteral("SECOND"), QStringLiteral("B"), QStringLiteral("E"), 3);
        press(chart.window(), QStringLiteral("cmdExitResultE_1"));
        QCOMPARE(rowsOf(g, 1, 2), (QStringList{"H-1|FIRST", "H-2|SECOND"}));
        QVERIFY(!chart.Results->cmdExitResultE[2]->isEnabled());
        // Refresh also clears this label, so no text of the row chosen earlier stays beside the
        // reloaded list.
        QVERIFY(chart.Results->lblHEart[6]->text().isEmpty());
    }
};

QTEST_MAIN(TestHeartReports)
#include "test_heartreports.moc"
