// What the request-form reprints show in the demo hospital: the processed
// laboratory requests of the first admitted patients posted under charge
// slips (with their bill lines), and a few pharmacy and central-supply
// requests of the first admitted patient sent in separate saves.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QDateTime>

namespace hospitaldb {

// Works on rows loaded earlier: it puts existing laboratory requests under charge slips, then adds
// four new requests for the first admitted patient. Without such requests or without an admitted
// patient, the part concerned is skipped.
void loadDemoExamReprints(Connection& c)
{
    // Covers both parts. There are two ways out of the function, and each has to commit.
    Transaction t(c);
    // One charge slip per admission for its processed laboratory requests.
    const RecordSet lab = c.open(QStringLiteral("SELECT RequestNum, IDNum, ItemID, Amount, ProcessDate, ProcessBy "
                                                "FROM STATION..tbNurseCommunicationFile WHERE RevenueID = 'LB' AND RecordStatus = 'X' "
                                                "ORDER BY IDNum, LineID"));
    // These carry the current admission and its slip from one row to the next. That works because
    // the query sorts by IDNum, which keeps the rows of one admission together.
    QString lastId, slip;
    // Serves both as the running slip number and, after the loop, as the last value stored in the
    // CHARGE counter.
    int slips = 0;
    for (const auto& row : lab.rows()) {
        const QString idNum = row.at(1).toString();
        // A new slip starts only when the admission changes. Rows for admissions A, A, B get
        // LB00000001, LB00000001 and LB00000002.
        if (idNum != lastId) {
            slip = QStringLiteral("LB%1").arg(++slips, 8, 10, QLatin1Char('0'));
            lastId = idNum;
        }
        // The same slip number goes to the request, its log book entry and its bill line, which
        // ties the three together.
        c.execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET ReferenceNum = ?, SectionID = 'HE', TransplantID = '0', "
                                 "DialysisID = '0' WHERE RequestNum = ?"),
                  {slip, row.at(0)});
        c.execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET ReferenceNum = ? WHERE RequestNum = ?"), {slip, row.at(0)});
        // The bill line takes its amount, date and user from the request's Amount, ProcessDate and
        // ProcessBy; the quantity is fixed at 1.
        c.execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID) "
                                 "VALUES (?, ?, 'LB', ?, 1, ?, ?, ?)"),
                  {idNum, slip, row.at(2), row.at(3), row.at(4), row.at(5)});
    }
    if (slips > 0) {
        // Updates first and inserts only when no row was changed, so the counter need not exist
        // beforehand.
        if (c.execute(QStringLiteral("UPDATE STATION..tbNurseCounters SET LastValue = ? WHERE CounterName = 'CHARGE'"), {slips}) == 0)
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseCounters (CounterName, LastValue) VALUES ('CHARGE', ?)"), {slips});
    }

    // Medicines and supplies asked for in three saves of the first patient.
    const RecordSet first = c.open(QStringLiteral("SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                                  "ORDER BY IdNum LIMIT 1"));
    if (first.Eof()) {
        // The charge slips written above must still be committed when nobody is admitted.
        t.commit();
        return;
    }
    const QString idNum = first.Fields(QStringLiteral("IdNum")).toString();
    const QString hospNum = first.Fields(QStringLiteral("HospNum")).toString();
    const QDateTime now = Clock::now();
    const QDateTime saves[] = {now.addSecs(-26 * 3600), now.addSecs(-5 * 3600), now.addSecs(-4 * 3600)};
    struct Line {
        // Index into saves, so it must stay between 0 and 2. Lines with the same index get the
        // same RequestDate.
        int save;
        const char* revenue;
        const char* item;
        const char* name;
        const char* dosage;
        double qty;
        double amount;
        const char* status;
    };
    const Line lines[] = {
        {0, "PH", "PH001", "CEFAZOLIN 1 G VIAL", "TID", 3, 1050, "P"},
        {0, "PH", "PH002", "TRAMADOL 50 MG/ML AMPULE", "BID", 2, 240, "P"},
        {1, "PH", "PH003", "BUPIVACAINE 0.5% 10 ML VIAL", "STAT", 1, 480, ""},
        {2, "CS", "CS001", "SURGICAL GLOVES SIZE 7 PAIR", "", 4, 180, ""},
    };
    // Numbering continues from the stored counter, or from 0 if there is none. A last value of 41
    // gives 00000042 to 00000045.
    qlonglong number = c.scalar(QStringLiteral("SELECT ISNULL(MAX(LastValue), 0) FROM STATION..tbNurseCounters WHERE CounterName = 'REQUEST'"))
                           .toLongLong();
    for (const Line& l : lines) {
        const QString requestNum = QString::number(++number).rightJustified(8, QLatin1Char('0'));
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, PatientType, RevenueID, ItemID, "
                                 "Description, Quantity, Amount, Dosage, StationID, UserID, RequestDate, RecordStatus, Stat, Remarks) "
                                 "VALUES (?, ?, ?, 'I', ?, ?, ?, ?, ?, ?, 'OR', 'NURSE01', ?, ?, 'N', '')"),
                  {requestNum, hospNum, idNum, QString::fromLatin1(l.revenue), QString::fromLatin1(l.item), QString::fromLatin1(l.name),
                   l.qty, l.amount, QString::fromLatin1(l.dosage), saves[l.save], QString::fromLatin1(l.status)});
    }
    // Stores the last number used, so that the next request does not repeat one of these.
    c.execute(QStringLiteral("UPDATE STATION..tbNurseCounters SET LastValue = ? WHERE CounterName = 'REQUEST'"), {number});
    t.commit();
}

} // namespace hospitaldb
