// Pharmacy and central-supply requests: the kinds and routes of the demo
// items, an antibiotic class, two generics, the "as needed" dosage and the
// transcription counter.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

namespace hospitaldb {

// Items and the PRN dosage are matched by code, and the UPDATE statements create no rows, so the
// inventory items must be loaded before this runs.
void loadDemoPharmacy(Connection& c)
{
    // The prefix of the item code alone decides the kind: an item such as PH001 gets 20 and CS001
    // gets 21.
    c.execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET ItemKind = '20' WHERE ItemID LIKE 'PH%'"));
    c.execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET ItemKind = '21' WHERE ItemID LIKE 'CS%'"));
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvAntibioticClass (AntiBioticClassID, AntiBioticClass) VALUES ('CEPH', 'CEPHALOSPORIN')"));
    // Each row holds item code, route, antibiotic class, high-alert flag and refrigerated flag.
    // The code is bound last because the WHERE clause ends the statement; PH003, for example, gets
    // route EPI with both flags 1.
    const char* const items[][5] = {{"PH001", "IV", "CEPH", "0", "0"}, {"PH002", "IM", "", "1", "0"}, {"PH003", "EPI", "", "1", "1"}};
    for (const auto& i : items)
        c.execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET Route = ?, AntiBioticClassID = ?, HighAlert = ?, Refrigerated = ? "
                                 "WHERE ItemID = ?"),
                  {QString::fromLatin1(i[1]), QString::fromLatin1(i[2]), QString::fromLatin1(i[3]).toInt(), QString::fromLatin1(i[4]).toInt(),
                   QString::fromLatin1(i[0])});
    // loadDemoReceivables later links PH001 to G0001 and PH002 to G0002, so these codes must stay
    // in step with it.
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvGeneric (GenericID, GenericName, ClassificationName) VALUES "
                             "('G0001', 'CEFAZOLIN SODIUM', 'ANTIBIOTIC'), ('G0002', 'TRAMADOL HYDROCHLORIDE', 'ANALGESIC')"));
    // PRN may already be among the dosages, so it is added only when the count is zero.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoDosage WHERE DosageID = 'PRN'")).toInt() == 0)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Dosage, Frequency) VALUES ('PRN', 'AS NEEDED', '1')"));
    c.execute(QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (1000, 1)"));
}

} // namespace hospitaldb
