// The demo hospital's ordering side: the chart opened on its first admitted
// patient lists examinations and other departments, offers the station
// reports, and shows requests in each status list; a demo examination can be
// ordered and sent.
#include "orders/orders_fixture.h"

#include "hospitaldb/hospitaldb.h"
#include "orders/pgRequestStatus.h"
#include "platform/ui/flexgrid.h"
#include "support/listpick.h"
#include "support/testowner.h"
#include "support/testdb.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace ordersfixture;

class TestDemoOrders : public QObject {
    Q_OBJECT

    clsPatientSearch* m_search = nullptr;
    QString m_idNum;

private slots:

    void init()
    {
        chartfixture::freshStart();
        hospitaldb::loadDemoData(testdb::owner());
        rightsfixture::setStation();
        rightsfixture::signIn(QStringLiteral("NURSE01"));
        static clsCodeSearch codeSearch;
        gCodeSearch = &codeSearch;
        m_search = chartfixture::installPatientSearch();
        m_idNum = db().scalar(QStringLiteral("SELECT MIN(IDNum) FROM STATION..tbNurseCommunicationFile")).toString();
        QVERIFY(!m_idNum.isEmpty());
    }
    void cleanup()
    {
        Forms::destroyAll();
        gPatientSearch = nullptr;
        delete m_search;
    }

    void everyListShowsSomething()
    {
        MessageScript quiet;
        QVERIFY(listpick::admission(db().scalar(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {m_idNum}).toString(),
                                    m_idNum));
        frmFinal& chart = form<frmFinal>();
        chart.Load();
        chart.Timer1->stop();
        chart.SetPatientNumbers(gHospNum, m_idNum);
        chart.Timer1_Timer();
        chart.Load_OtherPages(); // as after the first paint
        quiet.verifyDone();
        pgChartOrders& orders = *chart.Orders;
        QVERIFY(orders.lstListLaboratory->count() > 5);
        QVERIFY(orders.lstListXray->count() > 3);
        QVERIFY(orders.lstListUltra->count() > 1);
        QVERIFY(orders.lstListOthers->count() > 5);
        QVERIFY(orders.lstListLaboratory->isEnabled());
        for (int i = 0; i < 3; ++i)
            QVERIFY2(orders.status->mshflexProcessed[i]->Rows() > 2, qPrintable(QString::number(i)));
        QVERIFY(orders.status->mshflexReports->Rows() > 10);

        // A demo examination goes into the cart with its price.
        QListWidgetItem* item = orders.lstListLaboratory->item(0);
        MessageScript ms;
        expectRemarks(ms, QStringLiteral("DEMO"));
        item->setCheckState(Qt::Checked);
        ms.verifyDone();
        QVERIFY(!Cart_IsEmpty(*orders.mshflexOrders));
        QVERIFY(!orders.mshflexOrders->TextMatrix(1, cart::Amount).isEmpty());
        QCOMPARE(orders.mshflexOrders->TextMatrix(1, cart::Code), item->data(Qt::UserRole).toString());
    }
};

QTEST_MAIN(TestDemoOrders)
#include "test_demoorders.moc"
