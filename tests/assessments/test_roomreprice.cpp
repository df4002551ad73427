// A line typed for one room and priced again after another workstation
// moved the patient: it comes to what the same line typed in a fresh window
// in the new room comes to, to the centavo, in Post Charges and in the cash
// and clinical assessments. A price the user typed stays the user's where
// the window would take it in the new room.
#include "assessments/frmAssessmentClinical.h"
#include "assessments/frmCashAssessment.h"
#include "assessments/frmClinicalAssessmentRemarks.h"
#include "assessments_fixture.h"
#include "support/markuppick.h"

#include <QDialog>

using namespace assessfixture;
using entry::Money;

namespace {

// The questions a line's entry asks, answered as the user did, in order.
void answer(MessageScript& ms, const QStringList& answers)
{
    for (const QString& a : answers) {
        if (a == QLatin1String("mark-up")) {
            pickFirstMarkUp(ms);
        } else if (a == QLatin1String("STAT")) {
            ms.expect(QStringLiteral("Is it Stat/Holiday?"), vbYes);
        } else if (a == QLatin1String("second operation")) {
            ms.expectContaining(QStringLiteral("Would you like to tag this operation as patient's second operation?"), vbYes);
        } else if (a == QLatin1String("hours")) {
            ms.expect(QStringLiteral("Is this a PSI Oxygen?"), vbNo);
        } else if (a == QLatin1String("portable")) {
            // The department's services list nothing for an examination's code.
            ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* dlg) {
                dlg->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
                return 0;
            });
            ms.expect(QStringLiteral("Use Portable Machine?"), vbYes);
        } else if (a == QLatin1String("under the floor in 302")) {
            // Typed in a fresh window in 302 only: the price is under the room's.
            ms.expectContaining(QStringLiteral("Unit Price should be"));
        } else if (a == QLatin1String("remarks")) {
            ms.expectModal(QStringLiteral("frmClinicalAssessmentRemarks"), [](QDialog*) {
                QTest::mouseClick(form<frmClinicalAssessmentRemarks>().cmdOption.data(), Qt::LeftButton);
                return 0;
            });
        } else {
            QFAIL(qPrintable(QStringLiteral("no such answer: ") + a));
        }
    }
}

// The window of a row on the patient in the room given, its lines empty.
EntryScreen& open(const QString& window, const QString& room)
{
    ChargePatient p = patient();
    p.txtRoom = room;
    if (window == QLatin1String("Post Charges")) {
        frmCharge& f = form<frmCharge>();
        f.Load();
        f.Set_Patient(p);
        QList<QPair<QString, QString>> departments;
        for (const char* d : {"OR", "OX", "PH", "CS", "MD", "PK"})
            departments.append({QString::fromLatin1(d), QString::fromLatin1(d)});
        f.Set_Departments(departments);
        return f;
    }
    if (window == QLatin1String("cash")) {
        Show_CashAssessment(p);
        return form<frmCashAssessment>();
    }
    frmAssessmentClinical& f = form<frmAssessmentClinical>();
    f.Load();
    QList<QPair<QString, QString>> departments;
    for (const char* d : {"LB", "XR", "OX", "PH"})
        departments.append({QString::fromLatin1(d), QString::fromLatin1(d)});
    f.Set_Departments(departments);
    f.Set_Patient(p);
    return f;
}

struct Line {
    Money price, amount;
};

Line lineOf(EntryScreen& f, const QString& window)
{
    const bool charge = window == QLatin1String("Post Charges");
    FlexGrid& g = *f.mshflexEntry;
    return {Money::cell(g.TextMatrix(1, charge ? int(chgPrice) : int(asPrice))),
            Money::cell(g.TextMatrix(1, charge ? int(chgAmount) : int(asAmount)))};
}

// Types the line of a row into its window, answering its questions.
void typeLine(EntryScreen& f, const QStringList& typed, const QStringList& answers)
{
    MessageScript ms;
    answer(ms, answers);
    for (const QString& text : typed)
        enter(f, text);
    ms.verifyDone();
}

} // namespace

class TestRoomReprice : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        start();
        chargesfixture::package();
        Connection& c = db();
        // 301 is of class C, 302 of class D: each rate below differs between them.
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID, RoomRate) "
                                 "VALUES ('302', '302', 'D', 'ICU', 6500)"));
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                 "ORSection, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI) VALUES "
                                 "('OR007', 'HERNIORRHAPHY', 'OR', 'PRC', 'P', 18000.15, 18000.15, 18000.15, 26100.25, 18000.15, "
                                 "18000.15, 18000.15, 18000.15, 18000.15), "
                                 "('LB900', 'BLOOD TYPING', 'LB', '', '', 150, 200, 250, 300, 350, 400, 450, 500, 550)"));
        c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoOtherRevenue SET RateD = 11600 WHERE OtherRevenueID = 'OR004'"));
        c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoOtherRevenue SET RateD = 650 WHERE OtherRevenueID = 'OX001'"));
        c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoOtherRevenue SET RateD = 25000 WHERE OtherRevenueID = 'PK001'"));
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoXrayExam (XrayExamID, Description, RateA, RateB, RateC, RateD, RateE) "
                                 "VALUES ('X100', 'CHEST PA', 300, 400, 585, 650, 700)"));
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES "
                                 "('D002', 'SANTOS', 'MARIA', 'L')"));
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctorRate (DoctorID, RateClass, Amount) VALUES "
                                 "('D002', 'C', 2000), ('D002', 'D', 2900)"));
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseOtherDepartments (RevenueID, ItemName) VALUES "
                                 "('LB', 'LABORATORY'), ('XR', 'X-RAY'), ('OX', 'OXYGEN'), ('PH', 'PHARMACY')"));
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
    }
    void cleanup()
    {
        Forms::destroyAll();
    }

    // Every kind of line in each window it is typed in. The line is typed
    // in 301, the patient moved to 302 on another connection, and Refresh
    // takes 302: the line then holds what the same line typed afresh in
    // 302 holds, and Enter on its unchanged quantity (or price) changes
    // nothing. A typed price is kept, and the notice says so, unless the
    // window refuses it in 302 as under the price there.
    void linePricedAsAFreshWindowPricesIt_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("said"); // a line of the notice
        const QString markUp = QStringLiteral("INSERT INTO STATION..tbORMarkUp (Description, MarkUp, Operation, Status) VALUES (?, ?, ?, 'A')");
        const QStringList flat{"UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowMarkUp = 1",
                               "INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('UseNewORMarkUp', '1')",
                               "INSERT INTO STATION..tbORMarkUp (Description, MarkUp, Operation, Status) VALUES "
                               "('ADDITIONAL INSTRUMENT SET', 500, '+', 'A')"};
        const QStringList share{"UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowMarkUp = 1",
                                "INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('UseNewORMarkUp', '1')",
                                "INSERT INTO STATION..tbORMarkUp (Description, MarkUp, Operation, Status) VALUES ('HOLIDAY', 0.3, '*', 'A')"};
        const QStringList stat{"UPDATE PATIENT_DATA..tbHospitalInfo SET isstat = 1, CashStatRate = 30"};
        const QStringList typedPrice{"UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowEditAmount = 1"};
        const QStringList floored{"UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowEditAmount = 1, isAllowLowerUnitPrice = 1"};
        const QStringList afterHours{"INSERT INTO STATION..tbNursing_Settings (AllowAfterTimeRate, ORAfterTime, ORAfterTimeRate, "
                                     "AutoORMarkUp, AfterTimeStatHours) VALUES (1, '0700', 30, 1, 24)"};
        const QStringList international{"INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORAllowInternationalRate', '1')",
                                        "UPDATE PATIENT_DATA..tbPatient2 SET isInternational = 'Y'"};
        const QStringList secondOperation{"INSERT INTO STATION..tbNursing_Settings (SecProcPercentDiscount) VALUES (20)"};
        const QStringList instrumentFee{"INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORInstrumentRevID', 'OR'), "
                                        "('ORInstrumentHandlingFeeRate', '1.5')"};
        const QString recovery = QStringLiteral("RECOVERY ROOM: 1200.00 is now 1300.00");
        const QString post = QStringLiteral("Post Charges"), cash = QStringLiteral("cash"), clinical = QStringLiteral("clinical");

        QTest::newRow("Post Charges, a looked-up service") << post << QStringList{} << QStringList{"OR", "OR010", "2"} << QStringList{}
                                                           << recovery;
        QTest::newRow("Post Charges, a flat mark-up") << post << flat << QStringList{"OR", "OR007", "1"} << QStringList{"mark-up"}
                                                      << "HERNIORRHAPHY: 18500.15 is now 26600.25";
        QTest::newRow("Post Charges, a percentage mark-up, 2.5 units: the exact price")
            << post << share << QStringList{"OR", "OR007", "2.5"} << QStringList{"mark-up"} << "HERNIORRHAPHY: 23400.20 is now 33930.33";
        QTest::newRow("Post Charges, STAT") << post << stat << QStringList{"OR", "OR010", "2"} << QStringList{"STAT"} << recovery;
        QTest::newRow("Post Charges, after hours") << post << afterHours << QStringList{"OR", "OR007", "1.5"} << QStringList{}
                                                   << "HERNIORRHAPHY: 23400.20 is now 33930.33";
        QTest::newRow("Post Charges, the international rate") << post << international << QStringList{"OR", "OR010", "1"} << QStringList{}
                                                              << "RECOVERY ROOM: 1320.00 is now 1430.00";
        QTest::newRow("Post Charges, a second operation") << post << secondOperation << QStringList{"OR", "OR007", "1"}
                                                          << QStringList{"second operation"} << "HERNIORRHAPHY: 14400.12 is now 20880.20";
        QTest::newRow("Post Charges, the instrument fee") << post << instrumentFee << QStringList{"OR", "OR010", "1.5"} << QStringList{}
                                                          << recovery;
        QTest::newRow("Post Charges, oxygen hours") << post << QStringList{} << QStringList{"OX", "OX001", "2.5"} << QStringList{"hours"}
                                                    << "OXYGEN TANK: 500.00 is now 650.00";
        QTest::newRow("Post Charges, a doctor's fee") << post << QStringList{} << QStringList{"MD", "D002", "1"} << QStringList{}
                                                      << "SANTOS, MARIA: 2000.00 is now 2900.00";
        QTest::newRow("Post Charges, a typed price") << post << typedPrice << QStringList{"OR", "OR010", "2", "1500"} << QStringList{}
                                                     << "RECOVERY ROOM: kept its typed price 1500.00 (1300.00 in this room)";
        // Where a typed price may not fall under the looked-up one, the new
        // room's price is the floor.
        QTest::newRow("Post Charges, a typed price under the new room's")
            << post << floored << QStringList{"OR", "OR010", "2", "1250"} << QStringList{"under the floor in 302"}
            << "RECOVERY ROOM: typed 1250.00 is under 1300.00 in this room: now 1300.00";
        QTest::newRow("Post Charges, a typed price over the new room's")
            << post << floored << QStringList{"OR", "OR010", "2", "1350"} << QStringList{}
            << "RECOVERY ROOM: kept its typed price 1350.00 (1300.00 in this room)";
        QTest::newRow("Post Charges, a stock item") << post << QStringList{} << QStringList{"PH", "1001", "2"} << QStringList{} << "";
        QTest::newRow("Post Charges, a package") << post << QStringList{} << QStringList{"PK", "PK001", "1"} << QStringList{}
                                                 << "APPENDECTOMY PACKAGE: 20000.00 is now 25000.00";

        QTest::newRow("cash, a looked-up service") << cash << QStringList{} << QStringList{"OR", "OR010", "2"} << QStringList{} << recovery;
        QTest::newRow("cash, a flat mark-up and STAT") << cash << flat + stat << QStringList{"OR", "OR004", "1"}
                                                       << QStringList{"mark-up", "STAT"} << "APPENDECTOMY: 8500.00 is now 12100.00";
        QTest::newRow("cash, a percentage mark-up") << cash << share << QStringList{"OR", "OR007", "1"} << QStringList{"mark-up"}
                                                    << "HERNIORRHAPHY: 23400.20 is now 33930.33";
        QTest::newRow("cash, oxygen hours") << cash << QStringList{} << QStringList{"OX", "OX001", "2.5"} << QStringList{"hours"}
                                            << "OXYGEN TANK: 500.00 is now 650.00";
        QTest::newRow("cash, a doctor's fee") << cash << QStringList{} << QStringList{"MD", "D002", "1"} << QStringList{}
                                              << "SANTOS, MARIA: 2000.00 is now 2900.00";
        QTest::newRow("cash, a typed price") << cash << typedPrice << QStringList{"OR", "OR010", "2", "1500"} << QStringList{}
                                             << "RECOVERY ROOM: kept its typed price 1500.00 (1300.00 in this room)";
        QTest::newRow("cash, a typed price under the new room's")
            << cash << typedPrice << QStringList{"OR", "OR010", "2", "1250"} << QStringList{"under the floor in 302"}
            << "RECOVERY ROOM: typed 1250.00 is under 1300.00 in this room: now 1300.00";
        QTest::newRow("cash, a stock item") << cash << QStringList{} << QStringList{"PH", "1001", "2"} << QStringList{} << "";

        QTest::newRow("clinical, a laboratory examination") << clinical << QStringList{} << QStringList{"LB", "LB900", "1"}
                                                            << QStringList{"remarks"} << "BLOOD TYPING: 250.00 is now 300.00";
        QTest::newRow("clinical, the portable machine and STAT") << clinical << stat << QStringList{"XR", "X100", "1"}
                                                                 << QStringList{"portable", "remarks", "STAT"}
                                                                 << "CHEST PA: 685.00 is now 750.00";
        QTest::newRow("clinical, oxygen hours") << clinical << QStringList{} << QStringList{"OX", "OX001", "2.5"}
                                                << QStringList{"remarks", "hours"} << "OXYGEN TANK: 500.00 is now 650.00";
        QTest::newRow("clinical, a typed price") << clinical << typedPrice << QStringList{"LB", "LB900", "1", "1000"}
                                                 << QStringList{"remarks"}
                                                 << "BLOOD TYPING: kept its typed price 1000.00 (300.00 in this room)";
        QTest::newRow("clinical, a stock item") << clinical << QStringList{} << QStringList{"PH", "1001", "2"} << QStringList{} << "";
    }
    void linePricedAsAFreshWindowPricesIt()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, setup);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, answers);
        QFETCH(QString, said);
        for (const QString& sql : setup)
            db().execute(sql);
        const bool charge = window == QLatin1String("Post Charges");
        EntryScreen& f = open(window, QStringLiteral("301"));
        QStringList in301 = answers;
        in301.removeAll(QStringLiteral("under the floor in 302"));
        typeLine(f, typed, in301);
        chargesfixture::transferTo302();
        MessageScript ms;
        ms.expectContaining(QStringLiteral("The patient is now in room 302"));
        QTest::mouseClick(charge ? static_cast<frmCharge&>(f).Command1(3) : static_cast<AssessmentWindow&>(f).Command1(3), Qt::LeftButton);
        ms.verifyDone();
        const QString notice = ms.messages().value(0);
        const Line moved = lineOf(f, window);
        // Enter on the quantity as it stands, its questions answered as before.
        QStringList again;
        for (const QString& a : answers)
            if (a == QLatin1String("STAT") || a == QLatin1String("hours"))
                again << a;
        FlexGrid& g = *f.mshflexEntry;
        g.setRow(1);
        g.setCol(charge ? int(chgQty) : int(asQty));
        if (charge)
            static_cast<frmCharge&>(f).mshflexEntry_EnterCell();
        else
            static_cast<AssessmentWindow&>(f).mshflexEntry_EnterCell();
        typeLine(f, {typed.at(2)}, again);
        const Money enteredAgain = lineOf(f, window).amount;
        Forms::destroyAll();

        // The same line typed in a fresh window in 302.
        EntryScreen& fresh = open(window, QStringLiteral("302"));
        typeLine(fresh, typed, answers);
        const Line there = lineOf(fresh, window);
        QCOMPARE(moved.price.toString(), there.price.toString());
        QCOMPARE(moved.amount.toString(), there.amount.toString());
        QCOMPARE(enteredAgain.toString(), moved.amount.toString());
        QVERIFY2(said.isEmpty() ? notice.contains(QLatin1String("cost the same there")) : notice.contains(said + QStringLiteral("\r\n")),
                 qPrintable(notice));
    }
};

QTEST_MAIN(TestRoomReprice)
#include "test_roomreprice.moc"
