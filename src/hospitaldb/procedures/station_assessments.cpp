// Cash assessments: the lines an assessment stores, its package items, the
// print rows of its slip, the status lists and the revocation of a line.
// Lines live in the cashier's BILLING..tbCashAssessment, where processing
// marks them given (RecordStatus 'G').
#include "hospitaldb/procedures/datetimearg.h"
#include "hospitaldb/procedures/lookups_catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/vb/vb.h"

namespace {

using procedures::arg;
using procedures::numberArg;
using procedures::text;

// What one line can hold: 9,999 units at a unit price below 10^9.
constexpr double kMostQuantity = 9999;
constexpr double kMostAmount = 9999 * 1e9;

QString firstText(Connection& c, const QString& sql, const QString& key)
{
    const QVariant v = c.scalar(sql, {key});
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The name of an assessed item: a doctor, a stocked item or a catalogue item
// of the department; the code itself when none of them knows it.
QString describe(Connection& c, const QString& dept, const QString& item)
{
    QString name;
    if (dept == QLatin1String("MD")) {
        RecordSet rs = c.open(QStringLiteral("SELECT LastName, FirstName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), {item});
        if (!rs.Eof())
            name = rs.Fields(QStringLiteral("LastName")).toString().trimmed() + QStringLiteral(", ") + rs.Fields(QStringLiteral("FirstName")).toString().trimmed();
    }
    if (name.isEmpty()) {
        const QString location = firstText(c, QStringLiteral("SELECT ISNULL(LocationID, '') FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ?"), dept);
        if (!location.isEmpty() || dept == QLatin1String("PH") || dept == QLatin1String("CS"))
            name = firstText(c, QStringLiteral("SELECT ItemName FROM INVENTORY..tbInvMaster WHERE ItemID = ?"), item);
    }
    if (name.isEmpty()) {
        const lookups_catalogue::Catalogue cat = lookups_catalogue::catalogueOf(dept);
        name = firstText(c, QStringLiteral("SELECT Description FROM %1 WHERE %2 = ?").arg(cat.table, cat.key), item);
        // A department's own services sit among the other revenue items.
        if (name.isEmpty() && cat.section.isEmpty())
            name = firstText(c, QStringLiteral("SELECT Description FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID = ?"), item);
    }
    return name.isEmpty() ? item : name;
}

// The status columns of both lists, in the order the windows read them:
// 1 the line's key, 2 patient, 3 department, 4 item, 5 amount, 6 assessment
// number, 7 quantity, 8 description, 9 date, 10 user, 11 status.
const QString kStatusColumns = QStringLiteral(
    "SELECT LineID AS \"Line\", PatientName AS \"Patient\", RevenueID AS \"Dept\", ItemID AS \"Code\", CAST(Amount AS FLOAT) AS \"Amount\", "
    "RefNum AS \"Assessment No.\", CAST(Quantity AS FLOAT) AS \"Qty\", Description AS \"Description\", TransDate AS \"Date\", "
    "UserID AS \"User\", CASE WHEN RecordStatus = 'R' THEN 'REVOKED' WHEN RecordStatus = 'G' THEN 'Given' "
    "ELSE 'PENDING' END AS \"Status\"");

} // namespace

REGISTER_PROCEDURES(station_assessments)
{
    // One line of an assessment. The clinical window passes remarks and a
    // specimen as well, which is how its lines are told from the operating
    // room's cash and walk-in lines.
    procedures::add(QStringLiteral("STATION..sp_OR_AssessmentEntry"),
                    {QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@PatientName"),
                     QStringLiteral("@TransDate"), QStringLiteral("@ItemID"), QStringLiteral("@Quantity"),
                     QStringLiteral("@RefNum"), QStringLiteral("@Amount"), QStringLiteral("@UserID"),
                     QStringLiteral("@RevenueID"), QStringLiteral("@DoctorID"), QStringLiteral("@DoctorName"),
                     QStringLiteral("@Remarks"), QStringLiteral("@SpecimenID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString idNum = text(a, 1).trimmed();
                        const QString item = text(a, 4).trimmed();
                        const QString refNum = text(a, 6).trimmed();
                        const QString dept = text(a, 9).trimmed();
                        if (idNum.isEmpty() || item.isEmpty() || refNum.isEmpty() || dept.isEmpty())
                            throw DbError(QStringLiteral("sp_OR_AssessmentEntry: the admission number, the item, the assessment "
                                                         "number and the department are required."));
                        const bool clinical = a.size() > 12;
                        const QString name = QStringLiteral("sp_OR_AssessmentEntry");
                        const double quantity = procedures::boundedNumberArg(a, 5, kMostQuantity, name, QStringLiteral("quantity"));
                        const double amount = procedures::boundedNumberArg(a, 7, kMostAmount, name, QStringLiteral("amount"));
                        QVariant when = procedures::dateTimeArg(a, 3);
                        if (when.isNull())
                            when = c.scalar(QStringLiteral("SELECT GETDATE()"));
                        c.execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                                 "Quantity, Amount, TransDate, RecordStatus, UserID, PatientName, Description, "
                                                 "DoctorID, DoctorName, Remarks, SpecimenID, AssessType, StationID) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, 'OR')"),
                                  {idNum, text(a, 0).trimmed(), refNum, dept, item, quantity, amount, when,
                                   text(a, 8).trimmed(), text(a, 2), describe(c, dept, item), text(a, 10).trimmed(), text(a, 11),
                                   text(a, 12), text(a, 13).trimmed(), clinical ? QStringLiteral("L") : QStringLiteral("O")});
                        return RecordSet();
                    });

    // A component item of a package on an assessment (negative quantities
    // when the package line is revoked).
    procedures::add(QStringLiteral("STATION..sp_OR_AssessmentEntry_PackageItems"),
                    {QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@PatientName"),
                     QStringLiteral("@TransDate"), QStringLiteral("@ItemID"), QStringLiteral("@Quantity"),
                     QStringLiteral("@RefNum"), QStringLiteral("@Amount"), QStringLiteral("@UserID"),
                     QStringLiteral("@RevenueID"), QStringLiteral("@PackageID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        if (text(a, 6).trimmed().isEmpty() || text(a, 4).trimmed().isEmpty())
                            throw DbError(QStringLiteral("sp_OR_AssessmentEntry_PackageItems: the assessment number and the item "
                                                         "are required."));
                        QVariant when = procedures::dateTimeArg(a, 3);
                        if (when.isNull())
                            when = c.scalar(QStringLiteral("SELECT GETDATE()"));
                        c.execute(QStringLiteral("INSERT INTO STATION..tbORAssessPackageItems (HospNum, IDNum, PatientName, TransDate, "
                                                 "ItemID, Quantity, AssessNum, Amount, UserID, RevenueID, PackageID) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                  {text(a, 0).trimmed(), text(a, 1).trimmed(), text(a, 2), when, text(a, 4).trimmed(),
                                   numberArg(a, 5), text(a, 6).trimmed(), numberArg(a, 7), text(a, 8).trimmed(), text(a, 9).trimmed(),
                                   text(a, 10).trimmed()});
                        return RecordSet();
                    });

    // Rebuilds the print rows of one assessment from its lines that stand.
    procedures::add(QStringLiteral("STATION..sp_OR_PrintAssessment"), {QStringLiteral("@RefNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString refNum = text(a, 0).trimmed();
                        c.execute(QStringLiteral("DELETE FROM STATION..tbORAssessPrint WHERE AssessNum = ?"), {refNum});
                        c.execute(QStringLiteral("INSERT INTO STATION..tbORAssessPrint (AssessNum, RevenueID, ItemID, Description, "
                                                 "Quantity, Amount, Remarks) "
                                                 "SELECT RefNum, RevenueID, ItemID, Description, Quantity, Amount, Remarks "
                                                 "FROM BILLING..tbCashAssessment WHERE RefNum = ? AND ISNULL(RecordStatus, '') <> 'R' "
                                                 "ORDER BY LineID"),
                                  {refNum});
                        return RecordSet();
                    });

    // The operating room's assessment lines of a patient ("CASH": every walk-in), newest first.
    procedures::add(QStringLiteral("STATION..sp_OR_AssessmentStatus"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(kStatusColumns + QStringLiteral(" FROM BILLING..tbCashAssessment "
                                                                      "WHERE IDNum = ? AND AssessType = 'O' "
                                                                      "ORDER BY TransDate DESC, RefNum DESC, LineID"),
                                      {text(a, 0).trimmed()});
                    });

    // The clinical departments' assessment lines of an admission, with
    // their remarks; of one station when a station is given.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus"), {QStringLiteral("@IdNum"), QStringLiteral("@StationID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString station = text(a, 1).trimmed();
                        QVariantList values{text(a, 0).trimmed()};
                        QString where = QStringLiteral("WHERE IDNum = ? AND AssessType = 'L' ");
                        if (!station.isEmpty()) {
                            where += QStringLiteral("AND StationID = ? ");
                            values << station;
                        }
                        return c.open(kStatusColumns + QStringLiteral(", Remarks AS \"Remarks\" FROM BILLING..tbCashAssessment ") + where + QStringLiteral("ORDER BY TransDate DESC, RefNum DESC, LineID"),
                                      values);
                    });

    // Revokes one pending line; a line the cashier has processed, or one
    // revoked already, is refused so that a stale list cannot undo it.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Revoke_Assessment"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@LineID"), QStringLiteral("@UserID"), QStringLiteral("@Reason")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const int changed = c.execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET RecordStatus = 'R', "
                                                                     "RevokedBy = ?, RevokeDate = GETDATE(), RevokeReason = ? "
                                                                     "WHERE LineID = ? AND IDNum = ? AND ISNULL(RecordStatus, '') = ''"),
                                                      {text(a, 2).trimmed(), text(a, 3), qlonglong(numberArg(a, 1)), text(a, 0).trimmed()});
                        if (changed == 0)
                            throw DbError(QStringLiteral("The assessment is no longer pending; it was not revoked."));
                        return RecordSet();
                    });
}
