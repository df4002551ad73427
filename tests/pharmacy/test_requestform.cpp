// The printed pharmacy and supply request form: a quantity prints as the
// request stored it, and every value of its columns prints whole, the
// widest a request holds included (a word wider than its cell would be cut
// on paper, though the text of the report still holds it).
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/pharmacyentry.h"
#include "pharmacy_fixture.h"
#include "platform/reports/document.h"
#include "shared/modHospitalInfo.h"

#include <QFontMetricsF>

using namespace pharmacyfixture;

namespace {

// The words of the form's lines that are wider than their cells.
QStringList cutWords(reports::Report& r)
{
    const reports::Document& d = r.document();
    QVector<const reports::Line*> lines;
    if (d.hasHeadings)
        lines << &d.headings;
    for (const reports::Line& l : d.header)
        lines << &l;
    for (const reports::Line& l : d.body)
        lines << &l;
    QStringList cut;
    for (const reports::Line* l : lines) {
        if (l->pageTokens || l->rule || l->chart)
            continue;
        const QFontMetricsF fm(reports::lineFont(*l));
        for (const reports::Cell& c : l->cells) {
            // A cell keeps 3 px clear on either side.
            const double room = c.w * d.width - 6;
            for (const QString& word : c.text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (fm.horizontalAdvance(word) > room)
                    cut << word;
        }
    }
    return cut;
}

// One request line as the request windows store it, sent by NURSE01.
void storeLine(const QString& revenue, const QString& requestNum, const QString& code, const QString& description, const QString& dosage,
               double quantity, double amount, const QString& remarks)
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Description, Dosage, "
                                "Quantity, Amount, Remarks, Stat, UserID, RequestDate, DoctorName) "
                                "VALUES (?, 'A1', ?, ?, ?, ?, ?, ?, ?, 'N', 'NURSE01', '2026-03-10 08:30:00', 'DR. REYES')"),
                 {requestNum, revenue, code, description, dosage, quantity, amount, remarks});
}

} // namespace

class TestRequestForm : public QObject {
    Q_OBJECT

private slots:
    void init() { start(); }
    void cleanup() { Forms::destroyAll(); }

    // Two and a half pairs of gloves, requested where the hospital takes
    // decimal quantities, print as 2.5 beside their amount.
    void quantityPrintsAsStored()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (PrintPHCSRequest) VALUES (1)"));
        setting(QStringLiteral("ORDecimalQty"));
        Load_HospitalInfo();
        frmCSREntry& f = form<frmCSREntry>();
        f.Show(vbModeless);
        enter(f, QStringLiteral("2001"));
        enter(f, QStringLiteral("2.5"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 4), QStringLiteral("2.5"));
        MessageScript ms;
        confirmUser(ms);
        std::shared_ptr<reports::Report> printed;
        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&printed](QDialog* d) {
            if (auto* view = d->findChild<reports::ReportView*>(QStringLiteral("CRViewer1")))
                printed = view->report();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(f.cmdMedOption(0), Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(printed);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Quantity FROM STATION..tbNurseCommunicationFile")).toDouble(), 2.5);
        const QString text = printed->toText();
        const QString requestNum = db().scalar(QStringLiteral("SELECT RequestNum FROM STATION..tbNurseCommunicationFile")).toString();
        QVERIFY2(text.contains(requestNum + QStringLiteral(" | 2001 | SURGICAL GLOVES | 2.5 | 112.50 | N")), qPrintable(text));
        const QStringList cut = cutWords(*printed);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }

    // The widest values a request holds, on both forms.
    void everyColumnPrintsWhole_data()
    {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("dosage");
        QTest::addColumn<double>("quantity");
        QTest::newRow("pharmacy") << "PH"
                                  << "PH001"
                                  << "Q12HPRN" << 2.5;
        QTest::newRow("supply") << "CS"
                                << "CS002"
                                << "" << 9999.0;
        QTest::newRow("the longest code and dosage") << "PH"
                                                     << "CSW00088"
                                                     << "QOD-PRNX" << 1.0;
    }
    void everyColumnPrintsWhole()
    {
        QFETCH(QString, revenue);
        QFETCH(QString, code);
        QFETCH(QString, dosage);
        QFETCH(double, quantity);
        storeLine(revenue, QStringLiteral("00012345"), code, QStringLiteral("CEFAZOLIN 1 G VIAL"), dosage, quantity, 875,
                  QStringLiteral("FOR THE 2ND DOSE"));
        storeLine(revenue, QStringLiteral("00012346"), QStringLiteral("PH002"), QStringLiteral("PERITONEAL DIALYSIS SET ADULT"), dosage,
                  quantity, 99999.99, QString());
        auto report = reports::Report::open(reports::templatePath(QStringLiteral("PHCSRequest.RPT")));
        report->setHospital(QStringLiteral("Quillmere General"), QStringLiteral("Main Street"));
        report->setParameters(Request_FormParameters(revenue, {QStringLiteral("NURSE01"), QStringLiteral("NURSE, ONE")}));
        const QString text = report->toText();
        QVERIFY2(text.contains(QStringLiteral("100,874.99")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(" | ") + QString::number(quantity) + QStringLiteral(" | ")), qPrintable(text));
        const QStringList cut = cutWords(*report);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        // The total stands under the amounts.
        QVERIFY2(text.contains(QStringLiteral("Total | 100,874.99")), qPrintable(text));
    }
};

QTEST_MAIN(TestRequestForm)
#include "test_requestform.moc"
