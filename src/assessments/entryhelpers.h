#pragma once
// What the item entries of the assessment windows share: numbers as cell
// text, the leading number of a cell, and the sibling components (a plain
// one of each when the program runs without them).
#include <QString>

class clsCodeSearch;
class clsListDrugs;
class DrugItem;

namespace assessments {

// Plain decimal text: 1500, 12.5.
QString numText(double value);
// The number a text starts with; 0 for none (an empty price counts as 0).
double lead(const QString& text);
// An emergency or out-patient registration number ends in "B".
bool isVisit(const QString& idNum);

DrugItem& drug();
clsListDrugs& drugList();
clsCodeSearch& codeSearch();

} // namespace assessments
