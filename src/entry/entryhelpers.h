#pragma once
// What the entry screens' item entries share: numbers as cell text, the
// leading number of a cell, the patient's kind, slip dates, and the sibling
// components (a plain one of each when the program runs without them).
#include <QDateTime>
#include <QString>

class clsCodeSearch;
class clsListDrugs;
class DrugItem;
struct ChargePatient;

namespace entry {

// Plain decimal text: 1500, 12.5.
QString numText(double value);
// The number a text starts with; 0 for none (an empty price counts as 0).
double lead(const QString& text);
// The patient type a screen posts with: its patient's, else "O" for a visit and "I".
QString patientTypeOf(const ChargePatient& p);
// A slip's date and time as the slips and lists print it.
QString slipDate(const QDateTime& d);

DrugItem& drug();
clsListDrugs& drugList();
clsCodeSearch& codeSearch();

} // namespace entry
