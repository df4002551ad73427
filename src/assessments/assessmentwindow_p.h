#pragma once
// What the files of the assessment windows share. Only their own files
// include it.
#include "platform/vb/vb.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace assessmentwindow {

inline const QString kNotification = QStringLiteral("Notification");
inline const QString kConfirmation = QStringLiteral("Confirmation");
inline const QString kWalkInKey = QStringLiteral("CASH");

// The date and time of an assessment as its list row shows it.
inline QDateTime listDate(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* format : {"MM/dd/yyyy hh:mm AP", "MM/dd/yyyy hh:mm:ss AP"}) {
        const QDateTime d = QLocale::c().toDateTime(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return vb::CDate(t);
}

} // namespace assessmentwindow
