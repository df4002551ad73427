#pragma once
// Lines priced for a room the patient has left. An entry window reads the
// room when it opens; when another workstation moves the patient meanwhile,
// the window's save is refused, and the window then takes the room the
// patient is in now and prices its lines again for that room's class,
// keeping every line the user typed. A line depends on the room through its
// room price (the rate of the room's class for a service, a doctor's class
// rate); stock items and package lines do not. Every price and amount of the
// line that was worked out from that price changes in its proportion, so a
// surcharge, discount or mark-up on it stays what it was in per cent.
#include "platform/vb/money.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct ChargePatient;

namespace roomprice {

// One line's money as its window holds it.
struct LineMoney {
    entry::Money unitPrice;
    entry::Money basePrice; // the price as looked up: the floor of a typed price
    entry::Money amount;
    entry::Money addOn; // a part of the amount not worked out from the price (a doctors' meal)
};

// The line's money in the room it is in now, where `was` and `now` are its
// room price in the room left and in the present one. A line that had no
// room price in the room left takes the present one as its prices, and its
// quantity's worth of it as its amount.
LineMoney priceForRoom(const LineMoney& line, entry::Money was, entry::Money now, entry::Decimal quantity);

// A line whose unit price changed with the room.
struct Repriced {
    QString description;
    entry::Money was, now;
};

// A window's lines as the room's pricing reads and writes them: rows 1 to
// rows - 1 of its grid.
struct Lines {
    int rows = 0;
    // The line's room price in a room; none for a line that has none.
    std::function<std::optional<entry::Money>(int row, const QString& room)> roomPrice;
    std::function<LineMoney(int row)> money;
    std::function<void(int row, const LineMoney&)> setMoney;
    std::function<entry::Decimal(int row)> quantity;
    std::function<QString(int row)> description;
};

// Prices again for the room `now` every line whose room price there differs
// from the one in the room `was`, and answers the lines it changed. Every
// line's room prices are read before any line changes.
QList<Repriced> priceLinesForRoom(const Lines& lines, const QString& was, const QString& now);

// What a window says when it took the present room: the room, and each line
// priced again (none when the prices are the same there).
QString Repriced_Message(const QString& room, const QList<Repriced>& lines);

// An entry window's patient as the database has it now: when the patient
// is in another room than `patient` says, the lines are priced again for
// that room, the patient takes it (its room, the room of its admission where
// the window knows one, and its room's class where it prices by one), and
// the answer is what the window says of it. Nothing when the patient has
// not moved.
std::optional<QString> takePresentRoom(ChargePatient& patient, const Lines& lines);

} // namespace roomprice
