#pragma once
// Scalar functions of the hospital's server that the program's SQL calls by
// name (STATION.DBO.fn_LabComputeAge(...)). Each has a C++ body, registered
// on every SQLite connection under the name the statement maps to, and the
// PostgreSQL statements that create it, run with the schema.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <deque>
#include <functional>

struct ServerFunction {
    QString name; // as the SQL calls it: "STATION.DBO.fn_LabComputeAge"
    int arguments = 0;
    std::function<QVariant(const QVariantList&)> body; // Null in, Null out as it chooses
    QStringList postgres; // CREATE OR REPLACE FUNCTION ... for the server
};

namespace serverfunctions {
void add(ServerFunction function);
// Stable: a registered function keeps its address.
const std::deque<ServerFunction>& all();
} // namespace serverfunctions
