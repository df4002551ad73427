// The results component: the chart's result kinds for one admission, and
// the clinical summary's medicines and examinations, shown in the summary.
#include "chart/chart_fixture.h"
#include "chart/frmFinal.h"
#include "chart/pgClinicalSummary.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "platform/reports/report.h"
#include "platform/ui/flexgrid.h"
#include "results_fixture.h"
#include "shared/globals.h"
#include "support/listpick.h"
#include "support/messagescript.h"
#include "support/testuser.h"

#include <QTextEdit>
#include <QTest>

using namespace resultsfixture;

namespace {

// Seeds one pharmacy line for an admission. The two branches use different fixed values (quantity
// 2 with frequency Q8H in the log, quantity 1 with dosage 500 MG in the request table), so an
// expected row shows which table it came from.
void medicine(const char* table, const QString& idNum, const QString& drug, const QString& status, const QDateTime& when)
{
    // Only the exact word "log" picks the log book; any other text, a misspelling included, lands
    // in the request table. Wrapping both sides compares the characters, where a bare == would
    // compare pointers.
    if (QLatin1String(table) == QLatin1String("log"))
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, RevenueID, ItemID, Description, Quantity, Frequency,"
                                    " TransDate, RecordStatus) VALUES (?, 'PH', 'D1', ?, 2, 'Q8H', ?, ?)"),
                     {idNum, drug, when, status});
    else
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IDNum, RevenueID, ItemID, Description, Quantity,"
                                    " Dosage, RequestDate, RecordStatus) VALUES (?, 'PH', 'D1', ?, 1, '500 MG', ?, ?)"),
                     {idNum, drug, when, status});
}

// Flattens a record set into one string per row, cells joined by a bar, so a single QCOMPARE
// checks values, column order and row order together. Reading starts at the current record, and a
// set already at its end gives an empty list.
QStringList rowsOf(RecordSet rs)
{
    QStringList out;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < rs.FieldCount(); ++c)
            cells << rs.Fields(c).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each one and around each
// row of a _data slot. Every case therefore seeds its own rows and can reuse ids such as A1 and
// R-1.
class TestConfinementResults : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        chartfixture::freshStart();
        testuser::signIn();
        hospital();
    }
    // Runs after a failed test too, so a form opened by one test, such as frmFinal, is not carried
    // into the next.
    void cleanup() { Forms::destroyAll(); }

    // Posted medicines and requests still waiting, by date; revoked ones
    // and other departments' lines are left out.
    void medicines()
    {
        medicine("log", QStringLiteral("A1"), QStringLiteral("CEFUROXIME 750MG"), QString(), at(2024, 3, 2, 9));
        medicine("log", QStringLiteral("A1"), QStringLiteral("REVOKED DRUG"), QStringLiteral("R"), at(2024, 3, 2, 10));
        // Dated a day before the log line but inserted after it, so the expected order can only
        // come from sorting by date, not from insertion order.
        medicine("request", QStringLiteral("A1"), QStringLiteral("PARACETAMOL 500MG"), QString(), at(2024, 3, 1, 9));
        medicine("request", QStringLiteral("A1"), QStringLiteral("POSTED ALREADY"), QStringLiteral("X"), at(2024, 3, 1, 10));
        medicine("log", QStringLiteral("A2"), QStringLiteral("OTHER PATIENT"), QString(), at(2024, 3, 2, 9));
        // Written directly because medicine() always sets RevenueID to PH. Admission and time
        // match the cefuroxime line, which leaves the department to tell them apart.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, RevenueID, Description, TransDate) VALUES ('A1', 'LB', 'CBC', ?)"),
                     {at(2024, 3, 2, 9)});
        clsConfinementResults c;
        // Kind 1 is medicines. The third column holds the dosage for a request and the frequency
        // for a log line; the last is the quantity.
        QCOMPARE(rowsOf(c.GetConfinementResults(QString(), QStringLiteral("A1"), QStringLiteral("1"))),
                 (QStringList{"03/01/2024|PARACETAMOL 500MG|500 MG|1", "03/02/2024|CEFUROXIME 750MG|Q8H|2"}));
    }

    // X-ray, ultrasound and CT as kinds 2, 3 and 4, their readings as text.
    void examinations_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("kind");
        QTest::newRow("X-ray") << "RADIOLOGY..tbXRResult"
                               << "2";
        QTest::newRow("ultrasound") << "RADIOLOGY..tbUlResult"
                                    << "3";
        QTest::newRow("CT") << "RADIOLOGY..tbCTResult"
                            << "4";
    }
    void examinations()
    {
        QFETCH(QString, table);
        QFETCH(QString, kind);
        // The reading is stored as HTML; the expected row below has the tags gone and the words
        // kept.
        radiology(table, QStringLiteral("A1"), QStringLiteral("R-1"), QStringLiteral("EXAM ONE"), at(2024, 3, 2, 9), QStringLiteral("R1"),
                  QStringLiteral("<p><b>IMPRESSION:</b> Normal.</p>"));
        radiology(table, QStringLiteral("A2"), QStringLiteral("R-2"), QStringLiteral("OTHER"), at(2024, 3, 2, 9), QStringLiteral("R1"),
                  QStringLiteral("x"));
        clsConfinementResults c;
        QCOMPARE(rowsOf(c.GetConfinementResults(QString(), QStringLiteral("A1"), kind)), QStringList{"EXAM ONE|03/02/2024|IMPRESSION: Normal."});
        clsResults r;
        // clsResults numbers the same examinations one lower: X-ray is 2 above and 1 here, CT 4
        // and 3. A count of 1 also shows that A2's row stayed out.
        QCOMPARE(r.GetResults(QString(), QStringLiteral("A1"), QString::number(kind.toInt() - 1)).RecordCount(), 1);
        // An unknown kind gives an empty record set, not an error.
        QCOMPARE(c.GetConfinementResults(QString(), QStringLiteral("A1"), QStringLiteral("9")).RecordCount(), 0);
    }

    // The summary of an admission shows its medicines and examinations.
    void summaryShowsResultSections()
    {
        clsPatientSearch* search = chartfixture::installPatientSearch();
        clsConfinementResults results;
        // The global points at a local object, so it has to be cleared before this function
        // returns.
        gNurseConfinementResults = &results;
        medicine("log", QStringLiteral("A1"), QStringLiteral("CEFUROXIME 750MG"), QString(), at(2024, 3, 2, 9));
        radiology(QStringLiteral("RADIOLOGY..tbXRResult"), QStringLiteral("A1"), QStringLiteral("R-1"), QStringLiteral("CHEST PA"),
                  at(2024, 3, 2, 9), QStringLiteral("R1"), QStringLiteral("<p>Clear lungs.</p>"));
        radiology(QStringLiteral("RADIOLOGY..tbCTResult"), QStringLiteral("A1"), QStringLiteral("C-1"), QStringLiteral("CRANIAL CT"),
                  at(2024, 3, 3, 9), QStringLiteral("R1"), QStringLiteral("No bleed."));
        QVERIFY(listpick::admission(QStringLiteral("H1"), QStringLiteral("A1")));
        QString id = gIdNum;
        QVERIFY(search->ValidateAdmission(id));
        MessageScript ms;
        {
            // The inner block destroys the page while the search and results objects it may use
            // still exist; they are released only afterwards.
            pgClinicalSummary page(chartfixture::globalsChart());
            page.Get_ConfinementPeriod();
            // The click works on the grid's current row, so the periods are loaded and a row
            // chosen first. The text is then read from frmFinal, not from the page.
            page.mshflexClin->setRow(1);
            page.cmdClinical_Click(0);
            const QString text = form<frmFinal>().rtbClinical->toPlainText();
            QVERIFY2(text.contains(QStringLiteral("03/02/2024       CEFUROXIME 750MG")), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("Xray Examinations :\n          CHEST PA 03/02/2024\nClear lungs.\n")));
            QVERIFY(text.contains(QStringLiteral("CT-Scan Examinations :\n          CRANIAL CT 03/03/2024\nNo bleed.\n")));
            // No ultrasound was seeded, so the heading itself must be missing, not merely followed
            // by nothing.
            QVERIFY(!text.contains(QStringLiteral("Ultrasound Examinations :")));
        }
        ms.verifyDone();
        gNurseConfinementResults = nullptr;
        gPatientSearch = nullptr;
        delete search;
    }

    // The released-results list prints the station's rows of its mode.
    void releaseListTemplate_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("hidden");
        QTest::newRow("not yet received") << "1"
                                          << "WAITING, PATIENT"
                                          << "RECEIVED, PATIENT";
        QTest::newRow("received") << "2"
                                  << "RECEIVED, PATIENT"
                                  << "WAITING, PATIENT";
    }
    void releaseListTemplate()
    {
        QFETCH(QString, mode);
        QFETCH(QString, shown);
        QFETCH(QString, hidden);
        // The four dates fill the placeholders in order: release of L-1, release and receipt of
        // L-2, release of L-3. A NULL ReceivedDate marks a result still waiting.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLabResultRelease (StationID, IdNum, HospNum, PatientName, RequestNum, ExamName,"
                                    " ReleaseDate, ReceivedDate, ReceivedBy) VALUES"
                                    " ('OR', 'A1', 'H1', 'WAITING, PATIENT', 'L-1', 'CBC', ?, NULL, NULL),"
                                    " ('OR', 'A2', 'H2', 'RECEIVED, PATIENT', 'L-2', 'FBS', ?, ?, 'NURSE01'),"
                                    " ('ICU', 'A2', 'H2', 'OTHER STATION', 'L-3', 'FBS', ?, NULL, NULL)"),
                     {at(2024, 3, 2, 9), at(2024, 3, 2, 9), at(2024, 3, 2, 11), at(2024, 3, 2, 9)});
        auto r = reports::Report::open(reports::templatePath(QStringLiteral("LabResultPatientListforRelease.RPT")));
        r->setHospital(QStringLiteral("SAINT JUDE HOSPITAL"), QStringLiteral("MANILA"));
        // Parameters go by position: station first, then mode.
        r->setParameters({QStringLiteral("OR"), mode});
        const QString text = r->toText();
        QVERIFY2(text.contains(shown), qPrintable(text));
        QVERIFY(!text.contains(hidden));
        QVERIFY(!text.contains(QStringLiteral("OTHER STATION")));
        QVERIFY(text.contains(QStringLiteral("LIST OF PATIENT FOR LABORATORY RESULT RELEASE")));
        // Of three seeded rows, two belong to OR and one of those fits each mode. A total of 2
        // would point to a lost mode or station filter, 3 to both.
        QVERIFY(text.contains(QStringLiteral("Patients: 1")));
    }
};

// With widgets enabled this main creates a QApplication, which the forms need. The moc file is
// included after it because the Q_OBJECT class is declared in this source, not in a header.
QTEST_MAIN(TestConfinementResults)
#include "test_confinementresults.moc"
