// Vital signs: a new entry and the monitoring board's marker of the latest
// set of an admission.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "hospitaldb/procedures/datetimearg.h"

#include <QDateTime>

using procedures::dateTimeArg;

namespace {

// How long a monitoring protocol waits before the next set is due; 0 for
// no protocol.
qint64 protocolSeconds(const QString& code)
{
    switch (code.trimmed().toInt()) {
    case 1: return 8 * 3600; // once every shift
    case 2: return 3600;
    case 3: return 2 * 3600;
    case 4: return 4 * 3600;
    case 5: return 15 * 60;
    case 6: return 30 * 60;
    default: return 0;
    }
}

QVariant nextDue(const QVariant& from, const QString& code)
{
    const qint64 s = protocolSeconds(code);
    if (s == 0 || from.isNull() || !from.toDateTime().isValid())
        return QVariant(QMetaType(QMetaType::QDateTime));
    return from.toDateTime().addSecs(s);
}

} // namespace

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
                        const QVariant taken = dateTimeArg(a, 1);
                        c.execute(QStringLiteral(
                                      "INSERT INTO STATION..TBNURSEVITALSIGNS (IDNUM, TRANSDATE, BP, TEMPERATURE, PULSERATE, "
                                      "RESPRATE, NInitial, O2Sat, Protocol, ProcItemID, Remarks, Remarks2, ScheduleTime, DateEncoded) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE())"),
                                  {text(a, 0), taken, text(a, 2), text(a, 3), text(a, 4), text(a, 5), text(a, 6),
                                   text(a, 7), text(a, 8), text(a, 9), text(a, 10), text(a, 11),
                                   nextDue(taken, text(a, 9))});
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
                        const QVariant now = c.scalar(QStringLiteral("SELECT GETDATE()"));
                        const QVariant due = nextDue(now, text(a, 7));
                        c.execute(QStringLiteral("DELETE FROM STATION..tbNurseVitalSignsMonitor WHERE IdNum = ?"), {idNum});
                        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseVitalSignsMonitor (IdNum, BP, TEMPERATURE, PULSERATE, "
                                                 "RESPRATE, UserID, Protocol, ProcItemID, Status, MarkDate, NextDue) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                  {idNum, text(a, 1), text(a, 2), text(a, 3), text(a, 4), text(a, 5), text(a, 6),
                                   text(a, 7), text(a, 8), now, due});
                        return {};
                    });
}
