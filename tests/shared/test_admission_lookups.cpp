// Admission and account look-ups over one small hospital: each question's
// answer for a matching row, for no row and for the statuses that must not
// count; which failures are reported and which reach the caller.
#include "chart/frmFinal.h"
#include "components/clsPatientSearch.h"
#include "mainwindow/test_patientlist_fixture.h"
#include "platform/ui/form.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "support/listpick.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "platform/db/clock.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

using namespace fixture;

namespace {

// One small data set in which each row is there to settle particular rows of answers_data(), so
// changing a field here can flip an expected answer there. A-numbers are admissions, V-numbers
// ending in B are visits, and both point to the H-numbers. It inserts without looking for existing
// rows, so it is called once per test, after init().
void hospital()
{
    // Birth dates are counted back from today so that the age limit is met on whatever day the
    // test runs. With today at 2024-03-10, H1 is born 1964-03-10 and is 60, while H2 is born
    // 1964-03-11 and is still 59.
    const QDate today = Clock::today();
    patient({"H1", "SANTOS", "ANA", "CRUZ", "F", QDateTime(today.addYears(-60), QTime(0, 0))}); // 60 today
    patient({"H2", "REYES", "JOSE", "", "M", QDateTime(today.addYears(-60).addDays(1), QTime(0, 0))}); // 60 tomorrow
    patient({"H3", "DELA CRUZ", "MARIA", "", "F", QDateTime()});
    company("C1", "ACME INSURANCE");

    // The last two fields are the accounts that Get_PatientCompany turns into names. The patient's
    // own number reads as PERSONAL and C1 as its company name, so A1 gives "PERSONAL/ACME
    // INSURANCE".
    admission({"A1", "H1", at(2024, 3, 1), {}, {}, {}, "H1", "C1"});
    admission({"A2", "H2", at(2024, 3, 2), at(2024, 3, 5), {}, {}, "C1", {}});
    // C9 has no company row on purpose: its name comes out empty but the slash stays, which gives
    // "/PERSONAL".
    admission({"A3", "H3", at(2024, 3, 3), {}, {}, {}, "C9", "H3"});
    // A4 gets no tbPatient2 row below. Check_NoOKeyOR answers false for it, though it answers true
    // for A2, whose row exists with a null flag.
    admission({"A4", "H3", at(2024, 3, 4), {}, {}, {}, "H3", "C1"});

    // The sixth field is the account that Check_OPDCompanyAccount judges. V1B carries the
    // patient's own number and V2B carries 4394, and neither counts as a company account; V3B's
    // empty account does count as one.
    visit({"V1B", "H1", at(2024, 3, 1), {}, {}, "H1", {}, {}, {}, "PAYING"});
    visit({"V2B", "H2", at(2024, 3, 1), {}, {}, "4394", {}, {}, {}, "SERVICE"});
    visit({"V3B", "H3", at(2024, 3, 1), {}, {}, "", {}, {}, {}, "X"});
    visit({"V4B", "H1", at(2024, 3, 1), {}, {}, "C1", "ER1"});
    // Like V4B this visit has an ER number, but it also carries the two R marks. They make it a
    // revoked visit, which is neither an ER patient nor active.
    visit({"V5B", "H2", at(2024, 3, 1), {}, {}, "C1", "ER2", "R", "R"});
    // The second date is the discharge, so V6B has no active hospital number although nothing in
    // it is revoked.
    visit({"V6B", "H3", at(2024, 3, 1), at(2024, 3, 2), {}, "C1"});

    // The three flag values are on, null and off; null and off must give the same answer. The
    // class PX starts with P so that a comparison by first letter would show up as a wrong answer
    // for an in-patient.
    for (const auto& [id, okey, cls] : {std::tuple{"A1", QVariant(1), "P"}, std::tuple{"A2", QVariant(), "PX"},
                                        std::tuple{"A3", QVariant(0), "S"}})
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyOR, PatientClass) VALUES (?, ?, ?)"),
                     {QString::fromLatin1(id), okey, QString::fromLatin1(cls)});
    // A2 holds three notices at once, N, S and R, and still must not count as having one. A single
    // F (A1) or P (A3) is enough.
    for (const auto& [id, status] : {std::pair{"A1", "F"}, std::pair{"A2", "N"}, std::pair{"A2", "S"}, std::pair{"A2", "R"},
                                     std::pair{"A3", "P"}})
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, RecordStatus) VALUES (?, ?)"),
                     {QString::fromLatin1(id), QString::fromLatin1(status)});
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseClearedDepartment (IdNum, DeptCode, ClearDate) VALUES (?, ?, ?)"),
                 {"A1", "OR", at(2024, 3, 4)});
    // The department row exists but has no date, which must read as not cleared, the same as
    // having no row at all.
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseClearedDepartment (IdNum, DeptCode, ClearDate) VALUES (?, ?, ?)"),
                 {"A2", "OR", QVariant()});
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOPDClassification (IdNum, RateType) VALUES ('V1B', 'H'), ('V2B', 'A')"));
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster2 (HospNum, OldHospNum) VALUES ('H1', 'OLD-1'), ('H2', NULL)"));
    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET LateCharges = 1 WHERE IdNum = 'A1'"));
    // An empty and a null status both mean that the request is still open; the A on V5B closes it.
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbER_Admitting_Communication (HospNum, OPDIDnum, RecordStatus)"
                                " VALUES ('H1', 'V4B', ''), ('H2', 'V5B', 'A'), ('H3', 'V3B', NULL)"));
}

QString b(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

// Every look-up by name, with its arguments as text and its answer as text.
QString ask(const QString& name, const QStringList& a)
{
    // value() gives an empty string when the list is shorter, so a row may leave out the second
    // argument of a look-up that ignores it.
    const QString x = a.value(0), y = a.value(1);
    // The table is built once, on the first call, and kept. The lambdas therefore take x and y as
    // parameters: captured, they would hold the first row's arguments for the rest of the run.
    static const QHash<QString, std::function<QString(const QString&, const QString&)>> calls{
        {"Check_ClearedDepartment", [](auto& x, auto& y) { return b(Check_ClearedDepartment(x, y)); }},
        {"Check_NoOKeyOR", [](auto& x, auto&) { return b(Check_NoOKeyOR(x)); }},
        {"Get_OPDRateType", [](auto& x, auto&) { return Get_OPDRateType(x); }},
        {"Check_OPDRateTypeH", [](auto& x, auto&) { return b(Check_OPDRateTypeH(x)); }},
        {"Check_ReceivableUpdate", [](auto& x, auto&) { return b(Check_ReceivableUpdate(x)); }},
        {"Check_SeniorCitizen", [](auto& x, auto&) { return b(Check_SeniorCitizen(x)); }},
        {"Check_DischargeNotice", [](auto& x, auto&) { return b(Check_DischargeNotice(x)); }},
        {"Check_OPDCompanyAccount", [](auto& x, auto& y) { return b(Check_OPDCompanyAccount(x, y)); }},
        {"Get_ActiveHospNum", [](auto& x, auto&) { return Get_ActiveHospNum(x); }},
        {"Check_ERPatient", [](auto& x, auto&) { return b(Check_ERPatient(x)); }},
        {"Check_Discharged", [](auto& x, auto&) { return b(Check_Discharged(x)); }},
        {"Check_ERAdmittingCommunication", [](auto& x, auto& y) { return b(Check_ERAdmittingCommunication(x, y)); }},
        {"Get_OldHospNum", [](auto& x, auto&) { return Get_OldHospNum(x); }},
        {"Get_PatientCompany", [](auto& x, auto&) { return Get_PatientCompany(x); }},
        // A visit's pay class is read for the hospital number passed second.
        {"Get_PatientTypeText", [](auto& x, auto& y) { return Get_PatientTypeText(x, y); }},
    };
    // A name that is not in the table yields an empty std::function, and calling that throws
    // std::bad_function_call. A misspelt row therefore cannot pass as an empty answer.
    return calls.value(name)(x, y);
}

} // namespace

// Each test slot runs once per row of the slot named after it with _data, and Qt calls init() and
// cleanup() around every single row. Rows therefore do not build on each other's data, forms or
// globals.
class TestAdmissionLookups : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // failures() leaves db() closed, so the row that follows it depends on init() for a
        // database it can use.
        testdb::fresh();
        Reset_Globals();
        Forms::destroyAll();
    }
    void cleanup()
    {
        // accountClosed() points this at a local object that is gone once the slot returns,
        // including when a check fails and returns early. It is cleared before the forms are
        // destroyed, so nothing run by their destruction can follow the old pointer.
        gPatientSearch = nullptr;
        Forms::destroyAll();
    }

    void answers_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* tag, const char* call, QStringList args, const char* expected) {
            QTest::newRow(tag) << QString::fromLatin1(call) << args << QString::fromLatin1(expected);
        };
        // The blanks around both arguments are deliberate: the stored values are "A1" and "OR", so
        // the look-up has to trim what it is given.
        row("cleared: date set", "Check_ClearedDepartment", {" A1 ", " OR "}, "true");
        row("cleared: row with null date", "Check_ClearedDepartment", {"A2", "OR"}, "false");
        row("cleared: no row", "Check_ClearedDepartment", {"A3", "OR"}, "false");
        row("no OKeyOR: flag on", "Check_NoOKeyOR", {"A1"}, "false");
        row("no OKeyOR: flag null", "Check_NoOKeyOR", {"A2"}, "true");
        row("no OKeyOR: flag off", "Check_NoOKeyOR", {" A3 "}, "true");
        row("no OKeyOR: no row", "Check_NoOKeyOR", {"A4"}, "false");
        row("rate type: H", "Get_OPDRateType", {"V1B"}, "H");
        row("rate type: none", "Get_OPDRateType", {"V3B"}, "");
        row("rate type H: H", "Check_OPDRateTypeH", {"V1B"}, "true");
        row("rate type H: A", "Check_OPDRateTypeH", {"V2B"}, "false");
        row("receivable: late charges", "Check_ReceivableUpdate", {"A1"}, "true");
        row("receivable: none", "Check_ReceivableUpdate", {"A2"}, "false");
        row("receivable: no admission", "Check_ReceivableUpdate", {"ZZ"}, "false");
        row("senior: 60 today", "Check_SeniorCitizen", {"A1"}, "true");
        row("senior: 60 tomorrow", "Check_SeniorCitizen", {"A2"}, "false");
        row("senior: no birth date", "Check_SeniorCitizen", {"A3"}, "false");
        row("senior: visit", "Check_SeniorCitizen", {"V1B"}, "true");
        row("notice: final sent", "Check_DischargeNotice", {"A1"}, "true");
        row("notice: new, saved, revoked", "Check_DischargeNotice", {"A2"}, "false");
        row("notice: processed", "Check_DischargeNotice", {"A3"}, "true");
        row("company account: own number", "Check_OPDCompanyAccount", {"V1B", "H1"}, "false");
        row("company account: 4394", "Check_OPDCompanyAccount", {"V2B", "H2"}, "false");
        row("company account: empty", "Check_OPDCompanyAccount", {"V3B", "H3"}, "true");
        row("company account: company", "Check_OPDCompanyAccount", {"V4B", "H1"}, "true");
        row("company account: no visit", "Check_OPDCompanyAccount", {"V9B", "H1"}, "false");
        row("active: admitted", "Get_ActiveHospNum", {"A1"}, "H1");
        row("active: discharged", "Get_ActiveHospNum", {"A2"}, "");
        row("active: visit", "Get_ActiveHospNum", {"V4B"}, "H1");
        row("active: revoked visit", "Get_ActiveHospNum", {"V5B"}, "");
        row("active: discharged visit", "Get_ActiveHospNum", {"V6B"}, "");
        row("ER: ER visit", "Check_ERPatient", {"V4B"}, "true");
        row("ER: revoked", "Check_ERPatient", {"V5B"}, "false");
        row("ER: out-patient", "Check_ERPatient", {"V1B"}, "false");
        row("discharged: yes", "Check_Discharged", {"A2"}, "true");
        row("discharged: no", "Check_Discharged", {"A1"}, "false");
        row("ER communication: open", "Check_ERAdmittingCommunication", {"H1", "V4B"}, "true");
        row("ER communication: acted on", "Check_ERAdmittingCommunication", {"H2", "V5B"}, "false");
        row("ER communication: null status", "Check_ERAdmittingCommunication", {"H3", "V3B"}, "true");
        row("old number: set", "Get_OldHospNum", {" H1 "}, "OLD-1");
        row("old number: null", "Get_OldHospNum", {"H2"}, "");
        row("old number: no row", "Get_OldHospNum", {"H9"}, "");
        row("company: personal then company", "Get_PatientCompany", {"A1"}, "PERSONAL/ACME INSURANCE");
        row("company: company, no second", "Get_PatientCompany", {"A2"}, "ACME INSURANCE");
        row("company: unknown company then personal", "Get_PatientCompany", {"A3"}, "/PERSONAL");
        // The same patient's admission has companies, but this look-up covers admissions only, so
        // a visit number finds nothing.
        row("company: visit number", "Get_PatientCompany", {"V1B"}, "");
        row("pay class: in-patient P", "Get_PatientTypeText", {"A1"}, "PAY PATIENT");
        // An in-patient's class is compared whole, so PX is not P and gives no text. A visit's
        // class goes by its first letter: PAYING below gives "PAY PATIENT".
        row("pay class: in-patient PX is whole", "Get_PatientTypeText", {"A2"}, "");
        row("pay class: in-patient S", "Get_PatientTypeText", {"A3"}, "SERVICE PATIENT");
        row("pay class: visit first letter P", "Get_PatientTypeText", {"V1B", "H1"}, "PAY PATIENT");
        row("pay class: visit first letter S", "Get_PatientTypeText", {"V2B", "H2"}, "SERVICE PATIENT");
        row("pay class: visit X", "Get_PatientTypeText", {"V3B", "H3"}, "");
        // V1B exists but belongs to H1. The visit and the hospital number must both match before a
        // class is given.
        row("pay class: visit of another patient", "Get_PatientTypeText", {"V1B", "H2"}, "");
    }
    void answers()
    {
        QFETCH(QString, call);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        hospital();
        // The script holds no expected message, because none of these look-ups should show one
        // when the database answers.
        MessageScript script;
        QCOMPARE(ask(call, args), expected);
        script.verifyDone();
    }

    void valuesAreBoundNotPasted()
    {
        hospital();
        patient({"H'9", "O'NEIL", "PAT", ""});
        admission({"A'9", "H'9", at(2024, 3, 1), {}, {}, {}, "H'9", {}});
        QCOMPARE(Get_ActiveHospNum(QStringLiteral("A'9")), QStringLiteral("H'9"));
        QCOMPARE(Get_PatientCompany(QStringLiteral("A'9")), QStringLiteral("PERSONAL"));
        // Pasted between quotes, this text would turn the condition into = 'A1' OR '1'='1', which
        // is true for every row, and A1 does have a notice that counts. Bound, it is just an ID
        // that no row has.
        QVERIFY(!Check_DischargeNotice(QStringLiteral("A1' OR '1'='1")));
    }

    // Two columns encode three outcomes: reported with a neutral answer, silent with a neutral
    // answer, and an error that reaches the caller. The last is marked by a null QString(), which
    // is different from the empty text "" that stands for an empty answer.
    void failures_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("reported"); // the common error message, else the error reaches the caller
        QTest::addColumn<QString>("neutral");
        QTest::newRow("rate type H") << "Check_OPDRateTypeH" << true << "false";
        QTest::newRow("discharged") << "Check_Discharged" << true << "false";
        QTest::newRow("ER communication, to the save") << "Check_ERAdmittingCommunication" << false << QString();
        QTest::newRow("old number") << "Get_OldHospNum" << true << "";
        QTest::newRow("pay class") << "Get_PatientTypeText" << true << "";
        QTest::newRow("ER patient, silent") << "Check_ERPatient" << false << "false";
        QTest::newRow("company, skipped") << "Get_PatientCompany" << false << "";
        QTest::newRow("cleared") << "Check_ClearedDepartment" << false << QString();
        QTest::newRow("no OKeyOR") << "Check_NoOKeyOR" << false << QString();
        QTest::newRow("notice") << "Check_DischargeNotice" << false << QString();
        QTest::newRow("active number") << "Get_ActiveHospNum" << false << QString();
    }
    void failures()
    {
        QFETCH(QString, call);
        QFETCH(bool, reported);
        QFETCH(QString, neutral);
        // Closing the connection makes the look-up's query fail whatever it asks, so no hospital()
        // data is needed.
        db().close();
        MessageScript script;
        if (reported)
            script.expectContaining(QStringLiteral("Please notify your IT department."), vbOK).withTitle(QStringLiteral("Notification"));
        // isNull() and not isEmpty(): the rows whose neutral answer is "" would otherwise be
        // expected to throw.
        if (neutral.isNull()) {
            QVERIFY_THROWS_EXCEPTION(DbError, ask(call, {"A1", "OR"}));
        } else {
            QCOMPARE(ask(call, {"A1", "OR"}), neutral);
        }
        script.verifyDone();
    }

    void accountClosed_data()
    {
        // The search holds both the admission and the visit, and the list's
        // patient type names the other one: the check reads the number given.
        QTest::addColumn<QString>("patientType");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("billAdmission");
        QTest::addColumn<bool>("billVisit");
        QTest::addColumn<bool>("closed");
        QTest::newRow("in-patient billed since loaded") << "I"
                                                        << "A1" << true << false << true;
        // The visit is billed as a decoy: an answer taken from the wrong record would come out as
        // closed.
        QTest::newRow("in-patient not billed") << "I"
                                               << "A1" << false << true << false;
        QTest::newRow("out-patient billed") << "O"
                                            << "V1B" << false << true << true;
        QTest::newRow("visit billed, the list on an in-patient") << "I"
                                                                 << "V1B" << false << true << true;
        QTest::newRow("admission not billed, the list on a billed visit") << "O"
                                                                          << "A1" << false << true << false;
        QTest::newRow("admission billed, the list on a visit") << "O"
                                                               << "A1" << true << false << true;
        // Both loaded records are billed, yet A9 matches neither, so the answer must be false and
        // no message may appear.
        QTest::newRow("no such admission") << "I"
                                           << "A9" << true << true << false;
    }
    // The order matters: load both records into the search, bill them in the database behind its
    // back, pick the list's patient, then ask. Billing before loading would let a check that only
    // looks at the loaded copy pass.
    void accountClosed()
    {
        QFETCH(QString, patientType);
        QFETCH(QString, idNum);
        QFETCH(bool, billAdmission);
        QFETCH(bool, billVisit);
        QFETCH(bool, closed);
        hospital();
        clsPatientSearch ps;
        QString server;
        ps.InitConnection(db(), server);
        gPatientSearch = &ps;
        QString id = QStringLiteral("A1"), visitId = QStringLiteral("V1B"), hosp = QStringLiteral("H1");
        QVERIFY(ps.ValidateAdmission(id));
        QVERIFY(ps.PatientClass().clsOutPatient().OpenOutPatient(visitId, hosp));
        // Billed after the patient was chosen: the check must read it again.
        if (billAdmission)
            db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE IdNum = 'A1'"), {at(2024, 3, 9)});
        if (billVisit)
            db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = ? WHERE IdNum = 'V1B'"), {at(2024, 3, 9)});
        // The pick only sets which patient the list is on; the number asked about is idNum, which
        // in several rows is the other record.
        if (patientType == QLatin1String("O"))
            QVERIFY(listpick::visit(QStringLiteral("H1"), QStringLiteral("V1B")));
        else
            QVERIFY(listpick::admission(QStringLiteral("H1"), QStringLiteral("A1")));
        MessageScript script;
        // The message is expected only when the account is closed. In the other rows the script
        // stays empty, so the answer has to be given without one.
        if (closed)
            script.expect(QStringLiteral("The patient's account has already been closed. \r\n\r\n"
                                         "If you have transactions to make, please notify the Billing staff immediately for further instructions."),
                          QStringLiteral("Notification"), vbExclamation | vbOKOnly, vbOK);
        QCOMPARE(Check_AccountClosed(idNum), closed);
        script.verifyDone();
    }

    void admittingDiagnosis_data()
    {
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("diagnosis");
        QTest::addColumn<bool>("expected");
        QTest::newRow("not required, empty") << false << "" << true;
        // Blanks alone count as no diagnosis when one is required.
        QTest::newRow("required, blanks") << true << "   " << false;
        QTest::newRow("required, text") << true << " ACUTE APPENDICITIS " << true;
    }
    void admittingDiagnosis()
    {
        QFETCH(bool, required);
        QFETCH(QString, diagnosis);
        QFETCH(bool, expected);
        frmFinal& chart = form<frmFinal>();
        chart.Load(); // the chart reads the hospital's switches as it loads
        // This has to come after Load(), which would otherwise replace the value with the
        // hospital's own switch.
        gIsRequireAdmittingDiagnosis = required;
        // Check_AdmittingDiagnosis() takes no arguments, so the row reaches it only through the
        // global switch and this box on the shared chart form.
        chart.txtADMDiagnosis->setText(diagnosis);
        QCOMPARE(Check_AdmittingDiagnosis(), expected);
    }
};

// This generates main() with the application object that the forms need. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAdmissionLookups)
#include "test_admission_lookups.moc"
