// Vital signs: a new entry and the monitoring board's marker of the latest
// set of an admission.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "hospitaldb/procedures/datetimearg.h"

#include <QDateTime>
#include <QRegularExpression>

using procedures::dateTimeArg;

namespace {

// How long a monitoring protocol waits before the next set is due; 0 for
// no protocol.
qint64 protocolSeconds(const QString& code)
{
    // toInt answers 0 for an empty or non-numeric code, so such a code ends in the default branch
    // and counts as no protocol. Blanks around the digit do no harm: " 3 " gives 7200 seconds.
    switch (code.trimmed().toInt()) {
    case 1:
        return 8 * 3600; // once every shift
    case 2:
        return 3600;
    case 3:
        return 2 * 3600;
    case 4:
        return 4 * 3600;
    case 5:
        return 15 * 60;
    case 6:
        return 30 * 60;
    default:
        return 0;
    }
}

// Adds the protocol's wait to `from`. With no protocol, or with a start that is null or does not
// convert to a valid date, it answers a null that is still typed as a date and time, so the column
// it is bound to receives NULL. For example, 08:00 with code "5" gives 08:15.
QVariant nextDue(const QVariant& from, const QString& code)
{
    const qint64 s = protocolSeconds(code);
    if (s == 0 || from.isNull() || !from.toDateTime().isValid())
        return QVariant(QMetaType(QMetaType::QDateTime));
    // addSecs carries over midnight: 22:00 with code "1" is due at 06:00 the next day.
    return from.toDateTime().addSecs(s);
}

// A reading must be a plain number within what a body can show; the
// window asks about unusual values, and the procedure keeps whatever
// reaches it some other way from storing words or nonsense. Empty is
// allowed (an incomplete set, where the department allows it).
void checkReading(const char* procedure, const QString& what, const QString& text, double low, double high)
{
    static const QRegularExpression plain(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return;
    // Both limits belong to the range: with a high of 50, "50" passes and "50.1" throws.
    if (!plain.match(t).hasMatch() || t.toDouble() < low || t.toDouble() > high)
        throw DbError(QStringLiteral("%1: the %2 '%3' is not a number from %4 to %5.")
                          .arg(QLatin1String(procedure), what, t)
                          .arg(low)
                          .arg(high));
}

// Blood pressure "systolic/diastolic", either part possibly empty; then the
// other readings, in the procedures' order.
void checkReadings(const char* procedure, const QString& bp, const QString& temperature, const QString& pulse,
                   const QString& respiration, const QString* oxygen)
{
    const QString b = bp.trimmed();
    if (!b.isEmpty()) {
        const qsizetype slash = b.indexOf(QLatin1Char('/'));
        // Exactly one slash is required, so "120" and "120/80/60" both throw. "120/" passes,
        // because the empty right part counts as a reading not taken.
        if (slash < 0 || b.indexOf(QLatin1Char('/'), slash + 1) >= 0)
            throw DbError(QStringLiteral("%1: the blood pressure '%2' is not written systolic/diastolic.")
                              .arg(QLatin1String(procedure), b));
        // Each part is trimmed again in checkReading, so "120 / 80" is accepted.
        checkReading(procedure, QStringLiteral("systolic pressure"), b.left(slash), 0, 400);
        checkReading(procedure, QStringLiteral("diastolic pressure"), b.mid(slash + 1), 0, 400);
    }
    checkReading(procedure, QStringLiteral("temperature"), temperature, 0, 50);
    checkReading(procedure, QStringLiteral("pulse rate"), pulse, 0, 400);
    checkReading(procedure, QStringLiteral("respiratory rate"), respiration, 0, 300);
    // A null pointer means the calling procedure has no oxygen argument, which differs from an
    // empty reading.
    if (oxygen)
        checkReading(procedure, QStringLiteral("oxygen saturation"), *oxygen, 0, 100);
}

} // namespace

// The lambdas read their arguments by position, in the order of the name list beside them. A name
// inserted in the middle of a list shifts the indexes after it.
REGISTER_PROCEDURES(station_vitalsigns)
{
    // Creates one entry; NInitial is the user passed seventh. Answers the
    // entry's new TransNum.
    procedures::add(QStringLiteral("STATION..Nurse_UpdateVitalSigns"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@TransDate"), QStringLiteral("@BP"),
                     QStringLiteral("@Temperature"), QStringLiteral("@PulseRate"), QStringLiteral("@RespRate"),
                     QStringLiteral("@NInitial"), QStringLiteral("@O2Sat"), QStringLiteral("@Protocol"),
                     QStringLiteral("@ProcItemID"), QStringLiteral("@Remarks"), QStringLiteral("@Remarks2")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        using procedures::text;
                        if (text(a, 0).trimmed().isEmpty())
                            throw DbError(QStringLiteral("Nurse_UpdateVitalSigns: the admission number is missing."));
                        const QString oxygen = text(a, 7);
                        // Runs before the INSERT, so a refused reading throws while nothing has
                        // been written.
                        checkReadings("Nurse_UpdateVitalSigns", text(a, 2), text(a, 3), text(a, 4), text(a, 5), &oxygen);
                        const QVariant taken = dateTimeArg(a, 1);
                        // The due time is worked out from @ProcItemID (index 9), while @Protocol
                        // (index 8) is just stored. The checks trim their own copies, so the texts
                        // are stored as they were passed. DateEncoded comes from the database
                        // clock, which is why fourteen columns have thirteen placeholders.
                        c.execute(QStringLiteral(
                                      "INSERT INTO STATION..TBNURSEVITALSIGNS (IDNUM, TRANSDATE, BP, TEMPERATURE, PULSERATE, "
                                      "RESPRATE, NInitial, O2Sat, Protocol, ProcItemID, Remarks, Remarks2, ScheduleTime, DateEncoded) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE())"),
                                  {text(a, 0), taken, text(a, 2), text(a, 3), text(a, 4), text(a, 5), text(a, 6),
                                   text(a, 7), text(a, 8), text(a, 9), text(a, 10), text(a, 11),
                                   nextDue(taken, text(a, 9))});
                        // Asked right after the INSERT and on the same connection, since it wants
                        // the last number made for that table.
                        const qlonglong id = c.lastInsertId(QStringLiteral("STATION..TBNURSEVITALSIGNS"));
                        return RecordSet({QStringLiteral("TransNum")}, {{QVariant(id)}});
                    });

    // Keeps the latest set of an admission for the monitoring board.
    procedures::add(QStringLiteral("STATION..sp_Update_MarkerForMonitor"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@BP"), QStringLiteral("@Temperature"),
                     QStringLiteral("@PulseRate"), QStringLiteral("@RespRate"), QStringLiteral("@UserID"),
                     QStringLiteral("@Protocol"), QStringLiteral("@ProcItemID"), QStringLiteral("@Status")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        using procedures::text;
                        const QString idNum = text(a, 0);
                        if (idNum.trimmed().isEmpty())
                            throw DbError(QStringLiteral("sp_Update_MarkerForMonitor: the admission number is missing."));
                        // The checks stand before the DELETE, so a refused reading leaves the
                        // admission's previous marker in place.
                        checkReadings("sp_Update_MarkerForMonitor", text(a, 1), text(a, 2), text(a, 3), text(a, 4), nullptr);
                        // The clock is read once, so MarkDate and NextDue start from the same
                        // moment: marked at 10:00 with code "2", the next set is due at 11:00.
                        const QVariant now = c.scalar(QStringLiteral("SELECT GETDATE()"));
                        const QVariant due = nextDue(now, text(a, 7));
                        // Removing the admission's earlier row first is what leaves the board with
                        // just the latest set.
                        c.execute(QStringLiteral("DELETE FROM STATION..tbNurseVitalSignsMonitor WHERE IdNum = ?"), {idNum});
                        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseVitalSignsMonitor (IdNum, BP, TEMPERATURE, PULSERATE, "
                                                 "RESPRATE, UserID, Protocol, ProcItemID, Status, MarkDate, NextDue) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                  {idNum, text(a, 1), text(a, 2), text(a, 3), text(a, 4), text(a, 5), text(a, 6),
                                   text(a, 7), text(a, 8), now, due});
                        return {};
                    });
}
