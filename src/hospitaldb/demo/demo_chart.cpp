// Demo rows of the chart's nursing pages: vital signs and nurses' notes of
// a few admitted patients over their last days, written by the demo nurses.
// The shift table stays empty, so the notes page proposes the shift of the
// time of day.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QDateTime>
#include <QStringList>

namespace hospitaldb {

// Writes vital signs and nurses' notes for up to six admitted patients. Times are counted back
// from today's midnight, so the rows stay recent whenever the demo is loaded. The first three
// patients get the full set of readings and the notes, the others only two readings. Anything that
// would lie in the future is left out, so the number of rows depends on the hour of loading.
void loadDemoChart(Connection& c)
{
    // The admitted patients still in the hospital, the first few of them.
    QStringList admissions;
    const RecordSet rs = c.open(QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                               "ORDER BY IdNum LIMIT 6"));
    for (const auto& row : rs.rows())
        admissions << row.at(0).toString();
    // With nobody admitted, two fixed admission numbers stand in, so the loops below still write
    // rows.
    if (admissions.isEmpty())
        admissions << QStringLiteral("240301") << QStringLiteral("240302");

    // The clock is read once, so midnight and the tests for future times rest on the same moment.
    const QDateTime now = Clock::now();
    const QDateTime today = now.date().startOfDay();
    Transaction t(c);

    struct Set {
        int daysAgo, hour;
        const char *bp, *temp, *pulse, *resp, *o2, *user, *protocolCode;
    };
    // The order matters: patients with a short chart take the first two sets, both from two days
    // ago.
    const Set sets[] = {
        {2, 8, "120/80", "36.8", "78", "18", "98", "NURSE01", "4"},
        {2, 12, "124/82", "37.1", "82", "19", "97", "NURSE01", "4"},
        {1, 9, "130/85", "37.8", "90", "20", "96", "NURSE02", "3"},
        {1, 16, "118/76", "37.2", "80", "18", "98", "NURSE02", "1"},
        {0, 7, "122/80", "36.9", "76", "17", "99", "NURSE01", "1"},
    };
    // This list and intervalMinutes are read with the same index, the protocol code less one. Code
    // 4 gives "Every 4 hours" and 240 minutes. A protocol added to one must be added at the same
    // place in the other.
    const QStringList protocols = {QStringLiteral("Once Every Shift"), QStringLiteral("Every Hour"),
                                   QStringLiteral("Every 2 hours"), QStringLiteral("Every 4 hours"),
                                   QStringLiteral("Every 15 minutes"), QStringLiteral("Every 30 minutes")};
    const int intervalMinutes[] = {480, 60, 120, 240, 15, 30};

    for (int a = 0; a < admissions.size(); ++a) {
        const QString idNum = admissions.at(a);
        // The 5 is the length of sets and must not exceed it.
        const int count = a < 3 ? 5 : 2;
        for (int i = 0; i < count; ++i) {
            const Set& s = sets[i];
            // Each patient is shifted by seven minutes so that the times differ: the third one's 8
            // o'clock reading falls at 08:14. The remainder keeps the shift below 50 minutes.
            const QDateTime taken = today.addDays(-s.daysAgo).addSecs(3600 * s.hour + 60 * ((a * 7) % 50));
            // Loaded at 06:00, for example, today's 07:00 reading is skipped.
            if (taken > now)
                continue;
            const int code = QString::fromLatin1(s.protocolCode).toInt();
            // The next reading is due one interval after this one, so 08:00 with code 4 gives
            // 12:00. The user is bound before the oxygen value, following the column order.
            c.execute(QStringLiteral("INSERT INTO STATION..TBNURSEVITALSIGNS (IDNUM, TRANSDATE, BP, TEMPERATURE, PULSERATE, "
                                     "RESPRATE, NInitial, O2Sat, Protocol, ProcItemID, Remarks, Remarks2, ScheduleTime, DateEncoded) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'DONE', '', ?, ?)"),
                      {idNum, taken, QString::fromLatin1(s.bp), QString::fromLatin1(s.temp), QString::fromLatin1(s.pulse),
                       QString::fromLatin1(s.resp), QString::fromLatin1(s.user), QString::fromLatin1(s.o2),
                       protocols.at(code - 1), QString::number(code), taken.addSecs(60 * intervalMinutes[code - 1]),
                       taken.addSecs(300)});
        }
    }

    struct Note {
        int daysAgo, hour;
        const char *shift, *user, *text;
    };
    // The shift is written out by hand and has to fit the hour. The shift of at most 22 minutes
    // added below does not carry a note into the next one.
    const Note notes[] = {
        {2, 9, "6AM-2PM", "NURSE01",
         "Received patient from the ward, awake and oriented. IV line patent, D5LR 1L at 30 gtts/min. "
         "Pre-operative checklist reviewed; consent signed."},
        {2, 15, "2PM-10PM", "NURSE02",
         "Vital signs stable. Patient's NPO status maintained. Instructed on deep breathing exercises."},
        {1, 10, "6AM-2PM", "NURSE01",
         "Post-op day 1. Surgical dressing dry and intact. Pain score 3/10 after medication. Ambulated with assistance."},
        {1, 23, "10PM-6AM", "NURSE02",
         "Slept well. Voided 300 mL. No complaints of nausea; patient's relatives at bedside."},
    };
    // The first condition covers a ward with fewer than three patients.
    for (int a = 0; a < admissions.size() && a < 3; ++a)
        for (const Note& n : notes) {
            const QDateTime taken = today.addDays(-n.daysAgo).addSecs(3600 * n.hour + 60 * (a * 11 % 40));
            if (taken > now)
                continue;
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseNotes (IdNum, Transdate, Dayshift, Notes, UserID, StationID, "
                                     "DateEncoded) VALUES (?, ?, ?, ?, ?, 'OR', ?)"),
                      {admissions.at(a), taken, QString::fromLatin1(n.shift), QString::fromUtf8(n.text),
                       QString::fromLatin1(n.user), taken.addSecs(600)});
        }

    t.commit();
}

} // namespace hospitaldb
