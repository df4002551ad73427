// Demo rows of the perioperative nursing records: a pre-operative
// checklist, a surgical safety checklist and a consent for surgical
// treatment of the first admitted patient, and a fluid sheet of today.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/db/clock.h"

#include <QDateTime>

namespace hospitaldb {

namespace {

// Writes four nursing records for the admitted patient with the lowest IdNum, in one transaction,
// and writes nothing when nobody is admitted. Multi-item answers go into single text columns
// through list(), which puts ":;" in front of every item, the first included: four items with
// CEFAZOLIN at 0 give ":;CEFAZOLIN:;:;:;". Positions count from zero, and a key at or above the
// count is dropped silently.
QString list(int count, const QString& fill, const QMap<int, QString>& set = {})
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += QStringLiteral(":;") + set.value(i, fill);
    return out;
}

} // namespace

void loadDemoNursingRecords(Connection& c)
{
    const RecordSet rs = c.open(QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum LIMIT 1"));
    if (rs.Eof())
        return;
    const QString idNum = rs.Fields(QStringLiteral("IdNum")).toString();
    const QDateTime now = Clock::now();
    const QDateTime today(now.date(), QTime(0, 0));
    // Opened after the early return, so a run without a patient starts no transaction.
    Transaction t(c);
    // Every item answered yes but the dentures and the nail polish.
    QMap<int, QString> answers;
    // Each of the 20 items owns two neighbouring slots, yes at 2 * item and no at 2 * item + 1,
    // hence the 40 slots below. Item 5 marks slot 10; item 6 marks slot 13 and leaves slot 12 at
    // the fill "N".
    for (int item = 0; item < 20; ++item)
        answers.insert(2 * item + (item == 6 || item == 9 ? 1 : 0), QStringLiteral("Y"));
    c.execute(QStringLiteral("INSERT INTO STATION..tbNursePreOp (IDNum, Surgeon, Anesthesiologist, TimeSched, DateSched, ByWhom, "
                             "Operation, Spiritual, YesNo, Remarks, Medicine, Dose, Time, Signs, UserID, Transdate) "
                             "VALUES (?, 'REYES, JOSE', 'LIM, CARMEN', '8:00 AM', ?, 'PATIENT', 'APPENDECTOMY', 'PRAYED WITH FAMILY', "
                             "?, ?, ?, ?, ?, ?, 'NURSE01', ?)"),
              {idNum, now.date().toString(QStringLiteral("MM/dd/yyyy")), list(40, QStringLiteral("N"), answers),
               list(22, QString(), {{11, QStringLiteral("CBC, URINALYSIS DONE")}}),
               list(4, QString(), {{0, QStringLiteral("CEFAZOLIN")}}), list(4, QString(), {{0, QStringLiteral("1 G IV")}}),
               list(4, QString(), {{0, QStringLiteral("7:00 AM")}}), list(5, QString(), {{0, QStringLiteral("NURSE01")}}), now});
    // Counted from midnight, the sign-in falls at 8:00 and the time-out at 8:30, in line with the
    // checklist's 8:00 AM schedule; SignOut stays NULL.
    c.execute(QStringLiteral("INSERT INTO STATION..tbORSSC (IDNum, SurgeonSignIn, AnesthesiologistSignIn, NurseSignIn, Operation, "
                             "SignIn, TimeOut, SignOut, ChkBoxes, UserID, Transdate) "
                             "VALUES (?, 'Reyes', 'Lim', 'Santos', 'Appendectomy', ?, ?, NULL, ?, 'NURSE01', ?)"),
              {idNum, today.addSecs(8 * 3600), today.addSecs(8 * 3600 + 1800),
               list(30, QStringLiteral("0"), {{0, "1"}, {1, "1"}, {2, "1"}, {3, "1"}, {8, "1"}, {9, "1"}, {10, "1"}}), now});
    c.execute(QStringLiteral("INSERT INTO STATION..tbSurgicalAuthorization (IDNum, Surgeon, Exception, Witness, DateSigned, Reason, "
                             "Representative, Relation, Transdate, HostName, UserID, Operation) "
                             "VALUES (?, 'REYES, JOSE', 'NONE', 'ANA CRUZ', ?, '', '', '', ?, 'DEMO', 'NURSE01', 'APPENDECTOMY')"),
              {idNum, today, now});
    // The totals are literals, so change them together with their parts: 200 + 800 = 1000 in, 650
    // + 50 = 700 out.
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseFluid (IDNum, DateEntered, Shift, Oral, Parenteral, InputTotal, Urine, "
                             "Drainage, Others, OutputTotal, NurseID, Transdate, Hostname) "
                             "VALUES (?, ?, '0', '200', '800', '1000', '650', '50', '', '700', 'NURSE01', ?, 'DEMO')"),
              {idNum, today, now});
    t.commit();
}

} // namespace hospitaldb
