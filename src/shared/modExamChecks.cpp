/*
 * Answers the questions asked before an examination or item enters an order grid, and keeps the
 * profile grid and order grid consistent with each other. Many checks run a query and read an
 * empty result as "nothing stands in the way"; those that find an obstacle show the message
 * themselves and return true. The grid routines treat row 0 as the heading and keep at least one
 * data row, so an empty grid is one whose single data row is blank in column 1. Get_ProfileList
 * and Append_Profiles fill that blank row first, and the removal routines blank it again instead
 * of deleting it. Some checks catch database errors and return a fixed answer, while the others
 * let them reach the caller.
 */
#include "shared/modExamChecks.h"
#include "platform/ui/guard.h"
#include "shared/windowlinks.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"
#include "shared/clsSettings.h"
#include "shared/modCommon.h"
#include "shared/modLookups.h"

#include <QListWidget>

using vb::Trim;

namespace {

const QString kMessageTitle = QStringLiteral("Message ");
const QString kNotification = QStringLiteral("Notification");

// A date-time column shown the way the workstation writes dates and times.
QString asText(const Field& f)
{
    return vb::CStr(f.Value());
}

// True means the user declined the repeat, so the line must not be added. Without a row nothing is
// asked and the answer is false. The trimmed code may be an examination or an item; the two public
// callers differ only in the lead of the question.
bool askPosted(const QString& IdNum, const QString& code, const QString& DeptCode, const QString& lead)
{
    RecordSet rs = db().call(QStringLiteral("STATION..Nurse_CheckExam_Posted"), {Trim(IdNum), Trim(code), Trim(DeptCode)});
    if (rs.Eof())
        return false;
    const QString prompt = lead + Trim(asText(rs.Fields(QStringLiteral("ProcessDate")))) + QStringLiteral("! Do you wish to REPEAT it ?");
    return MsgBox(prompt, vbYesNo | vbCritical, kMessageTitle) == vbNo;
}

// A grid whose only data row has nothing in column 1 holds nothing.
bool isEmptyGrid(const FlexGrid& g)
{
    // Rows counts the heading, so 2 means a single data row.
    return g.Rows() <= 2 && g.TextMatrix(1, 1).isEmpty();
}

// The table and key names become part of the SQL text, because a placeholder cannot stand for a
// name; they must stay literals such as those the three callers below pass. Only the code is
// bound. With Isprocedure 1, Openquantity 1 and MaxQty 5 the result is 5; with Openquantity 0, or
// a Null MaxQty, it is 1. An unknown code also gives 1.
double maxQty(const QString& table, const QString& key, const QString& code)
{
    RecordSet rs = db().open(QStringLiteral("Select Case When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 "
                                            "then ISNULL(MaxQty,1) Else 1 End As MaxQty From ")
                                 + table + QStringLiteral(" Where ") + key + QStringLiteral(" = ?"),
                             {Trim(code)});
    if (rs.Eof())
        return 1;
    return vb::CDbl(rs.Fields(QStringLiteral("MaxQty")).Value());
}

} // namespace

// Unlike the posted checks, this one leaves the user no choice: any row returned blocks the line
// after an OK-only message.
bool Check_ExamStatus(const QString& IdNum, const QString& ExamCode, const QString& DeptCode)
{
    RecordSet rs = db().call(QStringLiteral("STATION..Nurse_CheckExamStatus"), {Trim(IdNum), Trim(ExamCode), Trim(DeptCode)});
    if (rs.Eof())
        return false;
    MsgBox(gExamPendingMsgHead + Trim(asText(rs.Fields(QStringLiteral("Requestdate")))) + gExamPendingMsgTail, vbOKOnly, kMessageTitle);
    return true;
}

bool Check_ExamPosted(const QString& IdNum, const QString& ExamCode, const QString& DeptCode)
{
    return askPosted(IdNum, ExamCode, DeptCode, QStringLiteral("This Request has been PROCCESSED TODAY AT "));
}

bool Check_ItemPosted(const QString& IdNum, const QString& ItemCode, const QString& DeptCode)
{
    return askPosted(IdNum, ItemCode, DeptCode, QStringLiteral("This item has been POSTED TODAY AT "));
}

// There are three outcomes. Several specimens set gMultiSpecimen and return empty texts, none
// gives code "0" and "None", and exactly one gives its own code and description. Each path sets
// both globals and SpecimenCode, so nothing remains from the examination looked up before.
QString Get_LabExamSpecimen(const QString& LabExamID, QString& SpecimenCode)
{
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"), {Trim(LabExamID)});
    if (rs.RecordCount() > 1) {
        // The caller asks the user which one.
        gMultiSpecimen = true;
        gSpecimenCode.clear();
        SpecimenCode.clear();
        return QString();
    }
    gMultiSpecimen = false;
    if (rs.Eof()) {
        gSpecimenCode = QStringLiteral("0");
        SpecimenCode = gSpecimenCode;
        return QStringLiteral("None");
    }
    gSpecimenCode = rs.Fields(QStringLiteral("Code")).toString();
    SpecimenCode = gSpecimenCode;
    return rs.Fields(QStringLiteral("Description")).toString();
}

std::optional<LabStatChoice> Get_LabStatOption(const QString& LabExamID)
{
    // The server's time comes with the same row, so the workstation's clock has no part in the
    // choice.
    RecordSet rs = db().open(QStringLiteral("SELECT isnull(stat,'') AS Stat, GETDATE() AS ServerNow "
                                            "FROM BUILD_FILE..tbcoLabExam WHERE LabexamID = ?"),
                             {LabExamID});
    if (rs.Eof())
        return std::nullopt;
    return Choose_LabStatOption(rs.Fields(QStringLiteral("Stat")).toString(), rs.Fields(QStringLiteral("ServerNow")).toDateTime());
}

// "Y" and "N" fix the option and enable only that one. Any other value, including the empty text
// that replaces a Null, enables both and lets the clock choose the default.
LabStatChoice Choose_LabStatOption(const QString& stat, const QDateTime& serverNow)
{
    if (stat == QLatin1String("Y"))
        return {.stat = true, .enableRoutine = false, .enableStat = true};
    if (stat == QLatin1String("N"))
        return {.stat = false, .enableRoutine = true, .enableStat = false};
    // Saturdays and evenings default to STAT.
    const bool saturday = serverNow.date().dayOfWeek() == Qt::Saturday;
    // The comparison is strict: on a Monday 17:00:00 exactly still defaults to Routine, while
    // 17:00:01 defaults to STAT. A Sunday morning defaults to Routine.
    const bool after5 = serverNow.time() > QTime(17, 0, 0);
    return {.stat = saturday || after5, .enableRoutine = true, .enableStat = true};
}

bool Get_ProfileList(const QString& ProfileID, FlexGrid& grid)
{
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_Get_ProfileList"), {Trim(ProfileID)});
    if (rs.Eof())
        return false;
    for (; !rs.Eof(); rs.MoveNext()) {
        int row = 1;
        // Tested again for each record: the first one fills the blank row of an empty grid, and
        // later ones each get a new row at the end. Rows already in the grid are kept, so several
        // profiles can be gathered by repeated calls.
        if (!grid.TextMatrix(1, 1).isEmpty()) {
            grid.setRows(grid.Rows() + 1);
            row = grid.Rows() - 1;
        }
        grid.setTextMatrix(row, 1, rs.Fields(QStringLiteral("ExamID")).toString());
        grid.setTextMatrix(row, 2, rs.Fields(QStringLiteral("ExamName")).toString());
        grid.setTextMatrix(row, 3, rs.Fields(QStringLiteral("ProfileID")).toString());
        grid.setTextMatrix(row, 4, rs.Fields(QStringLiteral("ProfileName")).toString());
    }
    return true;
}

// Stops at the first match, so the user sees one message even when several ordered examinations
// belong to the profile.
bool Check_ExamInProfile(const FlexGrid& profileGrid, const FlexGrid& orderGrid, int codeColumn)
{
    for (int i = 1; i < orderGrid.Rows(); ++i) {
        const QString code = Trim(orderGrid.TextMatrix(i, codeColumn));
        // Without this skip, a blank order line would match the blank row of an empty profile
        // grid.
        if (code.isEmpty())
            continue; // a blank line is not an examination
        for (int j = 1; j < profileGrid.Rows(); ++j) {
            if (code == Trim(profileGrid.TextMatrix(j, 1))) {
                MsgBox(QStringLiteral("The Exam ") + Trim(profileGrid.TextMatrix(j, 2))
                           + QStringLiteral(" in the ORDER LIST is included in this Profile(") + Trim(profileGrid.TextMatrix(j, 4))
                           + QStringLiteral(")"),
                       vbExclamation, kNotification);
                return true;
            }
        }
    }
    return false;
}

// Deleting a row shifts those below it, so the scan starts over after each deletion. With orders
// A, B, C and a profile of A and C, the first pass deletes A, the second passes B and deletes C,
// and the third finds nothing and ends with B left.
void Remove_ProfileExams(const FlexGrid& profileGrid, FlexGrid& orderGrid, int codeColumn)
{
    bool restart = true;
    while (restart) {
        restart = false;
        for (int i = 1; i < orderGrid.Rows() && !restart; ++i) {
            if (isEmptyGrid(orderGrid))
                continue;
            for (int j = 1; j < profileGrid.Rows(); ++j) {
                if (Trim(orderGrid.TextMatrix(i, codeColumn)) != Trim(profileGrid.TextMatrix(j, 1)))
                    continue;
                // This has to come before the row is deleted or blanked, because the list position
                // and its text are read from columns 11 and 10 of that row. Only grids with the
                // code in column 2 are treated this way.
                if (codeColumn == 2 && !orderGrid.TextMatrix(i, 11).isEmpty()) {
                    // The examination goes back to the chart's laboratory list.
                    const int position = vb::CInt(orderGrid.TextMatrix(i, 11));
                    chartLink().load();
                    chartLink().returnToLaboratoryList(position, orderGrid.TextMatrix(i, 10));
                }
                if (orderGrid.Rows() > 2 || orderGrid.TextMatrix(1, 1).isEmpty()) {
                    orderGrid.RemoveItem(i);
                    restart = true;
                    break;
                }
                // The only data row left is blanked, not deleted. Grids with more than 12 columns
                // are cleared up to column 15, others up to 11, and the loop also stops at the
                // grid's last column: with 14 columns it ends at 13.
                const int last = orderGrid.Cols() > 12 ? 15 : 11;
                for (int c = 1; c <= last && c < orderGrid.Cols(); ++c)
                    orderGrid.setTextMatrix(1, c, QString());
            }
        }
    }
}

// ExamID is compared as given, while the grid's code is trimmed, so the caller must pass it
// without surrounding blanks.
bool Check_ProfileExam(const QString& ExamID, const FlexGrid& profileGrid)
{
    for (int j = 1; j < profileGrid.Rows(); ++j) {
        if (ExamID == Trim(profileGrid.TextMatrix(j, 1))) {
            MsgBox(QStringLiteral("This Exam ") + Trim(profileGrid.TextMatrix(j, 2)) + QStringLiteral(" is included in this Profile(")
                       + Trim(profileGrid.TextMatrix(j, 4)) + QStringLiteral(")"),
                   vbExclamation, kNotification);
            return true;
        }
    }
    return false;
}

// Removes every row of one profile, matched on column 3, by the same restart after each deletion
// as Remove_ProfileExams. A last remaining row has columns 1 to 4 blanked, which makes the grid
// count as empty.
void Remove_GridExam(const QString& ProfileID, FlexGrid& profileGrid)
{
    const QString profile = Trim(ProfileID);
    bool restart = true;
    while (restart) {
        restart = false;
        for (int i = 1; i < profileGrid.Rows(); ++i) {
            if (isEmptyGrid(profileGrid))
                continue;
            if (profile != Trim(profileGrid.TextMatrix(i, 3)))
                continue;
            if (profileGrid.Rows() > 2 || profileGrid.TextMatrix(1, 1).isEmpty()) {
                profileGrid.RemoveItem(i);
                restart = true;
                break;
            }
            for (int c = 1; c <= 4 && c < profileGrid.Cols(); ++c)
                profileGrid.setTextMatrix(1, c, QString());
        }
    }
}

bool Check_RequestStatus(const QString& RequestNum)
{
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_Check_Request"), {Trim(RequestNum)});
    if (rs.Eof())
        return false;
    const QString station = rs.Fields(QStringLiteral("StationID")).toString();
    // The station is compared before the status, so a request from another station is refused
    // whatever state it is in.
    if (Trim(station) != Trim(gStationID.toString())) {
        MsgBox(QStringLiteral("You can't revoked item(s)/exam(s) requested from station: ") + station, vbInformation, kNotification);
        return true;
    }
    const QString status = rs.Fields(QStringLiteral("RecordStatus")).toString();
    const QString when = QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM");
    // "R" and "X" refuse the revocation and name who acted and when. Any other status falls
    // through to false, as does a request the procedure returns no row for.
    if (status == QLatin1String("R")) {
        MsgBox(QStringLiteral("Item(s)/exam(s) requested has been revoked By: ") + rs.Fields(QStringLiteral("RevokeBy")).toString()
                   + QStringLiteral(" at ") + vb::Format(rs.Fields(QStringLiteral("RevokeDate")).Value(), when),
               vbInformation, kNotification);
        return true;
    }
    if (status == QLatin1String("X")) {
        MsgBox(QStringLiteral("Item(s)/exam(s) requested has been processed By: ") + rs.Fields(QStringLiteral("ProcessBy")).toString()
                   + QStringLiteral(" at ") + vb::Format(rs.Fields(QStringLiteral("ProcessDate")).Value(), when),
               vbInformation, kNotification);
        return true;
    }
    return false;
}

double Get_LabMaxQty(const QString& LabExamID)
{
    return maxQty(QStringLiteral("BUILD_FILE..tbCoLabExam"), QStringLiteral("LabexamID"), LabExamID);
}

double Get_XrayMaxQty(const QString& XrayExamID)
{
    return maxQty(QStringLiteral("BUILD_FILE..tbCoXrayExam"), QStringLiteral("XrayexamID"), XrayExamID);
}

double Get_UltraMaxQty(const QString& UltraExamID)
{
    return maxQty(QStringLiteral("BUILD_FILE..tbCoultraExam"), QStringLiteral("UltraexamID"), UltraExamID);
}

// When decimal quantities are allowed, the text is not looked at and the answer is true. Otherwise
// only the characters 0 to 9 pass, so "1.5" and "-1" fail, while an empty text passes because the
// loop has nothing to reject.
bool Check_QtyDigits(const QString& quantity)
{
    if (gSettings->AllowDecimalQty())
        return true;
    for (const QChar ch : quantity) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool Check_CommunicationInclude(const QString& RequestNum)
{
    try {
        RecordSet rs = db().open(QStringLiteral("select 1 from station..tbNurseCommunicationFile "
                                                "where requestnum = ? and isnull(toinclude,0) = 1"),
                                 {RequestNum});
        return !rs.Eof();
    } catch (...) {
        // A failure here is logged without a message and counts as not included.
        LogDroppedFailure("checking the request's communication file");
        return false;
    }
}

bool Check_NotAdministeredMeds(const QString& IdNum, const QString& ItemID, int Flag)
{
    try {
        RecordSet rs = db().call(QStringLiteral("STATION..Check_NotAdministeredMeds"), {IdNum, ItemID, QString::number(Flag)});
        // Only the first row is read, and a Null in Unused converts to 0, so it counts as nothing
        // unused. A failure is shown and also answers false.
        return !rs.Eof() && rs.Fields(QStringLiteral("Unused")).toDouble() > 0;
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

QString Get_LabSection(const QString& LabExamID)
{
    RecordSet rs = db().open(QStringLiteral("Select isnull(LabSectionID,'') LabSectionID from Build_File..tbcoLabExam where LabExamID = ?"),
                             {LabExamID});
    // An examination that is not in the table and one without a section both give an empty text.
    return rs.Eof() ? QString() : Trim(rs.Fields(QStringLiteral("LabSectionID")).toString());
}

bool Check_ZPackageItem(const QString& ItemID)
{
    try {
        RecordSet rs = db().open(QStringLiteral("select 1 from capd..tbcapdware_Invent "
                                                "where TransType = 'ZPACKAGE AND CASERATE' and ItemID = ?"),
                                 {ItemID});
        return !rs.Eof();
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

// Here the default is true: only a row whose isFixRate differs from "Y" gives false. No row, or a
// failure after its message, leaves the examination at fixed rate, the reverse of the neighbouring
// checks.
bool Check_ExamFixedRate(const QString& DeptCode, const QString& ExamCode)
{
    try {
        RecordSet rs = db().call(QStringLiteral("Build_File..fn_isExamFixedRate"), {DeptCode, ExamCode});
        if (!rs.Eof() && rs.Fields(QStringLiteral("isFixRate")).toString() != QLatin1String("Y"))
            return false;
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    return true;
}

bool Check_PNF(const QString& ItemID)
{
    try {
        RecordSet rs = db().call(QStringLiteral("Station..CheckIfPNF"), {ItemID});
        // The row's content does not matter; its presence is the answer.
        return !rs.Eof();
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

// The two grids must be different objects. from.Rows() is read again on each pass, so appending a
// filled grid to itself would add a row every time and never end.
void Append_Profiles(FlexGrid& to, const FlexGrid& from)
{
    for (int r = 1; r < from.Rows(); ++r) {
        int target = 1;
        // Only the first copied row can land in an empty first row; once column 1 there is filled,
        // each further row is added at the end.
        if (!to.TextMatrix(1, 1).isEmpty()) {
            to.AddItem(QString());
            target = to.Rows() - 1;
        }
        for (int c = 1; c <= 4; ++c)
            to.setTextMatrix(target, c, from.TextMatrix(r, c));
    }
}
