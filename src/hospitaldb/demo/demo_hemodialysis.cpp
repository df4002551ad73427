// The demo hospital's hemodialysis unit: its dialyzers and kinds of
// vascular access (one of each retired), and the operating room's
// notifications: one still pending, one revoked.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QDateTime>

namespace hospitaldb {

// Loads the two look-up tables first, then up to two notices that refer to their entries by
// literal text: DZ03 and DZ02 by ID, the access type by its description. Renaming an entry means
// changing the notices as well.
void loadDemoHemodialysis(Connection& c)
{
    // loadDemoExams calls this function while its own Transaction is still open, so this one
    // begins and commits inside the caller's.
    Transaction t(c);
    const struct {
        const char* id;
        const char* description;
        // 1 for a dialyzer in use, 0 for the retired one, DZ07.
        int status;
    } dialyzers[] = {
        {"DZ01", "LOW-FLUX 1.3 M2", 1},
        {"DZ02", "LOW-FLUX 1.6 M2", 1},
        {"DZ03", "HIGH-FLUX 1.8 M2", 1},
        {"DZ04", "HIGH-FLUX 2.1 M2", 1},
        {"DZ05", "PEDIATRIC 0.8 M2", 1},
        {"DZ06", "HEMODIAFILTER 1.9 M2", 1},
        {"DZ07", "LOW-FLUX 1.0 M2 (OLD STOCK)", 0},
    };
    for (const auto& d : dialyzers)
        c.execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemoDialyzer (DialyzerID, Description, Status) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(d.id), QString::fromLatin1(d.description), d.status});

    // Numbered past 9, so the list shows them by number, not by text.
    const struct {
        // Kept and bound as text; compared as text, "10" would sort before "2".
        const char* id;
        const char* description;
        int status;
    } accesses[] = {
        {"1", "ARTERIOVENOUS FISTULA", 1},
        {"2", "ARTERIOVENOUS GRAFT", 1},
        {"3", "TUNNELED CUFFED CATHETER", 1},
        {"4", "TEMPORARY CATHETER, INTERNAL JUGULAR", 1},
        {"5", "TEMPORARY CATHETER, FEMORAL", 1},
        {"6", "TEMPORARY CATHETER, SUBCLAVIAN", 0},
        {"10", "OTHERS (SEE INSTRUCTIONS)", 1},
    };
    // The notices below store an access by its description, not by this ID.
    for (const auto& a : accesses)
        c.execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemoAccess (AccessID, Description, STATUS) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(a.id), QString::fromLatin1(a.description), a.status});

    // Two admitted patients, leaving the first ones free for a new notice.
    const RecordSet rs = c.open(QStringLiteral("SELECT P.IdNum, P.HospNum, P.RoomID, R.StationID FROM PATIENT_DATA..tbPatient P "
                                               "LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                                               "WHERE P.DcrDate IS NULL ORDER BY P.IdNum LIMIT 2 OFFSET 3"));
    const QDateTime now = Clock::now();
    // Nine in the morning of the next calendar day, whatever the time now; only the pending notice
    // uses it.
    const QDateTime tomorrow = QDateTime(now.date().addDays(1), QTime(9, 0));
    int n = 0;
    // The query skips three admitted patients and takes at most two. Five admitted patients give
    // both notices, four give only the pending one, and three or fewer give none. The left join
    // keeps a patient whose room is not in the room table, with a null station.
    for (const auto& row : rs.rows()) {
        // The comparison uses n before it is raised, so the first row is pending and the second is
        // revoked.
        const bool pending = n++ == 0;
        // StationID is the fixed requesting station 'OR', while WardNo takes the station of the
        // patient's room and RoomNo the room itself. The pending notice was made 2 hours ago and
        // has an empty RecordStatus and a null RevokeDate. The revoked one was made 26 hours ago
        // for a session 1 hour ago and withdrawn 20 hours ago, so 19 hours before the session.
        c.execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemo_Communication (HospNum, IdNum, Transdate, StationID, WardNo, RoomNo, "
                                 "Classification, HemoDate, Duration, AccessType, DialyzerID, ConsultantID, ResidentID, Diagnosis, "
                                 "Dialyzate, Heparin, Others, ProtamineSulfate, TransactionType, PatientType, Treatment, PriorityLevel, "
                                 "BFR, DFR, RequestedBy, RecordStatus, RevokeDate) "
                                 "VALUES (?, ?, ?, 'OR', ?, ?, 'P', ?, ?, ?, ?, 'D005', '', ?, ?, ?, ?, ?, '1', 'I', ?, ?, ?, ?, 'NURSE01', ?, ?)"),
                  {row.at(1), row.at(0), now.addSecs(pending ? -2 * 3600 : -26 * 3600), row.at(3), row.at(2),
                   pending ? tomorrow : now.addSecs(-3600), pending ? QStringLiteral("4") : QStringLiteral("3"),
                   pending ? QStringLiteral("ARTERIOVENOUS FISTULA") : QStringLiteral("TEMPORARY CATHETER, FEMORAL"),
                   pending ? QStringLiteral("DZ03") : QStringLiteral("DZ02"),
                   pending ? QStringLiteral("CHRONIC KIDNEY DISEASE, STAGE 5; POST-OPERATIVE DAY 1")
                           : QStringLiteral("ACUTE KIDNEY INJURY, POST-OPERATIVE"),
                   QStringLiteral("Bicarb"), pending ? QStringLiteral("LMWH/dose") : QStringLiteral("NSS flushing/dose"),
                   pending ? QStringLiteral("Fresh post-op: no heparin within 6 hours of surgery. On 2 L oxygen by nasal cannula.")
                           : QString(),
                   QStringLiteral("None"), pending ? QStringLiteral("0") : QStringLiteral("2"),
                   pending ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("300"), QStringLiteral("500"),
                   pending ? QStringLiteral("") : QStringLiteral("R"), pending ? QVariant() : QVariant(now.addSecs(-20 * 3600))});
    }
    // Must follow the notices as well as the look-ups, since all of them belong to this
    // transaction.
    t.commit();
}

} // namespace hospitaldb
