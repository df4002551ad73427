/*
 * Shows a patient's requests to one department, with the items of the chosen request below, and
 * prints that request again as a duplicate after the user re-validates. Form_Load lays out both
 * grids and fills the upper one; a click or a move in it calls Load_RequestDetails, which fills
 * the lower one. m_detailKey names the transaction whose items are on show, so repeated events on
 * one row cost one query. m_filling makes the row handler ignore changes the code itself causes.
 * The department must be set before Form_Load, because widths, hidden columns and queries depend
 * on it.
 */
#include "examrequests/frmRequestReprint.h"

#include "shared/modPharmacy.h"
#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The order must match the fields of the procedure's result, since show() puts field c - 1 into
// column c: TransKey, column 4, is the fourth field.
enum { TransDate = 1,
       TransNurse,
       TransItems,
       TransKey,
       TransColumns };
enum { DetailCode = 1,
       DetailDescription,
       DetailFrequency,
       DetailQuantity,
       DetailRemarks,
       DetailColumns };

// Puts the header and one empty row back.
void reset(FlexGrid& g, int cols, const QString& format, const QList<int>& widths)
{
    g.Clear();
    g.setFormatString(format); // names only the titled columns
    // The transaction list has four titles but five columns, so the count is set here to make room
    // for the untitled TransKey.
    g.setCols(cols);
    g.setRows(2);
    // QList::value answers 0 past the end of the list, so a column without a given width gets
    // none.
    for (int c = 0; c < cols; ++c)
        g.setColWidth(c, widths.value(c));
}

// Shows a result as it comes: its columns fill the grid from column 1, one
// row per result row; an empty result leaves the empty row.
void show(FlexGrid& g, RecordSet& rs, const QList<int>& hidden)
{
    g.beginFill();
    // Cutting back to one data row and blanking it keeps nothing of the previous result, even when
    // the new one is empty.
    g.setRows(2);
    for (int c = 1; c < g.Cols(); ++c)
        g.setTextMatrix(1, c, QString());
    // The first record goes into the row that already exists; rows are added from the second on,
    // so three records end with Rows() at 4.
    for (int row = 1; !rs.Eof(); rs.MoveNext(), ++row) {
        if (row >= g.Rows())
            g.AddItem(QString());
        for (int c = 1; c < g.Cols(); ++c)
            g.setTextMatrix(row, c, rs.Fields(c - 1).toString());
    }
    g.endFill();
    g.fitColumns(hidden);
}

} // namespace

QWidget* frmRequestReprint::createWindow()
{
    return new QDialog;
}

void frmRequestReprint::buildControls(QWidget* window)
{
    window->setWindowTitle(QStringLiteral("REQUEST FORM REPRINTING"));
    auto* layout = new QVBoxLayout(window);
    fraTransactions = addControl<QGroupBox>(window, "fraTransactions");
    fraTransactions->setTitle(QStringLiteral("List of Requests (per transaction)"));
    auto* top = new QVBoxLayout(fraTransactions);
    mshPerTransaction = addControl<FlexGrid>(fraTransactions, "mshPerTransaction");
    mshPerTransaction->setMinimumSize(700, 160);
    top->addWidget(mshPerTransaction);
    layout->addWidget(fraTransactions, 1);

    fraDetails = addControl<QGroupBox>(window, "fraDetails");
    fraDetails->setTitle(QStringLiteral("Detailed list"));
    auto* bottom = new QVBoxLayout(fraDetails);
    mshDetailed = addControl<FlexGrid>(fraDetails, "mshDetailed");
    mshDetailed->setMinimumSize(700, 160);
    bottom->addWidget(mshDetailed);
    layout->addWidget(fraDetails, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdPrint = addControl<QPushButton>(window, "cmdPrint");
    cmdPrint->setText(QStringLiteral("&Reprint"));
    cmdClose = addControl<QPushButton>(window, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    for (QPushButton* b : {cmdPrint.data(), cmdClose.data()}) {
        // Push buttons in a QDialog are auto-default, and without this Enter could press Reprint.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(cmdPrint, &QPushButton::clicked, this, [this] { Guarded([this] { cmdPrint_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // The details follow the transaction list's current row however it
    // moves, so what the user sees is what "Reprint" prints.
    connect(mshPerTransaction, &FlexGrid::Click, this, &frmRequestReprint::mshPerTransaction_Click);
    connect(mshPerTransaction, &FlexGrid::EnterCell, this, &frmRequestReprint::mshPerTransaction_EnterCell);
}

// A click on the row already shown stops at the key comparison; after a failed load m_detailKey is
// empty, so the same click tries again.
void frmRequestReprint::mshPerTransaction_Click()
{
    Load_RequestDetails();
}

void frmRequestReprint::mshPerTransaction_EnterCell()
{
    if (!m_filling)
        Load_RequestDetails();
}

void frmRequestReprint::Form_Load()
{
    // The detail grid is emptied below, so its key must go too; otherwise choosing the same
    // transaction would count as already shown and leave the list blank.
    m_detailKey.clear();
    m_filling = true;
    reset(*mshPerTransaction, TransColumns, QStringLiteral("<# |<Date/Time Requested |<Requesting Nurse    |<No. of Items  "),
          {0, 4000, 4000, 1200, 0});
    reset(*mshDetailed, DetailColumns, QStringLiteral("<# |<Code |<Description    |<Frequency   |<Quantity  |<Remarks"),
          {0, 1000, 5000, m_revenueID == QLatin1String("CS") ? 0 : 1300, 1500, 2000});
    m_filling = false;
    Guarded([this] { Load_RequestTransactions(); });
}

// Refills the upper grid without loading any items: the row is set while m_filling is on, so the
// items wait for the user's click or move.
void frmRequestReprint::Load_RequestTransactions()
{
    FlexGrid& g = *mshPerTransaction;
    // Keep the chosen transaction chosen across a refresh.
    const QString current = g.TextMatrix(g.Row(), TransKey);
    // One procedure serves both grids: "1" asks for the transactions, while "0" with a key, in
    // Load_RequestDetails, asks for the items of one.
    RecordSet rs = db().call(QStringLiteral("STATION..GetRequestByRevenueID"),
                             {m_revenueID, Pharmacy_Patient().txtId, QStringLiteral("1")});
    // Raised only after the query, so an exception from the call cannot leave the flag on and the
    // row handler deaf.
    m_filling = true;
    show(g, rs, {0, TransKey});
    // Row 1 becomes current when nothing was chosen before or the chosen key is no longer listed.
    int row = 1;
    for (int r = 1; r < g.Rows(); ++r)
        if (!current.isEmpty() && g.TextMatrix(r, TransKey) == current)
            row = r;
    g.setRow(row);
    m_filling = false;
    // Details of a transaction no longer listed go.
    if (!m_detailKey.isEmpty() && g.TextMatrix(row, TransKey) != m_detailKey) {
        m_detailKey.clear();
        RecordSet none;
        show(*mshDetailed, none, detailHidden());
    }
}

// Form_Load gives these same columns zero width, so a change here belongs there as well.
QList<int> frmRequestReprint::detailHidden() const
{
    // Supplies have no dosing frequency.
    return m_revenueID == QLatin1String("CS") ? QList<int>{0, DetailFrequency} : QList<int>{0};
}

void frmRequestReprint::Load_RequestDetails()
{
    FlexGrid& g = *mshPerTransaction;
    const QString key = g.TextMatrix(g.Row(), TransKey);
    // An empty key never counts as shown, because m_detailKey is also empty when the detail list
    // holds nothing.
    if (key == m_detailKey && !key.isEmpty())
        return;
    m_detailKey = key;
    const QList<int> hidden = detailHidden();
    try {
        RecordSet rs = db().call(QStringLiteral("STATION..GetRequestByRevenueID"),
                                 {m_revenueID, Pharmacy_Patient().txtId, QStringLiteral("0"), key});
        show(*mshDetailed, rs, hidden);
        // cmdPrint_Click tests the current detail row, so it is put on the first item.
        mshDetailed->setRow(1);
    } catch (const std::exception& e) {
        // Items of another transaction must not stay on show.
        m_detailKey.clear();
        RecordSet none;
        show(*mshDetailed, none, hidden);
        Show_Error(e);
    }
}

// A code in the current detail row is the proof that a transaction's items are loaded. The signer
// and the name are stored before printing because Print_RequestForm reads them from the members.
void frmRequestReprint::cmdPrint_Click()
{
    FlexGrid& d = *mshDetailed;
    if (d.TextMatrix(d.Row(), DetailCode).isEmpty()) {
        MsgBox(QStringLiteral("Please select request transaction to reprint."), vbInformation + vbOKOnly, QStringLiteral("Notification"));
        return;
    }
    m_signer = form<frmTransaction_UserValidation>().Validate();
    m_signerName = form<frmTransaction_UserValidation>().signerName();
    if (m_signer.isEmpty())
        return;
    // Print_RequestForm reports its own std::exception errors, so the list is refreshed after such
    // a failure too, with the same transaction kept chosen.
    Print_RequestForm();
    Load_RequestTransactions();
}

void frmRequestReprint::Print_RequestForm()
{
    try {
        const PharmacyPatient& p = Pharmacy_Patient();
        FlexGrid& g = *mshPerTransaction;
        // The report takes its values by position, so the empty string holds a place. Age "42" and
        // sex "F" go as "42/F", and the key comes from the current transaction row.
        Open_Report(Report_Path(QStringLiteral("PHCSRequest.RPT")),
                    {QStringLiteral("DUPLICATE COPY"), p.txtPatient, p.txtPno, p.txtAge + QLatin1Char('/') + p.txtSex, QString(),
                     p.txtPxAccount, p.txtRoom, m_signerName, m_revenueID, p.txtId, m_signer, true,
                     g.TextMatrix(g.Row(), TransKey)});
        // Any department other than "PH" gets the supplies title.
        const QString title = m_revenueID == QLatin1String("PH") ? QStringLiteral("PHARMACY REQUEST FORM")
                                                                 : QStringLiteral("CENTRAL SUPPLIES REQUEST FORM");
        Show_Report(false, title, false, true, false);
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()) + QStringLiteral("\r\n\r\nPlease notify your IT Department."), vbInformation + vbOKOnly,
               QStringLiteral("Warning"));
    }
}

void frmRequestReprint::cmdClose_Click()
{
    Unload();
}
