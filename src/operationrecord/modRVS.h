#pragma once
// The relative value scale as the operation record and the case-rate order
// read it: one statement each on the shared connection, values bound.
#include <QString>
#include <QVariantList>

// A code's description and units (see below), read together.
struct RVSEntry {
    QString description;
    QString unit;
};
RVSEntry Get_RVSEntry(const QString& RVSCode);
// The description of a code: the insurer's procedure description, else the
// scale's own; upper-cased unless DisableAutoUCaseHBPS is on. "" for a code
// in neither table.
QString Get_RVSDescription(const QString& RVSCode);
// The relative value units of a code in the scale, as text; "" when the
// scale does not hold the code.
QString Get_RVSUnit(const QString& RVSCode);

namespace rvs {
// The text in capitals unless DisableAutoUCaseHBPS is on.
QString upper(const QString& text);
// The first column of the first row as text; "" for Null or no row.
QString firstText(const QString& sql, const QVariantList& params);
} // namespace rvs
