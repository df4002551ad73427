// How a service is priced for a patient, without a window: the rate letter
// and its overrides, the letter's price, the international rate, and an
// operating-room procedure's fee, after-time surcharge and mark-up, under
// the charge screen's policy and the receivable window's.
#include "charges/frmCharge.h"
#include "entry/servicepricing.h"
#include "receivables/frmRecievable.h"

#include <QtTest>

using namespace entry;

namespace {

// The patient and the service of one case; what the look-ups answer.
struct Case {
    // The defaults describe an admission on the charge screen with the switches untouched, a
    // service that is no procedure, and a clock at 10. Each case changes only what it is about.
    bool late = false; // the receivable window's policy, else the charge screen's
    bool visit = false;
    QString patientTypeLetter = QStringLiteral("F"); // the charge screen's class letter
    bool hmo = false, emergency = false, international = false, companyAccount = false;
    QString dept = QStringLiteral("OR");
    bool procedure = false;
    Money fee; // the procedure's relative-value fee
    PricingSwitches switches;
    int hour = 10; // the server's clock
    bool holiday = false;
    // Left as it is, this stands for a dialog closed without a choice: the price then stays and
    // the note is empty.
    MarkUp markUp; // what the user picks when asked
};

// Takes whole pesos, while Money is built from cents: pesos(555) is 55500 cents.
Money pesos(qint64 p)
{
    return Money::fromCents(p * 100);
}

// The service's rates: "A" 100, "B" 200 ... "I" 900; the class-rate look-up
// 555 and the HMO rate by room class 850. An account's own class is "B" for
// a visit and the room's "C" for an admission.
ServiceQuote quote(const Case& c)
{
    ServiceQuote q;
    q.dept = c.dept;
    q.code = QStringLiteral("OR004");
    q.visit = c.visit;
    // Letter and price can be worked out from each other: index 5 is "F" at 600, index 8 is "I" at
    // 900. An expected price therefore tells which column was read.
    for (int i = 0; i < 9; ++i)
        q.rates[i] = pesos(100 * (i + 1));
    // The look-ups capture the case by value, because the quote is returned and may outlive the
    // reference it was built from.
    q.patientTypeLetter = [c] { return c.patientTypeLetter; };
    q.opdRateType = [] { return QStringLiteral("B"); };
    q.roomClass = [] { return QStringLiteral("C"); };
    // Both HMO look-ups answer from the same flag, so these cases cannot show which of the two a
    // rule consults.
    q.hmo = [c] { return c.hmo; };
    q.hmoPatient = [c] { return c.hmo; };
    q.emergency = [c] { return c.emergency; };
    q.international = [c] { return c.international; };
    q.companyAccount = [c] { return c.companyAccount; };
    q.orProcedure = [c] { return c.procedure; };
    // 850 and 555 are no multiples of 100, so a price that came from a look-up cannot be mistaken
    // for one from the rate columns.
    q.hmoRateByClass = [] { return pesos(850); };
    q.rateByClass = [] { return pesos(555); };
    q.procedureFee = [c] { return c.fee; };
    return q;
}

// A procedure line with the after-time surcharge of 30 per cent from 20:00
// for 4 hours, and the mark-up asked.
Case procedure(const QString& client = QString())
{
    // Everything a surcharge or a mark-up needs is switched on, but the clock stays at 10, outside
    // the hours 20 to 23. Unless a case moves the hour or sets a holiday, the mark-up is what
    // happens.
    Case c;
    c.switches.client = client;
    c.procedure = true;
    c.switches.autoMarkUp = true;
    c.switches.showMarkUp = true;
    c.switches.afterTimeRate = true;
    c.switches.afterTimeStart = QStringLiteral("2000");
    c.switches.afterTimeHours = 4;
    c.switches.afterTimePercent = 30;
    return c;
}

} // namespace

// Needed for the Case column. Each row stores its own copy, so changing c afterwards does not
// touch rows already added.
Q_DECLARE_METATYPE(Case)

class TestServicePricing : public QObject {
    Q_OBJECT

private slots:
    void priceService_data()
    {
        QTest::addColumn<Case>("c");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("asked"); // the mark-up was asked
        QTest::addColumn<QString>("note");

        Case c;
        // The variable c is carried from row to row and changed step by step, so moving a row
        // changes its meaning. Assigning Case() or procedure() starts a new group.
        QTest::newRow("charge: the patient-type letter") << c << "F"
                                                         << "600" << false << "";
        // The receivable window does not use the patient-type letter: it takes the account's own
        // class, the room's "C" here and "B" once the case is a visit.
        c.late = true;
        QTest::newRow("late: the room's class") << c << "C"
                                                << "300" << false << "";
        c.visit = true;
        QTest::newRow("late: a visit's rate type") << c << "B"
                                                   << "200" << false << "";
        c = Case();
        c.patientTypeLetter = QStringLiteral("G");
        QTest::newRow("the last letter with a rate column") << c << "G"
                                                            << "700" << false << "";
        // "Z" has no column among the nine, so the price falls back to the class-rate look-up
        // while the letter is reported unchanged.
        c.patientTypeLetter = QStringLiteral("Z");
        QTest::newRow("a letter without a rate column") << c << "Z"
                                                        << "555" << false << "";

        // HMO and emergency letters.
        c = Case();
        // Both HMO switches are on but the patient is no HMO patient, so neither may change the
        // letter or the price.
        c.switches.hmoRate = true;
        c.switches.hmoByRoomClass = true;
        QTest::newRow("no HMO patient, HMO rates on") << c << "F"
                                                      << "600" << false << "";
        c = Case();
        c.hmo = true;
        QTest::newRow("HMO patient, switch off") << c << "F"
                                                 << "600" << false << "";
        c.switches.hmoRate = true;
        QTest::newRow("HMO patient at H") << c << "H"
                                          << "800" << false << "";
        // Only the price moves, from 800 to 850; the letter remains "H".
        c.switches.hmoByRoomClass = true;
        QTest::newRow("HMO at H by room class") << c << "H"
                                                << "850" << false << "";
        c.visit = true;
        QTest::newRow("charge: HMO visit at H by room class") << c << "H"
                                                              << "850" << false << "";
        // The policies part here: for a visit the charge screen still uses the rate by room class,
        // the receivable window the plain "H" column.
        c.late = true;
        QTest::newRow("late: HMO visit at H takes the H rate") << c << "H"
                                                               << "800" << false << "";
        c = Case();
        c.emergency = true;
        c.hmo = true;
        c.switches.hmoRate = true;
        // With both rates switched on, the emergency letter wins over the HMO one, giving 900
        // instead of 800.
        c.switches.erRateI = true;
        QTest::newRow("emergency over HMO: I") << c << "I"
                                               << "900" << false << "";
        c.switches.hmoByRoomClass = true;
        QTest::newRow("HMO emergency at I by room class") << c << "I"
                                                          << "850" << false << "";
        // The switch for rates by room class is still on from the row before. Without an HMO
        // patient it has no effect, and "I" costs its own 900.
        c.hmo = false;
        c.switches.hmoRate = false;
        QTest::newRow("emergency, no HMO: the I rate") << c << "I"
                                                       << "900" << false << "";

        // The clients' letters.
        c = Case();
        // The HMO rate switch is off in this group, so on the charge screen the client alone
        // brings the patient to "H". Under the receivable window's policy the room's class stands.
        c.switches.client = QStringLiteral("BELD");
        c.hmo = true;
        QTest::newRow("charge: BELD's HMO patient at H") << c << "H"
                                                         << "800" << false << "";
        c.late = true;
        QTest::newRow("late: BELD's HMO patient by class") << c << "C"
                                                           << "300" << false << "";
        for (const bool late : {false, true}) {
            c = Case();
            c.late = late;
            c.switches.client = QStringLiteral("FYLK");
            c.visit = true;
            c.dept = QStringLiteral("MR");
            c.companyAccount = true;
            QTest::addRow("%s: FYLK's company visit in MR at H", late ? "late" : "charge") << c << "H"
                                                                                           << "800" << false << "";
        }
        // After the loop c still holds its last round, the receivable window's policy. That is why
        // the visit's "B" is expected here and not the patient-type letter "F".
        c.companyAccount = false;
        QTest::newRow("FYLK's own visit keeps its class") << c << "B"
                                                          << "200" << false << "";

        // The international rate, after the letter.
        c = Case();
        c.international = true;
        QTest::newRow("international patient, switch off") << c << "F"
                                                           << "600" << false << "";
        // A tenth is added to the price the letter gave: 600 becomes 660, and the letter stays
        // "F".
        c.switches.internationalRate = true;
        QTest::newRow("international patient: a tenth more") << c << "F"
                                                             << "660" << false << "";

        // Operating-room procedures: the mark-up and its note.
        c = procedure();
        // 2500 units are a share of 0.25, as a whole is 10000 units: 600 becomes 750. The charge
        // screen's note keeps a leading blank, which the receivable window's lacks.
        c.markUp = MarkUp{MarkUp::Op::Share, Decimal::fromUnits(2500)};
        QTest::newRow("charge: procedure marked up by a share") << c << "F"
                                                                << "750" << true << " 25%";
        // The same share is applied to the price of class "C": 300 becomes 375.
        c.late = true;
        QTest::newRow("late: by class, the note trimmed") << c << "C"
                                                          << "375" << true << "25%";
        c = procedure();
        c.markUp = MarkUp{MarkUp::Op::Add, Decimal::whole(50)};
        QTest::newRow("procedure marked up by an amount") << c << "F"
                                                          << "650" << true << "50";
        // The question still counts as asked when the user picks nothing, so asked is true while
        // price and note stay untouched.
        c.markUp = MarkUp();
        QTest::newRow("mark-up dialog closed without one") << c << "F"
                                                           << "600" << true << "";
        // All switches are still on; it is the procedure flag that decides whether the user is
        // asked. The next case keeps the flag and changes the department to the same effect.
        c.procedure = false;
        QTest::newRow("an OR service that is no procedure") << c << "F"
                                                            << "600" << false << "";
        c = procedure();
        c.dept = QStringLiteral("OX");
        QTest::newRow("a procedure of another department") << c << "F"
                                                           << "600" << false << "";

        // The after-time surcharge: inside the window or on a holiday, and
        // then no mark-up.
        c = procedure();
        // 21 lies within 20 to 23, so 30 per cent is added: 600 becomes 780. The mark-up question
        // is then left out.
        c.hour = 21;
        QTest::newRow("after time") << c << "F"
                                    << "780" << false << "";
        c.hour = 10;
        c.holiday = true;
        QTest::newRow("a holiday") << c << "F"
                                   << "780" << false << "";
        // Without autoMarkUp not even the holiday brings the surcharge, and the mark-up is asked
        // in its place. The two are alternatives: a line gets one or the other.
        c.switches.autoMarkUp = false;
        QTest::newRow("a holiday, surcharge not tried") << c << "F"
                                                        << "600" << true << "";
        c = procedure();
        c.hour = 21;
        c.switches.afterTimeRate = false;
        QTest::newRow("after time, surcharge not in use") << c << "F"
                                                          << "600" << true << "";
        // The order shows in the figure: 600 gains a tenth to 660, and the surcharge is taken on
        // that, giving 858. Taken on 600 and added up, the two would give 840.
        c = procedure();
        c.hour = 21;
        c.international = true;
        c.switches.internationalRate = true;
        QTest::newRow("international, then after time") << c << "F"
                                                        << "858" << false << "";

        // The client whose procedures keep the letter's price.
        for (const bool late : {false, true}) {
            // Hour 21 would bring the surcharge and the later hour 10 the mark-up of a quarter;
            // for this client neither happens, and the user is not asked.
            c = procedure(QStringLiteral("TAVO"));
            c.late = late;
            c.hour = 21;
            c.markUp = MarkUp{MarkUp::Op::Share, Decimal::fromUnits(2500)};
            const QString letter = late ? QStringLiteral("C") : QStringLiteral("F");
            const QString price = late ? QStringLiteral("300") : QStringLiteral("600");
            QTest::addRow("%s: TAVO's procedure after time", late ? "late" : "charge") << c << letter << price << false << "";
            c.hour = 10;
            QTest::addRow("%s: TAVO's procedure, no mark-up", late ? "late" : "charge") << c << letter << price << false << "";
        }

        // The relative-value fee: the charge screen's, before the surcharges.
        c = procedure();
        // The fee takes the place of the letter's 600 before the surcharge, so 7000 becomes 9100.
        // The receivable window ignores it and surcharges its class price, 300 to 390.
        c.fee = pesos(7000);
        c.hour = 21;
        QTest::newRow("charge: the procedure's fee, after time") << c << "F"
                                                                 << "9100" << false << "";
        c.late = true;
        QTest::newRow("late: no procedure fee") << c << "C"
                                                << "390" << false << "";
        // The clock is back at 10 and the mark-up is off, so an expected 600 can only mean that
        // the fee was left out for this client.
        c = procedure();
        c.fee = pesos(7000);
        c.switches.showMarkUp = false;
        c.switches.client = QStringLiteral("TAVO");
        QTest::newRow("charge: TAVO's procedure takes no fee") << c << "F"
                                                               << "600" << false << "";
    }
    void priceService()
    {
        QFETCH(Case, c);
        QFETCH(QString, letter);
        QFETCH(QString, price);
        QFETCH(bool, asked);
        QFETCH(QString, note);
        PricingAsks asks;
        asks.serverHour = [&c] { return c.hour; };
        asks.holiday = [&c] { return c.holiday; };
        // QFAIL returns from the lambda alone: the case is marked as failed, but the pricing runs
        // on to its end.
        asks.misconfigured = [](AfterTimeWindow) { QFAIL("the window was said to be misconfigured"); };
        int chosen = 0;
        // Counts the questions, so that the check below can tell that the user was asked exactly
        // once where markUpAsked is true, and not at all where it is false.
        asks.chooseMarkUp = [&] {
            ++chosen;
            return c.markUp;
        };
        const ServicePricingPolicy policy = c.late ? frmRecievable::latePricing() : frmCharge::servicePricing();
        const PricedService p = entry::priceService(quote(c), c.switches, policy, asks);
        QCOMPARE(p.letter, letter);
        QCOMPARE(p.price.plain(), price);
        QCOMPARE(p.markUpAsked, asked);
        QCOMPARE(chosen, asked ? 1 : 0);
        QCOMPARE(p.markUpNote, note);
    }

    // The price a letter gave is what the charge screen shows beside the
    // letter, before the international rate.
    void letterPriceBeforeInternationalRate()
    {
        Case c;
        c.international = true;
        c.switches.internationalRate = true;
        // No callbacks are supplied. That works because the default case is no procedure, so
        // neither the clock, the holiday nor the mark-up is needed.
        const PricedService p = entry::priceService(quote(c), c.switches, frmCharge::servicePricing(), {});
        QCOMPARE(p.letterPrice, pesos(600));
        QCOMPARE(p.price, pesos(660));
    }

    // The after-time window starts at the hour of its start and lasts its
    // hours, over midnight too; a start that is not four digits, or a
    // length outside 1 to 24 hours, cannot be tested.
    void afterTimeWindow_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("window");
        const int inside = int(AfterTimeWindow::Inside), outside = int(AfterTimeWindow::Outside);
        QTest::newRow("first hour") << "2000" << 4 << 20 << inside;
        // A start at 20 with 4 hours covers 20, 21, 22 and 23; the hour at which the window ends
        // is already outside.
        QTest::newRow("last hour") << "2000" << 4 << 23 << inside;
        QTest::newRow("before") << "2000" << 4 << 19 << outside;
        QTest::newRow("same day, last hour") << "0800" << 10 << 17 << inside;
        QTest::newRow("same day, the hour it ends") << "0800" << 10 << 18 << outside;
        // 22 plus 4 hours ends at 2 on the next day, so hour 1 is inside and hour 2 is not.
        QTest::newRow("over midnight, after") << "2200" << 4 << 1 << inside;
        QTest::newRow("over midnight, ended") << "2200" << 4 << 2 << outside;
        // The start at 20:59 counts as hour 20, so one hour of length covers the whole of hour 20
        // and nothing later.
        QTest::newRow("minutes play no part") << "2059" << 1 << 20 << inside;
        QTest::newRow("all day") << "0800" << 24 << 3 << inside;
        QTest::newRow("no hours") << "0800" << 0 << 8 << int(AfterTimeWindow::HoursOutOfRange);
        QTest::newRow("a day and more") << "0800" << 25 << 8 << int(AfterTimeWindow::HoursOutOfRange);
        // The hour part is readable here, but the minutes must be digits as well even though they
        // are not used for the test.
        QTest::newRow("minutes not digits") << "08x0" << 4 << 8 << int(AfterTimeWindow::StartNotATime);
        QTest::newRow("no hour") << "ab00" << 4 << 8 << int(AfterTimeWindow::StartNotATime);
    }
    void afterTimeWindow()
    {
        QFETCH(QString, start);
        QFETCH(int, hours);
        QFETCH(int, hour);
        QFETCH(int, window);
        // The hour is handed over as a callback, like the server's clock in the pricing, and the
        // result is compared as an int because the data column holds one.
        QCOMPARE(int(entry::afterTimeWindow(start, hours, [hour] { return hour; })), window);
    }

    // A window that cannot be tested is said once for the line, and only a
    // holiday raises its price then.
    void misconfiguredWindowIsSaid_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("hours");
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("words");
        const QString start = QStringLiteral("The after-time start \"8:00\" is not a time of four digits (hour and minutes).\r\n\r\n"
                                             "Please notify your IT department.");
        const QString hours = QStringLiteral("STAT time frame is not properly configured. Please notify the EDP department.");
        QTest::newRow("start not a time") << "8:00" << 4 << false << "600" << start;
        // The holiday does not depend on the window: 600 still becomes 780, and the words about
        // the start are said all the same.
        QTest::newRow("start not a time, a holiday") << "8:00" << 4 << true << "780" << start;
        QTest::newRow("no hours") << "2000" << 0 << false << "600" << hours;
    }
    void misconfiguredWindowIsSaid()
    {
        QFETCH(QString, start);
        QFETCH(int, hours);
        QFETCH(bool, holiday);
        QFETCH(QString, price);
        QFETCH(QString, words);
        Case c = procedure();
        c.switches.afterTimeStart = start;
        c.switches.afterTimeHours = hours;
        // With the mark-up off, the user is not asked, which is why chooseMarkUp can stay unset
        // below.
        c.switches.showMarkUp = false;
        QStringList said;
        PricingAsks asks;
        // Hour 21 would fall into the window of a valid start at 20, so the unchanged 600 shows
        // that a broken setting is not taken as inside.
        asks.serverHour = [] { return 21; };
        asks.holiday = [holiday] { return holiday; };
        asks.misconfigured = [&said, start](AfterTimeWindow w) { said << afterTimeWindowText(w, start); };
        const PricedService p = entry::priceService(quote(c), c.switches, frmCharge::servicePricing(), asks);
        QCOMPARE(p.price.plain(), price);
        // Comparing with a list of one element checks the text and also that it was said a single
        // time for the line.
        QCOMPARE(said, QStringList{words});
    }
};

// Runs without a GUI application, so the two forms may be used here for their static policies
// only; creating one of their windows would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestServicePricing)
#include "test_servicepricing.moc"
