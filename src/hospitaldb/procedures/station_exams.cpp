// STATION: what the examination request dialogs read and write outside the
// order cart: the patient's transplant and dialysis codes, and the
// laboratory requests of an admission for the request-form reprint.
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
                                      {arg(a, 1), arg(a, 2), idNum})
                            == 0)
                            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, transplantID, dialysisID) VALUES (?, ?, ?)"),
                                      {idNum, arg(a, 1), arg(a, 2)});
                        return RecordSet();
                    });

    // The laboratory requests of an admission sent from a station, one row
    // per examination: all of them (@Mode '0') or those of one print group
    // (@Mode '1'), in the order they were sent.
    procedures::add(QStringLiteral("STATION..Get_LaboratoryRequests"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@StationID"), QStringLiteral("@PrintGroup"), QStringLiteral("@Mode")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        QString sql = QStringLiteral(
                            "SELECT F.ItemID AS Code, ISNULL(L.Description, F.Description) AS Description, F.RequestDate AS Requestdate, "
                            "F.UserID AS RequestedBy, F.SectionID AS Section, F.SectionID, F.Stat AS Type, F.SpecimenID AS Specimen, "
                            "F.SpecimenID, F.RequestNum, F.PrintGroup, F.ReferenceNum AS Chargeslip, F.Remarks, F.ProcessBy, "
                            "F.TransplantID AS TRANSPLANT, F.DialysisID AS DIALYSIS "
                            "FROM STATION..tbNurseCommunicationFile F LEFT JOIN BUILD_FILE..tbCoLabExam L ON L.LabExamID = F.ItemID "
                            "WHERE F.IDNum = ? AND F.StationID = ? AND F.RevenueID = 'LB'");
                        QVariantList values{arg(a, 0), arg(a, 1)};
                        if (arg(a, 3) == QLatin1String("1")) {
                            sql += QStringLiteral(" AND F.PrintGroup = ?");
                            values << arg(a, 2);
                        }
                        return c.open(sql + QStringLiteral(" ORDER BY F.LineID"), values);
                    });
}
