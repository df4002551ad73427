// The operation record's rules without its windows: the refusals of a save
// in the order the user meets them, the category codes, and the record
// written with its columns in one transaction.
#include "operationrecord/orrecordcore.h"
#include "platform/db/connection.h"
#include "support/testdb.h"
#include "support/testuser.h"

#include <QtTest>

using orrecord::Refusal;

// QtTest keeps each data column as a QVariant, so this type has to be declared as a metatype
// before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(orrecord::RecordCheck)

namespace {

// Every time in the rows hangs on this one day, so the date rules can be broken by shifting a
// single field by a day.
const QDate kDay(2024, 3, 2);

// dayOffset moves the date only: at(23, 0, -1) is 23:00 on 1 March 2024, the evening before kDay.
QDateTime at(int h, int m, int dayOffset = 0)
{
    return QDateTime(kDay.addDays(dayOffset), QTime(h, m));
}

// A record every rule takes: the staff known, times in order.
orrecord::RecordCheck passing()
{
    // Each row starts from this record and breaks as little as it can, so the refusal it gets can
    // be traced to that change. A new rule in recordRefusal that this record fails would upset
    // most rows at once.
    orrecord::RecordCheck c;
    c.procedureKnown = c.surgeonsKnown = c.anesthesiologistKnown = c.anesthesiaGiven = [] { return true; };
    c.phicCode = QStringLiteral("44950");
    c.circulating = {QStringLiteral("N1"), QString(), QString()};
    // One name in any of the three boxes is enough; here only the last scrub box is filled, which
    // also proves the rule doesn't look at the first box alone.
    c.scrub = {QString(), QString(), QStringLiteral("TRAINEE")};
    c.room = QStringLiteral("OR 1");
    c.timeIn = at(8, 0);
    c.anesthesiaTime = at(8, 10);
    c.cuttingTime = at(8, 30);
    c.closingTime = at(9, 30);
    c.anesthesiaDoneTime = at(9, 40);
    c.timeOut = at(9, 50);
    c.operationDate = c.dateOut = kDay;
    c.specimenIn = at(8, 40);
    c.specimenOut = at(9, 0);
    return c;
}

} // namespace

// QtTest runs each private slot as a test, and a slot with a matching _data function once per row
// of that table.
class TestORRecordCore : public QObject {
    Q_OBJECT

private slots:
    void refusal_data()
    {
        QTest::addColumn<orrecord::RecordCheck>("check");
        QTest::addColumn<QString>("text"); // "" when the record may be saved
        QTest::addColumn<int>("focus"); // the box the refusal names
        using F = Refusal::Focus;

        QTest::newRow("passes") << passing() << "" << int(F::None);

        // Streaming c into a row stores a copy, so it can be changed and reused for the next row.
        // Where c isn't reset to passing(), the earlier faults are still in it.
        orrecord::RecordCheck c = passing();
        c.phicCode = QStringLiteral(" ");
        QTest::newRow("no PHIC code") << c << "Can't save blank PHIC Code and RVS. Please enter RVS." << int(F::PhicCode);
        // The code is still blank here, so the row passes only because the rule is switched off.
        c.requirePhicCode = false;
        QTest::newRow("PHIC code not required") << c << "" << int(F::None);

        c = passing();
        c.surgeonsKnown = [] { return false; };
        QTest::newRow("no surgeon") << c << "Please provide the surgeons." << int(F::FirstSurgeon);
        // Without this callback the refusal falls back to the first surgeon's box, as the row
        // above shows; with it, only the focus changes and the text stays.
        c.surgeonAtFault = [] { return F::SecondSurgeon; };
        QTest::newRow("the window names the surgeon at fault") << c << "Please provide the surgeons." << int(F::SecondSurgeon);

        c = passing();
        c.anesthesiologistKnown = [] { return false; };
        QTest::newRow("anesthesiologist not a doctor") << c << "Please provide the anesthesiologists." << int(F::Anesthesiologist);
        // The anesthesiologist is still unknown, so this rule must be off for the anesthesia type
        // to be reached.
        c.requireAnesthesiologist = false;
        c.anesthesiaGiven = [] { return false; };
        QTest::newRow("no anesthesia type") << c << "Please provide anesthesia type." << int(F::Anesthesia);
        c.requireAnesthesia = false;
        QTest::newRow("anesthesia not required") << c << "" << int(F::None);

        c = passing();
        c.procedureKnown = [] { return false; };
        // Two rules are broken at once, to pin down their order: the blank code is reported before
        // the unknown procedure, until procedureFirst turns that round.
        c.phicCode.clear();
        QTest::newRow("unknown procedure after the PHIC code") << c << "Can't save blank PHIC Code and RVS. Please enter RVS."
                                                               << int(F::PhicCode);
        c.procedureFirst = true;
        QTest::newRow("unknown procedure first") << c << "Please provide operation procedure." << int(F::Procedure);

        c = passing();
        // A box holding only a space counts as empty.
        c.circulating = {QStringLiteral(" "), QString(), QString()};
        QTest::newRow("no circulating nurse") << c << "Please provide circulating nurses." << int(F::CirculatingNurse);
        c.requireCirculating = false;
        c.scrub = {QString(), QString(), QString()};
        QTest::newRow("no scrub nurse") << c << "Please provide scrub nurses." << int(F::ScrubNurse);

        c = passing();
        c.requireProphylaxis = true;
        QTest::newRow("no prophylaxis") << c << "Please provide Antibiotic Prophylaxis Given." << int(F::Prophylaxis);

        c = passing();
        // Both times are now 8:10, the boundary case: equal times are refused, not just earlier
        // ones.
        c.cuttingTime = c.anesthesiaTime;
        QTest::newRow("cutting with anesthesia") << c << "Cutting time must not be the same or earlier than Anesthesia Time."
                                                 << int(F::CuttingTime);
        c.timeChain = false;
        QTest::newRow("times not chained") << c << "" << int(F::None);

        c = passing();
        // 9:35 lies after closing at 9:30 but before anesthesia done at 9:40, so only the
        // anesthesia done rule can object, and it applies only once anesthesiaDone is set.
        c.timeOut = at(9, 35);
        QTest::newRow("out before anesthesia done, not recorded") << c << "" << int(F::None);
        c.anesthesiaDone = true;
        QTest::newRow("out before anesthesia done")
            << c << "Patient Time Out must not be the same or earlier than Anesthesia Done Time." << int(F::TimeOut);

        c = passing();
        c.operationDate = kDay.addDays(1);
        // The date rule must hold even with the time chain off: 3 March is refused against a date
        // out of 2 March.
        c.timeChain = false;
        QTest::newRow("operation after date out") << c << "Operation Date must not be later than Date Out." << int(F::OperationDate);

        c = passing();
        c.specimen = true;
        c.specimenOut = c.specimenIn;
        QTest::newRow("specimen out with in") << c << "Specimen out time must not be the same or earlier than Specimen in Time."
                                              << int(F::SpecimenOut);
        // In at 23:00 on 1 March and out at 9:00 on 2 March are in the right order, so the refusal
        // can come only from the date.
        c.specimenIn = at(23, 0, -1);
        c.specimenOut = at(9, 0);
        QTest::newRow("specimen before the day") << c << "Specimen In Date must not be earlier than Date In." << int(F::SpecimenInDate);

        c = passing();
        c.requireOperativeDiagnosis = true;
        // The pre-operative diagnosis is filled so that the post-operative one is what is missing.
        c.preOpDiagnosis = QStringLiteral("Appendicitis");
        QTest::newRow("no post-operative diagnosis") << c << "Please provide Post-Operative Diagnosis." << int(F::PostOpDiagnosis);
    }
    void refusal()
    {
        QFETCH(orrecord::RecordCheck, check);
        QFETCH(QString, text);
        QFETCH(int, focus);
        const auto r = orrecord::recordRefusal(check);
        // An accepted record gives an empty result, compared here as empty text. Focus is compared
        // only for a refusal, so its value in the passing rows is not checked.
        QCOMPARE(r ? r->text : QString(), text);
        if (r)
            QCOMPARE(int(r->focus), focus);
    }

    void procedureAskedOnlyWhenReached()
    {
        // The procedure's lookup changes the code search's mode: a record
        // refused before that rule never looks it up.
        orrecord::RecordCheck c = passing();
        int asked = 0;
        c.procedureKnown = [&asked] {
            ++asked;
            return true;
        };
        // procedureFirst is left alone, so the blank code is refused before the procedure's turn,
        // and the counter must stay at 0.
        c.phicCode.clear();
        QVERIFY(orrecord::recordRefusal(c));
        QCOMPARE(asked, 0);
    }

    void categoryCode_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("code");
        QTest::newRow("minor") << "Minor"
                               << "2";
        QTest::newRow("open heart") << "Open Heart"
                                    << "4";
        QTest::newRow("delivery") << "NSVD"
                                  << "5";
        QTest::newRow("none chosen") << ""
                                     << "";
        // The match is case-sensitive: an unknown spelling gives an empty code, just like no
        // choice.
        QTest::newRow("other case") << "minor"
                                    << "";
    }
    void categoryCode()
    {
        QFETCH(QString, category);
        QFETCH(QString, code);
        QCOMPARE(orrecord::categoryCode(category), code);
    }

    void writeRecord_data()
    {
        QTest::addColumn<bool>("badColumn");
        QTest::newRow("written") << false;
        QTest::newRow("a column fails") << true;
    }
    void writeRecord()
    {
        QFETCH(bool, badColumn);
        testdb::fresh();
        testuser::openSession(QStringLiteral("NURSE01"));
        orrecord::Record r;
        r.idNum = QStringLiteral("A1");
        r.user = QStringLiteral("NURSE01");
        r.values = QVariantList{QStringLiteral("H1"), QStringLiteral("A1"), at(10, 0), r.user};
        // Pads the four values above with 43 empty strings to reach 47. This has to come before
        // index 30 is set, since that entry doesn't exist until then.
        while (r.values.size() < 47)
            r.values << QString();
        r.values[30] = QStringLiteral("0"); // a new record
        // The quotes in the value are there for the backtick check at the end.
        r.columns = {{QStringLiteral("ProphyLaxis"), QStringLiteral("Cefazolin 'IV'")}};
        if (badColumn)
            r.columns << orrecord::Column{QStringLiteral("NoSuchColumn"), QStringLiteral("x")};
        r.withdrawn = {{QStringLiteral("SurgeonSignID"), QStringLiteral("SurgeonDateSign"), QStringLiteral("Edit Surgeon Signatory")}};
        QString extrasNumber;
        // The lambda lets both branches share one call; nothing is written until it is invoked.
        // The callback passed in receives the record's number.
        auto write = [&] { return orrecord::writeRecord(r, [&](const QString& n) { extrasNumber = n; }); };
        if (badColumn) {
            // The good column comes first in the list and the bad one last, so the empty table
            // afterwards shows that the failure undoes the whole record, not just the bad column.
            QVERIFY_THROWS_EXCEPTION(std::exception, write());
            // Nothing of the record is left behind.
            QCOMPARE(db().open(QStringLiteral("SELECT COUNT(*) FROM STATION..tbOrMasterFile")).Fields(0).toInt(), 0);
            return;
        }
        const QString number = write();
        QVERIFY(!number.isEmpty());
        // The callback must be given the same number that writeRecord returns, or whatever it
        // saves would belong to another record.
        QCOMPARE(extrasNumber, number);
        // Apostrophes of free text are stored as backticks.
        const RecordSet rs = db().open(QStringLiteral("SELECT ProphyLaxis FROM STATION..tbOrMasterFile WHERE OperatingNum = ?"),
                                       {number.toLongLong()});
        QCOMPARE(rs.Fields(0).toString(), QStringLiteral("Cefazolin `IV`"));
        // The third text of the withdrawn entry ends up as the log's remark, exactly once.
        QCOMPARE(db().open(QStringLiteral("SELECT COUNT(*) FROM STATION..TBSTATIONLOGS WHERE Remarks = 'Edit Surgeon Signatory'")).Fields(0).toInt(),
                 1);
    }

    // The table is fresh, so number 77 matches no row; the update must throw rather than quietly
    // change nothing.
    void updateColumnOfNoRecord()
    {
        testdb::fresh();
        QVERIFY_THROWS_EXCEPTION(std::exception, orrecord::Update_RecordColumn(QStringLiteral("77"), QStringLiteral("ProphyLaxis"), QString()));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestORRecordCore)
#include "test_orrecordcore.moc"
