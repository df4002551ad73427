// The brand pick list of the drug and supply master.
#include "components/clsListDrugs.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString likeEscaped(QString s)
{
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('%'), QLatin1String("\\%"));
    s.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return s;
}

} // namespace

QString clsListDrugs::ShowList(const QString& text, bool, const QString& LocationID)
{
    const QString key = text.trimmed();
    RecordSet rs = db().open(QStringLiteral("SELECT M.ItemID, M.ItemName, M.SellingPriceIn, H.OnHand "
                                            "FROM INVENTORY..tbInvMaster M "
                                            "LEFT JOIN INVENTORY..tbInvOnHand H ON H.ItemID = M.ItemID AND H.LocationID = ? "
                                            "WHERE ISNULL(M.Status, 0) = 0 AND (M.ItemID = ? OR M.ItemName LIKE ? ESCAPE '\\') "
                                            "ORDER BY M.ItemName, M.ItemID"),
                             {LocationID.trimmed(), key, likeEscaped(key) + QLatin1Char('%')});
    if (rs.RecordCount() == 1)
        return rs.Fields(QStringLiteral("ItemID")).toString();

    QDialog dlg;
    dlg.setObjectName(QStringLiteral("frmListDrugs"));
    dlg.setWindowTitle(QStringLiteral("List of Medicines and Supplies"));
    auto* layout = new QVBoxLayout(&dlg);
    auto* grid = new FlexGrid(&dlg);
    grid->setObjectName(QStringLiteral("grdList"));
    grid->setFormatString(QStringLiteral("<Item Code|<Brand Name|>Price|>On Hand"));
    grid->beginFill();
    for (; !rs.Eof(); rs.MoveNext())
        grid->AddItem(rs.Fields(QStringLiteral("ItemID")).toString() + QLatin1Char('\t') +
                      rs.Fields(QStringLiteral("ItemName")).toString() + QLatin1Char('\t') +
                      QString::number(rs.Fields(QStringLiteral("SellingPriceIn")).toDouble(), 'f', 2) + QLatin1Char('\t') +
                      QString::number(rs.Fields(QStringLiteral("OnHand")).toDouble()));
    grid->endFill();
    grid->resizeColumnsToContents();
    layout->addWidget(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(buttons);
    QString picked;
    auto take = [&] {
        const QString code = grid->TextMatrix(grid->Row(), 0).trimmed();
        if (!code.isEmpty()) {
            picked = code;
            dlg.accept();
        }
    };
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, take);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(grid, &FlexGrid::DblClick, &dlg, take);
    dlg.resize(640, 400);
    if (ShowModal(&dlg) != QDialog::Accepted)
        return QString();
    return picked;
}
