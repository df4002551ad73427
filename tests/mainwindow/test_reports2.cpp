// The department's reports of the Reports and Inquiry menus, each run as
// the user runs it (prompt answered, right held or not) and rendered from
// fixture rows: charges, operations, operation records and stock lines of
// two patients, in and around February 2024, of the operating room and of
// another station.
#include "components/clsCurrentuser.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/mdiORMenu.h"
#include "mainwindow/reportmenu.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "support/listpick.h"
#include "support/testowner.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/testuser.h"
#include "reports_helpers.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives a moment in 2024, at 08:00 unless told otherwise: at(2, 3) is 3 February 08:00 and at(2,
// 3, 7, 50) is 07:50 that day. Fixing the year keeps the fixture inside the periods the prompts
// answer with.
QDateTime at(int month, int day, int hour = 8, int minute = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute));
}

// Shorthand for statements on the application's connection; the values fill the question marks by
// position.
void exec(const QString& sql, const QVariantList& values = {}) { db().execute(sql, values); }

// Writes a master row and an admission row sharing the hospital number. The admission type and the
// account separate the PhilHealth, HMO and cash patients, and the room leads through the room
// table to a station.
void addPatient(const QString& idNum, const QString& hospNum, const QString& last, const QString& first,
                const QString& admType, const QString& account, const QString& room, const QDateTime& admitted)
{
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES (?, ?, ?, 'L')"),
         {hospNum, last, first});
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, AdmType, AccountNum)"
                        " VALUES (?, ?, ?, ?, ?, ?)"),
         {idNum, hospNum, admitted, room, admType, account});
}

// Adds a line to the charge log. The defaults describe an ordinary charge: no status, posted by
// the operating room, patient type I. A test line that should be left out changes just one of
// these, so a failing report points to the filter concerned.
void addCharge(const QString& idNum, const QString& hospNum, const QString& dept, const QString& item, const QString& name,
               double qty, double amount, const QDateTime& when, const QString& slip, const QString& status = QString(),
               const QString& station = QStringLiteral("OR"), const QString& type = QStringLiteral("I"))
{
    exec(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, HospNum, RevenueID, ItemID, Description, Quantity, Amount,"
                        " ReferenceNum, StationID, UserID, TransDate, RecordStatus, DoctorID, PatientType)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'NURSE01', ?, ?, 'D7', ?)"),
         {idNum, hospNum, dept, item, name, qty, amount, slip, station, when, status, type});
}

// The patient name is stored in the schedule itself and differs from the master's name on purpose:
// a report printing "PATIENT ONE" read the schedule, and one printing "CRUZ, ANA" read the
// admission.
void addOperation(const QString& transNum, const QString& idNum, const QString& status, const QString& patient,
                  const QString& procedure, const QDateTime& start, int minutes)
{
    exec(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, IdNum, PatientName, RoomID, StartTime,"
                        " ScheduleDate, Length, ProcedureDesc, DoctorID1, RecordStatus) VALUES (?, ?, ?, '2', ?, ?, ?, ?, 'D7', ?)"),
         {transNum, idNum, patient, start, start, minutes, procedure, status});
}

// Writes an operation record whose times derive from one moment: the patient is in 15 minutes
// before and out 90 minutes after. For 08:00 this gives 07:45 and 09:30, the times the time and
// motion report must show. Surgeon D7 and anaesthetist D8 are fixed.
void addRecord(const QString& idNum, const QString& hospNum, const QString& procedureId, const QString& operation,
               const QString& category, const QDateTime& when)
{
    exec(QStringLiteral("INSERT INTO STATION..tbOrMasterFile (IDNUM, HospNum, OperationDate, ProcedureID, OperationDescription,"
                        " Category, SurgeonID1, AnestheID, Anesthesia, PatientIn, PatientOut, psod, Opfindings, SpecificDesc,"
                        " InstrumentsInitial, InstrumentsFinal, Needles, NeedlesFinal)"
                        " VALUES (?, ?, ?, ?, ?, ?, 'D7', 'D8', 'SPINAL', ?, ?, 'ACUTE APPENDICITIS', 'INFLAMED APPENDIX',"
                        " 'MCBURNEY INCISION', '40', '39', '12', '12')"),
         {idNum, hospNum, when, procedureId, operation, category, when.addSecs(-15 * 60), when.addSecs(90 * 60)});
}

// Adds a stock card line. The revenue code is PH for medicines and supplies alike, so it can't
// tell the two apart; the location's inventory type can.
void addStock(const QString& idNum, const QString& hospNum, const QString& location, const QString& item, double qty,
              double amount, const QDateTime& when, const QString& ref)
{
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (IdNum, HospNum, LocationID, ItemID, Quantity, Amount, TransDate,"
                        " RefNum, RevenueID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'PH')"),
         {idNum, hospNum, location, item, qty, amount, when, ref});
}

// Fills the tables for the whole class. The amounts, counts and dates are tied to the totals
// written out in the tests, so a changed or added row means working those totals out again. Next
// to the rows a report must print stand near misses that it must leave out.
void fixture()
{
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D7', 'TAN', 'LUZ')"));
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D8', 'REYES', 'JOSE')"));
    // Makes A1001, whose account is HMO1, the one HMO patient. The HMO census rows therefore
    // expect one operation where the rows for all patients expect two.
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, CompanyType) VALUES ('HMO1', 'MEDICARD', 'HMO')"));
    // The rooms carry the patients' stations: 305-B puts A1001 in 3F, and 410 puts A1002 in 4F.
    // Listing the discharge notices of station 4F depends on this.
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, StationID) VALUES ('305-B', '305-B', '3F')"));
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, StationID) VALUES ('410', '410', '4F')"));
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, Description) VALUES ('OR', 'OPERATING ROOM')"));
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, Description) VALUES ('EQ', 'EQUIPMENT')"));
    // Just the two real operations are listed as procedures. The machine use OR010 added below is
    // posted under the same revenue code, yet the lists of operations must not take it for one.
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoORProcedures (ItemID, ItemName) VALUES ('OR001', 'APPENDECTOMY')"));
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoORProcedures (ItemID, ItemName) VALUES ('OR002', 'CHOLECYSTECTOMY')"));
    addPatient(QStringLiteral("A1001"), QStringLiteral("H0042"), QStringLiteral("CRUZ"), QStringLiteral("ANA"),
               QStringLiteral("PHIC"), QStringLiteral("HMO1"), QStringLiteral("305-B"), at(2, 2, 14));
    // The opposite of A1001: a cash patient without an account, in another room and admitted in
    // January. The charges still fall in February, so the reports can't go by the admission date.
    addPatient(QStringLiteral("A1002"), QStringLiteral("H0043"), QStringLiteral("SY"), QStringLiteral("BEN"),
               QStringLiteral("CASH"), QString(), QStringLiteral("410"), QDateTime(QDate(2024, 1, 20), QTime(9, 0)));
    // Gives the PhilHealth number to A1001 alone; the logbook prints it and must leave the other
    // patient out.
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, PHICNum) VALUES ('A1001', 'PH-1234')"));

    // Charges: two operations, equipment, a revoked line, a line of March
    // and one of another station.
    addCharge("A1001", "H0042", "OR", "OR001", "APPENDECTOMY", 1, 15000, at(2, 3), "OR7001", "X");
    addCharge("A1002", "H0043", "OR", "OR002", "CHOLECYSTECTOMY", 1, 22000, at(2, 10), "OR7002", "", "OR", "O");
    // A quantity of 2 on a single line. It separates the reports that add quantities, where EQ
    // comes to 3, from the summary that counts lines, where EQ is 2.
    addCharge("A1001", "H0042", "EQ", "EQ01", "CAUTERY MACHINE", 2, 3000, at(2, 3), "OR7001");
    // Posted at 23:00 on the last day of the period, so it is lost if the end date is taken as
    // midnight.
    addCharge("A1002", "H0043", "EQ", "EQ01", "CAUTERY MACHINE", 1, 1500, at(2, 29, 23, 0), "OR7003");
    // Status R takes this line out of the income although its date and station fit.
    addCharge("A1002", "H0043", "EQ", "EQ02", "REVOKED MONITOR", 1, 900, at(2, 12), "OR7004", "R");
    addCharge("A1002", "H0043", "EQ", "EQ01", "CAUTERY MACHINE", 1, 1500, at(3, 1), "OR7999");
    // The amount of 700 appears nowhere else, so the yearly income can look for "700.00" to prove
    // that the ward's charge stayed out.
    addCharge("A1002", "H0043", "EQ", "EQ09", "WARD EQUIPMENT", 1, 700, at(2, 14), "WD0001", "", "3F");
    // A laboratory request still waiting for the laboratory: not charged yet.
    exec(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, HospNum, RevenueID, ItemID, Description, Quantity, Amount,"
                        " RequestNum, StationID, UserID, TransDate, RecordStatus) VALUES ('A1001', 'H0042', 'LB', 'LB001',"
                        " 'PENDING CBC', 1, 250, 'RQ0001', 'OR', 'NURSE01', ?, '')"),
         {at(2, 5)});
    // The catalogue: a procedure set, an equipment item (its lines are
    // equipment whatever department posted them), and another section's item.
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, RateA,"
                        " RateB, RateC) VALUES ('OR-100', 'CAESAREAN SET', 'OR', 'PRC', 8000, 8500, 9000)"));
    // Section EQP is what marks the item as equipment. It sits in the price list together with the
    // procedure set.
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, RateA)"
                        " VALUES ('OR010', 'ELECTROCAUTERY MACHINE USE', 'OR', 'EQP', 900)"));
    // Belongs to section OX, so the price list must skip it and count 2 items. The oxygen
    // monitoring rows below use the same item.
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, RateA)"
                        " VALUES ('OX002', 'OXYGEN PIPED (PER HOUR)', 'OX', 150)"));
    // Posted under OR for an item of the equipment section. The income reports count its 900 with
    // OR, giving 15,000 + 22,000 + 900 = 37,900, while the equipment report takes it in as well,
    // giving 4,500 + 900 = 5,400.
    addCharge("A1001", "H0042", "OR", "OR010", "ELECTROCAUTERY MACHINE USE", 1, 900, at(2, 4), "OR7005");

    // The schedule: two operations done in February, one still requested,
    // one done in March.
    // The operations are booked in room 2, which the reports name.
    exec(QStringLiteral("INSERT INTO SCHEDULE..tbORRoom (RoomID, RoomName) VALUES (2, 'SURGERY SUITE B')"));
    // The lengths of T1 and T2 add up to the 210 minutes that the February reports print.
    addOperation("T1", "A1001", "C", "PATIENT ONE", "APPENDECTOMY", at(2, 3), 90);
    addOperation("T2", "A1002", "C", "PATIENT TWO", "CHOLECYSTECTOMY", at(2, 29, 15), 120);
    // Status R marks an operation that was requested but not done, so neither the counts nor the
    // minutes may include it.
    addOperation("T3", "A1002", "R", "STILL REQUESTED", "APPENDECTOMY", at(2, 5), 60);
    // Done, but on 1 March: absent from the February reports and present in the yearly one, where
    // it raises the total from 210 to 270 minutes.
    addOperation("T4", "A1002", "C", "MARCH PATIENT", "HERNIORRHAPHY", at(3, 1), 60);

    // Operation records.
    addRecord("A1001", "H0042", "OR001", "OPEN APPENDECTOMY", "3", at(2, 3));
    // Its category differs from that of the first record, so the reports by category find one
    // MAJOR and one MINOR case.
    addRecord("A1002", "H0043", "OR002", "LAPAROSCOPIC CHOLECYSTECTOMY", "2", at(2, 10, 13));
    addRecord("A1002", "H0043", "OR002", "MARCH OPERATION", "2", at(3, 2));

    // Stock: a medicine to both patients, a supply, and a medicine of March.
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvLocation (LocationID, Description, InventoryType) VALUES ('PH1', 'PHARMACY', 'M')"));
    // Type M against type S is what lets the summary of medicines take the pharmacy's lines and
    // leave the gauze out.
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvLocation (LocationID, Description, InventoryType) VALUES ('CS1', 'CENTRAL SUPPLY', 'S')"));
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName) VALUES ('M001', 'CEFAZOLIN 1G VIAL')"));
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName) VALUES ('S001', 'GAUZE PACK')"));
    // With the next line this makes 3 vials for 1,200.00 in February, the total of the medicines
    // summary.
    addStock("A1001", "H0042", "PH1", "M001", 2, 800, at(2, 3), "PH100");
    addStock("A1002", "H0043", "PH1", "M001", 1, 400, at(2, 11), "PH101");
    addStock("A1001", "H0042", "CS1", "S001", 5, 250, at(2, 3), "CS100");
    // Outside February, so the medicines summary omits it. The patient's own ledger has no period
    // and includes it: 800 + 250 + 400 = 1,450.
    addStock("A1001", "H0042", "PH1", "M001", 1, 400, at(3, 5), "PH999");

    // Laboratory requests waiting for pick-up, one processed, one of another station.
    const QString request = QStringLiteral(
        "INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, RevenueID, Description, StationID,"
        " RequestDate, RecordStatus) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // An empty status means the request is still waiting. Of the three requests, this one alone is
    // both waiting and from the operating room, hence "Requests: 1".
    exec(request, {"R1", "H0042", "A1001", "LB", "COMPLETE BLOOD COUNT", "OR", at(2, 6, 5), ""});
    exec(request, {"R2", "H0042", "A1001", "LB", "PROCESSED CREATININE", "OR", at(2, 6, 5), "X"});
    exec(request, {"R3", "H0043", "A1002", "LB", "WARD URINALYSIS", "3F", at(2, 6, 5), ""});

    // Status A with no end date makes A1002 the one patient on cash basis.
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientCashBasis (IdNum, Remarks, Status, PlacedBy, PlacedDate)"
                        " VALUES ('A1002', 'NO DEPOSIT', 'A', 'BILL01', ?)"),
         {at(2, 1)});
    // Status F is to print as "FINAL NOTICE SENT", and the P of the next notice as "PROCESSED".
    exec(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, HospNum, NoticeDate, NoticeBy, RecordStatus)"
                        " VALUES ('A1001', 'H0042', ?, 'DR. TAN', 'F')"),
         {at(2, 20)});
    exec(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, HospNum, NoticeDate, NoticeBy, RecordStatus)"
                        " VALUES ('A1002', 'H0043', ?, 'DR. REYES', 'P')"),
         {at(2, 21)});
    // Three separate times, so that a checklist mixing up its phases shows the wrong one; 07:50
    // must stand beside the sign-in.
    exec(QStringLiteral("INSERT INTO STATION..tbORSSC (IDNum, SurgeonSignIn, AnesthesiologistSignIn, NurseSignIn, Operation,"
                        " SignIn, TimeOut, SignOut) VALUES ('A1001', 'DR. LUZ TAN', 'DR. JOSE REYES', 'N. SANTOS',"
                        " 'OPEN APPENDECTOMY', ?, ?, ?)"),
         {at(2, 3, 7, 50), at(2, 3, 8, 5), at(2, 3, 9, 20)});
    // The quantity is the difference of the readings, 2000 - 1500 = 500. It is stored with them,
    // so the report's line can be compared as a whole.
    exec(QStringLiteral("INSERT INTO STATION..tbNurseOxygenMonitoring (IDNum, ChargeSlip, ItemID, InitialReading, LastReading,"
                        " Quantity, Amount, TankID, StationID, TransDate) VALUES ('A1001', 'OR7001', 'OX002', 2000, 1500, 500,"
                        " 750, 'T-01', 'OR', ?)"),
         {at(2, 3, 9)});
    // Same item and same hour, but on the ward's tank. Station 3F is the reason it must not show.
    exec(QStringLiteral("INSERT INTO STATION..tbNurseOxygenMonitoring (IDNum, ChargeSlip, ItemID, InitialReading, LastReading,"
                        " Quantity, Amount, TankID, StationID, TransDate) VALUES ('A1002', 'WD0002', 'OX002', 900, 800, 100,"
                        " 150, 'WARD-TANK', '3F', ?)"),
         {at(2, 3, 9)});
}

// An overload without arguments that fixes the class's usual patient. It lives beside the
// two-argument helper brought in by the using directive below, and the argument count decides
// which one is called.
void choosePatientInList() { reporttest::choosePatientInList(QStringLiteral("A1001"), QStringLiteral("H0042")); }

// The refusal texts are compared word for word. The new-format summary command is refused with the
// text for the detailed report, so the choice does not follow the word summary in a command's
// caption.
const char* const kDetailedRefusal = "Sorry, you don't have access right to view Detailed Income Report.";
const char* const kSummaryRefusal = "Sorry, you don't have access right to view Summary Income Report.";

} // namespace

using namespace reporttest;

// Runs each command as the signed-in nurse. init rebuilds database, user and globals for each data
// row, the prompt's answer is scripted, run starts the command, and the outcome is read from the
// viewer and gReport. Tests that need another right, setting or row change it after init and need
// not restore it.
class TestReports2 : public QObject {
    Q_OBJECT

    void run(const QString& command)
    {
        // The oxygen report is started by a free function and not through the main window's
        // commands. Treating its name as a command lets it share the data tables with the menu
        // reports.
        if (command == QLatin1String("Show_OxygenPipeReport"))
            Show_OxygenPipeReport();
        else
            form<mdiORMenu>().runCommand(command);
    }

private slots:
    void init()
    {
        // Must precede the rest, since the globals, user and rows set below build on it.
        reporttest::freshStart();
        gStationID = QStringLiteral("OR");
        // Set for each row because incomeWithoutAmounts turns it off, and a global would otherwise
        // carry over to the next test.
        gIsShowAmount = true;
        // The employee has to exist before signIn. The first name comes back in reports as
        // "Prepared by: MARIA", while the monthly room cases print the ID NURSE01.
        testuser::addEmployee(QStringLiteral("NURSE01"), QStringLiteral("29"), testuser::kPassword, QStringLiteral("SANTOS"),
                              QStringLiteral("MARIA"));
        testuser::signIn();
        // Gives the nurse what the income and oxygen reports ask for.
        // withoutTheRightTheRefusalOnly overwrites this very row with other numbers to provoke the
        // refusals.
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('NURSE01', '|18|21|')"));
        fixture();
    }

    // Also runs when a test has failed or was skipped halfway, so an open viewer doesn't reach the
    // next row.
    void cleanup() { reporttest::closeReports(); }

    // Every report command with a modeless viewer: its prompt, its viewer
    // caption, and what it prints from the fixture.
    void rendersFromTheDatabase_data()
    {
        QTest::addColumn<QString>("command");
        // The kind of prompt travels through the table as an int and is cast back to Ask in the
        // test. None marks a command that prints at once, and its expected prompt is then the
        // empty string.
        QTest::addColumn<int>("ask");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        const QString income = QStringLiteral("Enter Report Date for Income Report");
        const QString census = QStringLiteral("Enter Report Dates for Census Report");
        const QString feb = QStringLiteral("02/01/2024 to 02/29/2024");
        // One text for each reason to leave a charge out: slip OR7999 is of March, the monitor is
        // revoked, the ward equipment is another station's, and the blood count is still waiting
        // for the laboratory.
        const QStringList notFebruary{"OR7999", "REVOKED MONITOR", "WARD EQUIPMENT", "PENDING CBC"};

        // The cautery machine has quantities 2 and 1 for 3,000 and 1,500, so 3 and 4,500.00. The
        // electrocautery use adds 1 and 900, giving 4 and 5,400.00, although it was posted under
        // OR.
        QTest::newRow("equipment") << "mnuEquipment" << int(Period) << income << "Equipment Charges (EQ)"
                                   << QStringList{"EQUIPMENT CHARGES (EQ)", feb, "CAUTERY MACHINE", "CRUZ, ANA", "SY, BEN",
                                                  "Total CAUTERY MACHINE | 3 | 4,500.00",
                                                  "ELECTROCAUTERY MACHINE USE", "Grand total | 4 | 5,400.00"}
                                   << (notFebruary + QStringList{"APPENDECTOMY"});
        // Here the electrocautery use stays with the department that posted it: OR is 15,000 +
        // 22,000 + 900 = 37,900, EQ is 4,500, together 42,400. The old-format command must give
        // the same report, so both rows share the list.
        const QStringList detailed{"INCOME REPORT (DETAILED)", feb, "APPENDECTOMY", "CHOLECYSTECTOMY", "Total EQ", "4,500.00",
                                   "Total OR", "37,900.00", "Grand total", "42,400.00"};
        QTest::newRow("income detailed") << "mnuDetailed" << int(Period) << income << "Income Report (Detailed)" << detailed
                                         << notFebruary;
        QTest::newRow("income detailed, old format") << "mnuOldFormatIncomeDetailed" << int(Period) << income
                                                     << "Income Report (Detailed)" << detailed << notFebruary;
        // The counts here are lines and not quantities: EQ has two lines and OR three, so 5 in
        // all, where the detailed report adds quantities and reaches 6.
        const QStringList summary{"INCOME REPORT (SUMMARY)", feb, "EQ | 2 | 4,500.00", "OR | 3 | 37,900.00",
                                  "Grand total | 5 | 42,400.00"};
        // "LB |" would be the line of the laboratory's department, which could come only from the
        // request that isn't charged yet.
        QTest::newRow("income summary") << "mnuSummary" << int(Period) << income << "Income Report (Summary)" << summary
                                        << QStringList{"LB |"};
        QTest::newRow("income summary, old format") << "mnuOldFormatIncomeSummary" << int(Period) << income
                                                    << "Income Report (Summary)" << summary << QStringList{"LB |"};
        // Groups by department and item, adding quantities: EQ01 is 2 + 1 = 3, and with the three
        // OR lines the grand total is 6.
        QTest::newRow("income detailed, new format")
            << "mnuProcedureCount" << int(Period) << income << "Income Report (Detailed)"
            << QStringList{"INCOME REPORT (DETAILED)", feb, "EQ - EQUIPMENT", "EQ01 | CAUTERY MACHINE | 3 | 4,500.00",
                           "Total OR - OPERATING ROOM | 3 | 37,900.00", "Grand total | 6 | 42,400.00"}
            << notFebruary;
        QTest::newRow("income summary, new format")
            << "mnuBRIXIncomeReport" << int(Period) << income << "Income Report (Summary)"
            << QStringList{"INCOME REPORT (SUMMARY)", feb, "OR | OPERATING ROOM | 15,900.00 | 22,000.00 | 37,900.00",
                           "EQ | EQUIPMENT | 4,500.00 | 0.00 | 4,500.00", "Grand total | 20,400.00 | 22,000.00 | 42,400.00"}
            << notFebruary;
        // A list of the catalogue, so no period is asked and the prompt stays empty. The three
        // prices are the item's rates A, B and C.
        QTest::newRow("price list") << "mnuPriceList" << int(None) << ""
                                    << "List of Procedures and Supplies"
                                    << QStringList{"LIST OF PROCEDURES AND SUPPLIES", "OR-100 | CAESAREAN SET | 8,000.00 | 8,500.00 | 9,000.00",
                                                   "ELECTROCAUTERY MACHINE USE", "Items listed: 2"}
                                    << QStringList{"OXYGEN PIPED"};
        QTest::newRow("meds summary") << "mnuMedsSummary" << int(Period)
                                      << "Enter Report Date for Post Charged Meds Summary"
                                      << "Post Charged Meds Summary"
                                      << QStringList{"POST CHARGED MEDS SUMMARY", feb, "CEFAZOLIN 1G VIAL", "PH100", "PH101",
                                                     "Total CEFAZOLIN 1G VIAL | 3 | 1,200.00"}
                                      << QStringList{"GAUZE PACK", "PH999"};
        // 37,000.00 is the sum of the two operations, 15,000 and 22,000. The electrocautery use of
        // 900 is also charged under OR but is no operation, so 37,900.00 would be wrong here.
        const QStringList operations{"LIST OF PATIENTS WITH OPERATIONS", feb, "CRUZ, ANA", "SY, BEN", "DR. LUZ TAN",
                                     "Total patients: 2", "37,000.00"};
        const QStringList notOperations{"ELECTROCAUTERY", "CAUTERY MACHINE"};
        const QString enter = QStringLiteral("Enter report date");
        const QString withOperations = QStringLiteral("List of Patients with Operations");
        // The newline after the date requires it to end its line, as the heading of a group does;
        // a date followed by further cells would not match.
        QTest::newRow("operations by date") << "mnuPerDate" << int(Period) << enter << withOperations
                                            << (operations + QStringList{"02/03/2024\n", "02/10/2024\n"}) << (notFebruary + notOperations);
        QTest::newRow("operations by doctor") << "mnuPerDoctor" << int(Period) << enter << withOperations
                                              << (operations + QStringList{"DR. LUZ TAN\n", "Patients: 2"}) << notOperations;
        // The newline in front matters: "PHIC" alone would also be found inside "NON-PHIC", so
        // each heading has to fill a line of its own.
        QTest::newRow("operations by patient type")
            << "mnuPerPatient" << int(Period) << enter << withOperations
            << (operations + QStringList{"\nPHIC\n", "\nNON-PHIC\n", "Patients: 1"}) << QStringList{};
        QTest::newRow("operations by procedure")
            << "mnuPerProcedure" << int(Period) << enter << withOperations
            << (operations + QStringList{"\nAPPENDECTOMY\n", "\nCHOLECYSTECTOMY\n"}) << QStringList{};
        // The ledger covers one admission without asking a period: 15,000 + 900 under OR and 3,000
        // under EQ make 18,900. The other patient's charges and the waiting request must stay out
        // of what is owed.
        QTest::newRow("patient's ledger") << "mnuLedger" << int(None) << ""
                                          << "Patient Ledger"
                                          << QStringList{"PATIENT'S OR LEDGER", "Patient: CRUZ, ANA L", "Account: HMO1 MEDICARD",
                                                         "Total OR - OPERATING ROOM | 15,900.00",
                                                         "Total EQ - EQUIPMENT | 3,000.00", "Balance | 18,900.00"}
                                          << QStringList{"CHOLECYSTECTOMY", "OR7003", "PENDING CBC"};
        // Reads the stock card for the same admission. PH999 of March belongs here because no
        // period is asked, and the balance is 800 + 250 + 400 = 1,450.
        QTest::newRow("patient's CSSR ledger")
            << "mnuPxCSSR" << int(None) << ""
            << "Patient's Ledger"
            << QStringList{"PATIENT'S OR-CSSR LEDGER", "Adm. No.: A1001", "PHARMACY", "CENTRAL SUPPLY", "PH999",
                           "Balance | 1,450.00"}
            << QStringList{"PH101"};
        // The schedule stores room 2, so the room's name in the output shows that the report
        // looked it up in the room table.
        QTest::newRow("monthly census") << "mnuCensusOrig" << int(Period) << census << "Operating Room Census Report"
                                        << QStringList{"OPERATING ROOM CENSUS REPORT", feb, "PATIENT ONE", "PATIENT TWO",
                                                       "SURGERY SUITE B", "Total operations: 2"}
                                        << QStringList{"STILL REQUESTED", "MARCH PATIENT"};
        // Only T1 belongs to a patient with an HMO account. T2 is finished and of February too, so
        // its absence tests the company filter and not the period.
        QTest::newRow("census HMO detailed")
            << "mnuCensusDetailed" << int(Period) << census << "Operating Room Census Report (Detailed)"
            << QStringList{"(DETAILED): HMO PATIENTS", feb, "PATIENT ONE", "MEDICARD", "Total operations: 1"}
            << QStringList{"PATIENT TWO", "MARCH PATIENT"};
        // The same filter in the summarised form: one procedure with one operation, and a total
        // that repeats it.
        QTest::newRow("census HMO summary")
            << "mnuCensusSummary" << int(Period) << census << "Operating Room Census Report (Summary)"
            << QStringList{"(SUMMARY): HMO PATIENTS", feb, "APPENDECTOMY | 1 | 1", "Total | 1 | 1"}
            << QStringList{"CHOLECYSTECTOMY", "HERNIORRHAPHY"};
        QTest::newRow("census all detailed")
            << "mnuCensusAllDetailed" << int(Period) << census << "Operating Room Census Report (Detailed)"
            << QStringList{"(DETAILED): ALL PATIENTS", "PATIENT ONE", "PATIENT TWO", "Total operations: 2"}
            << QStringList{"MARCH PATIENT", "STILL REQUESTED"};
        // Without the company filter both finished February operations count, which takes the
        // total from 1 to 2.
        QTest::newRow("census all summary")
            << "mnuCensusAllSummary" << int(Period) << census << "Operating Room Census Report (Summary)"
            << QStringList{"(SUMMARY): ALL PATIENTS", "APPENDECTOMY | 1 | 1", "CHOLECYSTECTOMY | 1 | 1", "Total | 2 | 2"}
            << QStringList{"HERNIORRHAPHY"};
        QTest::newRow("philhealth logbook")
            << "mnuPhilhealth" << int(Period) << "Enter Report Date for Philhealth LogBook"
            << "Philhealth LogBook"
            << QStringList{"PHILHEALTH LOGBOOK", feb, "CRUZ, ANA", "PH-1234", "Total admissions: 1"} << QStringList{"SY, BEN"};
        // Shared by the two commands below, which must list the same cases under their own
        // captions and prompts. MAJOR and MINOR both have to appear since the two February records
        // differ in category.
        const QStringList mandatory{"OPERATING ROOM / DELIVERY ROOM CASES", feb, "MAJOR", "MINOR", "OPEN APPENDECTOMY",
                                    "DR. LUZ TAN", "Total cases: 2"};
        QTest::newRow("OR mandatory") << "mnuORMandatory" << int(Period) << "Enter Report Date for OR Mandatory Report"
                                      << "OR Mandatory" << mandatory << QStringList{"MARCH OPERATION"};
        QTest::newRow("DOH logbook") << "mnuDOH" << int(Period) << "Enter Report Date for DOH LogBook OR/DR Cases Report"
                                     << "DOH LogBook OR/DR Cases" << mandatory << QStringList{"MARCH OPERATION"};
        // Room 2 held two operations lasting 90 + 120 = 210 minutes. A cell "| 3 |" would mean
        // that the requested operation or the one of March had been counted.
        QTest::newRow("monthly room cases") << "mnuMonthlyORRoomCases" << int(MonthDate) << "Report Date"
                                            << "Monthly Summary of OR Room Cases"
                                            << QStringList{"February 2024", "ROOM 2 | 2 | 2 | 210", "Prepared by: NURSE01"}
                                            << QStringList{"| 3 |"};
        // Here the March operation does belong: 2 operations with 210 minutes plus 1 with 60 give
        // 3 and 270. The requested one would have made it 4 and 330.
        QTest::newRow("yearly room cases") << "mnuYearlyORRoomCases" << int(Year) << "Report Date"
                                           << "OR Cases Yearly Report"
                                           << QStringList{"01/01/2024 to 12/31/2024", "2024-02", "Total 2024-02 | 2 | 210",
                                                          "Total 2024-03 | 1 | 60", "Total of the year | 3 | 270"}
                                           << QStringList{};
        QTest::newRow("top cases") << "mnuTopCases" << int(Period) << "Enter Report Date for Room Cases"
                                   << "Census Report"
                                   << QStringList{"OR TOP CASES", feb, "APPENDECTOMY | 1 | 90", "Total | 2 | 210"}
                                   << QStringList{"HERNIORRHAPHY"};
        // The date printed is the server date that the test sets to 10 March 2024, not the date of
        // the machine running the test.
        QTest::newRow("admission census") << "mnuAdmCensus" << int(None) << ""
                                          << "Census Report"
                                          << QStringList{"CENSUS REPORT BY STATION", "As of 03/10/2024", "CRUZ, ANA", "SY, BEN"}
                                          << QStringList{};
        QTest::newRow("cash basis") << "mnuCash" << int(None) << ""
                                    << "Cash Basis Report"
                                    << QStringList{"CASH BASIS PATIENTS", "SY, BEN", "NO DEPOSIT", "Patients on cash basis: 1"}
                                    << QStringList{"CRUZ, ANA"};
        // Both times derive from the operation at 08:00: in at 07:45, out at 09:30.
        QTest::newRow("time and motion") << "mnuTimeNMotion" << int(Period) << "Enter Report Date for Time and Motion"
                                         << "Time and Motion"
                                         << QStringList{"TIME AND MOTION (OR-DR)", feb, "CRUZ, ANA | 07:45 AM", "09:30 AM",
                                                        "Total cases: 2"}
                                         << QStringList{};
        // February's 42,400 plus the March charge of 1,500 make 43,900. The revoked 900 would show
        // up in the totals, and the ward's charge as "700.00".
        QTest::newRow("yearly income") << "mnuYearlyIncome" << int(Year) << "Report Date"
                                       << "OR-DR Yearly Income Report"
                                       << QStringList{"01/01/2024 to 12/31/2024", "Total 2024-02 | 42,400.00",
                                                      "Total 2024-03 | 1,500.00", "Total of the year | 43,900.00"}
                                       << QStringList{"700.00"};
        // Of three requests made at the same hour, one is processed and one is the ward's, which
        // leaves a single one to pick up.
        QTest::newRow("AM pick-ups") << "mnuAMPickUp" << int(Period) << "ENTER Report Date"
                                     << "List of Laboratory AM Pick-up Requests"
                                     << QStringList{"COMPLETE BLOOD COUNT", "CRUZ, ANA", "Requests: 1", "Prepared by: MARIA"}
                                     << QStringList{"PROCESSED CREATININE", "WARD URINALYSIS"};
        QTest::newRow("procedure by category")
            << "mnuProcCatRep" << int(Period) << income << "Procedure By Category Report"
            << QStringList{"PROCEDURE BY CATEGORY REPORT", feb, "Total MAJOR | 1", "Total MINOR | 1", "Total cases | 2"}
            << QStringList{};
        // The counts before and after differ for the instruments, 40 against 39, so swapped
        // columns would be noticed; the needles agree at 12.
        QTest::newRow("counting sheet") << "mnuCountingSheet" << int(None) << ""
                                        << "Sponge, Instrument and Needle Counting Sheet"
                                        << QStringList{"Patient: CRUZ, ANA L", "OPEN APPENDECTOMY", "Instruments | 40 | 39",
                                                       "Needles | 12 | 12"}
                                        << QStringList{"CHOLECYSTECTOMY"};
        QTest::newRow("operative technique") << "mnuOperativeTechnique" << int(None) << ""
                                             << "Operative Technique"
                                             << QStringList{"OPERATIVE TECHNIQUE", "OPEN APPENDECTOMY", "MCBURNEY INCISION",
                                                            "INFLAMED APPENDIX", "Surgeon: DR. LUZ TAN"}
                                             << QStringList{"CHOLECYSTECTOMY"};
        QTest::newRow("discharge notice status")
            << "mnuDischargeNoticeStatus" << int(None) << ""
            << "Patient Discharge Notice Status"
            << QStringList{"ALL STATIONS", "CRUZ, ANA", "FINAL NOTICE SENT", "SY, BEN", "PROCESSED"} << QStringList{};
        // This viewer has no caption. The test therefore checks that a viewer exists before
        // comparing titles, since an empty title alone could also mean that nothing opened.
        QTest::newRow("request status") << "mnuRS" << int(None) << ""
                                        << ""
                                        << QStringList{"LIST OF REQUEST AND ORDERS", "COMPLETE BLOOD COUNT"}
                                        << QStringList{"WARD URINALYSIS"};
        QTest::newRow("surgical safety") << "mnuWHOSurgicalSafety" << int(None) << ""
                                         << "WHO Surgical Safety Checklist"
                                         << QStringList{"WHO SURGICAL SAFETY CHECKLIST", "Operation: OPEN APPENDECTOMY",
                                                        "Sign in | 02/03/2024 07:50 AM | DR. LUZ TAN | DR. JOSE REYES"}
                                         << QStringList{};
        // The line is checked as a whole, from first reading to amount, so that the columns must
        // come in this order.
        QTest::newRow("oxygen pipe") << "Show_OxygenPipeReport" << int(Period) << "Open-Close Pipe Report"
                                     << "Oxygen Pipe Report"
                                     << QStringList{"OPEN-CLOSE OXYGEN PIPE REPORT", feb, "T-01", "2,000.00 | 1,500.00 | 500.00 | 750.00"}
                                     << QStringList{"WARD-TANK"};
    }

    // Grouped by doctor, an operation charged without a doctor goes under
    // the surgeon of its operation record, else the patient's attending
    // doctor, each group headed by the doctor's name.
    void operationsByDoctorOfTheRecord()
    {
        // Takes the doctor off each charge, which forces the report to look for one elsewhere.
        exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET DoctorID = NULL"));
        // Gives A1001's record a surgeon other than the fixture's D7. The patient can then come
        // under REYES only by way of the operation record.
        exec(QStringLiteral("UPDATE STATION..tbOrMasterFile SET SurgeonID1 = 'D8' WHERE IDNUM = 'A1001' AND ProcedureID = 'OR001'"));
        // Without any operation record, A1002 is left with the attending doctor that the next
        // statement sets.
        exec(QStringLiteral("DELETE FROM STATION..tbOrMasterFile WHERE IDNUM = 'A1002'"));
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AttendingDr1 = 'D7' WHERE IdNum = 'A1002'"));
        MessageScript ms;
        QString asked;
        answer(ms, Period, asked, true);
        run(QStringLiteral("mnuPerDoctor"));
        ms.verifyDone();
        QVERIFY(gReport);
        const QString text = gReport->toText();
        // The newlines find the heading line and not a doctor's name inside a patient's row.
        const qsizetype reyes = text.indexOf(QStringLiteral("\nDR. JOSE REYES\n"));
        const qsizetype tan = text.indexOf(QStringLiteral("\nDR. LUZ TAN\n"));
        // Requires both headings and their order: reyes is at least 0, and tan, being greater, was
        // found as well.
        QVERIFY2(reyes >= 0 && tan > reyes, qPrintable(text));
        // The patient's first mention has to lie between the two headings, which places it in the
        // REYES group.
        QVERIFY2(text.indexOf(QStringLiteral("CRUZ, ANA")) > reyes && text.indexOf(QStringLiteral("CRUZ, ANA")) < tan, qPrintable(text));
        // indexOf gives -1 for a text that isn't there, so a missing patient fails this check too.
        QVERIFY2(text.indexOf(QStringLiteral("SY, BEN")) > tan, qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("NO DOCTOR RECORDED")), qPrintable(text));
    }

    // The common path for each row of the table: set date and patient, script the prompt, run,
    // then compare prompt, caption and text. The patient is chosen for all commands, including
    // those that don't need one, so the rows need no special cases.
    void rendersFromTheDatabase()
    {
        QFETCH(QString, command);
        QFETCH(int, ask);
        QFETCH(QString, prompt);
        QFETCH(QString, caption);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        // Set before the command, because the census by station prints it as its date.
        gServerDate = QDateTime(QDate(2024, 3, 10), QTime(10, 0));
        choosePatientInList();
        // The chosen patient, as the patient list leaves it: the row's
        // number as the grid shows it, padding and all.
        QVERIFY(listpick::admission(QStringLiteral("H0042"), QStringLiteral(" A1001 ")));

        MessageScript ms;
        QString asked;
        // Must be in place before run, as the command doesn't return until its prompt is answered.
        // For None the prompt title stays empty, which the comparison below expects.
        answer(ms, Ask(ask), asked, true);
        run(command);
        ms.verifyDone();
        QCOMPARE(asked, prompt);
        QWidget* v = viewer();
        // Checked first because the next line reads the title through this pointer.
        QVERIFY2(v, "no viewer shows the report");
        QCOMPARE(v->windowTitle(), caption);
        QVERIFY(gReport);
        const QString text = gReport->toText();
        verifyPrinted(text, present, absent);
        // Every page says who printed it.
        QVERIFY2(text.contains(QStringLiteral("Printed by ") + gCurrentUser->EmployeeName() + QStringLiteral(" on ")),
                 qPrintable(text));
    }

    // A hospital that keeps amounts off its income reports gets the lines
    // and their counts without a peso.
    void incomeWithoutAmounts_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("present");
        // The number after each description is the quantity. The totals are the same 3 and 6 as
        // with amounts, so switching the amounts off must not drop a line.
        QTest::newRow("detailed") << "mnuDetailed"
                                  << QStringList{"02/03/2024 | A1001 | OR7001 | APPENDECTOMY | 1", "Total OR | 3",
                                                 "Grand total | 6"};
        QTest::newRow("summary") << "mnuSummary" << QStringList{"EQ | 2", "OR | 3", "Grand total | 5"};
    }

    void incomeWithoutAmounts()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, present);
        // Overrides the true set by init, and has to come before the command that reads it.
        gIsShowAmount = false;
        MessageScript ms;
        QString asked;
        answer(ms, Period, asked, true);
        run(command);
        ms.verifyDone();
        QVERIFY(gReport);
        // "0.00" catches amounts that were blanked to zero instead of left out. A correct report
        // has no amount cell at all.
        verifyPrinted(gReport->toText(), present, {"15,000.00", "4,500.00", "37,900.00", "42,400.00", "0.00"});
    }

    // Closing any prompt, the month and year prompts included, prints
    // nothing and says nothing.
    void cancellingThePromptPrintsNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("ask");
        // The command doubles as the row's name. The list covers the period prompts; the month and
        // year prompts follow one by one because each needs its own kind.
        for (const char* c : {"mnuEquipment", "mnuDetailed", "mnuProcedureCount", "mnuMedsSummary", "mnuPerDoctor",
                              "mnuCensusAllSummary", "mnuTopCases", "mnuAMPickUp", "Show_OxygenPipeReport"})
            QTest::newRow(c) << c << int(Period);
        QTest::newRow("mnuStat") << "mnuStat" << int(Month);
        QTest::newRow("mnuORLogbook") << "mnuORLogbook" << int(Month);
        QTest::newRow("mnuMonthlyORRoomCases") << "mnuMonthlyORRoomCases" << int(MonthDate);
        QTest::newRow("mnuYearlyIncome") << "mnuYearlyIncome" << int(Year);
    }

    void cancellingThePromptPrintsNothing()
    {
        QFETCH(QString, command);
        QFETCH(int, ask);
        MessageScript ms;
        QString asked;
        answer(ms, Ask(ask), asked, false);
        run(command);
        ms.verifyDone();
        QVERIFY(!viewer());
        QVERIFY(!gReport);
        // The statistical report fills this table before it prints, so closing its prompt has to
        // stop the command before that step. For the other commands the count simply stays 0.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM STATION..tbORMonthlyReport")).toInt(), 0);
    }

    // Without the right, the refusal and nothing else: no prompt, no report.
    void withoutTheRightTheRefusalOnly_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("detailed") << "mnuDetailed" << kDetailedRefusal;
        QTest::newRow("detailed, new format") << "mnuProcedureCount" << kDetailedRefusal;
        QTest::newRow("detailed, old format") << "mnuOldFormatIncomeDetailed" << kDetailedRefusal;
        // A summary report that is refused with the detailed report's message, unlike the two
        // summary commands below.
        QTest::newRow("summary, new format") << "mnuBRIXIncomeReport" << kDetailedRefusal;
        QTest::newRow("summary") << "mnuSummary" << kSummaryRefusal;
        QTest::newRow("summary, old format") << "mnuOldFormatIncomeSummary" << kSummaryRefusal;
        QTest::newRow("oxygen pipe") << "Show_OxygenPipeReport"
                                     << "Sorry, you don't have access right to view this report.";
    }

    void withoutTheRightTheRefusalOnly()
    {
        QFETCH(QString, command);
        QFETCH(QString, refusal);
        // Replaces the rights given in init with two others. The row still exists, so this tests a
        // user who has rights but lacks the needed ones.
        testdb::owner().execute(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|17|19|' WHERE EmployeeID = 'NURSE01'"));
        MessageScript ms;
        // The refusal is all that is scripted. No answer to a prompt is prepared, since the right
        // must be checked before the period is asked.
        ms.expect(refusal, QStringLiteral("Notification"), vbInformation + vbOKOnly, vbOK);
        run(command);
        ms.verifyDone();
        QVERIFY(!viewer());
        QVERIFY(!gReport);
    }

    // The statistical report gathers the chosen month on the server first,
    // from its first to its last day, then prints what was gathered.
    void statisticsGatherTheMonthFirst()
    {
        // An earlier run of the same month is replaced, not added to.
        exec(QStringLiteral("INSERT INTO STATION..tbORMonthlyReport (PeriodFrom, PeriodTo, ProcedureDesc, Cases) VALUES (?, ?, 'STALE', 9)"),
             {QDateTime(QDate(2024, 2, 1), QTime(0, 0)), QDateTime(QDate(2024, 2, 29), QTime(0, 0))});
        // The same report through its menu name and through a second command name. The second pass
        // also finds the rows gathered by the first and must replace them as well.
        for (const QString& command : {QStringLiteral("mnuStat"), QStringLiteral("Statistics")}) {
            MessageScript ms;
            QString asked;
            answer(ms, Month, asked, true);
            run(command);
            ms.verifyDone();
            QCOMPARE(asked, QStringLiteral("Enter Report Date for Statistical Report"));
            // The dialog leaves the period as text in month/day/year form. The last day has to be
            // worked out from the month: 29 in 2024, a leap year.
            QCOMPARE(gReportDateFrom, QStringLiteral("02/01/2024"));
            QCOMPARE(gReportDateTo, QStringLiteral("02/29/2024"));
            QVERIFY(viewer());
            QCOMPARE(viewer()->windowTitle(), QStringLiteral("Operating Room Statistical Report"));
            // Each procedure was done once, for 90 and 120 minutes, giving 210. STALE is the row
            // planted above, which a report that only added to the table would still print.
            verifyPrinted(gReport->toText(),
                          {"OPERATING ROOM STATISTICAL REPORT", "02/01/2024 to 02/29/2024", "APPENDECTOMY | 1 | 1 | 90",
                           "CHOLECYSTECTOMY | 1 | 1 | 120", "Total | 2 | 2 | 210"},
                          {"STALE", "HERNIORRHAPHY"});
            // Closed so that viewer() in the next pass can't return this window.
            viewer()->close();
        }
        // One row for each of the two procedures. Had the runs added up, the planted row and two
        // passes would leave 5.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM STATION..tbORMonthlyReport")).toInt(), 2);
    }

    // The statistical census that nothing calls yet reads the last period
    // as it stands.
    void statisticalCensusOfTheLastPeriod()
    {
        // Show_StatisticalReport is called directly and asks for nothing, so the period has to be
        // put into the two globals by hand, in the text form that the prompt would leave.
        gReportDateFrom = QStringLiteral("02/01/2024");
        gReportDateTo = QStringLiteral("02/29/2024");
        MessageScript ms;
        Show_StatisticalReport();
        ms.verifyDone();
        QVERIFY(viewer());
        QCOMPARE(viewer()->windowTitle(), QStringLiteral("Operating Room Statistical Report"));
        // Looks for the room's line, 2 operations and 210 minutes. "CENSUS REPORT (" is how the
        // detailed and summary census headings go on, so its absence tells this report from those.
        verifyPrinted(gReport->toText(), {"OPERATING ROOM STATISTICAL REPORT", "02/01/2024 to 02/29/2024", "SURGERY SUITE B | 2 | 210"},
                      {"CENSUS REPORT (", "MARCH PATIENT"});
    }

    // The log book shows its two parts one after the other in the modal
    // viewer, only the first with the one-page switch, and the daily log
    // book for the client that keeps one.
    void logbook_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("onePage");
        // One entry stands for one viewer shown, holding that page's expected texts joined by
        // tabs. The test splits them again, and the number of entries is the number of viewers it
        // expects.
        QTest::addColumn<QStringList>("pages");
        const QStringList part1{"OPERATING ROOM LOGBOOK", "7 | 02/03/2024 | A1001", "8 | 02/10/2024 | A1002",
                                "Prepared by: MARIA"};
        const QStringList part2{"OPERATING ROOM LOGBOOK (CONTINUED)", "ACUTE APPENDICITIS", "INFLAMED APPENDIX"};
        QTest::newRow("two parts") << "TAVO" << false << QStringList{part1.join('\t'), part2.join('\t')};
        // The same client as the row above with the switch on. The difference must be the missing
        // second part and nothing in the first.
        QTest::newRow("one page") << "TAVO" << true << QStringList{part1.join('\t')};
        // The other client code gets a single logbook grouped by day: one case on 3 February and
        // one on 10 February, so 1 for the day and 2 in total.
        QTest::newRow("daily") << "STRUV" << false
                               << QStringList{QStringList{"OPERATING ROOM LOGBOOK", "02/03/2024", "OPEN APPENDECTOMY",
                                                          "Cases of the day: 1", "Total cases: 2"}
                                                  .join('\t')};
    }

    void logbook()
    {
        QFETCH(QString, client);
        QFETCH(bool, onePage);
        QFETCH(QStringList, pages);
        gHospitalCode = client;
        // The setting has to be stored before LoadParameters is called below. The command would
        // otherwise run with the settings as they were loaded earlier.
        exec(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORLogbookOnePage', ?)"),
             {onePage ? QStringLiteral("1") : QStringLiteral("0")});
        gSettings->LoadParameters();
        QStringList shown;
        MessageScript ms;
        QString asked;
        // The daily logbook asks for a period and the others for a month. Scripting the wrong kind
        // would leave the command's prompt unanswered.
        answer(ms, client == QLatin1String("STRUV") ? Period : Month, asked, true);
        // Queues one modal answer for each expected page before the command starts, because the
        // command shows the viewers one after the other without returning in between.
        for (int i = 0; i < pages.size(); ++i)
            ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&shown](QDialog* d) {
                // The text is taken while the dialog is open, since gReport holds the next part
                // once the next viewer shows. Capturing shown by reference works because the
                // handlers run inside run, while the list still exists.
                shown << d->windowTitle() + QStringLiteral("\n") + gReport->toText();
                // Closes the modal viewer, which lets the command go on to the next part.
                return int(QDialog::Rejected);
            });
        run(QStringLiteral("mnuORLogbook"));
        ms.verifyDone();
        // Checked before the loop, which indexes shown by the expected page number.
        QCOMPARE(shown.size(), pages.size());
        for (int i = 0; i < pages.size(); ++i) {
            // Title and text were joined by a newline, so a newline in first place means the title
            // was empty.
            QVERIFY2(shown.at(i).startsWith(QLatin1Char('\n')), "the log book's viewer has no caption");
            verifyPrinted(shown.at(i), pages.at(i).split(QLatin1Char('\t')), {"MARCH OPERATION"});
        }
        QVERIFY(!viewer());
    }

    // The save dialog lists the embedded database beside the user's files:
    // an export the user points at it is refused with a message, and every
    // record stays.
    void anExportOverTheDatabaseIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("rich text") << int(ExportKind::RichText);
        QTest::newRow("spreadsheet") << int(ExportKind::Spreadsheet);
    }
    void anExportOverTheDatabaseIsRefused()
    {
        // The test compares the database as a file on disk, which only the embedded database
        // offers.
        SKIP_UNLESS_SQLITE();
        QFETCH(int, kind);
        MessageScript ms;
        QString asked;
        answer(ms, Period, asked, true);
        run(QStringLiteral("mnuDetailed"));
        QVERIFY(gReport);
        // The absolute path is what the save dialog is made to return, so that the export has to
        // recognise the database by its location.
        const QString database = QFileInfo(db().databaseName()).absoluteFilePath();
        QFile before(database);
        QVERIFY(before.open(QIODevice::ReadOnly));
        // The bytes are kept as they stand after the report has run, so a later difference can
        // come only from the export. The file is closed before the export so that the test's own
        // handle can't be the cause of a refusal.
        const QByteArray content = before.readAll();
        before.close();
        ms.expectSaveFile(database);
        // The message shows the path in the platform's own form, so the expected text needs the
        // same conversion; on Windows the separators would otherwise differ.
        ms.expectContaining(QStringLiteral("Cannot write %1: it is the hospital's database.").arg(QDir::toNativeSeparators(database)));
        // The refusal has to reach the caller as false, besides being told to the user.
        QVERIFY(!Export_Report(*gReport, ExportKind(kind)));
        ms.verifyDone();
        QFile after(database);
        QVERIFY(after.open(QIODevice::ReadOnly));
        // Compares the whole content, which would also show a file that was truncated or partly
        // overwritten.
        QCOMPARE(after.readAll(), content);
    }

    // The same report to PDF, to a spreadsheet and to rich text through the
    // viewer's export, each read back.
    void exportsReadBack()
    {
        MessageScript ms;
        QString asked;
        answer(ms, Period, asked, true);
        run(QStringLiteral("mnuDetailed"));
        QVERIFY(gReport);
        // The directory and the exported files are deleted when this object goes out of scope,
        // also when a check returns early.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("income.pdf"));
        // Written straight to a path, without the save dialog; the two exports below go through
        // Export_Report and need a scripted file name.
        gReport->writePdf(pdf);
        QFile pf(pdf);
        QVERIFY(pf.open(QIODevice::ReadOnly));
        const QByteArray pdfBytes = pf.readAll();
        QVERIFY(pdfBytes.startsWith("%PDF"));
        // Counts page objects in the raw PDF. The [^s] keeps out "/Type /Pages", the node that
        // holds the pages, which would otherwise add one to the count.
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
        // fromLatin1 turns each byte into one character, so the compressed parts of the file can't
        // upset the search.
        QCOMPARE(int(QString::fromLatin1(pdfBytes).count(page)), gReport->pageCount());

        const QString rtf = dir.filePath(QStringLiteral("income.rtf"));
        ms.expectSaveFile(rtf);
        QVERIFY(Export_Report(*gReport, ExportKind::RichText));
        QFile rf(rtf);
        QVERIFY(rf.open(QIODevice::ReadOnly));
        const QByteArray rtfBytes = rf.readAll();
        QVERIFY(rtfBytes.startsWith("{\\rtf1"));
        // These texts are plain ASCII without braces or backslashes, so RTF stores them unescaped
        // and a byte search finds them.
        for (const char* s : {"INCOME REPORT (DETAILED)", "APPENDECTOMY", "42,400.00", "ST. BRIGID GENERAL HOSPITAL"})
            QVERIFY2(rtfBytes.contains(s), s);

        const QString xlsx = dir.filePath(QStringLiteral("income.xlsx"));
        ms.expectSaveFile(xlsx);
        QVERIFY(Export_Report(*gReport, ExportKind::Spreadsheet));
        ms.verifyDone();
        QVERIFY(QFileInfo(xlsx).size() > 0);
        // An xlsx file is a zip archive, and the tool for opening it may be lacking. The PDF, rich
        // text and file size checks above have been made by then.
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed: the spreadsheet is not read back");
        // Returns one member of the archive as text: unzip -p writes its content to standard
        // output without creating files.
        auto member = [&](const QString& name) {
            QProcess unzip;
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, name});
            if (!unzip.waitForFinished()) {
                // qFail records the failure but does not leave the function. The QVERIFY macros
                // can't be used here, because they return without a value and this lambda returns
                // a string.
                QTest::qFail("unzip did not finish", __FILE__, __LINE__);
                return QString();
            }
            return QString::fromUtf8(unzip.readAllStandardOutput());
        };
        // The workbook keeps its texts in a shared table apart from the cells, so they are looked
        // for here and not in the sheet.
        const QString strings = member(QStringLiteral("xl/sharedStrings.xml"));
        for (const char* s : {"INCOME REPORT (DETAILED)", "CHOLECYSTECTOMY", "Grand total"})
            QVERIFY2(strings.contains(QLatin1String(s)), s);
        const QString sheet = member(QStringLiteral("xl/worksheets/sheet1.xml"));
        // The amount must be stored as the number 42400 and not as the text "42,400.00", so that a
        // spreadsheet can calculate with it. A failure prints just the first 3000 characters.
        QVERIFY2(sheet.contains(QLatin1String("<v>42400</v>")), qPrintable(sheet.left(3000)));
    }

    // The sheets of the list's patient need a patient row: without one they
    // refuse as the other patient commands do and nothing prints.
    void sheetsWithoutAPatientRow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("counting sheet") << "mnuCountingSheet";
        QTest::newRow("operative technique") << "mnuOperativeTechnique";
        QTest::newRow("surgical safety") << "mnuWHOSurgicalSafety";
    }

    void sheetsWithoutAPatientRow()
    {
        QFETCH(QString, command);
        {
            // Tolerates any message during loading and ends with the braces, so the command below
            // faces the strict script.
            MessageScript loading;
            loading.allowAny();
            form<frmSearch>().Load();
        }
        // One row is the heading alone, so the list holds no patient to print for.
        form<frmSearch>().MSHFlexList->setRows(1);
        MessageScript ms;
        ms.expect(QStringLiteral("Please select patient."), QStringLiteral("Notification"), vbInformation, vbOK);
        run(command);
        ms.verifyDone();
        QVERIFY(!viewer());
    }

    // A ledger chosen before any patient was picked is refused as the other
    // patient commands are: no paper of nobody that says nothing is owed.
    void ledgerWithoutAPatient()
    {
        // Unlike the sheets above, the ledger goes by the patient picked last. No pick is made
        // here, so the command has nobody to report on.
        MessageScript ms;
        ms.expect(QStringLiteral("Please select patient."), QStringLiteral("Notification"), vbInformation, vbOK);
        run(QStringLiteral("mnuPxCSSR"));
        ms.verifyDone();
        QVERIFY(!viewer());
    }

    // The station report shared with the chart: a station lists the notices
    // of its patients only.
    void dischargeNoticesOfOneStation()
    {
        // Opens the report by file and parameter, without a menu command or a prompt. The
        // parameter is the station: room 410 puts A1002 in 4F, while A1001 is in 3F and must be
        // missing.
        Open_Report(Report_Path(QStringLiteral("PatientDischargeNoticeStatus.RPT")), {QStringLiteral("4F")});
        verifyPrinted(gReport->toText(), {"STATION 4F", "SY, BEN"}, {"CRUZ, ANA", "ALL STATIONS"});
    }

    // A ward's notice may carry no hospital number; the patient is still
    // named, from the admission, and a notice whose patient the master does
    // not hold shows the name it was sent with rather than a lone comma.
    void dischargeNoticesNameTheirPatient_data()
    {
        QTest::addColumn<QString>("idNum");
        // A QVariant, so that a row can pass a database null as well as a blank string; a QString
        // column would blur the two cases.
        QTest::addColumn<QVariant>("hospNum");
        QTest::addColumn<QString>("sentName");
        QTest::addColumn<QString>("printed");
        QTest::newRow("no hospital number") << "A1002" << QVariant() << ""
                                            << "A1002 | SY, BEN |";
        QTest::newRow("blank hospital number") << "A1002" << QVariant(QString()) << ""
                                               << "A1002 | SY, BEN |";
        // Neither the admission nor the hospital number exists in the fixture, so both ways to a
        // name fail and the one stored in the notice is left.
        QTest::newRow("not in the master") << "Z9999" << QVariant(QStringLiteral("H9999")) << "UNLISTED, PAT"
                                           << "Z9999 | UNLISTED, PAT |";
    }

    void dischargeNoticesNameTheirPatient()
    {
        QFETCH(QString, idNum);
        QFETCH(QVariant, hospNum);
        QFETCH(QString, sentName);
        QFETCH(QString, printed);
        // Clears the fixture's two notices. The one added next is then the whole report, and "SY,
        // BEN" can't come from the older notice of A1002.
        exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice"));
        exec(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, HospNum, PatientName, NoticeDate, NoticeBy,"
                            " RecordStatus) VALUES (?, ?, ?, ?, 'WARD', 'F')"),
             {idNum, hospNum, sentName, at(2, 20)});
        // An empty station asks for the notices of all stations. Z9999 has no room and so belongs
        // to none, which a station filter would hide.
        Open_Report(Report_Path(QStringLiteral("PatientDischargeNoticeStatus.RPT")), {QString()});
        // " | , |" is what a name put together from an empty last and first name would leave in
        // its cell.
        verifyPrinted(gReport->toText(), {printed}, {" | , |"});
    }
};

// This second test program has its own main and application object, separate from the first one.
// The moc output follows because the class is declared in this source.
QTEST_MAIN(TestReports2)
#include "test_reports2.moc"
