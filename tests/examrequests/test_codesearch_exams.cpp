// The examination kinds of the code search and the departmental catalogues
// behind them: what a look-up fills, what it refuses, and that the chart's
// lists and the price service read the same catalogue.
#include "components/clsCodeSearch.h"
#include "platform/db/connection.h"
#include "support/testdb.h"

#include <QTest>

namespace {

struct Catalogue {
    const char* table;
    const char* key;
};

Catalogue catalogueOf(const QString& dept)
{
    if (dept == QLatin1String("LB"))
        return {"BUILD_FILE..tbCoLabExam", "LabExamID"};
    if (dept == QLatin1String("XR"))
        return {"BUILD_FILE..tbCoXrayExam", "XrayExamID"};
    if (dept == QLatin1String("US"))
        return {"BUILD_FILE..tbCoUltraExam", "UltraExamID"};
    if (dept == QLatin1String("CT"))
        return {"BUILD_FILE..tbCoCTExam", "CTExamID"};
    if (dept == QLatin1String("HS"))
        return {"BUILD_FILE..tbCoHSExam", "HSExamID"};
    if (dept == QLatin1String("NU"))
        return {"BUILD_FILE..tbCoNucExam", "NucExamID"};
    if (dept == QLatin1String("PT"))
        return {"BUILD_FILE..tbCoPTExam", "PTExamID"};
    return {"BUILD_FILE..tbCoRtsExam", "RtsExamID"};
}

// One active examination priced 100 for class A up to 800 for class H, one
// retired examination, of the department.
void fillCatalogue(const QString& dept)
{
    const Catalogue c = catalogueOf(dept);
    const QString sql = QStringLiteral("INSERT INTO %1 (%2, Description, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, "
                                       "RateI, Status) VALUES (?, ?, 100, 200, 300, 400, 500, 600, 700, 800, 900, ?)")
                            .arg(QLatin1String(c.table), QLatin1String(c.key));
    db().execute(sql, {dept + QStringLiteral("01"), QStringLiteral("FIRST EXAM"), QStringLiteral("A")});
    db().execute(sql, {dept + QStringLiteral("99"), QStringLiteral("RETIRED EXAM"), QStringLiteral("I")});
    if (dept == QLatin1String("LB"))
        db().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoLabExam SET LabSectionID = 'HEM' WHERE LabExamID = 'LB01'"));
}

} // namespace

class TestCodeSearchExams : public QObject {
    Q_OBJECT

    clsCodeSearch m_search;

private slots:
    void init() { testdb::fresh(); }

    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("descriptionField");
        QTest::newRow("CT") << 14 << "CT"
                            << "CTExamRecord"
                            << "CTExam";
        QTest::newRow("HS") << 17 << "HS"
                            << "HSExamRecord"
                            << "HSExam";
        QTest::newRow("LB") << 18 << "LB"
                            << "LabExamRecord"
                            << "LabExam";
        QTest::newRow("NU") << 20 << "NU"
                            << "NuclearExamRecord"
                            << "NuclearExam";
        QTest::newRow("PT") << 23 << "PT"
                            << "PTExamRecord"
                            << "PTExam";
        QTest::newRow("PA") << 25 << "PA"
                            << "RTSExamRecord"
                            << "RTSExam";
        QTest::newRow("US") << 27 << "US"
                            << "UltrasoundRecord"
                            << "UltraExam";
        QTest::newRow("XR") << 29 << "XR"
                            << "XrayExamRecord"
                            << "XrayExam";
    }

    // A known code fills the kind's record with the code, the description
    // and every rate; a retired or unknown code is refused and leaves the
    // record as the last look-up left it.
    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, dept);
        QFETCH(QString, record);
        QFETCH(QString, descriptionField);
        fillCatalogue(dept);
        clsCodeSearchRecord* r = m_search.Record(record);

        QVERIFY(m_search.SearchListing(dept + QStringLiteral("01"), kind, false));
        QCOMPARE(r->ResultCode(), dept + QStringLiteral("01"));
        QCOMPARE(r->Text(descriptionField), QStringLiteral("FIRST EXAM"));
        for (int i = 0; i < 8; ++i)
            QCOMPARE(r->Rate(QChar(u'A' + i)).toDouble(), 100.0 * (i + 1));
        if (dept == QLatin1String("LB"))
            QCOMPARE(r->Text(QStringLiteral("LabSectionID")), QStringLiteral("HEM"));

        QVERIFY(!m_search.SearchListing(dept + QStringLiteral("99"), kind, false));
        QVERIFY(!m_search.SearchListing(QStringLiteral("NOPE"), kind, false));
        QCOMPARE(r->ResultCode(), dept + QStringLiteral("01"));

        // The pick list offers active examinations only, found by the
        // beginning of their description.
        const RecordSet listed = m_search.listing(kind, QStringLiteral("FIR"));
        QCOMPARE(listed.RecordCount(), 1);
        QVERIFY(m_search.listing(kind, QStringLiteral("RET")).RecordCount() == 0);
    }

    void chartListsAndPriceReadTheCatalogue_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("listProcedure");
        QTest::newRow("CT") << "CT"
                            << "STATION..CTExams";
        QTest::newRow("HS") << "HS"
                            << "STATION..HSExams";
        QTest::newRow("NU") << "NU"
                            << "STATION..NuclearExams";
        QTest::newRow("PT") << "PT"
                            << "STATION..PTExams";
        QTest::newRow("PA") << "PA"
                            << "STATION..RTSExams";
    }

    // The chart fills its departmental lists and prices their ticks from the
    // same rows the code search offers, so a price never differs between the
    // two ways of asking for an examination.
    void chartListsAndPriceReadTheCatalogue()
    {
        QFETCH(QString, dept);
        QFETCH(QString, listProcedure);
        fillCatalogue(dept);
        const RecordSet list = db().call(listProcedure, {});
        QStringList codes;
        for (RecordSet rs = list; !rs.Eof(); rs.MoveNext())
            codes << rs.Fields(QStringLiteral("Code")).toString();
        QVERIFY2(codes.contains(dept + QStringLiteral("01")), qPrintable(codes.join(u',')));

        const RecordSet price = db().call(QStringLiteral("STATION..Nurse_GetExamAmount"), {dept, QStringLiteral("C"), dept + QStringLiteral("01")});
        QCOMPARE(price.RecordCount(), 1);
        QCOMPARE(price.Fields(QStringLiteral("Amount")).toDouble(), 300.0);
    }
};

QTEST_MAIN(TestCodeSearchExams)
#include "test_codesearch_exams.moc"
