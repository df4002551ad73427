// The department's report figures: the monthly statistics by procedure and
// the month of a date, as the report templates ask for them.
#include "hospitaldb/procedures/datetimearg.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/serverfunctions.h"

namespace {

QDate dateOf(const QVariant& v)
{
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // SQLite hands stored dates over as their ISO text.
    const QString t = v.toString().trimmed();
    const QDate iso = QDate::fromString(t.left(10), Qt::ISODate);
    if (iso.isValid())
        return iso;
    try {
        return vb::CDate(t).date();
    } catch (const std::exception&) {
        return QDate();
    }
}

} // namespace

REGISTER_PROCEDURES(station_reports2)
{
    // Gathers the completed operations of a period by procedure into
    // tbORMonthlyReport, replacing what an earlier run gathered for it.
    procedures::add(QStringLiteral("STATION..sp_Or_MonthlyReport"), {QStringLiteral("@DateFrom"), QStringLiteral("@DateTo")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QVariant from = procedures::dateTimeArg(a, 0), to = procedures::dateTimeArg(a, 1);
                        if (from.isNull() || to.isNull())
                            throw DbError(QStringLiteral("sp_Or_MonthlyReport: the period needs a first and a last day."));
                        const QDateTime first(from.toDateTime().date(), QTime(0, 0));
                        const QDateTime last(to.toDateTime().date(), QTime(0, 0));
                        Transaction t(c);
                        c.execute(QStringLiteral("DELETE FROM STATION..tbORMonthlyReport WHERE PeriodFrom = ? AND PeriodTo = ?"),
                                  {first, last});
                        c.execute(QStringLiteral("INSERT INTO STATION..tbORMonthlyReport (PeriodFrom, PeriodTo, ProcedureDesc, "
                                                 "Cases, Patients, Minutes, GatheredDate) "
                                                 "SELECT ?, ?, ISNULL(S.ProcedureDesc, ''), COUNT(*), COUNT(DISTINCT S.IdNum), "
                                                 "ISNULL(SUM(S.Length), 0), GETDATE() "
                                                 "FROM SCHEDULE..TBORSCHEDULEDETAILS S "
                                                 "WHERE S.RecordStatus = 'C' AND S.StartTime >= ? AND S.StartTime < ? "
                                                 "GROUP BY ISNULL(S.ProcedureDesc, '')"),
                                  {first, last, first, last.addDays(1)});
                        t.commit();
                        return RecordSet();
                    });

    // The month of a date as "yyyy-mm" text: a report of "the month of this
    // day" compares it on both sides.
    serverfunctions::add(ServerFunction{
        QStringLiteral("STATION.DBO.fn_MonthOf"), 1, [](const QVariantList& a) -> QVariant {
            const QDate d = dateOf(a.value(0));
            return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM"))) : QVariant();
        },
        {QStringLiteral("CREATE OR REPLACE FUNCTION station.fn_monthof(d timestamp) RETURNS text LANGUAGE sql IMMUTABLE "
                        "AS $$ select to_char(d, 'YYYY-MM') $$")}});
}
