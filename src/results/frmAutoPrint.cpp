/*
 * Lists verified results by section on four tabs, laboratory first and then three radiology
 * sections, and prints them singly or as a whole list. Tab numbers 0 to 3 index m_has, tab() and
 * loadTab, while the radiology grids and kSections count from 0 and so sit one lower.
 * Refresh_ResultLists loads the lists, and Check_ResultsAvailable then enables the filled tabs or
 * unloads the form when there are none. Both print buttons end in printRow, which works on the
 * grid's current row, and a request is marked through sp_Comm_UpdateMasterFile before the lists
 * are read again.
 */
#include "results/frmAutoPrint.h"

#include "components/clsCurrentuser.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "results/boundlist.h"
#include "results/radiologyprint.h"
#include "shared/clientprofile.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Columns of a list row.
enum Col { ColPatient = 1,
           ColExam = 2,
           ColDate = 3,
           ColSlip = 4,
           // The key of a row: results are fetched by it, and it is what sp_Comm_UpdateMasterFile
           // gets to take the row off the list.
           ColRequest = 5,
           ColAdmission = 6 };

// What differs between the three radiology sections: the kind the
// procedures take, the report's section title, the print's caption and the
// department of the printed mark.
struct Section {
    const char* kind;
    const char* title;
    const char* caption;
    const char* department;
};
// Indexed by tab number less one, so the CT tab, number 2, uses kSections[1]. The order must
// follow that of the tabs.
const Section kSections[] = {{"1", "X-RAY SECTION", "Xray Result", "XR"},
                             {"2", "CT-SCAN SECTION", "CT Result", "CT"},
                             {"3", "ULTRASOUND SECTION", "Ultrasound Result", "US"}};

// The hourglass for the length of a print.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; the destructor
    // supplies it on early returns and exceptions too.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is barred because a copy's destructor would restore a cursor that was never set.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Empty when no user is signed in, so the viewer can be filled in without a check at the call.
QString employeeCode()
{
    return gCurrentUser ? gCurrentUser->EmployeeCode() : QString();
}

} // namespace

QWidget* frmAutoPrint::createWindow()
{
    return new QDialog;
}

// Takes the radiology index 0 to 2, not the tab number, and gives null outside that range.
FlexGrid* frmAutoPrint::mshflexRadiology(int index) const
{
    return index >= 0 && index < 3 ? m_radiology[index].data() : nullptr;
}

// Gathers a tab's grid, two print buttons, label and bar, so the loading and printing code can be
// written once for all tabs. Any index other than 0 to 2 yields the ultrasound tab, so callers
// must keep within 0 to 3.
frmAutoPrint::Tab frmAutoPrint::tab(int index) const
{
    switch (index) {
    case 0:
        return {grdResults, cmdAll, cmdPrint, lblStatus, pbarPrint};
    case 1:
        return {m_radiology[0], cmdXrayPrintAll, cmdPrintTag, lblXray, pbarXray};
    case 2:
        return {m_radiology[1], cmdPrintAllCT, cmdPrintCT, lblCT, pbarCT};
    default:
        return {m_radiology[2], cmdPrintAllUltra, cmdPrintUltra, lblUltra, pbarUltra};
    }
}

void frmAutoPrint::buildControls(QWidget* window)
{
    window->setWindowTitle(QStringLiteral("Verified Results"));
    window->resize(1000, 520);
    auto* layout = new QVBoxLayout(window);
    tabViewResults = addControl<QTabWidget>(window, "tabViewResults");
    layout->addWidget(tabViewResults);

    struct Page {
        const char* caption;
        const char* frame;
        const char* frameCaption;
        const char* grid;
        const char* all;
        const char* tagged;
        const char* close;
        const char* status;
        const char* bar;
    };
    const Page pages[] = {
        {"Laboratory", "Frame1_1", "Patients with Results", "grdResults", "cmdAll", "cmdPrint", "cmdClose", "lblStatus", "pbarPrint"},
        {"Xray", "Frame1_0", "List of Patients With Results", "mshflexRadiology_0", "cmdXrayPrintAll", "cmdPrintTag", "cmdXrayExit",
         "lblXray", "pbarXray"},
        {"CT-Scan", "Frame1_2", "List of Patients With Results", "mshflexRadiology_1", "cmdPrintAllCT", "cmdPrintCT", "cmdCTExit",
         "lblCT", "pbarCT"},
        {"Ultrasound", "Frame1_3", "List of Patients With Results", "mshflexRadiology_2", "cmdPrintAllUltra", "cmdPrintUltra",
         "cmdUltraExit", "lblUltra", "pbarUltra"}};
    // Pointers to the form's own members, so that the loop below can assign them. Each array must
    // keep the order of pages, which is also the order tab() assumes.
    Ctl<QPushButton>* alls[] = {&cmdAll, &cmdXrayPrintAll, &cmdPrintAllCT, &cmdPrintAllUltra};
    Ctl<QPushButton>* taggeds[] = {&cmdPrint, &cmdPrintTag, &cmdPrintCT, &cmdPrintUltra};
    Ctl<QPushButton>* closes[] = {&cmdClose, &cmdXrayExit, &cmdCTExit, &cmdUltraExit};
    Ctl<QLabel>* statuses[] = {&lblStatus, &lblXray, &lblCT, &lblUltra};
    Ctl<QProgressBar>* bars[] = {&pbarPrint, &pbarXray, &pbarCT, &pbarUltra};

    for (int i = 0; i < 4; ++i) {
        const Page& p = pages[i];
        auto* page = new QWidget(tabViewResults);
        auto* pageLayout = new QVBoxLayout(page);
        auto* frame = addControl<QGroupBox>(page, p.frame);
        frame->setTitle(QString::fromLatin1(p.frameCaption));
        auto* frameLayout = new QVBoxLayout(frame);
        auto* grid = addControl<FlexGrid>(frame, p.grid);
        // The fixed column 0 holds no data, which is why list fields start at grid column 1.
        grid->setFixedCols(1);
        frameLayout->addWidget(grid, 1);
        pageLayout->addWidget(frame, 1);
        // Page 0 is the laboratory; pages 1 to 3 go to radiology grids 0 to 2.
        if (i == 0)
            grdResults = grid;
        else
            m_radiology[i - 1] = grid;

        auto* statusRow = new QHBoxLayout;
        *statuses[i] = addControl<QLabel>(page, p.status);
        *bars[i] = addControl<QProgressBar>(page, p.bar);
        (*statuses[i])->hide();
        (*bars[i])->hide();
        statusRow->addWidget(*statuses[i], 1);
        statusRow->addWidget(*bars[i], 1);
        pageLayout->addLayout(statusRow);

        auto* buttons = new QHBoxLayout;
        *alls[i] = addControl<QPushButton>(page, p.all);
        (*alls[i])->setText(QStringLiteral("Print &All"));
        *taggeds[i] = addControl<QPushButton>(page, p.tagged);
        (*taggeds[i])->setText(QStringLiteral("&Print Tagged"));
        (*taggeds[i])->setEnabled(false);
        *closes[i] = addControl<QPushButton>(page, p.close);
        (*closes[i])->setText(QStringLiteral("&Close"));
        buttons->addWidget(*alls[i]);
        buttons->addWidget(*taggeds[i]);
        buttons->addStretch();
        buttons->addWidget(*closes[i]);
        pageLayout->addLayout(buttons);
        tabViewResults->addTab(page, QString::fromLatin1(p.caption));
    }
    connect(cmdClose, &QPushButton::clicked, this, &frmAutoPrint::cmdClose_Click);
    connect(cmdXrayExit, &QPushButton::clicked, this, &frmAutoPrint::cmdXrayExit_Click);
    connect(cmdCTExit, &QPushButton::clicked, this, &frmAutoPrint::cmdCTExit_Click);
    connect(cmdUltraExit, &QPushButton::clicked, this, &frmAutoPrint::cmdUltraExit_Click);
    connect(cmdAll, &QPushButton::clicked, this, &frmAutoPrint::cmdAll_Click);
    connect(cmdXrayPrintAll, &QPushButton::clicked, this, &frmAutoPrint::cmdXrayPrintAll_Click);
    connect(cmdPrintAllCT, &QPushButton::clicked, this, &frmAutoPrint::cmdPrintAllCT_Click);
    connect(cmdPrintAllUltra, &QPushButton::clicked, this, &frmAutoPrint::cmdPrintAllUltra_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmAutoPrint::cmdPrint_Click);
    connect(cmdPrintTag, &QPushButton::clicked, this, &frmAutoPrint::cmdPrintTag_Click);
    connect(cmdPrintCT, &QPushButton::clicked, this, &frmAutoPrint::cmdPrintCT_Click);
    connect(cmdPrintUltra, &QPushButton::clicked, this, &frmAutoPrint::cmdPrintUltra_Click);
    connect(grdResults, &FlexGrid::Click, this, &frmAutoPrint::grdResults_Click);
    // The index is captured by value, since the loop variable is gone by the time a click arrives.
    for (int i = 0; i < 3; ++i)
        connect(m_radiology[i], &FlexGrid::Click, this, [this, i] { mshflexRadiology_Click(i); });
}

void frmAutoPrint::Form_Load()
{
    // Cleared before loading, as printRow and printAll take a set flag to mean that the grid holds
    // real rows.
    for (bool& has : m_has)
        has = false;
    Refresh_ResultLists();
}

// Goes over all four grids on each call, though loadList has just changed one. Columns past the
// eleventh keep the width they have.
void frmAutoPrint::Format_ResultGrids()
{
    static const int widths[] = {300, 3000, 4000, 2000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
    for (int i = 0; i < 4; ++i) {
        FlexGrid* g = tab(i).grid;
        for (int c = 0; c < 11 && c < g->Cols(); ++c)
            g->setColWidth(c, widths[c]);
    }
}

// Reads one tab's list for the current station and records in m_has whether it has rows. The
// printing code addresses cells by number, so it depends on the order in which the procedures
// return their fields.
void frmAutoPrint::loadList(int index)
{
    FlexGrid* g = tab(index).grid;
    const QString station = gStationID.toString();
    const RecordSet rs = index == 0 ? db().call(QStringLiteral("STATION..sp_Nurse_Get_LabAutoPrint"), {station})
                                    : db().call(QStringLiteral("STATION..sp_Nurse_Get_RadiologyAutoPrint"),
                                                {station, QString::fromLatin1(kSections[index - 1].kind)});
    g->Clear();
    // A column per field of the list and no more: a column beyond them
    // would show an empty heading over empty cells.
    g->setCols(rs.FieldCount() + 1);
    // Shrinks the grid to the header and one empty row, so an empty list leaves no old rows
    // behind. That blank row still counts in Rows(), hence the separate m_has flag.
    g->setRows(2);
    Format_ResultGrids();
    m_has[index] = rs.RecordCount() > 0;
    // Dates come as "mm/dd/yyyy hh:mm:ss AM/PM".
    if (m_has[index])
        results::Bind_Rows(g, rs, 1);
    tabViewResults->setTabEnabled(index, m_has[index]);
}

// The list loaders, one a tab.
void frmAutoPrint::loadTab(int index)
{
    // A table of member functions indexed by tab number; the index is not checked and must be 0 to
    // 3.
    static constexpr void (frmAutoPrint::*loaders[4])() = {&frmAutoPrint::Load_LabAutoPrint, &frmAutoPrint::Load_XrayAutoPrint,
                                                           &frmAutoPrint::Load_CTAutoPrint, &frmAutoPrint::Load_UltraAutoPrint};
    (this->*loaders[index])();
}

void frmAutoPrint::Refresh_ResultLists()
{
    // Declared outside the try so that the handler knows where loading stopped. If the CT list
    // fails, loaded is 2: tabs 2 and 3 are switched off, while 0 and 1 keep what was just read.
    int loaded = 0;
    try {
        for (; loaded < 4; ++loaded)
            loadTab(loaded);
    } catch (const std::exception& e) {
        // A list that could not be read offers nothing to print.
        for (int i = loaded; i < 4; ++i) {
            m_has[i] = false;
            if (tabViewResults)
                tabViewResults->setTabEnabled(i, false);
        }
        Show_Error(e);
    }
    // Runs after a failure as well, so the lists read before it can still be used; if none has
    // rows, the form is unloaded.
    Check_ResultsAvailable();
}

// Brings the tabs into line with m_has. With no rows anywhere it tells the user and unloads the
// form, so a caller must not count on the form still being loaded afterwards.
void frmAutoPrint::Check_ResultsAvailable()
{
    if (!tabViewResults)
        return;
    for (int i = 0; i < 4; ++i)
        tabViewResults->setTabEnabled(i, false);
    if (!m_has[0] && !m_has[1] && !m_has[2] && !m_has[3]) {
        MsgBox(QStringLiteral("No results are available for printing."), vbInformation, QStringLiteral("Notification"));
        Unload();
        return;
    }
    for (int i = 0; i < 4; ++i)
        tabViewResults->setTabEnabled(i, m_has[i]);
    // The first filled tab comes to the front: with rows only in tabs 1 and 3, tab 1 opens. This
    // happens on every full refresh, even if the user was on a later tab.
    for (int i = 0; i < 4; ++i)
        if (m_has[i]) {
            tabViewResults->setCurrentIndex(i);
            break;
        }
}

// The tagged row is simply the grid's current row; the click only unlocks the button, and
// printTagged reads the row later.
void frmAutoPrint::grdResults_Click()
{
    cmdPrint->setEnabled(true);
}

void frmAutoPrint::mshflexRadiology_Click(int Index)
{
    // Radiology grid 0 belongs to tab 1, so the index moves up by one.
    if (Index >= 0 && Index < 3)
        tab(Index + 1).tagged->setEnabled(true);
}

// Prints every row of a tab by making each the current row in turn and calling printRow. The lists
// are read again only after the run, so row numbers hold while it lasts.
void frmAutoPrint::printAll(int index)
{
    const Tab t = tab(index);
    {
        WaitCursor wait;
        // An empty list still has its blank row, so m_has decides whether there is anything to
        // count. Six rows with one fixed give 5, and the loop visits rows 1 to 5.
        const int rows = m_has[index] ? t.grid->Rows() - t.grid->FixedRows() : 0;
        t.status->show();
        // A range of 0 to 0 would turn a QProgressBar into a busy indicator, so the upper end is
        // at least 1.
        t.bar->setRange(0, std::max(rows, 1));
        t.bar->setValue(0);
        t.bar->show();
        // Read by Print_LabResult, which for one client would otherwise stop at each result.
        if (index == 0)
            mPrintAll = true;
        const QString prefix = index == 0 ? QStringLiteral("  Printing : ") : QStringLiteral("Printing : ");
        // isLoaded is asked before each row, so the run ends once the form has been unloaded.
        for (int i = 1; i <= rows && isLoaded(); ++i) {
            t.grid->setRow(i);
            t.status->setText(prefix + QStringLiteral(" ") + t.grid->TextMatrix(i, ColPatient) + QStringLiteral("'s ")
                              + t.grid->TextMatrix(i, ColExam) + QStringLiteral(" result."));
            t.bar->setValue(i);
            printRow(index);
        }
        // Leaves the label, the bar and the lists alone once the form is unloaded.
        if (!isLoaded())
            return;
        t.status->hide();
        t.bar->hide();
    }
    // Stands outside the block above so that the hourglass is gone before a message box can
    // appear.
    Refresh_ResultLists();
}

// Prints the current row only, then reads the list again, since the printed request may have left
// it.
void frmAutoPrint::printTagged(int index)
{
    const Tab t = tab(index);
    {
        WaitCursor wait;
        // Resets what an earlier run of all results left set, so that a single result can again be
        // looked at first.
        if (index == 0)
            mPrintAll = false;
        printRow(index);
    }
    if (!isLoaded())
        return;
    // Reloading replaces the rows, so a new click is needed before the next print.
    t.tagged->setEnabled(false);
    // The laboratory path goes through Refresh_ResultLists, which may change the tab in front or
    // unload the form when no list has rows left.
    if (index == 0) {
        Refresh_ResultLists();
    } else {
        // Only this tab is read again; the others keep their rows.
        Guarded([&] { loadTab(index); });
    }
}

// Sends the grid's current row to the print routine of its section. Both print buttons come
// through here, so the row is checked once for them all.
void frmAutoPrint::printRow(int index)
{
    const FlexGrid* g = tab(index).grid;
    const int r = g->Row();
    // Turns away the blank row of an empty list, the header and a row number past the end.
    if (!m_has[index] || r < g->FixedRows() || r >= g->Rows())
        return;
    switch (index) {
    case 0:
        // Print_LabResult lets errors through, so they are caught here; printRadiology has a
        // Guarded of its own. During a run, a failed laboratory row thus does not stop the rows
        // after it.
        Guarded([&] { Print_LabResult(); });
        break;
    case 1:
        Print_XrayResult();
        break;
    case 2:
        Print_CTResult();
        break;
    default:
        Print_UltraResult();
        break;
    }
}

// Shows or prints the current laboratory row in a viewer that lives only for this call. The
// request is marked as done only when the viewer reports that it printed.
void frmAutoPrint::Print_LabResult()
{
    FlexGrid* g = grdResults;
    const int r = g->Row();
    std::unique_ptr<LabResultViewer> viewer = gCurrentUser ? gCurrentUser->HALVORACLASSES().clslabViewer()
                                                           : std::make_unique<LabResultViewer>();
    viewer->setObjectName(QStringLiteral("clslabViewer"));
    viewer->setParent(this);
    const QString request = g->TextMatrix(r, ColRequest).trimmed();
    // The viewer's values are set before Results and Show_Results, which take no arguments.
    viewer->sqlconnection = &db();
    viewer->RequestNum = request;
    viewer->IDNumber = g->TextMatrix(r, ColAdmission);
    viewer->UserID = employeeCode();
    viewer->CSNumber = g->TextMatrix(r, ColSlip);
    // One client looks at each tagged result before printing it; a run of
    // every result prints without stopping.
    if (isClient("HOJ") && !mPrintAll) {
        viewer->AutoPrint = false;
        viewer->ViewMode = 0;
    } else {
        viewer->AutoPrint = true;
        viewer->ViewMode = 1;
    }
    if (viewer->Results().RecordCount() == 0) {
        // The viewer is released before the question is put to the user.
        viewer.reset();
        Offer_ClearMissingResult(0);
        return;
    }
    // Only a printed result leaves the ward's list: a viewer closed without
    // printing keeps its request listed.
    const bool printed = viewer->Show_Results();
    viewer.reset();
    if (printed)
        db().call(QStringLiteral("STATION..sp_Comm_UpdateMasterFile"), {request, QStringLiteral("LB")});
}

// Asks whether to drop a request that has no result to print. Yes marks it just as a print would;
// no changes nothing, so the row comes back with the next load. Errors are left to the Guarded
// around the callers.
void frmAutoPrint::Offer_ClearMissingResult(int index)
{
    const FlexGrid* g = tab(index).grid;
    const int r = g->Row();
    const QString request = g->TextMatrix(r, ColRequest).trimmed();
    // Takes the tab number: 0 gives "LB", and 2 reads kSections[1] and gives "CT".
    const QString department = index == 0 ? QStringLiteral("LB") : QString::fromLatin1(kSections[index - 1].department);
    // Verified, yet no result came with it: printing it again cannot help,
    // so the user may take it off the list (and off the alert) or keep it
    // listed until the section files the result.
    if (MsgBox(QStringLiteral("No result is on file for the ") + g->TextMatrix(r, ColExam).trimmed() + QStringLiteral(" of ")
                   + g->TextMatrix(r, ColPatient).trimmed() + QStringLiteral(" (request ") + request
                   + QStringLiteral("), although it was verified.") + vbCrLf + vbCrLf
                   + QStringLiteral("Take it off the list of results to print?"),
               vbQuestion | vbYesNo, QStringLiteral("Notification"))
        == vbYes)
        db().call(QStringLiteral("STATION..sp_Comm_UpdateMasterFile"), {request, department});
}

// Prints the current row of a radiology tab, for index 1 to 3; index 0 has no entry in kSections.
// The row itself has already been checked by printRow.
void frmAutoPrint::printRadiology(int index)
{
    const Section& s = kSections[index - 1];
    FlexGrid* g = tab(index).grid;
    const int r = g->Row();
    auto col = [&](int c) { return g->TextMatrix(r, c).trimmed(); };
    Guarded([&] {
        const QString request = col(ColRequest);
        const RecordSet rs = Get_RadiologyResult(request, QString::fromLatin1(s.kind));
        // Without a stored result no report is opened, and the user decides whether the request
        // stays listed.
        if (rs.Eof()) {
            Offer_ClearMissingResult(index);
            return;
        }
        // The row's patient, trimmed; the report's second value is the
        // current patient's hospital number, whoever the row's patient is.
        Open_RadiologyPrint(rs,
                            {col(ColPatient), col(7), col(13), col(ColExam), col(12), col(10), col(9), col(ColAdmission), col(8), col(ColDate),
                             col(14), col(11)},
                            true, QString::fromLatin1(s.title), gHospNum.trimmed());
        Show_Report(false, QString::fromLatin1(s.caption), true, false, false);
        // Comes last, so an exception while the report is fetched, opened or shown skips it and
        // the request stays on the list.
        db().call(QStringLiteral("STATION..sp_Comm_UpdateMasterFile"), {request, QString::fromLatin1(s.department)});
    });
}
