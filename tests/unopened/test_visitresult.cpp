// The emergency result's rules without its window: the refusals of a save,
// the typed discharge moment, the procedure numbers, and the result written
// in one transaction.
#include "unopened/visitresult.h"
#include "platform/db/connection.h"
#include "support/testdb.h"
#include "support/testuser.h"

#include <QtTest>

// Checks three functions that only compute a value, then one that writes to the database, mostly
// through tables of rows. Qt Test runs each slot ending in _data first, then calls its partner
// once per row, and QFETCH reads the columns by name. The check struct travels through such a
// column inside a QVariant, which is why it is declared as a metatype. Each database row calls
// testdb::fresh(), seeds its own records, calls writeResult and reads the tables back to see what
// was kept.
Q_DECLARE_METATYPE(dischargeorder::DischargeCheck)

namespace {

const QDateTime kAdmitted(QDate(2024, 3, 1), QTime(22, 15));

// The baseline for the refusal rows: discharge one hour after admission, with every other field at
// its struct default. Rows spoil one thing at a time, so a refusal can be traced to that change; a
// new default that refuses would break the "passes" row first.
dischargeorder::DischargeCheck passing()
{
    dischargeorder::DischargeCheck c;
    c.admission = kAdmitted;
    c.discharge = kAdmitted.addSecs(3600);
    return c;
}

} // namespace

class TestVisitResult : public QObject {
    Q_OBJECT

private slots:
    void refusal_data()
    {
        QTest::addColumn<dischargeorder::DischargeCheck>("check");
        QTest::addColumn<QString>("text"); // "" when the result may be saved
        // -1 means no tab. The column is compared only when there is a refusal, so -1 in the rows
        // that may be saved is a filler.
        QTest::addColumn<int>("tab");

        QTest::newRow("passes") << passing() << "" << -1;
        dischargeorder::DischargeCheck c = passing();
        c.patientChosen = false;
        QTest::newRow("no patient") << c << "Can't save incomplete data. Please select patient." << -1;

        // Starts again from the baseline; otherwise the missing patient of the row above would
        // carry over and could hide the date refusal.
        c = passing();
        c.emptyDate = true;
        QTest::newRow("empty date") << c << "Please provide discharge date." << 0;
        c = passing();
        c.discharge = QDateTime();
        QTest::newRow("a date that is no date") << c << "Please provide discharge date." << 0;
        // Not reset on purpose: the discharge is still invalid here, so the row shows that this
        // flag lifts the demand for a date.
        c.noDateNeeded = true;
        QTest::newRow("admitted, no date needed") << c << "" << -1;

        c = passing();
        // Equal moments are refused too, here 22:15 against 22:15: the discharge has to be
        // strictly later.
        c.discharge = kAdmitted;
        QTest::newRow("discharged as admitted") << c << "You can't discharge this patient earlier than the date and time of admission." << 0;

        c = passing();
        c.requireFindings = true;
        // Blanks alone count as no findings.
        c.findings = QStringLiteral("  ");
        QTest::newRow("no findings") << c << "Please provide diagnosis/findings for the patient." << 1;

        c = passing();
        c.requireCondition = true;
        QTest::newRow("no condition") << c << "Please provide condition on discharge." << 0;
        // Zero is a real choice, so "nothing chosen" must be a different value, which the row
        // above gets from the struct's default.
        c.condition = 0;
        QTest::newRow("condition chosen") << c << "" << -1;
    }
    void refusal()
    {
        QFETCH(dischargeorder::DischargeCheck, check);
        QFETCH(QString, text);
        QFETCH(int, tab);
        const auto r = dischargeorder::dischargeRefusal(check);
        // A null and an empty QString compare equal, so "no refusal" matches the "" in the table,
        // and an unexpected refusal shows its text in the failure.
        QCOMPARE(r ? r->text : QString(), text);
        if (r) {
            QCOMPARE(r->tab, tab);
            QCOMPARE(r->focusFindings, text.contains(QLatin1String("findings")));
        }
    }

    void dischargeMoment_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("moment");
        // The month comes first: 03/02/2024 is 2 March. The time of day comes from the separate
        // time argument.
        QTest::newRow("date") << "03/02/2024" << QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9));
        QTest::newRow("mask only") << "  /  /    " << QDateTime();
        QTest::newRow("no such day") << "02/30/2024" << QDateTime();
    }
    void dischargeMoment()
    {
        QFETCH(QString, typed);
        QFETCH(QDateTime, moment);
        // Milliseconds of the time box are not kept.
        QCOMPARE(dischargeorder::dischargeMoment(typed, QTime(14, 5, 9, 700)), moment);
    }

    void erClassIds()
    {
        // Each true flag yields its zero-based position, packed to the front: flags 1 and 3 give
        // "1", "3" and three empty places.
        QCOMPARE(dischargeorder::erClassIds({false, true, false, true}),
                 (QStringList{QStringLiteral("1"), QStringLiteral("3"), QString(), QString(), QString()}));
        // Five places at most.
        QCOMPARE(dischargeorder::erClassIds(QList<bool>(7, true)).join(QLatin1Char(',')), QStringLiteral("0,1,2,3,4"));
    }

    // The result is written whole or not at all: a visit the history's
    // procedure does not find fails at the first step, a chief complaint
    // too long for its column fails in the middle, after the history, the
    // remarks and the transfer were written; either way nothing is kept.
    void writeResult_data()
    {
        QTest::addColumn<bool>("visitKnown");
        QTest::addColumn<QString>("chiefComplaint");
        QTest::addColumn<bool>("written");
        QTest::newRow("written") << true << "7" << true;
        QTest::newRow("visit missing") << false << "7" << false;
        QTest::newRow("an update refused in the middle") << true << QString(21, QLatin1Char('7')) << false;
    }
    void writeResult()
    {
        QFETCH(bool, visitKnown);
        QFETCH(QString, chiefComplaint);
        QFETCH(bool, written);
        testdb::fresh();
        testuser::openSession(QStringLiteral("NURSE01"));
        // Leaving this row out is what makes the visit unknown; the two inserts below run in every
        // case.
        if (visitKnown)
            db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum) VALUES ('V1', 'H1')"));
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbERMaster (IdNum, HospNum) VALUES ('V1', 'H1')"));
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbER_Admitting_Communication (HospNum, OPDIDnum) VALUES ('H1', 'V1')"));
        dischargeorder::Result r;
        r.hospNum = QStringLiteral("H1");
        r.visitNum = r.shownAdmissionNo = QStringLiteral("V1");
        r.services = r.doctors = r.icdCodes = QStringList(5, QString());
        r.doctors[0] = QStringLiteral("D1");
        r.findings = QStringLiteral("Sprain, left ankle");
        r.admission = kAdmitted;
        r.discharge = kAdmitted.addSecs(7200);
        r.user = QStringLiteral("NURSE01");
        r.remarks = QStringLiteral("Home with crutches");
        // A null value that still carries the date-time type, so the result holds no transfer
        // moment.
        r.transferred = QVariant(QMetaType(QMetaType::QDateTime));
        r.chiefComplaintIds = {chiefComplaint, QString(), QString()};
        r.briefHistory = QStringLiteral("Fell on the stairs");
        r.writeCondition = true;
        r.condition = 1;
        if (!written) {
            QVERIFY_THROWS_EXCEPTION(std::exception, dischargeorder::writeResult(r));
            // Nothing of the result is kept, and the open request to admit
            // stays with it.
            QCOMPARE(db().open(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbOutpatientHistory")).Fields(0).toInt(), 0);
            // The seeded visit has no doctor, so a count above zero would mean D1 survived the
            // failed write.
            QCOMPARE(db().open(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbOutPatient WHERE DoctorID1 IS NOT NULL")).Fields(0).toInt(), 0);
            QVERIFY(db().open(QStringLiteral("SELECT DischargeRemarks FROM PATIENT_DATA..tbERMaster WHERE IdNum = 'V1'")).Fields(0).isNull());
            QCOMPARE(db().open(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbER_Admitting_Communication")).Fields(0).toInt(), 1);
            return;
        }
        dischargeorder::writeResult(r);
        const RecordSet er = db().open(QStringLiteral("SELECT DischargeRemarks, DischargeCondition FROM PATIENT_DATA..tbERMaster WHERE IdNum = 'V1'"));
        QCOMPARE(er.Fields(QStringLiteral("DischargeRemarks")).toString(), r.remarks);
        QCOMPARE(er.Fields(QStringLiteral("DischargeCondition")).toString(), QStringLiteral("1"));
        const RecordSet history =
            db().open(QStringLiteral("SELECT Findings, BriefHistory, ChiefComplaintID1 FROM PATIENT_DATA..tbOutpatientHistory WHERE IDNum = 'V1'"));
        QCOMPARE(history.Fields(QStringLiteral("Findings")).toString(), r.findings);
        QCOMPARE(history.Fields(QStringLiteral("BriefHistory")).toString(), r.briefHistory);
        QCOMPARE(history.Fields(QStringLiteral("ChiefComplaintID1")).toString(), QStringLiteral("7"));
        // A successful write also removes the open request seeded above, while a failed one leaves
        // its count at 1.
        QCOMPARE(db().open(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbER_Admitting_Communication")).Fields(0).toInt(), 0);
    }
};

// Starts a QCoreApplication without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TestVisitResult)
#include "test_visitresult.moc"
