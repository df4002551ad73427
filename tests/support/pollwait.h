#pragma once
// The main window's polls answer on the window's thread a moment after they
// ask: a test that ticks a poll waits for the answer before it looks.
//     m.tmrComm_Timer();
//     QVERIFY(pollsAnswered(m));
#include "mainwindow/mdiORMenu.h"

#include <QtTest>

inline bool pollsAnswered(const mdiORMenu& m, int timeoutMs = 15000)
{
    return QTest::qWaitFor([&m] { return !m.pollsPending(); }, timeoutMs);
}
