// The diet that the discharge sheet with the medication grid keeps with the
// sheet's instructions.
#include "hospitaldb/migrations.h"

namespace {

void addDischargeDietColumn(Connection& c)
{
    hospitaldb::addColumn(c, QStringLiteral("STATION..tbNurseDischargeInstructions"), QStringLiteral("Diet TEXT"));
}

} // namespace

REGISTER_MIGRATION(100, "Discharge sheet: the patient's diet at home", addDischargeDietColumn);
