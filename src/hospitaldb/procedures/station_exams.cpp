// STATION: what the examination request dialogs write outside the order
// cart: the patient's transplant and dialysis codes.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

namespace {
QString arg(const QVariantList& a, int i)
{
    return procedures::text(a, i).trimmed();
}
} // namespace

REGISTER_PROCEDURES(station_exams)
{
    // Records the transplant ("0"/"1") and dialysis ("0"/"1"/"2") codes of
    // an admission or visit; the fourth argument is the kind of record
    // ("I" the patient's own), kept for the callers that pass it.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Update_OtherInfo"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@TransplantID"), QStringLiteral("@DialysisID"), QStringLiteral("@Type")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString idNum = arg(a, 0);
                        if (c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET transplantID = ?, dialysisID = ? WHERE IDNum = ?"),
                                      {arg(a, 1), arg(a, 2), idNum}) == 0)
                            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, transplantID, dialysisID) VALUES (?, ?, ?)"),
                                      {idNum, arg(a, 1), arg(a, 2)});
                        return RecordSet();
                    });
}
