/*
 * Fills the list of saved assessments and carries out what the user does with its current row:
 * revoking the line, reprinting its slip and recording the package items that belong to a line.
 * Loading lays out the columns before it binds the rows, so an empty result still shows its
 * headings. A click only sets which buttons are offered; Revoke_Assessment and Reprint_Assessment
 * read the row again and make their own checks. A revocation goes through status, confirmation,
 * re-validation and user right before its transaction opens, and reloads the list once it is
 * committed.
 */
#include "assessments/assessmentwindow.h"
#include "assessments/assessmentwindow_p.h"

#include "entry/entryhelpers.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"

#include "components/clsCurrentuser.h"
#include "shared/gridbinding.h"
#include "entry/chargedialogs.h"
#include "entry/frmMarkUp.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/fit.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/frmCdfViewing.h"
#include "shared/frmRequestingDoctor.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCDFBalance.h"
#include "shared/modCommon.h"
#include "shared/modHospitalInfo.h"
#include "shared/modLookups.h"
#include "shared/modRates.h"
#include "shared/modReports.h"
#include "shared/modUserRights.h"
#include "receivables/frmCashCM.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace assessmentwindow;

using entry::numText;

// ---- The list of assessments ------------------------------------------------------------

namespace {

// The status procedures' columns in their order. An empty list shows them
// too: an empty result does not carry its column names on every engine.
const char* const kListHeadings[] = {"Line", "Patient", "Dept", "Code", "Amount", "Assessment No.",
                                     "Qty", "Description", "Date", "User", "Status", "Remarks"};

} // namespace

void AssessmentWindow::layOutList()
{
    FlexGrid& L = *MSHFlexList;
    // The clinical list has one column more, the remarks. With 13 columns the loop below runs c
    // from 1 to 12 and reads headings 0 to 11, the whole of kListHeadings; with 12 it stops at
    // "Status".
    const int cols = m_kind == AssessmentKind::Clinical ? 13 : 12;
    L.clearRows();
    L.setCols(cols);
    L.setTextMatrix(0, 0, QString());
    for (int c = 1; c < cols; ++c)
        L.setTextMatrix(0, c, QString::fromLatin1(kListHeadings[c - 1]));
    sizeListColumns();
}

void AssessmentWindow::sizeListColumns()
{
    FlexGrid& L = *MSHFlexList;
    // A width of 0 hides the amount column without removing it, so the column numbers of
    // AssessListCol hold whether or not amounts are shown.
    const int amountWidth = (m_kind == AssessmentKind::WalkIn || gIsShowAmount) ? 3000 : 0;
    const int widths[] = {1, 1000, 2500, 1000, 1000, amountWidth, 1000, 1000, 2500, 1000, 1000, 1000, 4000};
    // The bound of 13 is the length of widths; a bound result with more columns must not read past
    // it.
    for (int c = 0; c < L.Cols() && c < 13; ++c)
        L.setColWidth(c, widths[c]);
}

void AssessmentWindow::Load_AssessmentList()
{
    FlexGrid& L = *MSHFlexList;
    const bool clinical = m_kind == AssessmentKind::Clinical;
    layOutList();
    RecordSet rs = clinical ? db().call(QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus"), {txtId->text(), QStringLiteral("OR")})
                            : db().call(QStringLiteral("STATION..sp_OR_AssessmentStatus"), {patientKey()});
    const bool any = rs.RecordCount() > 0;
    if (any) {
        Bind_Grid(L, rs);
        // Set again after the binding, so that the widths hold whatever the binding did to the
        // columns.
        sizeListColumns();
    }
    // The message and the grid take turns: without rows the message shows and the grid is
    // disabled, so there is no row to act on.
    txtMessage->setVisible(!any);
    L.setEnabled(any);
    if (any) {
        // A click in the cash window may have hidden this button for a row of the former list.
        cmdOption(1)->show();
        // The first row becomes current, so a revocation or reprint has a row to work on before
        // the user clicks one.
        L.setRow(1);
    }
}

void AssessmentWindow::MSHFlexList_Click()
{
    FlexGrid& L = *MSHFlexList;
    const int r = L.Row();
    // Headings and an empty grid leave the buttons as they are.
    if (!L.isDataRow(r))
        return;
    const QString status = L.TextMatrix(r, alStatus).trimmed();
    switch (m_kind) {
    case AssessmentKind::Cash: {
        // In the cash window Revoke and cmdCashCM exclude each other. "Pending" in upper or lower
        // case keeps Revoke; "Given" hides it and offers cmdCashCM instead. A "REVOKED" row keeps
        // Revoke too, and Revoke_Assessment then answers with its refusal.
        const bool revocable = status.toUpper() == QLatin1String("PENDING") || status == QLatin1String("REVOKED");
        cmdOption(1)->setVisible(revocable);
        cmdOption(1)->setEnabled(revocable);
        cmdCashCM->setVisible(!revocable);
        cmdCashCM->setEnabled(!revocable);
        cmdOption(0)->setEnabled(gIsPrintChargeSlip);
        break;
    }
    case AssessmentKind::WalkIn:
        cmdOption(0)->setEnabled(true);
        cmdOption(1)->setEnabled(true);
        break;
    case AssessmentKind::Clinical:
        cmdOption(0)->setEnabled(gIsPrintChargeSlip);
        cmdOption(1)->setEnabled(true);
        break;
    }
}

void AssessmentWindow::MSHFlexList_DblClick()
{
    Revoke_Assessment();
}

void AssessmentWindow::cmdOption_Click(int index)
{
    Guarded([this, index] {
        if (index == 0)
            Reprint_Assessment();
        else
            MSHFlexList_DblClick();
    });
}

// Returns true only after the commit. Each refusal on the way returns false before the transaction
// opens, so nothing has been written by then.
bool AssessmentWindow::Revoke_Assessment()
{
    FlexGrid& L = *MSHFlexList;
    const int r = L.Row();
    if (!L.isDataRow(r) || L.TextMatrix(r, alKey).trimmed().isEmpty())
        return false;
    // Every value comes from the row the revocation started on.
    const QString key = L.TextMatrix(r, alKey);
    const QString dept = L.TextMatrix(r, alDept);
    const QString item = L.TextMatrix(r, alItem);
    const QString number = L.TextMatrix(r, alNumber);
    const QString patientName = L.TextMatrix(r, alPatient).trimmed();
    const QString status = L.TextMatrix(r, alStatus).trimmed();
    const bool walkIn = m_kind == AssessmentKind::WalkIn;
    const bool cash = m_kind == AssessmentKind::Cash;
    const bool given = walkIn ? status.toUpper() == QLatin1String("GIVEN") : status == QLatin1String("Given");
    if (status == QLatin1String("REVOKED")) {
        MsgBox(cash         ? QStringLiteral("Can't revoke this assessment! It is already been REVOKED.")
                   : walkIn ? QStringLiteral("Can't revoke this Assessment! It is already been REVOKED.")
                            : QStringLiteral("Can't revoke this asssessment! It is already been REVOKED."),
               vbExclamation, kNotification);
        return false;
    }
    if (given) {
        MsgBox(cash ? QStringLiteral("Can't revoke this assessment! It is already been PROCESSED by the CASHIER.")
                    : QStringLiteral("Can't revoke this Assessment! It is already been PROCESSED BY the CASHIER."),
               vbExclamation, kNotification);
        return false;
    }
    // The walk-in window skips this question and goes straight to the re-validation. Since it
    // never enters the block, the reload on a refusal happens in the clinical window alone.
    if (!walkIn && MsgBox(QStringLiteral("Are you sure you want to revoke ") + L.TextMatrix(r, alAmount) + QStringLiteral("?"), (cash ? vbQuestion : vbInformation) | vbYesNo, kConfirmation) != vbYes) {
        if (!cash)
            Load_AssessmentList();
        return false;
    }
    const QString question =
        cash     ? QStringLiteral("Selected Assessment(s) will not be cancelled! ") + vbCrLf + QStringLiteral("Are you sure you want to revoke this assessment?")
        : walkIn ? QStringLiteral("Selected Assessment(s) were not revoked! ") + vbCrLf + QStringLiteral("Are you sure you want to revoke this assessment?")
                 : QStringLiteral("Selected Assessment(s) were not revoked! ") + vbCrLf + QStringLiteral("Are you sure you want to revoke this Assessment(s)?");
    // Must run before the rights check and the call below: it sets m_signer, and m_signReason
    // because a reason is asked for here.
    if (!Revalidate(question, vbInformation, kConfirmation, true))
        return false;
    // The right is that of the person who signed, who need not be the user logged in at the
    // workstation.
    if (!Check_UserRights(UserRight::RevokeCharges, m_signer)) {
        MsgBox(cash         ? QStringLiteral("Sorry, you don't have access right to revoke assessments.")
                   : walkIn ? QStringLiteral("Sorry, you don't have access right to revoke this assessment.")
                            : QStringLiteral("Sorry, you don't have access right to revoke Assessment(s)."),
               vbInformation, kNotification);
        return false;
    }
    // savePackageItems writes gServerDate with each item, so the date is fetched before any of
    // them is recorded.
    Get_ServerDate();
    {
        // The revocation and the negated package items belong together: the commit comes after
        // both, so one is not kept without the other.
        Transaction t;
        // A revoked package line records its component items back, whichever
        // window it was assessed in.
        if (m_kind != AssessmentKind::Clinical) {
            // Emptied first, or items left from another line would be written back under this
            // number.
            mshflexCancelPackageItems->clearRows();
            // savePackageItems reads cells up to column 7, which takes eight columns.
            mshflexCancelPackageItems->setCols(8);
            Load_PackageItems(dept, item, *mshflexCancelPackageItems);
        }
        // The line is identified by its key, not by the assessment number, which several lines can
        // share.
        db().call(QStringLiteral("STATION..sp_Nurse_Revoke_Assessment"), {patientKey(), key, m_signer, m_signReason});
        if (m_kind != AssessmentKind::Clinical && !mshflexCancelPackageItems->TextMatrix(1, 1).trimmed().isEmpty())
            Save_CancelledPackageItems(number, walkIn ? patientName : txtPatient->text());
        t.commit();
    }
    // The grid only serves the revocation in progress and is left empty for the next one.
    mshflexCancelPackageItems->clearRows();
    // Load_AssessmentList shows the button again but does not enable it; that takes a click on a
    // row.
    cmdOption(1)->setEnabled(false);
    Load_AssessmentList();
    return true;
}

bool AssessmentWindow::Reprint_Assessment()
{
    FlexGrid& L = *MSHFlexList;
    const int r = L.Row();
    if (!L.isDataRow(r) || L.TextMatrix(r, alNumber).trimmed().isEmpty())
        return false;
    const QString number = L.TextMatrix(r, alNumber).trimmed();
    // Walk-in slips print at once. The status check, the re-validation and gIsPrintChargeSlip
    // below concern the cash and clinical windows.
    if (m_kind == AssessmentKind::WalkIn) {
        // A reprint carries the assessment's own date and time.
        printSlip(number, true, listDate(L.TextMatrix(r, alDate)), L.TextMatrix(r, alPatient).trimmed(), QString());
        return true;
    }
    if (L.TextMatrix(r, alStatus).trimmed() == QLatin1String("REVOKED")) {
        MsgBox(m_kind == AssessmentKind::Cash ? QStringLiteral("You can't print this assessment. This assessment is already REVOKED.")
                                              : QStringLiteral("Can't reprint this asssessment! It is already been REVOKED."),
               vbExclamation, kNotification);
        return false;
    }
    // The row and its remarks are taken before the dialog, whatever reloads the list meanwhile.
    QString remarks;
    if (m_kind == AssessmentKind::Clinical) {
        // Gathers the remarks of the rows that share the number, since one slip covers them all.
        // Rows for LB with "fasting" and XR with "chest" give "FOR LB: fasting, FOR XR: chest".
        for (int i = 1; i < L.Rows(); ++i) {
            if (L.TextMatrix(i, alNumber).trimmed() != number)
                continue;
            if (!remarks.trimmed().isEmpty())
                remarks += QStringLiteral(", ");
            remarks += QStringLiteral("FOR ") + L.TextMatrix(i, alDept) + QStringLiteral(": ") + L.TextMatrix(i, alRemarks);
        }
    }
    const QDateTime date = listDate(L.TextMatrix(r, alDate));
    if (!Revalidate(QStringLiteral("Can't reprint this assessment! ") + vbCrLf + QStringLiteral("Are you sure you want to reprint this assessment?"),
                    vbInformation, kConfirmation, false))
        return false;
    // With slips switched off nothing is printed and the caller gets false, even though the
    // re-validation succeeded.
    if (!gIsPrintChargeSlip)
        return false;
    printSlip(number, true, date, QString(), remarks);
    return true;
}

// ---- Packages -----------------------------------------------------------------------------

void AssessmentWindow::Load_PackageItems(const QString& dept, const QString& item, FlexGrid& grid)
{
    Load_PackageGridItems(dept, item, grid);
}

void AssessmentWindow::Remove_PackageItems(const QString& dept, const QString& item, FlexGrid& grid)
{
    Remove_PackageGridItems(dept, item, grid);
}

void AssessmentWindow::savePackageItems(FlexGrid& grid, const QString& number, bool negate, const QString& patientName)
{
    const bool walkIn = m_kind == AssessmentKind::WalkIn;
    for (int r = 1; r < grid.Rows(); ++r) {
        // Rows without a value in column 3 are fillers and are not recorded.
        if (grid.TextMatrix(r, 3).trimmed().isEmpty())
            continue;
        // A revocation records the opposite quantity, so that the two entries cancel out: "2" is
        // written as "-2". Otherwise the cell's text goes through unchanged.
        const QVariant quantity = negate ? QVariant(numText(-vb::Val(grid.TextMatrix(r, 4)))) : QVariant(grid.TextMatrix(r, 4));
        // A walk-in patient has neither patient number nor ID, so kWalkInKey stands in both places
        // and only the name tells patients apart.
        db().call(QStringLiteral("STATION..sp_OR_AssessmentEntry_PackageItems"),
                  {walkIn ? kWalkInKey : txtPno->text(), walkIn ? kWalkInKey : txtId->text(), patientName, gServerDate,
                   grid.TextMatrix(r, 3), quantity, number, QStringLiteral("0.00"),
                   gCurrentUser ? gCurrentUser->EmployeeCode() : QString(), grid.TextMatrix(r, 1), grid.TextMatrix(r, 7)});
    }
}
