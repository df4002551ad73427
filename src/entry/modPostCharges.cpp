/*
 * Numbers charge slips from a database counter and keeps a grid of package components in step with
 * the packages of an entry. Drawing advances the counter, formats the value by the hospital's
 * settings and tests it against the tables that hold reference numbers, and draws again while the
 * number is taken. The package functions act only for a department flagged for packages, and
 * loading clears a package's old rows before it adds the current ones.
 */
#include "entry/modPostCharges.h"

#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clientprofile.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modUserRights.h"

QString ClearedByORMessage()
{
    return QStringLiteral("Patient is already cleared by (OR Department). ") + QStringLiteral("If you have charges to make, please notify the Billing staff") + QStringLiteral(" immediately for further instructions.");
}

QString Format_ChargeSlip(qlonglong counter, const QString& IdNum)
{
    const QString n = QString::number(counter);
    const QString picture = gSettings->NewCSlipFormat();
    // Without a picture the counter is wrapped as it is: 57 gives "C57O". This test comes first,
    // so an empty picture wins over the fifteen switch.
    if (picture.isEmpty())
        return QStringLiteral("C") + n + QStringLiteral("O");
    if (!gSettings->FifteenCSlipFormat())
        return QStringLiteral("C") + vb::Format(counter, picture) + QStringLiteral("O");
    // The prefix keeps the two kinds of registration apart: their counters are separate and may
    // reach the same value.
    const QString prefix = isVisitNumber(IdNum) ? QStringLiteral("OC1") : QStringLiteral("OC2");
    return prefix + vb::Format(counter, gSettings->BirCSlipFormat());
}

namespace {

// Whether a number is already a reference number of billing or stock, asked
// on the drawing connection.
bool refNumExists(Connection& c, const QString& slip)
{
    QStringList tables{QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("BILLING..tbBillOPDailyOut"),
                       QStringLiteral("INVENTORY..tbInvStockCard")};
    if (gSettings->FifteenCSlipFormat())
        tables << QStringLiteral("BILLING..tbCashAssessment");
    // One question for all of them: across the network each costs a round trip.
    QStringList branches;
    QVariantList values;
    for (const QString& t : tables) {
        branches << QStringLiteral("SELECT 1 AS Used FROM %1 WHERE RefNum = ?").arg(t);
        // Each branch has its own placeholder, so the slip is bound once per table, and a table
        // added to the list needs no other change.
        values << slip;
    }
    return !c.open(branches.join(QStringLiteral(" UNION ALL ")), values).Eof();
}

} // namespace

QString Draw_ChargeSlip(Connection& c, const QString& IdNum)
{
    QString column = QStringLiteral("Chargeslip");
    // Mirrors the tests in Format_ChargeSlip, so the counter advanced is the one that belongs to
    // the format used. A column name cannot be bound as a parameter, hence the fixed literals.
    if (!gSettings->NewCSlipFormat().isEmpty() && gSettings->FifteenCSlipFormat())
        column = isVisitNumber(IdNum) ? QStringLiteral("OChargeSlip") : QStringLiteral("IChargeSlip");
    // One statement advances the counter and hands back the value it had, so
    // two workstations drawing at the same instant never get the same number.
    const QString draw = QStringLiteral("UPDATE STATION..tbORChargeSlip SET %1 = ISNULL(%1, 0) + 1 RETURNING %1 - 1 AS Drawn").arg(column);
    // Each pass advances the counter again, so a taken number is skipped. With the counter at 41,
    // the row moves to 42 and Drawn is 41; an empty counter counts as 0.
    for (;;) {
        RecordSet rs = c.open(draw);
        if (rs.Eof())
            return QString();
        const QString slip = Format_ChargeSlip(rs.Fields(QStringLiteral("Drawn")).toLongLong(), IdNum);
        if (!refNumExists(c, slip))
            return slip;
    }
}

bool Is_PackageDepartment(const QString& revenue)
{
    // The query selects the constant 1, so a null answer means that no flagged row matched.
    return !db().scalar(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ? AND IsPackage = 1"),
                        {revenue.trimmed()})
                .isNull();
}

void Load_PackageGridItems(const QString& revenue, const QString& package, FlexGrid& grid)
{
    if (!Is_PackageDepartment(revenue))
        return;
    Remove_PackageGridItems(revenue, package, grid);
    RecordSet rs = db().open(QStringLiteral("SELECT RevenueID, SummaryCode, ItemID, Quantity, ISNULL(Amount, 0) AS Amount, LocationID, "
                                            "PackageID FROM BUILD_FILE..tbCoPackageItems "
                                            "WHERE PackageID = ? AND NOT ISNULL(LocationID, '') = '' ORDER BY LineID"),
                             {package.trimmed()});
    if (grid.Cols() < 8)
        grid.setCols(8);
    for (; !rs.Eof(); rs.MoveNext()) {
        int r = 1;
        // An empty first cell marks the blank row of an emptied grid, which is filled before any
        // row is added.
        if (!grid.TextMatrix(1, 1).isEmpty()) {
            grid.setRows(grid.Rows() + 1);
            r = grid.Rows() - 1;
        }
        // Field c lands in column c + 1, so the order of the SELECT list fixes the columns.
        // Removal relies on PackageID being in column 7.
        for (int c = 0; c < 7; ++c)
            grid.setTextMatrix(r, c + 1, rs.Fields(c).toString());
    }
}

void Remove_PackageGridItems(const QString& revenue, const QString& package, FlexGrid& grid)
{
    if (package.trimmed().isEmpty() || !Is_PackageDepartment(revenue))
        return;
    // Runs from the bottom up, because removing a row shifts the ones below it and a forward walk
    // would skip some.
    for (int r = grid.Rows() - 1; r >= 1; --r) {
        if (grid.TextMatrix(r, 7).trimmed() != package.trimmed())
            continue;
        if (grid.Rows() <= 2) {
            for (int c = 1; c < 8; ++c)
                grid.setTextMatrix(r, c, QString());
        } else {
            grid.RemoveItem(r);
        }
    }
}
