// Demo rows of the cash assessments: the assessment counter, one admission
// paying the operating room in cash, and two assessments of it, one already
// processed by the cashier.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

#include <QDateTime>

namespace hospitaldb {

void loadDemoAssessments(Connection& c)
{
    c.execute(QStringLiteral("UPDATE STATION..tbORChargeSlip SET AssessNum = 3003"));
    const QString idNum = QStringLiteral("240302");
    const RecordSet patient = c.open(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {idNum});
    if (patient.Eof())
        return;
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyOR = 0 WHERE IDNum = ?"), {idNum});
    const QString hospNum = patient.Fields(QStringLiteral("HospNum")).toString();
    const QDateTime now = c.scalar(QStringLiteral("SELECT GETDATE()")).toDateTime();
    struct Line {
        const char* number;
        const char* dept;
        const char* item;
        const char* description;
        double quantity;
        double amount;
        const char* status;
        int daysAgo;
    };
    const Line lines[] = {{"OR3001", "OR", "OR003", "RECOVERY ROOM FEE", 1, 1800, "G", 2},
                          {"OR3002", "OX", "OX002", "OXYGEN PIPED (PER HOUR)", 3, 450, "", 0}};
    for (const Line& l : lines)
        c.execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                                 "TransDate, RecordStatus, UserID, PatientName, Description, AssessType, StationID) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'NURSE01', '', ?, 'O', 'OR')"),
                  {idNum, hospNum, QString::fromLatin1(l.number), QString::fromLatin1(l.dept), QString::fromLatin1(l.item), l.quantity,
                   l.amount, now.addDays(-l.daysAgo), QString::fromLatin1(l.status), QString::fromLatin1(l.description)});
}

} // namespace hospitaldb
