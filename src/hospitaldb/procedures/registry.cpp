#include "hospitaldb/procedures/procedures.h"
#include "platform/db/procedures.h"

// Every database's procedure file registers its bodies here.
void registerHospitalProcedures()
{
    hospitaldb::registerStationProcedures();
    hospitaldb::registerPatientDataProcedures();
}
