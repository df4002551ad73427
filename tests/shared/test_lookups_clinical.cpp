// The chart banner and the clinical, package and coverage look-ups.
#include "chart/frmFinal.h"
#include "platform/db/connection.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modClinicalLookups.h"
#include "shared/modLookups.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "platform/db/clock.h"

#include <QTest>

namespace {

void exec(const QString& sql, const QVariantList& values = {})
{
    db().execute(sql, values);
}

// Stores a setting as a new row and then reloads gSettings, because the insert alone reaches only
// the table. It does not update an existing row, so use a key once per test.
void setSwitch(const QString& key, const QString& value)
{
    exec(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES (?, ?)"), {key, value});
    gSettings->LoadParameters();
}

// Admission of hospital number 000101, who is 30, so no senior remark is expected for it.
const QString kId = QStringLiteral("240301");
// Out-patient visit of hospital number 000130, who is 70. Its row is in tbOutPatient, not
// tbPatient, so tests with this number exercise the out-patient side of the look-ups.
const QString kVisit = QStringLiteral("500201B");

} // namespace

// Exercises the look-ups against a test database that is filled again before each case. A test
// adds the rows it needs, calls the look-up and compares the return value, the chart's caption or
// the globals that the call sets. Many cases pair a found row with a NULL column and a missing
// row, since callers get an empty string or false for both. Results that live in globals or in the
// caption are given a known value first, so that a call that changes nothing can be told from one
// that writes.
class TestLookupsClinical : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows
    // inserted by one case are gone in the next and the same IDNum can be inserted again.
    void init()
    {
        testdb::fresh();
        Reset_Globals();
        Reset_LookupGlobals();
        // Forms are shared instances fetched through form<T>(). Dropping them keeps a caption or
        // patient number of the previous case out of this one.
        Forms::destroyAll();
        // Birth dates are counted back from the clock's today, so the patients stay 30 and 70 and
        // the senior cases do not depend on when the tests run.
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, BirthDate) VALUES ('000101', 'YOUNG', ?), ('000130', 'OLD', ?)"),
             {QDateTime(Clock::today().addYears(-30), QTime()), QDateTime(Clock::today().addYears(-70), QTime())});
        // The first admission is at 23:30 on 1 March. That late hour matters to the CF4 cases,
        // where the whole day has to count as the start date.
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate) VALUES (?, '000101', ?), ('240330', '000130', ?)"),
             {kId, QDateTime(QDate(2026, 3, 1), QTime(23, 30)), QDateTime(QDate(2026, 3, 1), QTime(8, 0))});
        // The visit carries its package in its own row, while admissions get theirs from
        // tbPatient2. It is dated one day before the admissions, so a CF4 start date can fall
        // between the two.
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, PackageID) VALUES (?, '000130', ?, 'PK002')"),
             {kVisit, QDateTime(QDate(2026, 2, 28), QTime(10, 0))});
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoADmPackage (PackageID, Package) VALUES ('PK001', 'NORMAL DELIVERY'), ('PK002', 'DAY SURGERY')"));
        // The blanks around the description are deliberate: the banner case expects EXECUTIVE GOLD
        // without them.
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbExecPackageCode (PackageID, Description) VALUES ('EX01', ' EXECUTIVE GOLD ')"));
        // D002 has no middle name, which shows whether a NULL part leaves a stray blank in the
        // name. The user IDs differ from the doctor IDs, so a mix-up of the two is noticed.
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, UserID) VALUES "
                            "('D001', 'ALVAREZ', 'RAMON', 'SANTOS', 'DOC01'), ('D002', 'BUENDIA', 'CARMELITA', NULL, 'DOC02')"));
    }

    // No tbPatient2 row is inserted here, so the look-up finds nothing and must leave both the
    // caption and the four globals as they were.
    void bannerWithoutCoverageRowChangesNothing()
    {
        form<frmFinal>().setCaption(QStringLiteral("Chart"));
        // Four different values, so that the joined text TDTSDS in the last check reveals a
        // changed value as well as a swapped one.
        gTransplantID = QStringLiteral("T");
        gDialysisID = QStringLiteral("D");
        gTransplantStatus = QStringLiteral("TS");
        gDialysisStatus = QStringLiteral("DS");
        Get_PatientPackageInfo(kId);
        QCOMPARE(form<frmFinal>().Caption(), QStringLiteral("Chart"));
        QCOMPARE(gTransplantID + gDialysisID + gTransplantStatus + gDialysisStatus, QStringLiteral("TDTSDS"));
    }

    void banner_data()
    {
        QTest::addColumn<QString>("admission");
        QTest::addColumn<QVariant>("execPackage");
        QTest::addColumn<int>("vip");
        QTest::addColumn<QVariant>("admPackage");
        QTest::addColumn<QString>("caption");
        // Ten blanks come before the VIP remark and are part of the expected caption.
        const QString vip = QString(10, QLatin1Char(' ')) + QStringLiteral("( Patient is Tag As VIP PATIENT )");
        QTest::newRow("plain") << kId << QVariant() << 0 << QVariant() << "Patient Chart";
        // An executive package does not add to the caption but takes its place: Patient Chart is
        // gone from the result.
        QTest::newRow("executive package replaces the caption") << kId << QVariant("EX01") << 0 << QVariant()
                                                                << "Executive Package Type : EXECUTIVE GOLD";
        QTest::newRow("VIP") << kId << QVariant() << 1 << QVariant() << "Patient Chart" + vip;
        // Admission 240330 belongs to the patient of 70. With all remarks present the order is
        // VIP, senior, package, with no blank between the closing bracket and the package label.
        // The label reads Executive Package Type for an admission package too.
        QTest::newRow("VIP senior with admission package") << "240330" << QVariant() << 1 << QVariant("PK001")
                                                           << "Patient Chart" + vip + " ( Patient is Senior Citizen )Executive Package Type : NORMAL DELIVERY";
        // The coverage row says PK001 and the visit's own row says PK002. The visit's row wins,
        // hence DAY SURGERY.
        QTest::newRow("visit takes the visit's package") << kVisit << QVariant() << 0 << QVariant("PK001")
                                                         << "Patient Chart ( Patient is Senior Citizen )Executive Package Type : DAY SURGERY";
    }
    void banner()
    {
        QFETCH(QString, admission);
        QFETCH(QVariant, execPackage);
        QFETCH(int, vip);
        QFETCH(QVariant, admPackage);
        QFETCH(QString, caption);
        // The executive package and the admission package are both PackageId:
        // one table names the first, the other the second.
        const QVariant package = execPackage.isValid() ? execPackage : admPackage;
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, PackageId, VIP) VALUES (?, ?, ?)"), {admission, package, vip});
        frmFinal& chart = form<frmFinal>();
        chart.Load();
        // The blanks on both sides must disappear even in the plain case, where no remark is
        // added.
        chart.setCaption(QStringLiteral("  Patient Chart  "));
        // The first argument stays empty, yet the senior remark is still expected, so the birth
        // date has to be reached from the admission or visit number.
        chart.SetPatientNumbers(QString(), admission);
        Get_PatientPackageInfo(admission);
        QCOMPARE(chart.Caption(), caption);
        // Each request's remarks read the banner again: it stays as it is.
        Get_PatientPackageInfo(admission);
        QCOMPARE(chart.Caption(), caption);
    }

    void transplantAndDialysis_data()
    {
        QTest::addColumn<QVariant>("transplant");
        QTest::addColumn<QVariant>("dialysis");
        QTest::addColumn<QString>("transplantStatus");
        QTest::addColumn<QString>("dialysisStatus");
        QTest::newRow("none") << QVariant("0") << QVariant("0") << "Non_Transplant"
                              << "None";
        QTest::newRow("Null reads as none") << QVariant() << QVariant() << "Non_Transplant"
                                            << "None";
        QTest::newRow("transplant, pre-dialysis") << QVariant("1") << QVariant("1") << "Transplant"
                                                  << "Pre-Dialysis";
        QTest::newRow("post-dialysis") << QVariant("0") << QVariant("2") << "Non_Transplant"
                                       << "Post-Dialysis";
        // A code without a known meaning is still stored in the ID global, here 3 and 5, but the
        // status text is left untouched.
        QTest::newRow("unknown codes keep the earlier status") << QVariant("3") << QVariant("5") << "earlier"
                                                               << "earlier";
    }
    void transplantAndDialysis()
    {
        QFETCH(QVariant, transplant);
        QFETCH(QVariant, dialysis);
        QFETCH(QString, transplantStatus);
        QFETCH(QString, dialysisStatus);
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, transplantID, dialysisID) VALUES (?, ?, ?)"), {kId, transplant, dialysis});
        // The known codes must overwrite this text, while the unknown ones must leave it standing.
        gTransplantStatus = gDialysisStatus = QStringLiteral("earlier");
        form<frmFinal>().Load(); // the chart is open whenever its patient's package is read
        Get_PatientPackageInfo(kId);
        // A NULL column is stored as the text 0, the same as an explicit zero.
        QCOMPARE(gTransplantID, transplant.isValid() ? transplant.toString() : QStringLiteral("0"));
        QCOMPARE(gDialysisID, dialysis.isValid() ? dialysis.toString() : QStringLiteral("0"));
        QCOMPARE(gTransplantStatus, transplantStatus);
        QCOMPARE(gDialysisStatus, dialysisStatus);
    }

    void packagesAndMedicines()
    {
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, PackageId, PatientsMed) VALUES (?, 'PK001', 1), ('240330', 'PK404', NULL)"), {kId});
        QCOMPARE(Get_PatientPackage(QStringLiteral(" 240301 "), QStringLiteral(" I ")), QStringLiteral("NORMAL DELIVERY"));
        QCOMPARE(Get_PatientPackage(kVisit, QStringLiteral("O")), QStringLiteral("DAY SURGERY"));
        QCOMPARE(Get_PatientPackage(QStringLiteral("240330"), QStringLiteral("I")), QString()); // unknown package
        QCOMPARE(Get_PatientPackage(QStringLiteral("999999"), QStringLiteral("I")), QString());
        QVERIFY(Get_PatientsMed(kId));
        // PatientsMed is NULL in this row, which counts as no. A missing row, as for 999999, gives
        // the same answer.
        QVERIFY(!Get_PatientsMed(QStringLiteral("240330")));
        QVERIFY(!Get_PatientsMed(QStringLiteral("999999")));
    }

    // A package counts only if something other than blanks is stored, so NULL, an empty text and
    // three blanks all give false.
    void hasPackage_data()
    {
        QTest::addColumn<QVariant>("package");
        QTest::addColumn<bool>("has");
        QTest::newRow("package") << QVariant("PK001") << true;
        QTest::newRow("Null") << QVariant() << false;
        QTest::newRow("empty") << QVariant("") << false;
        QTest::newRow("blanks") << QVariant("   ") << false;
    }
    void hasPackage()
    {
        QFETCH(QVariant, package);
        QFETCH(bool, has);
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, PackageId) VALUES (?, ?)"), {kId, package});
        // The number is passed as an integer here and as text in the next check. Both forms must
        // be accepted, and 240301 must match the stored text.
        QCOMPARE(Check_HasPackage(QVariant(240301)), has);
        QVERIFY(!Check_HasPackage(QStringLiteral("999999")));
    }

    // Each number has its row in only one of the two history tables, so LATEX ALLERGY can be found
    // only if the visit is looked up in the out-patient table.
    void precautions()
    {
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, Precautions) VALUES (?, 'FALL RISK'), ('240330', NULL)"), {kId});
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutpatientHistory (IDNum, Precautions) VALUES (?, 'LATEX ALLERGY')"), {kVisit});
        QCOMPARE(Get_Precautions(kId), QStringLiteral("FALL RISK"));
        QCOMPARE(Get_Precautions(QStringLiteral(" 500201B ")), QStringLiteral("LATEX ALLERGY"));
        QCOMPARE(Get_Precautions(QStringLiteral("240330")), QString());
        QCOMPARE(Get_Precautions(QStringLiteral("999999")), QString());
    }

    void doctorName_data()
    {
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("name");
        QTest::newRow("full name") << " D001 "
                                   << "ALVAREZ, RAMON SANTOS";
        // Without a middle name the result ends right after the first name, with no trailing
        // blank.
        QTest::newRow("no middle name") << "D002"
                                        << "BUENDIA, CARMELITA";
        QTest::newRow("no such doctor") << "D999"
                                        << "";
    }
    void doctorName()
    {
        QFETCH(QString, doctor);
        QFETCH(QString, name);
        QCOMPARE(Get_DoctorName(doctor), name);
    }

    void consultationComplaint()
    {
        // Two doctors saw the same admission, but the expected text holds only the first one,
        // ALVAREZ with FEVER. The middle name is left out here, unlike in Get_DoctorName.
        exec(QStringLiteral("INSERT INTO DOCTORS..Consultation (IdNum, DoctorID, ChiefComplaint) VALUES (?, 'D001', 'FEVER'), (?, 'D002', 'COUGH'), "
                            "('240330', 'D404', NULL)"),
             {kId, kId});
        QCOMPARE(Get_ConsultationComplaint(kId), QStringLiteral("(DR. ALVAREZ, RAMON-FEVER)\r\n"));
        // Neither the doctor D404 nor a complaint exists, but the consultation row does, so the
        // fixed punctuation and the line end are still returned. Only a missing consultation gives
        // an empty text.
        QCOMPARE(Get_ConsultationComplaint(QStringLiteral("240330")), QStringLiteral("(DR. , -)\r\n"));
        QCOMPARE(Get_ConsultationComplaint(QStringLiteral("999999")), QString());
    }

    void firstPackagePatient()
    {
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, PackageId) VALUES (?, 'PK001'), ('240330', NULL)"), {kId});
        exec(QStringLiteral("INSERT INTO CAPD..tbCAPDTransaction (IdNum, TransDate) VALUES (?, ?), (?, ?)"),
             {kId, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), kId, QDateTime(QDate(2026, 3, 5), QTime(14, 30))});
        QVERIFY(Check_FirstPackagePatient(kId));
        // The later of the two transactions is kept, 5 March at 14:30, written without leading
        // zeros and on a twelve-hour clock.
        QCOMPARE(gLastPDTransaction, QStringLiteral("3/5/2026 2:30:00 PM"));
        QVERIFY(!Check_FirstPackagePatient(QStringLiteral("240330")));
        // The second patient has no transaction, so the global must be emptied. Otherwise the
        // first patient's date would seem to belong to this one.
        QCOMPARE(gLastPDTransaction, QString());
    }

    // Membership is always needed. With a start date set, the admission or visit must also fall on
    // that day or later; without one, membership alone decides.
    void requireCF4_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("admission");
        QTest::addColumn<bool>("member");
        QTest::addColumn<bool>("required");
        QTest::newRow("no start date, member") << "" << kId << true << true;
        QTest::newRow("no start date, not a member") << "" << kId << false << false;
        // Admitted on 1 March at 23:30 with a start date of 1 March: the first day counts.
        QTest::newRow("admitted on the start date") << "2026-03-01" << kId << true << true;
        QTest::newRow("admitted before the start date") << "2026-03-02" << kId << true << false;
        // The visit is dated 28 February, so a start date of 1 March excludes it although an
        // admission of 1 March would pass.
        QTest::newRow("visit date from the visit") << "2026-03-01" << kVisit << true << false;
        QTest::newRow("visit on the start date") << "2026-02-28" << kVisit << true << true;
    }
    void requireCF4()
    {
        QFETCH(QString, start);
        QFETCH(QString, admission);
        QFETCH(bool, member);
        QFETCH(bool, required);
        // For an empty start the switch row is left out altogether, so the case covers a missing
        // setting.
        if (!start.isEmpty())
            setSwitch(QStringLiteral("CF4RequireStart"), start);
        // Membership is expressed by PHICNum alone: any number makes a member, NULL does not.
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, PHICNum) VALUES (?, ?)"), {admission, member ? QVariant("PH-1") : QVariant()});
        QCOMPARE(Check_ValidPHICPatient(admission), member);
        QCOMPARE(Check_RequireCF4(admission), required);
    }

    void doctorUserAndSignature()
    {
        QVERIFY(Check_DoctorUser(QStringLiteral("DOC01"), QStringLiteral("D001")));
        QVERIFY(!Check_DoctorUser(QStringLiteral("D001"), QStringLiteral("DOC01"))); // user first, then doctor
        // Both IDs exist but on different doctors' rows, so they must match within one row.
        QVERIFY(!Check_DoctorUser(QStringLiteral("DOC02"), QStringLiteral("D001")));
        // DOC02 has an image too, but a photo, so the look-up must also compare the field name.
        // The key is the user ID, not the doctor ID.
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbDBImage (TableName, FieldName, IDKey) VALUES ('tbCoDoctor', 'Signature', 'DOC01'), "
                            "('tbCoDoctor', 'Photo', 'DOC02')"));
        QVERIFY(Check_DoctorSignature(QStringLiteral("DOC01")));
        QVERIFY(!Check_DoctorSignature(QStringLiteral("DOC02")));
    }

    // A NULL description, an unknown ID and an ID of blanks all end in an empty text, so callers
    // cannot tell them apart.
    void chiefComplaint()
    {
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoChiefComplaint (ChiefComplaintID, ChiefComplaint) VALUES ('CC01', 'ABDOMINAL PAIN'), ('CC02', NULL)"));
        QCOMPARE(Get_ChiefComplaint(QStringLiteral("CC01")), QStringLiteral("ABDOMINAL PAIN"));
        QCOMPARE(Get_ChiefComplaint(QStringLiteral("CC02")), QString());
        QCOMPARE(Get_ChiefComplaint(QStringLiteral("CC09")), QString());
        QCOMPARE(Get_ChiefComplaint(QStringLiteral("   ")), QString());
    }
};

// Supplies main(), which runs the private slots. The class with Q_OBJECT is defined in this .cpp,
// so its generated moc code has to be included after it.
QTEST_MAIN(TestLookupsClinical)
#include "test_lookups_clinical.moc"
