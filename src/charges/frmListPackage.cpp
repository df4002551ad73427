/*
 * Shows the operating room packages, loads the items of the one clicked, and copies the selected
 * items into the caller's charge grid. Each item row carries its own state in the hidden flag
 * column, and the gross, the check for an empty selection and Accept all work from that flag.
 * Stock is checked when items load and again whenever a row is selected. The caller must set
 * SourceGrid before Accept can do anything, and the window closes itself once the lines are
 * written.
 */
#include "charges/frmListPackage.h"

#include "entry/chargedialogs.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modExamChecks.h"
#include "shared/modLookups.h"
#include "shared/modRates.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The item grid's columns.
enum { itmMark = 1,
       // These positions must agree with the heading string and width table in setItemColumns, and
       // with the field order of the item query, which fills the columns from itmMark on.
       itmCode = 2,
       itmRevenue = 3,
       itmDesc = 4,
       itmQty = 5,
       itmAmount = 6,
       itmLocation = 7,
       itmFlag = 8,
       itmSpecimen = 9,
       itmDosage = 10,
       itmColumns = 11 };

const QString kNotification = QStringLiteral("Notification");
// The flag column holds one of these two texts once setFlag has run on a row. The comparisons are
// on text, so a new value must be kept in step here and in the query's data.
const QString kSelected = QStringLiteral("1");
const QString kUnused = QStringLiteral("2");

} // namespace

QWidget* frmListPackage::createWindow()
{
    return new QDialog;
}

void frmListPackage::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("OPERATING ROOM PACKAGES"));
    auto* outer = new QVBoxLayout(w);
    auto* heading = addControl<QLabel>(w, "lblPSI");
    heading->setText(QStringLiteral("OPERATING ROOM PACKAGES"));
    outer->addWidget(heading);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("LIST OF PACKAGES"), w));
    lstPackages = addControl<QTreeWidget>(w, "lstPackages");
    lstPackages->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Total Gross")});
    lstPackages->setRootIsDecorated(false);
    lstPackages->setMinimumWidth(320);
    left->addWidget(lstPackages);
    body->addLayout(left);
    auto* right = new QVBoxLayout;
    lblInfo3 = addControl<QLabel>(w, "lblInfo_3");
    lblInfo3->setText(QStringLiteral("Code"));
    lblInfo1 = addControl<QLabel>(w, "lblInfo_1");
    // As wide as the longest description in the list (Form_Load), whatever
    // package it shows.
    lblInfo1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblInfo2 = addControl<QLabel>(w, "lblInfo_2");
    right->addWidget(lblInfo3);
    right->addWidget(lblInfo1);
    right->addWidget(lblInfo2);
    mshflexPackageItems = addControl<FlexGrid>(w, "mshflexPackageItems");
    mshflexPackageItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid's width is set once when the window loads (Form_Load); the
    // columns it fits to a package's items never widen the window.
    mshflexPackageItems->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    right->addWidget(mshflexPackageItems, 1);
    auto* options = new QHBoxLayout;
    optCheckAll = addControl<QRadioButton>(w, "optCheckAll");
    optCheckAll->setText(QStringLiteral("Check All"));
    optUncheckAll = addControl<QRadioButton>(w, "optUncheckAll");
    optUncheckAll->setText(QStringLiteral("Uncheck All"));
    options->addWidget(optCheckAll);
    options->addWidget(optUncheckAll);
    options->addStretch();
    cmdAccept = addControl<QPushButton>(w, "cmdOption_1");
    cmdAccept->setText(QStringLiteral("Accept "));
    cmdClose = addControl<QPushButton>(w, "cmdOption_0");
    cmdClose->setText(QStringLiteral("Close"));
    options->addWidget(cmdAccept);
    options->addWidget(cmdClose);
    right->addLayout(options);
    right->addWidget(new QLabel(QStringLiteral("Guideline: Click on the List of Packages to view the details."), w));
    right->addWidget(new QLabel(QStringLiteral("LEGEND: [X] Selected Item   [ ] Un-used Item"), w));
    body->addLayout(right, 1);
    outer->addLayout(body, 1);

    connect(lstPackages, &QTreeWidget::itemClicked, this, [this] { lstPackages_Click(); });
    connect(mshflexPackageItems, &FlexGrid::Click, this, [this] { mshflexPackageItems_Click(); });
    // The clicked signal fires for the user's clicks and not for setChecked, so optCheckAll_Click
    // can clear both buttons without calling itself again.
    connect(optCheckAll, &QRadioButton::clicked, this, [this] { optCheckAll_Click(true); });
    connect(optUncheckAll, &QRadioButton::clicked, this, [this] { optCheckAll_Click(false); });
    connect(cmdAccept, &QPushButton::clicked, this, [this] { cmdAccept_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    w->resize(1000, 560);
}

void frmListPackage::Form_Load()
{
    lblInfo1->clear();
    lblInfo2->clear();
    // Accept and the item grid stay off until List_PackageItems has found items for a package.
    cmdAccept->setEnabled(false);
    mshflexPackageItems->setEnabled(false);
    // One row per package. The formatted total is kept as list text, and a click later takes it
    // back from there as the gross to show.
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Get_AdmPackages"), {7});
    for (; !rs.Eof(); rs.MoveNext())
        lstPackages->addTopLevelItem(new QTreeWidgetItem(
            QStringList{rs.Fields(QStringLiteral("Code")).toString(), rs.Fields(QStringLiteral("Description")).toString(),
                        vb::Format(rs.Fields(QStringLiteral("TotalGross")).toDouble(), QStringLiteral("#,##0.00"))}));
    // Every column as wide as what it holds, and the list as wide as its
    // columns, so that a package's description is read whole.
    int width = 2 * lstPackages->frameWidth() + lstPackages->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < lstPackages->columnCount(); ++c) {
        lstPackages->resizeColumnToContents(c);
        width += lstPackages->columnWidth(c);
    }
    lstPackages->setMinimumWidth(std::max(320, width));
    // The window takes its width once, before it shows, and keeps it while
    // packages are chosen: the description over the items is as wide as the
    // longest in the list, and the item grid as wide as a line of items with
    // its description at the widest the grid fits a text to. A longer item
    // name is cut in its cell, which shows it whole as a tool tip; Accept and
    // Close stay where they are.
    int description = 0;
    for (int i = 0; i < lstPackages->topLevelItemCount(); ++i)
        description = std::max(description, lblInfo1->fontMetrics().horizontalAdvance(lstPackages->topLevelItem(i)->text(1)));
    lblInfo1->setMinimumWidth(description);
    // The columns must be set up before itemLineWidth measures them, although no package has been
    // chosen yet.
    setItemColumns();
    mshflexPackageItems->setMinimumWidth(itemLineWidth());
    // The two buttons depend on this setting alone, whereas clicking single rows also depends on
    // AllowExcludePackageItems.
    const bool exclude = !gSettings->NoPackageItemExclude();
    optCheckAll->setVisible(exclude);
    optUncheckAll->setVisible(exclude);
}

void frmListPackage::lstPackages_Click()
{
    QTreeWidgetItem* item = lstPackages->currentItem();
    if (!item)
        return;
    try {
        // The old description and gross go first, so an error while loading does not leave them
        // standing over another package's items.
        lblInfo1->clear();
        lblInfo2->clear();
        cmdAccept->setEnabled(true);
        List_PackageItems(item->text(0));
        // Accept takes the package code from this label, so it changes only after the items of
        // that package have loaded.
        lblInfo3->setText(item->text(0));
        lblInfo1->setText(item->text(1));
        // showGross reads m_grossText when the gross is not computed, so it has to be set before
        // the call.
        m_grossText = item->text(2);
        showGross();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmListPackage::showGross()
{
    // The computed gross follows the selected rows and must be shown again after each change of
    // selection; the text from the list stays the same whatever is selected.
    lblInfo2->setText(QStringLiteral("Gross: ") + (gSettings->ComputePackageGross() ? vb::Format(Compute_PackageGross(), QStringLiteral("#,##0.00")) : m_grossText));
}

// One stock rule everywhere: the item's quantity against the stock on hand
// at its department's location.
bool frmListPackage::shortOfStock(int r)
{
    // Answers false, meaning no shortage, when gAllowZeroOnHand is off or the revenue code gives
    // no location, so such items are never held back. The test must come first because
    // gRevenueLocation is used for the stock lookup below.
    FlexGrid& g = *mshflexPackageItems;
    if (!gAllowZeroOnHand || !Get_RevenueLocation(g.TextMatrix(r, itmRevenue).trimmed()))
        return false;
    // A quantity equal to the stock passes: 5 wanted with 5 on hand is accepted, 6 wanted with 5
    // on hand is short.
    if (vb::Val(g.TextMatrix(r, itmQty)) <= Get_OnHand(gRevenueLocation, g.TextMatrix(r, itmCode)))
        return false;
    // The message belongs to the check itself, so callers must ask only when a row is about to be
    // selected.
    MsgBox(QStringLiteral("There is no stock left for ") + g.TextMatrix(r, itmDesc) + QStringLiteral(". The item will not be included in the request."),
           vbCritical, kNotification);
    return true;
}

void frmListPackage::setItemColumns()
{
    FlexGrid& g = *mshflexPackageItems;
    // Eleven headings separated by bars, one for each column from 0 to itmDosage. The blank ones
    // belong to the row header, the mark and the flag.
    g.setFormatString(QStringLiteral("||<Code|<Revenue|<Description|>Qty|>Amt|<Location||<Specimen|<DosageID"));
    const bool pictures = !gSettings->AllowExcludePackageItems() && !gSettings->NoPackageItemExclude();
    // A width of 0 only takes a column out of sight. Location and flag, and the amount when prices
    // are hidden, still hold values that the gross and Accept read.
    const int widths[] = {0, pictures ? 350 : 0, 600, 800, 3500, 400, gSettings->HidePackageItemPrice() ? 0 : 800, 0, 0, 1000, 1000};
    for (int c = 0; c < itmColumns; ++c)
        g.setColWidth(c, widths[c]);
    // The description takes the room the other columns leave: an item's
    // long name is cut there (its cell shows it whole as a tool tip) rather
    // than pushing the quantity and the amount out of sight.
    g.horizontalHeader()->setSectionResizeMode(itmDesc, QHeaderView::Stretch);
}

int frmListPackage::itemLineWidth() const
{
    const FlexGrid& g = *mshflexPackageItems;
    const QHeaderView* header = g.horizontalHeader();
    // What a cell puts around its text when the grid fits a column to it.
    const int cellPad = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1) + 1 + 4;
    int width = 2 * g.frameWidth() + g.verticalScrollBar()->sizeHint().width();
    if (g.verticalHeader()->isVisible())
        width += g.verticalHeader()->sizeHint().width();
    for (int c = 0; c < itmColumns; ++c) {
        if (g.isColumnHidden(c))
            continue;
        // A column counts at its set width or its heading's, whichever is larger. The description
        // alone is raised to the widest text the grid fits, since it is the stretching column and
        // its present width says nothing about the room it needs.
        int column = std::max(g.columnWidth(c), header->sectionSizeHint(c));
        if (c == itmDesc)
            column = std::max(column, g.widestFit() + cellPad);
        width += column;
    }
    return width;
}

// Keeps the flag, the visible mark and the text colour in step, so selection should be changed
// through here and not by writing the flag column. Un-used rows turn red, and column 0 keeps its
// colour.
void frmListPackage::setFlag(int r, bool selected)
{
    FlexGrid& g = *mshflexPackageItems;
    g.setTextMatrix(r, itmFlag, selected ? kSelected : kUnused);
    g.setTextMatrix(r, itmMark, selected ? QStringLiteral("[X]") : QStringLiteral("[ ]"));
    for (int c = 1; c < itmColumns; ++c)
        g.setCellForeColor(r, c, selected ? QColor(Qt::black) : fromOleColor(255));
}

void frmListPackage::List_PackageItems(const QString& code)
{
    FlexGrid& g = *mshflexPackageItems;
    // Rows of the previous package must go before the new ones are added, since the loops over the
    // grid take every row from 1 on as part of the current package.
    g.clearRows();
    setItemColumns();
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Get_ADMPackage_Items"), {code.trimmed(), 7});
    // Taken before the loop, because reading the rows leaves the record set at its end.
    const bool any = !rs.Eof();
    g.beginFill();
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList cells{QString()};
        // The row starts with an empty cell for column 0, so field c lands in column c + 1: field
        // 1 becomes the code, and field 7 the flag.
        for (int c = 0; c < itmColumns - 1; ++c)
            cells << rs.Fields(c).toString();
        g.AddItem(cells.join(QLatin1Char('\t')));
    }
    g.endFill();
    g.setEnabled(any);
    cmdAccept->setEnabled(any);
    // Starts afresh for each package; a single short item is enough to set it.
    m_incomplete = false;
    for (int r = 1; any && r < g.Rows(); ++r) {
        if (shortOfStock(r)) {
            setFlag(r, false);
            m_incomplete = true;
        } else {
            // Anything but the un-used value counts as selected, so an item that comes with an
            // empty flag starts out ticked.
            setFlag(r, g.TextMatrix(r, itmFlag) != kUnused);
        }
        // Runs for LB items whether or not they were short of stock, so a row that the user
        // selects later already has its specimen.
        if (gIsAllowOPDShowLabSpecimen && g.TextMatrix(r, itmRevenue).trimmed() == QLatin1String("LB")) {
            frmSpecimenEntry& specimen = form<frmSpecimenEntry>();
            // The item must be set before LoadData, whose result decides whether the user is
            // asked; the modal call holds this loop until the choice is made.
            specimen.ItemID = g.TextMatrix(r, itmCode);
            specimen.LoadData();
            if (specimen.Morethan1)
                specimen.Show(vbModal);
            specimen.Unload();
            // The choice sits in a global shared by all rows, so it is copied into this row before
            // the next LB item is handled.
            g.setTextMatrix(r, itmSpecimen, gSpecimenChoice);
            // For these rows the lab section replaces what the query gave in this column, and
            // Accept carries it on to column 18 of the charge grid.
            g.setTextMatrix(r, itmDosage, Get_LabSection(g.TextMatrix(r, itmCode)));
        }
    }
    // Comes last because it narrows the earlier setting of Accept: with this setting on, one short
    // item blocks the whole package.
    if (gSettings->DontAllowINCPackage())
        cmdAccept->setEnabled(any && !m_incomplete);
}

void frmListPackage::mshflexPackageItems_Click()
{
    // Either setting makes the rows read-only to clicks, the same condition under which
    // setItemColumns hides the mark column.
    if (gSettings->AllowExcludePackageItems() || gSettings->NoPackageItemExclude())
        return;
    FlexGrid& g = *mshflexPackageItems;
    const int r = g.Row();
    if (!g.isDataRow(r) || g.TextMatrix(r, itmCode).isEmpty())
        return;
    try {
        const bool select = g.TextMatrix(r, itmFlag).trimmed() != kSelected;
        // The stock check is reached only when the click would select the row, so unticking brings
        // no message. A short item stays un-used.
        setFlag(r, select && !shortOfStock(r));
        if (gSettings->ComputePackageGross())
            showGross();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmListPackage::optCheckAll_Click(bool check)
{
    FlexGrid& g = *mshflexPackageItems;
    // A disabled grid means that no package with items is loaded. Row 1 is looked at only when the
    // grid is enabled.
    if (!g.isEnabled() || g.TextMatrix(1, itmCode).isEmpty()) {
        MsgBox(QStringLiteral("Please select package from the left pane."), vbInformation, kNotification);
        // An auto-exclusive group does not let its checked button be cleared, so the rule is
        // lifted for the moment of clearing and then put back.
        optCheckAll->setAutoExclusive(false);
        optCheckAll->setChecked(false);
        optCheckAll->setAutoExclusive(true);
        optUncheckAll->setAutoExclusive(false);
        optUncheckAll->setChecked(false);
        optUncheckAll->setAutoExclusive(true);
        return;
    }
    try {
        for (int r = 1; r < g.Rows(); ++r)
            setFlag(r, check && !shortOfStock(r));
        if (gSettings->ComputePackageGross())
            showGross();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

double frmListPackage::Compute_PackageGross() const
{
    double sum = 0;
    for (int r = 1; r < mshflexPackageItems->Rows(); ++r)
        if (mshflexPackageItems->TextMatrix(r, itmFlag) == kSelected)
            sum += vb::Val(mshflexPackageItems->TextMatrix(r, itmAmount));
    return sum;
}

bool frmListPackage::Check_NoItemSelected() const
{
    const FlexGrid& g = *mshflexPackageItems;
    // Rows without a code are passed over, so a blank grid row does not count as a selection.
    for (int r = 1; r < g.Rows(); ++r)
        if (!g.TextMatrix(r, itmCode).isEmpty() && g.TextMatrix(r, itmFlag).trimmed() != kUnused)
            return false;
    return true;
}

bool frmListPackage::Check_PackageAdded(const QString& package) const
{
    if (!SourceGrid)
        return false;
    // The comparison is exact and only the grid's side is trimmed here, so callers must pass a
    // trimmed code.
    const FlexGrid& s = *SourceGrid;
    for (int r = 1; r < s.Rows(); ++r)
        if (s.TextMatrix(r, 15).trimmed() == package)
            return true;
    return false;
}

void frmListPackage::cmdAccept_Click()
{
    FlexGrid& g = *mshflexPackageItems;
    // Every refusal from here to the copy loop returns with the window open and the charge grid
    // unchanged.
    if (!SourceGrid)
        return;
    FlexGrid& s = *SourceGrid;
    if (Check_NoItemSelected()) {
        MsgBox(QStringLiteral("Please select package items."), vbCritical, kNotification);
        return;
    }
    // A first line with something in column 1 but no package code in column 15 is an ordinary
    // charge, which this setting keeps apart from packages.
    if (gSettings->DontMixPackages() && !s.TextMatrix(1, 1).trimmed().isEmpty() && s.TextMatrix(1, 15).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please don't mix non-package and package items."), vbInformation, kNotification);
        return;
    }
    const QString package = lblInfo3->text().trimmed();
    // Asked before the two-package rule below, so choosing the same package twice gets the more
    // exact message.
    if (Check_PackageAdded(package)) {
        MsgBox(QStringLiteral("Package was previously added to the list of charges."), vbInformation, kNotification);
        return;
    }
    if (gSettings->DontMixPackages() && !s.TextMatrix(1, 15).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please don't mix two or more packages in a single chargeslip."), vbInformation, kNotification);
        return;
    }
    // A zero quantity cannot give a unit price: refused before anything is copied.
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, itmFlag).trimmed() == kSelected && vb::Val(g.TextMatrix(r, itmQty)) <= 0) {
            MsgBox(QStringLiteral("The quantity of ") + g.TextMatrix(r, itmDesc).trimmed() + QStringLiteral(" in this package is zero. Please notify the EDP department."),
                   vbInformation, kNotification);
            return;
        }
    }
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, itmFlag).trimmed() != kSelected)
            continue;
        // The first item fills row 1 if that is still blank; otherwise the last row is used, which
        // each pass leaves blank for the next. Starting from a blank grid of 2 rows, items go to
        // rows 1, 2 and 3 in turn.
        const int line = s.TextMatrix(1, 1).trimmed().isEmpty() ? 1 : s.Rows() - 1;
        const double qty = vb::Val(g.TextMatrix(r, itmQty));
        // The package gives only the line amount, so the unit price is derived: 300 for 2 pieces
        // gives 150, and 100 for 3 gives 33.3333333333333. The pass above has already ruled out
        // dividing by zero.
        const QString price = QString::number(vb::Val(g.TextMatrix(r, itmAmount)) / qty, 'g', 15);
        s.setTextMatrix(line, 0, QStringLiteral(" %1").arg(s.Rows() - 1));
        s.setTextMatrix(line, 1, g.TextMatrix(r, itmRevenue).trimmed());
        s.setTextMatrix(line, 2, g.TextMatrix(r, itmCode).trimmed());
        s.setTextMatrix(line, 3, g.TextMatrix(r, itmDesc).trimmed());
        s.setTextMatrix(line, 4, g.TextMatrix(r, itmQty).trimmed());
        s.setTextMatrix(line, 6, g.TextMatrix(r, itmAmount).trimmed());
        s.setTextMatrix(line, 5, price);
        s.setTextMatrix(line, 7, g.TextMatrix(r, itmLocation).trimmed());
        // Emptied explicitly so that nothing left in a reused row is taken as part of the package
        // line.
        for (int c : {8, 9, 11, 12, 13, 14})
            s.setTextMatrix(line, c, QString());
        s.setTextMatrix(line, 10, price);
        s.setTextMatrix(line, 15, package);
        s.setTextMatrix(line, 18, g.TextMatrix(r, itmDosage).trimmed());
        // Adds the next blank row and numbers it, so that the grid ends with an empty line after
        // the last item too.
        s.setRows(s.Rows() + 1);
        s.setTextMatrix(s.Rows() - 1, 0, QStringLiteral(" %1").arg(s.Rows() - 1));
    }
    Unload();
}
