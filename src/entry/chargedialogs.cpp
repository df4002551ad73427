/*
 * Runs the small dialogs that complete a charge line: a doctor's fee, an oxygen tank reading, an
 * operating room procedure, a doctors' meal and a laboratory specimen. The caller sets a form's
 * input members before it loads; loading fills the controls, and the user's choice is checked
 * before the window unloads. Fee and meal results stay in members of the form, with Picked or
 * Accepted telling whether they count. The other three hand their result over in shared globals,
 * and the oxygen form also writes to the caller's grid row.
 */
#include "entry/chargedialogs.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/money.h"
#include "platform/vb/vb.h"
#include "shared/clientprofile.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <optional>

// The title takes the stretch, which pushes the close button to the right edge. The button comes
// back unconnected: the caller decides what closing means for its form.
QToolButton* chargedialogs::addTitle(QBoxLayout* layout, QWidget* w, const QString& title)
{
    auto* row = new QHBoxLayout;
    auto* heading = new QLabel(title, w);
    heading->setObjectName(QStringLiteral("lblPSI"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    row->addWidget(heading, 1);
    auto* close = new QToolButton(w);
    close->setObjectName(QStringLiteral("imgLegend"));
    close->setText(QStringLiteral("X"));
    close->setToolTip(QStringLiteral("Close"));
    row->addWidget(close);
    layout->addLayout(row);
    return close;
}

// The index becomes part of the object name, so caption 2 is found as "lblInfo_2".
QLabel* chargedialogs::infoCaption(QWidget* w, int index, const QString& text)
{
    auto* label = new QLabel(text, w);
    label->setObjectName(QStringLiteral("lblInfo_%1").arg(index));
    return label;
}

// ---- Doctor's fee list ---------------------------------------------------------

namespace {

// Shared by SearchRecord and Load_DoctorFees, so that the question whether a doctor has fees and
// the list itself use the same conditions. Its one placeholder takes the trimmed doctor code.
const QString kOfferedFees = QStringLiteral("FROM BUILD_FILE..tbCoDoctorBill WHERE DoctorID = ? AND Status = 1 AND Amount > 0");

// Qt reports the main Enter key and the one on the number pad as different keys.
bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// The keys a number box takes: digits, ".", "/" and backspace. Other
// characters are dropped; keys without text (arrows, Tab) pass.
bool dropsKey(const QKeyEvent* key)
{
    // Control characters pass, so Ctrl+V still pastes, and pasted text is not checked here: the
    // save checks must stand on their own. "5" passes, while "a" and "-" are dropped.
    const QString t = key->text();
    if (t.isEmpty() || key->key() == Qt::Key_Backspace || t.at(0) < QLatin1Char(' '))
        return false;
    return !(t.at(0).isDigit() || t == QLatin1String(".") || t == QLatin1String("/"));
}

const QString kNotification = QStringLiteral("Notification");

} // namespace

// Uses DoctorCode and no control, so it can be asked before the window is built. With no matching
// row the scalar is Null and the answer is false.
bool frmDoctorsFee::SearchRecord()
{
    return !db().scalar(QStringLiteral("SELECT 1 ") + kOfferedFees, {DoctorCode.trimmed()}).isNull();
}

QWidget* frmDoctorsFee::createWindow()
{
    return new QDialog;
}

void frmDoctorsFee::buildControls(QWidget* w)
{
    auto* v = new QVBoxLayout(w);
    lblDoctor = addControl<QLabel>(w, "lblDoctor");
    v->addWidget(lblDoctor);
    mshFlexDoctorsFee = addControl<FlexGrid>(w, "mshFlexDoctorsFee");
    // A double-click must pick the row, not open a cell editor.
    mshFlexDoctorsFee->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets eventFilter see Enter before the grid handles it.
    mshFlexDoctorsFee->installEventFilter(this);
    v->addWidget(mshFlexDoctorsFee);
    auto* fraMessage = addControl<QGroupBox>(w, "fraMessage");
    fraMessage->setTitle(QStringLiteral("Important Message"));
    auto* message = new QVBoxLayout(fraMessage);
    lblMsg = addControl<QLabel>(fraMessage, "lblMsg");
    lblMsg->setText(QStringLiteral("Double-click the list to select the professional fee of the doctor or use the arrow keys "
                                   "Up/Down then press the Enter Key."));
    lblMsg->setWordWrap(true);
    message->addWidget(lblMsg);
    v->addWidget(fraMessage);
    connect(mshFlexDoctorsFee, &FlexGrid::DblClick, this, [this] { take(); });
}

// Picked is cleared for each load but SelectedDoctorFee is not, so a fee from an earlier use can
// still be there. Callers must look at Picked first.
void frmDoctorsFee::Form_Load()
{
    Picked = false;
    Load_DoctorFees();
}

void frmDoctorsFee::Load_DoctorFees()
{
    FlexGrid& g = *mshFlexDoctorsFee;
    g.clearRows();
    // Column 0 has no heading, column 1 is left-aligned and column 2 right-aligned. The rows added
    // below start with a tab to leave column 0 empty, and its width is then set to 0. take()
    // relies on the amount being in column 2.
    g.setFormatString(QStringLiteral("|<Description|>Amount"));
    RecordSet rs = db().open(QStringLiteral("SELECT Description, Amount ") + kOfferedFees + QStringLiteral(" ORDER BY Description"),
                             {DoctorCode.trimmed()});
    g.beginFill();
    for (; !rs.Eof(); rs.MoveNext())
        g.AddItem(QLatin1Char('\t') + rs.Fields(QStringLiteral("Description")).toString() + QLatin1Char('\t') + vb::CStr(rs.Fields(QStringLiteral("Amount")).toDouble()));
    g.endFill();
    g.setColWidth(0, 0);
    g.fitColumns({0});
    // A list that came back empty offers nothing to pick.
    g.setEnabled(g.isDataRow(1) && !g.TextMatrix(1, 1).isEmpty());
    // DoctorName is used only for this heading; the rows depend on DoctorCode alone.
    lblDoctor->setText(QStringLiteral("List of Professional Fees of ") + DoctorName);
    window()->setWindowTitle(lblDoctor->text());
}

bool frmDoctorsFee::eventFilter(QObject* watched, QEvent* event)
{
    // Enter picks the current row just as a double-click does. Returning true keeps the key from
    // the grid; other events go on to the base class.
    if (watched == mshFlexDoctorsFee && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        take();
        return true;
    }
    return Form::eventFilter(watched, event);
}

// The common end of a double-click and of Enter. With a disabled list, a row that holds no data or
// an empty description, it does nothing and the window stays open.
void frmDoctorsFee::take()
{
    FlexGrid& g = *mshFlexDoctorsFee;
    const int r = g.Row();
    if (!g.isEnabled() || !g.isDataRow(r) || g.TextMatrix(r, 1).isEmpty())
        return;
    // The fee is read back from the cell's text, so "1500" gives 1500. It and Picked are set
    // before Unload, ready for the caller.
    SelectedDoctorFee = vb::Val(g.TextMatrix(r, 2));
    Picked = true;
    Unload();
}

// ---- Oxygen reading ------------------------------------------------------------

QWidget* frmPSIReading::createWindow()
{
    return new QDialog;
}

void frmPSIReading::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("OXYGEN PSI READING"));
    auto* v = new QVBoxLayout(w);
    imgLegend = chargedialogs::addTitle(v, w, QStringLiteral("OXYGEN PSI READING"));

    auto* grid = new QGridLayout;
    // Captions and controls are matched by position only: "Tank #" is entry 2 here and txtTank is
    // entry 2 of the control list below. A new field must go in at the same place in both, and the
    // loop's count of 6 must follow.
    const char* const captions[] = {"Code", "Description", "Tank #", "Initial Reading", "Last Reading", "Qty. Consumed"};
    for (int i = 0; i < 6; ++i)
        grid->addWidget(chargedialogs::infoCaption(w, i, QString::fromLatin1(captions[i])), i, 0);
    lblCode = addControl<QLabel>(w, "lblCode");
    lblDescription = addControl<QLabel>(w, "lblDescription");
    txtTank = addControl<QLineEdit>(w, "txtTank");
    txtInitialReading = addControl<QLineEdit>(w, "txtInitialReading");
    txtLastReading = addControl<QLineEdit>(w, "txtLastReading");
    lblConsumed = addControl<QLabel>(w, "lblConsumed");
    int row = 0;
    for (QWidget* c : {static_cast<QWidget*>(lblCode), static_cast<QWidget*>(lblDescription), static_cast<QWidget*>(txtTank),
                       static_cast<QWidget*>(txtInitialReading), static_cast<QWidget*>(txtLastReading),
                       static_cast<QWidget*>(lblConsumed)})
        grid->addWidget(c, row++, 1);
    // These three boxes share eventFilter, which gives each its own action on Enter and drops
    // characters that do not belong in a number.
    for (QLineEdit* box : {txtTank.data(), txtInitialReading.data(), txtLastReading.data()})
        box->installEventFilter(this);
    v->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    lblExit1 = addControl<QPushButton>(w, "lblExit_1");
    lblExit1->setText(QStringLiteral("Save"));
    lblExit0 = addControl<QPushButton>(w, "lblExit_0");
    lblExit0->setText(QStringLiteral("Close"));
    for (QPushButton* b : {lblExit1.data(), lblExit0.data()})
        b->setAutoDefault(false); // Enter belongs to the boxes
    buttons->addWidget(lblExit1);
    buttons->addWidget(lblExit0);
    v->addLayout(buttons);
    // The index tells lblExit_Click which button was pressed: 1 saves, 0 clears the line's reading
    // and closes.
    connect(lblExit1, &QPushButton::clicked, this, [this] { lblExit_Click(1); });
    connect(lblExit0, &QPushButton::clicked, this, [this] { lblExit_Click(0); });
    // The title's close picture writes nothing: the line keeps what the
    // caller put there.
    connect(imgLegend, &QToolButton::clicked, this, [this] { Unload(); });
}

void frmPSIReading::Form_Load()
{
    lblCode->setText(QLatin1Char(' ') + Code);
    lblDescription->setText(QLatin1Char(' ') + Description);
    lblConsumed->clear();
    txtTank->clear();
    txtTank->setReadOnly(false);
    // The readings open only once a tank has been looked up.
    for (QLineEdit* box : {txtInitialReading.data(), txtLastReading.data()}) {
        box->clear();
        // Read-only but enabled: an earlier tank lookup may have left a box disabled, and that
        // must not carry over to the next use.
        box->setReadOnly(true);
        box->setEnabled(true);
    }
    txtTank->setFocus();
}

// Enter takes the user through the form: the tank box starts the lookup, the initial reading is
// checked and leads to the last one, and the last reading leads to Save. The key is consumed each
// time. The character filter applies to the tank number as well as to the readings.
bool frmPSIReading::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == txtTank || watched == txtInitialReading || watched == txtLastReading)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key)) {
            if (watched == txtTank)
                Load_TankReading();
            else if (watched == txtInitialReading)
                txtInitialReading_Enter();
            else
                txtLastReading_Enter();
            return true;
        }
        if (dropsKey(key))
            return true;
    }
    return Form::eventFilter(watched, event);
}

// Shows the message first and then selects the box's text, so that typing replaces the refused
// value. A disabled box, such as an initial reading carried over from the tank's last use, gets no
// focus.
void frmPSIReading::refuse(QLineEdit* box, const QString& message)
{
    MsgBox(message, vbCritical, kNotification);
    if (box && box->isEnabled()) {
        box->selectAll();
        box->setFocus();
    }
}

// Looks up the latest stored use of the tank and decides whether its readings go on from there or
// start anew. For example, a last use from 2000 down to 1500 locks the initial reading at 1500 and
// asks only for the last one; if that is 1200, 300 is consumed.
void frmPSIReading::Load_TankReading()
{
    // Emptied before the lookup, so that the readings of one tank cannot stay beside the number of
    // another.
    txtInitialReading->clear();
    txtLastReading->clear();
    lblConsumed->clear();
    const QString tank = txtTank->text().trimmed();
    if (tank.isEmpty()) {
        MsgBox(QStringLiteral("Please enter Tank #."), vbInformation, kNotification);
        return;
    }
    // One hospital keeps its tanks across items: the tank is looked up
    // whatever it holds, and a tank of another item is refused by name.
    const bool anyItem = isClient("VIK");
    // Newest date first, then the highest line number within that date, so the one row returned is
    // the latest use. The outer join keeps the tank's row even when the catalogue has no such
    // item; ITEMNAME is then Null and the message below falls back to the item's number.
    RecordSet rs = anyItem ? db().open(QStringLiteral("SELECT CSR.ItemID, CSR.TankNum, CSR.InitialR, CSR.LastR, OT.Description AS ITEMNAME "
                                                      "FROM INVENTORY..tbCSROxygen CSR "
                                                      "LEFT OUTER JOIN BUILD_FILE..TBCOOTHERREVENUE OT ON OT.OTHERREVENUEID = CSR.ITEMID "
                                                      "WHERE CSR.TankNum = ? ORDER BY CSR.TransDate DESC, CSR.LineID DESC LIMIT 1"),
                                       {tank})
                           : db().open(QStringLiteral("SELECT ItemID, TankNum, InitialR, LastR FROM INVENTORY..tbCSROxygen "
                                                      "WHERE ItemID = ? AND TankNum = ? ORDER BY TransDate DESC, LineID DESC LIMIT 1"),
                                       {Code.trimmed(), tank});
    // Opens both readings for typing. Used where there is no earlier reading to go on from.
    auto newTank = [this] {
        for (QLineEdit* box : {txtInitialReading.data(), txtLastReading.data()}) {
            box->setEnabled(true);
            box->setReadOnly(false);
        }
        txtInitialReading->setFocus();
    };
    if (rs.Eof()) {
        newTank();
        return;
    }
    const double initial = rs.Fields(QStringLiteral("InitialR")).toDouble();
    const double last = rs.Fields(QStringLiteral("LastR")).toDouble();
    // Nothing is left in the tank as last recorded. Where the search is by item, the same number
    // may be entered again with fresh readings; where it is by tank alone, the number is refused
    // and both reading boxes are disabled.
    if (last <= 0) {
        if (!anyItem) {
            newTank();
            return;
        }
        MsgBox(QStringLiteral("This Tank # is already consumed. Please enter a new Tank #."), vbInformation, kNotification);
        txtTank->clear();
        txtInitialReading->setEnabled(false);
        txtLastReading->setEnabled(false);
        return;
    }
    // A stored pair that rises, such as 500 to 1500, is no consumption to continue, so both
    // readings are typed in. Equal readings do go on from the last one.
    if (initial < last) {
        newTank();
        return;
    }
    const QString item = rs.Fields(QStringLiteral("ItemID")).toString();
    // Can differ only in the search by tank alone, since the other query already asks for this
    // item. Both sides are trimmed so that padding in the stored number does not count as a
    // difference.
    if (anyItem && item.trimmed() != Code.trimmed()) {
        QString name = rs.Fields(QStringLiteral("ITEMNAME")).toString().trimmed();
        if (name.isEmpty())
            name = QStringLiteral("item ") + item.trimmed(); // an item the catalogue does not name
        MsgBox(QStringLiteral("This tank number is for ") + name + QStringLiteral(". Please make sure the right tank is entered and the corresponding measurement is correct."),
               vbInformation, kNotification);
        return;
    }
    // The tank goes on from where its last use left it.
    txtInitialReading->setText(vb::CStr(last));
    // The carried-over reading is fixed. Disabling the box also tells refuse() not to put the
    // focus there.
    txtInitialReading->setReadOnly(true);
    txtInitialReading->setEnabled(false);
    txtTank->setText(rs.Fields(QStringLiteral("TankNum")).toString());
    txtLastReading->setEnabled(true);
    txtLastReading->setReadOnly(false);
    txtLastReading->setFocus();
}

// An empty box reads as 0 and is refused. An empty last reading is also 0, so it does not block
// the step to the next box. Equal readings pass here and are stopped at the last reading.
void frmPSIReading::txtInitialReading_Enter()
{
    const double initial = vb::Val(txtInitialReading->text());
    if (initial <= 0) {
        MsgBox(QStringLiteral("INVALID Initial Reading! It should be > 0"), vbCritical, kNotification);
        txtInitialReading->setFocus();
        return;
    }
    if (vb::Val(txtLastReading->text()) > initial) {
        refuse(txtInitialReading, QStringLiteral("INVALID Initial Reading! It should be > Last Reading"));
        return;
    }
    txtLastReading->setFocus();
}

// An empty box counts as 0 here: with an initial reading of 1500 it shows 1500 consumed and moves
// to Save. Check_LastReading then asks for a typed value before anything is stored.
void frmPSIReading::txtLastReading_Enter()
{
    const double initial = vb::Val(txtInitialReading->text());
    const double last = vb::Val(txtLastReading->text());
    if (last < 0) {
        MsgBox(QStringLiteral("INVALID Last Reading! It should be >= 0"), vbCritical, kNotification);
        txtLastReading->setFocus();
        return;
    }
    if (initial > last) {
        lblConsumed->setText(vb::CStr(initial - last));
        lblExit1->setFocus();
        return;
    }
    refuse(txtLastReading, QStringLiteral("INVALID Last Reading! It should be < Initial Reading"));
}

// Repeats the test made on Enter, because Save can be clicked without Enter having been pressed in
// either box.
bool frmPSIReading::Check_InitialReading()
{
    const double initial = vb::Val(txtInitialReading->text());
    if (initial <= 0) {
        refuse(txtInitialReading, QStringLiteral("INVALID Initial Reading! It should be greater than zero(0)"));
        return false;
    }
    if (vb::Val(txtLastReading->text()) > initial) {
        refuse(txtInitialReading, QStringLiteral("INVALID Initial Reading! It should be greater than the Last Reading"));
        return false;
    }
    return true;
}

bool frmPSIReading::Check_LastReading()
{
    const double initial = vb::Val(txtInitialReading->text());
    const double last = vb::Val(txtLastReading->text());
    // Zero is a valid last reading, for a tank used up, but it has to be typed: the empty box is
    // refused although it would also read as 0.
    if (txtLastReading->text().isEmpty() || last < 0) {
        refuse(txtLastReading, QStringLiteral("INVALID Last Reading! It should be greater than zero or equal to zero(0)."));
        return false;
    }
    if (!(initial > last)) {
        refuse(txtLastReading, QStringLiteral("INVALID Last Reading! It should be less than the Initial Reading"));
        return false;
    }
    // lblExit_Click takes the quantity from this label, so this check must have succeeded just
    // before it is read.
    lblConsumed->setText(vb::CStr(initial - last));
    return true;
}

void frmPSIReading::lblExit_Click(int index)
{
    if (index == 0) {
        // Close wipes the reading from the line: column 11 becomes "0" and columns 12 to 14, which
        // hold the readings and the tank, are emptied. Without a grid or a data row only the
        // global is reset.
        if (Grid && Grid->isDataRow(SelectedRow)) {
            Grid->setTextMatrix(SelectedRow, 11, QStringLiteral("0"));
            for (int c = 12; c <= 14; ++c)
                Grid->setTextMatrix(SelectedRow, c, QString());
        }
        gPSIReading = 0;
        Unload();
        return;
    }
    // The second check runs only when the first has passed, so the user gets one message at a
    // time. A failed check leaves the window open and the line untouched.
    if (!Check_InitialReading() || !Check_LastReading())
        return;
    // Halves go to the even neighbour. The quantity of a line holds at most
    // 32767: a larger consumption is refused rather than stored wrapped.
    const double consumed = std::nearbyint(vb::Val(lblConsumed->text().trimmed()));
    // Tested after rounding and before the cast to qint16 below: 32767.5 rounds to 32768 and is
    // refused, while 32767 still fits.
    if (consumed > std::numeric_limits<qint16>::max()) {
        refuse(txtLastReading, QStringLiteral("INVALID Last Reading! The quantity consumed (") + vb::CStr(consumed) + QStringLiteral(") cannot be more than %1. Please check the readings.").arg(std::numeric_limits<qint16>::max()));
        return;
    }
    // Save writes only the two readings and the tank number into the row. The quantity goes to the
    // caller through gPSIReading, and column 11 is left alone here.
    if (Grid && Grid->isDataRow(SelectedRow)) {
        Grid->setTextMatrix(SelectedRow, 12, txtInitialReading->text());
        Grid->setTextMatrix(SelectedRow, 13, txtLastReading->text());
        Grid->setTextMatrix(SelectedRow, 14, txtTank->text());
    }
    gPSIReading = qint16(consumed);
    Unload();
}

// ---- Procedure list -------------------------------------------------------------

QWidget* frmListProcedures::createWindow()
{
    return new QDialog;
}

void frmListProcedures::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("List Of OR Procedures"));
    auto* v = new QVBoxLayout(w);
    auto* lblHeading = addControl<QLabel>(w, "lblHeading");
    lblHeading->setText(QStringLiteral("List Of OR Procedures"));
    v->addWidget(lblHeading);
    mshFlexProcedures = addControl<FlexGrid>(w, "mshFlexProcedures");
    mshFlexProcedures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(mshFlexProcedures);
    auto* buttons = new QHBoxLayout;
    cmdOption = addControl<QPushButton>(w, "cmdOption");
    cmdOption->setText(QStringLiteral("OK"));
    cmdCancel = addControl<QPushButton>(w, "cmdCancel");
    cmdCancel->setText(QStringLiteral("Cancel"));
    markCancelButton(cmdCancel);
    buttons->addWidget(cmdOption);
    buttons->addWidget(cmdCancel);
    v->addLayout(buttons);
    connect(cmdOption, &QPushButton::clicked, this, [this] { cmdOption_Click(); });
    // A double-click does the same as OK on the current row.
    connect(mshFlexProcedures, &FlexGrid::DblClick, this, [this] { cmdOption_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmListProcedures::Form_Load()
{
    FlexGrid& g = *mshFlexProcedures;
    g.clearRows();
    // Column 1, under the heading, holds the item's ID, and column 2, without a heading, its name.
    // cmdOption_Click reads them back by these positions.
    g.setFormatString(QStringLiteral("|<PROCEDURES|<"));
    // The procedures come in the order the catalogue keeps them.
    RecordSet rs = db().open(QStringLiteral("SELECT ItemID, ItemName FROM BUILD_FILE..tbCoORProcedures"));
    g.beginFill();
    for (; !rs.Eof(); rs.MoveNext())
        g.AddItem(QLatin1Char('\t') + rs.Fields(QStringLiteral("ItemID")).toString() + QLatin1Char('\t') + rs.Fields(QStringLiteral("ItemName")).toString());
    g.endFill();
    g.setColWidth(0, 0);
    g.fitColumns({0});
}

void frmListProcedures::cmdOption_Click()
{
    FlexGrid& g = *mshFlexProcedures;
    const int r = g.Row();
    // Without a usable row the two globals keep their former values and the window still closes;
    // Cancel leaves them alone too. A caller can tell a new pick only by clearing them beforehand.
    if (g.isDataRow(r) && !g.TextMatrix(r, 1).isEmpty()) {
        gPickedProcedureID = g.TextMatrix(r, 1);
        gPickedProcedureName = g.TextMatrix(r, 2);
    }
    Unload();
}

// ---- Doctors' meal ----------------------------------------------------------------

QWidget* frmMeals::createWindow()
{
    return new QDialog;
}

void frmMeals::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Additional Amount (Doctors' Meals)"));
    auto* v = new QVBoxLayout(w);
    auto* lblHeading = addControl<QLabel>(w, "lblHeading");
    lblHeading->setText(w->windowTitle());
    v->addWidget(lblHeading);
    lblProcedure = addControl<QLabel>(w, "Label1_0");
    lblProcedure->setText(QStringLiteral("Procedure:"));
    v->addWidget(lblProcedure);
    auto* form = new QFormLayout;
    txtAmount = addControl<QLineEdit>(w, "txtAmount");
    // Only the amount is filtered; the remarks take any character.
    txtAmount->installEventFilter(this);
    txtRemarks = addControl<QLineEdit>(w, "txtRemarks");
    auto* amountCaption = addControl<QLabel>(w, "Label1_1");
    amountCaption->setText(QStringLiteral("Amount:"));
    auto* remarksCaption = addControl<QLabel>(w, "Label1_2");
    remarksCaption->setText(QStringLiteral("Remarks:"));
    form->addRow(amountCaption, txtAmount);
    form->addRow(remarksCaption, txtRemarks);
    v->addLayout(form);
    auto* buttons = new QHBoxLayout;
    chkClear = addControl<QCheckBox>(w, "chkClear");
    chkClear->setText(QStringLiteral("Clear"));
    cmdOk = addControl<QPushButton>(w, "cmdOk");
    cmdOk->setText(QStringLiteral("OK"));
    buttons->addWidget(chkClear);
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    v->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    // Ticking "Clear" empties the entries and takes its own tick off again.
    connect(chkClear, &QCheckBox::toggled, this, [this](bool on) {
        // Taking the tick off below fires this signal again with false, and that second call must
        // end here.
        if (!on)
            return;
        chkClear->setChecked(false);
        txtAmount->setText(QStringLiteral("0"));
        txtRemarks->clear();
    });
}

// Shows the Procedure, Amount and Remarks the caller set. Accepted starts false and only OK sets
// it, so closing the window in another way leaves the entries unconfirmed.
void frmMeals::Form_Load()
{
    Accepted = false;
    lblProcedure->setText(QStringLiteral("Procedure: ") + Procedure);
    txtAmount->setText(vb::CStr(Amount));
    // Places the cursor after the amount, so typing goes on at its end.
    txtAmount->setCursorPosition(txtAmount->text().size());
    txtRemarks->setText(Remarks);
}

bool frmMeals::eventFilter(QObject* watched, QEvent* event)
{
    // A dropped key ends here and never reaches the box.
    if (watched == txtAmount && event->type() == QEvent::KeyPress && dropsKey(static_cast<QKeyEvent*>(event)))
        return true;
    return Form::eventFilter(watched, event);
}

void frmMeals::cmdOk_Click()
{
    const QString text = txtAmount->text().trimmed();
    bool ok = true;
    // An empty box means an amount of 0. Otherwise the whole text must be a number with a decimal
    // point: "12.50" is read, while "1/2", "1.2.3" and "1,500" clear ok.
    const double amount = text.isEmpty() ? 0 : text.toDouble(&ok);
    // The keys let "/" and a second point through, and a pasted "nan" or
    // "inf" reads as a double: none of them is an amount a line can hold.
    const std::optional<entry::Money> money = ok ? entry::Money::fromDouble(amount) : std::nullopt;
    // Refuses text that is no number, a value Money cannot hold and a negative amount, which can
    // still be pasted in. The window stays open for another try.
    if (!money || money->cents() < 0) {
        MsgBox(QStringLiteral("Please enter the amount of the meal as a number."), vbInformation, kNotification);
        txtAmount->setFocus();
        return;
    }
    // Money served only as a check: the caller gets the number as entered.
    MealAmount = amount;
    MealRemarks = txtRemarks->text();
    Accepted = true;
    Unload();
}

// ---- Specimen picker -----------------------------------------------------------

QWidget* frmSpecimenEntry::createWindow()
{
    return new QDialog;
}

void frmSpecimenEntry::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Specimen"));
    auto* v = new QVBoxLayout(w);
    auto* heading = addControl<QLabel>(w, "Label1");
    heading->setText(QStringLiteral("Specimen Entry"));
    v->addWidget(heading);
    auto* name = new QHBoxLayout;
    txtSpecimen = addControl<QLineEdit>(w, "txtSpecimen");
    name->addWidget(txtSpecimen, 1);
    cmdSearch = addControl<QPushButton>(w, "cmdSearch");
    cmdSearch->setText(QStringLiteral("..."));
    name->addWidget(cmdSearch);
    v->addLayout(name);
    grdSpecimen = addControl<FlexGrid>(w, "grdSpecimen");
    // Without a heading row the first specimen is row 0, the row showList goes back to.
    grdSpecimen->setFixedRows(0);
    grdSpecimen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(grdSpecimen);
    cmdEnter = addControl<QPushButton>(w, "cmdEnter");
    cmdEnter->setText(QStringLiteral("&Enter"));
    v->addWidget(cmdEnter);
    // A double-click stores the specimen's ID for the caller, shows its name in the box and hides
    // the list. The window itself stays open until cmdEnter is clicked.
    connect(grdSpecimen, &FlexGrid::DblClick, this, [this] {
        const int r = grdSpecimen->Row();
        if (!grdSpecimen->isDataRow(r) || grdSpecimen->TextMatrix(r, 0).isEmpty())
            return;
        gSpecimenChoice = grdSpecimen->TextMatrix(r, 0);
        txtSpecimen->setText(grdSpecimen->TextMatrix(r, 1));
        grdSpecimen->hide();
    });
    // textEdited fires for the user's own editing and not for setText, so filling the box from
    // code does not bring the list back.
    connect(txtSpecimen, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.trimmed().isEmpty())
            showList();
    });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { showList(); });
    // Only closes: the choice was stored by the double-click or by LoadData.
    connect(cmdEnter, &QPushButton::clicked, this, [this] { Unload(); });
}

// The specimens again, from the first, when there is a choice to make.
void frmSpecimenEntry::showList()
{
    // Set by LoadData only when the exam has several specimens. With one or none the list stays
    // hidden.
    if (!Morethan1)
        return;
    grdSpecimen->show();
    grdSpecimen->setRow(0);
}

void frmSpecimenEntry::Form_Load()
{
    LoadData();
}

// Prepares the picker for the exam in ItemID and settles the choice itself when there is just one
// specimen. With several, gSpecimenChoice stays empty until the user double-clicks a row; with
// none it stays empty altogether.
void frmSpecimenEntry::LoadData()
{
    // Comes first because the lines below work on the form's controls.
    Load();
    Morethan1 = false;
    gSpecimenChoice.clear();
    // A row without a specimen ID is given '47', and one without a matching description shows as
    // NONE, so neither column comes back Null. ORDER BY 2 sorts by the second column, the name.
    RecordSet rs = db().open(QStringLiteral("SELECT ISNULL(A.SpecimenID, '47') AS SpecimenID, ISNULL(B.Description, 'NONE') AS Specimen "
                                            "FROM BUILD_FILE..tbCoLabExamSpecimen A "
                                            "LEFT JOIN BUILD_FILE..tbCoSpecimen B ON A.SpecimenID = B.SpecimenID "
                                            "WHERE A.LabExamID = ? ORDER BY 2"),
                             {ItemID.trimmed()});
    FlexGrid& g = *grdSpecimen;
    g.clearRows();
    g.setCols(2);
    // A single specimen needs no picking: its name is shown read-only and its ID becomes the
    // choice at once.
    if (rs.RecordCount() == 1) {
        txtSpecimen->setText(rs.Fields(QStringLiteral("Specimen")).toString());
        txtSpecimen->setReadOnly(true);
        gSpecimenChoice = rs.Fields(QStringLiteral("SpecimenID")).toString();
        g.hide();
    } else if (rs.Eof()) {
        txtSpecimen->clear();
        g.hide();
    } else {
        // Undoes the read-only state that an exam with a single specimen may have left on the box.
        txtSpecimen->setReadOnly(false);
        g.beginFill();
        for (; !rs.Eof(); rs.MoveNext())
            g.AddItem(rs.Fields(QStringLiteral("SpecimenID")).toString() + QLatin1Char('\t') + rs.Fields(QStringLiteral("Specimen")).toString());
        g.endFill();
        // The ID column gets no width but keeps its text, which the double-click reads from column
        // 0.
        g.setColWidth(0, 0);
        g.setColWidth(1, 3975);
        g.setEnabled(true);
        g.show();
        // From here on showList may bring the list back, through the search button or when the box
        // is emptied.
        Morethan1 = true;
    }
}
