// The demo hospital has something to reprint: its first admitted patient's
// posted laboratory examinations under a charge slip, and pharmacy and
// supply requests of separate saves.
#include "orders/orders_fixture.h"

#include "examrequests/frmReprintLabFormTAVO.h"
#include "examrequests/frmRequestReprint.h"
#include "hospitaldb/hospitaldb.h"
#include "shared/modPharmacy.h"
#include "support/demohospital.h"

#include <QtTest>

using namespace ordersfixture;

// Both tests act on one admission, m_idNum, which init picks afresh from the demo hospital. What a
// dialog shows is read inside its modal handler, while it is open, and compared only after
// verifyDone has confirmed that the dialog came up.
class TestDemoReprints : public QObject {
    Q_OBJECT

    demohospital::Session m_demo;
    QString m_idNum;

private slots:
    void init()
    {
        m_demo.start();
        // The lowest IdNum without a discharge date. Without an admitted patient MIN gives NULL,
        // the string is empty and the check below stops the test before a dialog is asked for.
        m_idNum = db().scalar(QStringLiteral("SELECT MIN(IdNum) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL")).toString();
        QVERIFY(!m_idNum.isEmpty());
    }
    void cleanup()
    {
        m_demo.stop();
    }

    void postedExaminationsListed()
    {
        form<frmFinal>().Load();
        // Stopped before the reprint dialog opens, so that a tick cannot run in the middle of the
        // test.
        form<frmFinal>().Timer1->stop();
        form<frmFinal>().SetPatientNumbers(QString(), m_idNum);
        MessageScript ms;
        QString slip;
        int rows = 0;
        ms.expectModal(QStringLiteral("frmReprintLabFormTAVO"), [&](QDialog*) -> int {
            FlexGrid& g = *form<frmReprintLabFormTAVO>().mshflexLabList;
            // Row 0 holds the headings, so the two examinations expected below mean Rows() is 3.
            rows = g.Rows() - 1;
            slip = g.TextMatrix(1, 3);
            return int(QDialog::Rejected);
        });
        form<frmFinal>().cmdNextPatient_Click(8);
        ms.verifyDone();
        QCOMPARE(rows, 2);
        QVERIFY(slip.startsWith(QLatin1String("LB")));
    }

    void requestTransactionsListed_data()
    {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<int>("transactions");
        QTest::newRow("pharmacy") << "PH" << 2;
        QTest::newRow("central supply") << "CS" << 1;
    }
    void requestTransactionsListed()
    {
        QFETCH(QString, revenue);
        QFETCH(int, transactions);
        PharmacyPatient p;
        p.txtId = m_idNum;
        Set_PharmacyPatient(p);
        MessageScript ms;
        int rows = 0;
        ms.expectModal(QStringLiteral("frmRequestReprint"), [&](QDialog*) -> int {
            FlexGrid& g = *form<frmRequestReprint>().mshPerTransaction;
            // Rows with an empty column 1 are not counted, so a blank row left in the grid does
            // not pass for a transaction.
            for (int r = 1; r < g.Rows(); ++r)
                rows += g.TextMatrix(r, 1).isEmpty() ? 0 : 1;
            return int(QDialog::Rejected);
        });
        // Patient and revenue are both set before Show, because the handler reads the grid while
        // Show is still running.
        form<frmRequestReprint>().setRevenueID(revenue);
        form<frmRequestReprint>().Show(vbModal);
        ms.verifyDone();
        QCOMPARE(rows, transactions);
    }
};

QTEST_MAIN(TestDemoReprints)
#include "test_demoreprints.moc"
