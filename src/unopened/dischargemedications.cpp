/*
 * Runs the grid of take-home medicines: fills it from an admission's stored rows, lets one cell
 * editor write into it, and replaces the stored rows on save. Keys pass through eventFilter to
 * txtEntry_KeyDown and lead to Move_To; mouse clicks arrive as the grid's signals and lead to
 * Place_CellEditor. These paths share m_searching, which keeps the editor open while a pick list
 * has the focus, and m_placed, which tells a delayed close that the editor has been placed again.
 */
#include "unopened/dischargemedications.h"
#include "shared/component.h"

#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clientprofile.h"
#include "shared/globals.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// The dosage list of the code search.
constexpr int kDosages = 16;

// Heading and the width it is padded to (the padding sets the column's
// first width).
struct Heading {
    const char* text;
    int padded;
    int maxLength; // what the editor takes; 0: no limit
};
// Indexed by the Column enum, so the order must match it: Set_Layout and txtEntry_GotFocus read
// kHeadings[col] directly.
constexpr Heading kHeadings[] = {
    {"#", 1, 0},
    {"Drugs", 66, 200},
    {"Dose", 9, 20},
    {"Frequency", 14, 50},
    {"Duration", 13, 50},
    {"A", 9, 20},
    {"P", 9, 20},
    {"N", 9, 20},
    {"Remarks", 7, 0},
};

clsCodeSearch& codeSearch()
{
    return RequireComponent(gCodeSearch, "clsCodeSearch");
}

DrugItem& drugMaster()
{
    return RequireComponent(gDrug, "clsDrug").Drug;
}

DrugPickList& drugList()
{
    if (auto* list = qobject_cast<DrugPickList*>(gDrugList))
        return *list;
    return RequireComponent(gDrugListBrand, "clsListDrugs");
}

} // namespace

DischargeMedicationGrid::DischargeMedicationGrid(FlexGrid* grid, QPushButton* find, QObject* parent)
    : QObject(parent), m_grid(grid), m_find(find), m_editor(new CellEditor(grid))
{
    m_editor->lineEdit()->setObjectName(QStringLiteral("txtEntry"));
    m_editor->setEditableColumns({colDrug, colDose, colFrequency, colDuration, colTimeA, colTimeP, colTimeN, colRemarks});
    // Enter_Key chooses the next cell itself, so the editor must not move on its own.
    m_editor->setEnterMove(CellEditor::StayPut);
    // Enter looks the frequency up itself (with the pick list); a frequency
    // written any other way (Tab) must still be a dosage code.
    m_editor->setValidation([](int, int col, QString& typed) {
        if (col != colFrequency || typed.trimmed().isEmpty())
            return true;
        clsCodeSearchRecord* dosage = codeSearch().DosageRecord();
        bool found = false;
        if (!Guarded([&] { found = codeSearch().SearchListing(typed, kDosages, false); }))
            return false;
        if (!found) {
            MsgBox(QStringLiteral("Dosage code does not exist."), vbInformation, QStringLiteral("Notification"));
            return false;
        }
        // typed is a reference: the code found takes the place of what was typed.
        typed = dosage->ResultCode();
        return true;
    });
    // Installed after the editor's own filter, so it sees the keys first.
    m_editor->lineEdit()->installEventFilter(this);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_grid, &FlexGrid::EnterCell, this, &DischargeMedicationGrid::grdDrugs_EnterCell);
    connect(m_grid, &FlexGrid::LeaveCell, this, &DischargeMedicationGrid::grdDrugs_LeaveCell);
    connect(m_grid, &FlexGrid::Click, this, &DischargeMedicationGrid::grdDrugs_Click);
    connect(m_find, &QPushButton::clicked, this, &DischargeMedicationGrid::cmdFind_Click);
    connect(m_editor, &CellEditor::opening, this, &DischargeMedicationGrid::txtEntry_GotFocus);
    m_find->setVisible(false);
}

bool DischargeMedicationGrid::Is_RemarksLayout()
{
    return isClient("YAV");
}

// The editor takes as many characters as its column holds.
void DischargeMedicationGrid::txtEntry_GotFocus(int, int col)
{
    if (col >= colDrug && col <= colRemarks)
        m_editor->setMaxLength(col, kHeadings[col].maxLength);
}

// Enter writes the cell and moves on; Up and Down move a row without
// writing. True when the key was handled here.
bool DischargeMedicationGrid::txtEntry_KeyDown(int keyCode)
{
    switch (keyCode) {
    case 13:
        Enter_Key();
        return true;
    case 38:
        Move_Row(-1);
        return true;
    case 40:
        Move_Row(1);
        return true;
    default:
        return false;
    }
}

// Joins the first cols headings into the grid's format string, with < for left alignment. With 8
// it ends at N, with 9 at Remarks; a larger number stops there too.
void DischargeMedicationGrid::Set_Layout(int cols)
{
    QStringList format;
    for (int c = 0; c < cols && c <= colRemarks; ++c)
        format << QLatin1Char('<') + QString::fromLatin1(kHeadings[c].text).leftJustified(kHeadings[c].padded);
    m_grid->setFormatString(format.join(QLatin1Char('|')));
    if (Is_RemarksLayout()) {
        // Zero width hides these columns but keeps their numbers, so the Column enum holds in both
        // layouts.
        for (int c : {colDose, colDuration, colTimeA, colTimeP, colTimeN})
            m_grid->setColWidth(c, 0);
        m_grid->setColWidth(colRemarks, 4000);
    }
}

void DischargeMedicationGrid::Load_DischargeMedications(const QString& idNum)
{
    m_editor->cancel();
    m_grid->Clear();
    // The heading and one empty row, so there is a row to type in when nothing is stored.
    m_grid->setRows(2);
    Set_Layout(Is_RemarksLayout() ? colRemarks + 1 : colTimeN + 1);
    Guarded([&] {
        const RecordSet rs = db().call(QStringLiteral("STATION..LoadNurseMedications"), {idNum});
        // Leaves the lambda, not the method: the widths and the button below are still set.
        if (rs.Eof())
            return;
        m_grid->beginFill();
        // Column 0 is kept for the row number, so field f lands in column f + 1 and the query's
        // field order must follow the Column enum. Eight fields give nine columns, the last being
        // colRemarks.
        m_grid->setCols(rs.FieldCount() + 1);
        m_grid->setRows(rs.RecordCount() + 1);
        for (int f = 0; f < rs.FieldCount(); ++f)
            m_grid->setTextMatrix(0, f + 1, rs.FieldNames().at(f));
        for (int r = 0; r < rs.RecordCount(); ++r)
            for (int f = 0; f < rs.FieldCount(); ++f) {
                const QVariant& v = rs.value(r, f);
                m_grid->setTextMatrix(r + 1, f + 1, v.isNull() ? QString() : v.toString());
            }
        m_grid->endFill();
    });
    // Other clients never see the stored remarks.
    if (!Is_RemarksLayout() && m_grid->Cols() > colRemarks)
        m_grid->setColWidth(colRemarks, 0);
    m_grid->fitColumns();
    Show_FindButton();
}

void DischargeMedicationGrid::Save_DischargeMedications(const QString& idNum, const QString& userID)
{
    m_editor->cancel();
    Connection& c = db();
    // No error is caught here: after this delete a failing insert must reach the caller, whose
    // transaction keeps the old rows from being lost.
    c.execute(QStringLiteral("DELETE FROM STATION..tbNurseDischargeMedications WHERE IDNum = ?"), {idNum});
    const bool remarks = Is_RemarksLayout();
    for (int r = 1; r < m_grid->Rows(); ++r) {
        // A drug name is enough for a row to be stored; the other cells may be blank. The empty
        // row at the end is passed over here too.
        if (m_grid->TextMatrix(r, colDrug).trimmed().isEmpty())
            continue;
        QVariantList values;
        // Seven values in the order of the statement's columns, P and N going to TimeB and TimeC.
        // The user and the admission follow, as GETDATE() takes no placeholder: nine in all, or
        // ten with the remark.
        for (int col = colDrug; col <= colTimeN; ++col)
            values << m_grid->TextMatrix(r, col);
        values << userID << idNum;
        if (remarks) {
            values << m_grid->TextMatrix(r, colRemarks);
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeMedications (Drug, Dose, Frequency, Duration, TimeA,"
                                     " TimeB, TimeC, Transdate, UserID, IDNum, Remarks) VALUES (?, ?, ?, ?, ?, ?, ?, GETDATE(), ?, ?, ?)"),
                      values);
        } else {
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeMedications (Drug, Dose, Frequency, Duration, TimeA,"
                                     " TimeB, TimeC, Transdate, UserID, IDNum) VALUES (?, ?, ?, ?, ?, ?, ?, GETDATE(), ?, ?)"),
                      values);
        }
    }
}

// The rule for a finished row: in the YAV layout a drug and a frequency, otherwise drug, dose,
// frequency and duration plus at least one of the three time marks, so N alone will do for the
// last part.
bool DischargeMedicationGrid::Is_MedicationRowComplete(int row) const
{
    auto filled = [&](int col) { return !m_grid->TextMatrix(row, col).isEmpty(); };
    if (Is_RemarksLayout())
        return filled(colDrug) && filled(colFrequency);
    return filled(colDrug) && filled(colDose) && filled(colFrequency) && filled(colDuration)
        && (filled(colTimeA) || filled(colTimeP) || filled(colTimeN));
}

void DischargeMedicationGrid::Append_MedicationRow(int row)
{
    // Stops unfinished rows from piling up: with rows 1 and 2 and the second still empty, Rows()
    // is 3, so completing row 1 again adds nothing.
    if (m_grid->Rows() > 2 && !Is_MedicationRowComplete(m_grid->Rows() - 1))
        return;
    if (!Is_MedicationRowComplete(row))
        return;
    m_grid->setRows(m_grid->Rows() + 1);
    m_grid->scrollToBottom();
    m_grid->setRedraw(true);
    for (int i = 1; i < m_grid->Rows(); ++i)
        m_grid->setTextMatrix(i, colNumber, QString::number(i));
}

// Takes the column before the row, the reverse of Move_To. The counter goes up even when the cell
// cannot be edited.
void DischargeMedicationGrid::Place_CellEditor(int col, int row)
{
    ++m_placed;
    if (!m_editor->edit(row, col))
        m_editor->cancel();
    Show_FindButton();
}

void DischargeMedicationGrid::Show_FindButton()
{
    m_find->setVisible(m_grid->Col() == colDrug && m_grid->isDataRow(m_grid->Row()));
}

void DischargeMedicationGrid::Show_Medications()
{
    Place_CellEditor(colDrug, 1);
}

void DischargeMedicationGrid::grdDrugs_EnterCell()
{
    if (m_editor->isEditing() && m_editor->row() == m_grid->Row() && m_editor->col() == m_grid->Col())
        return;
    Place_CellEditor(m_grid->Col(), m_grid->Row());
}

// Leaving a cell drops what was typed into it; only Enter writes.
void DischargeMedicationGrid::grdDrugs_LeaveCell()
{
    m_editor->cancel();
    m_editor->lineEdit()->clear();
    if (m_grid->Col() == m_grid->Cols() - 1)
        Append_MedicationRow(m_grid->Row());
}

void DischargeMedicationGrid::Move_To(int row, int col)
{
    // The grid's current cell does not change here, so no EnterCell can be counted on and the
    // editor is reopened directly.
    if (m_grid->Row() == row && m_grid->Col() == col) {
        m_editor->cancel();
        Place_CellEditor(col, row);
        return;
    }
    m_grid->setRowCol(row, col);
    if (!m_editor->isEditing())
        Place_CellEditor(col, row);
}

void DischargeMedicationGrid::Enter_Key()
{
    // Read before commit or cancel closes the editor, as the rest of the method works from this
    // cell.
    const int r = m_editor->row();
    const int c = m_editor->col();
    if (c == colFrequency) {
        // The frequency is always a dosage code of the hospital's list.
        clsCodeSearchRecord* dosage = codeSearch().DosageRecord();
        // The pick list takes the focus; without the flag eventFilter could close the editor as if
        // the user had clicked elsewhere. Guarded returns on failure too, so the flag is reset.
        m_searching = true;
        bool found = false;
        const bool ran = Guarded([&] { found = codeSearch().SearchListing(m_editor->lineEdit()->text(), kDosages, true); });
        m_searching = false;
        if (!ran)
            return;
        if (!found) {
            MsgBox(QStringLiteral("Dosage code does not exist."), vbInformation, QStringLiteral("Notification"));
            m_editor->lineEdit()->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The editor is closed without writing, so the cell gets the dosage code and not the typed
        // text.
        m_editor->cancel();
        m_grid->setTextMatrix(r, colFrequency, dosage->ResultCode());
    } else if (!m_editor->commit()) {
        return;
    }
    const bool complete = Is_MedicationRowComplete(r);
    int row = r;
    int col = c;
    // With one complete data row, Append_MedicationRow raises Rows() from 2 to 3 and entry goes on
    // at row 2. If the row is incomplete, 1 < 1 fails and entry returns to its drug.
    if (c == lastColumn()) {
        if (complete)
            Append_MedicationRow(r);
        col = colDrug;
        if (r < m_grid->Rows() - 1)
            row = r + 1;
    } else if (!Is_RemarksLayout()) {
        col = c + 1;
    } else if (c == colDrug) {
        // The YAV layout goes from column 1 to 3 to 8, past the hidden ones.
        col = colFrequency;
    } else if (c == colFrequency) {
        col = colRemarks;
    }
    Move_To(row, col);
}

// Up and Down move without writing, and only to a row that has the drug
// (and, past the frequency, the frequency) the column needs.
void DischargeMedicationGrid::Move_Row(int step)
{
    const int r = m_editor->row();
    const int c = m_editor->col();
    const int target = r + step;
    if (!m_grid->isDataRow(target))
        return;
    // From Dose, Down to an empty row does nothing; from Drug it moves, since a new row starts
    // there.
    if (m_grid->TextMatrix(target, colDrug).isEmpty() && c > colDrug)
        return;
    if (m_grid->TextMatrix(target, colFrequency).isEmpty() && c > colFrequency)
        return;
    Move_To(target, c);
}

void DischargeMedicationGrid::cmdFind_Click()
{
    m_grid->setRedraw(true);
    Guarded([this] {
        const int row = m_grid->Row();
        if (!m_grid->isDataRow(row))
            return;
        m_searching = true;
        QString code;
        // Has its own Guarded so that m_searching is reset even when the list fails; the outer one
        // covers the drug lookup that follows.
        const bool listed = Guarded([&] { code = drugList().ShowList(m_editor->lineEdit()->text(), false, QStringLiteral("20")); });
        m_searching = false;
        if (!listed)
            return;
        DrugItem& item = drugMaster();
        if (!item.SearchDrug(code)) {
            MsgBox(QStringLiteral("Medicine not found in the inventory.") + vbCrLf + vbCrLf + QStringLiteral("You may however type the name of medicine manually."),
                   vbInformation, QStringLiteral("Notifcation"));
            return;
        }
        m_grid->setColAlignment(colDrug, flexAlignLeftCenter);
        m_editor->cancel();
        m_grid->setTextMatrix(row, colDrug, item.DrugName + QLatin1Char(' ') + item.Description);
        Move_To(row, colDose);
    });
    m_grid->setRedraw(true);
}

bool DischargeMedicationGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_editor->lineEdit() || !m_editor->isEditing())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (txtEntry_KeyDown(CellEditor::KeyCode(static_cast<QKeyEvent*>(event)->key())))
            return true;
        break;
    case QEvent::FocusOut: {
        // Clicking elsewhere drops what was typed (only Enter writes); the
        // editor closes once the click has landed, and the focus stays
        // where the user put it.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A context menu, a switch to another window and focus moved by code do not count as the
        // user leaving the cell.
        if (m_searching || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason
            || reason == Qt::OtherFocusReason)
            break;
        // Runs when the event loop is free again, after the click is handled. If m_placed was 5
        // and the click opened another cell, it is 6 by then and this close is dropped.
        QTimer::singleShot(0, this, [this, placed = m_placed] {
            // Not when the click itself put the editor on another cell.
            if (!m_editor->isEditing() || m_placed != placed || m_editor->lineEdit()->hasFocus())
                return;
            QPointer<QWidget> focused = QApplication::focusWidget();
            m_editor->cancel();
            if (focused && focused != m_grid)
                focused->setFocus(Qt::OtherFocusReason);
        });
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
