// STATION: what the request-form reprints read: the laboratory examinations
// posted (charged) for an admission at a station, by charge slip, and the
// pharmacy or central-supply requests of an admission grouped by the save
// that sent them.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

#include <QDateTime>

namespace {

QString arg(const QVariantList& a, int i)
{
    return procedures::text(a, i).trimmed();
}

QString dateText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

// The lines of one request transaction: every line of the admission and
// department that the same user sent at the same moment as the key line.
// Revoked lines are no longer part of what was asked for.
const char* const kSameTransaction =
    "EXISTS (SELECT 1 FROM STATION..tbNurseCommunicationFile K WHERE K.RequestNum = ? AND K.IDNum = F.IDNum "
    "AND K.RevenueID = F.RevenueID AND K.UserID = F.UserID AND K.RequestDate = F.RequestDate)";

} // namespace

REGISTER_PROCEDURES(station_examreprints)
{
    // The laboratory examinations of an admission at a station that were
    // posted under a charge slip: all of them (@Mode '0'), or those of one
    // charge slip (@Mode '1'), in the order they were requested. The posting
    // is the bill line of the slip and examination; a slip whose bill line is
    // not found still lists, with the request's processing in its place.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@StationID"), QStringLiteral("@ChargeSlip"), QStringLiteral("@Mode")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        QString sql = QStringLiteral(
                            "SELECT F.ItemID AS Code, ISNULL(L.Description, F.Description) AS Description, F.ReferenceNum AS ChargeSlip, "
                            "F.SectionID AS Section, F.Stat AS Type, F.SpecimenID AS Specimen, F.DialysisID AS DIALYSIS, "
                            "F.TransplantID AS TRANSPLANT, F.RequestNum, F.UserID AS CNurse, B.TransDate AS BillDate, O.TransDate AS OutDate, "
                            "F.ProcessDate, B.UserID AS BillUser, O.UserID AS OutUser, F.ProcessBy "
                            "FROM STATION..tbNurseCommunicationFile F "
                            "LEFT JOIN BUILD_FILE..tbCoLabExam L ON L.LabExamID = F.ItemID "
                            "LEFT JOIN BILLING..tbBillDailyBill B ON B.RefNum = F.ReferenceNum AND B.ItemID = F.ItemID AND B.IDNum = F.IDNum "
                            "LEFT JOIN BILLING..tbBillOPDailyOut O ON O.RefNum = F.ReferenceNum AND O.ItemID = F.ItemID AND O.IDNum = F.IDNum "
                            "WHERE F.IDNum = ? AND F.StationID = ? AND F.RevenueID = 'LB' AND ISNULL(F.ReferenceNum, '') <> '' "
                            "AND ISNULL(F.RecordStatus, '') <> 'R'");
                        QVariantList values{arg(a, 0), arg(a, 1)};
                        if (arg(a, 3) == QLatin1String("1")) {
                            sql += QStringLiteral(" AND F.ReferenceNum = ?");
                            values << arg(a, 2);
                        }
                        const RecordSet rs = c.open(sql + QStringLiteral(" ORDER BY F.LineID"), values);
                        // The posting: the in-patient or out-patient bill line, else the processing.
                        auto first = [](const QVector<QVariant>& r, std::initializer_list<int> cols) {
                            for (int i : cols)
                                if (!r.at(i).isNull() && !r.at(i).toString().isEmpty())
                                    return r.at(i);
                            return QVariant();
                        };
                        QVector<QVector<QVariant>> rows;
                        for (const auto& r : rs.rows()) {
                            const QVariant when = first(r, {10, 11, 12});
                            rows << QVector<QVariant>{r.at(0), r.at(1), r.at(2), when.isNull() ? QVariant() : QVariant(when.toDateTime()),
                                                      r.at(3), r.at(4), r.at(5), r.at(6), r.at(7), r.at(8), first(r, {13, 14, 15}), r.at(9)};
                        }
                        return RecordSet({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("ChargeSlip"),
                                          QStringLiteral("CHARGE DATE"), QStringLiteral("Section"), QStringLiteral("Type"),
                                          QStringLiteral("Specimen"), QStringLiteral("DIALYSIS"), QStringLiteral("TRANSPLANT"),
                                          QStringLiteral("RequestNum"), QStringLiteral("NURSE"), QStringLiteral("CNURSE")},
                                         rows);
                    });

    // The pharmacy ("PH") or central-supply ("CS") requests of an admission.
    // @Mode 1: one row per request transaction (the lines one user sent in
    // one save), newest first: when, who, how many items, and the key that
    // names the transaction (its first request number). @Mode 0 with a key:
    // the items of that transaction.
    procedures::add(QStringLiteral("STATION..GetRequestByRevenueID"),
                    {QStringLiteral("@RevenueID"), QStringLiteral("@IdNum"), QStringLiteral("@Mode"), QStringLiteral("@TransKey")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString revenue = arg(a, 0), idNum = arg(a, 1);
                        if (arg(a, 2) == QLatin1String("1")) {
                            const RecordSet rs = c.open(
                                QStringLiteral("SELECT F.RequestDate, F.UserID, "
                                               "MAX(TRIM(ISNULL(P.LastName, '') || ', ' || ISNULL(P.FirstName, ''))) AS Nurse, "
                                               "COUNT(*) AS Items, MIN(F.RequestNum) AS TransKey "
                                               "FROM STATION..tbNurseCommunicationFile F "
                                               "LEFT JOIN PASSWORD..tbpasswordmain P ON P.EmployeeID = F.UserID "
                                               "WHERE F.IDNum = ? AND F.RevenueID = ? AND ISNULL(F.RecordStatus, '') <> 'R' "
                                               "GROUP BY F.RequestDate, F.UserID ORDER BY F.RequestDate DESC, MIN(F.RequestNum) DESC"),
                                {idNum, revenue});
                            QVector<QVector<QVariant>> rows;
                            for (const auto& r : rs.rows()) {
                                const QString name = r.at(2).toString();
                                const QString nurse = name == QLatin1String(",") || name.isEmpty() ? r.at(1).toString() : name;
                                rows << QVector<QVariant>{dateText(r.at(0)), nurse, r.at(3).toInt(), r.at(4).toString()};
                            }
                            return RecordSet({QStringLiteral("DateRequested"), QStringLiteral("RequestingNurse"), QStringLiteral("Items"),
                                              QStringLiteral("TransKey")},
                                             rows);
                        }
                        return c.open(QStringLiteral("SELECT F.ItemID AS Code, F.Description, ISNULL(D.Dosage, ISNULL(F.Dosage, '')) AS Frequency, "
                                                     "F.Quantity, ISNULL(F.Remarks, '') AS Remarks "
                                                     "FROM STATION..tbNurseCommunicationFile F "
                                                     "LEFT JOIN BUILD_FILE..tbCoDosage D ON D.DosageID = F.Dosage "
                                                     "WHERE F.IDNum = ? AND F.RevenueID = ? AND ISNULL(F.RecordStatus, '') <> 'R' AND ")
                                          + QLatin1String(kSameTransaction) + QStringLiteral(" ORDER BY F.LineID"),
                                      {idNum, revenue, arg(a, 3)});
                    });
}
