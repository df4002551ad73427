// The chart's small patient updates: the diet order, the height and weight,
// and the station's audit line.
#include "platform/db/connection.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/procedures.h"

namespace {

// Visit numbers (out-patient and ER) end in "B"; their history lives apart.
QString historyTable(const QString& idNum)
{
    return isVisitNumber(idNum) ? QStringLiteral("PATIENT_DATA..tbOutpatientHistory")
                                : QStringLiteral("PATIENT_DATA..tbPatientHistory");
}

} // namespace

REGISTER_PROCEDURES(station_precautions)
{
    // Posts a diet order and makes it the admission's current diet (the
    // coverage row is created when the admission has none yet).
    procedures::add(QStringLiteral("STATION..Nurse_AppendDiet"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@HospNum"), QStringLiteral("@DietID"),
                     QStringLiteral("@TransDate"), QStringLiteral("@Remarks"), QStringLiteral("@UserName"),
                     QStringLiteral("@ExtraMeal")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        using procedures::text;
                        const QString idNum = text(a, 0).trimmed();
                        if (idNum.isEmpty())
                            throw DbError(QStringLiteral("Nurse_AppendDiet: the admission number is missing."));
                        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseDietOrder (IdNum, HospNum, DietID, TransDate, "
                                                 "DietRemarks, UserName, ExtraMeal, DateEncoded) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, GETDATE())"),
                                  {idNum, text(a, 1).trimmed(), text(a, 2).trimmed(), procedures::arg(a, 3),
                                   text(a, 4), text(a, 5), text(a, 6)});
                        const int changed = c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = ?, "
                                                                     "DietRemarks = ? WHERE IDNum = ?"),
                                                      {text(a, 2).trimmed(), text(a, 4), idNum});
                        if (changed == 0)
                            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, DietID, DietRemarks) "
                                                     "VALUES (?, ?, ?)"),
                                      {idNum, text(a, 2).trimmed(), text(a, 4)});
                        return RecordSet();
                    });

    // Height and weight of an admission or visit, kept as typed. A history
    // row is created when there is none, so the values are never dropped.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Save_Patient_HTWT"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@Height"), QStringLiteral("@Weight")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        using procedures::text;
                        const QString idNum = text(a, 0).trimmed();
                        if (idNum.isEmpty())
                            throw DbError(QStringLiteral("sp_Nurse_Save_Patient_HTWT: the admission number is missing."));
                        const QString table = historyTable(idNum);
                        const int changed = c.execute(QStringLiteral("UPDATE %1 SET Height = ?, Weight = ? WHERE IDNum = ?").arg(table),
                                                      {text(a, 1), text(a, 2), idNum});
                        if (changed == 0)
                            c.execute(QStringLiteral("INSERT INTO %1 (IDNum, Height, Weight) VALUES (?, ?, ?)").arg(table),
                                      {idNum, text(a, 1), text(a, 2)});
                        return RecordSet();
                    });

    // One audit line of the station, stamped with the server's time and the
    // workstation's name.
    procedures::add(QStringLiteral("STATION..sp_Save_Station_Logs"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@Remarks"), QStringLiteral("@UserID"),
                     QStringLiteral("@StationID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        using procedures::text;
                        c.execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, "
                                                 "Hostname, StationID) VALUES (?, GETDATE(), ?, ?, HOST_NAME(), ?)"),
                                  {text(a, 0), text(a, 1), text(a, 2), text(a, 3)});
                        return RecordSet();
                    });
}
