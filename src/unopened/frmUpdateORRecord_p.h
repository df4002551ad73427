#pragma once
// What the files of the emergency result window share. Only the window's
// own files include it.
#include <QList>
#include <QPointer>
#include <QString>

namespace updateorwindow {

inline const QString kDateFormat = QStringLiteral("MM/dd/yyyy");

// The control of an array of controls, or none past its end.
template <class T>
T* at(const QList<QPointer<T>>& list, int i)
{
    return i >= 0 && i < list.size() ? list.at(i).data() : nullptr;
}

} // namespace updateorwindow
