#pragma once
// Two workstations, each on a connection of its own, drawing numbers from one
// counter at the same time:
//
//     const QStringList all = testdb::drawFromTwoStations(40, [](Connection& c) { return Draw_ChargeSlip(c, "240001"); });
//     QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 80);
//
// A failure on either connection fails the test; an empty number too.
#include "platform/db/connection.h"
#include "support/testdb.h"

#include <QSet>
#include <QStringList>
#include <QtTest>

#include <functional>
#include <thread>

namespace testdb {

inline QStringList drawFromTwoStations(int perStation, const std::function<QString(Connection&)>& draw)
{
    QStringList drawn[2];
    QString failure[2];
    auto station = [&](int k) {
        try {
            Connection c(QStringLiteral("station%1").arg(k));
            c.connect(testdb::spec());
            for (int i = 0; i < perStation; ++i)
                drawn[k] << draw(c);
            c.close();
        } catch (const std::exception& e) {
            failure[k] = QString::fromUtf8(e.what());
        }
    };
    std::thread a(station, 0), b(station, 1);
    a.join();
    b.join();
    for (const QString& f : failure)
        if (!f.isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("a workstation failed: ") + f), __FILE__, __LINE__);
    const QStringList all = drawn[0] + drawn[1];
    if (all.contains(QString()))
        QTest::qFail("a workstation drew an empty number", __FILE__, __LINE__);
    return all;
}

// How many different numbers were drawn.
inline int distinct(const QStringList& numbers)
{
    return QSet<QString>(numbers.begin(), numbers.end()).size();
}

} // namespace testdb
