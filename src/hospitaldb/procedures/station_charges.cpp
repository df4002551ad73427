// The operating room's charge posting: the departments a station charges,
// the station's charge log, the slip's print rows, oxygen, supervisor and
// unused-package records, the posted list and revocations.
#include "hospitaldb/procedures/datetimearg.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/vb/vb.h"

namespace {

using procedures::arg;
using procedures::numberArg;
using procedures::text;

// The date passed, or the server's time when none was.
QVariant nowOr(Connection& c, const QVariantList& a, int i)
{
    // Falls back to the database's GETDATE() instead of the local clock, so these rows share a
    // time source with the statements below that write GETDATE() directly. The fallback costs a
    // query of its own, made only when the argument is null; a caller that passes the date avoids
    // it.
    const QVariant d = procedures::dateTimeArg(a, i);
    return d.isNull() ? c.scalar(QStringLiteral("SELECT GETDATE()")) : d;
}

} // namespace

// Handlers read their arguments by position: index 0 is the first name in the list given to add or
// addRead, so reordering a parameter list means renumbering each index in its handler. Charges are
// never edited in place here: a charge is one line and a revocation is another with negative
// amount and quantity. Sums over a slip therefore give what is left, and a filter on Quantity > 0
// gives the lines as first posted.
REGISTER_PROCEDURES(station_charges)
{
    // The departments the station may charge: code and name.
    procedures::addRead(QStringLiteral("STATION..sp_OR_ChargingCodes"), {QStringLiteral("@StationID")},
                        [](const QVariantList& a) -> Connection::Read {
                            // A read handler gets no connection; it hands back the statement with
                            // its values. The LEFT JOIN keeps a charging code that has no
                            // revenue-code row, which then shows its own code as the name.
                            // RevenueID breaks ties between equal SortOrder values, so the list
                            // order stays stable.
                            return {QStringLiteral("SELECT C.RevenueID AS RevenueID, ISNULL(R.Description, C.RevenueID) AS ItemName "
                                                   "FROM STATION..tbNurseChargingCodes C "
                                                   "LEFT JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = C.RevenueID "
                                                   "WHERE C.StationID = ? ORDER BY C.SortOrder, C.RevenueID"),
                                    {text(a, 0).trimmed()}};
                        });

    // One service line into the station's charge log, pending for billing.
    procedures::add(QStringLiteral("STATION..Nurse_AppendCharging"),
                    {QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@ItemID"), QStringLiteral("@Amount"),
                     QStringLiteral("@Quantity"), QStringLiteral("@TransDate"), QStringLiteral("@RevenueID"),
                     QStringLiteral("@ChargeFlag"), QStringLiteral("@UserID"), QStringLiteral("@Description"),
                     QStringLiteral("@PatientType"), QStringLiteral("@Status"), QStringLiteral("@RoomID"),
                     QStringLiteral("@StationID"), QStringLiteral("@DoctorID"), QStringLiteral("@RefNum"),
                     QStringLiteral("@ARCode"), QStringLiteral("@DoctorName"), QStringLiteral("@PackageID"),
                     QStringLiteral("@RequestNum"), QStringLiteral("@MarkUp")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // Admission and item are trimmed before they are checked and stored,
                        // because the revocation and the remaining-amount lookup match the log on
                        // trimmed values. The slip number and the department get the same
                        // treatment further down for the same reason.
                        const QString idNum = text(a, 1).trimmed();
                        const QString item = text(a, 2).trimmed();
                        // An argument of blanks only counts as missing, since the trim has already
                        // run. Without both values the line could not be found again by admission
                        // and item, which is how Nurse_UpdateCharging and sp_VerifyOR_Charges look
                        // for it. The throw comes before the insert is posted, so a refused line
                        // leaves nothing behind. Amount and quantity are then read with upper
                        // limits of 9999 * 1e9 and 9999.
                        if (idNum.isEmpty() || item.isEmpty())
                            throw DbError(QStringLiteral("Nurse_AppendCharging: the admission number and the item are required."));
                        // Posted with the save's next statement: a save of many lines costs no round trip per line.
                        c.post(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Amount, Quantity, "
                                              "TransDate, RevenueID, ChargeFlag, UserID, Description, PatientType, RoomID, "
                                              "StationID, DoctorID, ReferenceNum, ARCode, DoctorName, PackageID, RequestNum, "
                                              "MarkUp, RecordStatus) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                               {text(a, 0).trimmed(), idNum, item,
                                procedures::boundedNumberArg(a, 3, 9999 * 1e9, QStringLiteral("Nurse_AppendCharging"), QStringLiteral("amount")),
                                procedures::boundedNumberArg(a, 4, 9999, QStringLiteral("Nurse_AppendCharging"), QStringLiteral("quantity")),
                                nowOr(c, a, 5),
                                text(a, 6).trimmed(), text(a, 7), text(a, 8), text(a, 9), text(a, 10), text(a, 12),
                                text(a, 13).trimmed(), text(a, 14), text(a, 15).trimmed(), text(a, 16).trimmed(),
                                text(a, 17), text(a, 18).trimmed(), arg(a, 19), numberArg(a, 20)});
                        return RecordSet();
                    });

    // A printed line of a slip.
    procedures::add(QStringLiteral("STATION..sp_OR_SaveChargePrint"),
                    {QStringLiteral("@ItemID"), QStringLiteral("@Amount"), QStringLiteral("@Quantity"),
                     QStringLiteral("@RevenueID"), QStringLiteral("@Description"), QStringLiteral("@StationID"),
                     QStringLiteral("@ChargeSlip")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The slip is the only key by which sp_OR_ReprintChargeSlip clears print
                        // rows, so a row with a blank slip could never be replaced by a reprint.
                        if (text(a, 6).trimmed().isEmpty())
                            throw DbError(QStringLiteral("sp_OR_SaveChargePrint: the charge slip is required."));
                        // Uses post like the charge log insert, so a slip of many printed lines is
                        // sent without a round trip for each. The values are stored as the caller
                        // gives them and are not compared with the charge log; a reprint is what
                        // derives them from the posted lines.
                        c.post(QStringLiteral("INSERT INTO STATION..tbORChargePrint (ItemID, Amount, Quantity, RevenueID, "
                                              "Description, StationID, ChargeSlip) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               {text(a, 0).trimmed(), numberArg(a, 1), numberArg(a, 2), text(a, 3).trimmed(), text(a, 4),
                                text(a, 5).trimmed(), text(a, 6).trimmed()});
                        return RecordSet();
                    });

    // Rebuilds the print rows of one slip from what was posted under it.
    procedures::add(QStringLiteral("STATION..sp_OR_ReprintChargeSlip"), {QStringLiteral("@ChargeSlip")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // Trimmed to match how the slip number is stored, both in the charge log
                        // and in the print rows.
                        const QString slip = text(a, 0).trimmed();
                        // The old rows must go before the two inserts, or each reprint would add
                        // another copy: a slip with 2 lines would hold 4 rows after a second call.
                        // This also removes the rows that sp_OR_SaveChargePrint wrote for the
                        // slip, so the rebuilt set replaces them completely.
                        c.execute(QStringLiteral("DELETE FROM STATION..tbORChargePrint WHERE ChargeSlip = ?"), {slip});
                        // Service lines come first, from the charge log, whose ReferenceNum
                        // becomes the print row's ChargeSlip. Quantity > 0 leaves out revocations,
                        // which share the slip number but are negative. The slip thus shows what
                        // was first posted: a line of 3 with a later revocation of -1 still prints
                        // as 3.
                        c.execute(QStringLiteral("INSERT INTO STATION..tbORChargePrint (ItemID, Amount, Quantity, RevenueID, "
                                                 "Description, StationID, ChargeSlip) "
                                                 "SELECT ItemID, Amount, Quantity, RevenueID, Description, StationID, ReferenceNum "
                                                 "FROM STATION..tbNurseLogBook WHERE ReferenceNum = ? AND Quantity > 0 "
                                                 "ORDER BY LineID"),
                                  {slip});
                        // Stock lines of the same slip are added second, from the stock card,
                        // where the slip column is RefNum. The card has no description in this
                        // query, so the name comes from the item master, and the LEFT JOIN keeps a
                        // line whose item is not there, with a null description. The station is
                        // written as the constant 'OR' rather than read from the line.
                        c.execute(QStringLiteral("INSERT INTO STATION..tbORChargePrint (ItemID, Amount, Quantity, RevenueID, "
                                                 "Description, StationID, ChargeSlip) "
                                                 "SELECT S.ItemID, S.Amount, S.Quantity, S.RevenueID, M.ItemName, 'OR', S.RefNum "
                                                 "FROM INVENTORY..tbInvStockCard S "
                                                 "LEFT JOIN INVENTORY..tbInvMaster M ON M.ItemID = S.ItemID "
                                                 "WHERE S.RefNum = ? AND S.Quantity > 0 ORDER BY S.LineID"),
                                  {slip});
                        // No rows are handed back; the outcome is the content of tbORChargePrint
                        // for this slip. An unknown slip is no error and simply leaves it without
                        // print rows.
                        return RecordSet();
                    });

    // Logs one use of an oxygen tank against a charge slip. It does not post the charge itself,
    // which needs its own call.
    procedures::add(QStringLiteral("STATION..sp_Save_Oxygen_Monitoring"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@ChargeSlip"), QStringLiteral("@ItemID"),
                     QStringLiteral("@InitialReading"), QStringLiteral("@LastReading"), QStringLiteral("@Quantity"),
                     QStringLiteral("@Amount"), QStringLiteral("@TankID"), QStringLiteral("@UserID"),
                     QStringLiteral("@StationID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // Quantity and amount are stored as passed; neither is worked out from the
                        // two readings, so the caller has to supply figures that agree. The time
                        // is the server's and cannot be passed in, unlike in the charge log. The
                        // insert runs at once through execute instead of being posted.
                        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseOxygenMonitoring (IDNum, ChargeSlip, ItemID, "
                                                 "InitialReading, LastReading, Quantity, Amount, TankID, UserID, StationID, "
                                                 "TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE())"),
                                  {text(a, 0).trimmed(), text(a, 1).trimmed(), text(a, 2).trimmed(), numberArg(a, 3),
                                   numberArg(a, 4), numberArg(a, 5), numberArg(a, 6), text(a, 7).trimmed(), text(a, 8),
                                   text(a, 9)});
                        return RecordSet();
                    });

    // Keeps a record of an amount changed under a supervisor, with the old and the new figure side
    // by side. The charge line itself is not touched here.
    procedures::add(QStringLiteral("STATION..sp_Save_Supervisor_Transaction"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@RevenueID"), QStringLiteral("@ItemID"),
                     QStringLiteral("@SupervisorID"), QStringLiteral("@ChargeSlip"), QStringLiteral("@Transaction"),
                     QStringLiteral("@OldAmount"), QStringLiteral("@NewAmount"), QStringLiteral("@UserID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The column is Transaction_, with a trailing underscore, although the
                        // parameter is @Transaction. Both amounts are stored exactly as given,
                        // with no check that they differ or that the old one matches a posted
                        // line.
                        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseSupervisorTransaction (IDNum, RevenueID, ItemID, "
                                                 "SupervisorID, ChargeSlip, Transaction_, OldAmount, NewAmount, UserID, TransDate) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE())"),
                                  {text(a, 0).trimmed(), text(a, 1).trimmed(), text(a, 2).trimmed(), text(a, 3).trimmed(),
                                   text(a, 4).trimmed(), text(a, 5), numberArg(a, 6), numberArg(a, 7), text(a, 8)});
                        return RecordSet();
                    });

    // Records a package item that was not used, with the slip it belongs to. Neither the package
    // definition nor the charge log is changed.
    procedures::add(QStringLiteral("STATION..sp_Save_PackageItems_Unused"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@PackageID"), QStringLiteral("@RevenueID"),
                     QStringLiteral("@SummaryCode"), QStringLiteral("@Quantity"), QStringLiteral("@Amount"),
                     QStringLiteral("@LocationID"), QStringLiteral("@UserID"), QStringLiteral("@ChargeSlip")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // A plain insert that does not look for an earlier record of the same
                        // item, so a caller that repeats a save has to avoid sending the item
                        // twice. Quantity and amount keep the sign they are passed with.
                        c.execute(QStringLiteral("INSERT INTO STATION..tbNursePackageItemsUnused (IDNum, PackageID, RevenueID, "
                                                 "SummaryCode, Quantity, Amount, LocationID, UserID, ChargeSlip, TransDate) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE())"),
                                  {text(a, 0).trimmed(), text(a, 1).trimmed(), text(a, 2).trimmed(), text(a, 3).trimmed(),
                                   numberArg(a, 4), numberArg(a, 5), text(a, 6).trimmed(), text(a, 7), text(a, 8).trimmed()});
                        return RecordSet();
                    });

    // The admission's posted lines of the station: service lines from the
    // charge log, stock lines from the stock card (with their location).
    // Columns: RevenueID, ItemID, Description, Quantity, Amount, ChargeSlip,
    // TransDate, UserName, LocationID, PackageID.
    procedures::addRead(QStringLiteral("STATION..List_All_ORCharges"),
                        {QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@StationID")},
                        [](const QVariantList& a) -> Connection::Read {
                            return {QStringLiteral(
                                        "SELECT RevenueID, ItemID, Description, Quantity, Amount, ChargeSlip, TransDate, "
                                        "UserName, LocationID, PackageID, DosageID FROM ("
                                        "SELECT L.RevenueID AS RevenueID, L.ItemID AS ItemID, L.Description AS Description, "
                                        "L.Quantity AS Quantity, L.Amount AS Amount, L.ReferenceNum AS ChargeSlip, "
                                        "L.TransDate AS TransDate, L.UserID AS UserName, '' AS LocationID, "
                                        "ISNULL(L.PackageID, '') AS PackageID, '' AS DosageID, L.LineID AS Seq, 1 AS Src "
                                        "FROM STATION..tbNurseLogBook L WHERE L.IDNum = ? AND L.StationID = ? "
                                        "UNION ALL "
                                        "SELECT S.RevenueID, S.ItemID, ISNULL(M.ItemName, S.ItemID), S.Quantity, S.Amount, "
                                        "S.RefNum, S.TransDate, S.UserID, S.LocationID, ISNULL(S.PackageID, ''), ISNULL(S.DosageID, ''), S.LineID, 2 "
                                        "FROM INVENTORY..tbInvStockCard S "
                                        "LEFT JOIN INVENTORY..tbInvMaster M ON M.ItemID = S.ItemID "
                                        "WHERE S.IdNum = ? AND S.RevenueID IS NOT NULL"
                                        ") X ORDER BY TransDate, Src, Seq"),
                                    {text(a, 1).trimmed(), text(a, 2).trimmed(), text(a, 1).trimmed()}};
                        });

    // What is left of a posted line: its amount and quantity after revocations.
    procedures::add(QStringLiteral("STATION..sp_VerifyOR_Charges"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@ItemID"), QStringLiteral("@ChargeSlip"),
                     QStringLiteral("@RevenueID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The order follows the placeholders of the query below: admission, item,
                        // slip, department. One list serves both tables, since only the name of
                        // the slip column differs between them.
                        const QVariantList key{text(a, 0).trimmed(), text(a, 1).trimmed(), text(a, 2).trimmed(),
                                               text(a, 3).trimmed()};
                        // The charge log is tried first, and the stock card is read only when the
                        // log has no line for this key. The figures of the two tables are never
                        // added together.
                        for (const char* table : {"STATION..tbNurseLogBook", "INVENTORY..tbInvStockCard"}) {
                            // Selects the slip column's name: ReferenceNum in the charge log,
                            // RefNum on the stock card. Only these fixed names go into the SQL
                            // text; the caller's values are bound.
                            const bool log = QLatin1String(table).startsWith(QLatin1String("STATION"));
                            // The sums include the negative revocation lines, so they give what is
                            // left: a line of 3 for 300 with a revocation of -1 for -100 yields
                            // Qty 2 and Amount 200.
                            RecordSet rs = c.open(QStringLiteral("SELECT COUNT(*) AS N, SUM(Amount) AS Amount, SUM(Quantity) AS Qty "
                                                                 "FROM %1 WHERE IDNum = ? AND ItemID = ? AND %2 = ? AND RevenueID = ?")
                                                      .arg(QLatin1String(table), log ? QStringLiteral("ReferenceNum") : QStringLiteral("RefNum")),
                                                  key);
                            // An aggregate without GROUP BY returns one row even when nothing
                            // matches, so Eof could not tell whether a line exists; the count
                            // does. A fully revoked line has N of 2 or more and returns a row with
                            // 0 and 0, which is different from no row.
                            if (rs.Fields(QStringLiteral("N")).toInt() > 0)
                                return RecordSet({QStringLiteral("Amount"), QStringLiteral("Qty")},
                                                 {{rs.Fields(QStringLiteral("Amount")).toDouble(), rs.Fields(QStringLiteral("Qty")).toDouble()}});
                        }
                        // No line in either table: the columns are there but without a row, so the
                        // caller can tell a charge that was never posted from one that is fully
                        // revoked.
                        return RecordSet({QStringLiteral("Amount"), QStringLiteral("Qty")}, {});
                    });

    // Revokes a posted service line: a negative line under the same slip.
    procedures::add(QStringLiteral("STATION..Nurse_UpdateCharging"),
                    {QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@ItemID"), QStringLiteral("@Amount"),
                     QStringLiteral("@Quantity"), QStringLiteral("@TransDate"), QStringLiteral("@RevenueID"),
                     QStringLiteral("@UserID"), QStringLiteral("@PatientType"), QStringLiteral("@ChargeFlag"),
                     QStringLiteral("@RoomID"), QStringLiteral("@RefNum"), QStringLiteral("@ARCode"),
                     QStringLiteral("@SupervisorID"), QStringLiteral("@Remarks")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The same trimmed values serve the lookup and the new negative line, so
                        // the revocation carries exactly the key of the line it cancels and
                        // sp_VerifyOR_Charges sums the two together.
                        const QString idNum = text(a, 1).trimmed();
                        const QString item = text(a, 2).trimmed();
                        const QString slip = text(a, 11).trimmed();
                        const QString dept = text(a, 6).trimmed();
                        // Finds the line being revoked, to take its description and station, which
                        // the caller does not pass. Quantity > 0 skips earlier revocations under
                        // the same key, and the lowest LineID wins when several lines match.
                        // Copying the station matters because List_All_ORCharges filters the log
                        // by it: with another station, the revocation would be missing from the
                        // list that shows the charge.
                        RecordSet line = c.open(QStringLiteral("SELECT Description, StationID FROM STATION..tbNurseLogBook "
                                                               "WHERE IDNum = ? AND ItemID = ? AND ReferenceNum = ? AND RevenueID = ? "
                                                               "AND Quantity > 0 ORDER BY LineID"),
                                                {idNum, item, slip, dept});
                        // Only the charge log is searched, so a stock line ends here with the
                        // error as well. When a line is found, the caller passes the amount and
                        // quantity to take back as positive numbers and the insert negates them:
                        // 100 and 1 are stored as -100 and -1. The original line stays unchanged.
                        if (line.Eof())
                            throw DbError(QStringLiteral("Nurse_UpdateCharging: no posted line %1 under %2.").arg(item, slip));
                        // Posted with the save's next statement: a save of many lines costs no round trip per line.
                        c.post(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Amount, Quantity, "
                                              "TransDate, RevenueID, UserID, PatientType, ChargeFlag, RoomID, ReferenceNum, "
                                              "ARCode, SupervisorID, Remarks, Description, StationID, RecordStatus) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                               {text(a, 0).trimmed(), idNum, item, -numberArg(a, 3), -numberArg(a, 4), nowOr(c, a, 5), dept,
                                text(a, 7), text(a, 8), text(a, 9), text(a, 10), slip, text(a, 12), text(a, 13),
                                text(a, 14), line.Fields(QStringLiteral("Description")).toString(),
                                line.Fields(QStringLiteral("StationID")).toString()});
                        return RecordSet();
                    });

    // Writes the billing side's note of an adjustment: who approved it, for which line and why. It
    // is separate from Nurse_UpdateCharging, and neither procedure calls the other.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@RevenueID"), QStringLiteral("@ItemID"),
                     QStringLiteral("@Amount"), QStringLiteral("@SupervisorID"), QStringLiteral("@Quantity"),
                     QStringLiteral("@RefNum"), QStringLiteral("@Remarks")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // Amount and quantity keep the sign the caller gives them, whereas
                        // Nurse_UpdateCharging negates its own. The supervisor sits between them
                        // in the parameter list, so amount is index 3 and quantity is index 5.
                        c.execute(QStringLiteral("INSERT INTO BILLING..tbBillAdjustInfo (IDNum, RevenueID, ItemID, Amount, "
                                                 "SupervisorID, Quantity, RefNum, Remarks, TransDate) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, GETDATE())"),
                                  {text(a, 0).trimmed(), text(a, 1).trimmed(), text(a, 2).trimmed(), numberArg(a, 3),
                                   text(a, 4).trimmed(), numberArg(a, 5), text(a, 6).trimmed(), text(a, 7)});
                        return RecordSet();
                    });

    // The operating room's packages with their gross (the flag names the list; one list is kept).
    procedures::add(QStringLiteral("STATION..sp_Get_AdmPackages"), {QStringLiteral("@Flag")},
                    [](Connection& c, QVariantList&) -> RecordSet {
                        // The packages that hold items, named as the hospital's
                        // package list names them (or as their service, or by code).
                        return c.open(QStringLiteral("SELECT P.PackageID AS Code, COALESCE(MAX(A.Package), MAX(O.Description), P.PackageID) "
                                                     "AS Description, SUM(ISNULL(P.Amount, 0)) AS TotalGross "
                                                     "FROM BUILD_FILE..tbCoPackageItems P "
                                                     "LEFT JOIN BUILD_FILE..tbCoADmPackage A ON A.PackageID = P.PackageID "
                                                     "LEFT JOIN BUILD_FILE..tbCoOtherRevenue O ON O.OtherRevenueID = P.PackageID "
                                                     "GROUP BY P.PackageID ORDER BY P.PackageID"));
                    });

    // A package's items in the picker's column order: mark, code, revenue,
    // description, quantity, amount, location, flag ("1" selected), specimen, dosage.
    procedures::add(QStringLiteral("STATION..sp_Get_ADMPackage_Items"), {QStringLiteral("@PackageID"), QStringLiteral("@Flag")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // Both joins are LEFT because a package item may be a stock item or a
                        // service: the name is taken from the item master, then from the
                        // other-revenue list, and failing both the code itself is shown. A missing
                        // amount becomes 0 and a missing location an empty text, while the
                        // quantity is passed through as stored. Rows follow LineID, the order
                        // within the package.
                        return c.open(QStringLiteral("SELECT '' AS Mark, P.ItemID, P.RevenueID, COALESCE(M.ItemName, O.Description, P.ItemID) "
                                                     "AS Description, P.Quantity, ISNULL(P.Amount, 0) AS Amount, ISNULL(P.LocationID, '') "
                                                     "AS LocationID, '1' AS Flag, '' AS Specimen, '' AS DosageID "
                                                     "FROM BUILD_FILE..tbCoPackageItems P "
                                                     "LEFT JOIN INVENTORY..tbInvMaster M ON M.ItemID = P.ItemID "
                                                     "LEFT JOIN BUILD_FILE..tbCoOtherRevenue O ON O.OtherRevenueID = P.ItemID "
                                                     "WHERE P.PackageID = ? ORDER BY P.LineID"),
                                      {text(a, 0).trimmed()});
                    });

    // An item's price for company accounts. The second value is either the
    // revenue location (the charge screen) or the item kind, "20" medicines or
    // "21" supplies (the request windows), which takes the item's company
    // price whatever its location (the lowest location code first).
    procedures::add(QStringLiteral("INVENTORY..sp_Get_CompanyPrice"), {QStringLiteral("@ItemID"), QStringLiteral("@LocationID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString item = text(a, 0).trimmed(), second = text(a, 1).trimmed();
                        // The two kind codes share the parameter with real location codes, so this
                        // test decides how the value is read; anything else is taken as a
                        // location.
                        const bool kind = second == QLatin1String("20") || second == QLatin1String("21");
                        // For a kind, the "? = 1" condition lets the item's prices at all
                        // locations through; for a location, only that location's rows match. With
                        // "20" and prices at locations "05" and "12", both rows come back, "05"
                        // first. The CASE moves a row whose location equals the passed value to
                        // the front, ahead of the sort by code. Several rows are possible, so the
                        // first is the one to use; none means the item has no matching company
                        // price.
                        return c.open(QStringLiteral("SELECT CompanyPrice FROM INVENTORY..tbInvCompanyPrice "
                                                     "WHERE ItemID = ? AND (LocationID = ? OR ? = 1) "
                                                     "ORDER BY CASE WHEN LocationID = ? THEN 0 ELSE 1 END, LocationID"),
                                      {item, second, kind ? 1 : 0, second});
                    });

    // One mark-up of the operating room's table.
    procedures::add(QStringLiteral("STATION..SearchORMarkup"), {QStringLiteral("@MarkupID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // Text that is not a number converts to 0, so such an argument looks up
                        // mark-up 0 instead of raising an error.
                        return c.open(QStringLiteral("SELECT MarkupID, Markup, Description, Status, Operation FROM STATION..tbORMarkUp "
                                                     "WHERE MarkupID = ?"),
                                      {text(a, 0).trimmed().toLongLong()});
                    });

    // Saves a mark-up: the code "NEW" adds one, any other code updates it.
    procedures::add(QStringLiteral("STATION..SaveORMarkupValues"),
                    {QStringLiteral("@MarkupID"), QStringLiteral("@Markup"), QStringLiteral("@Description"), QStringLiteral("@Status"),
                     QStringLiteral("@Operation")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // Kept as text because it may be the word NEW, and because the error below
                        // shows the code as it was typed.
                        const QString code = text(a, 0).trimmed();
                        // Shared by both statements, so the order has to fit the INSERT's column
                        // list and the UPDATE's SET list alike: markup, description, status,
                        // operation. The UPDATE appends the mark-up's number for its WHERE.
                        const QVariantList values{numberArg(a, 1), text(a, 2).trimmed(), text(a, 3), text(a, 4)};
                        // Case does not matter, so "new" adds a row too. For any other code the
                        // UPDATE runs inside the else-if condition itself, and its result is
                        // compared with 0 to detect that no row was changed.
                        if (code.compare(QLatin1String("NEW"), Qt::CaseInsensitive) == 0) {
                            // The insert names no MarkupID, so the table has to supply it, and the
                            // new number is not returned to the caller.
                            c.execute(QStringLiteral("INSERT INTO STATION..tbORMarkUp (Markup, Description, Status, Operation) "
                                                     "VALUES (?, ?, ?, ?)"),
                                      values);
                        } else if (c.execute(QStringLiteral("UPDATE STATION..tbORMarkUp SET Markup = ?, Description = ?, Status = ?, "
                                                            "Operation = ? WHERE MarkupID = ?"),
                                             values + QVariantList{code.toLongLong()})
                                   == 0) {
                            // Makes an update that matched nothing visible instead of letting the
                            // save seem to succeed. A code that is not a number ends here too when
                            // there is no mark-up 0, because it was converted to 0 for the WHERE.
                            throw DbError(QStringLiteral("SaveORMarkupValues: there is no mark-up %1.").arg(code));
                        }
                        return RecordSet();
                    });
}
