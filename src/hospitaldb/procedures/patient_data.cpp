/*
 * Defines the patient data registration function, whose empty body registers nothing.
 */
#include "hospitaldb/procedures/procedures.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

namespace hospitaldb {

void registerPatientDataProcedures()
{
}

} // namespace hospitaldb
