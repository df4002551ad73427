#pragma once
// The chart's free text as it is stored.
#include <QString>

// A free text of the chart (a nurse's note, the diet remarks) as it is
// written to the database: every apostrophe becomes a backquote, as the
// hospital's other systems have always read these columns. The chart
// swallows the apostrophe key, so only pasted text brings one.
QString Chart_StoredText(QString text);
