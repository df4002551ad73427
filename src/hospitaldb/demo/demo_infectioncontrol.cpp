// The demo hospital's death records and infection control: the precaution
// catalogue offered for a visit (one precaution retired), the precautions of
// two visits, a patient brought in dead on arrival, and the pharmacy and
// central-supply requests of the first visit (one waiting to be posted).
// Expects the precaution catalogue and the visits loaded.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

namespace hospitaldb {

void loadDemoInfectionControl(Connection& c)
{
    Transaction t(c);
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoPrecautions SET Status = 'A' WHERE Status IS NULL"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoPrecautions (PrecautionID, Precaution, Color, Status) VALUES "
                             "('6', 'REVERSE ISOLATION', ?, 'A'), ('7', 'STRICT ISOLATION', ?, 'I')"),
              {qlonglong(0xFFC0FF), qlonglong(0x80C0FF)});

    const RecordSet visits = c.open(QStringLiteral("SELECT IdNum, HospNum, AdmDate FROM PATIENT_DATA..tbOutPatient ORDER BY IdNum"));
    if (visits.RecordCount() < 5) {
        t.commit();
        return;
    }
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET PrecautionID = 2 WHERE IdNum = ?"), {visits.value(0, 0)});
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET PrecautionID = 4 WHERE IdNum = ?"), {visits.value(2, 0)});

    const QDateTime arrived = visits.value(4, 2).toDateTime();
    c.execute(QStringLiteral("INSERT INTO STATION..tbERDeathMaster (Hospnum, DeathType, DateTimeExpired, DateTimeReleased, "
                             "FuneralParlor, UserID) VALUES (?, 'D', ?, ?, ?, 'NURSE01')"),
              {visits.value(4, 1), arrived, arrived.addSecs(5 * 3600), QStringLiteral("ST. PETER FUNERAL HOMES, QUEZON AVE.")});

    const char* const requests[][3] = {{"PC", nullptr, nullptr}, {"CC", "1", nullptr}, {"PC", nullptr, "R"}};
    for (const auto& r : requests)
        c.execute(QStringLiteral("INSERT INTO INVENTORY..tbPharmaCommunication (idNum, RevenueID, isPosted, RecordStatus) VALUES (?, ?, ?, ?)"),
                  {visits.value(0, 0), QString::fromLatin1(r[0]), r[1] ? QVariant(1) : QVariant(),
                   r[2] ? QVariant(QString::fromLatin1(r[2])) : QVariant()});
    t.commit();
}

} // namespace hospitaldb
