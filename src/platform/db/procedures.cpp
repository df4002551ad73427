#include "platform/db/procedures.h"
#include "platform/db/sqlmap.h"

#include <QHash>

namespace {

QHash<QString, ProcedureInfo>& registry()
{
    static QHash<QString, ProcedureInfo> r;
    return r;
}

} // namespace

namespace procedures {

void add(const QString& qualifiedName, const QStringList& parameters, ProcedureBody body)
{
    registry().insert(normaliseProcedureName(qualifiedName), ProcedureInfo{qualifiedName, parameters, std::move(body)});
}

const ProcedureInfo* find(const QString& qualifiedName)
{
    const auto it = registry().constFind(normaliseProcedureName(qualifiedName));
    return it == registry().constEnd() ? nullptr : &it.value();
}

} // namespace procedures
