/*
 * Swaps apostrophes for backquotes in its own copy of the text.
 */
#include "chart/chartfreetext.h"

QString Chart_StoredText(QString text)
{
    return text.replace(QLatin1Char('\''), QLatin1Char('`'));
}
