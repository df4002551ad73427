// The hemodialysis unit's notifications as the wards and the operating room
// send, list and revoke them.
#include "hospitaldb/procedures/datetimearg.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/vb/vb.h"

namespace {

using procedures::dateTimeArg;
using procedures::text;

// Stores, lists and withdraws treatment notifications in one table, where a blank or Null
// RecordStatus means pending. Saving checks the arguments, looks for a pending row of the same
// admission and then inserts one; listing reads a station's pending rows and hands out their
// RequestID; revoking takes that number and marks the row "R". The enumerators are positions in
// the saving procedure's argument list, so both must keep the same order.
enum SaveArg {
    aHospNum,
    aIdNum,
    aTransdate,
    aWard,
    aRoom,
    aClassification,
    aHemoDate,
    aDuration,
    aAccess,
    aDialyzer,
    aConsultant,
    aResident,
    aDiagnosis,
    aDialyzate,
    aHeparin,
    aOthers,
    aProtamine,
    aTransaction,
    aPatientType,
    aTreatment,
    aPriority,
    aBFR,
    aDFR,
    aUser,
    aStation,
    kSaveArgs
};

} // namespace

REGISTER_PROCEDURES(hemodialysis_notification)
{
    // One notification, pending until the unit processes it or the sender
    // revokes it. The station that sent it (last argument) is the one whose
    // list shows it; without one, the patient's ward. An admission has at
    // most one pending notification: a second one is refused even when two
    // workstations send at the same moment.
    procedures::add(QStringLiteral("HEMODIALYSIS..sp_Save_Hemodialysis_Request"),
                    {QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@Transdate"), QStringLiteral("@WardNo"),
                     QStringLiteral("@RoomNo"), QStringLiteral("@Classification"), QStringLiteral("@HemoDate"),
                     QStringLiteral("@Duration"), QStringLiteral("@AccessType"), QStringLiteral("@DialyzerID"),
                     QStringLiteral("@ConsultantID"), QStringLiteral("@ResidentID"), QStringLiteral("@Diagnosis"),
                     QStringLiteral("@Dialyzate"), QStringLiteral("@Heparin"), QStringLiteral("@Others"),
                     QStringLiteral("@ProtamineSulfate"), QStringLiteral("@TransactionType"), QStringLiteral("@PatientType"),
                     QStringLiteral("@Treatment"), QStringLiteral("@PriorityLevel"), QStringLiteral("@BFR"), QStringLiteral("@DFR"),
                     QStringLiteral("@UserID"), QStringLiteral("@StationID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString idNum = text(a, aIdNum).trimmed();
                        // Both numbers must hold more than blanks; this is settled before the
                        // database is touched.
                        if (idNum.isEmpty() || text(a, aHospNum).trimmed().isEmpty())
                            throw DbError(QStringLiteral("A hemodialysis notification needs the patient's hospital and admission numbers."));
                        // A blank treatment date comes back as Null and is refused just below;
                        // text that is no date makes dateTimeArg throw its own message.
                        const QVariant hemoDate = dateTimeArg(a, aHemoDate);
                        if (hemoDate.isNull())
                            throw DbError(QStringLiteral("A hemodialysis notification needs the date and time of the treatment."));
                        QString station = text(a, aStation).trimmed();
                        // The fallback matters because the list selects by StationID alone. If the
                        // ward is blank too, the row is stored with an empty station.
                        if (station.isEmpty())
                            station = text(a, aWard).trimmed();
                        // A missing sending time is allowed here and filled from the server's
                        // clock at the insert. It is read before the transaction opens, so an
                        // invalid date fails without starting one.
                        const QVariant sent = dateTimeArg(a, aTransdate);

                        // The look for a pending row and the insert belong to one transaction; a
                        // refusal in between leaves by exception and never reaches the commit.
                        Transaction t(c);
                        // Both forms of pending, Null and blank, must be matched here, as in the
                        // list and the revocation. A revoked row carries "R" and so does not block
                        // a new notification for the admission.
                        const RecordSet pending = c.open(QStringLiteral("SELECT Transdate FROM HEMODIALYSIS..tbHemo_Communication "
                                                                        "WHERE IdNum = ? AND ISNULL(RecordStatus,'') = ''"),
                                                         {idNum});
                        if (!pending.Eof()) {
                            const Field at = pending.Fields(QStringLiteral("Transdate"));
                            const QDateTime when = at.toDateTime();
                            // The message gives the stored sending time, or the column's raw text
                            // when it cannot be read as a date and time.
                            throw DbError(QStringLiteral("A notification was previously sent to HEMODIALYSIS at ")
                                          + (when.isValid() ? vb::CStr(when) : at.toString()).trimmed()
                                          + QStringLiteral("  and it is Pending."));
                        }
                        // The values follow this column list, not the argument order: the station
                        // goes in fourth, before ward and room, though it is the last argument.
                        // RecordStatus is written as blank, which makes the row pending.
                        c.execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemo_Communication (HospNum, IdNum, Transdate, StationID, "
                                                 "WardNo, RoomNo, Classification, HemoDate, Duration, AccessType, DialyzerID, "
                                                 "ConsultantID, ResidentID, Diagnosis, Dialyzate, Heparin, Others, ProtamineSulfate, "
                                                 "TransactionType, PatientType, Treatment, PriorityLevel, BFR, DFR, RequestedBy, "
                                                 "RecordStatus) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                 "?, ?, ?, ?, '')"),
                                  {text(a, aHospNum).trimmed(), idNum, sent.isNull() ? c.scalar(QStringLiteral("SELECT GETDATE()")) : sent,
                                   station, text(a, aWard), text(a, aRoom), text(a, aClassification), hemoDate, text(a, aDuration),
                                   text(a, aAccess), text(a, aDialyzer), text(a, aConsultant), text(a, aResident),
                                   text(a, aDiagnosis), text(a, aDialyzate), text(a, aHeparin), text(a, aOthers),
                                   text(a, aProtamine), text(a, aTransaction), text(a, aPatientType), text(a, aTreatment),
                                   text(a, aPriority), text(a, aBFR), text(a, aDFR), text(a, aUser)});
                        t.commit();
                        return RecordSet();
                    });

    // The station's pending notifications, the oldest first. The second
    // column is the key the revocation takes.
    procedures::add(QStringLiteral("HEMODIALYSIS..sp_Get_Hemodialysis_Request"), {QStringLiteral("@StationID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The left join keeps a notification whose patient has no master record.
                        // Each name part is guarded against Null, since joining text with a Null
                        // would lose the whole name; without a middle name, "Cruz" and "Ana" give
                        // "Cruz, Ana" once the trailing blank is trimmed.
                        RecordSet rs = c.open(
                            QStringLiteral("SELECT H.HospNum, H.RequestID, "
                                           "TRIM(ISNULL(M.LastName,'') || ', ' || ISNULL(M.FirstName,'') || ' ' || ISNULL(M.MiddleName,'')) "
                                           "AS PatientName, H.HemoDate, H.AccessType, H.Duration, H.RoomNo, H.Transdate, H.RequestedBy, "
                                           "H.PriorityLevel FROM HEMODIALYSIS..tbHemo_Communication H "
                                           "LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = H.HospNum "
                                           "WHERE H.StationID = ? AND ISNULL(H.RecordStatus,'') = '' ORDER BY H.Transdate, H.RequestID"),
                            {text(a, 0).trimmed()});
                        // The record set is captured by reference, so both helpers read whichever
                        // row the loop below has reached.
                        auto field = [&rs](const char* name) { return rs.Fields(QString::fromLatin1(name)); };
                        auto when = [&field](const char* name) {
                            const QDateTime d = field(name).toDateTime();
                            // A missing or unreadable date becomes an empty value instead of an
                            // invalid date-time.
                            return d.isValid() ? QVariant(d) : QVariant();
                        };
                        QVector<QVector<QVariant>> rows;
                        for (; !rs.Eof(); rs.MoveNext()) {
                            bool known = false;
                            // The flag is needed because a failed conversion also yields 0, which
                            // is a real level. Levels 0, 1 and 2 show as A, B and C; blank text, 3
                            // or -1 leave the priority empty.
                            const int level = field("PriorityLevel").toString().trimmed().toInt(&known);
                            const QString priority = known && level >= 0 && level <= 2 ? QString(QChar(u'A' + level)) : QString();
                            // The cells must stand in the order of the headings given below, which
                            // differs from the order of the query's columns.
                            rows.append({field("HospNum").toString(), QString::number(field("RequestID").toLongLong()),
                                         field("PatientName").toString(), when("HemoDate"), field("AccessType").toString(),
                                         field("Duration").toString(), field("RoomNo").toString(), when("Transdate"),
                                         field("RequestedBy").toString(), priority});
                        }
                        return RecordSet({QStringLiteral("Hospital #"), QStringLiteral("Request #"), QStringLiteral("Patient Name"),
                                          QStringLiteral("Hemodialysis Date"), QStringLiteral("Type of Access"), QStringLiteral("Duration"),
                                          QStringLiteral("Room"), QStringLiteral("Date Requested"), QStringLiteral("Requested By"),
                                          QStringLiteral("Priority")},
                                         rows);
                    });

    // Withdraws a pending notification. One the unit has processed, or that
    // was revoked already, is refused: the unit may be under way.
    procedures::add(QStringLiteral("HEMODIALYSIS..sp_Revoke_Hemodialysis_Request"), {QStringLiteral("@RequestID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        bool ok = false;
                        // The whole text must be a number: "12a" or a blank is refused here, where
                        // the conversion would otherwise pass on 0 as the key.
                        const qlonglong id = text(a, 0).trimmed().toLongLong(&ok);
                        if (!ok)
                            throw DbError(QStringLiteral("There is no hemodialysis notification %1.").arg(text(a, 0).trimmed()));
                        // The pending test is part of the update itself, so no separate read can
                        // go stale before the change. The row is kept and only marked.
                        const int changed = c.execute(QStringLiteral("UPDATE HEMODIALYSIS..tbHemo_Communication SET RecordStatus = 'R', "
                                                                     "RevokeDate = GETDATE() WHERE RequestID = ? AND ISNULL(RecordStatus,'') = ''"),
                                                      {id});
                        // No row changed means the notification is no longer pending or the number
                        // does not exist; both get the same message.
                        if (changed == 0)
                            throw DbError(QStringLiteral("The hemodialysis notification %1 is no longer pending.").arg(id));
                        return RecordSet();
                    });
}
