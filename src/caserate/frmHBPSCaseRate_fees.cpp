/*
 * Fills, edits and resets the doctors and professional fees in the window's three fee grids: one
 * for case rate 1, one for case rate 2 and one for the other doctors. Rows come from saved fees if
 * the stay has some, else from the patient's record. A click opens the grid's editor; Enter runs
 * feeCommit to check the text and then feeCommitted to move on, while leaving the cell takes the
 * same route with the checks skipped. A kind number picks grid, editor and added-row marker
 * together. Reset deletes the saved rows and loads again.
 */
#include "caserate/frmHBPSCaseRate.h"
#include "shared/dischargeorderstatus.h"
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
#include "shared/clientprofile.h"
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

// --- professional fees ---------------------------------------------------------

FlexGrid* frmHBPSCaseRate::feeGrid(int kind) const
{
    // Kinds count from 1 and index m_pfEntry and m_addedRow as kind - 1. A kind that is neither
    // case rate falls to the other doctors' grid.
    switch (kind) {
    case kindCaseRate1:
        return flxCaseRate1Dr;
    case kindCaseRate2:
        return flxCaseRate2Dr;
    default:
        return mshflxPF;
    }
}

void frmHBPSCaseRate::layOthersGrid()
{
    // The fourth column holds the doctor's role. It has width 0 and no heading, so the role shows
    // only through the colour of the row.
    layGrid(mshflxPF, {1000, 4000, 1000, 0}, {QStringLiteral("Doctor's ID"), QStringLiteral("Doctor's Name"), QStringLiteral("Amount"), QString()});
}

void frmHBPSCaseRate::setRowTextColour(FlexGrid* grid, int row, const QColor& colour)
{
    for (int c = 0; c < grid->Cols(); ++c)
        grid->setCellForeColor(row, c, colour);
}

// A null caseType takes all saved rows of the stay; a non-null one, even if empty, takes only the
// rows of that type, with a NULL CASETYPE counted as empty. Passing an empty string where a null
// one is meant therefore changes the result.
void frmHBPSCaseRate::loadSavedFees(FlexGrid* grid, const QString& caseType)
{
    const bool all = caseType.isNull();
    const bool roles = all && isTavo();
    // The rows stand in the order of the grid they were saved from: the
    // order number is the row's number kept as text, so "10" follows "9".
    const RecordSet rs =
        roles ? db().open(QStringLiteral("SELECT PF.DOCTORID, PF.DOCTORNAME, PF.PF, ISNULL(R.Role, '') AS Role FROM STATION..TBNURSEPROFFEES PF "
                                         "LEFT OUTER JOIN STATION..tbPHICDxRole R ON R.RoleID = PF.RoleID "
                                         "WHERE PF.IDNUM = ? ORDER BY LENGTH(PF.ORDERNUMBER), PF.ORDERNUMBER, PF.ID"),
                          {m_idNum})
        : all ? db().open(QStringLiteral("SELECT DOCTORID, DOCTORNAME, PF, '' AS Role FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ? "
                                         "ORDER BY LENGTH(ORDERNUMBER), ORDERNUMBER, ID"),
                          {m_idNum})
              : db().open(QStringLiteral("SELECT DOCTORID, DOCTORNAME, PF, '' AS Role FROM STATION..TBNURSEPROFFEES "
                                         "WHERE IDNUM = ? AND ISNULL(CASETYPE, '') = ? ORDER BY LENGTH(ORDERNUMBER), ORDERNUMBER, ID"),
                          {m_idNum, caseType});
    // With nothing saved for this type the grid keeps the rows it has; it is cleared only once
    // there are rows to put in.
    if (rs.Eof())
        return;
    grid->beginFill();
    grid->clearRows();
    for (RecordSet r = rs; !r.Eof(); r.MoveNext()) {
        QStringList cells{r.Fields(0).toString(), r.Fields(1).toString(), r.Fields(2).toString()};
        // The role cell is added only where the grid has a column for it.
        if (grid->Cols() > pfRole)
            cells << r.Fields(3).toString();
        grid->AddItem(cells.join(QLatin1Char('\t')));
    }
    grid->endFill();
    for (int row = 1; row < grid->Rows(); ++row) {
        // The role's colour wins over the blue of the attending doctor; blue is used only when
        // roles were not read or the setting hides them.
        if (roles && gSettings->ShowDoctorRoles())
            setRowTextColour(grid, row, oleColour(Get_RoleColor(grid->TextMatrix(row, pfRole))));
        else if (grid->TextMatrix(row, pfDoctorID) == m_attendingDoctor)
            setRowTextColour(grid, row, kBlue);
        grid->setTextMatrix(row, pfAmount, Format_Fee(grid->TextMatrix(row, pfAmount)));
    }
}

void frmHBPSCaseRate::Load_ProfessionalFees()
{
    // One saved row of whatever type is enough to pass over the patient's record, so a doctor
    // added to that record later does not appear here until the fees are reset.
    if (!db().open(QStringLiteral("SELECT 1 FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ?"), {m_idNum}).Eof()) {
        if (!gSettings->HideCaseRateOptions()) {
            loadSavedFees(mshflxPF, QStringLiteral(""));
            loadSavedFees(flxCaseRate1Dr, QStringLiteral("1"));
            loadSavedFees(flxCaseRate2Dr, QStringLiteral("2"));
        } else {
            loadSavedFees(mshflxPF, QString());
        }
        return;
    }

    // The doctors of the stay: attending, referring, admitting, then the
    // additional ones.
    const bool more = gSettings->HBPSMoreThan5Dr();
    const bool thirdFourth = gSettings->Has3rd4thDxFields();
    const int attending = more ? 15 : 5;
    QStringList columns;
    // Without third and fourth fields the numbering jumps from 2 to 5: five doctors are then read
    // from AttendingDr1, 2, 5, 6 and 7, and fifteen end at AttendingDr17.
    for (int k = 1; k <= attending; ++k)
        columns << QStringLiteral("AttendingDr%1").arg(k <= 2 || thirdFourth ? k : k + 2);
    const bool tevrin = more && isClient("TEVRIN");
    QStringList select;
    // Puts two fields in the select for a column, the code and the name under the alias column +
    // "Name", which take reads back below. The single arg fills each %1 in the text.
    auto doctor = [&](const QString& column) {
        select << QStringLiteral("P.%1").arg(column)
               << QStringLiteral("(SELECT TRIM(D.LastName) || ', ' || TRIM(D.FirstName) FROM BUILD_FILE..tbCoDoctor D "
                                 "WHERE D.DoctorID = P.%1) AS %1Name")
                      .arg(column);
    };
    for (const QString& c : columns)
        doctor(c);
    for (const char* c : {"AdmittingDr", "ReferringDr", "ReferringDr2", "ReferringDr3", "ReferringDr4", "ReferringDr5"})
        doctor(QString::fromLatin1(c));
    const RecordSet rs = db().open(QStringLiteral("SELECT %1 FROM PATIENT_DATA..tbPatient P WHERE P.IdNum = ?").arg(select.join(QStringLiteral(", "))),
                                   {m_idNum});
    if (!rs.Eof()) {
        // Empty codes are passed over here and doctors listed already are dropped in
        // Add_DoctorRow, so the order of the calls decides the order of the rows and which grid
        // keeps a doctor who holds two posts.
        auto take = [&](const QString& column, FlexGrid* grid, int kind) {
            const QString code = fieldText(rs, column);
            if (!code.isEmpty())
                Add_DoctorRow(code, fieldText(rs, column + QStringLiteral("Name")), grid, kind);
        };
        const bool single = gSettings->HideCaseRateOptions();
        // The first attending doctor is the case rate 1 doctor, unless the case rate options are
        // hidden and the one grid holds them all. He goes in first, so a later post of his is
        // taken as a duplicate.
        take(columns.first(), single ? mshflxPF.data() : flxCaseRate1Dr.data(), single ? kindOthers : kindCaseRate1);
        for (int k = 1; k < columns.size(); ++k)
            take(columns[k], mshflxPF, kindOthers);
        // Here the referring doctors, up to five of them, stand before the admitting one;
        // otherwise only the first referring doctor is taken, after the admitting one.
        if (tevrin)
            for (const char* c : {"ReferringDr", "ReferringDr2", "ReferringDr3", "ReferringDr4", "ReferringDr5"})
                take(QString::fromLatin1(c), mshflxPF, kindOthers);
        take(QStringLiteral("AdmittingDr"), mshflxPF, kindOthers);
        if (!tevrin)
            take(QStringLiteral("ReferringDr"), mshflxPF, kindOthers);
    }
    if (!isTavo())
        Load_AdditionalDoctors();
}

void frmHBPSCaseRate::Add_DoctorRow(const QString& code, const QString& name, FlexGrid* grid, int kind)
{
    // Looks for the first row without a code and adds one when the filled rows reach the end. With
    // a header and row 1 filled, Rows() is 2: row becomes 2, the grid grows to 3 rows, and the
    // next turn stops at the blank row 2.
    int row = 1;
    for (int i = 1; i <= 30 && i < grid->Rows(); ++i) {
        if (grid->TextMatrix(i, pfDoctorID).isEmpty())
            break;
        row = i + 1;
        if (row >= grid->Rows())
            grid->setRows(grid->Rows() + 1);
    }
    // The row found is still blank, so a duplicate only has to give it back. With no more than the
    // header and one row it stays, as the grid keeps one data row to click on.
    if (Check_DoctorListed(code, row, kind)) {
        if (grid->Rows() > 2)
            grid->RemoveItem(row);
        return;
    }
    if (code == m_attendingDoctor) {
        setRowTextColour(grid, row, kBlue);
        if (kind == kindOthers)
            grid->setTextMatrix(row, pfRole, QStringLiteral("PHYSICIAN"));
    }
    grid->setTextMatrix(row, pfDoctorID, code);
    grid->setTextMatrix(row, pfName, name);
    grid->setTextMatrix(row, pfAmount, QString());
}

// A failure here is reported and the window opens with the doctors it has.
void frmHBPSCaseRate::Load_AdditionalDoctors()
{
    Guarded([this] {
        const RecordSet rs = db().call(QStringLiteral("STATION..sp_Get_Patient_AdditionalDoctors"), {m_idNum.trimmed()});
        for (RecordSet r = rs; !r.Eof(); r.MoveNext())
            Add_AdditionalDoctor(fieldText(r, QStringLiteral("ID")), fieldText(r, QStringLiteral("Name")));
    });
}

void frmHBPSCaseRate::Add_AdditionalDoctor(const QString& code, const QString& name)
{
    mshflxPF->setRows(mshflxPF->Rows() + 1);
    const int row = mshflxPF->Rows() - 1;
    // The row just added is the last one, so removing it for a duplicate shifts no other row.
    if (Check_DoctorListed(code, row, kindOthers)) {
        mshflxPF->RemoveItem(row);
        return;
    }
    mshflxPF->setTextMatrix(row, pfDoctorID, code);
    mshflxPF->setTextMatrix(row, pfName, name);
}

// Tells whether the code stands in another row, ignoring case. The other doctors' grid is checked
// for each kind, but the two case rate grids are not checked against each other: one doctor may
// serve both case rates, yet not be an "other" doctor as well. The given row is skipped in its own
// grid, so a doctor can be entered again over himself.
bool frmHBPSCaseRate::Check_DoctorListed(const QString& code, int row, int kind) const
{
    const QString wanted = code.toUpper();
    auto listedIn = [&](FlexGrid* grid, int skipRow) {
        for (int r = 0; r < grid->Rows(); ++r) {
            if (r == skipRow)
                continue;
            const QString listed = grid->TextMatrix(r, pfDoctorID);
            // Code "0" marks a doctor known by name alone; several of them may stand in the list
            // without counting as duplicates.
            if (!listed.isEmpty() && listed != QLatin1String("0") && listed.toUpper() == wanted)
                return true;
        }
        return false;
    };
    // The header row reads "Doctor's ID", never a code.
    if (listedIn(mshflxPF, kind == kindOthers ? row : -1))
        return true;
    if (kind != kindCaseRate2 && listedIn(flxCaseRate1Dr, kind == kindCaseRate1 ? row : -1))
        return true;
    if (kind != kindCaseRate1 && listedIn(flxCaseRate2Dr, kind == kindCaseRate2 ? row : -1))
        return true;
    return false;
}

double frmHBPSCaseRate::ComputeTotalPF(FlexGrid* grid) const
{
    return caserate::totalPF(feeRows(grid));
}

// Gives one entry for each data row, blank rows too, so entry i of the list is grid row i + 1.
QList<caserate::FeeRow> frmHBPSCaseRate::feeRows(FlexGrid* grid, bool withRoles) const
{
    QList<caserate::FeeRow> rows;
    for (int row = 1; row < grid->Rows(); ++row) {
        caserate::FeeRow r;
        r.doctorID = grid->TextMatrix(row, pfDoctorID);
        r.name = grid->TextMatrix(row, pfName);
        r.amount = grid->TextMatrix(row, pfAmount);
        if (withRoles) {
            r.role = grid->Cols() > pfRole ? grid->TextMatrix(row, pfRole) : QString();
            // Each role ID costs a query, so it is looked up only for rows with both a code and a
            // name; in the others roleID stays empty.
            if (!r.doctorID.isEmpty() && !r.name.trimmed().isEmpty())
                r.roleID = Get_RoleID(r.role);
        }
        rows << r;
    }
    return rows;
}

void frmHBPSCaseRate::flxDx_Click(int kind)
{
    FlexGrid* grid = feeGrid(kind);
    if (kind == kindOthers && !cmdSend->isEnabled())
        return;
    // Closing commits the text in the other grids' editors as if the user had left them, so a fee
    // typed there is kept and at most one fee editor is open.
    for (int k = kindOthers; k <= kindCaseRate2; ++k)
        if (k != kind)
            Close_FeeEditor(k);
    const int row = grid->Row();
    const int col = grid->Col();
    if (!grid->isDataRow(row))
        return;
    // A doctor chosen by code keeps his name; no fee without a doctor.
    if (col == pfName && grid->TextMatrix(row, pfDoctorID) != QLatin1String("0"))
        return m_pfEntry[kind - 1]->cancel();
    if (col == pfAmount && grid->TextMatrix(row, pfName).trimmed().isEmpty())
        return m_pfEntry[kind - 1]->cancel();
    Place_PFEditor(col, row, kind);
}

// Opens the grid's editor over the cell, holding the cell's text.
void frmHBPSCaseRate::Place_PFEditor(int col, int row, int kind)
{
    m_pfEntry[kind - 1]->edit(row, col);
}

// A fee editor closes because the user went elsewhere, not by Enter.
bool frmHBPSCaseRate::leavingFeeEditor(int kind) const
{
    return m_closingFeeEditors || m_pfEntry[kind - 1]->isLeaving();
}

// Enter in a fee editor: checks the typed code or fee; text becomes what
// the cell keeps. False leaves the editor open.
//
// Only Enter picks a doctor. Leaving the editor keeps the cell's doctor as
// it was and a typed fee as typed: a search or a refusal there would hold
// the user in the editor (the picker on an empty code, "invalid doctor
// code", and again on the next click).
bool frmHBPSCaseRate::feeCommit(int kind, int row, int col, QString& text)
{
    FlexGrid* grid = feeGrid(kind);
    // This comes before the checks because a refusal would return false and keep open an editor
    // that is being closed. A typed name passes through unchanged.
    if (leavingFeeEditor(kind)) {
        if (col == pfAmount)
            text = Format_Fee(text);
        else if (col == pfDoctorID)
            text = grid->TextMatrix(row, col);
        return true;
    }
    // Stays false until a branch accepts the text, so a refusal that just returns leaves the
    // editor open with what was typed.
    bool ok = false;
    Guarded([&] {
        if (col == pfDoctorID) {
            // "0" needs no search: the name is typed by hand, and feeCommitted moves the editor to
            // the name cell for it.
            if (text == QLatin1String("0")) {
                ok = true;
                return;
            }
            clsCodeSearchRecord* doctor = gCodeSearch->DoctorRecord();
            // A known code is taken at once; any other text opens the
            // doctors' list only in the mode the shared search was left in
            // (after a refused operation record save it checks the typed
            // code alone).
            if (!gCodeSearch->SearchListing(text.trimmed(), clsCodeSearch::kDoctors)) {
                for (int c = pfDoctorID; c <= pfAmount; ++c)
                    grid->setTextMatrix(row, c, QString());
                MsgBox(QStringLiteral("You have entered an invalid doctor code."), vbInformation, kNotification);
                // The emptied row is written and the grid takes the focus.
                text.clear();
                ok = true;
                return;
            }
            // From here on the code the search returned counts, not the typed text; the duplicate
            // check and the cell both use it.
            const QString code = doctor->ResultCode();
            if (Check_DoctorListed(code, row, kind)) {
                MsgBox(QStringLiteral("Name of doctor already exists. Please double-check the list."), vbInformation, kNotification);
                return;
            }
            // Row colour has two schemes: blue or black by attending doctor alone, or a colour by
            // role. In the second the attending doctor is PHYSICIAN whatever role his own record
            // gives. Black has to be set outright, since the row may still be blue from the doctor
            // it held before.
            if (!isTavo()) {
                setRowTextColour(grid, row, code == m_attendingDoctor ? kBlue : kBlack);
            } else if (kind == kindOthers) {
                if (code == m_attendingDoctor) {
                    setRowTextColour(grid, row, kBlue);
                    grid->setTextMatrix(row, pfRole, QStringLiteral("PHYSICIAN"));
                } else {
                    const QString role = Get_RoleName(Get_DoctorPHICRole(code));
                    // ColorizeDx works on the current row of the grid, so the edited row has to be
                    // made current first.
                    grid->setRow(row);
                    ColorizeDx(role);
                    grid->setTextMatrix(row, pfRole, role);
                }
            }
            text = code;
            // The name is written here because the editor writes only its own cell, from text.
            grid->setTextMatrix(row, pfName,
                                doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed() + QLatin1Char(' ') + doctor->MiddleName().trimmed());
            ok = true;
            return;
        }
        if (col == pfAmount) {
            // The minimum applies to the total of the grid and only where a case rate takes a
            // single doctor. The typed fee goes into its cell for a moment so that ComputeTotalPF
            // counts it. Say the minimum is 5000: a total of 4500 is refused, and so is 4999.90,
            // since the cast to long cuts it to 4999.
            if (!gHBPSMultiCaseRateDoctors && kind != kindOthers) {
                const QString previous = grid->TextMatrix(row, pfAmount);
                grid->setTextMatrix(row, pfAmount, text);
                const long minimum = kind == kindCaseRate1 ? lngCase1PF() : lngCase2PF();
                if (long(ComputeTotalPF(grid)) < minimum) {
                    grid->setTextMatrix(row, pfAmount, QString());
                    MsgBox(QStringLiteral("The total amount for 'Case Rate %1 Doctor' must not be less than ").arg(kind == kindCaseRate1 ? 1 : 2) + vb::Format(double(minimum), QStringLiteral("#,###")) + QStringLiteral("."),
                           vbInformation, kNotification);
                    return;
                }
                // The trial value is taken out again; the accepted fee reaches the cell through
                // text, formatted.
                grid->setTextMatrix(row, pfAmount, previous);
            }
            text = Format_Fee(text);
        }
        ok = true;
    });
    return ok;
}

// After a cell was written: the editor moves on along the row, then to the
// next row's code.
void frmHBPSCaseRate::feeCommitted(int kind, int row, int col)
{
    FlexGrid* grid = feeGrid(kind);
    CellEditor* editor = m_pfEntry[kind - 1];
    // When the user went elsewhere, opening the next cell would pull him back into this grid.
    if (leavingFeeEditor(kind))
        return;
    // After the code, "0" leads to the name and a found doctor straight to the amount. An emptied
    // code, as after an invalid entry, opens nothing.
    if (col == pfDoctorID) {
        if (grid->TextMatrix(row, pfDoctorID) == QLatin1String("0"))
            editor->edit(row, pfName);
        else if (!grid->TextMatrix(row, pfDoctorID).isEmpty())
            editor->edit(row, pfAmount);
        return;
    }
    // A case rate grid limited to one doctor ends here: Enter on the amount must not add a row for
    // a second one.
    if (kind != kindOthers && !gHBPSMultiCaseRateDoctors)
        return;
    if (col == pfName) {
        editor->edit(row, pfAmount);
        return;
    }
    if (col == pfAmount) {
        // From the last row a new one is made and remembered for dropBlankAddedRow. With Rows() at
        // 4, Enter on the amount in row 3 grows the grid to 5 rows, marks row 4 and opens its code
        // cell.
        if (row == grid->Rows() - 1) {
            grid->setRows(grid->Rows() + 1);
            m_addedRow[kind - 1] = row + 1;
        }
        editor->edit(row + 1, pfDoctorID);
    }
}

// The row Enter added for the next doctor goes again when the editor
// leaves it without a doctor: the list shows no blank doctor.
void frmHBPSCaseRate::dropBlankAddedRow(int kind, int row)
{
    // A reference, so that setting -1 below clears the stored marker. Only the row Enter added is
    // dropped; other blank rows stay.
    int& added = m_addedRow[kind - 1];
    if (row != added)
        return;
    FlexGrid* grid = feeGrid(kind);
    // The editor may only have moved along the same row, from code to amount for instance; the row
    // is then still in use and stays marked.
    if (m_pfEntry[kind - 1]->isEditing() && m_pfEntry[kind - 1]->row() == row)
        return;
    // The marker is cleared before the cells are looked at: a row that has been filled is from now
    // on an ordinary one and is not dropped later.
    added = -1;
    for (int c = pfDoctorID; c <= pfAmount; ++c)
        if (!grid->TextMatrix(row, c).trimmed().isEmpty())
            return;
    if (row < grid->Rows() && grid->Rows() > 2)
        grid->RemoveItem(row);
}

// Colours the current row of the other doctors' grid and writes the role in capitals, so the
// caller must set that row first.
void frmHBPSCaseRate::ColorizeDx(const QString& role)
{
    const int row = mshflxPF->Row();
    setRowTextColour(mshflxPF, row, oleColour(Get_RoleColor(role)));
    mshflxPF->setTextMatrix(row, pfRole, role.toUpper());
}

// An unknown role and a failed query both give an empty ID; the error is shown and not passed on,
// so feeRows still returns its full list.
QString frmHBPSCaseRate::Get_RoleID(const QString& role) const
{
    try {
        const RecordSet rs = db().open(QStringLiteral("SELECT RoleID FROM STATION..tbPHICDxRole WHERE Role = ?"), {role});
        return rs.Eof() ? QString() : rs.Fields(0).toString();
    } catch (const std::exception& e) {
        Show_Error(e);
        return QString();
    }
}

long frmHBPSCaseRate::Get_RoleColor(const QString& role)
{
    try {
        const RecordSet rs = db().open(QStringLiteral("SELECT RoleColor FROM STATION..tbPHICDxRole WHERE Role = ?"), {role});
        // The colour is stored as text; Val reads its leading number. An unknown role gives 0,
        // which is black as an OLE colour.
        return rs.Eof() ? 0 : long(vb::CLng(vb::Val(rs.Fields(0).toString())));
    } catch (const std::exception& e) {
        Show_Error(e);
        return 0;
    }
}

QString frmHBPSCaseRate::Get_RoleName(const QString& roleID)
{
    try {
        const RecordSet rs = db().open(QStringLiteral("SELECT Role FROM STATION..tbPHICDxRole WHERE RoleID = ?"), {roleID});
        return rs.Eof() ? QString() : rs.Fields(0).toString();
    } catch (const std::exception& e) {
        Show_Error(e);
        return QString();
    }
}

// The value returned is a role ID, not a role name: feeCommit hands it to Get_RoleName for the
// text. A NULL role comes back as empty text.
QString frmHBPSCaseRate::Get_DoctorPHICRole(const QString& doctorID)
{
    try {
        const RecordSet rs = db().open(QStringLiteral("SELECT ISNULL(PHICRole, '') AS PHICRole FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"),
                                       {doctorID});
        return rs.Eof() ? QString() : rs.Fields(0).toString();
    } catch (const std::exception& e) {
        Show_Error(e);
        return QString();
    }
}

// The role of menu item Index goes to the current doctor of the fee grid.
void frmHBPSCaseRate::mnuRoles_Click(int Index)
{
    // Index is the place of the item in the menu, as numbered by Load_RoleList; a number outside
    // the menu is ignored.
    const QList<QAction*> items = mnuDocClass->actions();
    if (Index < 0 || Index >= items.size())
        return;
    if (!cmdSend->isEnabled()) {
        MsgBox(QStringLiteral("Sorry, discharge order was already sent. You can no longer modify the data."), vbCritical, kNotification);
        return;
    }
    const QString role = items.at(Index)->text();
    setRowTextColour(mshflxPF, mshflxPF->Row(), oleColour(Get_RoleColor(role)));
    mshflxPF->setTextMatrix(mshflxPF->Row(), pfRole, role.toUpper());
}

void frmHBPSCaseRate::mshflxPF_Click()
{
    flxDx_Click(kindOthers);
}

void frmHBPSCaseRate::flxCaseRate1Dr_Click()
{
    flxDx_Click(kindCaseRate1);
}

void frmHBPSCaseRate::flxCaseRate2Dr_Click()
{
    flxDx_Click(kindCaseRate2);
}

void frmHBPSCaseRate::mshflxPF_Scroll()
{
    // The editor lies over a cell, so it is closed when the rows move under it. A typed fee is
    // kept.
    Close_FeeEditor(kindOthers);
}

void frmHBPSCaseRate::flxCaseRate1Dr_Scroll()
{
    Close_FeeEditor(kindCaseRate1);
}

void frmHBPSCaseRate::flxCaseRate2Dr_Scroll()
{
    Close_FeeEditor(kindCaseRate2);
}

void frmHBPSCaseRate::Close_FeeEditor(int kind)
{
    // feeCommit and feeCommitted read this flag through leavingFeeEditor, so it must be up while
    // commit() runs; otherwise the close would be taken as Enter, with a doctor search and a move
    // to the next cell.
    m_closingFeeEditors = true;
    m_pfEntry[kind - 1]->commit();
    m_closingFeeEditors = false;
}

void frmHBPSCaseRate::Load_RoleList()
{
    try {
        // The query runs before the menu is cleared, so a failed one leaves the old menu in place.
        // Clearing matters for the numbering too: leftover items would shift the positions
        // mnuRoles_Click relies on.
        const RecordSet rs = db().open(QStringLiteral("SELECT Role FROM STATION..tbPHICDxRole WHERE Status = 'Y' ORDER BY Role"));
        mnuDocClass->clear();
        int n = 0;
        for (RecordSet r = rs; !r.Eof(); r.MoveNext(), ++n) {
            const QString role = r.Fields(0).toString();
            QAction* item = mnuDocClass->addAction(role);
            item->setObjectName(QStringLiteral("mnuRoles_%1").arg(n));
            // n is captured by value, as each item must keep its own number after the loop has
            // moved on.
            connect(item, &QAction::triggered, this, [this, n] { mnuRoles_Click(n); });
            // The labels are a colour key for the roles. Roles beyond the number of labels appear
            // in the menu only.
            if (n < lblRoles.size() && lblRoles[n]) {
                lblRoles[n]->setText(role);
                QPalette p = lblRoles[n]->palette();
                p.setColor(QPalette::WindowText, oleColour(Get_RoleColor(role)));
                lblRoles[n]->setPalette(p);
                lblRoles[n]->show();
            }
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmHBPSCaseRate::cmdResetDoctors_Click()
{
    if (!gHBPSFeeGrids)
        return;
    // Billing reads the fees of a sent order; only a revoke takes them back.
    if (orderSent()) {
        MsgBox(QStringLiteral("Sorry, discharge order was already sent. You can no longer modify the data."), vbCritical, kNotification);
        return;
    }
    if (MsgBox(QStringLiteral("Previous changes on list of professional fees will be deleted."), vbYesNo + vbQuestion,
               QStringLiteral("Confirmation"))
        != vbYes)
        return;
    try {
        // Billing may have the order by now: the fees go only while the
        // order stands where the window found it.
        std::optional<QString> refused;
        {
            Transaction t;
            refused = dischargestatus::changed(strDcrStatus, dischargestatus::locked(m_idNum));
            if (refused) {
                t.rollback();
            } else {
                // The delete and its log entry share the transaction, so the fees do not go
                // without a record of who reset them.
                db().execute(QStringLiteral("DELETE FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ?"), {m_idNum});
                db().execute(QStringLiteral("INSERT INTO STATION..TBSTATIONLOGS (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                                            "VALUES (?, GETDATE(), 'Reset doctors', ?, HOST_NAME(), ?)"),
                             {m_idNum, gCurrentUser ? gCurrentUser->EmployeeCode() : QString(), gStationID.toString()});
                t.commit();
            }
        }
        // The message waits until the transaction's block has ended, so that no lock is held while
        // the user reads it.
        if (refused) {
            MsgBox(*refused, vbExclamation, kNotification);
            return;
        }
        // Cancelled, not committed, so text still in an editor is not written into the lists being
        // reset.
        for (CellEditor* e : {txtEntry(), txtCase1Dr(), txtCase2Dr()})
            e->cancel();
        layOthersGrid();
        // With the saved rows gone, this builds the list again from the patient's record.
        Load_ProfessionalFees();
        MsgBox(QStringLiteral("Successfully reset list of professional fees."), vbInformation, kNotification);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Enter in the other doctors' fee editor picks the doctor or takes the fee
// (feeCommit).
void frmHBPSCaseRate::txtEntry_KeyDown(int keyCode)
{
    if (keyCode == 13)
        txtEntry()->commit();
}

void frmHBPSCaseRate::txtEntry_KeyUp()
{
    // 1, 2 and 3 stand for the other doctors, case rate 1 and case rate 2, the same numbers as the
    // kinds.
    Apply_FeeEdit(1);
}

void frmHBPSCaseRate::txtCase1Dr_KeyUp()
{
    Apply_FeeEdit(2);
}

void frmHBPSCaseRate::txtCase2Dr_KeyUp()
{
    Apply_FeeEdit(3);
}

// Runs after each key while the editor is open: name and amount are written through to the grid as
// typed, before Enter. A typed code is not, since it counts only once feeCommit has found its
// doctor.
void frmHBPSCaseRate::Apply_FeeEdit(int kind)
{
    CellEditor* editor = m_pfEntry[kind - 1];
    if (!editor || !editor->isEditing())
        return;
    FlexGrid* grid = feeGrid(kind);
    QLineEdit* box = editor->lineEdit();
    const int row = editor->row();
    const int col = editor->col();
    if (col > pfDoctorID) {
        const QString shown = Format_Fee(box->text());
        // The box is set only when formatting changed the text; the cursor then goes to the end
        // below.
        if (shown != box->text())
            box->setText(shown);
        grid->setTextMatrix(row, col, shown);
    }
    box->end(false);
    // Once the code differs from the cell, the row is emptied so that the old name and fee do not
    // stand beside a new code. With "123" in the cell, deleting the 3 clears all three cells, and
    // leaving without Enter then keeps the row empty.
    if (col == pfDoctorID && grid->TextMatrix(row, pfDoctorID) != box->text())
        for (int c = pfDoctorID; c <= pfAmount; ++c)
            grid->setTextMatrix(row, c, QString());
}

// The fee grid's editor: the amount takes digits, the rest goes in capitals.
void frmHBPSCaseRate::txtEntry_KeyPress(int& KeyAscii)
{
    Filter_UpperCaseKey(KeyAscii, mshflxPF);
}

// The diagnosis editor: every letter goes in capitals.
void frmHBPSCaseRate::txtDiagEntry_KeyPress(int& KeyAscii)
{
    if (gKeyFilter)
        gKeyFilter->AllUppers(KeyAscii);
    else if (KeyAscii > 0 && KeyAscii < 0x10000)
        KeyAscii = QChar(char16_t(KeyAscii)).toUpper().unicode();
}

int frmHBPSCaseRate::Filter_UpperCaseKey(int& KeyAscii, const FlexGrid* grid) const
{
    // The grid's current column decides, not the editor's. KeyAscii is changed in place, so the
    // capitals step works on what the digit filter left; the return value is the same number.
    if (grid->Col() == pfAmount)
        Digits_KeyPress(KeyAscii);
    txtDiagEntry_KeyPress(KeyAscii);
    return KeyAscii;
}
