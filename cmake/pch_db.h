// The precompiled header of the libraries without widgets (the database
// half of platform, hospitaldb): cmake/pch.h without its Gui and Widgets
// headers.
#pragma once
#ifdef __cplusplus
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#endif
