// The columns the result views and the panic-value list added to existing
// tables.
#include "hospitaldb/migrations.h"

namespace {

void addResultColumns(Connection& c)
{
    using hospitaldb::addColumn;
    addColumn(c, QStringLiteral("LABORATORY..tbLabResults"), QStringLiteral("LabExamID VARCHAR(20)"));
    addColumn(c, QStringLiteral("LABORATORY..tbLabResults"), QStringLiteral("Reference VARCHAR(20)"));
    for (const char* column : {"RequestNum VARCHAR(20)", "ReferenceNum VARCHAR(20)", "PanicValue VARCHAR(50)", "Unit VARCHAR(30)"})
        addColumn(c, QStringLiteral("STATION..tbNursePanicValues"), QString::fromLatin1(column));
}

} // namespace

REGISTER_MIGRATION(35, "Results: laboratory exam code and charge slip, panic-value request, limit and unit", addResultColumns);
