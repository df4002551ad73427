/*
 * Shows what was posted to one admission, supplies or medicines depending on isCSRMode, with
 * totals by kind of transaction, and reprints credit memos for returned rows. A find loads the
 * patient into the shared patient component, copies it to the header labels, fills the grid from
 * the drug component and adds up the rows. The find box keeps the admission number afterwards, and
 * the reprint and the list reports take it from there. A reprint stages its lines in scratch rows
 * under the user's employee code before the report opens. Palette changes on entering, leaving and
 * focusing the grid make the current selection visible.
 */
#include "receivables/frmListPosted.h"
#include "shared/component.h"

#include "components/clsCurrentuser.h"
#include "components/clsDrug.h"
#include "components/clsPatientHeader.h"
#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"
#include "shared/modSlipNumbers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Zero shows as "0.00" and 1234.5 as "1,234.50"; boxNumber takes the commas out again when a total
// is needed as a number.
const QString kTotalFormat = QStringLiteral("###,###,##0.00");

clsPatientHeader& patientComponent()
{
    return RequireComponent(gPatientComponent, "clsPatientHeader");
}

DrugItem& drug()
{
    return RequireComponent(gDrug, "clsDrug").Drug;
}

// Empty when nobody is logged in. The code is the user's part of the key for the credit-memo print
// lines, and it is also passed to the slips.
QString employeeCode()
{
    return gCurrentUser ? gCurrentUser->EmployeeCode().trimmed() : QString();
}

// A total box's value: its text without the thousands commas; 0 when empty.
double boxNumber(const QLabel* box)
{
    // "1,234.50" reaches Val as "1234.50". The text is removed from a copy, so the box itself does
    // not change.
    return box ? vb::Val(box->text().remove(QLatin1Char(',')).trimmed()) : 0.0;
}

} // namespace

QWidget* frmListPosted::createWindow()
{
    return new QDialog;
}

QLabel* frmListPosted::lblPatInfo(int index) const
{
    // Indexes outside 0 to 7 give null; the numbering is that of the value field in buildControls,
    // not the order on the screen.
    return index >= 0 && index < 8 ? m_labels[index] : nullptr;
}

// Unlike lblPatInfo this does not check the range, so callers must pass 0 to 7. Trimming removes
// the space that cmdFind_Click puts before each value.
QString frmListPosted::label(int index) const
{
    return m_labels[index] ? m_labels[index]->text().trimmed() : QString();
}

QString frmListPosted::findText() const
{
    return txtFind ? txtFind->text().trimmed() : QString();
}

void frmListPosted::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("List of Posted Medicines"));
    auto* v = new QVBoxLayout(w);

    fraPatInfo = addControl<QGroupBox>(w, "fraPatInfo");
    fraPatInfo->setTitle(QStringLiteral("Patient Information"));
    auto* hg = new QGridLayout(fraPatInfo);
    // Caption and value label, row by row as the header shows them.
    const struct {
        const char* caption;
        // Index into m_labels and the suffix of the object name. cmdFind_Click and the drug
        // profile use these numbers, so they must change together.
        int value;
        int row;
        int col;
        // A value begins one column to the right of its caption. Name has its caption in column 2
        // and spans five, so it fills columns 3 to 7 and ends level with the value of Sex.
        int span;
    } fields[] = {{"&Admission No.", 7, 0, 0, 1}, {"Name", 1, 0, 2, 5}, {"Hospital No.", 0, 1, 0, 1}, {"Doctor", 2, 1, 2, 5}, {"Room No.", 4, 2, 0, 1}, {"Station", 3, 2, 2, 1}, {"Age", 5, 2, 4, 1}, {"Sex", 6, 2, 6, 1}};
    QLabel* admissionCaption = nullptr;
    for (const auto& f : fields) {
        auto* caption = new QLabel(QString::fromLatin1(f.caption), fraPatInfo);
        // Takes the caption of the first entry, so the admission number has to stay first in the
        // table for Alt+A to work.
        if (!admissionCaption)
            admissionCaption = caption;
        auto* value = new QLabel(fraPatInfo);
        value->setObjectName(QStringLiteral("lblPatInfo_%1").arg(f.value));
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setMinimumWidth(f.col == 0 ? 140 : 90);
        m_labels[f.value] = value;
        hg->addWidget(caption, f.row, f.col);
        hg->addWidget(value, f.row, f.col + 1, 1, f.span);
    }
    txtFind = addControl<QLineEdit>(fraPatInfo, "txtFind");
    cmdFind = addControl<QPushButton>(fraPatInfo, "cmdFind");
    cmdFind->setText(QStringLiteral("Find"));
    // The find box and button stay out of sight but keep working in code: the box stores the
    // admission number that findText returns.
    for (QWidget* hidden : {static_cast<QWidget*>(txtFind.data()), static_cast<QWidget*>(cmdFind.data())}) {
        hidden->hide();
        hidden->setEnabled(false);
    }
    v->addWidget(fraPatInfo);

    fraList = addControl<QGroupBox>(w, "fraList");
    fraList->setTitle(QStringLiteral("List of Posted Medicines"));
    auto* lv = new QVBoxLayout(fraList);
    flexMSHList = addControl<FlexGrid>(fraList, "flexMSHList");
    flexMSHList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexMSHList->setMinimumSize(900, 260);
    // Alt+A has no box to reach in the header: it leads to the list.
    admissionCaption->setBuddy(flexMSHList);
    // Without mouse tracking the view sends its entered signal only while a button is held down,
    // and the row's description would not follow the pointer.
    flexMSHList->setMouseTracking(true);
    lv->addWidget(flexMSHList);
    v->addWidget(fraList, 1);

    auto* totals = new QGridLayout;
    const struct {
        // Points to the form's own control member, so the loop can store each new label in it.
        Ctl<QLabel>* box;
        const char* name;
        const char* caption;
    } boxes[] = {{&lblTotalPosted, "lblTotalPosted", "Total Posted:"},
                 {&lblTotalReturn, "lblTotalReturn", "Total Returned:"},
                 {&lblAdjusted, "lblAdjusted", "Total Adjusted:"},
                 {&lblTotal, "lblTotal", "Total:"},
                 {&lblDiscount, "lblDiscount", "Total Discount:"}};
    int i = 0;
    for (const auto& b : boxes) {
        auto* caption = new QLabel(QString::fromLatin1(b.caption), w);
        auto* box = addControl<QLabel>(w, b.name);
        box->setFrameShape(QFrame::Panel);
        box->setFrameShadow(QFrame::Sunken);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setMinimumWidth(120);
        *b.box = box;
        // Caption and box stand in pairs: the third total (i = 2) takes columns 4 and 5.
        totals->addWidget(caption, 0, 2 * i);
        totals->addWidget(box, 0, 2 * i + 1);
        if (b.box == &lblDiscount) {
            // No rule computes a discount; the box stays empty and out of sight.
            m_discountCaption = caption;
            caption->hide();
            box->hide();
        }
        ++i;
    }
    v->addLayout(totals);

    auto* buttons = new QHBoxLayout;
    chkSenior = addControl<QCheckBox>(w, "chkSenior");
    chkSenior->setText(QStringLiteral("&Senior Citizen"));
    chkSenior->hide();
    buttons->addWidget(chkSenior);
    cdmPrintPosted = addControl<QPushButton>(w, "cdmPrintPosted");
    cdmPrintPosted->setText(QStringLiteral("&Print List"));
    cmdDrugProfile = addControl<QPushButton>(w, "cmdDrugProfile");
    cmdDrugProfile->setText(QStringLiteral("Print &Drug Profile"));
    for (QPushButton* b : {cdmPrintPosted.data(), cmdDrugProfile.data()}) {
        b->setToolTip(QStringLiteral("Print Posted Drugs"));
        b->hide();
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    cmdPrint = addControl<QPushButton>(w, "cmdPrint");
    cmdPrint->setText(QStringLiteral("&Reprint CM"));
    cmdPrint->setToolTip(QStringLiteral("Print Charge Slip/Credit Memo"));
    cmdPrint->setEnabled(false);
    cmdClose = addControl<QPushButton>(w, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    cmdClose->setToolTip(QStringLiteral("Close this Window"));
    for (QPushButton* b : {cmdPrint.data(), cmdClose.data()}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);

    // The print and report handlers deal with exceptions inside themselves; the find does not, so
    // it is wrapped here.
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { Guarded([this] { cmdFind_Click(); }); });
    connect(cdmPrintPosted, &QPushButton::clicked, this, [this] { cdmPrintPosted_Click(); });
    connect(cmdDrugProfile, &QPushButton::clicked, this, [this] { cmdDrugProfile_Click(); });
    // Letters typed into the find box go in upper case.
    connect(txtFind, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Replacing the text sends the cursor to the end, so its place is kept: typing b between A
        // and C gives "ABC" with the cursor still after the B. setText does not emit textEdited,
        // so this does not call itself.
        const int at = txtFind->cursorPosition();
        txtFind->setText(text.toUpper());
        txtFind->setCursorPosition(at);
    });
    connect(txtFind, &QLineEdit::textChanged, this, &frmListPosted::txtFind_Change);
    connect(txtFind, &QLineEdit::returnPressed, this, [this] { txtFind_KeyPress(QChar::CarriageReturn); });
    connect(flexMSHList, &FlexGrid::Click, this, &frmListPosted::flexMSHList_Click);
    connect(flexMSHList, &FlexGrid::EnterCell, this, &frmListPosted::flexMSHList_EnterCell);
    connect(flexMSHList, &FlexGrid::LeaveCell, this, &frmListPosted::flexMSHList_LeaveCell);
    connect(flexMSHList, &QAbstractItemView::entered, this, &frmListPosted::flexMSHList_MouseMove);
    // The grid is watched for focus and the window for Escape; both arrive in eventFilter.
    flexMSHList->installEventFilter(this);
    w->installEventFilter(this);
    w->resize(1100, 600);
}

void frmListPosted::Form_Load()
{
    Guarded([this] {
        Reset_ListGrid();
        // When the opener has set IdNum, the number is fixed and the find runs at once. Otherwise
        // the window opens with an empty list.
        if (!IdNum.isEmpty()) {
            txtFind->setText(IdNum.trimmed());
            txtFind->setEnabled(false);
            cmdFind_Click();
        }
    });
    // Runs after the find, which may have enabled the box, so it is always left disabled at load.
    if (chkSenior)
        chkSenior->setEnabled(false);
}

// Brings the list back to its headings and one blank row, and words the titles and headings for
// supplies or medicines.
void frmListPosted::Reset_ListGrid()
{
    FlexGrid& g = *flexMSHList;
    g.clearRows();
    const QString title = isCSRMode ? QStringLiteral("List of Posted Supplies") : QStringLiteral("List of Posted Medicines");
    window()->setWindowTitle(title);
    fraList->setTitle(title);
    g.setFixedCols(0);
    g.setFormatString(isCSRMode ? QStringLiteral("<Trans. Date |<Ref. # |<Issued by |<Supply Name |<Item Code |<Transaction |<Quantity "
                                                 "|<Encoder")
                                : QStringLiteral("<Trans. Date |<Ref. # |<Issued by |<Drug Name |<Drug Code |<Transaction |<Quantity "
                                                 "|<Encoder"));
    // The format string heads eight columns; the grid is then set to the full plColumns, whose
    // further columns hold data the code reads by index.
    g.setCols(plColumns);
    g.setRows(2);
    // A grid narrower than 900 counts as 900: 900 * 15 / 11 is 1227.27, so W becomes 1227, column
    // 0 gets 1427 and column 2 gets 3581. The last two widths are zero, for the columns that
    // cmdFind_Click names to fitColumns.
    const int W = static_cast<int>(std::lround(std::max(g.width(), 900) * 15 / 11.0));
    const int widths[plColumns] = {W + 200, W + 100, 3 * W - 100, 3 * W - 100, W, W + 100, W, W, W, 3 * W - 100, 3 * W - 100, W, 0, 0};
    for (int c = 1; c < plColumns; ++c)
        g.setColWidth(c, widths[c]);
    g.setColWidth(0, widths[0]);
}

// Empties the find box too, so a caller that still needs its text must use it before this call.
void frmListPosted::Clear_PatientInfo()
{
    txtFind->clear();
    for (QLabel* l : m_labels)
        l->clear();
    Reset_ListGrid();
}

void frmListPosted::cmdFind_Click()
{
    if (findText().isEmpty())
        return;
    clsPatientHeader& p = patientComponent();
    // The search comes before the clearing: it needs the find text, and a number that is not found
    // leaves the patient and list on screen as they were.
    if (!p.LoadInfo(findText())) {
        MsgBox(QStringLiteral("Patient number not found."), vbInformation, QStringLiteral("Notification"));
        if (txtFind->isVisible() && txtFind->isEnabled())
            txtFind->setFocus();
        return;
    }
    Clear_PatientInfo();
    FlexGrid& g = *flexMSHList;
    g.beginFill();
    try {
        // The box was just cleared, so the admission number is written back for findText, which
        // the list query below and later reprints rely on.
        txtFind->setText(QStringLiteral(" ") + p.AdmissionNumber);
        auto put = [this](int i, const QString& value) { m_labels[i]->setText(QStringLiteral(" ") + value); };
        put(7, p.AdmissionNumber);
        put(1, p.PatientName);
        put(0, p.HospitalNumber);
        put(2, p.Doctor);
        put(4, p.RoomNumber + QStringLiteral(" - ") + p.Room);
        put(3, p.StationID + QStringLiteral(" - ") + p.Station);
        put(5, p.Age);
        // Only the first letter is shown, "F" for "Female"; an empty value stays empty.
        put(6, p.Sex.left(1));
        // Writing the find box has just enabled the button through txtFind_Change. It is switched
        // off after that, and stays off until the text changes.
        if (cmdFind->isEnabled())
            cmdFind->setEnabled(false);
        m_posted = isCSRMode ? drug().ListPostedCSR(findText(), 2) : drug().ListPostedDrugs(findText(), 2);
        if (m_posted.RecordCount() == 0) {
            Reset_ListGrid();
            chkSenior->setEnabled(false);
        } else {
            // One row more than the records, for the headings: record r goes to grid row r + 1, so
            // five records need six rows.
            g.setRows(m_posted.RecordCount() + 1);
            // Never fewer than plColumns, because the totals, the reprint and the tool tip read
            // fixed column numbers.
            g.setCols(std::max(int(plColumns), m_posted.FieldCount()));
            for (int c = 0; c < m_posted.FieldCount(); ++c)
                g.setTextMatrix(0, c, m_posted.FieldNames().at(c));
            for (int r = 0; r < m_posted.RecordCount(); ++r) {
                for (int c = 0; c < m_posted.FieldCount(); ++c)
                    g.setTextMatrix(r + 1, c, m_posted.value(r, c).toString());
            }
            g.fitColumns({12, 13});
            chkSenior->setEnabled(true);
            Compute_Totals();
        }
        RecordSet senior = db().open(QStringLiteral("SELECT PharmaSeniorDiscounted FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"),
                                     {p.AdmissionNumber.trimmed()});
        // A missing patient row counts as not discounted, and so does a null, which converts to 0.
        chkSenior->setChecked(!senior.Eof() && senior.Fields(QStringLiteral("PharmaSeniorDiscounted")).toInt() != 0);
    } catch (...) {
        g.endFill();
        throw;
    }
    g.endFill();
    // Row 1 exists even with no records, since Reset_ListGrid leaves a blank row under the
    // headings.
    g.setRow(1);
    g.setCol(0);
    // The focus goes to the list only when the user searched; a window opened for a given IdNum
    // leaves it alone.
    if (IdNum.isEmpty() && g.isEnabled())
        g.setFocus();
    Set_GridHighlight(g, true);
}

// Sums the amounts by kind, ignoring case; whatever is neither issued nor adjusted counts as
// returned. The net total subtracts both: 1,200.00 issued, 100.00 adjusted and 50.00 returned give
// 1,050.00.
void frmListPosted::Compute_Totals()
{
    const FlexGrid& g = *flexMSHList;
    m_totalPosted = m_totalReturned = m_totalAdjusted = 0;
    for (int r = 1; r < g.Rows(); ++r) {
        const QString kind = g.TextMatrix(r, plKind).trimmed().toUpper();
        const double amount = vb::Val(g.TextMatrix(r, plAmount).remove(QLatin1Char(',')));
        if (kind == QLatin1String("ISSUED"))
            m_totalPosted += amount;
        else if (kind == QLatin1String("ADJUSTED"))
            m_totalAdjusted += amount;
        else
            m_totalReturned += amount;
    }
    lblTotalPosted->setText(vb::Format(m_totalPosted, kTotalFormat));
    lblTotalReturn->setText(vb::Format(m_totalReturned, kTotalFormat));
    lblAdjusted->setText(vb::Format(m_totalAdjusted, kTotalFormat));
    lblTotal->setText(vb::Format(m_totalPosted - m_totalAdjusted - m_totalReturned, kTotalFormat));
}

// Works through the grid's palette: highlighted, the selection takes the tool tip colour;
// otherwise it takes the plain background and so disappears. The text colour is the normal one in
// both cases.
void frmListPosted::Set_GridHighlight(FlexGrid& grid, bool highlight)
{
    if (grid.Rows() < 1)
        return;
    QPalette p = grid.palette();
    const QPalette app = QApplication::palette();
    p.setColor(QPalette::Highlight, highlight ? app.color(QPalette::ToolTipBase) : app.color(QPalette::Base));
    p.setColor(QPalette::HighlightedText, app.color(QPalette::WindowText));
    grid.setPalette(p);
}

void frmListPosted::flexMSHList_Click()
{
    const FlexGrid& g = *flexMSHList;
    const int r = g.Row();
    // Only a row whose kind reads exactly "Returned" has a credit memo to reprint here; the
    // comparison is case-sensitive, unlike the one in Compute_Totals.
    cmdPrint->setEnabled(g.isDataRow(r) && g.TextMatrix(r, plKind).trimmed() == QLatin1String("Returned"));
}

void frmListPosted::cmdPrint_Click()
{
    // Off while the reprint runs, so a second press cannot start another one.
    cmdPrint->setEnabled(false);
    Guarded([this] {
        const FlexGrid& g = *flexMSHList;
        const int r = g.Row();
        // Checked again, because the current row may have changed since the click that enabled the
        // button.
        if (g.isDataRow(r) && g.TextMatrix(r, plKind).trimmed() == QLatin1String("Returned"))
            GetChargeRecords(findText(), g.TextMatrix(r, plRefNum).trimmed(), 1);
    });
    if (cmdPrint)
        cmdPrint->setEnabled(true);
}

// Stages the lines of one reference number and opens its slip: the credit memo for SlipKind 1, the
// adjustment slip for any other value. The IdNum parameter hides the form's field of that name.
// The staged rows are filed under findText(), which is the same number when cmdPrint_Click calls.
void frmListPosted::GetChargeRecords(const QString& IdNum, const QString& RefNum, int SlipKind)
{
    const QString refNum = RefNum.trimmed();
    const QVariant remark = db().scalar(QStringLiteral("SELECT ISNULL(Remarks, '') AS Remarks FROM BILLING..tbBillAdjustInfo "
                                                       "WHERE RefNum = ?"),
                                        {refNum});
    // ISNULL in the query covers a null remark; this covers a reference number with no row at all.
    const QString remarks = remark.isNull() ? QString() : remark.toString();
    RecordSet rs = db().call(QStringLiteral("Inventory.dbo.Pharma_GetCMPrint"), {IdNum.trimmed(), refNum});
    QString dispenser;
    QString encoder;
    if (!rs.Eof()) {
        // Dispenser and encoder are read from the first line and stand for the whole slip.
        dispenser = rs.Fields(QStringLiteral("DispenserName")).toString();
        encoder = rs.Fields(QStringLiteral("Encoder")).toString();
        // The print lines are scratch rows of this user: staged together so
        // that a failure leaves the earlier ones, never half of the new.
        Transaction t;
        Erase_CreditMemo(employeeCode(), findText(), refNum);
        DrugItem& item = drug();
        for (; !rs.Eof(); rs.MoveNext()) {
            // An item the drug component cannot find is left off the slip; the loop still moves on
            // to the next record.
            if (!item.SearchDrug(rs.Fields(QStringLiteral("ItemID")).toString(),
                                 isCSRMode ? QStringLiteral("21") : QStringLiteral("20")))
                continue;
            // With a generic name the line reads "Generic Description (Name)", without one just
            // "Name Description". Classification code "I" adds the classification in brackets at
            // the end.
            QString text = item.GenericName.trimmed().isEmpty()
                ? item.DrugName.trimmed() + QStringLiteral(" ") + item.Description.trimmed()
                : item.GenericName.trimmed() + QStringLiteral(" ") + item.Description.trimmed() + QStringLiteral(" (") + item.DrugName.trimmed() + QStringLiteral(")");
            if (item.Classification.ClassificationCode.trimmed() == QLatin1String("I"))
                text += QStringLiteral(" (") + item.Classification.Classification + QStringLiteral(")");
            // The quantity is staged without its sign, so -2 prints as 2, while the amount is
            // passed as it was read.
            Append_CreditMemo(employeeCode(), refNum, text, std::abs(rs.Fields(QStringLiteral("Quantity")).toDouble()),
                              rs.Fields(QStringLiteral("Amount")).toDouble(), rs.Fields(QStringLiteral("RefNum")).toString(), 0,
                              findText());
        }
        t.commit();
    }
    clsPatientHeader& p = patientComponent();
    // Loads the patient again into the shared component, from which the slip's header values are
    // taken. If that fails, no report opens.
    if (!p.LoadInfo(IdNum))
        return;
    // The order of these ten values is the order in which the templates receive them. The credit
    // memo gets the remarks as an eleventh.
    QVariantList params{p.PatientName.trimmed(), p.AdmissionNumber.trimmed(), p.RoomNumber.trimmed(), p.HospitalNumber.trimmed(),
                        dispenser.trimmed(), encoder.trimmed(), employeeCode(), refNum, gHospitalName, gHospitalAddress};
    if (SlipKind == 1) {
        params << remarks;
        Open_Report(Report_Path(QStringLiteral("CMSlip.rpt")), params);
        Show_Report(false, QStringLiteral("Reprint Credit Memo Slip"), false, true, false);
    } else {
        // The adjustment slip lies with the other templates.
        Open_Report(Report_Path(QStringLiteral("AdjustSlip_2.rpt")), params);
        Show_Report(false, QStringLiteral("Reprint Adjustment Slip"), false, true, false);
    }
}

void frmListPosted::cdmPrintPosted_Click()
{
    try {
        // The totals are read back from the boxes, so the report prints the figures shown in the
        // window.
        Open_Report(Report_Path(QStringLiteral("PostedByIndividual.rpt")),
                    {findText(), boxNumber(lblTotalPosted), boxNumber(lblTotalReturn), 0.0, boxNumber(lblAdjusted), gHospitalName,
                     gHospitalAddress});
        Show_Report(false, QStringLiteral("List of Posted Medicines"), false, true, false);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmListPosted::cmdDrugProfile_Click()
{
    try {
        Open_Report(Report_Path(QStringLiteral("DrugProfile.rpt")),
                    {findText(), label(1), label(2), label(7), label(4), label(0), label(3)});
        Show_Report(false, QStringLiteral("Drug Profile"), false, true, false);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmListPosted::cmdClose_Click()
{
    // Lets go of the fetched records before the window is unloaded.
    m_posted = RecordSet();
    Unload();
}

void frmListPosted::txtFind_Change()
{
    // Any change of the text, by typing or by code, makes a new find possible.
    if (cmdFind)
        cmdFind->setEnabled(true);
}

// Enter (13) runs the find.
void frmListPosted::txtFind_KeyPress(int KeyAscii)
{
    if (KeyAscii == QChar::CarriageReturn)
        Guarded([this] { cmdFind_Click(); });
}

void frmListPosted::flexMSHList_EnterCell()
{
    Set_GridHighlight(*flexMSHList, true);
}

// The row's own description follows the pointer over the list.
void frmListPosted::flexMSHList_MouseMove(const QModelIndex& index)
{
    FlexGrid& g = *flexMSHList;
    // Model rows leave out the fixed heading rows, while grid rows count them: with one fixed row,
    // model row 0 is grid row 1.
    const int row = index.row() + g.FixedRows();
    // Off a data row, or when the details column does not exist, the tip is emptied, so the
    // previous row's description does not linger.
    g.setToolTip(index.isValid() && g.isDataRow(row) && plDetails < g.Cols() ? g.TextMatrix(row, plDetails) : QString());
}

void frmListPosted::flexMSHList_LeaveCell()
{
    Set_GridHighlight(*flexMSHList, false);
}

void frmListPosted::flexMSHList_GotFocus()
{
    Set_GridHighlight(*flexMSHList, true);
}

// Escape is consumed, so the dialog's own Escape handling does not run after the window has been
// closed here. The grid's focus event is only observed and still goes on to the base class.
bool frmListPosted::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == window() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return true;
    }
    if (event->type() == QEvent::FocusIn && flexMSHList && watched == flexMSHList)
        flexMSHList_GotFocus();
    return Form::eventFilter(watched, event);
}
