// The catalogues' fixed-rate flag goes by the hospital's own column name,
// FixRate: the operation record's question whether an item is fixed-rate
// asks for it by that name. A rename keeps every item's flag in place.
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "platform/db/connection.h"

namespace {

void renameFixRate(Connection& c)
{
    for (const char* table : {"BUILD_FILE..tbCoLabExam", "BUILD_FILE..tbCoXrayExam", "BUILD_FILE..tbCoUltraExam", "BUILD_FILE..tbCoOtherRevenue",
                              "BUILD_FILE..tbCoCTExam", "BUILD_FILE..tbCoHSExam", "BUILD_FILE..tbCoNucExam", "BUILD_FILE..tbCoPTExam",
                              "BUILD_FILE..tbCoRtsExam"}) {
        const QString name = QString::fromLatin1(table);
        // A table created after the rename has the new name already.
        if (!hospitaldb::hasColumn(c, name, QStringLiteral("FixedRate")) || hospitaldb::hasColumn(c, name, QStringLiteral("FixRate")))
            continue;
        c.execute(hospitaldb::toDialect(QStringLiteral("ALTER TABLE %1 RENAME COLUMN FixedRate TO FixRate").arg(name), int(c.engine())));
    }
}

} // namespace

REGISTER_MIGRATION(187, "Catalogues: the fixed-rate flag is named FixRate", renameFixRate);
