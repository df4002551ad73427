#include "platform/db/procedures.h"
#include "platform/db/sqlmap.h"

#include <QHash>

#include <mutex>

namespace {

std::mutex gRegistryLock;

QHash<QString, ProcedureInfo>& registry()
{
    static QHash<QString, ProcedureInfo> r;
    return r;
}

} // namespace

namespace procedures {

void add(const QString& qualifiedName, const QStringList& parameters, ProcedureBody body)
{
    std::lock_guard<std::mutex> lock(gRegistryLock);
    registry().insert(normaliseProcedureName(qualifiedName), ProcedureInfo{qualifiedName, parameters, std::move(body)});
}

const ProcedureInfo* find(const QString& qualifiedName)
{
    std::lock_guard<std::mutex> lock(gRegistryLock);
    const auto it = registry().constFind(normaliseProcedureName(qualifiedName));
    return it == registry().constEnd() ? nullptr : &it.value();
}

std::optional<ProcedureInfo> lookup(const QString& qualifiedName)
{
    std::lock_guard<std::mutex> lock(gRegistryLock);
    const auto it = registry().constFind(normaliseProcedureName(qualifiedName));
    if (it == registry().constEnd())
        return std::nullopt;
    return it.value();
}

} // namespace procedures
