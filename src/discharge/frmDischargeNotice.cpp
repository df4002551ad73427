/*
 * Lists the discharge notices, marks each as cleared or not, and hands back the admission number
 * of the one picked. The result is left in IdNum and Valid for the code that opened the window:
 * Form_Load resets them, and selecting or closing sets them before Unload. A row's status is a
 * key, "open" or "clear", which chooses its picture and is stored in the row for RowIcon to
 * return.
 */
#include "discharge/frmDischargeNotice.h"

#include "discharge/modDischarge.h"
#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "platform/vb/vb.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The two pictures of the list's image list.
QIcon statusIcon(const QString& key)
{
    QStyle* s = QApplication::style();
    // Any key other than "clear" gets the warning picture.
    return key == QLatin1String("clear") ? s->standardIcon(QStyle::SP_DialogApplyButton)
                                         : s->standardIcon(QStyle::SP_MessageBoxWarning);
}

} // namespace

QWidget* frmDischargeNotice::createWindow()
{
    return new QDialog;
}

void frmDischargeNotice::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Discharge Notice"));
    w->resize(760, 420);
    auto* layout = new QVBoxLayout(w);
    lvwRequest = addControl<QTreeWidget>(w, "lvwRequest");
    lvwRequest->setRootIsDecorated(false);
    lvwRequest->setUniformRowHeights(true);
    lvwRequest->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(lvwRequest, 1);

    auto* bottom = new QHBoxLayout;
    // Draws its picture through statusIcon, as the rows do, so the legend always matches the list.
    auto legend = [&](const char* name, const QString& key, const QString& caption) {
        auto* picture = new QLabel(w);
        picture->setPixmap(statusIcon(key).pixmap(16, 16));
        auto* label = addControl<QLabel>(w, name);
        label->setText(caption);
        bottom->addWidget(picture);
        bottom->addWidget(label);
        return label;
    };
    lblNotCleared = legend("lblNotCleared", QStringLiteral("open"), QStringLiteral("Not Cleared"));
    lblCleared = legend("lblCleared", QStringLiteral("clear"), QStringLiteral("Cleared"));
    bottom->addStretch(1);
    cmdSelect = addControl<QPushButton>(w, "cmdSelect");
    cmdSelect->setText(QStringLiteral("&Select"));
    cmdClose = addControl<QPushButton>(w, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    bottom->addWidget(cmdSelect);
    bottom->addWidget(cmdClose);
    layout->addLayout(bottom);

    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(lvwRequest, &QTreeWidget::itemDoubleClicked, this, [this] { cmdSelect_Click(); });
}

void frmDischargeNotice::Form_Load()
{
    // Reset here so that a window closed without either button leaves no earlier choice behind.
    Valid = false;
    IdNum.clear();
    // cmdSelect_Click reads the admission number from column 2, so the order here and in the rows
    // below must stay in step with it.
    lvwRequest->setHeaderLabels({QStringLiteral("Patient"), QStringLiteral("Room"), QStringLiteral("Adm. #"),
                                 QStringLiteral("Discharge Nurse"), QStringLiteral("Notice Time")});
    Guarded([this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor puts the cursor back on every way out of the block, including an error in
        // the call or the loop.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        RecordSet rs = db().call(QStringLiteral("STATION..spOR_LoadDischargeNotice"));
        QList<QTreeWidgetItem*> rows;
        for (; !rs.Eof(); rs.MoveNext()) {
            auto field = [&](const char* name) { return QVariant(rs.Fields(QString::fromLatin1(name))); };
            auto* item = new QTreeWidgetItem(QStringList{field("PatientName").toString(), field("RoomID").toString(),
                                                         field("IdNum").toString(), field("DischargeNurse").toString(),
                                                         General_DateText(rs.Fields(QStringLiteral("Noticedate")))});
            // A notice without a ClearDate is not yet cleared.
            const QString key = field("ClearDate").isNull() ? QStringLiteral("open") : QStringLiteral("clear");
            item->setIcon(0, statusIcon(key));
            item->setData(0, Qt::UserRole, key);
            rows << item;
        }
        lvwRequest->addTopLevelItems(rows);
    });
    for (int c = 0; c < lvwRequest->columnCount(); ++c)
        lvwRequest->resizeColumnToContents(c);
    // The patient column gets at least 200 pixels: a fitted width of 140 becomes 200, while 260
    // stays.
    lvwRequest->setColumnWidth(0, std::max(lvwRequest->columnWidth(0), 200));
}

QString frmDischargeNotice::RowIcon(int row) const
{
    // A row outside the list, or a list not yet built, gives an empty string.
    QTreeWidgetItem* item = lvwRequest ? lvwRequest->topLevelItem(row) : nullptr;
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void frmDischargeNotice::cmdSelect_Click()
{
    QTreeWidgetItem* item = lvwRequest->currentItem();
    // In Qt an item can be current without being selected, so both are tested; otherwise the
    // window stays open.
    if (!item || !item->isSelected())
        return;
    IdNum = item->text(2);
    Valid = true;
    Unload();
}

void frmDischargeNotice::cmdClose_Click()
{
    IdNum.clear();
    Valid = false;
    Unload();
}
