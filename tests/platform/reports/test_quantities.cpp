// The printed reports that carry a quantity column print each quantity as
// the record holds it: a fractional quantity keeps its decimals (pharmacy,
// supply and billing reconcile stock from these papers), a whole one prints
// without any, and a total adds the quantities as they are.
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QDateTime>
#include <QStandardPaths>
#include <QtTest>

using reports::Report;

namespace {

const QDateTime kWhen(QDate(2024, 3, 5), QTime(10, 15));

// One line of the station's log book, as a charge or its revocation leaves it.
void addLogLine(const QString& revenue, const QString& item, const QString& description, double quantity, double amount,
                const QString& reference)
{
    testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, HospNum, RevenueID, ItemID, Description, Quantity, "
                                           "Amount, ReferenceNum, StationID, UserID, TransDate, RecordStatus) "
                                           "VALUES ('A1', 'H1', ?, ?, ?, ?, ?, ?, 'OR', 'NURSE01', ?, 'X')"),
                            {revenue, item, description, quantity, amount, reference, kWhen});
}

// One line of the stock card: an issue to the patient, or a return as a
// negative quantity.
void addStockLine(const QString& location, const QString& item, double quantity, double amount, const QString& reference)
{
    testdb::owner().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (IdNum, HospNum, RefNum, LocationID, ItemID, Quantity, "
                                           "Amount, TransDate, UserID) VALUES ('A1', 'H1', ?, ?, ?, ?, ?, ?, 'NURSE01')"),
                            {reference, location, item, quantity, amount, kWhen});
}

void addBillLine(const QString& revenue, const QString& item, double quantity, double amount, const QString& reference)
{
    testdb::owner().execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                                           "TransDate, UserID) VALUES ('A1', ?, ?, ?, ?, ?, ?, 'BILLING01')"),
                            {reference, revenue, item, quantity, amount, kWhen});
}

void addRequest(const QString& request, const QString& description, double quantity)
{
    testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, RevenueID, ItemID, "
                                           "Description, Quantity, StationID, UserID, RequestDate) "
                                           "VALUES (?, 'H1', 'A1', 'CS', 'S1', ?, ?, 'OR', 'NURSE01', ?)"),
                            {request, description, quantity, kWhen});
}

// The day's work on one admission: gloves 2.5, bupivacaine 0.5 and its
// revocation -0.5, electrocautery 1.25, paracetamol 2 and 1.5 (a total
// that a rounding would change), and whole quantities beside them.
void addRecords()
{
    auto& o = testdb::owner();
    o.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('H1', 'MERCADO', 'ROSA')"));
    o.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvLocation (LocationID, Description, InventoryType) VALUES "
                             "('CSR', 'CENTRAL SUPPLY', 'S'), ('PHA', 'PHARMACY', 'M'), ('ORS', 'OR STOCK ROOM', 'S')"));
    o.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemKind) VALUES "
                             "('S1', 'GLOVES', '21'), ('M1', 'BUPIVACAINE', '20'), ('M2', 'PARACETAMOL', '20')"));
    o.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES "
                             "('ORS', 'M1', 12.5), ('ORS', 'M2', 40), ('ORS', 'S1', 7.75)"));

    addLogLine(QStringLiteral("CS"), QStringLiteral("S1"), QStringLiteral("GLOVES"), 2.5, 25, QStringLiteral("CS-1"));
    addLogLine(QStringLiteral("CS"), QStringLiteral("S2"), QStringLiteral("SUTURE"), 3, 90, QStringLiteral("CS-2"));
    addLogLine(QStringLiteral("PH"), QStringLiteral("M1"), QStringLiteral("BUPIVACAINE"), 0.5, 60, QStringLiteral("PH-1"));
    addLogLine(QStringLiteral("PH"), QStringLiteral("M1"), QStringLiteral("BUPIVACAINE"), -0.5, -60, QStringLiteral("PH-2"));
    addLogLine(QStringLiteral("EQ"), QStringLiteral("E1"), QStringLiteral("ELECTROCAUTERY"), 1.25, 1250, QStringLiteral("EQ-1"));
    addLogLine(QStringLiteral("EQ"), QStringLiteral("E1"), QStringLiteral("ELECTROCAUTERY"), 1, 1000, QStringLiteral("EQ-2"));

    addStockLine(QStringLiteral("CSR"), QStringLiteral("S1"), 2.5, 25, QStringLiteral("SC-1"));
    addStockLine(QStringLiteral("PHA"), QStringLiteral("M1"), 0.5, 60, QStringLiteral("SC-2"));
    addStockLine(QStringLiteral("PHA"), QStringLiteral("M1"), -0.5, -60, QStringLiteral("SC-3"));
    addStockLine(QStringLiteral("PHA"), QStringLiteral("M2"), 2, 10, QStringLiteral("SC-4"));
    addStockLine(QStringLiteral("PHA"), QStringLiteral("M2"), 1.5, 7.5, QStringLiteral("SC-5"));

    addBillLine(QStringLiteral("CS"), QStringLiteral("S1"), 2.5, 25, QStringLiteral("B-1"));
    addBillLine(QStringLiteral("PH"), QStringLiteral("M1"), -0.5, -60, QStringLiteral("B-2"));
    addBillLine(QStringLiteral("PH"), QStringLiteral("M2"), 2, 10, QStringLiteral("B-3"));

    addRequest(QStringLiteral("RQ-1"), QStringLiteral("GLOVES"), 2.5);
    addRequest(QStringLiteral("RQ-2"), QStringLiteral("SUTURE"), 3);
}

// The cells of each line of the report's text.
QVector<QStringList> cellLines(Report& r)
{
    QVector<QStringList> out;
    for (const QString& line : r.toText().split(QLatin1Char('\n')))
        out << line.split(QStringLiteral(" | "));
    return out;
}

} // namespace

class TestQuantities : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        testdb::fresh();
        addRecords();
    }

    // Each row: the template, its parameters and the quantity printed on
    // the line that holds each key (a reference, an item code or a total's
    // caption), as "key=quantity".
    void printsTheQuantityTheRecordHolds_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QVariantList>("parameters");
        QTest::addColumn<QStringList>("quantities");
        const QVariant from = QDate(2024, 3, 1), to = QDate(2024, 3, 31);
        // The ledgers' parameters: fourteen values of their heading, then
        // the admission (IdNum2) and the station.
        QVariantList ledger(14, QString());
        ledger << QStringLiteral("A1") << QStringLiteral("OR");
        QTest::newRow("patient's CSSR ledger") << "Patient_CSR_Ledger.RPT" << ledger
                                               << QStringList{"SC-1=2.5", "SC-2=0.5", "SC-3=-0.5", "SC-4=2"};
        QTest::newRow("patient's ledger") << "Patient_Ledger.RPT" << ledger
                                          << QStringList{"EQ-1=1.25", "EQ-2=1", "CS-1=2.5", "CS-2=3", "PH-2=-0.5"};
        QTest::newRow("post charged meds summary")
            << "MedSummary.RPT" << QVariantList{from, to, QStringLiteral("O"), QString()}
            << QStringList{"SC-2=0.5", "SC-3=-0.5", "SC-4=2", "SC-5=1.5", "Total BUPIVACAINE=0", "Total PARACETAMOL=3.5",
                           "Grand total=3.5"};
        QTest::newRow("equipment charges") << "EquipmentPostCharge.RPT" << QVariantList{from, to}
                                           << QStringList{"EQ-1=1.25", "EQ-2=1", "Total ELECTROCAUTERY=2.25", "Grand total=2.25"};
        QTest::newRow("income report (detailed)")
            << "Nurse_Station_Income_Detailed.RPT" << QVariantList{from, to, QStringLiteral("OR"), true}
            << QStringList{"EQ-1=1.25", "CS-1=2.5", "PH-1=0.5", "PH-2=-0.5", "Total CS=5.5", "Total EQ=2.25", "Grand total=7.75"};
        QTest::newRow("income report (detailed), quantities only")
            << "Nurse_Station_Income_Detailed.RPT" << QVariantList{from, to, QStringLiteral("OR"), false}
            << QStringList{"EQ-1=1.25", "Total PH=0", "Grand total=7.75"};
        QTest::newRow("posted medicines") << "Posted Medicines.RPT" << QVariantList{QStringLiteral("A1")}
                                          << QStringList{"PH-1=0.5", "PH-2=-0.5"};
        QTest::newRow("posted supplies") << "Posted Supplies.RPT" << QVariantList{QStringLiteral("A1")}
                                         << QStringList{"CS-1=2.5", "CS-2=3"};
        QTest::newRow("statement of account by department")
            << "StatementOfAccountPatientsLedgerByDepartment.RPT" << QVariantList{QStringLiteral("A1")}
            << QStringList{"B-1=2.5", "B-2=-0.5", "B-3=2"};
        QTest::newRow("pending requests") << "List_Of_All_PendingRequest_ByPatient.RPT"
                                          << QVariantList{QStringLiteral("OR"), QStringLiteral("A1")}
                                          << QStringList{"RQ-1=2.5", "RQ-2=3"};
        QTest::newRow("income report (detailed), new format")
            << "ProcedureCountBRIX.rpt" << QVariantList{from, to, QStringLiteral("OR")}
            << QStringList{"E1=2.25", "S1=2.5", "S2=3", "M1=0", "Grand total=7.75"};
        QTest::newRow("stock monitoring, medicines") << "StockMonitoring.RPT" << QVariantList{QStringLiteral("OM")}
                                                     << QStringList{"M1=12.5", "M2=40"};
        QTest::newRow("stock monitoring, supplies") << "StockMonitoring.RPT" << QVariantList{QStringLiteral("OS")}
                                                    << QStringList{"S1=7.75"};
    }
    void printsTheQuantityTheRecordHolds()
    {
        QFETCH(QString, report);
        QFETCH(QVariantList, parameters);
        QFETCH(QStringList, quantities);
        auto r = Report::open(reports::templatePath(report));
        r->setHospital(QStringLiteral("ST. BRIGID GENERAL HOSPITAL"), QStringLiteral("12 MABINI ST."));
        r->setParameters(parameters);
        const QVector<QStringList> lines = cellLines(*r);
        const QString text = r->toText();
        for (const QString& expected : quantities) {
            const QString key = expected.section(QLatin1Char('='), 0, 0);
            const QString quantity = expected.section(QLatin1Char('='), 1);
            const QStringList* line = nullptr;
            for (const QStringList& cells : lines)
                if (cells.contains(key))
                    line = &cells;
            QVERIFY2(line, qPrintable(QStringLiteral("no line of %1\n%2").arg(key, text)));
            QVERIFY2(line->contains(quantity),
                     qPrintable(QStringLiteral("%1: printed %2, held %3\n%4").arg(key, line->join(QStringLiteral(" | ")), quantity, text)));
        }
    }
};

QTEST_MAIN(TestQuantities)
#include "test_quantities.moc"
