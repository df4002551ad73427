/*
 * Lists the items paid under one official receipt and turns the ones the user marks into a cash
 * credit-memo advice. Open_CashCM finds the receipt, fills the form's fields and shows it; loading
 * then binds a stored procedure's rows to the grid. The grid itself holds the working state: the
 * status column decides what a click may do, and the selected column, "1" or something else, is
 * what the save reads back. Saving draws the number and writes the items in one transaction, then
 * reloads the list and prints the slip through the same routine a reprint uses.
 */
#include "receivables/frmCashCM.h"

#include "shared/gridbinding.h"
#include "shared/modPharmacy.h"
#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNotification = QStringLiteral("Notification");

// Status "0" shows as Unchecked or Checked, depending on the user's selection, "1" as Crossed, and
// any other status as Pending.
enum class Marker { Unchecked,
                    Checked,
                    Crossed,
                    Pending };

// The marker pictures: an empty box, a box with a green tick, a box with a
// red cross, a box filled yellow.
QIcon markerIcon(Marker m)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel corner centres the one-pixel pen on whole pixels, so the antialiased outline
    // stays sharp: the left edge at 1.5 covers exactly 1 to 2.
    const QRectF box(1.5, 1.5, 11, 11);
    p.setBrush(m == Marker::Pending ? QColor(255, 230, 0) : QColor(Qt::white));
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(box);
    if (m == Marker::Checked) {
        p.setPen(QPen(QColor(0, 160, 0), 2));
        p.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(6, 10), QPointF(11, 3.5)}));
    } else if (m == Marker::Crossed) {
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(QPointF(4, 4), QPointF(10, 10));
        p.drawLine(QPointF(10, 4), QPointF(4, 10));
    }
    return QIcon(pm);
}

// Grid texts are compared with short codes such as "0" and "1" and passed on to the database, so
// padding around them is cut here, once for all readers.
QString cell(const FlexGrid& g, int row, int col)
{
    return g.TextMatrix(row, col).trimmed();
}

// The mark lives in the grid's ccmSelected column and not in a member, so refilling the grid
// replaces the selection as well.
bool isSelected(const FlexGrid& g, int row)
{
    return cell(g, row, ccmSelected) == QLatin1String("1");
}

} // namespace

// The transaction opened here covers the check and the draw. Save_CashCM calls this inside its own
// transaction and takes an empty result as "no number is set".
QString Draw_CashCMNumber(Connection& c)
{
    Transaction t(c);
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbAssessmentNum")).toInt() == 0)
        return QString();
    // The counter is appended without padding: a counter of 125 gives "OR125".
    const QString number = QStringLiteral("OR") + QString::number(Draw_AssessmentCounter(c, QStringLiteral("CMAdvisenum")));
    t.commit();
    return number;
}

void Open_CashCM(const QString& IdNum, const QString& Patient, const QString& AssessmentNumber)
{
    // The list's status column says only that the cashier processed the
    // assessment; the receipt that paid it is kept with the receipts.
    const QVariant receipt = db().scalar(QStringLiteral("SELECT MAX(ORNumber) FROM BILLING..tbCashReceipt WHERE RefNum = ? AND "
                                                        "(IDNum = ? OR IDNum IS NULL)"),
                                         {AssessmentNumber.trimmed(), IdNum.trimmed()});
    // MAX yields one row even when no receipt matches, and its value is then null; a blank number
    // is refused in the same way.
    if (receipt.isNull() || receipt.toString().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("No official receipt is recorded for assessment ") + AssessmentNumber.trimmed() + QStringLiteral("."),
               vbInformation, kNotification);
        return;
    }
    frmCashCM& f = form<frmCashCM>();
    // Unload comes first and the three fields are set before Show, because Form_Load reads IdNum
    // and ORNumber to fetch the items and then writes Patient into the header.
    f.Unload();
    f.IdNum = IdNum;
    f.Patient = Patient;
    f.ORNumber = receipt.toString().trimmed();
    f.Show(vbModal);
}

QWidget* frmCashCM::createWindow()
{
    return new QDialog;
}

QLabel* frmCashCM::lblPatient(int index) const
{
    // Any other index gives null, so callers must keep to 0 and 1 or test the result.
    return index == 0 || index == 1 ? m_patient[index] : nullptr;
}

void frmCashCM::buildControls(QWidget* w)
{
    w->setWindowTitle(QString());
    auto* v = new QVBoxLayout(w);
    auto* top = new QHBoxLayout;
    const char* captions[] = {"Patient:", "O.R. No.:"};
    for (int i = 0; i < 2; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(captions[i]), w);
        m_patient[i] = addControl<QLabel>(w, i == 0 ? "lblPatient_0" : "lblPatient_1");
        m_patient[i]->setFrameShape(QFrame::Panel);
        m_patient[i]->setFrameShadow(QFrame::Sunken);
        // The patient's label is wider and also takes the stretch of the row (factor 1 against 0),
        // so a long name gains from a wider window.
        m_patient[i]->setMinimumWidth(i == 0 ? 320 : 140);
        top->addWidget(caption);
        top->addWidget(m_patient[i], i == 0 ? 1 : 0);
    }
    v->addLayout(top);

    mshFlexCashCM = addControl<FlexGrid>(w, "mshFlexCashCM");
    mshFlexCashCM->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshFlexCashCM->setMinimumSize(640, 260);
    v->addWidget(mshFlexCashCM, 1);

    auto* legend = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("LEGEND:"), w);
    QPalette red = title->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    title->setPalette(red);
    legend->addWidget(title);
    const struct {
        Marker marker;
        const char* text;
    } entries[] = {{Marker::Checked, "Selected Item"}, {Marker::Pending, "Pending CM"}, {Marker::Crossed, "Processed CM by Cashier"}};
    for (const auto& e : entries) {
        auto* picture = new QLabel(w);
        picture->setPixmap(markerIcon(e.marker).pixmap(14, 14));
        legend->addWidget(picture);
        legend->addWidget(new QLabel(QString::fromLatin1(e.text), w));
    }
    legend->addStretch();
    v->addLayout(legend);
    v->addWidget(new QLabel(QStringLiteral("Guideline: Click on the item to Select/Unselect"), w));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    lblExit1 = addControl<QPushButton>(w, "lblExit_1");
    lblExit1->setText(QStringLiteral("Save/Print"));
    lblExit0 = addControl<QPushButton>(w, "lblExit_0");
    lblExit0->setText(QStringLiteral("Exit"));
    for (QPushButton* b : {lblExit1.data(), lblExit0.data()}) {
        // In a dialog, Enter presses an auto-default button; with this off, a stray Enter neither
        // saves nor closes.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);

    m_menu = new QMenu(QStringLiteral("Reprint CM"), w);
    m_menu->setObjectName(QStringLiteral("mnuReprint"));
    m_reprint = m_menu->addAction(QStringLiteral("Re-print CM"));
    m_reprint->setObjectName(QStringLiteral("mnuReprintCM"));

    connect(mshFlexCashCM, &FlexGrid::Click, this, [this] { Guarded([this] { mshFlexCashCM_Click(); }); });
    // Save_CashCM catches its own exceptions and reports them, so it is connected without the
    // Guarded wrapper that the grid click and the reprint need.
    connect(lblExit1, &QPushButton::clicked, this, [this] { Save_CashCM(); });
    connect(lblExit0, &QPushButton::clicked, this, [this] { Unload(); });
    connect(m_reprint, &QAction::triggered, this, [this] { Guarded([this] { mnuReprintCM_Click(); }); });
    w->resize(760, 480);
}

void frmCashCM::Form_Load()
{
    Guarded([this] { Load_CashCMItems(); });
}

// Rebuilds the whole list from the database, at load and again after a save. An exception is
// passed on to the caller once the fill has been ended.
void frmCashCM::Load_CashCMItems()
{
    FlexGrid& g = *mshFlexCashCM;
    g.beginFill();
    g.clearRows();
    g.setCols(ccmColumns);
    // One heading row and one blank row remain when the receipt has no items.
    g.setRows(2);
    try {
        RecordSet rs = db().call(QStringLiteral("PATIENT_DATA..sp_Get_Patient_CashCM"),
                                 {IdNum.trimmed(), QStringLiteral("OR"), ORNumber.trimmed()});
        if (rs.RecordCount() > 0)
            Bind_Grid(g, rs);
        g.beginFill();
        for (int r = 1; r < g.Rows(); ++r) {
            // Without records the only row is the blank one, which must not get a marker: its
            // empty status would otherwise count as pending.
            if (rs.RecordCount() == 0)
                break;
            g.setRowHeightTwips(r, 280);
            const QString status = cell(g, r, ccmStatus);
            g.setCellPicture(r, ccmMarker,
                             markerIcon(status == QLatin1String("0")       ? Marker::Unchecked
                                            : status == QLatin1String("1") ? Marker::Crossed
                                                                           : Marker::Pending));
            // The marker column shows only the picture, so any text bound into it is removed.
            g.setTextMatrix(r, ccmMarker, QString());
        }
        // Widths by column, from 0 to ccmAdviseNum. The zeros stand at column 0 and at amount,
        // status, selected and advice number, the same columns that are named to fitColumns below;
        // the code still reads their texts.
        const int widths[] = {0, 300, 1000, 1000, 4000, 500, 0, 0, 0, 0};
        for (int c = 0; c < ccmColumns; ++c)
            g.setColWidth(c, widths[c]);
        colourRows();
        g.fitColumns({0, ccmAmount, ccmStatus, ccmSelected, ccmAdviseNum});
    } catch (...) {
        // The fill begun above has to be ended on the failing path too, before the exception
        // leaves.
        g.endFill();
        throw;
    }
    g.endFill();
    m_patient[0]->setText(QStringLiteral(" ") + Patient);
    m_patient[1]->setText(QStringLiteral(" ") + ORNumber);
}

// Recomputes every row's text colour from its status and mark, so it can be called after any
// change: green for a selected open item, the normal colour for an unselected one, red for "1",
// dark yellow for the rest.
void frmCashCM::colourRows()
{
    FlexGrid& g = *mshFlexCashCM;
    const QColor normal = QApplication::palette().color(QPalette::WindowText);
    for (int r = 1; r < g.Rows(); ++r) {
        const QString status = cell(g, r, ccmStatus);
        if (status.isEmpty() && cell(g, r, ccmCode).isEmpty())
            continue; // the empty line of an empty list
        QColor colour = QColor(192, 192, 0);
        if (status == QLatin1String("0"))
            colour = isSelected(g, r) ? QColor(0, 128, 0) : normal;
        else if (status == QLatin1String("1"))
            colour = QColor(255, 0, 0);
        for (int c = ccmMarker; c < g.Cols(); ++c)
            g.setCellForeColor(r, c, colour);
    }
}

void frmCashCM::mshFlexCashCM_Click()
{
    FlexGrid& g = *mshFlexCashCM;
    const int r = g.Row();
    if (!g.isDataRow(r))
        return;
    const QString status = cell(g, r, ccmStatus);
    // A pending item cannot be selected; a click on it only offers the reprint, and
    // mnuReprintCM_Click later takes the advice number from the grid's current row.
    if (status == QLatin1String("2")) {
        m_menu->popup(QCursor::pos());
        return;
    }
    // Only status "0" toggles. The mark and the picture change together, because the save reads
    // the mark while the user sees the picture. An item with status "1" falls through unchanged.
    if (status == QLatin1String("0")) {
        const bool selected = isSelected(g, r);
        g.setTextMatrix(r, ccmSelected, selected ? QString() : QStringLiteral("1"));
        g.setCellPicture(r, ccmMarker, markerIcon(selected ? Marker::Unchecked : Marker::Checked));
    }
    g.beginFill();
    colourRows();
    g.endFill();
    // Keeps the clicked row current after the recolouring.
    g.setRow(r);
}

bool frmCashCM::Save_CashCM()
{
    QString signer;
    try {
        if (RefusePostInDoubt())
            return false;
        FlexGrid& g = *mshFlexCashCM;
        // The row numbers collected here are used again after the signer's validation, so the grid
        // must not be refilled before the items are written.
        QList<int> rows;
        for (int r = 1; r < g.Rows(); ++r)
            if (isSelected(g, r))
                rows << r;
        if (rows.isEmpty()) {
            MsgBox(QStringLiteral("Please select item(s) to Process Cash Credit Memo."), vbInformation, kNotification);
            return false;
        }
        // The unit price is the amount over the quantity: an item without a
        // quantity cannot be credited by its price.
        for (int r : rows)
            if (vb::Val(cell(g, r, ccmQuantity)) <= 0) {
                MsgBox(QStringLiteral("The quantity of ") + cell(g, r, ccmDescription) + QStringLiteral(" is zero; its unit price cannot be computed. Please unselect it."),
                       vbInformation, kNotification);
                return false;
            }
        // Repeats until a signer is given. A blank signer leads to the question: Yes asks for the
        // signer again, any other answer leaves with nothing written.
        for (;;) {
            signer = form<frmTransaction_UserValidation>().Validate();
            if (!signer.trimmed().isEmpty())
                break;
            if (MsgBox(QStringLiteral("Selected item(s) to be Cash CM will not be saved! ") + vbCrLf + QStringLiteral("Are you sure you want to save this item(s) for Cash CM?"),
                       vbYesNo | vbInformation, QStringLiteral("Confirmation"))
                != vbYes)
                return false;
        }
        // Load_CashCMItems puts a space before both label texts, hence the trimming.
        const QString receipt = m_patient[1]->text().trimmed();
        const QString patient = m_patient[0]->text().trimmed();
        QString number;
        {
            // The number is drawn inside the save: a failure gives it back
            // together with every item written before it.
            Transaction t;
            number = Draw_CashCMNumber(db());
            if (number.isEmpty()) {
                // Rolled back before the message, so that no transaction stays open while the user
                // reads it.
                t.rollback();
                MsgBox(QStringLiteral("No cash credit memo advice number is set. Please notify the EDP department."), vbInformation,
                       kNotification);
                return false;
            }
            for (int r : rows) {
                const double quantity = vb::Val(cell(g, r, ccmQuantity));
                const double amount = vb::Val(cell(g, r, ccmAmount));
                // Each item is one call under the same advice number. The unit price is derived:
                // an amount of 150 for a quantity of 3 is sent as 50. The check above keeps the
                // divisor over zero.
                db().call(QStringLiteral("BILLING..spCash_SaveCMAdvise"),
                          {cell(g, r, ccmDept), number, receipt, patient, cell(g, r, ccmCode), amount / quantity, quantity, amount, signer.trimmed()});
            }
            t.commit();
        }
        MsgBox(QStringLiteral("Item(s) Successfully Saved."), vbInformation, kNotification);
        // Reloaded after the commit, so the list shows the statuses as the database now has them.
        Load_CashCMItems();
        printSlip(number);
        return true;
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

// Does nothing on a row without an advice number, since the slip is looked up by it.
void frmCashCM::mnuReprintCM_Click()
{
    const FlexGrid& g = *mshFlexCashCM;
    const int r = g.Row();
    if (!g.isDataRow(r) || cell(g, r, ccmAdviseNum).isEmpty())
        return;
    printSlip(cell(g, r, ccmAdviseNum));
}

void frmCashCM::printSlip(const QString& adviseNum)
{
    Open_Report(Report_Path(QStringLiteral("CashCM_Slip.rpt")), {ORNumber.trimmed(), adviseNum});
    // Shares ownership of the report just opened, so Last_Slip can still return it after gReport
    // moves on to another one.
    m_lastSlip = gReport;
    Show_Report(false, QStringLiteral("CASH CREDIT MEMO PRINTING"), true, true, false);
}
