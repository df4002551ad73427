// The case-rate look-ups: the fee rule of a package by case type, the
// package and description look-ups with their upper-casing, the ICD and
// second-case-rate checks, the time-difference and one-day-stay checks,
// the specific descriptions offered for a code, and the switches read at
// start.
#include "caserate/descriptiondialog.h"
#include "caserate/modHBPSCaseRate.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "support/testowner.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QtTest>

namespace {

// Adds one package row. The amounts are QVariant so that a test can store NULL in them, and a
// package refuses a second case rate unless the last argument says 1. The values bind by position,
// so their order has to follow the column list.
void package(const QString& id, const QString& name, const QVariant& amount, const QVariant& pf, const QVariant& hci, const QVariant& pfShare,
             const QVariant& caseRate, int second = 0)
{
    db().execute(QStringLiteral("INSERT INTO MEDICARE..tbMedPackage (PackageID, Package, Amount, PF, HCIPercentage, PFPercentage, "
                                "CaseRatePercentage, isAllowSecondCR) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {id, name, amount, pf, hci, pfShare, caseRate, second});
}

// Turns a hospital setting on for the rest of a test. It inserts and never updates, so a second
// call with the same key would add a second row.
void setting(const QString& key, const QString& value)
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES (?, ?)"), {key, value});
    // The reload comes after the insert, so that code asking gSettings sees the new row.
    gSettings->LoadParameters();
}

// Reads back the choices that Load_SpecificDiagnoses left in the dialog's grid, so it has to be
// called after it. Row 0 is skipped, and a grid holding one blank row gives a list of one empty
// string, not an empty list.
QStringList listed()
{
    FlexGrid* list = form<frmSpecificDiagnosis>().flxDiagnoses;
    QStringList out;
    for (int r = 1; r < list->Rows(); ++r)
        out << list->TextMatrix(r, 0);
    return out;
}

} // namespace

// Each test, and each data row of a test, starts from the packages and codes that init puts into a
// fresh database, so none depends on the rows another added.
class TestCaseRateLookups : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        testdb::fresh();
        // The forms go too, or listed() could read choices filled in by an earlier test.
        Forms::destroyAll();
        // Settings are read again from the fresh database; otherwise a switch set by an earlier
        // test, such as DisableAutoUCaseHBPS, could still hold.
        gSettings->LoadParameters();
        // A default QVariant binds as SQL NULL, which is not the same as 0 in the percentage
        // columns.
        const QVariant null;
        package(QStringLiteral("P50"), QStringLiteral("Appendectomy"), 100, 30, 60, 40, 50, 1);
        package(QStringLiteral("P100"), QStringLiteral("Herniorrhaphy"), 100, 30, 60, 40, 100);
        package(QStringLiteral("PNULL"), QStringLiteral("Cesarean"), 100, 30, 60, 40, null);
        package(QStringLiteral("PBIG"), QStringLiteral("Bypass"), 550000, 165000, null, null, 50);
        db().execute(QStringLiteral("INSERT INTO MEDICARE..tbMed_MedicalCaseRates (ICDCode, PackageID, Description) VALUES "
                                    "('K35.8', 'P50', 'Acute appendicitis'), ('I10', 'P100', NULL)"));
        db().execute(QStringLiteral("INSERT INTO MEDICARE..TBMED_PROCEDURES (RVSCODE, DESCRIPTION, PACKAGEID) VALUES ('44950', 'Appendectomy', 'P50')"));
    }
    // Runs after a failed check as well, so the time fixed by oneDayStay can't leak into the next
    // test.
    void cleanup() { Clock::reset(); }

    // Hospital and professional fee by package and case type.
    void feeRule_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<int>("caseType");
        // The fees are compared as text: an empty string means no fee was found, which "0" would
        // not say.
        QTest::addColumn<QString>("hospital");
        QTest::addColumn<QString>("professional");
        // The professional fee is the package's PF, 30, and the hospital gets the rest: 100 - 30 =
        // 70.
        QTest::newRow("first case rate") << "P50" << 1 << "70"
                                         << "30";
        // Here the shares apply, 60% and 40% of the full 100. The case-rate percentage of 50
        // selects this rule but does not halve the amount.
        QTest::newRow("second, percentage 50") << "P50" << 2 << "60"
                                               << "40";
        // At 100 the shares of 60 and 40 are ignored and the split is that of a first case rate.
        QTest::newRow("second, percentage 100") << "P100" << 2 << "70"
                                                << "30";
        QTest::newRow("second, percentage missing") << "PNULL" << 2 << "70"
                                                    << "30";
        // P50 has the percentage that brings in the shares, yet they are not used, because the
        // case type is not 2.
        QTest::newRow("case type 0") << "P50" << 0 << "70"
                                     << "30";
        // Each missing share is taken as 100% of 550000, so both fees equal the whole amount and
        // the PF of 165000 plays no part.
        QTest::newRow("missing shares count 100") << "PBIG" << 2 << "550000"
                                                  << "550000";
        QTest::newRow("no package") << "" << 1 << ""
                                    << "";
        QTest::newRow("unknown package") << "NOPE" << 2 << ""
                                         << "";
    }
    void feeRule()
    {
        QFETCH(QString, package);
        QFETCH(int, caseType);
        QFETCH(QString, hospital);
        QFETCH(QString, professional);
        QCOMPARE(Get_HospitalFee(package, caseType), hospital);
        QCOMPARE(Get_ProfessionalFee(package, caseType), professional);
    }

    void lookups()
    {
        QCOMPARE(Get_PackageIDByICD(QStringLiteral("K35.8")), QStringLiteral("P50"));
        QCOMPARE(Get_PackageName(QStringLiteral("P50")), QStringLiteral("APPENDECTOMY"));
        QCOMPARE(Get_CaseRateDescription(QStringLiteral("K35.8")), QStringLiteral("ACUTE APPENDICITIS"));
        // A case rate without description still has its package.
        QCOMPARE(Get_CaseRateDescription(QStringLiteral("I10")), QString());
        QCOMPARE(Get_PackageIDByICD(QStringLiteral("I10")), QStringLiteral("P100"));
        QCOMPARE(Get_RVSPackageName(QStringLiteral("44950")), QStringLiteral("APPENDECTOMY"));
        // An unknown code gives an empty text; QString's comparison does not tell null from empty.
        QCOMPARE(Get_RVSPackageName(QStringLiteral("99999")), QString());
        QVERIFY(Is_AllowSecondCR(QStringLiteral("P50")));
        QVERIFY(!Is_AllowSecondCR(QStringLiteral("P100")));
        // Known to the case rates though not to the master.
        QVERIFY(Check_ICDValid(QStringLiteral("K35.8")));
        QVERIFY(!Check_ICDValid(QStringLiteral("Z99.9")));

        // Comes last because the checks above expect upper case; with the switch on, the name
        // comes back as stored.
        setting(QStringLiteral("DisableAutoUCaseHBPS"), QStringLiteral("1"));
        QCOMPARE(Get_PackageName(QStringLiteral("P50")), QStringLiteral("Appendectomy"));
    }

    void savedDescriptionsAndBenefits()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbPxICDRVS (IDNUM, CASETYPE, RVS, ICD, ICDDescription, RVSDescription) "
                                    "VALUES ('A1', '1', '44950', 'K35.8', 'Acute appendicitis, suppurative', 'Open appendectomy')"));
        // The saved text is longer than the case rate's own "Acute appendicitis", which shows that
        // the patient's row was read.
        QCOMPARE(Get_SavedICDDescription(QStringLiteral("K35.8"), QStringLiteral("A1")), QStringLiteral("ACUTE APPENDICITIS, SUPPURATIVE"));
        QCOMPARE(Get_SavedRVSDescription(QStringLiteral("44950"), QStringLiteral("A1")), QStringLiteral("OPEN APPENDECTOMY"));
        // A patient with nothing saved gets an empty text, with no fallback to the case rate's
        // description.
        QCOMPARE(Get_SavedICDDescription(QStringLiteral("K35.8"), QStringLiteral("A2")), QString());
        QVERIFY(!Check_MedActual(QStringLiteral("A1")));
        db().execute(QStringLiteral("INSERT INTO MEDICARE..TBMEDACTUAL (IDNUM) VALUES ('A1')"));
        QVERIFY(Check_MedActual(QStringLiteral("A1")));
    }

    // More than 30 between the two moments answers true.
    void timeDifference_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("over");
        // The limit itself is not over: 9:00 to 9:30 is exactly 30 and answers false, 9:31 is the
        // first to answer true.
        QTest::newRow("30 minutes") << "03/01/2024 9:30:00 AM" << false;
        QTest::newRow("31 minutes") << "03/01/2024 9:31:00 AM" << true;
        QTest::newRow("no date") << "" << false;
    }
    void timeDifference()
    {
        QFETCH(QString, to);
        QFETCH(bool, over);
        QCOMPARE(Check_TimeDifference(QStringLiteral("03/01/2024 9:00:00 AM"), to), over);
    }

    // The stay is counted in hours, not calendar days: from 8:00 on 1 March, 7:59 the next day is
    // 23 hours 59 minutes and is refused, while 8:00 is a full 24 hours and passes.
    void oneDayStay()
    {
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate) VALUES ('A1', 'H1', ?)"),
                     {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
        Clock::set(QDateTime(QDate(2024, 3, 2), QTime(7, 59)));
        MessageScript ms;
        // Expected before the call that shows it, and only once, since the second check has to
        // pass without a message.
        ms.expect(QStringLiteral("PhilHealth requires a 24 hour hospital stay: you may not proceed until the time has expired."),
                  QStringLiteral("Notification"), vbInformation, vbOK);
        QVERIFY(!Check_StayedOneDay(QStringLiteral("A1")));
        Clock::set(QDateTime(QDate(2024, 3, 2), QTime(8, 0)));
        QVERIFY(Check_StayedOneDay(QStringLiteral("A1")));
        ms.verifyDone();
    }

    void userIsDoctor()
    {
        // An empty DoctorID and a NULL one both have to count as not being a doctor.
        testdb::owner().execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, DoctorID) VALUES ('DR1', 'D1'), ('N1', ''), ('N2', NULL)"));
        QVERIFY(Check_UserIsDoctor(QStringLiteral("DR1")));
        QVERIFY(!Check_UserIsDoctor(QStringLiteral("N1")));
        QVERIFY(!Check_UserIsDoctor(QStringLiteral("N2")));
    }

    // The choice list of the specific-diagnosis dialog.
    void specificDiagnoses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("two parts, test") << "ONE; TWO" << 34 << true << QStringList{"ONE", "TWO"};
        // With mode 34 a single part is not offered as a choice: the answer is false and the grid
        // keeps one blank row.
        QTest::newRow("one part, test") << "ONLY ONE" << 34 << false << QStringList{""};
        QTest::newRow("blank middle part") << "ONE; ;THREE" << 0 << true << QStringList{"ONE", "THREE"};
        // The empty piece after the separator is dropped, leaving one part. The answer is false
        // again, but in mode 0 that part is still listed, so false does not mean an empty list.
        QTest::newRow("trailing separator") << "ONE;" << 0 << false << QStringList{"ONE"};
    }
    void specificDiagnoses()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(bool, result);
        QFETCH(QStringList, rows);
        QCOMPARE(Load_SpecificDiagnoses(text, QStringLiteral("X00"), mode), result);
        QCOMPARE(listed(), rows);
    }

    void specificDiagnosesFromTheTable()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..TBPHICSUBDESC (CODE, SubDesc, [order]) VALUES "
                                    "('K35.8', 'WITH PERITONITIS', 2), ('K35.8', 'WITHOUT PERITONITIS', 1)"));
        // The table's rows replace the parts of "A;B", the code matches despite the spaces around
        // it, and the choices follow the order column, not the order of insertion.
        QVERIFY(Load_SpecificDiagnoses(QStringLiteral("A;B"), QStringLiteral(" K35.8 "), 34));
        QCOMPARE(listed(), (QStringList{QStringLiteral("WITHOUT PERITONITIS"), QStringLiteral("WITH PERITONITIS")}));
    }

    // The switches are hospital settings, off until a row turns them on.
    void switchesReadAtStart()
    {
        Load_HBPSSwitches();
        QVERIFY(!gHBPSDiagnosisGrid && !gHBPSFeeGrids && !gHBPSShowSave);
        QCOMPARE(gHBPSICDRule, QString());
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('HBPSDiagnosisGrid', '1'), "
                                    "('HBPSFeeGrids', '0'), ('HBPSICDRule', '2'), ('ORCaseRateOrder', '1')"));
        // Settings first, switches second: Load_HBPSSwitches is run again because the globals keep
        // the values of the earlier call.
        gSettings->LoadParameters();
        Load_HBPSSwitches();
        QVERIFY(gHBPSDiagnosisGrid);
        // A row holding 0 leaves its switch off; being present is not enough.
        QVERIFY(!gHBPSFeeGrids);
        QCOMPARE(gHBPSICDRule, QStringLiteral("2"));
        QVERIFY(gSettings->CaseRateOrder());
        // The switches are globals that init does not reset, so they are put back here.
        Reset_HBPSSwitches();
    }
};

// Creates the application object that the dialog's widgets need, then runs the private slots as
// tests, apart from init, cleanup and the _data slots, which Qt Test calls around them.
QTEST_MAIN(TestCaseRateLookups)
#include "test_caseratelookups.moc"
