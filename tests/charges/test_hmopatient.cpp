// The client that prices every HMO patient's services at rate "H": the
// charge screen asks whether the patient is an HMO member as a service line
// is typed. Only the class "P" counts; a failed look-up stops the line with
// the common error message instead of pricing it at another rate.
#include "charges_fixture.h"
#include "platform/db/dberror.h"
#include "support/procedureoverride.h"

#include <memory>

using namespace chargesfixture;

class TestHmoPatient : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        start();
        // A service whose rates "A" to "I" are 100 to 900.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                    "ORSection, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI) VALUES "
                                    "('OX002', 'OXYGEN PER HOUR', 'OX', '', '', 100, 200, 300, 400, 500, 600, 700, 800, 900)"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, CompanyType) VALUES "
                                    "('HMO01', 'HARBOR HEALTH PLAN', 'HMO'), ('CO01', 'HARBOR SHIPPING', 'CORP')"));
    }
    void cleanup()
    {
        Forms::destroyAll();
    }

    void hmoPatientAtRateH_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("account"); // who pays the admission
        QTest::addColumn<QString>("answer"); // the look-up's class; "" as the database answers, "error" when it fails
        QTest::addColumn<QString>("priced"); // the read-out; "" when the line is not priced
        QTest::newRow("HMO member") << "BELD"
                                    << "HMO01"
                                    << ""
                                    << "H, 800";
        QTest::newRow("company account") << "BELD"
                                         << "CO01"
                                         << ""
                                         << "C, 300";
        QTest::newRow("class in lower case") << "BELD"
                                             << "HMO01"
                                             << "p"
                                             << "C, 300";
        QTest::newRow("look-up fails") << "BELD"
                                       << "HMO01"
                                       << "error"
                                       << "";
        QTest::newRow("another client's HMO member") << "QGH"
                                                     << "HMO01"
                                                     << ""
                                                     << "C, 300";
    }
    void hmoPatientAtRateH()
    {
        QFETCH(QString, client);
        QFETCH(QString, account);
        QFETCH(QString, answer);
        QFETCH(QString, priced);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET clientname = ?"), {client});
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = ? WHERE IdNum = ?"), {account, kIdNum});
        std::unique_ptr<ProcedureOverride> lookUp;
        if (answer == QLatin1String("error"))
            lookUp = std::make_unique<ProcedureOverride>(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"),
                                                         [](Connection&, QVariantList&) -> RecordSet {
                                                             throw DbError(QStringLiteral("The HMO look-up is not available."));
                                                         });
        else if (!answer.isEmpty())
            lookUp = std::make_unique<ProcedureOverride>(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"),
                                                         [answer](Connection& c, QVariantList&) -> RecordSet {
                                                             return c.open(QStringLiteral("SELECT ? AS Class"), {answer});
                                                         });
        frmCharge& f = open();
        MessageScript ms;
        if (priced.isEmpty())
            ms.expectContaining(QStringLiteral("The HMO look-up is not available."), vbOK);
        enter(f, QStringLiteral("OX"));
        enter(f, QStringLiteral("OX002"));
        ms.verifyDone();
        QCOMPARE(f.Text1->text(), priced);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), priced.isEmpty() ? QString() : priced.mid(3));
    }
};

QTEST_MAIN(TestHmoPatient)
#include "test_hmopatient.moc"
