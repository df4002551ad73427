#pragma once
class Connection;

namespace hospitaldb {

// Brings a schedule table of the first layout (doctors kept as SurgeonCode,
// CoSurgeon1Code, ... with their names stored beside them) to the layout of
// schedule.polls.sql: the codes move to DoctorID1, DoctorID2 and
// AsstSurgeon1..3, the stored names are written into the row's Description
// (and stay in their own columns), and the columns the table lacks are
// added. Every row is kept. A table already in the new layout is left as it
// is. Runs in one transaction; registered as the migration to version 2.
void convertScheduleRowColumns(Connection& c);

} // namespace hospitaldb
