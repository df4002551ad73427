#pragma once
// Lines priced for a room the patient has left. An entry window reads the
// room when it opens; when another workstation moves the patient meanwhile,
// the window's save is refused, and the window then takes the room the
// patient is in now and prices its lines again for that room's class,
// keeping every line the user typed. A line depends on the room through the
// rate of the room's class (a service's, a doctor's class rate, a package's);
// stock items do not. Such a line is priced again as the window prices a new
// line in that room: its rate looked up afresh, then the choices the user
// made on it applied again as made (a flat add-on stays its amount, a
// percentage its percentage, STAT and the rest as the line had them), and
// its amount worked from the price and rounded once. A price the user typed
// stays the user's, unless the window refuses a typed price below the
// looked-up one and the new room's price is above it: that line is priced
// as a new line is there.
#include "platform/vb/money.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct ChargePatient;

namespace roomprice {

// One line's money as its window prices it.
struct Priced {
    entry::ExactMoney unitPrice; // as worked out; the line shows it rounded
    entry::Money basePrice; // the price as looked up: the floor of a typed price
    entry::Money amount;
};

// A line that the room changed: priced again, or kept at the price the user typed.
struct Repriced {
    QString description;
    entry::Money was, now; // the unit price; for a typed price, the one typed and the price looked up in the new room
    bool kept = false;
    bool underFloor = false; // a typed price below the new room's price, replaced by it
};

// A window's lines as the room's pricing reads and writes them: rows 1 to
// rows - 1 of its grid.
struct Lines {
    int rows = 0;
    // The line priced as the window prices a new line in the room, with the
    // choices the line holds; none for a line whose price does not depend on
    // the room. Reads, never writes the line.
    std::function<std::optional<Priced>(int row, const QString& room)> priceIn;
    // The line's unit price and amount as it holds them.
    std::function<Priced(int row)> current;
    // Whether the line's unit price is one the user typed over the looked-up one.
    std::function<bool(int row)> typed;
    // Whether the window refuses, on this line, a typed price below the
    // looked-up one; none where it never does.
    std::function<bool(int row)> floored;
    std::function<void(int row, const Priced&)> setPriced;
    std::function<QString(int row)> description;
    // What the window's lines are, as its notice names them.
    QString entered = QStringLiteral("the charges entered");
};

// Prices again for the room `now` every line whose price depends on the
// room, and answers the lines it changed and the typed prices it kept (those
// whose looked-up price differs there). Every line is priced before any
// line changes.
QList<Repriced> priceLinesForRoom(const Lines& lines, const QString& now);

// What a window says when it took the present room: the room, each line
// priced again and each typed price kept (none when the prices are the same
// there).
QString Repriced_Message(const QString& room, const QList<Repriced>& lines, const QString& entered);

// An entry window's patient as the database has it now: when the patient
// is in another room than `patient` says, the lines are priced again for
// that room, the patient takes it (its room, the room of its admission where
// the window knows one, and its room's class where it prices by one), and
// the answer is what the window says of it. Nothing when the patient has
// not moved.
std::optional<QString> takePresentRoom(ChargePatient& patient, const Lines& lines);

} // namespace roomprice
