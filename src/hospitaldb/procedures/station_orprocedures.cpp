// The operating room's procedure catalogue, its change log, the packages an
// admission was charged, and oxygen pipes.
#include "hospitaldb/migrations.h"
#include "hospitaldb/procedures/datetimearg.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/vb/vb.h"

namespace {

using procedures::numberArg;
using procedures::text;

// New operating-room procedures are numbered "ORP00001", "ORP00002", ...
QString nextProcedureCode(Connection& c)
{
    // MAX compares the codes as text. The zero padding makes text order agree with number order
    // for five-digit codes, so the highest text is also the highest number.
    const QVariant last = c.scalar(QStringLiteral("SELECT MAX(OtherRevenueID) FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID LIKE 'ORP%'"));
    // With no such code yet MAX is NULL and numbering starts at 1. Otherwise mid(3) drops the
    // "ORP" prefix: "ORP00041" gives "00041", read as 41, and n becomes 42.
    const int n = last.isNull() ? 1 : last.toString().mid(3).toInt() + 1;
    // Pads to five digits in base 10, so 42 becomes "ORP00042". The padding must stay, because the
    // MAX above relies on it.
    return QStringLiteral("ORP%1").arg(n, 5, 10, QLatin1Char('0'));
}

// Widens the same table that Save_New_ORProcedure writes and sp_OpenCloseTank takes its
// descriptions from. The column has no default and allows NULL, so rows already present hold NULL
// until something sets them.
void addPipeColumn(Connection& c)
{
    hospitaldb::addColumn(c, QStringLiteral("BUILD_FILE..tbCoOtherRevenue"), QStringLiteral("IsOpenCLose VARCHAR(1)"));
}

} // namespace

REGISTER_MIGRATION(70, "Other revenue: items charged by the hour from an open pipe", addPipeColumn);

// Each handler reads its arguments by position in the name list given beside it: text(a, 1) is the
// second name. Inserting or moving a name therefore means renumbering the indexes in that handler.
// Handlers that only write return an empty RecordSet.
REGISTER_PROCEDURES(station_orprocedures)
{
    // A new operating-room procedure (empty code) or a new name and rate for
    // an existing one. New ones are marked as procedures and offered in the
    // procedure list.
    procedures::add(QStringLiteral("STATION..Save_New_ORProcedure"),
                    {QStringLiteral("@ItemID"), QStringLiteral("@ItemName"), QStringLiteral("@Rate"), QStringLiteral("@UserID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // Trimming comes before the check, so a name made only of blanks is
                        // refused too, and nothing has been written at that point.
                        const QString name = text(a, 1).trimmed();
                        if (name.isEmpty())
                            throw DbError(QStringLiteral("Save_New_ORProcedure: the procedure needs a name."));
                        const double rate = numberArg(a, 2);
                        QString code = text(a, 0).trimmed();
                        // A blank code is the request for a new item; any other code must already
                        // exist. Both branches leave the item's code in the variable, which the
                        // procedure list step below depends on.
                        if (code.isEmpty()) {
                            code = nextProcedureCode(c);
                            // The bound values must follow the order of the question marks: code,
                            // name, then the rate nine times for RateA to RateI, eleven in all.
                            // The section codes and FixRate are literals in the statement and take
                            // no value here.
                            QVariantList values{code, name};
                            for (int k = 0; k < 9; ++k)
                                values << rate;
                            // OtherSectionID is written as 'OR' because the update branch accepts
                            // only rows with that value; without it an item created here could not
                            // be edited later.
                            c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, "
                                                     "OtherSectionID, SectionID, ORSection, RateA, RateB, RateC, RateD, RateE, "
                                                     "RateF, RateG, RateH, RateI, FixRate) "
                                                     "VALUES (?, ?, 'OR', 'PRC', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
                                      values);
                        } else {
                            // The section condition keeps this procedure from renaming or
                            // repricing another section's item, even when its code is passed.
                            const int changed = c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoOtherRevenue SET Description = ?, RateA = ? "
                                                                         "WHERE OtherSectionID = 'OR' AND OtherRevenueID = ?"),
                                                          {name, rate, code});
                            // No row changed means the code is unknown or belongs to another
                            // section. Throwing here also stops the step below from listing a
                            // procedure that has no operating-room revenue item.
                            if (changed == 0)
                                throw DbError(QStringLiteral("Save_New_ORProcedure: there is no operating-room item %1.").arg(code));
                        }
                        // The list entry is checked for new and existing items alike. An older
                        // revenue item that was never listed gains its entry when it is edited,
                        // and one already listed only has its name brought into line.
                        if (c.scalar(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoORProcedures WHERE ItemID = ?"), {code}).isNull())
                            c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoORProcedures (ItemID, ItemName) VALUES (?, ?)"), {code, name});
                        else
                            c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoORProcedures SET ItemName = ? WHERE ItemID = ?"), {name, code});
                        // The result is empty in both cases, so a code drawn for a new item has to
                        // be read back from the tables.
                        return RecordSet();
                    });

    procedures::add(QStringLiteral("Build_File..spBuild_LogUserUpdate"),
                    {QStringLiteral("@EmployeeCode"), QStringLiteral("@SectionID"), QStringLiteral("@Remarks")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The employee and section codes are trimmed because they serve as keys,
                        // while the remarks are stored as passed. The time is the database
                        // server's, not the workstation's.
                        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbBuildLogUserUpdate (EmployeeCode, SectionID, Remarks, LogDate) "
                                                 "VALUES (?, ?, ?, GETDATE())"),
                                  {text(a, 0).trimmed(), text(a, 1).trimmed(), text(a, 2)});
                        return RecordSet();
                    });

    // The packages charged to an admission, one row per package and slip:
    // code, description, charge slip, amount.
    procedures::add(QStringLiteral("STATION..sp_Get_List_ChargePackages"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString idNum = text(a, 0).trimmed();
                        // Charges come from two tables, the station's log book and the inventory
                        // stock card, so the admission number is bound twice. UNION ALL matters: a
                        // plain UNION would merge two equal charges and lower the sum. A package
                        // with 500 in the log book and two stock rows of 150 on the same slip
                        // gives one row of 800. The left join keeps packages without a catalogue
                        // entry, which show their code as description, and MAX is there because
                        // the description is not a grouping column.
                        return c.open(QStringLiteral(
                                          "SELECT X.PackageID AS Code, MAX(ISNULL(P.Package, X.PackageID)) AS Description, "
                                          "X.ChargeSlip AS ChargeSlip, SUM(X.Amount) AS Amount FROM ("
                                          "SELECT L.PackageID AS PackageID, L.ReferenceNum AS ChargeSlip, L.Amount AS Amount "
                                          "FROM STATION..tbNurseLogBook L WHERE L.IDNum = ? AND ISNULL(L.PackageID, '') <> '' "
                                          "UNION ALL SELECT S.PackageID, S.RefNum, S.Amount FROM INVENTORY..tbInvStockCard S "
                                          "WHERE S.IdNum = ? AND ISNULL(S.PackageID, '') <> '') X "
                                          "LEFT JOIN BUILD_FILE..tbCoADmPackage P ON P.PackageID = X.PackageID "
                                          "GROUP BY X.PackageID, X.ChargeSlip ORDER BY X.ChargeSlip, X.PackageID"),
                                      {idNum, idNum});
                    });

    // The items of a package on a slip: department, item, description,
    // quantity, amount, slip, date and time, mark ("1" charged, "2" left
    // un-used when the package was charged).
    procedures::add(QStringLiteral("STATION..sp_Get_List_ChargePackages_Details"),
                    {QStringLiteral("@PackageID"), QStringLiteral("@ChargeSlip")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString package = text(a, 0).trimmed();
                        const QString slip = text(a, 1).trimmed();
                        // Three sources are stacked: log book charges, stock card issues and the
                        // items left unused. LineID is numbered per table, so values from
                        // different tables can't be compared; Src therefore sorts first and Seq
                        // only orders lines within one source. The package and slip pair is bound
                        // once per source, three times in all. Stock and unused items take their
                        // name from the inventory master and fall back to the item code.
                        return c.open(QStringLiteral(
                                          "SELECT Dept, ItemID, Description, Quantity, Amount, ChargeSlip, TransDate, Mark FROM ("
                                          "SELECT L.RevenueID AS Dept, L.ItemID AS ItemID, L.Description AS Description, "
                                          "L.Quantity AS Quantity, L.Amount AS Amount, L.ReferenceNum AS ChargeSlip, "
                                          "L.TransDate AS TransDate, '1' AS Mark, 1 AS Src, L.LineID AS Seq "
                                          "FROM STATION..tbNurseLogBook L WHERE L.PackageID = ? AND L.ReferenceNum = ? "
                                          "UNION ALL SELECT S.RevenueID, S.ItemID, ISNULL(M.ItemName, S.ItemID), S.Quantity, S.Amount, "
                                          "S.RefNum, S.TransDate, '1', 2, S.LineID FROM INVENTORY..tbInvStockCard S "
                                          "LEFT JOIN INVENTORY..tbInvMaster M ON M.ItemID = S.ItemID "
                                          "WHERE S.PackageID = ? AND S.RefNum = ? "
                                          "UNION ALL SELECT U.RevenueID, U.SummaryCode, ISNULL(M.ItemName, U.SummaryCode), U.Quantity, "
                                          "U.Amount, U.ChargeSlip, U.TransDate, '2', 3, U.LineID FROM STATION..tbNursePackageItemsUnused U "
                                          "LEFT JOIN INVENTORY..tbInvMaster M ON M.ItemID = U.SummaryCode "
                                          "WHERE U.PackageID = ? AND U.ChargeSlip = ?) X ORDER BY Src, Seq"),
                                      {package, slip, package, slip, package, slip});
                    });

    // Opens an oxygen pipe (flag "0") or stops the admission's open pipe of
    // the item (any other flag), charging the hours' amount to the station's
    // charge log under the slip drawn when it was opened.
    procedures::add(QStringLiteral("Station..sp_OpenCloseTank"),
                    {QStringLiteral("@StationID"), QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@ItemID"),
                     QStringLiteral("@StartTime"), QStringLiteral("@UserID"), QStringLiteral("@ChargeSlip"),
                     QStringLiteral("@Amount"), QStringLiteral("@Flag")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString idNum = text(a, 2).trimmed();
                        const QString item = text(a, 3).trimmed();
                        // Admission and item together identify an open pipe, for opening as well
                        // as for stopping, so neither action can go on without both.
                        if (idNum.isEmpty() || item.isEmpty())
                            throw DbError(QStringLiteral("sp_OpenCloseTank: the admission number and the item are required."));
                        // Only the exact text "0" opens. A blank flag falls through to the
                        // stopping part.
                        if (text(a, 8).trimmed() == QLatin1String("0")) {
                            // Status 1 marks an open pipe and 0 a stopped one. Refusing a second
                            // open row for the same admission and item lets the stopping part look
                            // the pipe up without its line number.
                            if (!c.scalar(QStringLiteral("SELECT 1 FROM STATION..tbOpenCloseTank WHERE IDNum = ? AND ItemID = ? AND Status = 1"),
                                          {idNum, item})
                                     .isNull())
                                throw DbError(QStringLiteral("sp_OpenCloseTank: the pipe is open already."));
                            // The opening time is the caller's, while the closing time further
                            // down is the server's. The slip is stored now so that the charge can
                            // still find it when the pipe is stopped.
                            c.execute(QStringLiteral("INSERT INTO STATION..tbOpenCloseTank (StationID, HospNum, IDNum, ItemID, Status, "
                                                     "OpeningTime, ChargeSlip, OpenedBy) VALUES (?, ?, ?, ?, 1, ?, ?, ?)"),
                                      {text(a, 0).trimmed(), text(a, 1).trimmed(), idNum, item, procedures::dateTimeArg(a, 4),
                                       text(a, 6).trimmed(), text(a, 5).trimmed()});
                            return RecordSet();
                        }
                        // The row has to be read before it is closed, since the search is for
                        // Status 1 and the update below clears that.
                        RecordSet open = c.open(QStringLiteral("SELECT LineID, ChargeSlip FROM STATION..tbOpenCloseTank "
                                                               "WHERE IDNum = ? AND ItemID = ? AND Status = 1"),
                                                {idNum, item});
                        if (open.Eof())
                            throw DbError(QStringLiteral("sp_OpenCloseTank: no open pipe to stop."));
                        // Closing by line number touches just this row; earlier, already stopped
                        // pipes of the same item keep their times and amounts.
                        const qint64 line = open.Fields(QStringLiteral("LineID")).toLongLong();
                        // A slip passed at stopping time takes precedence; the one stored at
                        // opening is used only when the argument is blank.
                        QString slip = text(a, 6).trimmed();
                        if (slip.isEmpty())
                            slip = open.Fields(QStringLiteral("ChargeSlip")).toString().trimmed();
                        // The amount arrives already worked out by the caller. Nothing here
                        // derives it from the opening and closing times.
                        const double amount = numberArg(a, 7);
                        // The same amount goes into the pipe's row and into the log book line
                        // below, so a change to one statement needs the matching change in the
                        // other.
                        c.execute(QStringLiteral("UPDATE STATION..tbOpenCloseTank SET Status = 0, ClosingTime = GETDATE(), Amount = ?, "
                                                 "ClosedBy = ? WHERE LineID = ?"),
                                  {amount, text(a, 5).trimmed(), line});
                        // INSERT with SELECT takes the code and description from the revenue
                        // catalogue, so the caller need not send a description. Quantity is 1
                        // because the amount covers the whole time the pipe was open, not one
                        // hour. The item is bound last, for the WHERE clause.
                        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, RevenueID, ItemID, Description, "
                                                 "Quantity, Amount, ReferenceNum, StationID, UserID, TransDate, RecordStatus) "
                                                 "SELECT ?, ?, 'OX', OtherRevenueID, Description, 1, ?, ?, ?, ?, GETDATE(), '' "
                                                 "FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID = ?"),
                                  {text(a, 1).trimmed(), idNum, amount, slip, text(a, 0).trimmed(), text(a, 5).trimmed(), item});
                        return RecordSet();
                    });
}
