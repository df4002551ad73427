// Demo rows of the cash assessments: the assessment counter, the accounts
// paying the operating room in cash (the patient list's cash-basis accounts,
// one of them an out-patient visit), and two assessments of one admission,
// one already processed by the cashier.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QDateTime>

namespace hospitaldb {

void loadDemoAssessments(Connection& c)
{
    c.execute(QStringLiteral("UPDATE STATION..tbORChargeSlip SET AssessNum = 3003"));
    // The operating room assesses walk-in patients too.
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, Description) "
                             "VALUES ('ORShowWalkInAssessment', '1', 'Assessment Entry menu for walk-in patients')"));
    const QString idNum = QStringLiteral("240302");
    const RecordSet patient = c.open(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {idNum});
    if (patient.Eof())
        return;
    // The billing office placed this admission on a cash basis for the
    // operating room too; every account the patient list shows as cash basis
    // pays the operating room in cash, so the list's colour and the charge
    // and assessment gates agree.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatientCashBasis WHERE IdNum = ?"), {idNum}).toInt() == 0)
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientCashBasis (IdNum, Remarks, PlacedBy, PlacedDate) "
                                 "VALUES (?, 'OR charges paid in cash at the cashier.', 'BILLING', GETDATE())"),
                  {idNum});
    // One out-patient visit (not an emergency one) pays in cash as well (rate type "A").
    const QVariant visit = c.scalar(QStringLiteral("SELECT MIN(IdNum) FROM PATIENT_DATA..tbOutPatient WHERE BillingDate IS NULL "
                                                   "AND ISNULL(ERNum, '') = ''"));
    if (!visit.isNull()) {
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOPDClassification (IdNum, RateType) VALUES (?, 'A')"), {visit});
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientCashBasis (IdNum, Remarks, PlacedBy, PlacedDate) "
                                 "VALUES (?, 'Cash-paying out-patient.', 'BILLING', GETDATE())"),
                  {visit});
    }
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyOR = 0 WHERE IDNum IN "
                             "(SELECT IdNum FROM PATIENT_DATA..tbPatientCashBasis WHERE ISNULL(Status, '') <> 'R')"));
    const QString hospNum = patient.Fields(QStringLiteral("HospNum")).toString();
    const QDateTime now = Clock::now();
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
