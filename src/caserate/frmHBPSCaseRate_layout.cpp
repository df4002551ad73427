/*
 * Creates the widgets of the discharge order window in code and wires their signals to the
 * window's own handlers. buildControls drives the work: it calls the four frame builders, which
 * create their group boxes and store them in member pointers, and then places those boxes in the
 * page layout. Below the scrolling page it adds the button bar and the status bar, and it also
 * sets up the timers and popup menus. The grids hand typed text to in-place cell editors, which
 * pass it on to diagnosisCommit and feeCommit. Object names set here also serve as lookup keys, as
 * Panel shows.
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

namespace {

// The name is optional. A label made without one has no object name, so findChild cannot reach it
// by name.
QLabel* caption(QWidget* parent, const QString& text, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* button(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons inside a QDialog are auto-default unless told otherwise, so pressing Enter in a
    // text box could click one of them. Turning this off keeps Enter for the boxes and cell
    // editors.
    b->setAutoDefault(false);
    return b;
}

QDateEdit* datePicker(QWidget* parent, const char* name)
{
    return makeReportDatePicker(parent, name, QStringLiteral("MM/dd/yyyy"));
}

QTimeEdit* timePicker(QWidget* parent, const char* name)
{
    auto* t = new QTimeEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    // With AP in the format, hh counts on a 12-hour clock, so 14:05:09 is shown as 02:05:09 PM.
    t->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    return t;
}

} // namespace

QWidget* frmHBPSCaseRate::createWindow()
{
    // The dialog has no parent, so the caller has to take charge of its lifetime. buildControls
    // casts its argument to QDialog without a check, so the type made here and that cast must
    // change together.
    return new QDialog;
}

// Finds the status bar label by the object name that buildControls gave it. The labels run from
// Panel1 to Panel6; a number outside that range, or a call before the status bar exists, returns a
// null string instead of failing.
QString frmHBPSCaseRate::Panel(int n) const
{
    if (!StatusBar1)
        return QString();
    auto* label = StatusBar1->findChild<QLabel*>(QStringLiteral("Panel%1").arg(n));
    return label ? label->text() : QString();
}

// Expects the dialog made by createWindow. Order matters: a frame builder must run before its
// boxes are added to a layout, because the member pointers are set inside it. The event filter
// loop must stay last, because findChildren sees just the widgets that already exist under the
// dialog, including those in the scrolled page.
void frmHBPSCaseRate::buildControls(QWidget* w)
{
    auto* dlg = static_cast<QDialog*>(w);
    dlg->setWindowTitle(QStringLiteral("Discharge Order"));
    auto* outer = new QVBoxLayout(dlg);
    auto* scroll = new QScrollArea(dlg);
    // The page grows with the window, and scroll bars appear once the window is smaller than the
    // page's minimum size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    // The stretch factors share the width 3 to 2: of 1000 pixels, the left column gets about 600
    // and the right about 400, as long as the minimum widths of their contents allow it.
    top->addLayout(left, 3);
    top->addLayout(right, 2);
    page->addLayout(top);

    // The diagnosis, operation and fee areas each have two boxes placed one above the other. A
    // hidden box takes no room in a layout, so showing just one of a pair lets it fill the place
    // of both.
    buildDiagnosisFrame(content);
    left->addWidget(fraICDDiagnosis);
    left->addWidget(fraOldDiagnosis);
    buildOperationFrames(content);
    left->addWidget(fraNewOR);
    left->addWidget(fraOperationTAVO);
    buildFeeFrame(content);
    right->addWidget(fraGridPF);
    right->addWidget(fraOldPF);
    buildDischargeFrames(content);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(fraCheckList, 1);
    bottom->addWidget(fraDcrInfo);
    bottom->addWidget(fraRemarks, 1);
    page->addLayout(bottom);
    // The page was created without a parent, and the scroll area takes ownership of it here. Qt
    // wants the layout in place before this call, which is why the page is filled first. From now
    // on the page is also a descendant of the dialog, which the event filter loop below relies on.
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* bar = new QHBoxLayout;
    lblServerDateTime = addControl<QLabel>(dlg, "lblServerDateTime");
    bar->addWidget(lblServerDateTime);
    bar->addStretch(1);
    cmdRevoke = button(dlg, QStringLiteral("Revoke Discharge Order"), "cmdRevoke");
    // Starts disabled, and Save starts hidden, so code that offers either action has to switch it
    // on explicitly.
    cmdRevoke->setEnabled(false);
    cmdSave = button(dlg, QStringLiteral("&Save"), "Command1_0");
    cmdSave->hide();
    cmdSend = button(dlg, QStringLiteral("Send Final Discharge Order to Billing"), "Command1_1");
    cmdClose = button(dlg, QStringLiteral("Close"), "Command1_2");
    for (QPushButton* b : {cmdRevoke.data(), cmdSave.data(), cmdSend.data(), cmdClose.data()})
        bar->addWidget(b);
    outer->addLayout(bar);
    // The number tells Command1_Click which button was pressed and matches the end of the button's
    // object name: 0 is Save, 1 is Send and 2 is Close.
    connect(cmdSave, &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(cmdSend, &QPushButton::clicked, this, [this] { Command1_Click(1); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Command1_Click(2); });
    connect(cmdRevoke, &QPushButton::clicked, this, [this] { Guarded([this] { cmdRevoke_Click(); }); });

    StatusBar1 = addControl<QStatusBar>(dlg, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    const char* panels[] = {"USERID", "", "BILLING DATE", "", "NOTICE DATE", ""};
    // Odd panels hold fixed captions and even panels start blank to take the value beside them.
    // For n = 3 the text is panels[2], BILLING DATE, at least 90 pixels wide; Panel4 next to it is
    // blank and at least 160 wide.
    for (int n = 1; n <= 6; ++n) {
        auto* p = new QLabel(QString::fromLatin1(panels[n - 1]), StatusBar1);
        p->setObjectName(QStringLiteral("Panel%1").arg(n));
        p->setMinimumWidth(n % 2 ? 90 : 160);
        StatusBar1->addWidget(p);
    }
    outer->addWidget(StatusBar1);

    tmrServerDateTime = addControl<QTimer>(dlg, "tmrServerDateTime");
    // Ticks once a second when running; neither timer is started here. Timer1 is given no
    // interval, and a QTimer defaults to 0, which fires on every pass of the event loop, so set an
    // interval before starting it.
    tmrServerDateTime->setInterval(1000);
    connect(tmrServerDateTime, &QTimer::timeout, this, [this] { tmrServerDateTime_Timer(); });
    Timer1 = addControl<QTimer>(dlg, "Timer1");
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    mnuPop = new QMenu(dlg);
    mnuPop->setObjectName(QStringLiteral("mnuPop"));
    const char* items[][2] = {{"mnuCase1", "PHIC First Case Rate"}, {"mnuCase2", "PHIC Second Case Rate"}, {"mnuUntag", "Untag"}, {"mnuEdit", "Edit ICD Description"}, {"mnuEditRVS", "Edit RVS Description"}};
    // Runs parallel to items: entry i here handles the menu entry i above, so index 2 pairs Untag
    // with mnuUntag_Click. A new entry needs the same position in both arrays and a higher loop
    // limit.
    void (frmHBPSCaseRate::*const chosen[])() = {&frmHBPSCaseRate::mnuCase1_Click, &frmHBPSCaseRate::mnuCase2_Click,
                                                 &frmHBPSCaseRate::mnuUntag_Click, &frmHBPSCaseRate::mnuEdit_Click,
                                                 &frmHBPSCaseRate::mnuEditRVS_Click};
    for (int i = 0; i < 5; ++i) {
        QAction* a = mnuPop->addAction(QString::fromLatin1(items[i][1]));
        a->setObjectName(QString::fromLatin1(items[i][0]));
        connect(a, &QAction::triggered, this, chosen[i]);
    }
    // Created without entries, so they have to be added before the menu is popped up.
    mnuDocClass = new QMenu(dlg);
    mnuDocClass->setObjectName(QStringLiteral("mnuDocClass"));

    dlg->resize(1300, 720);

    // Every key typed in the window passes here first: apostrophes never
    // reach a box, and the boxes that take codes and remarks upper-case.
    for (QWidget* child : dlg->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(child) || qobject_cast<QPlainTextEdit*>(child))
            child->installEventFilter(this);
}

// Resets a grid to a header row and one blank data row, dropping its earlier contents. The widths
// list decides the number of columns. Headers may be shorter: with four widths and three headers,
// column 3 gets a blank caption. Surplus headers are ignored.
void frmHBPSCaseRate::layGrid(FlexGrid* grid, const QList<int>& widths, const QStringList& headers)
{
    grid->Clear();
    grid->setCols(int(widths.size()));
    grid->setRows(2);
    for (int c = 0; c < widths.size(); ++c) {
        grid->setColWidth(c, widths[c]);
        grid->setTextMatrix(0, c, c < headers.size() ? headers[c] : QString());
        grid->setTextMatrix(1, c, QString());
    }
}

void frmHBPSCaseRate::buildDiagnosisFrame(QWidget* parent)
{
    fraICDDiagnosis = addControl<QGroupBox>(parent, "fraICDDiagnosis");
    fraICDDiagnosis->setTitle(QStringLiteral("Final Diagnosis (ICD)"));
    auto* v = new QVBoxLayout(fraICDDiagnosis);
    auto* gridRow = new QHBoxLayout;
    auto* markers = new QVBoxLayout;
    markers->setSpacing(0);
    mshflxICD = addControl<FlexGrid>(fraICDDiagnosis, "mshflxICD");
    mshflxICD->setMinimumHeight(230);
    mshflxICD->setContextMenuPolicy(Qt::CustomContextMenu);
    // Turns off the item view's own editing on click or key press, which leaves typing to the
    // CellEditor attached below.
    mshflxICD->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Emptied first because the buttons are appended. If the frame were built twice, leftover
    // entries would shift the positions, and index i would no longer be the button that reports i.
    cmdICDSearch.clear();
    // Leaves a gap as high as the grid's header, so that the column of buttons starts level with
    // the first data row. Each button is one default row high and there is no spacing between
    // them: with a 25 pixel header and 30 pixel rows, the third visible button starts at 25 + 2 *
    // 30 = 85.
    markers->addSpacing(mshflxICD->horizontalHeader()->sizeHint().height());
    for (int i = 0; i < 9; ++i) {
        auto* b = new QToolButton(fraICDDiagnosis);
        b->setObjectName(QStringLiteral("cmdICDSearch_%1").arg(i));
        b->setText(QStringLiteral("..."));
        b->setFixedHeight(mshflxICD->verticalHeader()->defaultSectionSize());
        b->hide();
        markers->addWidget(b);
        cmdICDSearch.append(b);
        // The index is captured by value, so each button keeps its own number after the loop
        // variable is gone.
        connect(b, &QToolButton::clicked, this, [this, i] { cmdICDSearch_Click(i); });
    }
    markers->addStretch(1);
    gridRow->addLayout(markers);
    gridRow->addWidget(mshflxICD, 1);
    v->addLayout(gridRow);
    connect(mshflxICD, &FlexGrid::Click, this, [this] { mshflxICD_Click(); });
    connect(mshflxICD, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = mshflxICD->indexAt(pos);
        // The view counts data rows from 0, while grid rows include the fixed header rows. With
        // one fixed row, a right-click on the first data row gives 0 + 1 = 1. A click on empty
        // space gives an invalid index and is reported as row 0.
        mshflxICD_MouseDown(index.isValid() ? index.row() + mshflxICD->FixedRows() : 0);
    });
    // valueChanged is also emitted when code moves the scroll bar, so the handler runs however the
    // grid comes to scroll. The fee grids use actionTriggered instead, which leaves such moves
    // out.
    connect(mshflxICD->verticalScrollBar(), &QScrollBar::valueChanged, this, &frmHBPSCaseRate::mshflxICD_Scroll);

    m_diagEntry = new CellEditor(mshflxICD);
    m_diagEntry->lineEdit()->setObjectName(QStringLiteral("txtDiagEntry"));
    m_diagEntry->setEnterMove(CellEditor::StayPut);
    // Typing is accepted in these two columns; the others have to be filled by code.
    m_diagEntry->setEditableColumns({icdCode, icdRVS});
    m_diagEntry->setKeyHook(&frmHBPSCaseRate::txtDiagEntry_KeyPress);
    // The text arrives by reference, so diagnosisCommit can rewrite the entry as well as return
    // its verdict on it.
    m_diagEntry->setValidation([this](int row, int col, QString& text) { return diagnosisCommit(row, col, text); });

    auto* foot = new QGridLayout;
    lblNote = caption(fraICDDiagnosis, QStringLiteral("NOTE: Right-click on diagnosis to tag as PHIC First Case Rate or Second Case Rate."),
                      "lblNote");
    foot->addWidget(lblNote, 0, 0, 1, 3);
    fraCaseRateLegend = addControl<QWidget>(fraICDDiagnosis, "fraCaseRateLegend");
    // The legend and the totals on two rows, so that the diagnosis panel
    // leaves room for the professional fees beside it on a 1366-wide screen.
    auto* legendRows = new QVBoxLayout(fraCaseRateLegend);
    // A nested layout on its own widget brings default margins; removing them keeps the legend in
    // line with the note above it.
    legendRows->setContentsMargins(0, 0, 0, 0);
    auto* legend = new QHBoxLayout;
    auto* totals = new QHBoxLayout;
    legendRows->addLayout(legend);
    legendRows->addLayout(totals);
    legend->addWidget(caption(fraCaseRateLegend, QStringLiteral("LEGEND:")));
    auto* first = caption(fraCaseRateLegend, QStringLiteral("           PHIC First Case Rate"), "Label7_1");
    first->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 192);"));
    auto* second = caption(fraCaseRateLegend, QStringLiteral("           PHIC Second Case Rate"), "Label7_2");
    second->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 255);"));
    legend->addWidget(first);
    legend->addWidget(second);
    legend->addStretch(1);
    totals->addWidget(caption(fraCaseRateLegend, QStringLiteral("Total PhilHealth Benefit"), "lblTotalPHICLegend"));
    totals->addSpacing(12);
    totals->addWidget(caption(fraCaseRateLegend, QStringLiteral("Total Hospital Fee      :"), "Label12_0"));
    lblHF = addControl<QLabel>(fraCaseRateLegend, "lblHF");
    lblHF->setMinimumWidth(70);
    totals->addWidget(lblHF);
    totals->addWidget(caption(fraCaseRateLegend, QStringLiteral("Total Professional Fee :"), "Label12_1"));
    lblPF = addControl<QLabel>(fraCaseRateLegend, "lblPF");
    lblPF->setMinimumWidth(70);
    totals->addWidget(lblPF);
    totals->addStretch(1);
    // Takes the first two of the three columns and leaves the third for the Common ICD10 button,
    // while the note above spans all three.
    foot->addWidget(fraCaseRateLegend, 1, 0, 1, 2);
    cmdCommon = button(fraICDDiagnosis, QStringLiteral("Common ICD10"), "cmdCommon");
    foot->addWidget(cmdCommon, 1, 2, Qt::AlignRight);
    v->addLayout(foot);
    connect(cmdCommon, &QPushButton::clicked, this, [this] { cmdCommon_Click(); });
    fraICDDiagnosis->hide();

    fraOldDiagnosis = addControl<QGroupBox>(parent, "fraOldDiagnosis");
    fraOldDiagnosis->setTitle(QStringLiteral("Final Diagnosis"));
    auto* ov = new QVBoxLayout(fraOldDiagnosis);
    txtMedDiagnosis = addControl<QPlainTextEdit>(fraOldDiagnosis, "txtMedDiagnosis");
    txtMedDiagnosis->setMinimumHeight(120);
    ov->addWidget(txtMedDiagnosis);
}

void frmHBPSCaseRate::buildFeeFrame(QWidget* parent)
{
    fraGridPF = addControl<QGroupBox>(parent, "fraGridPF");
    fraGridPF->setTitle(QStringLiteral("Professional Fees"));
    auto* v = new QVBoxLayout(fraGridPF);
    lblCase1 = caption(fraGridPF, QStringLiteral("Case Rate 1 Doctor:"), "lblCase1");
    flxCaseRate1Dr = addControl<FlexGrid>(fraGridPF, "flxCaseRate1Dr");
    lblcase2 = caption(fraGridPF, QStringLiteral("Case Rate 2 Doctor:"), "lblcase2");
    flxCaseRate2Dr = addControl<FlexGrid>(fraGridPF, "flxCaseRate2Dr");
    Label13 = caption(fraGridPF, QStringLiteral("Other Doctors:"), "Label13_0");
    mshflxPF = addControl<FlexGrid>(fraGridPF, "mshflxPF");
    for (FlexGrid* g : {flxCaseRate1Dr.data(), flxCaseRate2Dr.data()})
        g->setMinimumHeight(80);
    mshflxPF->setMinimumHeight(150);
    // The element type is spelled out because the list mixes labels and grids, from which the
    // compiler could not deduce a common type.
    for (QWidget* c : std::initializer_list<QWidget*>{lblCase1, flxCaseRate1Dr, lblcase2, flxCaseRate2Dr, Label13, mshflxPF})
        v->addWidget(c);
    auto* roles = new QHBoxLayout;
    // Cleared for the same reason as the search buttons: position i in the list must stay the
    // label named lblRoles_i.
    lblRoles.clear();
    const char* roleCaptions[] = {"Anesthesiologist", "Physician", "Surgeon", "Cardiologist", "Referral"};
    for (int i = 0; i < 5; ++i) {
        auto* l = caption(fraGridPF, QString::fromLatin1(roleCaptions[i]), nullptr);
        l->setObjectName(QStringLiteral("lblRoles_%1").arg(i));
        l->hide();
        roles->addWidget(l);
        lblRoles.append(l);
    }
    roles->addStretch(1);
    v->addLayout(roles);
    auto* foot = new QHBoxLayout;
    Label5 = caption(fraGridPF, QStringLiteral("All amounts must be VAT-inclusive."), "Label5");
    foot->addWidget(Label5);
    foot->addStretch(1);
    cmdResetDoctors = button(fraGridPF, QStringLiteral("Reset"), "cmdResetDoctors");
    foot->addWidget(cmdResetDoctors);
    v->addLayout(foot);
    connect(cmdResetDoctors, &QPushButton::clicked, this, [this] { cmdResetDoctors_Click(); });

    // The order of these arrays fixes the kind number that the fee handlers receive, which is k +
    // 1: 1 for mshflxPF, 2 for flxCaseRate1Dr and 3 for flxCaseRate2Dr. It differs from the order
    // on screen, where mshflxPF comes last. m_pfEntry uses k itself, so the editor for kind 2 is
    // m_pfEntry[1]. Reordering one array without the other would attach the wrong editor name and
    // handler number to a grid.
    FlexGrid* grids[] = {mshflxPF, flxCaseRate1Dr, flxCaseRate2Dr};
    const char* editors[] = {"txtEntry", "txtCase1Dr", "txtCase2Dr"};
    for (int k = 0; k < 3; ++k) {
        FlexGrid* grid = grids[k];
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto* editor = new CellEditor(grid);
        editor->lineEdit()->setObjectName(QString::fromLatin1(editors[k]));
        editor->setEnterMove(CellEditor::StayPut);
        editor->setEditableColumns({pfDoctorID, pfName, pfAmount});
        // The key comes by reference, so a hook can replace it before it is used. The first grid
        // has a handler of its own; the two case rate grids share the upper-case filter, which is
        // told the grid it works for.
        if (k == 0)
            editor->setKeyHook([this](int& key) { txtEntry_KeyPress(key); });
        else
            editor->setKeyHook([this, grid](int& key) { Filter_UpperCaseKey(key, grid); });
        // A constant local to each pass, copied into the lambdas below, so each editor keeps its
        // own number.
        const int kind = k + 1;
        editor->setValidation([this, kind](int row, int col, QString& text) { return feeCommit(kind, row, col, text); });
        // After an accepted entry, feeCommitted runs first, and the blank-row check then sees the
        // row as that call left it. The inner lambda borrows row and column by reference, so
        // Guarded must run it before returning.
        connect(editor, &CellEditor::committed, this, [this, kind](int row, int col, const QString&, const QString&) {
            Guarded([&] { feeCommitted(kind, row, col); });
            dropBlankAddedRow(kind, row);
        });
        // Leaving the editor without committing needs the same check, otherwise a row added for
        // typing and then abandoned could stay behind empty.
        connect(editor, &CellEditor::cancelled, this, [this, kind](int row, int) { dropBlankAddedRow(kind, row); });
        m_pfEntry[k] = editor;
    }
    connect(mshflxPF, &FlexGrid::Click, this, &frmHBPSCaseRate::mshflxPF_Click);
    connect(flxCaseRate1Dr, &FlexGrid::Click, this, &frmHBPSCaseRate::flxCaseRate1Dr_Click);
    connect(flxCaseRate2Dr, &FlexGrid::Click, this, &frmHBPSCaseRate::flxCaseRate2Dr_Click);
    // The user scrolling a fee grid (not the grid following its editor).
    connect(mshflxPF->verticalScrollBar(), &QScrollBar::actionTriggered, this, &frmHBPSCaseRate::mshflxPF_Scroll);
    connect(flxCaseRate1Dr->verticalScrollBar(), &QScrollBar::actionTriggered, this, &frmHBPSCaseRate::flxCaseRate1Dr_Scroll);
    connect(flxCaseRate2Dr->verticalScrollBar(), &QScrollBar::actionTriggered, this, &frmHBPSCaseRate::flxCaseRate2Dr_Scroll);
    fraGridPF->hide();

    fraOldPF = addControl<QGroupBox>(parent, "fraOldPF");
    fraOldPF->setTitle(QStringLiteral("Professional Fees"));
    auto* ov = new QVBoxLayout(fraOldPF);
    auto* header = caption(fraOldPF, QStringLiteral("Doctor's Name                                   Amount"), "lblMed");
    ov->addWidget(header);
    txtMedicalFees = addControl<QPlainTextEdit>(fraOldPF, "txtMedicalFees");
    txtMedicalFees->setMinimumHeight(120);
    ov->addWidget(txtMedicalFees);
}

void frmHBPSCaseRate::buildOperationFrames(QWidget* parent)
{
    fraNewOR = addControl<QGroupBox>(parent, "fraNewOR");
    fraNewOR->setTitle(QStringLiteral("Operation Information"));
    auto* v = new QVBoxLayout(fraNewOR);
    flxRVS = addControl<FlexGrid>(fraNewOR, "flxRVS");
    flxRVS->setMinimumHeight(90);
    flxRVS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(flxRVS);
    // Floats over the grid's cells, as the grids' own editors do.
    txtOREntry = addControl<QLineEdit>(flxRVS->viewport(), "txtOREntry");
    // As a child of the viewport, the box shares the coordinates of the cells and is clipped at
    // the grid's edge. It belongs to no layout, so it needs its geometry set before it is shown.
    txtOREntry->hide();
    fraNewOR->hide();

    fraOperationTAVO = addControl<QGroupBox>(parent, "fraOperationTAVO");
    auto* g = new QGridLayout(fraOperationTAVO);
    lblWOperation = caption(fraOperationTAVO, QStringLiteral("With Operation?"), "lblWOperation");
    optWithOperation0 = addControl<QRadioButton>(fraOperationTAVO, "optWithOperation_0");
    optWithOperation0->setText(QStringLiteral("Yes"));
    optWithOperation1 = addControl<QRadioButton>(fraOperationTAVO, "optWithOperation_1");
    optWithOperation1->setText(QStringLiteral("No"));
    // Both radio buttons have the same parent, so checking one clears the other. Setting the state
    // in code does not emit clicked, so optWithOperation_Click does not run for this default; the
    // procedure box is therefore disabled by hand below to match No.
    optWithOperation1->setChecked(true);
    chkNoOperation = addControl<QCheckBox>(fraOperationTAVO, "chkNoOperation");
    chkNoOperation->setText(QStringLiteral("NONE"));
    chkNoOperation->hide();
    txtOperation = addControl<QLineEdit>(fraOperationTAVO, "txtOperation");
    txtOperation->setEnabled(false);
    dtpOperation = datePicker(fraOperationTAVO, "dtpOperation");
    dtpOperTime = timePicker(fraOperationTAVO, "dtpOperTime");
    g->addWidget(lblWOperation, 0, 0);
    g->addWidget(optWithOperation0, 0, 1);
    g->addWidget(optWithOperation1, 0, 2);
    g->addWidget(chkNoOperation, 0, 3);
    g->addWidget(caption(fraOperationTAVO, QStringLiteral("Operation Procedure "), "Label10"), 1, 0);
    g->addWidget(txtOperation, 1, 1, 1, 5);
    g->addWidget(caption(fraOperationTAVO, QStringLiteral("Operation Date"), "Label8"), 2, 0);
    g->addWidget(dtpOperation, 2, 1);
    g->addWidget(caption(fraOperationTAVO, QStringLiteral("Operation Time"), "Label9"), 2, 2);
    g->addWidget(dtpOperTime, 2, 3);
    // Column 5 takes the spare width. The procedure box spans columns 1 to 5 and grows with it,
    // while the date and time pickers keep their size.
    g->setColumnStretch(5, 1);
    connect(optWithOperation0, &QRadioButton::clicked, this, [this] { optWithOperation_Click(0); });
    connect(optWithOperation1, &QRadioButton::clicked, this, [this] { optWithOperation_Click(1); });
    // dateChanged also fires when code sets a different date, so dtpOperation_Change must cope
    // with dates being loaded. editingFinished comes when the user presses Enter or leaves the
    // field, which makes it the place for checking a finished entry.
    connect(dtpOperation, &QDateEdit::dateChanged, this, &frmHBPSCaseRate::dtpOperation_Change);
    connect(dtpOperation, &QDateEdit::editingFinished, this, &frmHBPSCaseRate::dtpOperation_Validate);
    fraOperationTAVO->hide();
}

void frmHBPSCaseRate::buildDischargeFrames(QWidget* parent)
{
    fraDcrInfo = addControl<QGroupBox>(parent, "fraDcrInfo");
    fraDcrInfo->setTitle(QStringLiteral("Discharge Information"));
    auto* g = new QGridLayout(fraDcrInfo);
    dtpOrder = datePicker(fraDcrInfo, "dtpOrder");
    dtpOrderTime = timePicker(fraDcrInfo, "dtpOrderTime");
    lblAuto = caption(fraDcrInfo, QStringLiteral(" Auto (Server Time)"), "lblAuto");
    // Shares grid cell (1, 1) with the time picker, so the two lie on top of each other. It starts
    // hidden to leave the picker usable; code that shows one should hide the other.
    lblAuto->hide();
    dtpBill = datePicker(fraDcrInfo, "dtpBill");
    g->addWidget(caption(fraDcrInfo, QStringLiteral("Date Ordered"), "Label1_0"), 0, 0);
    g->addWidget(dtpOrder, 0, 1);
    g->addWidget(caption(fraDcrInfo, QStringLiteral("Time Ordered"), "Label2"), 1, 0);
    g->addWidget(dtpOrderTime, 1, 1);
    g->addWidget(lblAuto, 1, 1);
    g->addWidget(caption(fraDcrInfo, QStringLiteral("Bill Up To"), "Label3"), 2, 0);
    g->addWidget(dtpBill, 2, 1);
    // The empty row 3 takes up the spare height and keeps the three date and time rows together at
    // the top.
    g->setRowStretch(3, 1);
    // Order and billing dates follow the same split as the operation date: the Change handlers run
    // on each new value, also one set by code, and the Validate handlers when editing ends.
    connect(dtpOrder, &QDateEdit::dateChanged, this, &frmHBPSCaseRate::dtpOrder_Change);
    connect(dtpBill, &QDateEdit::dateChanged, this, &frmHBPSCaseRate::dtpBill_Change);
    connect(dtpOrder, &QDateEdit::editingFinished, this, &frmHBPSCaseRate::dtpOrder_Validate);
    connect(dtpBill, &QDateEdit::editingFinished, this, &frmHBPSCaseRate::dtpBill_Validate);

    fraRemarks = addControl<QGroupBox>(parent, "fraRemarks");
    fraRemarks->setTitle(QStringLiteral("Remarks"));
    auto* rv = new QVBoxLayout(fraRemarks);
    txtRemarks = addControl<QPlainTextEdit>(fraRemarks, "txtRemarks");
    txtRemarks->setMinimumHeight(90);
    rv->addWidget(txtRemarks);

    fraCheckList = addControl<QGroupBox>(parent, "fraCheckList");
    fraCheckList->setTitle(QStringLiteral("Billing Checklist"));
    auto* cv = new QVBoxLayout(fraCheckList);
    mshFlexCheckList = addControl<FlexGrid>(fraCheckList, "mshFlexCheckList");
    mshFlexCheckList->setMinimumHeight(110);
    // Items are switched by clicking, through mshFlexCheckList_Click, so the view must not open a
    // text editor over them.
    mshFlexCheckList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cv->addWidget(mshFlexCheckList);
    auto* legend = new QHBoxLayout;
    auto* done = caption(fraCheckList, QStringLiteral("[v] Checked/Done"), "imgLegend_0");
    done->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
    auto* pending = caption(fraCheckList, QStringLiteral("[x] Pending"), "imgLegend_1");
    pending->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    legend->addWidget(done);
    legend->addWidget(pending);
    legend->addStretch(1);
    cv->addLayout(legend);
    cv->addWidget(caption(fraCheckList, QStringLiteral("Guideline: Click on the item to Select/Unselect"), "lblMessage"));
    connect(mshFlexCheckList, &FlexGrid::Click, this, [this] { Guarded([this] { mshFlexCheckList_Click(); }); });
}
