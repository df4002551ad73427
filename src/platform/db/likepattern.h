#pragma once
// LIKE patterns built from what a user typed. The user's own %, _ and \ are
// taken literally, so the SQL must say ESCAPE '\'.
#include <QString>

// "Begins with": the trimmed text, then %.
inline QString likeBeginsWith(const QString& typed)
{
    QString e = typed.trimmed();
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    e.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    e.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return e + QLatin1Char('%');
}
