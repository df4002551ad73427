// BUILD_FILE procedures of the holiday calendar.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

// Registers one procedure without arguments that takes the current day from the database server
// and returns at most one calendar row dated within it.
REGISTER_PROCEDURES(build_file_holidays)
{
    // Today's holiday by the server's date: its name and greeting, or no row.
    procedures::add(QStringLiteral("BUILD_FILE..Build_GetHolidayToday"), {},
                    [](Connection& c, QVariantList&) -> RecordSet {
                        const QDate today = c.open(QStringLiteral("select GETDATE() AS Tdate"))
                                                .Fields(QStringLiteral("Tdate"))
                                                .toDateTime()
                                                .date();
                        // The range is half-open, so a HolidayDate with a time of day still
                        // matches: for 15 March it runs from the 15th's start up to, not
                        // including, the 16th's. Of several, the earliest wins, then the lowest
                        // HolidayID.
                        return c.open(QStringLiteral("select HolidayName, HolidayGreeting from BUILD_FILE..tbHoliday "
                                                     "where HolidayDate >= ? and HolidayDate < ? "
                                                     "order by HolidayDate, HolidayID limit 1"),
                                      {today.startOfDay(), today.addDays(1).startOfDay()});
                    });
}
