#pragma once
// While a test runs, a step whose read went to the server although the step
// asked ahead the same statement with other values fails the test there, as
// an unexpected message box does (messagescript.h): the step's list has
// drifted from the reads it makes. Installed in every test executable.
//
// A test that makes such a read on purpose catches the reports instead:
//
//     DriftCatcher drift;
//     ... the read ...
//     QCOMPARE(drift.reports().size(), 1);
#include <QStringList>

class DriftCatcher {
public:
    DriftCatcher();
    ~DriftCatcher();
    DriftCatcher(const DriftCatcher&) = delete;
    DriftCatcher& operator=(const DriftCatcher&) = delete;

    // What the connection told, in order.
    const QStringList& reports() const { return m_reports; }

    // The connection's hook: to the innermost catcher, else a failure of
    // the running test.
    static void report(const QString& what);

private:
    DriftCatcher* m_previous = nullptr;
    QStringList m_reports;
};
