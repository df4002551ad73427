#pragma once
class Connection;

namespace hospitaldb {

// Brings a schedule table of the first layout (doctors kept as SurgeonCode,
// CoSurgeon1Code, ... with their names stored beside them) to the layout of
// schedule.polls.sql: the codes move to DoctorID1, DoctorID2 and
// AsstSurgeon1..3, the stored names go into the row's Description, and the
// columns the table lacks are added. Every row is kept. A table already in
// the new layout is left as it is. Runs in one transaction.
void convertScheduleRowColumns(Connection& c);

} // namespace hospitaldb
