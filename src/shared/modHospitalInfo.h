#pragma once
// The hospital settings: the hospital's identity and its hospital-wide
// switches (globals in shared/globals.h), then the department switches.
#include "platform/db/connection.h"
#include "shared/globals.h"

// Copies the columns of PATIENT_DATA..tbHospitalInfo and
// STATION..tbNursing_Settings (first row of each) into their globals, then
// reloads gSettings. Never fails and never shows a message: a failed query,
// a missing column, a Null or a value that does not convert skips that step
// only. Most switches are cleared first; the hospital's identity texts, the
// two rates, the cut-off time and the two schedule-editing switches are not,
// and keep their previous value when their column gives nothing usable.
void Load_HospitalInfo();
// Its three reads, for a window that asks for them ahead with its own
// (ReadAhead).
QList<Connection::Read> hospitalInfoReads();
// The charge screen's switch read with them (ORDRMealDoctors of
// STATION..tbNursing_Settings): doctors' meals are asked on every
// operating-room line. False until read, or when it gives nothing usable.
bool DoctorsMealsSetting();
