// The laboratory page of the chart's results: the admission's results
// coloured by section, opened in the laboratory result viewer.
#include "results/pgChartResults.h"

#include "components/clsCurrentuser.h"
#include "components/clsRequest.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "results/boundlist.h"
#include "results/clsLaboratoryTabularFormat.h"
#include "results/frmSelectLabExam.h"
#include "platform/ui/msgbox.h"
#include "shared/clientprofile.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/frmReport.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Column 0 stays blank, and the other six headings stand in the order of kLabFields. The page
// reads the grid by position: column 1 as the request number, 5 as the section that picks the
// row's colour, 6 as the charge slip. Moving a heading means moving its field, its width and those
// reads as well.
const QString kLabFormat = QStringLiteral(
    " |<Request No.|<Result Date/Time  |<Exam. Code  |<Exam. Name               |<Section Name             |<Reference");
// Entry c - 1 belongs to grid column c, since column 0 gets its own width in Get_LabResults.
const int kLabWidths[] = {1000, 2000, 1000, 4000, 2000, 1000};
const char* const kLabFields[] = {"RequestNum", "Resultdate", "LabExamID", "LabExam", "SectionName", "Reference"};

} // namespace

// The name is trimmed but must otherwise match exactly, capitals included: " HEMATOLOGY " gives
// (255, 128, 128), while "Hematology" finds nothing. A miss returns a default-constructed QColor,
// which is invalid, so callers test isValid() before painting.
QColor pgChartResults::SectionColor(const QString& sectionName)
{
    // Static, so the table is built on the first call only; Get_LabResults asks for a colour once
    // per result row.
    static const QHash<QString, QColor> colours{
        {QStringLiteral("BLOOD CHEMISTRY"), QColor(255, 192, 192)}, {QStringLiteral("HEMATOLOGY"), QColor(255, 128, 128)}, {QStringLiteral("SEROLOGY"), QColor(255, 128, 0)}, {QStringLiteral("HISTOPATHOLOGY"), QColor(255, 255, 128)}, {QStringLiteral("MICBIOLOGY"), QColor(128, 255, 128)}, {QStringLiteral("BLOOD BANK"), QColor(128, 255, 255)}, {QStringLiteral("VIROLOGY"), QColor(128, 128, 255)}, {QStringLiteral("CLINICAL MICROSCOPY"), QColor(255, 128, 255)}};
    return colours.value(sectionName.trimmed());
}

// Needs tabSSTab2 to hold its page 3 already, with a layout set. Both grids go into the same
// layout with equal stretch, and as a hidden widget takes no room, the visible one fills the
// space.
void pgChartResults::buildLabPage()
{
    QWidget* page = tabSSTab2->widget(3);
    // The cast is unchecked, so whoever creates the page must give it a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    mshflexLab = new FlexGrid(page);
    mshflexLab->setObjectName(QStringLiteral("mshflexLab"));
    layout->addWidget(mshflexLab, 1);
    mshflexLabTabular = new FlexGrid(page);
    mshflexLabTabular->setObjectName(QStringLiteral("mshflexLabTabular"));
    // Hidden explicitly because cmdTabular_Click reads this flag to know which of the two grids is
    // showing.
    mshflexLabTabular->hide();
    layout->addWidget(mshflexLabTabular, 1);
    auto* row = new QHBoxLayout;
    cmdTabular = new QPushButton(QStringLiteral("View Tabular Format"), page);
    cmdTabular->setObjectName(QStringLiteral("cmdTabular"));
    cmdTabular->setEnabled(false);
    row->addWidget(cmdTabular);
    connect(cmdTabular, &QPushButton::clicked, this, &pgChartResults::cmdTabular_Click);
    cmdPrintTab = new QPushButton(QStringLiteral("Print Tabular Format"), page);
    cmdPrintTab->setObjectName(QStringLiteral("cmdPrintTab"));
    row->addWidget(cmdPrintTab);
    connect(cmdPrintTab, &QPushButton::clicked, this, &pgChartResults::cmdPrintTab_Click);
    row->addStretch();
    cmdExitResultL1 = new QPushButton(QStringLiteral("Refresh"), page);
    cmdExitResultL1->setObjectName(QStringLiteral("cmdExitResultL_1"));
    row->addWidget(cmdExitResultL1);
    const char* captions[] = {"View Result Per Exam", "View Result Per ChargeSlip"};
    for (int i = 0; i < 2; ++i) {
        cmdLabView[i] = new QPushButton(QString::fromLatin1(captions[i]), page);
        cmdLabView[i]->setObjectName(QStringLiteral("cmdLabView_%1").arg(i));
        cmdLabView[i]->setEnabled(false);
        row->addWidget(cmdLabView[i]);
        // The index is captured by value, as the loop variable is gone by the time a button is
        // clicked.
        connect(cmdLabView[i], &QPushButton::clicked, this, [this, i] { cmdLabView_Click(i); });
    }
    layout->addLayout(row);
    connect(cmdExitResultL1, &QPushButton::clicked, this, [this] { cmdExitResultL_Click(1); });
    connect(mshflexLab, &FlexGrid::Click, this, &pgChartResults::mshflexLab_Click);
    connect(mshflexLabTabular, &FlexGrid::Click, this, &pgChartResults::mshflexLabTabular_Click);
}

// Refresh is member 1, the only one.
void pgChartResults::cmdExitResultL_Click(int Index)
{
    if (Index == 1)
        Get_LabResults();
}

// Empties and refills the complete list, then has the exams-by-day table loaded for the same
// admission and offers its button only if that table has content. Both first showing and Refresh
// end up here, so it must leave no state of the previous load behind.
void pgChartResults::Get_LabResults()
{
    // Noted before anything is fetched, so a load that finds no results counts too.
    m_loads << 3;
    // The row chosen earlier vanishes with the reload; a click on a new row enables the View
    // buttons again.
    for (QPushButton* b : cmdLabView)
        b->setEnabled(false);
    FlexGrid* g = mshflexLab;
    g->Clear();
    g->setCols(7);
    g->setRows(2);
    g->setFormatString(kLabFormat);
    // Set before the loop, which adds this width to each entry of kLabWidths: the columns come out
    // as 1001, 2001, 1001, 4001, 2001 and 1001.
    g->setColWidth(0, 1);
    for (int c = 1; c <= 6; ++c)
        g->setColWidth(c, g->ColWidth(0) + kLabWidths[c - 1]);
    g->beginFill();
    Guarded([&] {
        RecordSet rs = NurseResults().GetResults(QString(), admission(), QStringLiteral("4"));
        // With no results the grid is disabled, so its blank row can't be clicked and the View
        // buttons stay off.
        g->setEnabled(rs.RecordCount() > 0);
        // The fields by position, found once by name: a patient's thousands
        // of results are read field by field.
        int field[6] = {};
        // On an empty result the ordinals stay 0, which does no harm because the fill loop below
        // then never reads them.
        if (!rs.Eof())
            for (int c = 0; c < 6; ++c)
                field[c] = results::FieldOrdinal(rs, QString::fromLatin1(kLabFields[c]));
        // One pass: the grid gets all its rows at once, then each record its
        // own row (also one whose first field is empty), coloured by its
        // section as it is filled.
        g->setRows(std::max(rs.RecordCount(), 1) + 1);
        int rows = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            // Row 0 holds the headings, so the first record goes to row 1.
            const int r = ++rows;
            for (int c = 0; c < 6; ++c)
                g->setTextMatrix(r, c + 1, results::CellText(rs.Fields(field[c])));
            const QColor colour = SectionColor(g->TextMatrix(r, 5));
            // Rows of a section without a colour keep the grid's own background; column 0 is left
            // unpainted in all rows.
            if (colour.isValid())
                for (int c = 1; c < g->Cols(); ++c)
                    g->setCellBackColor(r, c, colour);
        }
        // Sized again by the records really read, in case RecordCount differed. Three records give
        // 4 rows; none gives 2, the headings and one blank row.
        g->setRows(std::max(rows, 1) + 1);
    });
    g->endFill();

    // The exams-by-day table of the same admission.
    Guarded([&] {
        clsLaboratoryTabularFormat& tab = LabTabular();
        // The admission has to be set before Load_Results, which takes only the grid to fill.
        tab.setAdmissionNumber(admission());
        tab.Load_Results(mshflexLabTabular);
    });
    // Text in the first column of row 2 is taken as the sign that the table was filled.
    cmdTabular->setEnabled(!mshflexLabTabular->TextMatrix(2, 0).isEmpty());
}

void pgChartResults::cmdTabular_Click()
{
    // isHidden() reports the explicit hide, not whether the widget is on screen, so the toggle
    // stays right even while another tab is in front.
    const bool showTable = mshflexLabTabular->isHidden();
    mshflexLabTabular->setVisible(showTable);
    mshflexLab->setVisible(!showTable);
    cmdTabular->setText(showTable ? QStringLiteral("View Complete List") : QStringLiteral("View Tabular Format"));
    // The View buttons act on the row of the complete list, so they are off while the table covers
    // it.
    for (QPushButton* b : cmdLabView)
        b->setEnabled(!showTable);
}

void pgChartResults::mshflexLab_Click()
{
    for (QPushButton* b : cmdLabView)
        b->setEnabled(true);
}

// Fills a viewer with the chosen row, the patient and the user, applies the print settings, and
// shows it last, so that everything is in place by then. Index 0 opens one request with AutoPrint
// on; any other index clears the request and leaves the charge slip number to select the results.
void pgChartResults::cmdLabView_Click(int Index)
{
    Guarded([&] {
        // Without a current user a plain viewer is made here. Either way this block owns it, and
        // it is destroyed once Show_Results returns.
        std::unique_ptr<LabResultViewer> viewer = gCurrentUser ? gCurrentUser->HALVORACLASSES().clslabViewer()
                                                               : std::make_unique<LabResultViewer>();
        const ResultsPatient p = patient ? patient() : ResultsPatient();
        // The request and its charge slip both come from the row chosen now,
        // never from a row of an earlier load.
        const QString requestNum = mshflexLab->TextMatrix(mshflexLab->Row(), 1).trimmed();
        viewer->CSNumber = mshflexLab->TextMatrix(mshflexLab->Row(), 6).trimmed();
        if (Index == 0) {
            viewer->RequestNum = requestNum;
            viewer->AutoPrint = true;
        } else {
            viewer->RequestNum.clear();
            viewer->AutoPrint = false;
        }
        viewer->ViewMode = 0;
        viewer->sqlconnection = &db();
        viewer->HospitalNumber = p.txtPno.trimmed();
        viewer->IDNumber = p.txtId.trimmed();
        viewer->RoomNumber = p.txtRoom.trimmed();
        viewer->PatientName = p.txtPatient;
        viewer->Age = p.txtAge;
        viewer->Sex = p.txtSex;
        viewer->Status.clear();
        viewer->UserID = gCurrentUser ? gCurrentUser->EmployeeCode() : QString();
        // The viewer serves the emergency room's print rules.
        viewer->StationID = QStringLiteral("ER");

        const bool tavo = isClient("TAVO");
        if (gSettings->DisableLabPrintResult()) {
            if (tavo) {
                // Qt's setProperty accepts an undeclared name and merely stores it as a dynamic
                // property, so the viewer is asked first whether it knows this one.
                if (Has_Property(viewer.get(), QStringLiteral("DisablePrintButton")))
                    viewer->setProperty("DisablePrintButton", true);
            } else {
                viewer->setProperty("isNurse", true);
            }
        }
        if (gSettings->EnableLabPrintTagging()) {
            if (Has_Property(viewer.get(), QStringLiteral("PrintedByStation")))
                viewer->setProperty("PrintedByStation", true);
            else
                MsgBox(QStringLiteral("PrintedByStation does not exist."), vbOKOnly);
        }
        // Comes after the DisableLabPrintResult step and overrides it for the one client handled
        // apart: the button is first released, then disabled again only if the log shows the
        // request as printed.
        if (gSettings->EnableOneTimeResultPrint()) {
            if (!tavo) {
                viewer->setProperty("isNurse", true);
            } else {
                viewer->setProperty("DisablePrintButton", false);
                if (Check_LabResultPrinted(requestNum) && Has_Property(viewer.get(), QStringLiteral("DisablePrintButton")))
                    viewer->setProperty("DisablePrintButton", true);
            }
        }
        viewer->Show_Results();
    });
}

bool pgChartResults::Check_LabResultPrinted(const QString& RequestNum)
{
    bool printed = false;
    Guarded([&] {
        // One matching row is enough, so the query is only tested for Eof. The result stays false
        // unless the query completes.
        printed = !db().open(QStringLiteral("SELECT 1 FROM LABORATORY..TBLABLOGBOOK WHERE RequestNum = ? AND PrintedByStation = 'Y'"),
                             {RequestNum})
                       .Eof();
    });
    return printed;
}

// Has three outcomes: the plain tabular report without asking for dates, the exam selection form
// for a date range, or the historical report with its two subreports for that range.
void pgChartResults::cmdPrintTab_Click()
{
    Guarded([&] {
        const ResultsPatient p = patient ? patient() : ResultsPatient();
        // The report takes these by position. The three empty strings hold places 6 to 8 so that
        // the blood type stays ninth.
        const QVariantList values{p.txtPno.trimmed(), p.txtPatient.trimmed(), p.txtSex.trimmed(), p.txtAge.trimmed(),
                                  p.txtDoctor2.trimmed(), QString(), QString(), QString(), p.txtBloodType.trimmed()};
        if (!gSettings->HistoricalUseLabFormat()) {
            Open_Report(Report_Path(QStringLiteral("LabResultPrinting-Tabular.rpt")), values);
            Show_Report(false, QStringLiteral("LABORATORY Result"), false, false, false);
            return;
        }
        frmReport& dates = form<frmReport>();
        dates.setCaption(QStringLiteral("Enter Report Date for Historical Laboratory Result"));
        dates.Show(vbModal);
        // The date form is modal and hands its range back through these two globals; if either is
        // empty, nothing is printed.
        if (gReportDateFrom.isEmpty() || gReportDateTo.isEmpty())
            return;
        if (gSettings->LabTabularSelection()) {
            frmSelectLabExam& select = form<frmSelectLabExam>();
            select.HospNo = p.txtPno.trimmed();
            select.PName = p.txtPatient.trimmed();
            select.Sex = p.txtSex.trimmed();
            select.Age = p.txtAge.trimmed();
            select.Doctor = p.txtDoctor2.trimmed();
            select.BloodType = p.txtBloodType.trimmed();
            select.StartDate = gReportDateFrom;
            select.EndDate = gReportDateTo;
            select.Show(vbModal);
            return;
        }
        Open_Report(Report_Path(QStringLiteral("LabResultPrinting-Tabular.RPT")), values);
        // The date range goes to the subreports only; the main report gets just the patient
        // values. They are opened after the main report, to which they belong.
        for (const char* sub : {"Historical1.rpt", "Historical2.rpt"})
            Open_SubReport(QString::fromLatin1(sub), {p.txtPno.trimmed(), gReportDateFrom, gReportDateTo});
        Show_Report(false, QStringLiteral("LABORATORY Tabular Result"), false, false, false);
    });
}

void pgChartResults::mshflexLabTabular_Click()
{
    Guarded([&] {
        FlexGrid* g = mshflexLabTabular;
        const int r = g->Row();
        // Section headings and exams without normal values have no graph.
        if (r < g->FixedRows() || r >= g->Rows() || g->TextMatrix(r, 1).trimmed().isEmpty())
            return;
        if (MsgBox(QStringLiteral("View Graph?"), vbYesNo + vbQuestion, QStringLiteral("Confirmation")) != vbYes)
            return;
        // The exam's key for the graph sits in the table's last column, which is found from the
        // column count rather than by a fixed number.
        Open_Report(Report_Path(QStringLiteral("LaboratoryResult_InTabularFormat_Graph.rpt")),
                    {admission().trimmed(), g->TextMatrix(r, g->Cols() - 1).trimmed()});
        Show_Report(false, QString(), false, false, false);
    });
}
