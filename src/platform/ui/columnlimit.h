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
