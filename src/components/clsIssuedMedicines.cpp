/*
 * Nets a patient's stock-card rows per charge slip, item and location and lets the user pick one
 * of the sums still above zero. Both public lists go through pick, which builds one query from its
 * switches, shows the rows in a modal grid and returns the item code. The rest of the picked row
 * goes into Chargeslip, IssuedQuantity and LocationID, so the caller reads these after the call.
 */
#include "components/clsIssuedMedicines.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString clsIssuedMedicines::ListIssuedbyDrugs(const QString& IdNum, const QString& caption)
{
    return pick(IdNum, QString(), DrugsORCSR, false, caption);
}

QString clsIssuedMedicines::ShowList(const QString& IdNum, const QString& ChargeSlip, const QLabel* nameLabel)
{
    // With anyKind true the medicines argument has no effect; a null label gives an empty caption.
    return pick(IdNum, ChargeSlip, true, true, nameLabel ? nameLabel->text().trimmed() : QString());
}

QString clsIssuedMedicines::pick(const QString& IdNum, const QString& ChargeSlip, bool medicines, bool anyKind,
                                 const QString& caption)
{
    // Emptied before the query, so a cancelled list leaves nothing of an earlier pick behind.
    Chargeslip.clear();
    IssuedQuantity = 0;
    LocationID.clear();
    // An issue is what its charge slip still holds of the item after the
    // returns and revocations made against it.
    QString sql = QStringLiteral("SELECT S.RefNum, S.ItemID, M.ItemName, S.LocationID, SUM(S.Quantity) AS Held "
                                 "FROM INVENTORY..tbInvStockCard S "
                                 "LEFT JOIN INVENTORY..tbInvMaster M ON M.ItemID = S.ItemID "
                                 "LEFT JOIN INVENTORY..tbInvLocation L ON L.LocationID = S.LocationID "
                                 "WHERE S.IdNum = ?");
    QVariantList values{IdNum.trimmed()};
    if (!ChargeSlip.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND S.RefNum = ?");
        values << ChargeSlip.trimmed();
    }
    // ISNULL counts a location with no type, or a stock row with no matching location, as
    // medicines; the supplies test needs an actual 'C'.
    if (!anyKind)
        sql += medicines ? QStringLiteral(" AND ISNULL(L.InventoryType, '') <> 'C'") : QStringLiteral(" AND L.InventoryType = 'C'");
    // Rows of 10 and -4 under one slip show as 6; rows of 10 and -10 sum to zero and drop out.
    sql += QStringLiteral(" GROUP BY S.RefNum, S.ItemID, M.ItemName, S.LocationID HAVING SUM(S.Quantity) > 0 "
                          "ORDER BY M.ItemName, S.RefNum");
    RecordSet rs = db().open(sql, values);

    QDialog dlg;
    dlg.setObjectName(QStringLiteral("frmIssuedMedicines"));
    dlg.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dlg);
    auto* grid = new FlexGrid(&dlg);
    grid->setObjectName(QStringLiteral("grdIssued"));
    grid->setFormatString(QStringLiteral("<Charge Slip|<Code|<Description|>Qty. Issued|"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->beginFill();
    for (; !rs.Eof(); rs.MoveNext())
        grid->AddItem(QStringList{rs.Fields(QStringLiteral("RefNum")).toString(), rs.Fields(QStringLiteral("ItemID")).toString(),
                                  rs.Fields(QStringLiteral("ItemName")).toString(),
                                  QString::number(rs.Fields(QStringLiteral("Held")).toDouble()),
                                  rs.Fields(QStringLiteral("LocationID")).toString()}
                          .join(QLatin1Char('\t')));
    grid->endFill();
    // Column 4 carries the LocationID out of sight; take reads it back by that position.
    grid->setColWidth(4, 0);
    grid->resizeColumnsToContents();
    layout->addWidget(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(buttons);
    QString picked;
    // On a heading or a row without an item code nothing is taken and the dialog stays open.
    auto take = [&] {
        const int r = grid->Row();
        if (!grid->isDataRow(r) || grid->TextMatrix(r, 1).trimmed().isEmpty())
            return;
        picked = grid->TextMatrix(r, 1).trimmed();
        Chargeslip = grid->TextMatrix(r, 0).trimmed();
        IssuedQuantity = grid->TextMatrix(r, 3).toDouble();
        LocationID = grid->TextMatrix(r, 4).trimmed();
        dlg.accept();
    };
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, take);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(grid, &FlexGrid::DblClick, &dlg, take);
    dlg.resize(640, 400);
    if (ShowModal(&dlg) != QDialog::Accepted)
        return QString();
    return picked;
}
