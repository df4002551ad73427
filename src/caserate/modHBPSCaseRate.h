#pragma once
// Look-ups of the national insurer's relative value scale codes, used by the
// operation record and the case-rate discharge order.
#include <QString>

// The description of a code: the insurer's procedure description, else the
// scale's own; upper-cased unless DisableAutoUCaseHBPS is on. "" for a code
// in neither table. Errors reach the caller.
QString Get_RVSDescription(const QString& RVSCode);
// The relative value units of a code in the scale, as text; "" when the
// scale does not hold the code. Errors reach the caller.
QString Get_RVSUnit(const QString& RVSCode);
