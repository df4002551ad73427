// Pricing class letters, rates by class, HMO and international patients, and
// the revenue, stock and doctor look-ups of the posting screens.
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modLookups.h"
#include "shared/modRates.h"
#include "support/testowner.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QTest>

namespace {

// Placeholders in the SQL take the values in list order. Statements that spell out their own
// literals leave the list empty.
void exec(const QString& sql, const QVariantList& values = {})
{
    db().execute(sql, values);
}

// The settings object works from what it has loaded, so writing the row is not enough:
// LoadParameters has to run after the insert for the code under test to see the switch. It is a
// plain insert, so a test calls this once per key.
void setSwitch(const QString& key, const QString& value)
{
    exec(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES (?, ?)"), {key, value});
    gSettings->LoadParameters();
}

// Rooms of class A and C (stored in small letters), one without a class;
// a laboratory examination and an operating-room item priced 100, 110, ...
// 180 for classes A to I; an in-patient admission, an ER visit and an
// out-patient visit.
void loadFixture()
{
    // Room 301 is the class C room of the tests. Its small c must still lead to the capital C
    // rates, while 999 exists but has no class to price by.
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID) VALUES ('201', 'A'), ('301', 'c'), ('999', NULL)"));
    // The column list replaces %1 in the two inserts that fill all nine prices, so their values
    // must stay in the order A to I. Class C is the third value: 120 for LB001 and 1200 for OR004.
    const QString rates = QStringLiteral("RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI");
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExam (LabExamID, Description, %1) VALUES ('LB001', 'CBC', 100, 110, 120, 130, 140, 150, 160, 170, 180)").arg(rates));
    // Only class A has a price here, so any other class meets an item that exists but has no rate.
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExam (LabExamID, Description, RateA) VALUES ('LB002', 'NO CLASS C PRICE', 55)"));
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherSectionID, SectionID, ORSection, %1) "
                        "VALUES ('OR004', 'OR', 'PRC', 'MAJOR OR', 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800)")
             .arg(rates));
    // Each of these items fails one half of the operating-room procedure test: OR001 belongs to OR
    // but is a FEE, HS001 is a PRC but belongs to HS.
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherSectionID, SectionID, ORSection) "
                        "VALUES ('OR001', 'OR', 'FEE', NULL), ('HS001', 'HS', 'PRC', 'X')"));
    // The account number decides HMO cover. This admission points to company C1001, an HMO, while
    // 240302 below carries its own hospital number as account and so has no company behind it.
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, RoomID, AccountNum) VALUES ('240301', '000101', '301', 'C1001')"));
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, RoomID, AccountNum) VALUES ('240302', '000102', '201', '000102')"));
    // The two visits differ in both things the tests turn on: 500201B has an ER number and no
    // company, 500202B has no ER number and belongs to the HMO company C1002.
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, ERNum, OPDStatus, AccountNum) VALUES ('500201B', '000130', 'ER-7001', 'A', '000130')"));
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, ERNum, OPDStatus, AccountNum) VALUES ('500202B', '000131', NULL, 'A', 'C1002')"));
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, CompanyType) VALUES ('C1001', 'HEALTH PLAN', 'HMO'), "
                        "('C1002', 'OTHER PLAN', 'HMO'), ('C1003', 'EMPLOYER', 'CO')"));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests share one database and the program's global variables, so each
// one adds its special rows on top of the common fixture, sets the switches or globals it needs,
// and only then calls the look-up. The expected values follow from the fixture's price ladder and
// from who is an in-patient, an ER visit or an HMO member.
class TestLookupsRates : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and again before each data row, so rows inserted by one
    // case cannot collide with those of the next. The fixture goes in last because it needs the
    // fresh database.
    void init()
    {
        testdb::fresh();
        Reset_Globals();
        Reset_LookupGlobals();
        loadFixture();
    }

    // The cases fix an order of precedence. A coverage value of 1 or 9 gives F before anything
    // else is looked at; with value 0, a capital O patient gets H or A; the remaining cases with a
    // coverage row fall to the class of the room, which is C for room 301.
    void patientType_data()
    {
        QTest::addColumn<QVariant>("isSpecial"); // invalid: no coverage row; "null": a Null column
        QTest::addColumn<QString>("patientType");
        QTest::addColumn<QString>("hospital");
        QTest::addColumn<QString>("rateType");
        QTest::addColumn<QString>("expected");
        // Without a coverage row the answer is A, even though the room is class C.
        QTest::newRow("no row") << QVariant() << "I"
                                << ""
                                << ""
                                << "A";
        QTest::newRow("in-patient: room class") << QVariant(0) << "I"
                                                << ""
                                                << ""
                                                << "C";
        QTest::newRow("out-patient of JORVA, rate H") << QVariant(0) << "O"
                                                      << "JORVA"
                                                      << "H"
                                                      << "H";
        // Rate H needs both the hospital code JORVA and rate type H. With either one missing, as
        // here and in the next row, an out-patient is priced as A and not by the room.
        QTest::newRow("out-patient of JORVA, other rate") << QVariant(0) << "O"
                                                          << "JORVA"
                                                          << "R"
                                                          << "A";
        QTest::newRow("out-patient elsewhere, rate H") << QVariant(0) << "O"
                                                       << "OTHER"
                                                       << "H"
                                                       << "A";
        QTest::newRow("special 1 beats rate H") << QVariant(1) << "O"
                                                << "JORVA"
                                                << "H"
                                                << "F";
        QTest::newRow("special 9") << QVariant(9) << "I"
                                   << ""
                                   << ""
                                   << "F";
        // An out-patient with value 2 is not treated like one with value 0: the room class C comes
        // back instead of A.
        QTest::newRow("other value: room class") << QVariant(2) << "O"
                                                 << ""
                                                 << ""
                                                 << "C";
        QTest::newRow("Null: room class") << QVariant(QStringLiteral("null")) << "O"
                                          << ""
                                          << ""
                                          << "C";
        // The patient type is compared with regard to case. A small o is not an out-patient, so
        // neither JORVA nor rate H has an effect.
        QTest::newRow("type o in small letters: room class") << QVariant(0) << "o"
                                                             << "JORVA"
                                                             << "H"
                                                             << "C";
    }
    // Each row writes at most one coverage row and one classification row for the same visit, then
    // asks for the class in room 301.
    void patientType()
    {
        QFETCH(QVariant, isSpecial);
        QFETCH(QString, patientType);
        QFETCH(QString, hospital);
        QFETCH(QString, rateType);
        QFETCH(QString, expected);
        const QString id = QStringLiteral("500202B");
        // An invalid variant skips the insert, which is a different case from a row whose column
        // is Null. The text "null" stands for the latter and is turned into an empty variant when
        // bound.
        if (isSpecial.isValid())
            exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, isSpecial) VALUES (?, ?)"),
                 {id, isSpecial.toString() == QLatin1String("null") ? QVariant() : isSpecial});
        // An empty rate type means that the visit has no classification row at all.
        if (!rateType.isEmpty())
            exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOPDClassification (IdNum, RateType) VALUES (?, ?)"), {id, rateType});
        gHospitalCode = hospital;
        QCOMPARE(Get_PatientType(id, patientType, QStringLiteral("301")), expected);
    }

    void rateByClass_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("rateIforER");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("rate");
        QTest::newRow("in-patient, room A") << "240302"
                                            << "201" << false << "LB"
                                            << "LB001" << 100.0;
        QTest::newRow("in-patient, room class c") << "240301"
                                                  << "301" << false << "LB"
                                                  << "LB001" << 120.0;
        // A room without a class, or one that is not on file, gives a rate of 0. There is no
        // fallback to class A, which would show up as 100.
        QTest::newRow("in-patient, room without class") << "240301"
                                                        << "999" << false << "LB"
                                                        << "LB001" << 0.0;
        QTest::newRow("in-patient, unknown room") << "240301"
                                                  << "X" << false << "LB"
                                                  << "LB001" << 0.0;
        // Visits are not priced by the room: 301 would give 120, but the expected rate is that of
        // class A.
        QTest::newRow("ER visit, switch off: A") << "500201B"
                                                 << "301" << false << "LB"
                                                 << "LB001" << 100.0;
        QTest::newRow("ER visit, switch on: I") << "500201B"
                                                << "301" << true << "LB"
                                                << "LB001" << 180.0;
        // The switch is on, yet it takes an ER number on the visit to reach class I. With a Null
        // number the rate stays at 100.
        QTest::newRow("visit without ER number: A") << "500202B"
                                                    << "301" << true << "LB"
                                                    << "LB001" << 100.0;
        QTest::newRow("operating-room item") << "240301"
                                             << "301" << false << "OR"
                                             << "OR004" << 1200.0;
        QTest::newRow("item of another department") << "240301"
                                                    << "301" << false << "OR"
                                                    << "HS001" << 0.0;
        QTest::newRow("item not in the catalogue") << "240301"
                                                   << "301" << false << "LB"
                                                   << "LB999" << 0.0;
        // LB002 has a class A price of 55 only. A class C patient gets 0 and not the price of
        // another class.
        QTest::newRow("no price for the class") << "240301"
                                                << "301" << false << "LB"
                                                << "LB002" << 0.0;
    }
    void rateByClass()
    {
        QFETCH(QString, idNum);
        QFETCH(QString, room);
        QFETCH(bool, rateIforER);
        QFETCH(QString, dept);
        QFETCH(QString, item);
        QFETCH(double, rate);
        // Rows with the switch off leave it unset instead of storing a zero.
        if (rateIforER)
            setSwitch(QStringLiteral("ORRateIforER"), QStringLiteral("1"));
        // The script must exist before the call so that any message box raised during it is
        // recorded. The empty call list afterwards shows that the cases with rate 0 are silent
        // too.
        MessageScript ms; // trapped without a message
        QCOMPARE(Get_RateByClass(idNum, room, dept, item), rate);
        QVERIFY(ms.calls().isEmpty());
    }

    // HMO prices follow the same choice of class as the ordinary ones, but are read from their own
    // table and only for patients whose account belongs to an HMO company.
    void hmoRates()
    {
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoHMORate (RevenueID, ItemID, RateClass, HMORate) VALUES "
                            "('LB', 'LB001', 'C', 95), ('LB', 'LB001', 'A', 90)"));
        QVERIFY(Check_HMO(QStringLiteral("240301")));
        QVERIFY(Check_HMO(QStringLiteral("500202B")));
        // The account is the patient's own hospital number, so no company is found. The next line
        // asks for an admission that is on file nowhere in the fixture, which also counts as no
        // HMO.
        QVERIFY(!Check_HMO(QStringLiteral("240302")));
        QVERIFY(!Check_HMO(QStringLiteral("000000")));
        // Room 301 is class C, so 95 applies in place of the ordinary 120. The visit on the next
        // line is given the same room but is priced as class A, hence 90.
        QCOMPARE(Get_HMORateByClass(QStringLiteral("240301"), QStringLiteral("301"), QStringLiteral("LB"), QStringLiteral("LB001")), 95.0);
        QCOMPARE(Get_HMORateByClass(QStringLiteral("500202B"), QStringLiteral("301"), QStringLiteral("LB"), QStringLiteral("LB001")), 90.0);
        // Not an HMO patient: no HMO price even in a priced room.
        QCOMPARE(Get_HMORateByClass(QStringLiteral("240302"), QStringLiteral("301"), QStringLiteral("LB"), QStringLiteral("LB001")), 0.0);
        // This is an HMO patient in a class A room, but LB002 has no HMO price. The result is 0
        // and not the ordinary class A price of 55, so a caller that wants the ordinary rate must
        // ask for it separately.
        QCOMPARE(Get_HMORateByClass(QStringLiteral("240301"), QStringLiteral("201"), QStringLiteral("LB"), QStringLiteral("LB002")), 0.0);
    }

    // Only a stored Y counts as international. An N and a patient without a row in the table both
    // give false.
    void international()
    {
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, isInternational) VALUES ('240301', 'Y'), ('240302', 'N')"));
        QVERIFY(Check_International(QStringLiteral("240301")));
        QVERIFY(!Check_International(QStringLiteral("240302")));
        QVERIFY(!Check_International(QStringLiteral("500201B")));
    }

    // The result is text, so a missing price is an empty string and can be told apart from a price
    // of zero.
    void packageRate_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("rateClass");
        QTest::addColumn<QString>("expected");
        QTest::newRow("A") << "PK001"
                           << "A"
                           << "18000";
        // Blanks around the package and the class are ignored. The amount comes back without
        // padding, as 26000.5 and not 26000.50.
        QTest::newRow("E with cents") << " PK001 "
                                      << " E "
                                      << "26000.5";
        // Packages are priced for classes A to E only, while items go up to I. A class outside
        // that range gives an empty string and no error.
        QTest::newRow("F is not a package class") << "PK001"
                                                  << "F"
                                                  << "";
        QTest::newRow("I is not a package class") << "PK001"
                                                  << "I"
                                                  << "";
        QTest::newRow("no such package") << "PK009"
                                         << "A"
                                         << "";
    }
    void packageRate()
    {
        QFETCH(QString, package);
        QFETCH(QString, rateClass);
        QFETCH(QString, expected);
        // The package is inserted anew for each row, because init has replaced the database in
        // between.
        exec(QStringLiteral("INSERT INTO INVENTORY..tbInvPackage (PackageID, Description, RateA, RateB, RateC, RateD, RateE) "
                            "VALUES ('PK001', 'NSD', 18000, 20000, 22000, 24000, 26000.5)"));
        QCOMPARE(Get_PackageRate(package, rateClass), expected);
    }

    // The rate depends on doctor and class together, while the bill check looks at the doctor
    // alone and needs both an active status and an amount above zero.
    void doctors()
    {
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctorRate (DoctorID, RateClass, Amount) VALUES ('D001', 'A', 3000), ('D001', 'C', 3900)"));
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctorBill (DoctorID, Status, Amount) VALUES ('D001', 1, 2500), ('D002', 0, 2500), ('D003', 1, 0)"));
        QCOMPARE(Get_DoctorsRate(QStringLiteral(" D001 "), QStringLiteral("C")), 3900.0);
        // D001 has rates for A and C but none for B, so the answer is 0 and no neighbouring class
        // is used.
        QCOMPARE(Get_DoctorsRate(QStringLiteral("D001"), QStringLiteral("B")), 0.0);
        QVERIFY(Check_DoctorBill(QStringLiteral("D001")));
        QVERIFY(!Check_DoctorBill(QStringLiteral("D002"))); // inactive
        QVERIFY(!Check_DoctorBill(QStringLiteral("D003"))); // no amount
        QVERIFY(!Check_DoctorBill(QStringLiteral("D004")));
    }

    // An operating-room procedure is normally an OR item of section PRC. The global flag loosens
    // the section condition but not the membership of OR.
    void orProcedures()
    {
        QVERIFY(Is_ORProcedure(QStringLiteral("OR004")));
        QVERIFY(!Is_ORProcedure(QStringLiteral("OR001")));
        QVERIFY(!Is_ORProcedure(QStringLiteral("HS001")));
        QCOMPARE(Get_ORSection(QStringLiteral("OR004")), QStringLiteral("MAJOR OR"));
        // The stored section is Null and is read as empty text.
        QCOMPARE(Get_ORSection(QStringLiteral("OR001")), QString());
        // HS001 does have a section on file, X, but it is not an OR item, so the look-up returns
        // nothing for it.
        QCOMPARE(Get_ORSection(QStringLiteral("HS001")), QString());
        // From here on the FEE item OR001, refused above, is accepted. The order of the checks
        // matters, since the flag stays set for the rest of the test.
        gORProceduresAllSection = true;
        QVERIFY(Is_ORProcedure(QStringLiteral("OR001")));
        QVERIFY(!Is_ORProcedure(QStringLiteral("HS001"))); // not an operating-room item
        // The relative value does not price a line.
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoProcedureRUV (ProcedureCode, RUV) VALUES ('OR004', 150)"));
        QCOMPARE(Get_ProcedureRUV(QStringLiteral("240301"), QStringLiteral("OR004")), 0.0);
    }

    // A line counts as operating-room revenue when its department is OR or equals the revenue code
    // held in the switch.
    void orRevenueRow_data()
    {
        QTest::addColumn<QString>("requesting");
        QTest::addColumn<QStringList>("depts");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no OR line") << "" << QStringList{"LB", "XR"} << false;
        // The blanks around OR must not hide the line, so the cell is compared without them.
        QTest::newRow("an OR line") << "" << QStringList{"LB", " OR "} << true;
        QTest::newRow("requesting-doctor revenue") << "DR" << QStringList{"LB", "DR"} << true;
        // With no code in the switch, a blank department would equal it if the two were simply
        // compared. Such a line must not count, or unfinished grid lines would pass as
        // operating-room revenue.
        QTest::newRow("empty switch matches no blank line") << "" << QStringList{"LB", ""} << false;
        QTest::newRow("empty grid, empty switch") << "" << QStringList{} << false;
    }
    void orRevenueRow()
    {
        QFETCH(QString, requesting);
        QFETCH(QStringList, depts);
        QFETCH(bool, expected);
        if (!requesting.isEmpty())
            setSwitch(QStringLiteral("ORRevenueForRequestingDoctor"), requesting);
        FlexGrid grid;
        grid.setCols(8);
        // One row is the heading, and at least one more is kept even without departments. Two
        // departments give 3 rows; none gives 2, the second of them blank. The explicit type is
        // needed because size() and the literal 1 differ in type.
        grid.setRows(1 + std::max<qsizetype>(1, depts.size()));
        // Departments go into column 1 from row 1 on, which leaves the heading row 0 untouched.
        for (int i = 0; i < depts.size(); ++i)
            grid.setTextMatrix(i + 1, 1, depts.at(i));
        QCOMPARE(Has_ORRevenueRow(grid), expected);
    }

    // A code stored for the item itself wins over the one stored for the revenue as a whole, and
    // both must match the flag.
    void arCodes()
    {
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoARCode (RevenueID, ItemID, Flag, ARCode) VALUES "
                            "('OR', '', '1', 'AR-OR'), ('OR', 'OR004', '1', 'AR-PRC'), ('OR', '', '2', 'AR-REV')"));
        QCOMPARE(Get_ARCode(QStringLiteral("OR004"), QStringLiteral("OR"), QStringLiteral("1")), QStringLiteral("AR-PRC"));
        // OR001 has no row of its own, so the general row for flag 1 answers.
        QCOMPARE(Get_ARCode(QStringLiteral("OR001"), QStringLiteral("OR"), QStringLiteral("1")), QStringLiteral("AR-OR"));
        // The item's own row is for flag 1 only. With flag 2 it does not apply, and the general
        // row of that flag is used.
        QCOMPARE(Get_ARCode(QStringLiteral("OR004"), QStringLiteral("OR"), QStringLiteral("2")), QStringLiteral("AR-REV"));
        QCOMPARE(Get_ARCode(QStringLiteral("OR004"), QStringLiteral("OR"), QStringLiteral("3")), QString());
    }

    // The look-up answers in two ways, by its return value and by the global location. A false
    // result does not say what the global holds: a row with a Null location empties it, a missing
    // row leaves the earlier value standing. Callers must therefore test the result before using
    // the global.
    void revenueLocation_data()
    {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("global");
        QTest::newRow("location") << "PH" << true << "PH1";
        QTest::newRow("empty location") << "LB" << false << "";
        QTest::newRow("no row keeps the global") << "ZZ" << false << "EARLIER";
    }
    void revenueLocation()
    {
        QFETCH(QString, revenue);
        QFETCH(bool, found);
        QFETCH(QString, global);
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, LocationID, StockCardRevenueID) VALUES "
                            "('PH', 'PH1', 'PH'), ('LB', NULL, 'LB')"));
        // The marker is set before the call so that an untouched global can be told apart from one
        // that was emptied.
        gRevenueLocation = QStringLiteral("EARLIER");
        QCOMPARE(Get_RevenueLocation(revenue), found);
        QCOMPARE(gRevenueLocation, global);
    }

    // PH leads to location PH1 of inventory type M, and CS to CS1 without a type. The pharmacy
    // check must accept the first and refuse the second.
    void stockAndInventory()
    {
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, LocationID, StockCardRevenueID) VALUES ('PH', 'PH1', 'PH'), ('CS', 'CS1', 'CS')"));
        exec(QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('PH1', 'PH001', 240)"));
        exec(QStringLiteral("INSERT INTO INVENTORY..tbInvLocation (LocationID, InventoryType) VALUES ('PH1', 'M'), ('CS1', NULL)"));
        QCOMPARE(Get_OnHand(QStringLiteral("PH1"), QStringLiteral("PH001")), 240);
        // An item without a stock row counts as 0 on hand.
        QCOMPARE(Get_OnHand(QStringLiteral("PH1"), QStringLiteral("PH002")), 0);
        QCOMPARE(Get_InventoryType(QStringLiteral(" PH1 ")), QStringLiteral("M"));
        QCOMPARE(Get_InventoryType(QStringLiteral("CS1")), QString());
        QVERIFY(Check_PharmacyRevenue(QStringLiteral("PH")));
        QVERIFY(!Check_PharmacyRevenue(QStringLiteral("CS")));
        // The switch is off when its row is missing and also when the value is Null. The table is
        // changed between the calls without reloading any settings, so each call has to reflect
        // the current row.
        QVERIFY(!Get_InvSwitch89());
        exec(QStringLiteral("INSERT INTO INVENTORY..tbInvSwitch (IDKey, KeyValue) VALUES ('89', '1')"));
        QVERIFY(Get_InvSwitch89());
        exec(QStringLiteral("UPDATE INVENTORY..tbInvSwitch SET KeyValue = NULL"));
        QVERIFY(!Get_InvSwitch89());
    }

    // The demo hospital's catalogues answer the look-ups for its admissions.
    void demoCatalogues()
    {
        // The demo data takes the place of the small fixture that init has just loaded, so the
        // reset must come first.
        testdb::reset();
        hospitaldb::loadDemoData(testdb::owner());
        // Sorting before taking one row makes the choice of admission repeatable. Its own room is
        // used below, so the class and the rate belong together.
        const RecordSet adm = db().open(QStringLiteral("SELECT IdNum, RoomID FROM PATIENT_DATA..tbPatient ORDER BY IdNum LIMIT 1"));
        const QString id = adm.Fields(QStringLiteral("IdNum")).toString();
        const QString room = adm.Fields(QStringLiteral("RoomID")).toString();
        // Rates that depend on the admission's room are only checked to be above zero, so the test
        // does not rest on which class that room has.
        QVERIFY(Get_RateByClass(id, room, QStringLiteral("LB"), QStringLiteral("LB001")) > 0);
        QVERIFY(Get_RateByClass(id, room, QStringLiteral("OR"), QStringLiteral("OR004")) > 0);
        QCOMPARE(Get_PackageRate(QStringLiteral("PK001"), QStringLiteral("A")), QStringLiteral("18000"));
        QVERIFY(Get_DoctorsRate(QStringLiteral("D001"), Get_RoomClassification(room)) > 0);
        // This call fills gRevenueLocation, which the stock look-up on the next line passes on.
        // The two must stay in this order.
        QVERIFY(Get_RevenueLocation(QStringLiteral("PH")));
        QVERIFY(Get_OnHand(gRevenueLocation, QStringLiteral("PH001")) > 0);
        QVERIFY(Get_InvSwitch89());
    }
};

// The macro supplies main. The moc file has to be included after it because the Q_OBJECT class is
// declared in this source file and not in a header.
QTEST_MAIN(TestLookupsRates)
#include "test_lookups_rates.moc"
