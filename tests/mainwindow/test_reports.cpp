// The report commands of the main window, rendered from fixture rows: the
// laboratory results and the patient data sheet of the patient chosen in
// the patient list.
#include "mainwindow/frmSearch.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "support/testowner.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "reports_helpers.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

namespace {

// Writes one master row and one admission row tied together by the hospital number. The fixed
// values are the ones the data sheet test looks for: the middle name L gives "CRUZ, ANA L", and
// the admission at 14:20 on 2 May 2024 is expected as "05/02/2024 02:20 PM".
void addPatient(const QString& idNum, const QString& hospNum, const QString& last, const QString& first)
{
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate,"
                                " CivilStatus, Town, Province, MotherName) VALUES (?, ?, ?, 'L', 'F', ?, 'SINGLE', 'JARO',"
                                " 'ILOILO', 'ROSA SANTOS')"),
                 {hospNum, last, first, QDate(1980, 3, 14)});
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, AdmType, AttendingDr1)"
                                " VALUES (?, ?, ?, '305-B', 'SURGERY', 'D7')"),
                 {idNum, hospNum, QDateTime(QDate(2024, 5, 2), QTime(14, 20))});
}

// Adds one result line; lines given the same request number form one request. The result is passed
// as text, so a word such as NEGATIVE fits as well as a number, and leaving the flag out passes an
// unset string.
void addResult(const QString& idNum, const QString& section, const QString& request, const QString& exam,
               const QString& result, const QString& flag = QString())
{
    // The values are bound by position in the order of the column list, where the request number
    // comes before the section. The parameters above have these two the other way round.
    db().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabResults (IdNum, RequestNum, Section, ExamName, Result, Unit,"
                                " NormalValues, Flag, Specimen, ResultDate, MedTech, Pathologist)"
                                " VALUES (?, ?, ?, ?, ?, 'U', '1 - 9', ?, 'SERUM', ?, 'REYES RMT', 'DR. TAN')"),
                 {idNum, request, section, exam, result, flag, QDateTime(QDate(2024, 5, 3), QTime(7, 30))});
}

using reporttest::choosePatientInList;
using reporttest::verifyPrinted;
using reporttest::viewerCaption;

// Answers the period prompt with February 2024 (or closes it); `caption`
// gets the prompt's title.
void answerPeriod(MessageScript& ms, QString& caption, bool view)
{
    // Fixes the kind of prompt to Period, so the tests of this class only say whether the report
    // is viewed or the prompt is closed.
    reporttest::answer(ms, reporttest::Period, caption, view);
}

// The admission, user and workstation are the same for each log line, so the lines differ just in
// station, remark and time. The user shows by name only if the test also adds N100 to the password
// list.
void addLog(const QString& station, const QString& remarks, const QDateTime& when)
{
    testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID)"
                                           " VALUES ('A1001', ?, ?, 'N100', 'WS-7', ?)"),
                            {when, remarks, station});
}

// The start is bound twice, as start time and as schedule date, so both columns always name the
// same moment. The length is in minutes, and the monthly and OR reports are expected to add it up.
void addOperation(const QString& transNum, const QString& status, const QString& patient, const QDateTime& start, int minutes)
{
    db().execute(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, IdNum, PatientName, RoomID, StartTime,"
                                " ScheduleDate, Length, ProcedureDesc, DoctorID1, RecordStatus) VALUES (?, 'A1001', ?, '2', ?, ?, ?,"
                                " 'APPENDECTOMY', 'D7', ?)"),
                 {transNum, patient, start, start, minutes, status});
}

} // namespace

// QtTest runs init before and cleanup after each data row of each slot, so a row starts from fresh
// fixtures and can't lean on what an earlier row printed. Slots ending in _data supply the rows of
// the slot with the same name.
class TestReports : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Comes first, so that the rows added below land in the state it prepares.
        reporttest::freshStart();
        // The admissions name their attending doctor as D7. This row is what lets the data sheet
        // print "DR. LUZ TAN".
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D7', 'TAN', 'LUZ')"));
        addPatient(QStringLiteral("A1001"), QStringLiteral("H0042"), QStringLiteral("CRUZ"), QStringLiteral("ANA"));
        addPatient(QStringLiteral("A1002"), QStringLiteral("H0043"), QStringLiteral("SY"), QStringLiteral("BEN"));
        // Every section holds a request of two lines for the chosen
        // patient, a line of another patient and a line of the next section.
        const QStringList sections{"CHEMISTRY", "HEMATOLOGY", "IMMUNOSEROLOGY", "MICROBIOLOGY", "MICROSCOPIC"};
        // The index makes the results differ by section: CHEMISTRY at 0 gets request LB-0 and
        // result 1.5, and MICROSCOPIC at 4 gets LB-4 and 5.5. A sheet showing the wrong section
        // therefore also shows the wrong number.
        for (int i = 0; i < sections.size(); ++i) {
            const QString s = sections.at(i);
            addResult(QStringLiteral("A1001"), s, QStringLiteral("LB-%1").arg(i), s + QStringLiteral(" EXAM ONE"),
                      QStringLiteral("%1.5").arg(i + 1), QStringLiteral("H"));
            // Shares its request number with the line above and carries no flag, so a sheet has to
            // take two lines under one request.
            addResult(QStringLiteral("A1001"), s, QStringLiteral("LB-%1").arg(i), s + QStringLiteral(" EXAM TWO"),
                      QStringLiteral("NEGATIVE"));
            // Same section but another admission, with request numbers LB-90 to LB-94. If a sheet
            // picked by section alone, this line would show and its count would be 3 instead of 2.
            addResult(QStringLiteral("A1002"), s, QStringLiteral("LB-9%1").arg(i), s + QStringLiteral(" OTHER PATIENT"),
                      QStringLiteral("7"));
        }
    }

    // Runs even after a failed row, so a viewer left open can't be mistaken for the next test's
    // output; some tests here check that no viewer caption exists.
    void cleanup() { reporttest::closeReports(); }

    // The values streamed into a row must follow the order of the columns added here, and the
    // column names must match the QFETCH names in the test.
    void printsThePatientChosenInTheList_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Expected on the sheet of each command in this table: the hospital's name and address,
        // then the chosen patient's name and two numbers.
        const QStringList header{"ST. BRIGID GENERAL HOSPITAL", "12 MABINI ST., ILOILO CITY", "CRUZ, ANA L", "A1001", "H0042"};
        // Builds the row of one laboratory command. The title serves twice, as the viewer's
        // caption and as a text on the sheet, and the other section is one whose lines must stay
        // off it.
        auto lab = [&](const char* command, const QString& title, const QString& section, const QString& result,
                       const QString& other) {
            // For CHEMISTRY the flagged line is expected as "CHEMISTRY EXAM ONE | 1.5 | H".
            // "Results: 2" holds only if both lines of the patient count and the other patient's
            // line does not.
            QTest::newRow(command) << QString::fromLatin1(command) << title
                                   << (header + QStringList{title, section + " EXAM ONE | " + result + " | H", section + " EXAM TWO", "Request LB-", "Results: 2"})
                                   << QStringList{section + " OTHER PATIENT", other + " EXAM ONE"};
        };
        lab("mnuLabChemistry", "LABORATORY RESULT CHEMISTRY", "CHEMISTRY", "1.5", "HEMATOLOGY");
        lab("mnuLabHematology", "LABORATORY RESULT HEMATOLOGY", "HEMATOLOGY", "2.5", "CHEMISTRY");
        lab("mnuLabImmunoSerology", "LABORATORY RESULT IMMUNOSEROLOGY", "IMMUNOSEROLOGY", "3.5", "MICROSCOPIC");
        // This sheet and the microscopic one are expected to show the specimen between exam and
        // result, hence "SERUM | 4.5" where the three above pass the bare number.
        lab("mnuLabMicrobiology", "LABORATORY RESULT MICROBIOLOGY", "MICROBIOLOGY", "SERUM | 4.5", "CHEMISTRY");
        lab("mnuLabMicroscopic", "LABORATORY RESULT MICROSCOPIC", "MICROSCOPIC", "SERUM | 5.5", "MICROBIOLOGY");
        // The data sheet has no section to mix up, so its absent texts are the other patient's
        // name and hospital number.
        QTest::newRow("mnuPDS") << "mnuPDS"
                                << "PATIENT DATA SHEET"
                                << (header + QStringList{"PATIENT DATA SHEET", "Room: 305-B", "05/02/2024 02:20 PM", "Birth date: 03/14/1980", "Address: JARO ILOILO", "Mother: ROSA SANTOS", "Attending physician: DR. LUZ TAN"})
                                << QStringList{"SY, BEN", "H0043"};
    }

    void printsThePatientChosenInTheList()
    {
        QFETCH(QString, command);
        QFETCH(QString, caption);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        // The commands take their patient from the list, so the choice has to be made before the
        // command runs.
        choosePatientInList(QStringLiteral("A1001"), QStringLiteral("H0042"));
        MessageScript ms;
        form<mdiORMenu>().runCommand(command);
        ms.verifyDone();
        // QVERIFY leaves the function when it fails, so the report is not dereferenced below when
        // the command made none.
        QVERIFY(gReport);
        QCOMPARE(viewerCaption(), caption);
        verifyPrinted(gReport->toText(), present, absent);
    }

    // A patient without results gets the sheet saying so, not an empty page.
    void labResultsOfAPatientWithoutAny()
    {
        // Added on top of the patients from init and given no results, while the other two have
        // lines in each section. The empty sheet is thus due to this patient and not to an empty
        // table.
        addPatient(QStringLiteral("A1003"), QStringLiteral("H0044"), QStringLiteral("LIM"), QStringLiteral("JO"));
        choosePatientInList(QStringLiteral("A1003"), QStringLiteral("H0044"));
        MessageScript ms;
        form<mdiORMenu>().runCommand(QStringLiteral("mnuLabHematology"));
        ms.verifyDone();
        QVERIFY(gReport);
        const QString text = gReport->toText();
        QVERIFY2(text.contains(QStringLiteral("No hematology results for this admission.")), qPrintable(text));
        // The heading still has to name the patient, so the paper shows whose results are lacking.
        QVERIFY2(text.contains(QStringLiteral("LIM, JO")), qPrintable(text));
    }

    // Without a patient row in the list nothing prints: the sheet refuses as
    // the other patient commands do.
    void withoutAPatientRowTheSheetRefusesAndNothingPrints()
    {
        {
            // This script accepts whatever the form says while loading. The braces end it before
            // the strict script is made, so its leniency does not cover the command under test.
            MessageScript loading;
            loading.allowAny();
            form<frmSearch>().Load();
        }
        // Leaves the heading row alone, which is how the list looks with no patient in it.
        form<frmSearch>().MSHFlexList->setRows(1);
        MessageScript ms;
        // Scripted before the command, because the message box opens while runCommand is still
        // running.
        ms.expect(QStringLiteral("Please select patient."), QStringLiteral("Notification"), vbInformation, vbOK);
        form<mdiORMenu>().runCommand(QStringLiteral("mnuPDS"));
        ms.verifyDone();
        // An empty caption stands for no viewer being open.
        QCOMPARE(viewerCaption(), QString());
    }

    // The commands that ask for a period: from fixture rows inside and
    // outside February 2024, and from other stations and states.
    void periodReports_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // The two audit lines fall on 1 and 29 February, so each day counts 1 entry while the
        // total is 2. February 2024 has 29 days, which the printed period must show.
        const QStringList audit{"OPERATING ROOM AUDIT REPORT", "02/01/2024 to 02/29/2024", "CHARGED OR FEE",
                                "CANCELLED CHARGE", "CRUZ, ANA", "Entries of the day: 1", "Total entries: 2"};
        const QStringList notAudit{"BEFORE THE PERIOD", "OTHER WARD"};
        QTest::newRow("audit menu") << "mnuAudit"
                                    << "Enter Report Date for Audit Report"
                                    << "Audit Report" << audit << notAudit;
        QTest::newRow("audit toolbar") << "Audit"
                                       << "Enter Report Date for Audit Report"
                                       << "Audit Report" << audit << notAudit;
        // 210 is the sum of the two finished operations' lengths, 90 and 120 minutes. Counting the
        // requested one or the one of March would give 270.
        const QStringList monthly{"OPERATING ROOM MONTHLY REPORT", "02/01/2024 to 02/29/2024", "APPENDECTOMY", "PATIENT ONE",
                                  "PATIENT TWO", "DR. TAN", "Total operations: 2", "210"};
        const QStringList notMonthly{"STILL REQUESTED", "MARCH PATIENT"};
        QTest::newRow("monthly menu") << "mnuMonthly"
                                      << "Enter Report Date for Monthly Report"
                                      << "Monthly Report" << monthly
                                      << notMonthly;
        // This report is expected to count per doctor as well: both operations belong to D7, so
        // the doctor's count and the grand total are both 2.
        QTest::newRow("OR report") << "mnuORReport"
                                   << "Enter Report Date for OR Report"
                                   << "OR Report"
                                   << QStringList{"OPERATING ROOM REPORT", "02/01/2024 to 02/29/2024", "DR. LUZ TAN",
                                                  "PATIENT ONE", "PATIENT TWO", "Operations: 2", "Total operations: 2", "210"}
                                   << notMonthly;
        QTest::newRow("monthly toolbar") << "Month"
                                         << "Enter Report Date for Monthly Report"
                                         << "Monthly Report" << monthly
                                         << notMonthly;
        // The prompt ends in a space. It is compared exactly, so dropping the space here makes the
        // row fail.
        QTest::newRow("schedule of operations")
            << "mnuScheduleofoperations"
            << "Enter Report Date "
            << "Schedule of Operations Report"
            << QStringList{"SCHEDULE OF OPERATIONS", "02/01/2024 to 02/29/2024", "PATIENT ONE", "PATIENT TWO", "APPENDECTOMY"}
            << notMonthly;
    }

    // One body serves the menu and toolbar rows. It adds log lines and operations for each row, so
    // a report that read the wrong table or ignored a filter would show one of the absent texts.
    void periodReports()
    {
        QFETCH(QString, command);
        QFETCH(QString, prompt);
        QFETCH(QString, caption);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        testdb::owner().execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, FirstName) VALUES ('N100', 'CRUZ', 'ANA')"));
        addLog(QStringLiteral("OR"), QStringLiteral("CHARGED OR FEE"), QDateTime(QDate(2024, 2, 1), QTime(8, 0)));
        // Late on the last day on purpose: a period that ended at midnight at the start of the
        // 29th would lose this line.
        addLog(QStringLiteral("OR"), QStringLiteral("CANCELLED CHARGE"), QDateTime(QDate(2024, 2, 29), QTime(23, 30)));
        // One minute before the period begins, the closest a line to the minute can come without
        // belonging to it.
        addLog(QStringLiteral("OR"), QStringLiteral("BEFORE THE PERIOD"), QDateTime(QDate(2024, 1, 31), QTime(23, 59)));
        // Inside the period but logged by another station, so only the station filter can keep it
        // out.
        addLog(QStringLiteral("3F"), QStringLiteral("OTHER WARD"), QDateTime(QDate(2024, 2, 10), QTime(9, 0)));
        addOperation(QStringLiteral("T1"), QStringLiteral("C"), QStringLiteral("PATIENT ONE"), QDateTime(QDate(2024, 2, 3), QTime(8, 0)), 90);
        addOperation(QStringLiteral("T2"), QStringLiteral("C"), QStringLiteral("PATIENT TWO"), QDateTime(QDate(2024, 2, 29), QTime(15, 0)), 120);
        addOperation(QStringLiteral("T3"), QStringLiteral("R"), QStringLiteral("STILL REQUESTED"), QDateTime(QDate(2024, 2, 5), QTime(8, 0)), 60);
        // The first day after the period, and finished like T1 and T2, so only the date can keep
        // it out. T3 is the reverse case: a date inside February with a status that isn't
        // finished.
        addOperation(QStringLiteral("T4"), QStringLiteral("C"), QStringLiteral("MARCH PATIENT"), QDateTime(QDate(2024, 3, 1), QTime(8, 0)), 60);

        MessageScript ms;
        QString asked;
        // The answer has to be in place before the command, which opens the prompt and waits for
        // it. The title is put into asked at that time and compared afterwards.
        answerPeriod(ms, asked, true);
        form<mdiORMenu>().runCommand(command);
        ms.verifyDone();
        QCOMPARE(asked, prompt);
        QCOMPARE(viewerCaption(), caption);
        QVERIFY(gReport);
        verifyPrinted(gReport->toText(), present, absent);
    }

    // Each column of the audit report holds what its heading says: a log-in,
    // kept under the user's ID, names no admission; a user the password list
    // does not know shows by ID.
    void auditColumns()
    {
        // Only N100 gets a name. N200 is left out so that its line has to fall back to the ID.
        testdb::owner().execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, FirstName) VALUES ('N100', 'CRUZ', 'ANA')"));
        // In the log-in row the admission column holds the user's ID N100, the same value as the
        // user column. That is how the report can tell it from the second row, whose A1001 is an
        // admission.
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) VALUES "
                                               "('N100', ?, 'Log In: Version: 1.0.0', 'N100', 'WS-7', 'OR'), "
                                               "('A1001', ?, 'Reset doctors', 'N200', 'WS-8', 'OR')"),
                                {QDateTime(QDate(2024, 2, 1), QTime(8, 0)), QDateTime(QDate(2024, 2, 1), QTime(9, 30))});
        MessageScript ms;
        QString asked;
        answerPeriod(ms, asked, true);
        form<mdiORMenu>().runCommand(QStringLiteral("mnuAudit"));
        ms.verifyDone();
        QVERIFY(gReport);
        // The log-in line goes straight from the time to the remark, because its admission cell is
        // to be blank. "| N100 |" would appear if the ID were printed as an admission number or
        // left unresolved as the user.
        verifyPrinted(gReport->toText(),
                      {QStringLiteral("Time | Adm. No. | Transaction | User | Workstation"),
                       QStringLiteral("08:00 AM | Log In: Version: 1.0.0 | CRUZ, ANA | WS-7"),
                       QStringLiteral("09:30 AM | A1001 | Reset doctors | N200 | WS-8")},
                      {QStringLiteral("| N100 |")});
    }

    void closingThePromptPrintsNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("audit") << "mnuAudit";
        QTest::newRow("monthly") << "mnuMonthly";
        QTest::newRow("schedule of operations") << "mnuScheduleofoperations";
        QTest::newRow("OR report") << "mnuORReport";
    }

    void closingThePromptPrintsNothing()
    {
        QFETCH(QString, command);
        MessageScript ms;
        QString asked;
        // The false closes the prompt instead of viewing the report.
        answerPeriod(ms, asked, false);
        form<mdiORMenu>().runCommand(command);
        ms.verifyDone();
        // Both are checked, since a report could be built without being shown.
        QCOMPARE(viewerCaption(), QString());
        QVERIFY(!gReport);
    }
};

// Supplies main with a QApplication, which the forms and viewers need. The moc file is included
// below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestReports)
#include "test_reports.moc"
