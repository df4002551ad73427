// STATION: the medicines an admission or visit takes home, as the discharge
// sheet's medication grid lists them.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

REGISTER_PROCEDURES(station_dischargemedications)
{
    // The rows of one admission in the order they were listed. The column
    // names are the grid's headings.
    procedures::add(QStringLiteral("STATION..LoadNurseMedications"), {QStringLiteral("@IDNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT Drug AS \"Drugs\", Dose AS \"Dose\", Frequency AS \"Frequency\","
                                                     " Duration AS \"Duration\", TimeA AS \"A\", TimeB AS \"P\", TimeC AS \"N\","
                                                     " Remarks AS \"Remarks\" FROM STATION..tbNurseDischargeMedications"
                                                     " WHERE IDNum = ? ORDER BY LineID"),
                                      {procedures::text(a, 0)});
                    });
}
