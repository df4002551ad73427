// The case-rate order's rules without its window: the totals of the tagged
// rows, the refusals of a send, the operation text and the order written in
// one transaction.
#include "caserate/caseratecore.h"
#include "shared/dischargeorderstatus.h"
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "shared/globals.h"
#include "support/testdb.h"

#include <QtTest>

using caserate::DiagnosisRow;
using caserate::FeeRow;
using caserate::Refusal;
using caserate::Tag;

Q_DECLARE_METATYPE(caserate::SendCheck)

namespace {

DiagnosisRow dx(const QString& icd, const QString& rvs, Tag tag, const QString& hospFee = {}, const QString& profFee = {},
                const QString& caseRate = {})
{
    DiagnosisRow r;
    r.icd = icd;
    r.rvs = rvs;
    r.icdDescription = icd.isEmpty() ? QString() : QStringLiteral("DX ") + icd;
    r.description = rvs.isEmpty() ? QStringLiteral("DX ") + icd : QStringLiteral("PROC ") + rvs;
    r.tag = tag;
    r.hospFee = hospFee;
    r.profFee = profFee;
    r.caseRate = caseRate;
    return r;
}

FeeRow fee(const QString& id, const QString& name, const QString& amount)
{
    FeeRow r;
    r.doctorID = id;
    r.name = name;
    r.amount = amount;
    return r;
}

// A send that passes every rule: a first case rate with its doctor paid.
caserate::SendCheck passing()
{
    caserate::SendCheck c;
    c.rows = {dx(QStringLiteral("K35.8"), {}, Tag::First, QStringLiteral("8,400"), QStringLiteral("3,600"), QStringLiteral("Acute appendicitis"))};
    c.case1Doctors = {fee(QStringLiteral("D1"), QStringLiteral("REYES, JUAN"), QStringLiteral("3,600"))};
    c.case1PF = 3600;
    return c;
}

QString count(const QString& sql)
{
    return db().open(sql).Fields(0).toString();
}

} // namespace

class TestCaseRateCore : public QObject {
    Q_OBJECT

private slots:
    void init() { testdb::fresh(); }

    void totals()
    {
        const QList<DiagnosisRow> rows{dx(QStringLiteral("K35.8"), {}, Tag::First, QStringLiteral("8,400"), QStringLiteral("3,600")),
                                       dx(QStringLiteral("I10"), {}, Tag::None, QStringLiteral("6,300"), QStringLiteral("2,700")),
                                       dx(QStringLiteral("J18.9"), {}, Tag::Second, QStringLiteral("5,250"), QStringLiteral("2,250.60"))};
        const caserate::Totals t = caserate::caseRateTotals(rows);
        // The untagged row counts for nothing.
        QCOMPARE(t.hospital, 13650.0);
        QCOMPARE(t.professional, 5850.6);
        QCOMPARE(t.case1PF, 3600L);
        QCOMPARE(t.case2PF, 2251L);
        // Each amount is rounded to whole pesos as it is added.
        QCOMPARE(caserate::totalPF({fee(QStringLiteral("D1"), QStringLiteral("A"), QStringLiteral("1,000.40")),
                                    fee(QStringLiteral("D2"), QStringLiteral("B"), QStringLiteral("")),
                                    fee(QStringLiteral("D3"), QStringLiteral("C"), QStringLiteral("999.70"))}),
                 2000.0);
    }

    void sendRefusal_data()
    {
        QTest::addColumn<caserate::SendCheck>("check");
        QTest::addColumn<QString>("text"); // "" when the send passes
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("focus");
        const int custom = int(Refusal::Shown::Custom);
        const int box = int(Refusal::Shown::Box);
        const int none = int(Refusal::Focus::None);
        const QString noDiagnosis = QStringLiteral("Patient's final diagnosis must be entered before sending discharge order.");
        const QString noFees = QStringLiteral("Professional fees must be entered before sending discharge order.");

        QTest::newRow("passes") << passing() << "" << custom << none;

        caserate::SendCheck c = passing();
        c.rows = {dx({}, QStringLiteral("44950"), Tag::None)};
        QTest::newRow("procedure without diagnosis") << c << noDiagnosis << custom << none;

        c = passing();
        c.rows[0].tag = Tag::Second;
        c.case1PF = 0;
        QTest::newRow("case rate, none first") << c << "Please tag PHIC First Case Rate." << box << none;
        c.requireFirstCaseRate = false;
        QTest::newRow("first not required") << c << "" << custom << none;

        c = passing();
        c.rows[0].tag = Tag::None;
        c.rows[0].caseRate = QStringLiteral("No case rate.");
        c.case1PF = 0;
        QTest::newRow("no case rate needs no first") << c << "" << custom << none;

        c = passing();
        c.case1Doctors.clear();
        QTest::newRow("no fees at all") << c << noFees << custom << none;
        c.exempt = true;
        QTest::newRow("exempt patient") << c << "" << custom << none;

        c = passing();
        c.case1Doctors[0].amount = QStringLiteral("3,599");
        QTest::newRow("case rate 1 short") << c << "The total amount for 'Case Rate 1 Doctor' must not be less than 3,600." << custom << none;
        c.multiCaseRateDoctors = true;
        QTest::newRow("case rate 1 short, doctors") << c << "The total amount for 'Case Rate 1 Doctors' must not be less than 3,600." << custom
                                                    << none;

        c = passing();
        c.case2PF = 2250;
        c.case2Doctors = {fee(QStringLiteral("D2"), QStringLiteral("LIM, ROSA"), QStringLiteral("2,000"))};
        QTest::newRow("case rate 2 short") << c << "The total amount for 'Case Rate 2 Doctor' must not be less than 2,250." << custom << none;

        c = passing();
        c.tavo = true;
        c.case1Doctors.clear();
        c.otherDoctors = {fee(QStringLiteral("D3"), QStringLiteral("CRUZ, PEDRO"), QString())};
        QTest::newRow("doctor without fee") << c << "Please provide professional fees for all doctors." << box << none;

        c = passing();
        c.diagnosisGrid = c.feeGrids = false;
        c.diagnosisText = QStringLiteral("  ");
        QTest::newRow("typed diagnosis blank") << c << noDiagnosis << custom << int(Refusal::Focus::Diagnosis);
        c.diagnosisText = QStringLiteral("Appendicitis");
        QTest::newRow("typed fees blank") << c << noFees << custom << int(Refusal::Focus::Fees);
        c.feeText = QStringLiteral("Dr. Reyes 3,600");
        QTest::newRow("typed texts") << c << "" << custom << none;
    }
    void sendRefusal()
    {
        QFETCH(caserate::SendCheck, check);
        QFETCH(QString, text);
        QFETCH(int, shown);
        QFETCH(int, focus);
        const auto refusal = caserate::sendRefusal(check);
        QCOMPARE(refusal ? refusal->text : QString(), text);
        if (refusal) {
            QCOMPARE(int(refusal->shown), shown);
            QCOMPARE(int(refusal->focus), focus);
        }
    }

    void invalidIcd()
    {
        const QList<DiagnosisRow> rows{dx({}, QStringLiteral("44950"), Tag::None), dx(QStringLiteral("K35.8"), {}, Tag::None),
                                       dx(QStringLiteral("ZZZ"), {}, Tag::None)};
        auto valid = [](const QString& code) { return code != QLatin1String("ZZZ"); };
        QCOMPARE(caserate::invalidIcd(rows, valid).value_or(QString()), QStringLiteral("ZZZ"));
        // The send asks about the first code only.
        QVERIFY(!caserate::invalidIcd(rows, valid, true));
        QCOMPARE(caserate::invalidIcdText(QStringLiteral("ZZZ")), QStringLiteral("ZZZ is an invalid ICD. Please double-check the code."));
    }

    void operationText_data()
    {
        QTest::addColumn<bool>("send");
        QTest::addColumn<bool>("feeGrids");
        QTest::addColumn<bool>("tavo");
        QTest::addColumn<bool>("withOperation");
        QTest::addColumn<QString>("text");
        QTest::newRow("save lists procedures") << false << false << false << true << "PROC 44950(44950)";
        QTest::newRow("send with grids lists procedures") << true << true << false << false << "PROC 44950(44950)";
        QTest::newRow("send without grids, typed") << true << false << false << true << "Appendectomy";
        QTest::newRow("send without grids, none") << true << false << false << false << "NONE";
        QTest::newRow("one hospital sends none") << true << true << true << false << "NONE";
        QTest::newRow("one hospital saves nothing") << false << true << true << false << "";
        QTest::newRow("one hospital types it") << false << true << true << true << "Appendectomy";
    }
    void operationText()
    {
        QFETCH(bool, send);
        QFETCH(bool, feeGrids);
        QFETCH(bool, tavo);
        QFETCH(bool, withOperation);
        QFETCH(QString, text);
        const QList<DiagnosisRow> rows{dx(QStringLiteral("K35.8"), {}, Tag::First), dx({}, QStringLiteral("44950"), Tag::None)};
        QCOMPARE(caserate::operationText(send, feeGrids, true, tavo, withOperation, QStringLiteral("Appendectomy"), rows), text);
    }

    void writeOrder_data()
    {
        QTest::addColumn<bool>("send");
        QTest::newRow("save") << false;
        QTest::newRow("send") << true;
    }
    void writeOrder()
    {
        QFETCH(bool, send);
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum) VALUES ('A1', 'H1')"));
        db().execute(QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE) "
                                    "VALUES ('A1', 'D9', 'OLD', '1', '1', '1')"));
        caserate::Order o;
        o.idNum = QStringLiteral("A1");
        o.patientName = QStringLiteral("SANTOS, ANA");
        o.user = QStringLiteral("NURSE01");
        o.ordered = o.operationMoment = QStringLiteral("03/05/2024 10:00:00 AM");
        o.bill = QDate(2024, 3, 5);
        o.rows = {dx(QStringLiteral("K35.8"), QStringLiteral("44950"), Tag::First), dx(QStringLiteral("I10"), {}, Tag::None)};
        o.case1Doctors = {fee(QStringLiteral("D1"), QStringLiteral("REYES, JUAN"), QStringLiteral("3,600")),
                          fee(QStringLiteral("0"), QStringLiteral(" "), QStringLiteral("100"))};
        o.otherDoctors = {fee(QStringLiteral("D3"), QStringLiteral("CRUZ, PEDRO"), QStringLiteral("1,000"))};
        o.writeCheckList = true;
        o.checkedItems = {2};
        caserate::writeOrder(o, send);

        // The old fee is replaced; a doctor without a name is no doctor.
        const RecordSet fees = db().open(QStringLiteral("SELECT DOCTORID, PF, CASETYPE FROM STATION..TBNURSEPROFFEES ORDER BY DOCTORID"));
        QCOMPARE(fees.RecordCount(), 2);
        QCOMPARE(fees.Fields(QStringLiteral("PF")).toString(), QStringLiteral("3600"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = 'A1'")), QStringLiteral("2"));
        const RecordSet tagged = db().open(QStringLiteral("SELECT CASETYPE, ICDDescription, RVSDescription FROM STATION..tbPxICDRVS WHERE ICD = 'K35.8'"));
        QCOMPARE(tagged.Fields(QStringLiteral("CASETYPE")).toString(), QStringLiteral("1"));
        QCOMPARE(tagged.Fields(QStringLiteral("RVSDescription")).toString(), QStringLiteral("PROC 44950"));
        const RecordSet notice = db().open(QStringLiteral("SELECT RecordStatus, FinalDiagnosis, Procedures, MedicalFees FROM STATION..tbNurseDischargeNotice"));
        QCOMPARE(notice.Fields(QStringLiteral("RecordStatus")).toString(), send ? QStringLiteral("F") : QStringLiteral("S"));
        QCOMPARE(notice.Fields(QStringLiteral("FinalDiagnosis")).toString(), QStringLiteral("DX K35.8; DX I10"));
        QCOMPARE(notice.Fields(QStringLiteral("Procedures")).toString(), QStringLiteral("PROC 44950(44950)"));
        QCOMPARE(notice.Fields(QStringLiteral("MedicalFees")).toString(),
                 QStringLiteral("REYES, JUAN               3,600\r\nCRUZ, PEDRO               1,000"));
        // The checklist is written by a send only.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurse_BillingCheckList WHERE IDNum = 'A1'")),
                 send ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // The status a write relies on is held until the write ends: Billing
    // cannot process the order in between (PostgreSQL; SQLite's writers
    // queue behind one another anyway).
    void statusHeldUntilTheWriteEnds()
    {
        SKIP_UNLESS_POSTGRES();
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, HospNum, RecordStatus) VALUES ('A1', 'H1', 'S')"));
        Connection billing(QStringLiteral("billing"));
        billing.connect(testdb::spec());
        const QString process = QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'P' WHERE IdNum = 'A1'");
        {
            Transaction t;
            QCOMPARE(dischargestatus::locked(QStringLiteral(" A1 ")), QStringLiteral("S"));
            ShortTimeout quick(billing, 1);
            QVERIFY_THROWS_EXCEPTION(DbError, billing.execute(process));
            t.rollback();
        }
        QCOMPARE(billing.execute(process), 1);
        QCOMPARE(dischargestatus::locked(QStringLiteral("A1")), QStringLiteral("P"));
    }

    void failedWriteLeavesNothing()
    {
        // Billing has processed the order: the notice refuses, and the fees
        // and diagnoses written before it go back with it.
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum) VALUES ('A1', 'H1')"));
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, HospNum, RecordStatus) VALUES ('A1', 'H1', 'P')"));
        db().execute(QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE) "
                                    "VALUES ('A1', 'D9', 'OLD', '1', '1', '')"));
        caserate::Order o;
        o.idNum = QStringLiteral("A1");
        o.seenStatus = QStringLiteral("P"); // the window saw it processed: the notice itself refuses
        o.rows = {dx(QStringLiteral("K35.8"), {}, Tag::First)};
        o.otherDoctors = {fee(QStringLiteral("D1"), QStringLiteral("REYES, JUAN"), QStringLiteral("3,600"))};
        QVERIFY_THROWS_EXCEPTION(std::exception, caserate::writeOrder(o, true));
        QCOMPARE(count(QStringLiteral("SELECT DOCTORID FROM STATION..TBNURSEPROFFEES")), QStringLiteral("D9"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..TBPATIENTDIAGNOSIS")), QStringLiteral("0"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbPxICDRVS")), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestCaseRateCore)
#include "test_caseratecore.moc"
