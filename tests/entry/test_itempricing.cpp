// Which selling price of a stock item a patient pays, and the price of a
// rate letter in the assessment windows: each rule alone over a table of
// cases, and then every window that prices by it, typed into as a user
// does, showing the price the rule gives for the same patient.
#include "assessments/frmAssessmentClinical.h"
#include "assessments/frmCashAssessment.h"
#include "assessments/frmClinicalAssessmentRemarks.h"
#include "assessments/assessments_fixture.h"
#include "entry/itempricing.h"
#include "shared/modHospitalInfo.h"

#include <QtTest>

using namespace entry;
using namespace assessfixture;

namespace {

// The data functions store a window as an int column, and the tests cast it back with
// Window(window).
enum class Window { Cash,
                    Clinical,
                    Charge };

// Charge is the fall-through case, so a further enumerator would also be named "charge". The name
// goes in front of the row names, where it keeps the same case apart from one window to the next.
QString windowName(Window w)
{
    return w == Window::Cash ? QStringLiteral("cash") : w == Window::Clinical ? QStringLiteral("clinical")
                                                                              : QStringLiteral("charge");
}

// The window open on the patient, its grid ready for line 1.
AssessmentWindow* openAssessment(Window w, const ChargePatient& p)
{
    // The cash window takes its patient through its own show function. Any other value falls
    // through to the clinical window, Charge included, so a caller has to deal with Charge before
    // coming here.
    if (w == Window::Cash) {
        Show_CashAssessment(p);
        return &form<frmCashAssessment>();
    }
    frmAssessmentClinical& f = form<frmAssessmentClinical>();
    f.Load();
    // The departments the tests type into the clinical window: LB for the service, PH for the
    // stock item. The code doubles as the second half of the pair.
    QList<QPair<QString, QString>> departments;
    for (const char* d : {"LB", "PH"})
        departments.append({QString::fromLatin1(d), QString::fromLatin1(d)});
    f.Set_Departments(departments);
    f.Set_Patient(p);
    return &f;
}

// The remarks dialog that follows a clinical service, closed as it came.
void noRemarks(MessageScript& ms)
{
    // The dialog opens while the service is being typed, so this has to be called before that
    // entry. The handler goes into the caller's script and closes the dialog with a click on its
    // own button.
    ms.expectModal(QStringLiteral("frmClinicalAssessmentRemarks"), [](QDialog*) {
        QTest::mouseClick(form<frmClinicalAssessmentRemarks>().cmdOption.data(), Qt::LeftButton);
        return 0;
    });
}

// Deleting before inserting leaves one row for the key, whether or not it was there before. The
// reload comes last so that it reads the new value; a window opened afterwards then works with it.
void setSwitch(const QString& key, const QString& value)
{
    db().execute(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {key});
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES (?, ?)"), {key, value});
    Load_HospitalInfo();
}

} // namespace

class TestItemPricing : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each row of a data-driven test, not once per test function, so the
    // rows below are inserted anew each time.
    void init()
    {
        start();
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseOtherDepartments (RevenueID, ItemName) VALUES ('LB', 'LABORATORY')"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                    "RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI) VALUES "
                                    "('LB900', 'BLOOD TYPING', 'LB', '', 150, 200, 250, 300, 350, 400, 450, 500, 550)"));
        // The laboratory's own catalogue, which the class-rate look-up reads.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExam (LabExamID, Description, RateC) VALUES ('LB900', 'BLOOD TYPING', 260)"));
        // The visit that the "240001B" rows refer to. Its rate type is left out here, because the
        // tests add it from their own column.
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum) VALUES ('240001B', ?)"), {kHospNum});
    }
    void cleanup()
    {
        // A failed QCOMPARE returns from the test at once, but cleanup still runs, so an open
        // window does not carry over into the next row.
        Forms::destroyAll();
    }

    void outPatientPrice_data()
    {
        QTest::addColumn<bool>("visit");
        QTest::addColumn<bool>("byPatientType"); // the hospital prices supplies by patient type
        QTest::addColumn<QString>("rateType"); // the visit's rate type
        QTest::addColumn<bool>("out");
        QTest::addColumn<int>("asks"); // how often the rate type is looked up
        QTest::newRow("admission") << false << false << "A" << false << 0;
        QTest::newRow("admission, by patient type") << false << true << "A" << false << 0;
        QTest::newRow("visit of rate type A") << true << false << "A" << true << 1;
        QTest::newRow("visit of rate type B") << true << false << "B" << false << 1;
        QTest::newRow("visit without a rate type") << true << false << "" << false << 1;
        QTest::newRow("visit, lower-case a") << true << false << "a" << false << 1;
        // Rate type B alone would give the in-patient price. With pricing by patient type the
        // visit itself decides, so the answer is true and the rate type is not asked for.
        QTest::newRow("visit, by patient type") << true << true << "B" << true << 0;
    }
    void outPatientPrice()
    {
        QFETCH(bool, visit);
        QFETCH(bool, byPatientType);
        QFETCH(QString, rateType);
        QFETCH(bool, out);
        QFETCH(int, asks);
        int asked = 0;
        // The rule gets the rate type as a callable, so the test can count the look-ups. A result
        // that is right but reached through a needless or repeated look-up fails on the count.
        QCOMPARE(paysOutPatientPrice(visit, byPatientType, [&] {
                     ++asked;
                     return rateType;
                 }),
                 out);
        QCOMPARE(asked, asks);
    }

    void letterPrice_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("price"); // own rates: "A" 100 ... "I" 900; the class look-up 555
        QTest::addColumn<bool>("classAsked");
        QTest::newRow("A") << "A"
                           << "100" << false;
        QTest::newRow("G") << "G"
                           << "700" << false;
        QTest::newRow("H takes its own rate") << "H"
                                              << "800" << false;
        QTest::newRow("I goes by class") << "I"
                                         << "555" << true;
        QTest::newRow("a letter beyond the rates") << "Z"
                                                   << "555" << true;
        QTest::newRow("lower case") << "c"
                                    << "555" << true;
        QTest::newRow("no letter") << ""
                                   << "555" << true;
        QTest::newRow("two letters") << "AB"
                                     << "555" << true;
    }
    void letterPrice()
    {
        QFETCH(QString, letter);
        QFETCH(QString, price);
        QFETCH(bool, classAsked);
        bool asked = false;
        // The own rate is worked out from the letter's place in the alphabet: G is the 7th, so 7 *
        // 10000 cents prints as "700". The class price of 555 is no multiple of 100 and so cannot
        // be mistaken for an own rate, not even for "Z" or "c", which would come to 2600 and 3500.
        const Money p = assessmentLetterPrice(
            letter, [](QChar c) { return Money::fromCents((c.unicode() - 'A' + 1) * 10000); },
            [&] {
                asked = true;
                return Money::fromCents(55500);
            });
        QCOMPARE(p.plain(), price);
        QCOMPARE(asked, classAsked);
    }

    // A vial of 1001 (in-patient 350, out-patient 385) typed into each
    // window that charges stock: the unit price is the one the rule names.
    void everyWindowPricesStockByTheRule_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("rateType");
        QTest::addColumn<bool>("byPatientType");
        QTest::addColumn<QString>("price");
        const struct {
            const char* name;
            const char* idNum;
            const char* rateType;
            bool byPatientType;
            const char* price;
        } cases[] = {{"admission", "240001", "", false, "350"},
                     {"admission, by patient type", "240001", "", true, "350"},
                     {"visit of rate type A", "240001B", "A", false, "385"},
                     {"visit of rate type B", "240001B", "B", false, "350"},
                     {"visit of rate type B, by patient type", "240001B", "B", true, "385"}};
        // Crosses the three windows with the five cases, giving 15 rows, so a new case is tried in
        // all the windows at once.
        for (Window w : {Window::Cash, Window::Clinical, Window::Charge})
            for (const auto& c : cases)
                QTest::newRow(qPrintable(windowName(w) + QStringLiteral(": ") + QString::fromLatin1(c.name)))
                    << int(w) << QString::fromLatin1(c.idNum) << QString::fromLatin1(c.rateType) << c.byPatientType
                    << QString::fromLatin1(c.price);
    }
    void everyWindowPricesStockByTheRule()
    {
        QFETCH(int, window);
        QFETCH(QString, idNum);
        QFETCH(QString, rateType);
        QFETCH(bool, byPatientType);
        QFETCH(QString, price);
        if (!rateType.isEmpty())
            db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOPDClassification (IdNum, RateType) VALUES (?, ?)"), {idNum, rateType});
        // The switch is written for both values, so a row does not depend on what was loaded
        // before it.
        setSwitch(QStringLiteral("ORSupplyRateBasePType"), byPatientType ? QStringLiteral("1") : QStringLiteral("0"));
        // Asks the rule itself first, by the patient's number alone. If this fails, the cause lies
        // in the rule or the prepared rows and not in the window opened below.
        QCOMPARE(paysOutPatientPrice(idNum) ? QStringLiteral("385") : QStringLiteral("350"), price);

        ChargePatient p = patient();
        p.txtId = idNum;
        MessageScript ms;
        // The charge window comes from another fixture and keeps its price in another column, so
        // it is checked here and returns before openAssessment.
        if (Window(window) == Window::Charge) {
            frmCharge& f = chargesfixture::open();
            f.Set_Patient(p);
            enter(f, QStringLiteral("PH"));
            enter(f, QStringLiteral("1001"));
            ms.verifyDone();
            QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), price);
            return;
        }
        // Both assessment windows are handled through their common base, so the typing and the
        // price column are the same for the two.
        AssessmentWindow& f = *openAssessment(Window(window), p);
        enter(f, QStringLiteral("PH"));
        enter(f, QStringLiteral("1001"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asPrice), price);
    }

    // A service typed into each assessment window: its rate letter takes the
    // service's own rate up to "H", and the class-rate look-up beyond (a
    // visit's class is "A", an admission's its room's "C"; the laboratory's
    // catalogue has 260 for "C").
    void assessmentWindowsPriceLettersByTheRule_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("rateType"); // the cash window's letter for a visit
        QTest::addColumn<QString>("clinicalRate"); // the clinical window's letter for an admission ("" for the room's)
        QTest::addColumn<QString>("price");
        const int cash = int(Window::Cash);
        const int clinical = int(Window::Clinical);
        QTest::newRow("cash: the room's C") << cash << "240001"
                                            << ""
                                            << ""
                                            << "1200";
        QTest::newRow("cash: a visit's H") << cash << "240001B"
                                           << "H"
                                           << ""
                                           << "1700";
        QTest::newRow("cash: a visit's I by class") << cash << "240001B"
                                                    << "I"
                                                    << ""
                                                    << "900";
        QTest::newRow("clinical: the room's C") << clinical << "240001"
                                                << ""
                                                << ""
                                                << "250";
        QTest::newRow("clinical: the hospital's H") << clinical << "240001"
                                                    << ""
                                                    << "H"
                                                    << "500";
        QTest::newRow("clinical: the hospital's I by class") << clinical << "240001"
                                                             << ""
                                                             << "I"
                                                             << "260";
    }
    void assessmentWindowsPriceLettersByTheRule()
    {
        QFETCH(int, window);
        QFETCH(QString, idNum);
        QFETCH(QString, rateType);
        QFETCH(QString, clinicalRate);
        QFETCH(QString, price);
        if (!rateType.isEmpty())
            db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOPDClassification (IdNum, RateType) VALUES (?, ?)"), {idNum, rateType});
        // Both switches are set before the window opens. The first is turned off so that the
        // letter in the second counts instead of the room's; with no letter given, neither is
        // touched.
        if (!clinicalRate.isEmpty()) {
            setSwitch(QStringLiteral("ORClinicalAssessmentRateByAccomodation"), QStringLiteral("0"));
            setSwitch(QStringLiteral("ORClinicalAssessmentRate"), clinicalRate);
        }
        ChargePatient p = patient();
        p.txtId = idNum;
        AssessmentWindow& f = *openAssessment(Window(window), p);
        MessageScript ms;
        const bool cash = Window(window) == Window::Cash;
        // The script expects the remarks dialog for the clinical window alone; the cash window is
        // to take its service without one.
        if (!cash)
            noRemarks(ms);
        // The clinical window was given LB and PH as departments, so it is tested with the
        // laboratory service from init, while the cash window uses an OR service.
        enter(f, cash ? QStringLiteral("OR") : QStringLiteral("LB"));
        enter(f, cash ? QStringLiteral("OR010") : QStringLiteral("LB900"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asPrice), price);
    }
};

// The test class is declared in this source file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestItemPricing)
#include "test_itempricing.moc"
