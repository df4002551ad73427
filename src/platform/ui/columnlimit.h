#pragma once
#include <QString>

class QComboBox;
class QLineEdit;

// Gives an entry box the length of the database column it is saved to, read
// from the same widths the connection enforces at saving: a box that maps
// plainly to one column cannot take more than the column holds. A box whose
// design sets a shorter length keeps it. Multi-line boxes have no such
// length; their text is measured when it is saved.
void limitToColumn(QLineEdit* box, const QString& qualifiedTable, const QString& column);
// An editable list's typing box.
void limitToColumn(QComboBox* box, const QString& qualifiedTable, const QString& column);

// The longest text a user may put into the box (0: no limit). Unlike the
// box's own maximum length, which keeps the start of a pasted text that is
// too long and drops the rest without a word, an insertion that would pass
// the limit is refused whole, and a tip under the box says why. A text the
// program sets stays whole too. Used on a box without a validator of its own.
void setLengthLimit(QLineEdit* box, int limit);
// The box's limit (its maximum length when it has none of setLengthLimit's).
int lengthLimit(const QLineEdit* box);
