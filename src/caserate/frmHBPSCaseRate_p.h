#pragma once
// What the files of the case-rate order window share: its words, its
// colours and its small readers. Only the window's own files include it.
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/clientprofile.h"
#include "shared/globals.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QTime>

namespace caseratewindow {

inline const QString kNotification = QStringLiteral("Notification");
inline const QString kNoCaseRate = QStringLiteral("No case rate.");
inline const QColor kWhite(255, 255, 255);
inline const QColor kBlue(0, 0, 255);
inline const QColor kRed(255, 0, 0);
inline const QColor kBlack(0, 0, 0);
inline const QString kTavo = QStringLiteral("TAVO");

inline bool isTavo() { return isClient(kTavo); }

inline QString fieldText(const RecordSet& rs, const QString& name) { return rs.Fields(name).toString(); }

// The date form the order's texts use.
inline QString usDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
inline QString usTime(const QTime& t) { return t.toString(QStringLiteral("hh:mm:ss AP")); }

inline QColor oleColour(long value) { return fromOleColor(quint32(value)); }

} // namespace caseratewindow
