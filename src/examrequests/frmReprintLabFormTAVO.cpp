/*
 * Lists the posted laboratory examinations of the chart's current admission and reprints the
 * request form for the charge slip of the selected row. The grid is filled once on loading.
 * Printing then runs in two steps: the form rows are rebuilt for the slip and user, and the report
 * is opened with the priority and section that the rebuild handed back. Each step catches its own
 * errors, but only a failed rebuild closes the window.
 */
#include "examrequests/frmReprintLabFormTAVO.h"

#include "components/clsCurrentuser.h"
#include "examrequests/modExamChart.h"
#include "examrequests/modPostedLabForm.h"
#include "platform/db/connection.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QDateTime>
#include <QDialog>

namespace {

// Columns of the list, in the order of the list query's result.
enum { Code = 1,
       Description,
       ChargeSlip,
       ChargeDate,
       Section,
       Type,
       Specimen,
       Dialysis,
       Transplant,
       RequestNum,
       Nurse,
       CNurse,
       Columns };

// Field names by column number, so this array, the enum, the heading string and the widths must
// change together. Entry 0 is blank because the fill loop starts at Code.
const char* const kFields[Columns] = {"", "Code", "Description", "ChargeSlip", "CHARGE DATE", "Section", "Type",
                                      "Specimen", "DIALYSIS", "TRANSPLANT", "RequestNum", "NURSE", "CNURSE"};

QString cellText(const Field& f)
{
    if (f.isNull())
        return QString();
    // Decides by the type of the stored value, not by the column, so a date delivered as text is
    // shown unchanged.
    if (f.Value().typeId() == QMetaType::QDateTime)
        return f.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    return f.toString();
}

QString userKey()
{
    // Gives an empty key when there is no current user.
    return gCurrentUser ? gCurrentUser->EmployeeCode() : QString();
}

} // namespace

QWidget* frmReprintLabFormTAVO::createWindow()
{
    return new QDialog;
}

void frmReprintLabFormTAVO::buildControls(QWidget* window)
{
    const LabListControls controls = Build_LabListWindow(window, QStringLiteral("List of Posted Laboratory Exams"), this,
                                                         [this](int index) { cmdOption_Click(index); });
    mshflexLabList = controls.list;
    cmdOption[0] = controls.option[0];
    cmdOption[1] = controls.option[1];
}

void frmReprintLabFormTAVO::Form_Load()
{
    FlexGrid& g = *mshflexLabList;
    g.Clear();
    g.setFormatString(QStringLiteral(" |<CODE |<DESCRIPTION                 |<CHARGE SLIP|<CHARGE DATE/TIME    |<SECTION|<TYPE   "
                                     "|<SPECIMEN|<DIALYSIS|<TRANSPLANT|<REQUESTNUM|<NURSE                    |<CNURSE"));
    g.setCols(Columns);
    g.setRows(2);
    const int widths[Columns] = {0, 800, 3000, 800, 2500, 800, 800, 800, 800, 800, 800, 2500, 800};
    for (int c = 0; c < Columns; ++c)
        g.setColWidth(c, widths[c]);
    try {
        RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted"),
                                 {examchart::admissionNumber(), gStationID.toString(), QString(), QStringLiteral("0")});
        g.setEnabled(!rs.Eof());
        g.beginFill();
        for (int row = 1; !rs.Eof(); rs.MoveNext(), ++row) {
            // Row 1 already exists after setRows(2), so a row is added only from the second record
            // on. Three examinations give four rows with the header, and no blank row is left at
            // the end.
            if (row >= g.Rows())
                g.AddItem(QString());
            for (int c = Code; c < Columns; ++c)
                g.setTextMatrix(row, c, cellText(rs.Fields(QString::fromLatin1(kFields[c]))));
        }
        g.endFill();
        g.fitColumns({0});
        // Selects the first examination, so the reprint button has a row to work on without a
        // click. With no records this is the blank row of a disabled grid.
        g.setRow(1);
    } catch (const std::exception& e) {
        g.endFill();
        Show_Error(e);
        Unload();
    }
}

void frmReprintLabFormTAVO::cmdOption_Click(int index)
{
    if (index != 0) {
        Unload();
        return;
    }
    Print_LabRequestForm();
}

void frmReprintLabFormTAVO::Print_LabRequestForm()
{
    FlexGrid& g = *mshflexLabList;
    const QString slip = g.TextMatrix(g.Row(), ChargeSlip).trimmed();
    const QString user = userKey();
    PostedLabForm posted;
    try {
        // A false result ends the reprint without a message and leaves the window open. On
        // success, posted holds the priority and section the report needs.
        if (!Rebuild_PostedLabForm(examchart::admissionNumber(), slip, user, posted))
            return;
    } catch (const std::exception& e) {
        // The rows stay as they were; the list is not to be trusted further.
        Show_Error(e);
        Unload();
        return;
    }
    Show_LabRequestForm(posted.priority, posted.section, slip, user);
}

void frmReprintLabFormTAVO::Show_LabRequestForm(const QString& priority, const QString& section, const QString& chargeSlip,
                                                const QString& user)
{
    try {
        Open_Report(Report_Path(QStringLiteral("LabRequestForm_Reprint.RPT")),
                    PostedLabForm_Values(chargeSlip, PostedLabForm{priority, section}, user));
        // Taken after Open_Report and before Show_Report, while gReport refers to the report just
        // opened.
        m_printed = gReport;
        Show_Report(false, QStringLiteral("REPRINT LABORATORY REQUEST FORM"), true, false, false);
    } catch (const std::exception& e) {
        // An error here is only shown; the list stays open, so the user can try again.
        Show_Error(e);
    }
}
