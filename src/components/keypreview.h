#pragma once
// The key a window previewing its keys swallows: an apostrophe typed
// anywhere in such a window never reaches a box.
#include <QKeyEvent>

inline bool Is_SwallowedKey(const QKeyEvent* key)
{
    return key->text() == QLatin1String("'");
}
