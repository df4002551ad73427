// Clinical summary: centring, the confinement list of a patient (admissions
// and visits, empty list), the row picked for printing, and the document of
// a confinement with its medicines and examinations, after which the chart's
// own admission is current again.
#include "chart/frmFinal.h"
#include "chart/modClinicalSummary.h"
#include "chart/pgClinicalSummary.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "chart/chart_fixture.h"
#include "mainwindow/test_patientlist_fixture.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/globals.h"
#include "support/listpick.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/testuser.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace fixture;

namespace {

// Results a test hands the summary, by kind.
class FakeResults : public clsConfinementResults {
public:
    // A kind with no entry gives a default-constructed RecordSet through value(), so a test sets
    // up just the kinds it wants to see printed. The other two arguments are ignored, so the
    // results are the same whichever confinement is asked for.
    QMap<QString, RecordSet> sets;
    RecordSet GetConfinementResults(const QString&, const QString&, const QString& kind) override { return sets.value(kind); }
};

} // namespace

class TestClinical : public QObject {
    Q_OBJECT

    clsPatientSearch* m_search = nullptr;
    FakeResults m_results;
    // Built in init() once the data, the globals and the current admission exist, and released in
    // cleanup() before the forms and the search object go.
    std::unique_ptr<pgClinicalSummary> page;

private slots:
    // Runs before each test function and each data row, so every case starts from the same three
    // confinements of H1 with A1 as the chart's admission. The database and globals are renewed
    // before anything is read from or written to them.
    void init()
    {
        testdb::fresh();
        Reset_Globals();
        Forms::destroyAll();
        m_search = chartfixture::installPatientSearch();
        m_results.sets.clear();
        gNurseConfinementResults = &m_results;
        testuser::signIn();
        // Its length matters to the document test: (80 - 19) / 2 is 30.5, which centring brings to
        // 30 leading blanks.
        gHospitalName = QStringLiteral("SAINT JUDE HOSPITAL"); // 19 characters
        gHospitalAddress = QStringLiteral("MANILA");
        patient({"H1", "SANTOS", "ANA", "CRUZ", "F", at(1980, 5, 1), "MARRIED", "PASIG", "H1"});
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BirthPlace = ? WHERE HospNum = ?"),
                     {QStringLiteral("PASIG"), QStringLiteral("H1")});
        room("301", "C", 2800, "3P", "THIRD FLOOR PRIVATE");
        doctor("D1", "VILLA", "RAMON");
        // A1 has no discharge date, which gives the list its empty cell; A0 below is discharged
        // and supplies the document's second date.
        admission({"A1", "H1", at(2024, 3, 1, 8, 30), {}, {}, "301", "H1", {}, "D1", {}, "PHIC"});
        admission({"A0", "H1", at(2023, 1, 5, 9), at(2023, 1, 9, 10), {}, "301", "H1", {}, "D1", {}, "PHIC"});
        // Dated between A0 and A1, so that latest first puts the visit in row 2, with A1 in row 1
        // and A0 in row 3. The tests rely on these row numbers.
        visit({"V1B", "H1", at(2023, 6, 4, 8), {}, {}, "", {}, {}, {}, "PAY", "D1", {}});
        // Only A0 gets a history row, so the diagnoses expected in its document cannot come from
        // another stay.
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, FinalDiagnosis) "
                                    "VALUES ('A0', 'PNEUMONIA', 'COUGH', 'CAP')"));
        QVERIFY(listpick::admission(QStringLiteral("H1"), QStringLiteral("A1")));
        QString id = gIdNum;
        // Makes A1 the admission held by m_search, the state both document tests compare with
        // after printing another confinement.
        QVERIFY(m_search->ValidateAdmission(id));
        page = std::make_unique<pgClinicalSummary>(chartfixture::globalsChart());
    }

    // The order counts: the page and the forms go first, then the global pointers are cleared, and
    // the search object is deleted last, so that nothing still open or still pointed to outlives
    // what it uses.
    void cleanup()
    {
        page.reset();
        Forms::destroyAll();
        gNurseConfinementResults = nullptr;
        gPatientSearch = nullptr;
        delete m_search;
    }

    // The expected blanks are half of what is left of 80 columns, with halves going to the even
    // number: 15 leaves 65, so 32.5 becomes 32, while 17 leaves 63, so 31.5 also becomes 32. Plain
    // integer division would give 31 for the second. Text wider than the line gets no blanks
    // instead of a negative count.
    void centring_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("blanks");
        QTest::newRow("15") << 15 << 32;
        QTest::newRow("17") << 17 << 32;
        QTest::newRow("20") << 20 << 30;
        QTest::newRow("0") << 0 << 40;
        QTest::newRow("too long") << 90 << 0;
    }

    void centring()
    {
        QFETCH(int, length);
        QFETCH(int, blanks);
        // Center_Text returns the leading blanks alone, not the padded text, so its length is the
        // whole result.
        QCOMPARE(Center_Text(QString(length, QLatin1Char('x'))).length(), blanks);
    }

    // Latest first, visits as "ER/OPD", an open discharge as an empty cell;
    // a row click arms "Print" and "Refresh" disarms it.
    void confinementList()
    {
        page->Get_ConfinementPeriod();
        FlexGrid* g = page->mshflexClin;
        // One heading row and the three confinements.
        QCOMPARE(g->Rows(), 4);
        QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("A1"));
        QCOMPARE(g->TextMatrix(1, 3), QString());
        QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("V1B"));
        QCOMPARE(g->TextMatrix(2, 4), QStringLiteral("ER/OPD"));
        QCOMPARE(g->TextMatrix(3, 1), QStringLiteral("A0"));
        QCOMPARE(page->lblClinHEad[12]->text(), QStringLiteral("PASIG"));
        QVERIFY(page->cmdClinical0->isEnabled());

        // The click handler is called directly and takes the confinement from the grid's current
        // row, so the row has to be set first.
        g->setRow(3);
        page->mshflexClin_Click();
        QCOMPARE(page->ClinSummaryIDNum, QStringLiteral("A0"));
        QVERIFY(page->cmdClinicalOption[1]->isEnabled());
        page->cmdClinicalOption_Click(0);
        QVERIFY(!page->cmdClinicalOption[1]->isEnabled());
    }

    void emptyList()
    {
        // A patient whose one stay, a visit, was revoked: no confinement to list.
        patient({"H9", "REYES", "LINA", "", "F", at(1990, 7, 3)});
        // The "R" is what marks the visit as revoked and keeps it out of the list.
        visit({"V9B", "H9", at(2024, 1, 2, 8), {}, {}, "", {}, {}, "R"});
        QVERIFY(listpick::visit(QStringLiteral("H9"), QStringLiteral("V9B")));
        page->Get_ConfinementPeriod();
        // An empty list still has two rows, the heading and a blank one, the same count as a list
        // with one confinement. The disabled grid and button are what tell the two apart.
        QCOMPARE(page->mshflexClin->Rows(), 2);
        QVERIFY(!page->mshflexClin->isEnabled());
        QVERIFY(!page->cmdClinical0->isEnabled());
    }

    // The older admission's summary: identification, details, two
    // medicines (one without a date left out), one X-ray; then the chart's
    // own admission is current again.
    void documentOfOlderConfinement()
    {
        const QStringList med{"TransDate", "Drug Name", "Dosage", "Quantity"};
        // The rows cover both sides of the rule: a null date drops AMOXICILLIN's neighbour HIDDEN
        // DRUG, while PARACETAMOL has a date but null dosage and quantity and must still be
        // printed.
        m_results.sets[QStringLiteral("1")] =
            RecordSet(med, {{QStringLiteral("01/06/2023"), QStringLiteral("AMOXICILLIN"), QStringLiteral("500 MG"), 21}, {QVariant(), QStringLiteral("HIDDEN DRUG"), QStringLiteral("1 TAB"), 1}, {QStringLiteral("01/07/2023"), QStringLiteral("PARACETAMOL"), QVariant(), QVariant()}});
        m_results.sets[QStringLiteral("2")] = RecordSet(
            {"Examination", "Exam. Date", "Interpretation"}, {{QStringLiteral("CHEST PA"), QStringLiteral("01/05/2023"), QStringLiteral("HAZY RIGHT BASE")}});
        page->Get_ConfinementPeriod();
        // No row click comes before the button here, so the document has to follow from the grid's
        // current row, A0 in row 3.
        page->mshflexClin->setRow(3);
        page->cmdClinical_Click(0);

        // The page writes its document into the chart form's text box, so the result is read from
        // frmFinal and not from the page.
        const QString text = form<frmFinal>().rtbClinical->toPlainText();
        QVERIFY2(text.contains(QString(30, QLatin1Char(' ')) + QStringLiteral("SAINT JUDE HOSPITAL\n")), qPrintable(text));
        QVERIFY(text.contains(QString(62, QLatin1Char(' ')) + QStringLiteral("Clinical Summary\n")));
        QVERIFY(text.contains(QStringLiteral("Lastname   : SANTOS          Age         :")));
        QVERIFY(text.contains(QStringLiteral("Admission Number : A0\n")));
        QVERIFY(text.contains(QStringLiteral("Sex         : Female     Hospital Number  : H1\n")));
        // The stored date carries a time, 9:00, but the summary prints the day alone as
        // month/day/year.
        QVERIFY(text.contains(QStringLiteral("Date Admitted        :     01/05/2023\n")));
        QVERIFY(text.contains(QStringLiteral("Date Discharged      :     01/09/2023\n")));
        QVERIFY(text.contains(QStringLiteral("Admitting Diagnosis  :     PNEUMONIA\n")));
        QVERIFY(text.contains(QStringLiteral("Final Diagnosis      :     CAP\n")));
        QVERIFY(text.contains(QStringLiteral("Medications :\n       Rx Date")));
        QVERIFY(text.contains(QStringLiteral("01/06/2023       AMOXICILLIN")));
        QVERIFY(!text.contains(QStringLiteral("HIDDEN DRUG")));
        QVERIFY(text.contains(QStringLiteral("PARACETAMOL")));
        QVERIFY(text.contains(QStringLiteral("Xray Examinations :\n          CHEST PA 01/05/2023\nHAZY RIGHT BASE\n")));
        // No results were set for ultrasound, and a kind without rows must leave out its heading
        // as well.
        QVERIFY(!text.contains(QStringLiteral("Ultrasound Examinations :")));
        // The chart shares this search object. Were A0 left current after printing, later work in
        // the chart would act on the wrong stay.
        QCOMPARE(m_search->Admission().IDNumber, QStringLiteral("A1"));
    }

    // A visit: room "ER/OPD", no admitting doctor or diagnosis.
    void documentOfVisit()
    {
        page->Get_ConfinementPeriod();
        page->mshflexClin->setRow(2);
        page->cmdClinical_Click(0);
        const QString text = form<frmFinal>().rtbClinical->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Room/Ward Number : ER/OPD\n")), qPrintable(text));
        // The label is printed with nothing after it, although the visit's row names doctor D1;
        // the lines of the document stay the same for visits and admissions.
        QVERIFY(text.contains(QStringLiteral("Admitting Doctor     :     \n")));
        QVERIFY(text.contains(QStringLiteral("Admitting Diagnosis  :     \n")));
        QCOMPARE(m_search->Admission().IDNumber, QStringLiteral("A1"));
    }
};

QTEST_MAIN(TestClinical)
#include "test_clinical.moc"
