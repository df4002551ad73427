/*
 * Passes the connection's drift reports to the innermost living DriftCatcher, else fails the
 * running test, else prints a warning. The hook is installed during static initialisation;
 * catchers nest, so they must be destroyed in reverse order of creation.
 */
#include "support/readaheaddrift.h"
#include "platform/db/connection.h"

#include <QTest>

namespace {

DriftCatcher* gCatcher = nullptr;

const bool kDriftFails = [] {
    setReadAheadDriftHook(&DriftCatcher::report);
    return true;
}();

} // namespace

void DriftCatcher::report(const QString& what)
{
    if (gCatcher) {
        gCatcher->m_reports << what;
    } else if (QTest::currentTestFunction()) {
        QTest::qFail(qPrintable(QStringLiteral("Read-ahead drift: %1").arg(what)), __FILE__, __LINE__);
    } else {
        qWarning("Read-ahead drift: %s", qPrintable(what));
    }
}

DriftCatcher::DriftCatcher() : m_previous(gCatcher) { gCatcher = this; }

DriftCatcher::~DriftCatcher() { gCatcher = m_previous; }
