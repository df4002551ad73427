#include "platform/db/procedures.h"
#include "platform/db/sqlmap.h"

#include <QHash>
#include <mutex>

namespace {

QHash<QString, ProcedureInfo>& registry()
{
    static QHash<QString, ProcedureInfo> r;
    return r;
}

void ensureRegistered()
{
    static std::once_flag once;
    std::call_once(once, [] { registerHospitalProcedures(); });
}

} // namespace

namespace procedures {

void add(const QString& qualifiedName, const QStringList& parameters, ProcedureBody body)
{
    registry().insert(normaliseProcedureName(qualifiedName), ProcedureInfo{qualifiedName, parameters, std::move(body)});
}

const ProcedureInfo* find(const QString& qualifiedName)
{
    ensureRegistered();
    const auto it = registry().constFind(normaliseProcedureName(qualifiedName));
    return it == registry().constEnd() ? nullptr : &it.value();
}

} // namespace procedures
