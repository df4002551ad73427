/*
 * Keeps one table for the whole program, from a normalised procedure name to the C++ code that
 * runs it and, for procedures that only read, to functions that build their statements without
 * running them. The registering functions fill it; lookup copies an entry out, so that the
 * procedure's code runs with the lock released. The statement builders let several reads go to the
 * server together.
 */
#include "platform/db/procedures.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlmap.h"

#include <QHash>

#include <mutex>

namespace {

// Constant-initialised, so it is usable even when a registrar in another source file runs before
// this file's own globals are set up.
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
    // An earlier entry under the same normalised name is replaced. The two empty members are how
    // readsAhead and callTogether recognise a procedure they must not treat as a read.
    registry().insert(normaliseProcedureName(qualifiedName), ProcedureInfo{qualifiedName, parameters, std::move(body), {}, {}});
}

void addRead(const QString& qualifiedName, const QStringList& parameters, ProcedureRead read)
{
    // Both lambdas hold their own copy of read, so it can still be moved into the entry below.
    ProcedureBody body = [read](Connection& c, QVariantList& a) {
        const Connection::Read r = read(a);
        return c.open(r.sql, r.params);
    };
    ProcedureReads reads = [read](const QVariantList& a) { return QList<Connection::Read>{read(a)}; };
    std::lock_guard<std::mutex> lock(gRegistryLock);
    registry().insert(normaliseProcedureName(qualifiedName),
                      ProcedureInfo{qualifiedName, parameters, std::move(body), std::move(read), std::move(reads)});
}

void addReads(const QString& qualifiedName, const QStringList& parameters, ProcedureReads reads, ProcedureRows rows)
{
    ProcedureBody body = [reads, rows](Connection& c, QVariantList& a) { return rows(a, c.openTogether(reads(a))); };
    std::lock_guard<std::mutex> lock(gRegistryLock);
    // The single read stays empty even if the list holds one statement, because rows still has to
    // shape the answer.
    registry().insert(normaliseProcedureName(qualifiedName), ProcedureInfo{qualifiedName, parameters, std::move(body), {}, std::move(reads)});
}

QList<Connection::Read> readsAhead(const Call& call)
{
    const std::optional<ProcedureInfo> p = lookup(call.procedure);
    if (!p || !p->reads)
        return {};
    try {
        return p->reads(call.params);
    } catch (const DbError&) {
        return {};
    }
}

Connection::Read readOf(const QString& procedure, const QVariantList& params)
{
    const std::optional<ProcedureInfo> p = lookup(procedure);
    if (!p || !p->read)
        throw DbError(QStringLiteral("The stored procedure '%1' is not one plain read.").arg(procedure));
    return p->read(params);
}

QList<RecordSet> callTogether(Connection& c, const QList<Call>& calls)
{
    QList<Connection::Read> reads;
    for (const Call& call : calls) {
        const std::optional<ProcedureInfo> p = lookup(call.procedure);
        if (!p || !p->read)
            break;
        reads << p->read(call.params);
    }
    // All or nothing: if the second of three calls is no plain read, the loop stops with 1 read
    // against 3 calls, and all three run singly in order.
    if (reads.size() == calls.size())
        return c.openTogether(reads);
    QList<RecordSet> answers;
    for (const Call& call : calls)
        answers << c.call(call.procedure, call.params);
    return answers;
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
    // The copy is made before the lock is released.
    return it.value();
}

} // namespace procedures
