// The perioperative nursing records: the saves of the checklists and forms,
// the hourly monitoring sheet's load and row save, and the server functions
// their windows and printouts use (the age text, a value of a multi-value
// list).
#include "hospitaldb/procedures/datetimearg.h"
#include "hospitaldb/procedures/recordargs.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/serverfunctions.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace {

using procedures::arg;
using procedures::text;

// Replaces the admission's row of a one-row-per-admission record.
void replaceRow(Connection& c, const QString& table, const QStringList& columns, QVariantList values)
{
    // The first value must be the admission number, because it is used both for this check and for
    // the delete. An empty list also ends in the error, as value(0) then gives an empty variant.
    const QString idNum = values.value(0).toString();
    if (idNum.trimmed().isEmpty())
        throw DbError(QStringLiteral("%1: the admission number is missing.").arg(table));
    // One question mark is made for each column, so the values must have the same count and order
    // as the columns. Transdate is not among them; the statement fills it from the database's
    // clock.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // The old row goes first, so that saving a form again leaves one row for the admission and not
    // two. Fields of the old row are not merged: whatever the new values leave empty is empty
    // afterwards.
    c.execute(QStringLiteral("DELETE FROM %1 WHERE IDNum = ?").arg(table), {idNum});
    // The table and column names are put in as text and come from this program's own lists, while
    // the field contents are bound.
    c.execute(QStringLiteral("INSERT INTO %1 (%2, Transdate) VALUES (%3, GETDATE())")
                  .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              values);
}

// The text of every field of a save's arguments, in the procedure's order.
template <class Args>
QVariantList textsOf(const Args& args)
{
    // Walking fields() gives the values in the same order as the column names that columnsOf takes
    // from that list, which replaceRow depends on. Each member is wrapped in a list of one because
    // text() reads an argument by its index.
    QVariantList out;
    for (const auto& f : Args::fields())
        out << text(QVariantList{args.*(f.member)}, 0);
    return out;
}

// A date given as a value, as "mm/dd/yyyy" text or as the database's own
// "yyyy-mm-dd[ hh:mm:ss]" text; invalid when it is none of these.
QDate dateOf(const QVariant& v)
{
    // A missing value gives an invalid date, which callers test with isValid().
    if (v.isNull() || !v.isValid())
        return {};
    // Values that are already dates are taken directly; going through text would make the result
    // depend on how the variant is written out.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    const QString s = v.toString().trimmed();
    // The pattern is tied to the start of the text but not to its end, so a time after the date is
    // ignored: "3/7/2024 10:15" gives 7 March 2024. One-digit months and days are accepted.
    static const QRegularExpression us(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4}))"));
    // Text with slashes is settled here. The month is the first group, and an impossible date such
    // as 13/01/2024 gives an invalid QDate and is not tried in the other form.
    if (const auto m = us.match(s); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    // The first ten characters hold the date, so "2024-03-07 10:15:00" is read as 2024-03-07 and
    // the time is dropped.
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

// The age on a day: whole years; under a year whole months and "M"; under
// a month days and "D". Null for a missing date or a day before the birth.
QVariant ageText(const QVariant& birth, const QVariant& on)
{
    // The SQL text registered for fn_LabComputeAge below works out the age by the same steps. A
    // change to one has to be made in the other, or the age would depend on where it is computed.
    const QDate b = dateOf(birth);
    const QDate d = dateOf(on);
    if (!b.isValid() || !d.isValid() || d < b)
        return QVariant();
    // The year difference is one too high until the birthday is reached. Born 20 May 2020 and seen
    // on 19 May 2024, the result is 2024 - 2020 - 1 = 3; a day later it is 4.
    const bool beforeBirthday = d.month() < b.month() || (d.month() == b.month() && d.day() < b.day());
    const int years = d.year() - b.year() - (beforeBirthday ? 1 : 0);
    if (years >= 1)
        return QString::number(years);
    // The month count works across a new year, and a month counts once its day is reached. Born 20
    // November 2023 and seen on 10 February 2024: 12 + 2 - 11 - 1 = 2, so "2M".
    const int months = (d.year() - b.year()) * 12 + d.month() - b.month() - (d.day() < b.day() ? 1 : 0);
    if (months >= 1)
        return QString::number(months) + QLatin1Char('M');
    // Reached when not even one month is complete. Born 10 February 2024 and seen on 5 March 2024
    // gives "24D", and the day of birth itself gives "0D".
    return QString::number(b.daysTo(d)) + QLatin1Char('D');
}

// The hour rows of a day that has none stored, from the start of the
// morning shift.
RecordSet emptyDay(const QStringList& names)
{
    QVector<QVector<QVariant>> rows;
    for (int h = 0; h < 24; ++h) {
        // The cells are filled with empty text and not with nulls. The names come from the day's
        // own query, so an empty day has the same columns as a stored one.
        QVector<QVariant> row(names.size(), QString());
        // The first column must be the time. The count starts at 7 and wraps at midnight: h = 0
        // gives 7:00 AM, h = 17 gives 12:00 AM and h = 23 gives 6:00 AM, so the rows after
        // midnight stand at the end of the sheet.
        row[0] = QTime((7 + h) % 24, 0).toString(QStringLiteral("h:mm AP"));
        rows << row;
    }
    return RecordSet(names, rows);
}

} // namespace

// The form saves turn their arguments into columns and values and hand them to replaceRow, which
// keeps one row for each admission. The monitoring sheet works differently: it holds many rows for
// a day, saved one at a time and loaded together. The three server functions at the end are
// registered twice over, as C++ code and as SQL text that creates the same function in the
// database, so the two forms must stay in step.
REGISTER_PROCEDURES(station_nursingrecords)
{
    // Saves the pre-operative checklist. Saving it again for the same admission replaces the
    // earlier one.
    procedures::add(QStringLiteral("STATION..Nurse_SavePreOp"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@Surgeon"), QStringLiteral("@Anesthesiologist"),
                     QStringLiteral("@TimeSched"), QStringLiteral("@DateSched"), QStringLiteral("@Operation"),
                     QStringLiteral("@Spiritual"), QStringLiteral("@ByWhom"), QStringLiteral("@YesNo"),
                     QStringLiteral("@Remarks"), QStringLiteral("@Medicine"), QStringLiteral("@Dose"),
                     QStringLiteral("@Time"), QStringLiteral("@Signs"), QStringLiteral("@UserID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The record's fields() list drives both the column names and the values,
                        // so the two stay matched without being written out here. All values are
                        // stored as text, the schedule's date and time included.
                        const auto r = recordargs::NursePreOp::fromParams(a);
                        replaceRow(c, QStringLiteral("STATION..tbNursePreOp"), recordargs::columnsOf(recordargs::NursePreOp::fields()),
                                   textsOf(r));
                        return RecordSet();
                    });

    // Saves the pre-anesthetic form by the same path as Nurse_SavePreOp, into its own table and
    // with its own field list.
    procedures::add(QStringLiteral("STATION..Nurse_PreAnes"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@Surgeon"), QStringLiteral("@Anesthesiologist"),
                     QStringLiteral("@TimeSched"), QStringLiteral("@DateSched"), QStringLiteral("@Operation"),
                     QStringLiteral("@PreOperative"), QStringLiteral("@YesNo"), QStringLiteral("@Remarks"),
                     QStringLiteral("@OtherBoxes"), QStringLiteral("@UserID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const auto r = recordargs::NursePreAnes::fromParams(a);
                        replaceRow(c, QStringLiteral("STATION..tbNursePreAnesthetic"),
                                   recordargs::columnsOf(recordargs::NursePreAnes::fields()), textsOf(r));
                        return RecordSet();
                    });

    // Saves the surgical safety checklist. Some of its fields are moments and not text, so it
    // builds its values itself and does not use textsOf.
    procedures::add(QStringLiteral("STATION..Nurse_SSC"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@SurgeonSignIn"), QStringLiteral("@AnesthesiologistSignIn"),
                     QStringLiteral("@NurseSignIn"), QStringLiteral("@SurgeonTimeOut"), QStringLiteral("@AnesthesiologistTimeOut"),
                     QStringLiteral("@NurseTimeOut"), QStringLiteral("@SurgeonSignOut"), QStringLiteral("@AnesthesiologistSignOut"),
                     QStringLiteral("@NurseSignOut"), QStringLiteral("@Operation"), QStringLiteral("@ChkBoxes"),
                     QStringLiteral("@SignIn"), QStringLiteral("@TimeOut"), QStringLiteral("@SignOut"), QStringLiteral("@UserID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const recordargs::SurgicalSafety r = recordargs::SurgicalSafety::fromParams(a);
                        QStringList columns;
                        QVariantList values;
                        // Columns and values are added in the same pass, which keeps their
                        // positions equal as replaceRow needs.
                        for (const auto& f : recordargs::SurgicalSafety::fields()) {
                            const QVariantList one{r.*(f.member)};
                            columns << QString::fromLatin1(f.column);
                            // A field marked dateTime is converted to a moment and the others to
                            // text. Both helpers read by index, hence the list of one made above.
                            values << (f.dateTime ? procedures::dateTimeArg(one, 0) : QVariant(text(one, 0)));
                        }
                        replaceRow(c, QStringLiteral("STATION..tbORSSC"), columns, values);
                        return RecordSet();
                    });

    // The moment not given arrives empty and is kept as 01/01/1900, which
    // the form reads as "not given".
    procedures::add(QStringLiteral("STATION..SaveLRForm"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@HospNum"), QStringLiteral("@Gravida"), QStringLiteral("@Para"),
                     QStringLiteral("@DTAdmittedLR"), QStringLiteral("@DTAdmittedDR"), QStringLiteral("@NotifiedBy"),
                     QStringLiteral("@ReceivedBy"), QStringLiteral("@UserID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        auto moment = [&](int i) {
                            const QVariant v = procedures::dateTimeArg(a, i);
                            return v.isNull() ? QVariant(QDateTime(QDate(1900, 1, 1), QTime(0, 0))) : v;
                        };
                        // The columns are written out by hand here, so the nine names and the nine
                        // values must be kept in the same order. The admission number comes first,
                        // as replaceRow requires.
                        replaceRow(c, QStringLiteral("STATION..tbLRForm"),
                                   {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("Gravida"),
                                    QStringLiteral("Para"), QStringLiteral("DTAdmittedLR"), QStringLiteral("DTAdmittedDR"),
                                    QStringLiteral("NotifiedBy"), QStringLiteral("ReceivedBy"), QStringLiteral("UserID")},
                                   {text(a, 0), text(a, 1), text(a, 2), text(a, 3), moment(4), moment(5), text(a, 6),
                                    text(a, 7), text(a, 8)});
                        return RecordSet();
                    });

    // The rows of a day in grid order: the time, the seven intake values, the
    // intake total's place, the five output values, the output total's place
    // and the remark. A day without rows gives its 24 empty hours.
    procedures::add(QStringLiteral("STATION..LoadHourlyMonitoringSheet"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@Date")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The day is bound as midnight because SaveHourlyMonitoringSheet stores it
                        // that way and the query compares with =. A time of day left in the
                        // argument would match no rows, and dateOf drops it.
                        const QVariant day = QDateTime(dateOf(arg(a, 1)), QTime(0, 0));
                        // The two totals are selected as empty text just to hold their places, so
                        // that the columns line up with the grid's sixteen. RowID gives the order
                        // of the rows; sorting by Time would move the hours after midnight away
                        // from the end of the shift day.
                        RecordSet rs = c.open(QStringLiteral(
                                                  "SELECT Time, MainlineLeft, MainlineRight, Drip1, Drip2, Drip3, Drip4, OralNGT, "
                                                  "'' AS IntakeTotal, Urine, NGT, Drain1, Drain2, Others, '' AS OutputTotal, Remarks "
                                                  "FROM STATION..tbHourlyMonitoringSheet WHERE IDnum = ? AND Date = ? ORDER BY RowID"),
                                              {text(a, 0), day});
                        // An empty result still knows its field names, and emptyDay builds its
                        // rows from them. These hours are made for display and are not written to
                        // the table.
                        return rs.RecordCount() > 0 ? rs : emptyDay(rs.FieldNames());
                    });

    // Adds one hour's row to the sheet. It does not go through replaceRow, whose delete by
    // admission number would remove the other hours and days of the same admission.
    procedures::add(QStringLiteral("Station..SaveHourlyMonitoringSheet"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@Date"), QStringLiteral("@Time"), QStringLiteral("@MainlineLeft"),
                     QStringLiteral("@MainlineRight"), QStringLiteral("@Drip1"), QStringLiteral("@Drip2"), QStringLiteral("@Drip3"),
                     QStringLiteral("@Drip4"), QStringLiteral("@OralNGT"), QStringLiteral("@Urine"), QStringLiteral("@NGT"),
                     QStringLiteral("@Drain1"), QStringLiteral("@Drain2"), QStringLiteral("@Others"), QStringLiteral("@Remarks"),
                     QStringLiteral("@UserID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const auto r = recordargs::HourlyMonitoringRow::fromParams(a);
                        // The date is read before anything is written, in any of the forms dateOf
                        // accepts, so one that cannot be read stops the save with the error below.
                        const QDate day = dateOf(r.Date);
                        if (r.IDnum.toString().trimmed().isEmpty() || !day.isValid())
                            throw DbError(QStringLiteral("SaveHourlyMonitoringSheet: the admission number or the date is missing."));
                        // The date is in second place in the record's fields, after the admission
                        // number, so index 1 is replaced by the moment at midnight. Left as text
                        // it might not equal the day that LoadHourlyMonitoringSheet looks for. If
                        // the field order changes, this index has to follow.
                        QVariantList values = textsOf(r);
                        values[1] = QDateTime(day, QTime(0, 0));
                        const QStringList columns = recordargs::columnsOf(recordargs::HourlyMonitoringRow::fields());
                        QStringList marks;
                        // As in replaceRow, there is one mark for each column, and Transdate is
                        // added outside the list from the database's clock.
                        for (qsizetype i = 0; i < columns.size(); ++i)
                            marks << QStringLiteral("?");
                        c.execute(QStringLiteral("INSERT INTO STATION..tbHourlyMonitoringSheet (%1, Transdate) VALUES (%2, GETDATE())")
                                      .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                  values);
                        return RecordSet();
                    });

    // The age text of a birth date on a day (see ageText above). The
    // server's version takes values or "mm/dd/yyyy" text for either date.
    serverfunctions::add(ServerFunction{
        QStringLiteral("STATION.DBO.fn_LabComputeAge"), 2, [](const QVariantList& a) { return ageText(a.value(0), a.value(1)); }, {QStringLiteral("CREATE OR REPLACE FUNCTION station.fn_labdate(p text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ "
                                                                                                                                                  "select case when p is null or btrim(p) = '' then null "
                                                                                                                                                  "when p ~ '^[0-9]{1,2}/[0-9]{1,2}/[0-9]{4}' then to_date(substring(p from '^[0-9]{1,2}/[0-9]{1,2}/[0-9]{4}'), 'MM/DD/YYYY')::timestamp "
                                                                                                                                                  "else p::timestamp end $$"),
                                                                                                                                   QStringLiteral("CREATE OR REPLACE FUNCTION station.fn_labcomputeage(b timestamp, d timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS $$ "
                                                                                                                                                  "select case when b is null or d is null or d::date < b::date then null "
                                                                                                                                                  "when extract(year from d)::int - extract(year from b)::int "
                                                                                                                                                  "- case when (extract(month from d), extract(day from d)) < (extract(month from b), extract(day from b)) then 1 else 0 end >= 1 "
                                                                                                                                                  "then (extract(year from d)::int - extract(year from b)::int "
                                                                                                                                                  "- case when (extract(month from d), extract(day from d)) < (extract(month from b), extract(day from b)) then 1 else 0 end)::text "
                                                                                                                                                  "when (extract(year from d)::int - extract(year from b)::int) * 12 + extract(month from d)::int - extract(month from b)::int "
                                                                                                                                                  "- case when extract(day from d) < extract(day from b) then 1 else 0 end >= 1 "
                                                                                                                                                  "then ((extract(year from d)::int - extract(year from b)::int) * 12 + extract(month from d)::int - extract(month from b)::int "
                                                                                                                                                  "- case when extract(day from d) < extract(day from b) then 1 else 0 end)::text || 'M' "
                                                                                                                                                  "else (d::date - b::date)::text || 'D' end $$"),
                                                                                                                                   QStringLiteral("CREATE OR REPLACE FUNCTION station.fn_labcomputeage(b text, d text) RETURNS text LANGUAGE sql IMMUTABLE "
                                                                                                                                                  "AS $$ select station.fn_labcomputeage(station.fn_labdate(b), station.fn_labdate(d)) $$"),
                                                                                                                                   QStringLiteral("CREATE OR REPLACE FUNCTION station.fn_labcomputeage(b text, d timestamp) RETURNS text LANGUAGE sql IMMUTABLE "
                                                                                                                                                  "AS $$ select station.fn_labcomputeage(station.fn_labdate(b), d) $$"),
                                                                                                                                   QStringLiteral("CREATE OR REPLACE FUNCTION station.fn_labcomputeage(b timestamp, d text) RETURNS text LANGUAGE sql IMMUTABLE "
                                                                                                                                                  "AS $$ select station.fn_labcomputeage(b, station.fn_labdate(d)) $$")}});

    // Value k (from 1) of a multi-value list; "" beyond its end. The
    // printouts read the checklists through it.
    serverfunctions::add(ServerFunction{
        QStringLiteral("STATION.DBO.fn_ListValue"), 2, [](const QVariantList& a) -> QVariant {
            // The text before the first ":;" is part 0 and is not handed out, so value 1 is what
            // follows the first separator. For ":;Y:;N" the parts are "", "Y" and "N": k = 1 gives
            // "Y" and k = 2 gives "N".
            const QStringList parts = a.value(0).toString().split(QStringLiteral(":;"));
            const int k = a.value(1).toInt();
            // A k of 0 or less, or one past the last part, gives empty text and not null. A k that
            // is not a number reads as 0 and ends the same way. The SQL form asks split_part for k
            // + 1 because that function counts from 1, while the list here counts from 0.
            return k >= 1 && k < parts.size() ? parts.at(k) : QString();
        },
        {QStringLiteral("CREATE OR REPLACE FUNCTION station.fn_listvalue(list text, k integer) RETURNS text LANGUAGE sql "
                        "IMMUTABLE AS $$ select case when k < 1 then '' else coalesce(split_part(list, ':;', k + 1), '') end $$")}});

    // A date as "mm/dd/yyyy" text, the form the printouts are given a day in.
    serverfunctions::add(ServerFunction{
        QStringLiteral("STATION.DBO.fn_DateText"), 1, [](const QVariantList& a) -> QVariant {
            // Reading through dateOf means that a date value and either text form give the same
            // result: "2024-03-07 10:15:00" and "3/7/2024" both become "03/07/2024".
            const QDate d = dateOf(a.value(0));
            // A missing or unreadable date gives null and not empty text. The text returned can
            // itself be read back by dateOf.
            return d.isValid() ? QVariant(d.toString(QStringLiteral("MM/dd/yyyy"))) : QVariant();
        },
        {QStringLiteral("CREATE OR REPLACE FUNCTION station.fn_datetext(d timestamp) RETURNS text LANGUAGE sql IMMUTABLE "
                        "AS $$ select to_char(d, 'MM/DD/YYYY') $$")}});
}
