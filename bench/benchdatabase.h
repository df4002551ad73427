#pragma once
// What every database benchmark starts with: an offscreen application and a
// fresh database holding the whole schema, empty. The database is the
// PostgreSQL one QUILLMERE_TEST_DATABASE names, or a file of its own.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

#include <QApplication>
#include <QTemporaryDir>

class BenchDatabase {
public:
    BenchDatabase()
    {
        const QString spec = qEnvironmentVariable("QUILLMERE_TEST_DATABASE");
        db().connect(spec.isEmpty() ? m_dir.filePath(QStringLiteral("bench.db")) : spec, true);
        hospitaldb::createSchema(db());
        hospitaldb::clearAllTables(db());
    }

    // Before the application is made: windows draw offscreen unless told otherwise.
    static void offscreenUnlessSet()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

private:
    QTemporaryDir m_dir;
};
