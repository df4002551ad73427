#pragma once
// Two pricing rules of the item entries, each written once for every window
// that prices by it: which of a stock item's two selling prices a patient
// pays (the charge screen and both assessment windows), and the price of a
// rate letter in the assessment windows. Each rule comes as a core that is
// handed its answers, and as the form the windows call, which asks the
// hospital's switches and look-ups.
#include "platform/vb/money.h"

#include <QChar>
#include <QString>

#include <functional>

class clsCodeSearchRecord;

namespace entry {

// Whether a patient pays a stock item's out-patient selling price rather
// than its in-patient one: a visit (an out-patient or emergency
// registration) when the hospital prices supplies by patient type, or when
// the visit's rate type is "A". The rate type is asked only when it decides.
bool paysOutPatientPrice(bool visit, bool supplyRateByPatientType, const std::function<QString()>& opdRateType);
// The same for the account of `idNum`, as the hospital has it now.
bool paysOutPatientPrice(const QString& idNum);

// The price of a rate letter in the assessment windows: the service's own
// rate for "A" to "H", the class-rate look-up for any other letter. Each
// answer is asked only when it decides.
Money assessmentLetterPrice(const QString& letter, const std::function<Money(QChar)>& rate, const std::function<Money()>& rateByClass);
// The same for a service the code search found, with the class-rate look-up
// of the patient's account and room.
Money assessmentLetterPrice(const QString& letter, const clsCodeSearchRecord& service, const QString& idNum, const QString& room,
                            const QString& dept, const QString& item);

} // namespace entry
