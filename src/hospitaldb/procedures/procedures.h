#pragma once

// One registration function per hospital database; each lives in its own file.
namespace hospitaldb {
void registerStationProcedures();
void registerPatientDataProcedures();
} // namespace hospitaldb
