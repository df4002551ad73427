/*
 * Shows the packages charged to one admission in an upper grid and the items of the package
 * clicked in a lower one. Form_Load fills the upper grid and then calls Load_PackageItems with
 * empty codes, so the lower grid starts empty; a click on a package fills it through the same
 * method. An item's mark is held only in the zero-width last column of the lower grid: showMark
 * draws the picture from that cell, a click on the item switches it, and AllItemsUnused reads it.
 * Loading the items again replaces the marks switched on the screen with those the database
 * returns.
 */
#include "charges/frmCancelPackage.h"

#include "entry/chargedialogs.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "shared/windowlinks.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kRed(255, 0, 0);

// Read from the palette at every call, so a recoloured row takes the text colour in force at that
// moment.
QColor windowText()
{
    return QApplication::palette().color(QPalette::WindowText);
}

// A mark other than "1" or "2" gives a null icon, which leaves the cell without a picture.
QIcon markPicture(const QString& mark)
{
    QStyle* s = QApplication::style();
    if (mark == QLatin1String("1"))
        return s->standardIcon(QStyle::SP_DialogApplyButton);
    if (mark == QLatin1String("2"))
        return s->standardIcon(QStyle::SP_DialogCancelButton);
    return QIcon();
}

} // namespace

QWidget* frmCancelPackage::createWindow()
{
    return new QDialog;
}

void frmCancelPackage::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("LIST OF PACKAGES CHARGED"));
    auto* v = new QVBoxLayout(w);
    QToolButton* close = chargedialogs::addTitle(v, w, QStringLiteral("LIST OF PACKAGES CHARGED"));
    v->addWidget(chargedialogs::infoCaption(w, 0, QStringLiteral("LIST OF PACKAGES")));
    mshflexPackage = addControl<FlexGrid>(w, "mshflexPackage");
    mshflexPackage->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(mshflexPackage, 1);

    auto* heading = new QHBoxLayout;
    lblPackage = chargedialogs::infoCaption(w, 1, QString());
    lblCode = chargedialogs::infoCaption(w, 3, QString());
    lblGross = addControl<QLabel>(w, "lblGross");
    heading->addWidget(lblPackage, 1);
    heading->addWidget(lblCode);
    heading->addWidget(lblGross);
    v->addLayout(heading);

    mshflexPackageItems = addControl<FlexGrid>(w, "mshflexPackageItems");
    mshflexPackageItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(mshflexPackageItems, 2);

    auto* legend = new QHBoxLayout;
    // The labels are numbered in the order of the calls: "LEGEND:" is the third message and so
    // becomes lblMessage_2. A message put in before it would rename it and those after it.
    int message = 0;
    auto addMessage = [&](const QString& text) {
        auto* l = new QLabel(text, w);
        l->setObjectName(QStringLiteral("lblMessage_%1").arg(message++));
        legend->addWidget(l);
    };
    int picture = 0;
    auto addPicture = [&](const QString& mark) {
        auto* l = new QLabel(w);
        l->setObjectName(QStringLiteral("imgLegend_%1").arg(picture++));
        l->setPixmap(markPicture(mark).pixmap(16, 16));
        legend->addWidget(l);
    };
    addMessage(QStringLiteral("Guideline:"));
    addMessage(QStringLiteral("Click on the List of Packages to cancel."));
    legend->addStretch();
    addMessage(QStringLiteral("LEGEND:"));
    addPicture(QStringLiteral("1"));
    addMessage(QStringLiteral("Selected Item"));
    addPicture(QStringLiteral("2"));
    addMessage(QStringLiteral("Un-used Item"));
    v->addLayout(legend);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdExit = addControl<QPushButton>(w, "cmdOption_0");
    cmdExit->setText(QStringLiteral("Exit"));
    cmdCancel = addControl<QPushButton>(w, "cmdOption_1");
    cmdCancel->setText(QStringLiteral("Cancel"));
    buttons->addWidget(cmdExit);
    buttons->addWidget(cmdCancel);
    v->addLayout(buttons);

    connect(close, &QToolButton::clicked, this, [this] { Unload(); });
    // This click runs a query and so goes through Guarded; the item click below changes nothing
    // but cells.
    connect(mshflexPackage, &FlexGrid::Click, this, [this] { Guarded([this] { mshflexPackage_Click(); }); });
    connect(mshflexPackageItems, &FlexGrid::Click, this, [this] { mshflexPackageItems_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { Unload(); });
    // The list only shows the marks: nothing here cancels a package, so
    // "Cancel" has no action of its own.
    w->resize(900, 560);
}

void frmCancelPackage::Form_Load()
{
    lblPackage->clear();
    lblCode->clear();
    lblGross->clear();
    // Row 0 holds the captions, so 0 stands for no package chosen.
    m_selected = 0;
    cmdCancel->setEnabled(false);
    const QString idNum = IdNum.isEmpty() ? chartLink().admissionNumber() : IdNum;

    FlexGrid& g = *mshflexPackage;
    g.setFormatString(QStringLiteral("|<|<Code|<Description|<ChargeSlip|>Amount"));
    g.setCols(5);
    g.setColWidth(0, 0);
    g.setColWidth(1, 300);
    g.setColWidth(2, 2500);
    g.setColWidth(3, 1500);
    g.setColWidth(4, 1000);
    g.setTextMatrix(0, 1, QStringLiteral("Code"));
    g.setTextMatrix(0, 2, QStringLiteral("Description"));
    g.setTextMatrix(0, 3, QStringLiteral("ChargeSlip"));
    g.setTextMatrix(0, 4, QStringLiteral("Amount"));
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Get_List_ChargePackages"), {idNum});
    g.beginFill();
    g.clearRows();
    // Must be read before the loop, which leaves the record set at its end.
    const bool any = !rs.Eof();
    // The leading tab fills the hidden column 0, so fields 0 to 3 land in columns 1 to 4, where
    // mshflexPackage_Click reads them. An amount of 1500 is written "1500.00".
    for (; !rs.Eof(); rs.MoveNext())
        g.AddItem(QStringLiteral("\t") + rs.Fields(0).toString() + QLatin1Char('\t') + rs.Fields(1).toString() + QLatin1Char('\t') + rs.Fields(2).toString() + QLatin1Char('\t') + QString::number(rs.Fields(3).toDouble(), 'f', 2));
    g.endFill();
    g.setEnabled(any);

    Load_PackageItems(QString(), QString());
}

// A blank package code skips the query, and the grid is left cleared and disabled. Otherwise the
// grid and the Cancel button are enabled only if the query returned a row.
void frmCancelPackage::Load_PackageItems(const QString& packageCode, const QString& chargeSlip)
{
    FlexGrid& g = *mshflexPackageItems;
    g.setCols(10);
    g.setFormatString(QStringLiteral("|^|<Dept|<Item#|<Description|>Qty|>Amt|<ChargeSlip|<Charge Date/Time|"));
    const int widths[] = {0, 350, 800, 800, 3500, 800, 800, 1500, 2000, 0};
    for (int c = 0; c < 10; ++c)
        g.setColWidth(c, widths[c]);
    g.beginFill();
    g.clearRows();
    bool any = false;
    if (!packageCode.trimmed().isEmpty()) {
        RecordSet rs = db().call(QStringLiteral("STATION..sp_Get_List_ChargePackages_Details"), {packageCode.trimmed(), chargeSlip.trimmed()});
        any = !rs.Eof();
        for (; !rs.Eof(); rs.MoveNext()) {
            // Two empty cells come first, for the hidden column 0 and the picture, so field f
            // lands in column f + 2: the quantity, field 3, in column 5 and the mark, field 7, in
            // column 9.
            QStringList cells{QString(), QString()};
            for (int f = 0; f < 8; ++f) {
                const QVariant value = rs.Fields(f).Value();
                // Up to twelve significant digits and no trailing zeros: 2.50 shows as "2.5".
                if (f == 3 || f == 4)
                    cells << QString::number(value.toDouble(), 'g', 12);
                else if (f == 6)
                    cells << value.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
                else
                    cells << value.toString().trimmed();
            }
            g.AddItem(cells.join(QLatin1Char('\t')));
        }
    }
    // Runs after the rows are in, because showMark reads the mark back from the grid. Without
    // records it does nothing, whatever rows the cleared grid still has.
    for (int r = g.FixedRows(); any && r < g.Rows(); ++r) {
        g.setRowHeightTwips(r, 280);
        showMark(r);
    }
    g.endFill();
    g.setEnabled(any);
    cmdCancel->setEnabled(any);
}

// The mark cell must be written before this is called, as the picture is chosen from its present
// text.
void frmCancelPackage::showMark(int row)
{
    FlexGrid& g = *mshflexPackageItems;
    g.setCellPicture(row, itmPicture, markPicture(g.TextMatrix(row, itmMark).trimmed()));
}

void frmCancelPackage::mshflexPackage_Click()
{
    FlexGrid& g = *mshflexPackage;
    const int row = g.Row();
    if (!g.isDataRow(row) || g.TextMatrix(row, 1).isEmpty())
        return;
    // The captions are emptied first and filled only after the load, so a load that throws leaves
    // them blank instead of naming a package whose items are not shown.
    lblPackage->clear();
    lblCode->clear();
    lblGross->clear();
    cmdCancel->setEnabled(true);
    Load_PackageItems(g.TextMatrix(row, 1), g.TextMatrix(row, 3));
    m_selected = row;
    lblPackage->setText(g.TextMatrix(row, 2));
    lblGross->setText(QStringLiteral("Gross: ") + g.TextMatrix(row, 4).trimmed());
    lblCode->setText(g.TextMatrix(row, 1));
    g.beginFill();
    // Every row is coloured again, not just the new one, so that the package chosen before loses
    // its red.
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        for (int c = 1; c < g.Cols(); ++c)
            g.setCellForeColor(r, c, r == m_selected ? kRed : windowText());
    g.endFill();
    g.setRow(m_selected);
}

void frmCancelPackage::mshflexPackageItems_Click()
{
    FlexGrid& g = *mshflexPackageItems;
    const int row = g.Row();
    if (!g.isDataRow(row) || g.TextMatrix(row, itmItem).isEmpty())
        return;
    g.beginFill();
    g.setCol(itmPicture);
    // Only "1" turns into "2"; a "2", a blank or any other mark turns into "1".
    const QString mark = g.TextMatrix(row, itmMark).trimmed() == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
    g.setTextMatrix(row, itmMark, mark);
    showMark(row);
    for (int c = 1; c < g.Cols(); ++c)
        g.setCellForeColor(row, c, mark == QLatin1String("2") ? kRed : windowText());
    g.endFill();
}

// Rows without an item code are passed over, and a list with no items gives false, not true. Marks
// "2", "2" give true; "2", "1" stop at the second row with false.
bool frmCancelPackage::AllItemsUnused() const
{
    const FlexGrid& g = *mshflexPackageItems;
    bool any = false;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        if (g.TextMatrix(r, itmItem).isEmpty())
            continue;
        any = true;
        if (g.TextMatrix(r, itmMark).trimmed() != QLatin1String("2"))
            return false;
    }
    return any;
}
