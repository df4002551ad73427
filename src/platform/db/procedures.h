#pragma once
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

struct ProcedureInfo {
    QString name; // as registered, e.g. "STATION..Nurse_GetExamAmount"
    QStringList parameters; // the parameter names, in order
    ProcedureBody body;
};

namespace procedures {
// Registers a procedure under its database-qualified name.
void add(const QString& qualifiedName, const QStringList& parameters, ProcedureBody body);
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
