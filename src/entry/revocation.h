#pragma once
// What refuses the revocation of a posted line, written once for the entry
// screens that revoke from their list of posted charges: a package line the
// hospital keeps, a line with nothing left to revoke, and a line that
// another workstation revoked or returned while this one was asking who
// signs. The windows ask their questions and show the words; the re-read
// runs inside the revocation's own transaction.
#include "entry/entryline.h"

#include <QString>

namespace entry {

// A line of a posted list as the revocation reads it: the list's cells.
struct PostedLine {
    QString dept, item, description, slip;
    QString location; // a medicine's or supply's stock location ("" for a service)
    QString package;
    Decimal quantity; // as listed
    Money amount;
    bool isStock() const { return !location.trimmed().isEmpty(); }
};

// What a posted line still holds, as the charge log or the stock card
// answers for it.
struct LineLeft {
    bool found = false;
    Money amount;
    Decimal quantity;
};
// Asks the database on the program's connection.
LineLeft lineLeft(const QString& idNum, const PostedLine& line);
// Nothing is left to revoke: the line was found with its amount and its
// quantity both zero or less.
bool nothingLeft(const LineLeft& left);

// Inside the revocation's transaction: locks the line's rows, so that no
// other workstation revokes or returns any of it until this one ends, and
// reads again what is left. A stock line gives back no more than the
// patient still holds of its issue (a return of it is written under the
// slip with a revenue code of its own). "" when the line may still be
// revoked as the list shows it, else why it may not.
QString changedSinceListed(const QString& idNum, const PostedLine& line);

// The hospital's rules on revoking package lines.
struct PackageRules {
    bool excluded = false; // no package line is revoked on its own
    bool zeroIsRevoked = false; // a package line listed at zero was revoked already
};
// Why a package line may not be revoked ("" when it may, and for any other line).
QString packageRefusal(const PostedLine& line, const PackageRules& rules);

} // namespace entry
