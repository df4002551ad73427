#pragma once
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class Connection;

// The hospital's stored procedures, written in C++ over the same connection.
// A body receives the values in the order the caller passed them (missing
// trailing values read as Null) and may write output values back into them.
using ProcedureBody = std::function<RecordSet(Connection&, QVariantList&)>;
// A procedure that is one plain read: its statement, built from the values.
using ProcedureRead = std::function<Connection::Read(const QVariantList&)>;

// A procedure that only reads: its statements, built from the values, and
// what it answers from their rows.
using ProcedureReads = std::function<QList<Connection::Read>(const QVariantList&)>;
using ProcedureRows = std::function<RecordSet(const QVariantList&, const QList<RecordSet>&)>;
struct ProcedureInfo {
    QString name; // as registered, e.g. "STATION..Nurse_GetExamAmount"
    QStringList parameters; // the parameter names, in order
    ProcedureBody body;
    ProcedureRead read; // set for a procedure that is one plain read
    ProcedureReads reads; // set for a procedure that only reads
};

namespace procedures {
// One call of a procedure with its values: one of several made together,
// or one a window step asks ahead (readsAhead) and then makes (call). A
// step names such a call by a function of its own that both use, so that
// the list and the call cannot drift apart.
struct Call {
    QString procedure;
    QVariantList params;
};
// Registers a procedure under its database-qualified name.
void add(const QString& qualifiedName, const QStringList& parameters, ProcedureBody body);
// Registers a procedure that is one plain read, which callTogether can send
// with other reads.
void addRead(const QString& qualifiedName, const QStringList& parameters, ProcedureRead read);
// Registers a procedure that only reads, its reads sent together; a window
// can ask for them ahead with its other reads (readsAhead, ReadAhead).
void addReads(const QString& qualifiedName, const QStringList& parameters, ProcedureReads reads, ProcedureRows rows);
// The read a procedure registered by addRead makes of the values, to be
// sent with other reads (Connection::openTogether); throws DbError for a
// procedure that is not one plain read.
Connection::Read readOf(const QString& procedure, const QVariantList& params = {});
// The reads a procedure registered by addRead or addReads makes of the
// values, for a window to ask ahead (ReadAhead); none for a procedure that
// writes or values it refuses: the call then runs, and fails, on its own.
QList<Connection::Read> readsAhead(const Call& call);
// Makes the call (Connection::call): a read the step asked ahead is
// answered from what came back.
inline RecordSet call(Connection& c, const Call& call) { return c.call(call.procedure, call.params); }
// Calls several procedures and answers their rows in order, as
// Connection::call would one after another; those that are plain reads go
// to the server together (Connection::openTogether).
QList<RecordSet> callTogether(Connection& c, const QList<Call>& calls);
// nullptr for a name nobody registered. The pointer is good until the name
// is registered again: for the window's thread, which does the registering.
const ProcedureInfo* find(const QString& qualifiedName);
// A copy of what is registered, safe on any thread (the polls call
// procedures off the window's thread); empty for an unknown name.
std::optional<ProcedureInfo> lookup(const QString& qualifiedName);
// The value at a position, Null when the caller passed fewer.
inline QVariant arg(const QVariantList& args, int i) { return i < args.size() ? args.at(i) : QVariant(); }
inline QString text(const QVariantList& args, int i)
{
    const QVariant v = arg(args, i);
    return v.isNull() ? QString() : v.toString();
}

struct Registrar {
    explicit Registrar(void (*fn)()) { fn(); }
};
} // namespace procedures

// Registers a group of procedures when the program starts:
//   REGISTER_PROCEDURES(station_vitalsigns) { procedures::add("STATION..X", {...}, body); }
#define REGISTER_PROCEDURES(group)                                                     \
    static void registerProcedures_##group();                                          \
    static const procedures::Registrar registrar_##group(&registerProcedures_##group); \
    static void registerProcedures_##group()
