#pragma once
// LIKE patterns built from what a user typed. The user's own %, _ and \ are
// taken literally, so the SQL must say ESCAPE '\'.
#include <QString>

// The text with its own \, % and _ taken literally.
inline QString likeEscaped(QString e)
{
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    e.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    e.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return e;
}

// "Begins with": the trimmed text, then %.
inline QString likeBeginsWith(const QString& typed)
{
    return likeEscaped(typed.trimmed()) + QLatin1Char('%');
}
