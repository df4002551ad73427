/*
 * Lists the laboratory examinations requested for one admission at the current station and prints
 * the request form for the print group of the selected row. Loading the window fills the grid
 * through the same stored procedure that printing later calls again, this time narrowed to one
 * group. Choosing to print first asks the user to validate themselves, and the name returned marks
 * the rows written to the form table. The rows are committed before the report is opened. SetIDNum
 * and PxName must be set before the window loads, because the query and the title use them.
 */
#include "examrequests/frmReprintLabForm.h"

#include "components/clsPatientSearch.h"
#include "examrequests/modPostedLabForm.h"
#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modLookups.h"
#include "shared/modReports.h"

#include <QDialog>

namespace {

// Columns of the list; 8 to 10 are hidden keys.
enum { Code = 1,
       Description,
       RequestDate,
       RequestedBy,
       Section,
       Type,
       Specimen,
       RequestNum,
       PrintGroup,
       Chargeslip,
       Remarks,
       // One past the last column, so 12 with the blank column 0 counted. The header and width
       // arrays are sized by it and must keep the order of this enum.
       Columns };

QString cell(const RecordSet& rs, const char* field)
{
    return rs.Fields(QString::fromLatin1(field)).toString();
}

// A null date becomes an empty string, so the stored procedure receives blank text in that case.
QString formDate(const Field& f)
{
    return f.isNull() ? QString() : f.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

} // namespace

QWidget* frmReprintLabForm::createWindow()
{
    return new QDialog;
}

void frmReprintLabForm::buildControls(QWidget* window)
{
    const LabListControls controls = Build_LabListWindow(window, QStringLiteral("List of Requested Laboratory Exams"), this,
                                                         [this](int index) { Guarded([&] { cmdOption_Click(index); }); });
    mshflexLabList = controls.list;
    cmdOption[0] = controls.option[0];
    cmdOption[1] = controls.option[1];
}

// Leaves the header and one blank row, which Form_Load starts to fill at row 1. A width of 0 hides
// the key columns, yet their text stays readable for printing.
void frmReprintLabForm::Setup_LabList()
{
    FlexGrid& g = *mshflexLabList;
    g.Clear();
    g.setCols(Columns);
    g.setRows(2);
    const char* const headers[Columns] = {"", "Code", "Description", "Request Date", "Requested By", "Section", "Type", "Specimen",
                                          "", "", "", "Remarks"};
    const int widths[Columns] = {0, 800, 4000, 2000, 2000, 2000, 800, 1000, 0, 0, 0, 2000};
    for (int c = 0; c < Columns; ++c) {
        g.setTextMatrix(0, c, QString::fromLatin1(headers[c]));
        g.setColWidth(c, widths[c]);
    }
}

void frmReprintLabForm::Form_Load()
{
    Setup_LabList();
    FlexGrid& g = *mshflexLabList;
    try {
        // The empty group and "0" ask for the list; Print_LabRequestForm passes a group and "1"
        // instead.
        RecordSet rs = db().call(QStringLiteral("STATION..Get_LaboratoryRequests"),
                                 {SetIDNum, gStationID.toString(), QString(), QStringLiteral("0")});
        g.setEnabled(!rs.Eof());
        g.beginFill();
        int row = 1;
        for (; !rs.Eof(); rs.MoveNext()) {
            g.setTextMatrix(row, Code, cell(rs, "Code"));
            g.setTextMatrix(row, Description, cell(rs, "Description"));
            g.setTextMatrix(row, RequestDate, cell(rs, "Requestdate"));
            g.setTextMatrix(row, RequestedBy, cell(rs, "RequestedBy"));
            g.setTextMatrix(row, Section, cell(rs, "Section"));
            g.setTextMatrix(row, Type, cell(rs, "Type").trimmed() == QLatin1String("Y") ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"));
            g.setTextMatrix(row, Specimen, cell(rs, "Specimen"));
            g.setTextMatrix(row, RequestNum, cell(rs, "RequestNum"));
            g.setTextMatrix(row, PrintGroup, cell(rs, "PrintGroup"));
            g.setTextMatrix(row, Chargeslip, cell(rs, "Chargeslip"));
            g.setTextMatrix(row, Remarks, cell(rs, "Remarks"));
            // Adds the next blank row after each record, so the grid ends with one empty row.
            // Three examinations fill rows 1 to 3 and leave row 4 blank.
            g.AddItem(QString());
            ++row;
        }
        if (row > 1)
            for (int c = Code; c < Columns; ++c)
                g.setColAlignment(c, flexAlignLeftCenter);
        g.endFill();
        g.fitColumns({0, RequestNum, PrintGroup, Chargeslip});
        // Selects the trailing blank row, so nothing counts as chosen until the user picks an
        // examination. cmdOption_Click relies on this when it tests for an empty Code.
        g.setRow(g.Rows() - 1);
        window()->setWindowTitle(QStringLiteral("List of Requested Laboratory Exams - ") + PxName);
    } catch (const std::exception& e) {
        g.endFill();
        MsgBox(QString::fromUtf8(e.what()) + QStringLiteral("\r\n\r\nPlease notify your IT Department."), vbCritical, QStringLiteral("Warning"));
    }
}

void frmReprintLabForm::cmdOption_Click(int index)
{
    if (index == 1) {
        Unload();
        return;
    }
    FlexGrid& g = *mshflexLabList;
    if (g.TextMatrix(g.Row(), Code).isEmpty()) {
        MsgBox(QStringLiteral("No laboratory exams was selected."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    // An empty result means no validated user, and nothing is written or printed.
    m_signer = form<frmTransaction_UserValidation>().Validate();
    if (m_signer.isEmpty())
        return;
    Print_LabRequestForm();
}

void frmReprintLabForm::Print_LabRequestForm()
{
    FlexGrid& g = *mshflexLabList;
    const int current = g.Row();
    const QString group = g.TextMatrix(current, PrintGroup).trimmed();
    // Fetches the examinations of the selected row's print group, so one selected row can print
    // several examinations.
    RecordSet rs = db().call(QStringLiteral("STATION..Get_LaboratoryRequests"), {SetIDNum, gStationID.toString(), group, QStringLiteral("1")});
    if (rs.Eof())
        return;
    const QString user = m_signer;
    // Type and the two statuses come from the first record, read before the loop below moves on.
    // The status call has to precede Open_Report, whose values include gTransplantStatus and
    // gDialysisStatus.
    const QString type = cell(rs, "Type");
    Set_TransplantDialysisStatus(cell(rs, "TRANSPLANT"), cell(rs, "DIALYSIS"));
    // The admission the window was handed, read by its number: whole, and
    // the same whatever the shared search was last pointed at.
    QString account, doctor, accommodation;
    clsPatientSearch own;
    QString idNum = SetIDNum.trimmed();
    // If the admission is not validated, the three values stay empty and the form is still
    // printed.
    if (own.ValidateAdmission(idNum)) {
        account = own.PatientMaster().Account.AccountNumber.trimmed();
        doctor = own.Admission().AttendingDoctor1.Code;
        accommodation = own.Admission().Room.Accomodation.Description;
    }
    // The form rows are replaced as a whole: a failure part way leaves the
    // user's previous form as it was.
    QString section;
    {
        Transaction t(db());
        db().call(QStringLiteral("LABORATORY..Lab_CleanUp_tbLabRequestForm"), {user});
        for (; !rs.Eof(); rs.MoveNext()) {
            // Overwritten on each pass, so the report receives the section of the last record in
            // the group.
            section = cell(rs, "SectionID");
            db().call(QStringLiteral("LABORATORY..Lab_SaveRequestForm"),
                      {QStringLiteral("NS"), cell(rs, "Code"), cell(rs, "SpecimenID"), user, section, cell(rs, "ProcessBy"), type, account,
                       cell(rs, "RequestNum"), doctor, formDate(rs.Fields(QStringLiteral("Requestdate"))), user});
        }
        t.commit();
    }
    // The charge slip comes from the selected grid row, while the priority comes from the first
    // record: "Y" gives STAT, anything else ROUTINE.
    Open_Report(Report_Path(QStringLiteral("LabRequestForm.RPT")),
                {gHospitalAddress, gHospitalPhone, gHospNum, SetIDNum, PxName, QString(), QString(), QString(), accommodation,
                 g.TextMatrix(current, Chargeslip).trimmed(), QString(),
                 type.trimmed() == QLatin1String("Y") ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"), gTransplantStatus, gDialysisStatus,
                 gRequestingDoctorName, QStringLiteral("In-Patient"), user, section, QStringLiteral("D")});
    Show_Report(false, QStringLiteral("REPRINT LABORATORY REQUEST FORM"), false, true, false);
}
