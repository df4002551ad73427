#pragma once
// How a service of the department's other-revenue list is priced for a
// patient, written once for the entry screens that charge services: the
// rate letter of the patient's class and the overrides that replace it, the
// price of that letter, the international rate, and an operating-room
// procedure's relative-value fee, after-time surcharge and mark-up. A
// screen hands over its policy (where its pricing differs), the hospital's
// switches, the service with look-ups that are asked only when a rule needs
// their answer, and asks for what only the user, the clock or the database
// can say; it shows the result in its own cells.
#include "entry/entryline.h"

#include <QString>

#include <functional>

class clsCodeSearchRecord;
struct ChargePatient;

namespace entry {

// Where one screen's pricing of a service differs.
struct ServicePricingPolicy {
    // Which letter the patient's class starts from: the patient-type letter
    // (special patients, room class, the out-patient letters), or the
    // account's own (a visit's out-patient rate type, else the room's class).
    enum class ClassLetter { PatientType,
                             Account };
    ClassLetter classLetter = ClassLetter::PatientType;
    // The client that prices every HMO patient at "H" does so here.
    bool clientHmoLetter = false;
    // A visit priced at "H" takes the service's own "H" rate even where HMO
    // rates go by room class.
    bool visitTakesRateH = false;
    // An operating-room procedure takes its relative-value fee, when it has
    // one, before its surcharges.
    bool procedureFee = false;
    // The note a mark-up leaves on the line is trimmed (" 25%" gives "25%").
    bool trimMarkUpNote = false;
};

// The hospital's switches that the pricing reads.
struct PricingSwitches {
    QString client; // the hospital's client code
    bool hmoRate = false; // HMO patients take "H"
    bool erRateI = false; // emergency visits take "I"
    bool hmoByRoomClass = false; // HMO rates "H" and "I" go by the room's class
    bool internationalRate = false; // international patients pay a tenth more
    bool autoMarkUp = false; // the after-time surcharge is tried on procedures
    bool showMarkUp = false; // the mark-up is asked for procedures
    bool afterTimeRate = false; // the after-time surcharge is in use
    QString afterTimeStart; // "HHMM": the hour the after-time window starts
    int afterTimeHours = 0; // the window's length, 1 to 24
    int afterTimePercent = 0; // the surcharge

    // As the hospital's settings stand now.
    static PricingSwitches hospital();
};

// The service being priced for one patient. A look-up left empty answers
// nothing (false, "" or 0).
struct ServiceQuote {
    QString dept, code; // trimmed
    bool visit = false; // the account is an out-patient or emergency visit
    Money rates[9]; // the service's rates "A" to "I"
    std::function<QString()> patientTypeLetter, opdRateType, roomClass;
    std::function<bool()> hmo, emergency, international, companyAccount, orProcedure;
    // The screen's own HMO look-up that the client rule pricing every HMO
    // patient at "H" asks (a failed look-up is the screen's to report).
    std::function<bool()> hmoPatient;
    std::function<Money()> hmoRateByClass, rateByClass, procedureFee;

    // The service the code search found, for the screen's patient, with the
    // hospital's look-ups.
    static ServiceQuote forPatient(const ChargePatient& patient, const QString& dept, const clsCodeSearchRecord& service);
};

// Why the after-time window cannot be tested, or whether the hour is in it.
enum class AfterTimeWindow { Inside,
                             Outside,
                             StartNotATime, // the start is not four digits
                             HoursOutOfRange }; // the length is not 1 to 24 hours
// The window that starts at the hour of `start` ("HHMM", the minutes must be
// digits but play no part) and lasts `hours`, over midnight too. The hour of
// the server's clock is asked only when it decides.
AfterTimeWindow afterTimeWindow(const QString& start, int hours, const std::function<int()>& hourNow);
// The words of a window that cannot be tested ("" for the others).
QString afterTimeWindowText(AfterTimeWindow window, const QString& start);

// What the pricing asks while it prices.
struct PricingAsks {
    std::function<int()> serverHour; // the server clock's hour, read afresh
    std::function<bool()> holiday; // whether today is one of the hospital's holidays
    std::function<void(AfterTimeWindow)> misconfigured; // says why the window cannot be tested
    std::function<MarkUp()> chooseMarkUp; // the user's choice of mark-up
};

struct PricedService {
    QString letter; // the rate letter the patient was priced by
    Money letterPrice; // the letter's price, before the international rate
    Money price; // the unit price, to the centavo, as the line shows it
    ExactMoney exactPrice; // the unit price as worked out: the line's amount is worked from it and rounded once
    bool procedure = false; // priced as an operating-room procedure
    bool afterTime = false; // the after-time surcharge was added
    bool markUpAsked = false; // the user was asked for a mark-up
    QString markUpNote; // what the line records of that mark-up
};

// The rate letter of the patient for the service: the class letter, then
// the overrides in their order.
QString Select_RateLetter(const ServiceQuote& q, const PricingSwitches& s, const ServicePricingPolicy& p);
// The price of a rate letter: its own rate "A" to "G", the HMO rates "H" and
// "I", or the class-rate look-up for any other letter.
Money letterPrice(const QString& letter, const ServiceQuote& q, const PricingSwitches& s, const ServicePricingPolicy& p);
// Whether the server's hour is inside the after-time window; a window that
// cannot be tested is said (where the screen listens) and answers false.
bool insideAfterTimeWindow(const PricingSwitches& s, const PricingAsks& asks);
// The after-time surcharge on a procedure's price: inside the window or on a
// holiday, the window asked first and the holiday whatever it answers. True
// when it raised the price.
bool applyAfterTime(ExactMoney& price, const PricingSwitches& s, const std::function<bool()>& insideWindow,
                    const std::function<bool()>& holiday);
// The whole price of the service: its letter's, with the international
// rate; then, for an operating-room procedure (of every client but the one
// whose procedures keep the letter's price), its relative-value fee where
// the policy takes it, the after-time surcharge, else the mark-up the user
// picks. A screen that adds the surcharge with its own operation hands it
// over as `afterTime`: it raises the price it is given and answers whether
// it did. The rates raise the price as worked out, none rounded on the way.
PricedService priceService(const ServiceQuote& q, const PricingSwitches& s, const ServicePricingPolicy& p, const PricingAsks& asks,
                           const std::function<bool(ExactMoney&)>& afterTime = {});

} // namespace entry
