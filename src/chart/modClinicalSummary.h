#pragma once
// Shaping and printing of a confinement's clinical summary.
#include <QString>

// The leading blanks that centre Text on an 80-character line: 40 less half
// its length, an exact half going to the even number; none for a text too
// long to centre.
QString Center_Text(const QString& Text);

// A date and time of the confinement grid as "mm/dd/yyyy"; "" when empty
// or not a date.
QString Clinical_Date(const QString& Text);

// Opens "Clinical_Summary.RPT" for the admission (blanks removed) and the
// hospital address in the viewer; a failure shows the common error message.
void Print_ClinicalSummary(const QString& IdNum);
