/*
 * Fills, edits and tags the final-diagnosis grid and keeps each row's case rate and fees in step
 * with its code and tag. The tag exists only as the row's background colour: tagRow paints it,
 * rowTag reads it back and diagnosisRows turns it into data for the totals. Posted procedures must
 * be in flxRVS before the saved diagnoses load, because a saved pairing is shown only if its
 * procedure is found there. Typed codes pass from the floating editor to diagnosisCommit and on to
 * Take_ICDCode or Take_RVSCode. Right-click choices travel through gHBPSPopupAction to
 * Act_OnPopup. Several helpers work on the grid's current row or column, so callers set these
 * first.
 */
#include "caserate/frmHBPSCaseRate.h"
#include "caserate/frmHBPSCaseRate_p.h"

#include "caserate/descriptiondialog.h"
#include "caserate/modHBPSCaseRate.h"
#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsICDCodeSearch.h"
#include "components/clsKeyPress.h"
#include "components/clsPatientSearch.h"
#include "operationrecord/frmPHICRVS.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/modUserRights.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/frmReportPrompt.h"
#include "shared/modReports.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace caseratewindow;

// --- final diagnoses ---------------------------------------------------------

QColor frmHBPSCaseRate::rowTag(int row) const
{
    // One cell stands for the whole row, since a tag paints the row in one colour. Any colour but
    // the two tag colours reads as untagged.
    const QColor c = mshflxICD->CellBackColor(row, icdDescription);
    if (c == kFirstCaseRate || c == kSecondCaseRate)
        return c;
    return kWhite;
}

// Paints and nothing more: the doctor label, the second case rate's fee grid and the row's fees
// are the caller's to bring in line (untagEffects, setRowFees).
void frmHBPSCaseRate::tagRow(int row, const QColor& colour)
{
    mshflxICD->setRowBackColor(row, colour);
}

// A procedure outranks the diagnosis: the ICD code decides the package only while the row's RVS
// cell is empty.
QString frmHBPSCaseRate::rowPackage(int row) const
{
    const QString rvs = mshflxICD->TextMatrix(row, icdRVS);
    return rvs.isEmpty() ? Get_PackageIDByICD(mshflxICD->TextMatrix(row, icdCode)) : Get_PackageIDByRVS(rvs);
}

// Shows the package's fees as first (1) or second (2) case rate. The package is looked up from the
// row's codes, so these must be in the grid before the call.
void frmHBPSCaseRate::setRowFees(int row, int caseType)
{
    const QString package = rowPackage(row);
    mshflxICD->setTextMatrix(row, icdHospFee, Format_Fee(Get_HospitalFee(package, caseType)));
    mshflxICD->setTextMatrix(row, icdProfFee, Format_Fee(Get_ProfessionalFee(package, caseType)));
}

// A package name in blue; "No case rate." or nothing in red.
void frmHBPSCaseRate::setCaseRateText(int row, const QString& text)
{
    mshflxICD->setTextMatrix(row, icdCaseRate, text);
    // Popup_Items makes the same test before it offers the two tagging items, so the two must stay
    // alike.
    const bool named = !text.isEmpty() && text.compare(kNoCaseRate, Qt::CaseInsensitive) != 0;
    mshflxICD->setCellForeColor(row, icdCaseRate, named ? kBlue : kRed);
}

// Fills flxRVS, which Check_RVSPosted and Show_ProcedureCaseRates search later, so it has to run
// before them. A failure is shown here and does not reach the caller.
void frmHBPSCaseRate::Load_PostedProcedure()
{
    try {
        const RecordSet rs = db().call(QStringLiteral("STATION..sp_Get_Patient_CurrentPostedProcedure"), {m_idNum});
        // With nothing posted the grid is left as it was, not emptied.
        if (rs.Eof())
            return;
        flxRVS->beginFill();
        flxRVS->clearRows();
        for (RecordSet r = rs; !r.Eof(); r.MoveNext()) {
            QStringList cells;
            // A result with fewer than seven fields gives blank cells, so each tab-joined line
            // still has seven columns.
            for (int c = 0; c < 7; ++c)
                cells << (c < r.FieldCount() ? r.Fields(c).toString() : QString());
            // Field 3 is reformatted only when it holds a valid date; otherwise its text is kept
            // as it came.
            cells[3] = r.Fields(3).toDateTime().isValid() ? usDate(r.Fields(3).toDateTime().date()) : cells[3];
            flxRVS->AddItem(cells.join(QLatin1Char('\t')));
        }
        flxRVS->endFill();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Works in two passes: the records first go into the grid as they are, then each row with an ICD
// code gets its package, fees, description and, outside isTavo, its saved procedure and tag.
void frmHBPSCaseRate::Load_ICDDiagnoses()
{
    const RecordSet rs = db().call(QStringLiteral("STATION..Nurse_GetICDDiagnosis"), {m_idNum});
    const bool bound = !rs.Eof();
    if (!bound) {
        lblCase1->setText(QStringLiteral("Attending Doctor:"));
    } else {
        mshflxICD->beginFill();
        mshflxICD->clearRows();
        for (RecordSet r = rs; !r.Eof(); r.MoveNext()) {
            // The leading blank fills icdICDDescription, which the records do not carry, so their
            // eight fields land in icdCode to icdOperationDate.
            QStringList cells{QString()};
            for (int c = 0; c < 8; ++c)
                cells << (c < r.FieldCount() ? r.Fields(c).toString() : QString());
            mshflxICD->AddItem(cells.join(QLatin1Char('\t')));
        }
        mshflxICD->endFill();
    }
    // A short list is padded to ten rows, heading included: three diagnoses leave six blank lines
    // for typing. Nine data lines are also as many as Arrange_RowMarkers gives search buttons.
    if (mshflxICD->Rows() < 11)
        mshflxICD->setRows(10);
    // The padding above is wanted even with no diagnoses on file; the look-ups below are not.
    if (!bound)
        return;
    if (!isTavo())
        lblCase1->setText(QStringLiteral("Attending Doctor:"));
    for (int row = 1; row < mshflxICD->Rows(); ++row) {
        const QString icd = mshflxICD->TextMatrix(row, icdCode);
        if (icd.isEmpty())
            continue;
        mshflxICD->setRow(row);
        const QString package = Get_PackageIDByICD(icd);
        mshflxICD->setTextMatrix(row, icdCaseRate, Get_PackageName(package));
        // First case rate fees are the starting point. Load_TaggedDiagnoses, further down,
        // replaces them when the row has a paired procedure or a saved second tag.
        mshflxICD->setTextMatrix(row, icdHospFee, Format_Fee(Get_HospitalFee(package, 1)));
        mshflxICD->setTextMatrix(row, icdProfFee, Format_Fee(Get_ProfessionalFee(package, 1)));
        // The wording saved for this patient wins. Without it, a code with a package takes the
        // case rate's description and a code without one the general ICD description.
        QString description = Get_SavedICDDescription(icd, m_idNum);
        if (description.isEmpty())
            description = package.isEmpty() ? Get_ICDDescription(icd) : Get_CaseRateDescription(icd);
        mshflxICD->setTextMatrix(row, icdDescription, description);
        // Both description columns start alike. A paired procedure later takes over
        // icdDescription, and the diagnosis text then survives only in icdICDDescription.
        mshflxICD->setTextMatrix(row, icdICDDescription, description);
        setCaseRateText(row, mshflxICD->TextMatrix(row, icdCaseRate).isEmpty() ? kNoCaseRate : mshflxICD->TextMatrix(row, icdCaseRate));
        mshflxICD->setCol(icdCode);
        // Has to come last, because a saved pairing overwrites the description, case rate and fees
        // just written.
        if (!isTavo())
            Load_TaggedDiagnoses(icd, row);
    }
}

// Restores a saved tag; a case type other than 1 or 2 changes nothing. A first tag leaves the fees
// alone, as the callers have filled them already, while a second tag replaces them with the
// second-rate fees and opens that case rate's doctor grid.
void frmHBPSCaseRate::colourBySavedTag(const QString& caseType, const QString& savedRvs, int row)
{
    if (caseType == QLatin1String("1")) {
        tagRow(row, kFirstCaseRate);
        lblCase1->setText(QStringLiteral("Case Rate 1 Doctor:"));
    } else if (caseType == QLatin1String("2")) {
        tagRow(row, kSecondCaseRate);
        flxCaseRate2Dr->setEnabled(true);
        // The saved record's procedure comes before the row's ICD code, the same precedence as in
        // rowPackage.
        const QString package = savedRvs.isEmpty() ? Get_PackageIDByICD(mshflxICD->TextMatrix(row, icdCode)) : Get_PackageIDByRVS(savedRvs);
        mshflxICD->setTextMatrix(row, icdHospFee, Format_Fee(Get_HospitalFee(package, 2)));
        mshflxICD->setTextMatrix(row, icdProfFee, Format_Fee(Get_ProfessionalFee(package, 2)));
    }
}

// Brings back the procedure and tag saved with this diagnosis, reading just the first record the
// query returns. When the saved procedure is no longer posted the tag is skipped too, so the row
// stays an untagged diagnosis with its own case rate.
void frmHBPSCaseRate::Load_TaggedDiagnoses(const QString& icd, int row)
{
    try {
        const RecordSet rs = db().open(QStringLiteral("SELECT * FROM STATION..tbPxICDRVS WHERE IDNUM = ? AND ICD = ?"), {m_idNum, icd});
        if (rs.Eof())
            return;
        mshflxICD->setRow(row);
        const QString rvs = fieldText(rs, QStringLiteral("RVS"));
        if (!rvs.isEmpty()) {
            // A pairing whose procedure is no longer posted is not shown.
            if (!Check_RVSPosted(rvs))
                return;
            // From here the visible row describes the procedure: description, unit, case rate and
            // fees all come from the RVS code. The diagnosis text stays in icdICDDescription.
            mshflxICD->setTextMatrix(row, icdRVS, rvs);
            QString description = Get_SavedRVSDescription(rvs, m_idNum);
            if (description.isEmpty())
                description = Get_RVSDescription(rvs);
            mshflxICD->setTextMatrix(row, icdDescription, description);
            mshflxICD->setTextMatrix(row, icdRUV, Get_RVSUnit(rvs));
            setCaseRateText(row, Get_RVSPackageName(rvs));
            const QString package = Get_PackageIDByRVS(rvs);
            mshflxICD->setTextMatrix(row, icdHospFee, Format_Fee(Get_HospitalFee(package, 1)));
            mshflxICD->setTextMatrix(row, icdProfFee, Format_Fee(Get_ProfessionalFee(package, 1)));
        }
        // Reached for a record without a procedure as well; rvs is then empty and a second tag
        // takes its fees from the ICD code.
        colourBySavedTag(fieldText(rs, QStringLiteral("CASETYPE")), rvs, row);
        mshflxICD->setCol(icdCode);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Looks in the first column of flxRVS and not in the database, so the answer holds only once that
// grid is filled. The match is exact, letter case included.
bool frmHBPSCaseRate::Check_RVSPosted(const QString& rvs) const
{
    for (int row = 1; row < flxRVS->Rows(); ++row)
        if (flxRVS->TextMatrix(row, 0) == rvs)
            return true;
    return false;
}

void frmHBPSCaseRate::Arrange_RowMarkers()
{
    // One search button per data line, nine at most; the heading row is taken off. A grid of 4
    // rows shows 3 buttons, one of 15 rows shows 9.
    const int shown = std::min(9, mshflxICD->Rows() - 1);
    for (int i = 0; i < cmdICDSearch.size(); ++i)
        if (cmdICDSearch[i]) {
            cmdICDSearch[i]->setVisible(i < shown);
            cmdICDSearch[i]->setEnabled(true);
        }
}

// Adds the posted procedures that no diagnosis row carries yet, each as a row without an ICD code.
// The saved pairings must be loaded first, or a paired procedure would appear a second time on a
// row of its own.
void frmHBPSCaseRate::Show_ProcedureCaseRates()
{
    // Filling starts at the first row without an ICD code, or at a new one when there is none. The
    // rows after it are then used in turn without being tested, so the diagnoses must stand
    // together at the top.
    int next = -1;
    for (int row = 1; row < mshflxICD->Rows(); ++row)
        if (mshflxICD->TextMatrix(row, icdCode).isEmpty()) {
            next = row;
            break;
        }
    if (next < 0) {
        mshflxICD->setRows(mshflxICD->Rows() + 1);
        next = mshflxICD->Rows() - 1;
    }
    for (int p = 1; p < flxRVS->Rows(); ++p) {
        const QString rvs = flxRVS->TextMatrix(p, 0);
        bool listed = false;
        // The scan includes rows added by earlier rounds, so a procedure posted twice gets one
        // row. A blank procedure code counts as listed as soon as some row has an empty RVS cell.
        for (int row = 1; row < mshflxICD->Rows() && !listed; ++row)
            listed = mshflxICD->TextMatrix(row, icdRVS) == rvs;
        if (listed)
            continue;
        // Keeps a blank row below the one being filled, so that the next round has a row to write
        // to. With 10 rows and next at 9, the grid grows to 11 and next moves on to 10.
        if (next == mshflxICD->Rows() - 1)
            mshflxICD->setRows(mshflxICD->Rows() + 1);
        mshflxICD->setTextMatrix(next, icdRVS, rvs);
        mshflxICD->setTextMatrix(next, icdDescription, flxRVS->TextMatrix(p, 1));
        mshflxICD->setTextMatrix(next, icdRUV, flxRVS->TextMatrix(p, 2));
        setCaseRateText(next, Get_RVSPackageName(rvs));
        // The fees are those of the posted procedure's own line, not looked up by package; a saved
        // second tag replaces them just below.
        mshflxICD->setTextMatrix(next, icdHospFee, Format_Fee(flxRVS->TextMatrix(p, 4)));
        mshflxICD->setTextMatrix(next, icdProfFee, Format_Fee(flxRVS->TextMatrix(p, 5)));
        mshflxICD->setCol(icdCode);
        // The empty ICD code makes the tag search go by procedure.
        Apply_SavedRowTag(QString(), rvs, next);
        ++next;
    }
}

// Searches by ICD code when there is one and by procedure otherwise; with neither, the row is left
// alone.
void frmHBPSCaseRate::Apply_SavedRowTag(const QString& icd, const QString& rvs, int row)
{
    RecordSet rs;
    if (!icd.isEmpty())
        rs = db().open(QStringLiteral("SELECT * FROM STATION..tbPxICDRVS WHERE IDNUM = ? AND ICD = ?"), {m_idNum, icd});
    else if (!rvs.isEmpty())
        rs = db().open(QStringLiteral("SELECT * FROM STATION..tbPxICDRVS WHERE IDNUM = ? AND RVS = ?"), {m_idNum, rvs});
    else
        return;
    if (rs.Eof())
        return;
    colourBySavedTag(fieldText(rs, QStringLiteral("CASETYPE")), fieldText(rs, QStringLiteral("RVS")), row);
}

// Reads the grid as it stands, tag colours included, so it has to follow any change of code, tag
// or fee. It refreshes both the two shown totals and the figures behind lngCase1PF and lngCase2PF.
void frmHBPSCaseRate::Compute_CaseRateTotals()
{
    const caserate::Totals totals = caserate::caseRateTotals(diagnosisRows());
    m_case1PF = totals.case1PF;
    m_case2PF = totals.case2PF;
    lblHF->setText(vb::Format(totals.hospital, QStringLiteral("#,###")));
    lblPF->setText(vb::Format(totals.professional, QStringLiteral("#,###")));
}

// Blank lines are included, so entry 0 of the list is grid row 1, entry 1 is row 2 and so on. Fees
// go over as the text shown.
QList<caserate::DiagnosisRow> frmHBPSCaseRate::diagnosisRows() const
{
    QList<caserate::DiagnosisRow> rows;
    for (int row = 1; row < mshflxICD->Rows(); ++row) {
        caserate::DiagnosisRow r;
        r.icdDescription = mshflxICD->TextMatrix(row, icdICDDescription);
        r.icd = mshflxICD->TextMatrix(row, icdCode);
        r.rvs = mshflxICD->TextMatrix(row, icdRVS);
        r.description = mshflxICD->TextMatrix(row, icdDescription);
        r.ruv = mshflxICD->TextMatrix(row, icdRUV);
        r.caseRate = mshflxICD->TextMatrix(row, icdCaseRate);
        r.hospFee = mshflxICD->TextMatrix(row, icdHospFee);
        r.profFee = mshflxICD->TextMatrix(row, icdProfFee);
        // The one place where the row colour becomes a tag value for the order's rules.
        const QColor tag = rowTag(row);
        r.tag = tag == kFirstCaseRate ? caserate::Tag::First : tag == kSecondCaseRate ? caserate::Tag::Second
                                                                                      : caserate::Tag::None;
        rows << r;
    }
    return rows;
}

// True as soon as one row's package may serve as second case rate, whether or not the row is
// tagged. Each row costs look-ups until one qualifies.
bool frmHBPSCaseRate::Check_SecondCaseRateAllowed() const
{
    for (int row = 1; row < mshflxICD->Rows(); ++row)
        if (Is_AllowSecondCR(rowPackage(row)))
            return true;
    return false;
}

void frmHBPSCaseRate::mshflxICD_Scroll()
{
    if (m_diagEntry)
        m_diagEntry->cancel();
}

void frmHBPSCaseRate::mshflxICD_Click()
{
    // The Send button doubles as the lock on the diagnoses: once it is disabled, neither a click
    // here nor a search button opens them for change.
    if (!cmdSend->isEnabled()) {
        MsgBox(QStringLiteral("Sorry, you're no longer allowed to alter this information."), vbInformation, kNotification);
        return;
    }
    const int row = mshflxICD->Row();
    const int col = mshflxICD->Col();
    // The ICD code can be typed, and the RVS code only where the setting allows it. A click on
    // another cell abandons an open edit.
    if (mshflxICD->isDataRow(row) && (col == icdCode || (col == icdRVS && gSettings->HBPSSearchRVS())))
        Place_ICDEditor(col, row);
    else
        m_diagEntry->cancel();
}

// Takes the column first, while the editor's edit takes the row first; mind the order when
// changing either call.
void frmHBPSCaseRate::Place_ICDEditor(int Col, int Row)
{
    // The entry box floats over the cell with the cell's text, focused.
    m_diagEntry->edit(Row, Col);
}

void frmHBPSCaseRate::cmdICDSearch_Click(int Index)
{
    if (!cmdSend->isEnabled()) {
        MsgBox(QStringLiteral("Sorry, you're no longer allowed to alter this information."), vbInformation, kNotification);
        return;
    }
    // The buttons stand for visible lines, so the row depends on the scroll position. With one
    // heading row and rowAt(0) giving 4, the top line is row 5 and button 2 means row 7. When
    // rowAt finds no row, counting starts at row 1.
    const int top = mshflxICD->rowAt(0) < 0 ? 1 : mshflxICD->rowAt(0) + mshflxICD->FixedRows();
    const int row = top + Index;
    if (!mshflxICD->isDataRow(row))
        return;
    m_diagEntry->cancel();
    mshflxICD->setRow(row);
    mshflxICD->setCol(icdCode);
    // The commit runs with an empty text, which is exempt from the three-character minimum, so the
    // search starts without a keyword. A code already in the cell is dropped first, with what
    // hangs on it.
    Guarded([&] {
        QString text;
        if (diagnosisCommit(row, icdCode, text))
            mshflxICD->setTextMatrix(row, icdCode, text);
    });
    mshflxICD->setCol(icdDescription);
}

QStringList frmHBPSCaseRate::Popup_Items(int row) const
{
    QStringList items;
    if (!mshflxICD->isDataRow(row))
        return items;
    // A row without a description gets no menu. Under isTavo the text in icdRUV counts as well,
    // since the procedure's description is kept there.
    const bool described = !mshflxICD->TextMatrix(row, icdDescription).isEmpty() || (isTavo() && !mshflxICD->TextMatrix(row, icdRUV).isEmpty());
    if (!described)
        return items;
    const QString caseRate = mshflxICD->TextMatrix(row, icdCaseRate);
    // Only a row with a named case rate can be tagged, and the setting can hide both items.
    // Untagging, below, does not depend on that setting.
    if (!gSettings->HideCaseRateOptions() && !caseRate.isEmpty() && caseRate.compare(kNoCaseRate, Qt::CaseInsensitive) != 0)
        items << QStringLiteral("mnuCase1") << QStringLiteral("mnuCase2");
    if (rowTag(row) != kWhite)
        items << QStringLiteral("mnuUntag");
    if (!mshflxICD->TextMatrix(row, icdCode).isEmpty())
        items << QStringLiteral("mnuEdit");
    if (!mshflxICD->TextMatrix(row, icdRVS).isEmpty())
        items << QStringLiteral("mnuEditRVS");
    return items;
}

// The diagnosis grid's pop-up menu: each item only says which it was; the
// right click that opened the menu acts on it.
void frmHBPSCaseRate::mnuCase1_Click()
{
    // The numbers 0 to 4 set by these handlers are the case labels in Act_OnPopup and must stay
    // matched to them.
    gHBPSPopupAction = 0;
}

void frmHBPSCaseRate::mnuCase2_Click()
{
    gHBPSPopupAction = 1;
}

void frmHBPSCaseRate::mnuUntag_Click()
{
    gHBPSPopupAction = 2;
}

void frmHBPSCaseRate::mnuEdit_Click()
{
    gHBPSPopupAction = 3;
}

void frmHBPSCaseRate::mnuEditRVS_Click()
{
    gHBPSPopupAction = 4;
}

void frmHBPSCaseRate::mshflxICD_MouseDown(int row)
{
    m_diagEntry->cancel();
    mshflxICD->setFocus();
    if (!mshflxICD->isDataRow(row))
        return;
    mshflxICD->setRow(row);
    // 5 belongs to no menu item, so closing the menu without a choice ends in Act_OnPopup's
    // default branch instead of repeating the previous choice.
    gHBPSPopupAction = 5;
    const QStringList items = Popup_Items(row);
    if (items.isEmpty())
        return;
    // The same menu object serves every row, so each item's visibility is set anew. Matching goes
    // by objectName, which must equal the strings in Popup_Items.
    for (QAction* a : mnuPop->actions())
        a->setVisible(items.contains(a->objectName()));
    // exec returns only when the menu has closed, so the choice is already in gHBPSPopupAction
    // when the next line acts on it.
    mnuPop->exec(QCursor::pos());
    Act_OnPopup(row);
}

// Undoes what a tag changed outside its row: the doctor label or the second fee grid, and the
// unsaved fees. It learns the tag from the row's colour, so it must run before tagRow repaints the
// row.
void frmHBPSCaseRate::untagEffects(int row)
{
    const QColor tag = rowTag(row);
    if (tag == kFirstCaseRate) {
        lblCase1->setText(QStringLiteral("Attending Doctor:"));
        clearUnsavedFees(flxCaseRate1Dr, QStringLiteral("1"));
    } else if (tag == kSecondCaseRate) {
        flxCaseRate2Dr->setEnabled(false);
        clearUnsavedFees(flxCaseRate2Dr, QStringLiteral("2"));
    }
}

// Moving a tag changes what the case rate's doctors must be paid, so the
// fees typed for it are to be typed again. A fee already saved stays: it
// is the order's (Billing may hold it), and the send measures it against
// the new minimum.
void frmHBPSCaseRate::clearUnsavedFees(FlexGrid* grid, const QString& caseType)
{
    for (int row = 1; row < grid->Rows(); ++row) {
        const QString shown = grid->TextMatrix(row, pfAmount);
        if (shown.isEmpty())
            continue;
        // A saved fee counts only for the same patient, doctor and case type. ISNULL lets a record
        // without a case type match an empty caseType.
        const RecordSet rs = db().open(QStringLiteral("SELECT PF FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ? AND DOCTORID = ? "
                                                      "AND ISNULL(CASETYPE, '') = ?"),
                                       {m_idNum, grid->TextMatrix(row, pfDoctorID), caseType});
        // Both sides go through Fee_Value, so amounts are compared and not their spelling. A fee
        // with no saved record, or one that differs from it, is cleared below.
        if (!rs.Eof() && Fee_Value(rs.Fields(0).toString()) == Fee_Value(shown))
            continue;
        grid->setTextMatrix(row, pfAmount, QString());
    }
}

void frmHBPSCaseRate::Act_OnPopup(int v)
{
    // Open fee editors are dropped first, because the actions below may empty the very cells they
    // float over.
    for (CellEditor* e : {txtEntry(), txtCase1Dr(), txtCase2Dr()})
        e->cancel();
    Guarded([&] {
        switch (gHBPSPopupAction) {
        case 0: {
            // There is one first case rate, so tagging row v strips the tag from any other first
            // row, while a second row keeps its tag and fees. With row 1 first and row 2 second,
            // choosing row 3 turns row 1 white, leaves row 2 and makes row 3 first.
            for (int i = 1; i < mshflxICD->Rows(); ++i) {
                const QColor tag = rowTag(i);
                if (i == v) {
                    // Choosing the tag a row already has keeps the fees typed for its doctors.
                    if (tag != kFirstCaseRate)
                        clearUnsavedFees(flxCaseRate1Dr, QStringLiteral("1"));
                    // The row gives up its second tag to become first, so the second case rate's
                    // doctors are closed and their unsaved fees cleared.
                    if (tag == kSecondCaseRate) {
                        flxCaseRate2Dr->setEnabled(false);
                        clearUnsavedFees(flxCaseRate2Dr, QStringLiteral("2"));
                    }
                    tagRow(i, kFirstCaseRate);
                    lblCase1->setText(QStringLiteral("Case Rate1 Doctor:"));
                } else if (tag == kSecondCaseRate) {
                    continue;
                } else {
                    tagRow(i, kWhite);
                }
                // The chosen row and the rows now untagged show first case rate fees; rows with
                // neither code are passed over.
                if (!mshflxICD->TextMatrix(i, icdRVS).isEmpty() || !mshflxICD->TextMatrix(i, icdCode).isEmpty())
                    setRowFees(i, 1);
            }
            break;
        }
        case 1: {
            const QString package = rowPackage(v);
            // Asked before the loop because the answer also decides, for the other rows, whether
            // an existing second tag must give way.
            const bool allowed = Is_AllowSecondCR(package);
            for (int i = 1; i < mshflxICD->Rows(); ++i) {
                const QColor tag = rowTag(i);
                if (i == v) {
                    // A refusal ends the loop at this row with no tag changed, since tagged rows
                    // above it were skipped on the way.
                    if (!allowed) {
                        Show_CustomMessage(QStringLiteral("Case rate ") + mshflxICD->TextMatrix(v, icdCaseRate).toUpper() + QStringLiteral(" is not allowed for PHIC Second Case Rate."));
                        break;
                    }
                    if (tag != kSecondCaseRate) {
                        flxCaseRate2Dr->setEnabled(true);
                        clearUnsavedFees(flxCaseRate2Dr, QStringLiteral("2"));
                    }
                    if (tag == kFirstCaseRate) {
                        lblCase1->setText(QStringLiteral("Attending Doctor:"));
                        clearUnsavedFees(flxCaseRate1Dr, QStringLiteral("1"));
                    }
                    tagRow(i, kSecondCaseRate);
                    // The first case rate is never touched from here unless it is the chosen row.
                    // The old second row is kept after a refusal and otherwise loses its tag and
                    // goes back to first-rate fees.
                    setRowFees(i, 2);
                } else if (tag == kFirstCaseRate || (tag == kSecondCaseRate && !allowed)) {
                    continue;
                } else {
                    tagRow(i, kWhite);
                    setRowFees(i, 1);
                }
            }
            break;
        }
        case 2:
            untagEffects(v);
            tagRow(v, kWhite);
            setRowFees(v, 1);
            break;
        // The two description edits return early: they change wording only, so the totals need no
        // new count.
        case 3:
            editICDDescription(v);
            mshflxICD->setCol(icdCode);
            return;
        case 4:
            editRVSDescription(v);
            return;
        default:
            break;
        }
        mshflxICD->setCol(icdCode);
        Compute_CaseRateTotals();
    });
}

void frmHBPSCaseRate::editICDDescription(int row)
{
    // The dialog's result is written to the current row (Set_FinalICDDescription), so the row has
    // to be made current before the dialog opens.
    mshflxICD->setRow(row);
    frmSpecificDiagnosis& dialog = form<frmSpecificDiagnosis>();
    dialog.Load();
    const QString code = mshflxICD->TextMatrix(row, icdCode);
    dialog.txtICD->setText(code.trimmed());
    // On a paired row icdDescription holds the procedure's text, so the diagnosis wording is taken
    // from icdICDDescription. Under isTavo the procedure text sits in icdRUV and the exception
    // does not arise.
    const bool paired = !isTavo() && !mshflxICD->TextMatrix(row, icdRVS).isEmpty();
    dialog.txtFinal->setText(mshflxICD->TextMatrix(row, paired ? icdICDDescription : icdDescription).trimmed());
    // A code with a package hands the dialog its case-rate description to split; any other code
    // hands it the general ICD description.
    if (!Get_PackageIDByICD(code).isEmpty())
        dialog.SplitDiagnosis(Get_CaseRateDescription(code).trimmed(), code);
    else
        dialog.SetDiagnosis(Get_ICDDescription(code).trimmed());
    dialog.Show(vbModal);
}

void frmHBPSCaseRate::editRVSDescription(int row)
{
    mshflxICD->setRow(row);
    frmSpecificProcedure& dialog = form<frmSpecificProcedure>();
    dialog.Load();
    const QString rvs = mshflxICD->TextMatrix(row, icdRVS).trimmed();
    dialog.txtRVS->setText(rvs);
    dialog.txtOriginalProcedure->setText(Get_RVSDescription(rvs));
    // The procedure's text is read from the same column Set_FinalRVSDescription writes it back to:
    // icdRUV under isTavo, icdDescription otherwise.
    dialog.txtProcedure->setText(mshflxICD->TextMatrix(row, isTavo() ? icdRUV : icdDescription).trimmed());
    dialog.txtProcedure->setCursorPosition(dialog.txtProcedure->text().size());
    dialog.Show(vbModal);
}

void frmHBPSCaseRate::Set_FinalICDDescription(const QString& text)
{
    const int row = mshflxICD->Row();
    // The visible description is replaced only when it belongs to the diagnosis. icdICDDescription
    // takes the text in every case, so a paired row keeps its diagnosis wording.
    if (mshflxICD->TextMatrix(row, icdRVS).isEmpty() || isTavo())
        mshflxICD->setTextMatrix(row, icdDescription, text);
    mshflxICD->setTextMatrix(row, icdICDDescription, text);
}

void frmHBPSCaseRate::Set_FinalRVSDescription(const QString& text)
{
    mshflxICD->setTextMatrix(mshflxICD->Row(), isTavo() ? icdRUV : icdDescription, text);
}

// The row being edited is left out, so entering its own code again is no duplicate. Blank cells
// never match and letter case is ignored: j18.9 equals J18.9.
bool frmHBPSCaseRate::Check_ICDListed(const QString& code, int row) const
{
    for (int r = 1; r < mshflxICD->Rows(); ++r) {
        const QString listed = mshflxICD->TextMatrix(r, icdCode);
        if (r != row && !listed.isEmpty() && listed.toUpper() == code.toUpper())
            return true;
    }
    return false;
}

// The same test as Check_ICDListed, on the procedure column.
bool frmHBPSCaseRate::Check_RVSListed(const QString& code, int row) const
{
    for (int r = 1; r < mshflxICD->Rows(); ++r) {
        const QString listed = mshflxICD->TextMatrix(r, icdRVS);
        if (r != row && !listed.isEmpty() && listed.toUpper() == code.toUpper())
            return true;
    }
    return false;
}

// Enter in the diagnosis editor takes the typed code (diagnosisCommit).
void frmHBPSCaseRate::txtDiagEntry_KeyDown(int keyCode)
{
    if (keyCode == 13)
        m_diagEntry->commit();
}

void frmHBPSCaseRate::txtDiagEntry_KeyUp()
{
    if (!m_diagEntry || !m_diagEntry->isEditing())
        return;
    const int row = m_diagEntry->row();
    const int col = m_diagEntry->col();
    // Keys that leave the text as it was, such as the arrows, must not empty the row.
    if (mshflxICD->TextMatrix(row, col) == m_diagEntry->lineEdit()->text())
        return;
    Guarded([&] {
        // Clear_DiagnosisRow decides what to clear by the grid's current column, so the edited
        // column is made current first.
        mshflxICD->setCol(col);
        Clear_DiagnosisRow(row);
    });
}

// The diagnosis editor's commit: takes the typed code into the cell (text
// becomes what the cell keeps), or refuses it with the editor left open.
bool frmHBPSCaseRate::diagnosisCommit(int row, int col, QString& text)
{
    // Stays false unless one of the two Take methods accepts the code. The early return below
    // leaves only the guarded block, and the editor is then told the text was refused.
    bool taken = false;
    Guarded([&] {
        // Typing over a taken code drops the row's code and what hangs on it.
        if (text != mshflxICD->TextMatrix(row, col) && !mshflxICD->TextMatrix(row, col).isEmpty()) {
            mshflxICD->setCol(col);
            Clear_DiagnosisRow(row);
        }
        // J1 is refused and J18 goes on to the search. An empty text is let through, which is how
        // the search buttons open the search without a keyword.
        if (!text.isEmpty() && text.size() < 3) {
            Show_CustomMessage(QStringLiteral("Please enter at least three characters for the search keyword."));
            return;
        }
        mshflxICD->setRow(row);
        if (col == icdCode)
            taken = Take_ICDCode(row, text);
        else if (col == icdRVS && gSettings->HBPSSearchRVS())
            taken = Take_RVSCode(row, text);
    });
    return taken;
}

namespace {

// The ICD search: the typed text checked, or a code picked from the list.
bool searchICDCode(const QString& text, QString& code)
{
    if (!gICDSearch)
        throw DbError(QStringLiteral("The ICD search component is not available."));
    // gICDSearch is a shared object, so both switches are set before each search and not relied on
    // from an earlier one.
    gICDSearch->clsICD.isphilhealth = true;
    gICDSearch->clsICD.SetNoSimilarSound = true;
    if (!gICDSearch->ValidateICDCode(text, QStringLiteral("Diagnosis")))
        return false;
    // code is written only when the search succeeds; on a refusal the caller's string stays
    // untouched.
    code = gICDSearch->clsICD.ICDCode;
    return true;
}

} // namespace

// Steps run from the search through the duplicate test and the description to the case rate, and
// the code cell is written last. A return on the way therefore refuses the code without having
// written it.
bool frmHBPSCaseRate::Take_ICDCode(int row, QString& text)
{
    QString code;
    if (!searchICDCode(text, code))
        return false;
    code = code.trimmed();
    if (Check_ICDListed(code, row)) {
        Show_CustomMessage(code.toUpper() + QStringLiteral(" is already selected. Please double-check the code."));
        return false;
    }
    // Only a Cancel in the dialog opened below may count, so a flag left by an earlier dialog is
    // cleared first.
    blnCanceled = false;
    const QString description = Get_CaseRateDescription(code).trimmed();
    const QString package = Get_PackageIDByICD(code);
    // On a row with a procedure the visible description is the procedure's, so the diagnosis text
    // goes to icdICDDescription alone.
    const int descriptionCol = (isTavo() || mshflxICD->TextMatrix(row, icdRVS).isEmpty()) ? icdDescription : icdICDDescription;
    if (!package.isEmpty()) {
        // When this returns true the user settles the wording in the modal dialog; otherwise the
        // case rate's description is taken as it is.
        if (Load_SpecificDiagnoses(description, code, 34)) {
            frmSpecificDiagnosis& dialog = form<frmSpecificDiagnosis>();
            dialog.txtICD->setText(code);
            dialog.txtFinal->clear();
            dialog.SplitDiagnosis(description, code);
            dialog.Show(vbModal);
        } else {
            mshflxICD->setTextMatrix(row, descriptionCol, description);
            if (descriptionCol == icdDescription)
                mshflxICD->setTextMatrix(row, icdICDDescription, description);
        }
    } else {
        const QString master = Get_ICDDescription(code).trimmed();
        mshflxICD->setTextMatrix(row, descriptionCol, master);
        if (descriptionCol == icdDescription)
            mshflxICD->setTextMatrix(row, icdICDDescription, master);
    }
    if (blnCanceled)
        return false;
    // A row with a procedure keeps its tag, case rate and fees, since these follow the procedure.
    // Any other row starts again untagged, and untagEffects must see the old colour before it is
    // painted over.
    if (!isTavo() && mshflxICD->TextMatrix(row, icdRVS).isEmpty()) {
        untagEffects(row);
        tagRow(row, kWhite);
        if (!package.isEmpty()) {
            // A case rate without any description leaves the code unwritten.
            if (mshflxICD->TextMatrix(row, icdDescription).isEmpty())
                return false;
            setCaseRateText(row, Get_PackageName(package));
            mshflxICD->setTextMatrix(row, icdHospFee, Format_Fee(Get_HospitalFee(package, 1)));
            mshflxICD->setTextMatrix(row, icdProfFee, Format_Fee(Get_ProfessionalFee(package, 1)));
        } else {
            setCaseRateText(row, kNoCaseRate);
            mshflxICD->setTextMatrix(row, icdHospFee, QString());
            mshflxICD->setTextMatrix(row, icdProfFee, QString());
        }
    }
    text = code;
    // Written here and not left to the caller's commit, because the totals below read the grid.
    mshflxICD->setTextMatrix(row, icdCode, code);
    // Filling the last line adds a blank one, so there is always a next place to type.
    if (row == mshflxICD->Rows() - 1) {
        mshflxICD->setRows(mshflxICD->Rows() + 1);
        Arrange_RowMarkers();
        // When the grid has grown to 11 rows, row 3 goes to the top, which leaves eight lines down
        // to the new blank row 10.
        if (mshflxICD->Rows() > 10)
            mshflxICD->scrollTo(mshflxICD->cellIndex(mshflxICD->Rows() - 8, 0), QAbstractItemView::PositionAtTop);
    }
    mshflxICD->setCol(icdDescription);
    if (!isTavo())
        Compute_CaseRateTotals();
    return true;
}

bool frmHBPSCaseRate::Take_RVSCode(int row, QString& text)
{
    QString code;
    // A text that is itself a known procedure code is taken directly; anything else becomes the
    // search key of the picker.
    QString description = Get_RVSDescription(text);
    if (!description.isEmpty()) {
        code = text;
    } else {
        frmPHICRVS& picker = form<frmPHICRVS>();
        picker.SetKey(text);
        picker.Show(vbModal);
        // The choice is read before Unload, while the picker still holds it. An empty code means
        // nothing was picked.
        code = picker.PHICCode();
        description = picker.PHICDescription();
        picker.Unload();
        if (code.isEmpty()) {
            mshflxICD->setTextMatrix(row, icdRUV, QString());
            return false;
        }
    }
    // A duplicate empties the row's procedure cells and the typed text as well, whereas
    // Take_ICDCode only refuses.
    if (Check_RVSListed(code, row)) {
        Show_CustomMessage(code.toUpper() + QStringLiteral(" already exists. Please double-check the code."));
        mshflxICD->setTextMatrix(row, icdRVS, QString());
        mshflxICD->setTextMatrix(row, icdRUV, QString());
        text.clear();
        return false;
    }
    // The description goes into the grid here, but the code goes back through text for the commit
    // to place in the cell.
    mshflxICD->setTextMatrix(row, icdRUV, description);
    text = code;
    mshflxICD->setCol(icdDescription);
    return true;
}

// The grid's current column, not a parameter, decides what is cleared, so callers set it first.
// Dropping the ICD code of a row with a procedure removes only the diagnosis and leaves the
// procedure's case rate, fees and tag; without a procedure the whole row and its tag go.
void frmHBPSCaseRate::Clear_DiagnosisRow(int row)
{
    const int col = mshflxICD->Col();
    if (col == icdCode) {
        mshflxICD->setTextMatrix(row, icdCode, QString());
        mshflxICD->setTextMatrix(row, icdICDDescription, QString());
        if (mshflxICD->TextMatrix(row, icdRVS).isEmpty() || isTavo()) {
            mshflxICD->setCellForeColor(row, icdDescription, kBlack);
            mshflxICD->setTextMatrix(row, icdDescription, QString());
            if (!isTavo()) {
                for (int c = icdRUV; c <= icdOperationDate; ++c)
                    mshflxICD->setTextMatrix(row, c, QString());
                // Before the repaint below, because the tag is read from the row's colour.
                untagEffects(row);
                // The row's code is already gone, so only the remaining rows are asked. If none of
                // them may be a second case rate, the first line of that case rate's doctors loses
                // its doctor too.
                if (!Check_SecondCaseRateAllowed()) {
                    flxCaseRate2Dr->setTextMatrix(1, pfName, QString());
                    flxCaseRate2Dr->setTextMatrix(1, pfDoctorID, QString());
                }
                tagRow(row, kWhite);
            }
        }
        mshflxICD->setCol(icdCode);
    } else if (col == icdRVS) {
        mshflxICD->setTextMatrix(row, icdRVS, QString());
        mshflxICD->setTextMatrix(row, icdRUV, QString());
    }
    if (!isTavo())
        Compute_CaseRateTotals();
}

void frmHBPSCaseRate::txtOREntry_KeyDown(int KeyCode)
{
    if (KeyCode != 13) {
        // Typing over a taken item drops it until Enter takes one again.
        Clear_ProcedureRow();
        return;
    }
    gCodeSearch->OtherSectionID = QStringLiteral("OR");
    // The user picks, whatever mode another window left the search in.
    if (!gCodeSearch->SearchListing(txtOREntry->text(), clsCodeSearch::kOtherRevenue, true)) {
        Clear_ProcedureRow();
        return;
    }
    // Only the code and description come from the search; the other columns of the row are not
    // filled here.
    const int row = flxRVS->Row();
    flxRVS->setTextMatrix(row, 0, gCodeSearch->OtherRevenueRecord()->ResultCode());
    flxRVS->setTextMatrix(row, 1, gCodeSearch->OtherRevenueRecord()->OtherRevenue());
    txtOREntry->hide();
    // As in the diagnosis grid, taking an item on the last line adds a blank one below it.
    if (row == flxRVS->Rows() - 1)
        flxRVS->setRows(flxRVS->Rows() + 1);
}

void frmHBPSCaseRate::Clear_ProcedureRow()
{
    // The code, its description, points, date and fees; the case rate stays.
    for (int c = 0; c <= 5; ++c)
        flxRVS->setTextMatrix(flxRVS->Row(), c, QString());
}

void frmHBPSCaseRate::cmdCommon_Click()
{
    try {
        // The report has to be opened before it can be shown; an error in either step is displayed
        // and goes no further.
        Open_Report(Report_Path(QStringLiteral("TopICD10.rpt")), {});
        Show_Report(false, QStringLiteral("Most Common ICD10's per Sub-specialty"), false, false, false);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}
