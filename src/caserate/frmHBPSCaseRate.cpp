#include "caserate/frmHBPSCaseRate.h"

#include "caserate/frmSpecificDiagnosis.h"
#include "caserate/frmSpecificProcedure.h"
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
#include "shared/windowlinks.h"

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

const QColor frmHBPSCaseRate::kFirstCaseRate(192, 255, 192);
const QColor frmHBPSCaseRate::kSecondCaseRate(192, 255, 255);

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kNoCaseRate = QStringLiteral("No case rate.");
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QString kTavo = QStringLiteral("TAVO");

bool isTavo() { return gHospitalCode == kTavo; }

QString fieldText(const RecordSet& rs, const QString& name) { return rs.Fields(name).toString(); }

// The date form the order's texts use.
QString usDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
QString usTime(const QTime& t) { return t.toString(QStringLiteral("hh:mm:ss AP")); }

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
    t->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    return t;
}

void setRed(QGroupBox* frame)
{
    QPalette p = frame->palette();
    p.setColor(QPalette::WindowText, kRed);
    frame->setPalette(p);
    frame->setStyleSheet(QStringLiteral("QGroupBox::title { color: rgb(255, 0, 0); }"));
}

} // namespace

QWidget* frmHBPSCaseRate::createWindow()
{
    return new QDialog;
}

QString frmHBPSCaseRate::Panel(int n) const
{
    if (!StatusBar1)
        return QString();
    auto* label = StatusBar1->findChild<QLabel*>(QStringLiteral("Panel%1").arg(n));
    return label ? label->text() : QString();
}

void frmHBPSCaseRate::buildControls(QWidget* w)
{
    auto* dlg = static_cast<QDialog*>(w);
    dlg->setWindowTitle(QStringLiteral("Discharge Order"));
    auto* outer = new QVBoxLayout(dlg);
    auto* scroll = new QScrollArea(dlg);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    top->addLayout(left, 3);
    top->addLayout(right, 2);
    page->addLayout(top);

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
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* bar = new QHBoxLayout;
    lblServerDateTime = addControl<QLabel>(dlg, "lblServerDateTime");
    bar->addWidget(lblServerDateTime);
    bar->addStretch(1);
    cmdRevoke = button(dlg, QStringLiteral("Revoke Discharge Order"), "cmdRevoke");
    cmdRevoke->setEnabled(false);
    cmdSave = button(dlg, QStringLiteral("&Save"), "Command1_0");
    cmdSave->hide();
    cmdSend = button(dlg, QStringLiteral("Send Final Discharge Order to Billing"), "Command1_1");
    cmdClose = button(dlg, QStringLiteral("Close"), "Command1_2");
    for (QPushButton* b : {cmdRevoke.data(), cmdSave.data(), cmdSend.data(), cmdClose.data()})
        bar->addWidget(b);
    outer->addLayout(bar);
    connect(cmdSave, &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(cmdSend, &QPushButton::clicked, this, [this] { Command1_Click(1); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Command1_Click(2); });
    connect(cmdRevoke, &QPushButton::clicked, this, [this] { Guarded([this] { cmdRevoke_Click(); }); });

    StatusBar1 = addControl<QStatusBar>(dlg, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    const char* panels[] = {"USERID", "", "BILLING DATE", "", "NOTICE DATE", ""};
    for (int n = 1; n <= 6; ++n) {
        auto* p = new QLabel(QString::fromLatin1(panels[n - 1]), StatusBar1);
        p->setObjectName(QStringLiteral("Panel%1").arg(n));
        p->setMinimumWidth(n % 2 ? 90 : 160);
        StatusBar1->addWidget(p);
    }
    outer->addWidget(StatusBar1);

    tmrServerDateTime = addControl<QTimer>(dlg, "tmrServerDateTime");
    tmrServerDateTime->setInterval(1000);
    connect(tmrServerDateTime, &QTimer::timeout, this, [this] { tmrServerDateTime_Timer(); });
    Timer1 = addControl<QTimer>(dlg, "Timer1");
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    mnuPop = new QMenu(dlg);
    mnuPop->setObjectName(QStringLiteral("mnuPop"));
    const char* items[][2] = {{"mnuCase1", "PHIC First Case Rate"}, {"mnuCase2", "PHIC Second Case Rate"}, {"mnuUntag", "Untag"}, {"mnuEdit", "Edit ICD Description"}, {"mnuEditRVS", "Edit RVS Description"}};
    for (int i = 0; i < 5; ++i) {
        QAction* a = mnuPop->addAction(QString::fromLatin1(items[i][1]));
        a->setObjectName(QString::fromLatin1(items[i][0]));
        connect(a, &QAction::triggered, this, [i] { gHBPSPopupAction = i; });
    }
    mnuDocClass = new QMenu(dlg);
    mnuDocClass->setObjectName(QStringLiteral("mnuDocClass"));

    dlg->resize(1300, 720);

    // Every key typed in the window passes here first: apostrophes never
    // reach a box, and the boxes that take codes and remarks upper-case.
    for (QWidget* child : dlg->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(child) || qobject_cast<QPlainTextEdit*>(child))
            child->installEventFilter(this);
}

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
    mshflxICD->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdICDSearch.clear();
    markers->addSpacing(mshflxICD->horizontalHeader()->sizeHint().height());
    for (int i = 0; i < 9; ++i) {
        auto* b = new QToolButton(fraICDDiagnosis);
        b->setObjectName(QStringLiteral("cmdICDSearch_%1").arg(i));
        b->setText(QStringLiteral("..."));
        b->setFixedHeight(mshflxICD->verticalHeader()->defaultSectionSize());
        b->hide();
        markers->addWidget(b);
        cmdICDSearch.append(b);
        connect(b, &QToolButton::clicked, this, [this, i] { cmdICDSearch_Click(i); });
    }
    markers->addStretch(1);
    gridRow->addLayout(markers);
    gridRow->addWidget(mshflxICD, 1);
    v->addLayout(gridRow);
    connect(mshflxICD, &FlexGrid::Click, this, [this] { mshflxICD_Click(); });
    connect(mshflxICD, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = mshflxICD->indexAt(pos);
        mshflxICD_MouseDown(index.isValid() ? index.row() + mshflxICD->FixedRows() : 0);
    });
    connect(mshflxICD->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_diagEntry)
            m_diagEntry->cancel();
    });

    m_diagEntry = new CellEditor(mshflxICD);
    m_diagEntry->lineEdit()->setObjectName(QStringLiteral("txtDiagEntry"));
    m_diagEntry->setEnterMove(CellEditor::StayPut);
    m_diagEntry->setEditableColumns({icdCode, icdRVS});
    m_diagEntry->setKeyFilter(icdCode, CellEditor::UpperCase);
    m_diagEntry->setKeyFilter(icdRVS, CellEditor::UpperCase);
    m_diagEntry->setValidation([this](int row, int col, QString& text) { return diagnosisCommit(row, col, text); });

    auto* foot = new QGridLayout;
    lblNote = caption(fraICDDiagnosis, QStringLiteral("NOTE: Right-click on diagnosis to tag as PHIC First Case Rate or Second Case Rate."),
                      "lblNote");
    foot->addWidget(lblNote, 0, 0, 1, 3);
    fraCaseRateLegend = addControl<QWidget>(fraICDDiagnosis, "fraCaseRateLegend");
    // The legend and the totals on two rows, so that the diagnosis panel
    // leaves room for the professional fees beside it on a 1366-wide screen.
    auto* legendRows = new QVBoxLayout(fraCaseRateLegend);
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
    for (QWidget* c : std::initializer_list<QWidget*>{lblCase1, flxCaseRate1Dr, lblcase2, flxCaseRate2Dr, Label13, mshflxPF})
        v->addWidget(c);
    auto* roles = new QHBoxLayout;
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

    FlexGrid* grids[] = {mshflxPF, flxCaseRate1Dr, flxCaseRate2Dr};
    const char* editors[] = {"txtEntry", "txtCase1Dr", "txtCase2Dr"};
    for (int k = 0; k < 3; ++k) {
        FlexGrid* grid = grids[k];
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto* editor = new CellEditor(grid);
        editor->lineEdit()->setObjectName(QString::fromLatin1(editors[k]));
        editor->setEnterMove(CellEditor::StayPut);
        editor->setEditableColumns({pfDoctorID, pfName, pfAmount});
        editor->setKeyFilter(pfDoctorID, CellEditor::UpperCase);
        editor->setKeyFilter(pfName, CellEditor::UpperCase);
        editor->setKeyFilter(pfAmount, CellEditor::Digits);
        const int kind = k + 1;
        editor->setValidation([this, kind](int row, int col, QString& text) { return feeCommit(kind, row, col, text); });
        connect(editor, &CellEditor::committed, this, [this, kind](int row, int col, const QString&, const QString&) {
            Guarded([&] { feeCommitted(kind, row, col); });
            dropBlankAddedRow(kind, row);
        });
        connect(editor, &CellEditor::cancelled, this, [this, kind](int row, int) { dropBlankAddedRow(kind, row); });
        connect(grid, &FlexGrid::Click, this, [this, kind] { openFeeEditor(kind); });
        m_pfEntry[k] = editor;
    }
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
    fraNewOR->hide();

    fraOperationTAVO = addControl<QGroupBox>(parent, "fraOperationTAVO");
    auto* g = new QGridLayout(fraOperationTAVO);
    lblWOperation = caption(fraOperationTAVO, QStringLiteral("With Operation?"), "lblWOperation");
    optWithOperation0 = addControl<QRadioButton>(fraOperationTAVO, "optWithOperation_0");
    optWithOperation0->setText(QStringLiteral("Yes"));
    optWithOperation1 = addControl<QRadioButton>(fraOperationTAVO, "optWithOperation_1");
    optWithOperation1->setText(QStringLiteral("No"));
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
    g->setColumnStretch(5, 1);
    connect(optWithOperation0, &QRadioButton::clicked, this, [this] { optWithOperation_Click(0); });
    connect(optWithOperation1, &QRadioButton::clicked, this, [this] { optWithOperation_Click(1); });
    connect(dtpOperation, &QDateEdit::dateChanged, this, [this] { dateBounds(dtpOperation, true); });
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
    lblAuto->hide();
    dtpBill = datePicker(fraDcrInfo, "dtpBill");
    g->addWidget(caption(fraDcrInfo, QStringLiteral("Date Ordered"), "Label1_0"), 0, 0);
    g->addWidget(dtpOrder, 0, 1);
    g->addWidget(caption(fraDcrInfo, QStringLiteral("Time Ordered"), "Label2"), 1, 0);
    g->addWidget(dtpOrderTime, 1, 1);
    g->addWidget(lblAuto, 1, 1);
    g->addWidget(caption(fraDcrInfo, QStringLiteral("Bill Up To"), "Label3"), 2, 0);
    g->addWidget(dtpBill, 2, 1);
    g->setRowStretch(3, 1);
    connect(dtpOrder, &QDateEdit::dateChanged, this, [this] { dateBounds(dtpOrder, true); });
    connect(dtpBill, &QDateEdit::dateChanged, this, [this] { dateBounds(dtpBill, false); });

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

// --- opening -------------------------------------------------------------------

void frmHBPSCaseRate::resetState()
{
    strDcrStatus.clear();
    blnWithOrder = blnDoctorAccess = blnDoctorReopen = false;
    blnRequireDcrInstructions = blnAllowShortStay = false;
    blnCanceled = false;
    m_case1PF = m_case2PF = 0;
    m_addedRow[0] = m_addedRow[1] = m_addedRow[2] = -1;
}

bool frmHBPSCaseRate::orderSent() const
{
    const QString status = strDcrStatus.trimmed();
    return status == QLatin1String("F") || status == QLatin1String("P");
}

QDate frmHBPSCaseRate::admissionDate() const
{
    if (gPatientSearch && gPatientSearch->Admission().IDNumber == m_idNum && gPatientSearch->Admission().AdmissionDate.isValid())
        return gPatientSearch->Admission().AdmissionDate.date();
    const RecordSet rs = db().open(QStringLiteral("SELECT AdmDate FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {m_idNum});
    if (!rs.Eof() && rs.Fields(QStringLiteral("AdmDate")).toDateTime().isValid())
        return rs.Fields(QStringLiteral("AdmDate")).toDateTime().date();
    const RecordSet visit = db().open(QStringLiteral("SELECT AdmDate FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?"), {m_idNum});
    return visit.Eof() ? QDate() : visit.Fields(QStringLiteral("AdmDate")).toDateTime().date();
}

// The pickers keep their dates between the admission and today; they
// refuse other dates themselves.
void frmHBPSCaseRate::dateBounds(QDateEdit* picker, bool upperToday)
{
    if (!picker)
        return;
    Guarded([&] {
        const QDate admitted = admissionDate();
        const QSignalBlocker quiet(picker);
        if (admitted.isValid())
            picker->setMinimumDate(admitted);
        if (upperToday)
            picker->setMaximumDate(gServerDate.isValid() ? gServerDate.date() : Clock::today());
    });
}

void frmHBPSCaseRate::Form_Load()
{
    resetState();
    const bool loaded = Guarded([this] {
        Get_ServerDate();
        const QDate today = gServerDate.date();
        StatusBar1->findChild<QLabel*>(QStringLiteral("Panel4"))->clear();
        StatusBar1->findChild<QLabel*>(QStringLiteral("Panel6"))->clear();
        dtpOperation->setEnabled(false);
        dtpOperTime->setEnabled(false);
        txtOperation->setEnabled(false);
        cmdSave->setVisible(gHBPSShowSave);
        if (gHBPSRequireDiagnosis) {
            setRed(fraOldDiagnosis);
            setRed(fraICDDiagnosis);
        }
        if (gHBPSRequireFees) {
            setRed(fraOldPF);
            setRed(fraGridPF);
        }
        lblCase1->setText(gHBPSMultiCaseRateDoctors ? QStringLiteral("Case Rate 1 Doctors:") : QStringLiteral("Case Rate 1 Doctor:"));
        lblcase2->setText(gHBPSMultiCaseRateDoctors ? QStringLiteral("Case Rate 2 Doctors:") : QStringLiteral("Case Rate 2 Doctor:"));

        if (gHBPSFeeGrids) {
            fraGridPF->show();
            fraOldPF->hide();
            fraNewOR->show();
            lblWOperation->hide();
            layGrid(flxRVS, {1000, 4000, 1000, 1300, 1200, 1500, 4000},
                    {QStringLiteral("RVS Code"), QStringLiteral("Description"), QStringLiteral("RUV Points"), QStringLiteral("Operation Date"),
                     QStringLiteral("Hospital Fee"), QStringLiteral("Professional Fee"), QStringLiteral("Case Rate")});
            layOthersGrid();
            for (FlexGrid* g : {flxCaseRate1Dr.data(), flxCaseRate2Dr.data()})
                layGrid(g, {1000, 4000, 1000}, {QStringLiteral("Doctor's ID"), QStringLiteral("Doctor's Name"), QStringLiteral("Amount")});
            Load_ProfessionalFees();
            if (!isTavo())
                Load_PostedProcedure();
        }

        if (gHBPSDiagnosisGrid) {
            fraICDDiagnosis->show();
            fraOldDiagnosis->hide();
            layGrid(mshflxICD, {0, 1000, 1000, 4300, 1000, 4000, 1000, 1000, 2000},
                    {QString(), QStringLiteral("ICD"), QStringLiteral("RVS Code"), QStringLiteral("Description/Diagnosis"), QStringLiteral("RUV Pts."),
                     QStringLiteral("Case Rate/Subgroup"), QStringLiteral("Hosp. Fee"), QStringLiteral("Prof. Fee"), QStringLiteral("Operation Date")});
            mshflxICD->setRows(3);
            if (isTavo()) {
                if (!gSettings->HBPSSearchRVS()) {
                    mshflxICD->setColWidth(icdRVS, 0);
                } else {
                    mshflxICD->setTextMatrix(0, icdDescription, QStringLiteral("ICD Description"));
                    mshflxICD->setTextMatrix(0, icdRUV, QStringLiteral("RVS Description"));
                }
                mshflxICD->setColWidth(icdRUV, 5750);
                for (int c = icdCaseRate; c <= icdOperationDate; ++c)
                    mshflxICD->setColWidth(c, 0);
                mshflxICD->setColWidth(icdDescription, 5750);
            }
            m_diagEntry->setEditableColumns(gSettings->HBPSSearchRVS() ? QList<int>{icdCode, icdRVS} : QList<int>{icdCode});
            mshflxICD->setRow(1);
            mshflxICD->setCol(icdCode);
            Load_ICDDiagnoses();
            Arrange_RowMarkers();
            if (!isTavo()) {
                Show_ProcedureCaseRates();
                Compute_CaseRateTotals();
            }
        }

        blnWithOrder = Check_Notice();
        if (blnWithOrder) {
            if (gPatientSearch && gPatientSearch->Admission().IDNumber == m_idNum)
                gPatientSearch->Admission().Refresh();
            const RecordSet rs = db().open(QStringLiteral("SELECT BillingDate FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {m_idNum});
            const QDateTime billed = rs.Eof() ? QDateTime() : rs.Fields(QStringLiteral("BillingDate")).toDateTime();
            StatusBar1->findChild<QLabel*>(QStringLiteral("Panel4"))
                ->setText(billed.isValid() ? vb::Format(billed, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")) : QString());
        } else {
            optWithOperation1->setChecked(true);
            dtpOperation->setEnabled(false);
            dtpOperTime->setEnabled(false);
            txtOperation->setEnabled(false);
            for (QDateEdit* d : {dtpOrder.data(), dtpBill.data(), dtpOperation.data()}) {
                const QSignalBlocker quiet(d);
                d->setMinimumDate(today);
                d->setDate(today);
            }
            {
                const QSignalBlocker quiet(dtpOperation.data());
                dtpOperation->setMaximumDate(today);
            }
            dtpOrderTime->setTime(gServerDate.time());
            dtpOperTime->setTime(gServerDate.time());
        }
        dtpOrder->setEnabled(!gHBPSNoticeOption);
        dtpOrderTime->setEnabled(!gHBPSNoticeOption);
        lblAuto->setVisible(!blnWithOrder);
        lblAuto->setEnabled(!blnWithOrder);
        dtpOrderTime->setVisible(blnWithOrder);
        StatusBar1->findChild<QLabel*>(QStringLiteral("Panel2"))->setText(gCurrentUser ? gCurrentUser->EmployeeCode() : QString());
        Timer1->setInterval(1000);
        Timer1->start();

        if (!gSettings->HideBillingCheckList())
            Load_BillingCheckList();
        else
            fraCheckList->hide();

        if (gSettings->HideCaseRateOptions()) {
            for (QWidget* c : std::initializer_list<QWidget*>{lblCase1, flxCaseRate1Dr, lblcase2, flxCaseRate2Dr, lblNote, fraCaseRateLegend, Label5})
                c->hide();
            fraOperationTAVO->show();
            lblWOperation->show();
            Label13->setText(QStringLiteral("Doctors"));
            if (gSettings->ShowDoctorRoles())
                Load_RoleList();
        }

        if (gSettings->HBPSDoctorAccess()) {
            const bool doctor = Check_UserIsDoctor(gValidatedUserID);
            if (doctor) {
                blnDoctorAccess = true;
                cmdSend->hide();
                cmdRevoke->hide();
                mshflxPF->setEnabled(false);
                txtRemarks->setReadOnly(true);
                fraDcrInfo->setEnabled(false);
                cmdResetDoctors->hide();
                fraICDDiagnosis->setEnabled(true);
            } else {
                fraICDDiagnosis->setEnabled(false);
                blnDoctorAccess = false;
                if (gSettings->DisableSendNotice()) {
                    cmdSend->hide();
                    cmdRevoke->hide();
                }
            }
        }
        tmrServerDateTime->start();
        tmrServerDateTime_Timer();
    });
    if (!loaded)
        QTimer::singleShot(0, this, [this] { Unload(); });
}

void frmHBPSCaseRate::Form_Activate()
{
    tmrServerDateTime_Timer();
}

void frmHBPSCaseRate::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    form<frmSpecificDiagnosis>().Unload();
    form<frmSpecificProcedure>().Unload();
}

bool frmHBPSCaseRate::Check_Notice()
{
    blnDoctorReopen = false;
    const RecordSet rs = db().call(QStringLiteral("STATION..Nurse_CheckDcrNotice"), {m_idNum});
    if (rs.Eof()) {
        blnWithOrder = false;
        return false;
    }
    const QString status = fieldText(rs, QStringLiteral("RecordStatus")).trimmed();
    if (status == QLatin1String("P") || status == QLatin1String("F")) {
        cmdSave->setEnabled(gHospitalCode == QLatin1String("ZEP"));
        cmdSend->setEnabled(false);
        cmdRevoke->setEnabled(status == QLatin1String("F"));
    } else if (status == QLatin1String("R")) {
        cmdSave->setEnabled(true);
        cmdSend->setEnabled(false);
        cmdRevoke->setEnabled(false);
    } else {
        cmdSave->setEnabled(true);
        cmdSend->setEnabled(true);
    }
    const QDateTime ordered = rs.Fields(QStringLiteral("OrderedDate")).toDateTime();
    if (gSettings->HBPSDoctorAccess() && !cmdSend->isEnabled()) {
        if (Check_UserIsDoctor(gValidatedUserID)) {
            blnDoctorAccess = true;
            Get_ServerDate();
            if (!Check_TimeDifference(vb::CStr(ordered), vb::CStr(gServerDate))) {
                cmdSave->setEnabled(true);
                cmdSend->setEnabled(true);
                blnDoctorReopen = true;
            }
        } else {
            blnDoctorAccess = false;
        }
    }
    {
        const QSignalBlocker quiet(dtpBill.data());
        const QDateTime bill = rs.Fields(QStringLiteral("BillUpTo")).toDateTime();
        if (bill.isValid()) {
            dtpBill->setMinimumDate(std::min(bill.date(), dtpBill->minimumDate()));
            dtpBill->setDate(bill.date());
        }
    }
    const QDateTime operation = rs.Fields(QStringLiteral("OperationDate")).toDateTime();
    const QString procedures = fieldText(rs, QStringLiteral("Procedures"));
    if (!operation.isValid()) {
        optWithOperation1->setChecked(true);
        dtpOperation->setEnabled(false);
        dtpOperTime->setEnabled(false);
        txtOperation->setEnabled(false);
    } else if (procedures.toUpper() == QLatin1String("NONE") || procedures.isEmpty()) {
        optWithOperation1->setChecked(true);
        txtOperation->setEnabled(false);
        dtpOperation->setEnabled(false);
        dtpOperTime->setEnabled(false);
        chkNoOperation->setChecked(true);
    } else {
        optWithOperation0->setChecked(true);
        txtOperation->setEnabled(true);
        dtpOperation->setEnabled(true);
        dtpOperTime->setEnabled(true);
        chkNoOperation->setChecked(false);
    }
    if (operation.isValid()) {
        const QSignalBlocker quiet(dtpOperation.data());
        dtpOperation->setMinimumDate(std::min(operation.date(), dtpOperation->minimumDate()));
        dtpOperation->setMaximumDate(std::max(operation.date(), dtpOperation->maximumDate()));
        dtpOperation->setDate(operation.date());
        dtpOperTime->setTime(operation.time());
        txtOperation->setText(procedures);
    }
    {
        const QSignalBlocker quiet(dtpOrder.data());
        if (ordered.isValid()) {
            dtpOrder->setMinimumDate(std::min(ordered.date(), dtpOrder->minimumDate()));
            dtpOrder->setMaximumDate(std::max(ordered.date(), dtpOrder->maximumDate()));
            dtpOrder->setDate(ordered.date());
            dtpOrderTime->setTime(ordered.time());
        }
    }
    txtMedicalFees->setPlainText(fieldText(rs, QStringLiteral("MedicalFees")));
    txtRemarks->setPlainText(fieldText(rs, QStringLiteral("Remarks")));
    txtMedDiagnosis->setPlainText(fieldText(rs, QStringLiteral("FinalDiagnosis")));
    const QDateTime noticed = rs.Fields(QStringLiteral("Noticedate")).toDateTime();
    StatusBar1->findChild<QLabel*>(QStringLiteral("Panel6"))
        ->setText((status == QLatin1String("P") || status == QLatin1String("F")) && noticed.isValid()
                      ? vb::Format(noticed, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM"))
                      : QString());
    QVariant raw = rs.Fields(QStringLiteral("RecordStatus")).Value();
    strDcrStatus = Null_ToSpace(raw);
    blnWithOrder = true;
    return true;
}

void frmHBPSCaseRate::optWithOperation_Click(int Index)
{
    dateBounds(dtpOperation, true);
    const bool with = Index == 0;
    dtpOperation->setEnabled(with);
    dtpOperTime->setEnabled(with);
    txtOperation->setEnabled(with);
}

void frmHBPSCaseRate::tmrServerDateTime_Timer()
{
    // A failing read of the server's time reports once; the label keeps
    // the last time read until the server answers again.
    static bool reported = false;
    try {
        Get_ServerDate();
        reported = false;
        if (lblServerDateTime)
            lblServerDateTime->setText(QStringLiteral(" SERVER DATE/TIME: ") + vb::Format(gServerDate, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")));
    } catch (const std::exception& e) {
        if (!reported) {
            reported = true;
            Show_Error(e);
        }
    }
}

void frmHBPSCaseRate::Timer1_Timer()
{
    if (strDcrStatus != QLatin1String("Y"))
        return;
    Timer1->stop();
    MsgBox(QStringLiteral("The patient`s processing sheet has been forwarded to Billing."), vbInformation, kNotification);
    Unload();
}

bool frmHBPSCaseRate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == QLatin1String("'"))
            return true;
        blnAllowShortStay = false;
        if (key->key() == Qt::Key_F2 && gHBPSCheckOneDayStay) {
            Guarded([this] { Allow_ShortStay(); });
            return true;
        }
        // Remarks and the free-text boxes are typed in capitals; the remarks
        // take no key once the order can no longer be changed.
        auto* text = qobject_cast<QPlainTextEdit*>(watched);
        if (text == txtRemarks && !cmdSend->isEnabled())
            return true;
        const QString typed = key->text();
        const bool letter = typed.size() == 1 && typed.at(0).isLower() && !(key->modifiers() & Qt::ControlModifier);
        if (letter && (text || watched == txtOperation)) {
            int keyAscii = typed.at(0).unicode();
            if (gKeyFilter)
                gKeyFilter->AllUppers(keyAscii);
            else
                keyAscii = typed.at(0).toUpper().unicode();
            const QString upper{QChar(char16_t(keyAscii))};
            if (text)
                text->insertPlainText(upper);
            else
                txtOperation->insert(upper);
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmHBPSCaseRate::Allow_ShortStay()
{
    frmTransaction_UserValidation& validation = form<frmTransaction_UserValidation>();
    validation.Show(vbModal);
    const bool granted = !gValidatedUserID.trimmed().isEmpty();
    db().execute(QStringLiteral("INSERT INTO STATION..TBSTATIONLOGS (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                                "VALUES (?, GETDATE(), ?, ?, HOST_NAME(), ?)"),
                 {m_idNum,
                  QStringLiteral("ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: ") + (granted ? QStringLiteral("ALLOWED") : QStringLiteral("DENIED")),
                  gValidatedUserID, gStationID.toString()});
    if (!granted)
        return;
    const int answer = MsgBox(
        QStringLiteral("Using this feature will allow you to discharge PhilHealth or non-PhilHealth patients. ") + vbCrLf + QStringLiteral("PhilHealth requires that patients be confined for at least 24 hours in order to avail PhilHealth benefits.") + vbCrLf + vbCrLf + QStringLiteral("Please verify first from the patient if he/she has PhilHealth benefits before discharging.") + vbCrLf + vbCrLf + QStringLiteral("To proceed, click Yes. You will have to provide again your login information for verification."),
        vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("Important Message"));
    if (answer != vbYes)
        return;
    blnAllowShortStay = true;
    Command1_Click(1);
}

// --- discharge instructions ------------------------------------------------

void frmHBPSCaseRate::Check_RequireDcrInstructions()
{
    blnRequireDcrInstructions = false;
    try {
        const RecordSet rs = db().open(QStringLiteral("SELECT RequireDcrInstructionsBeforeClearance FROM STATION..tbNursing_Settings"));
        if (!rs.Eof())
            blnRequireDcrInstructions = rs.Fields(0).toBool();
    } catch (const std::exception& e) {
        LogDroppedFailure("Check_RequireDcrInstructions", &e);
    }
}

bool frmHBPSCaseRate::Check_HasDcrInstructions(const QString& idNum)
{
    try {
        return !db().open(QStringLiteral("SELECT 1 FROM STATION..tbNurseDischargeInstructions WHERE IDNum = ?"), {idNum}).Eof();
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

bool frmHBPSCaseRate::Check_DcrInstructionsComplete(const QString& idNum)
{
    try {
        const RecordSet rs = db().open(QStringLiteral("SELECT Instructions, Medications FROM STATION..tbNurseDischargeInstructions WHERE IDNum = ?"),
                                       {idNum});
        if (rs.Eof())
            return false;
        return !fieldText(rs, QStringLiteral("Instructions")).isEmpty() && !fieldText(rs, QStringLiteral("Medications")).isEmpty();
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

// --- final diagnoses ---------------------------------------------------------

QColor frmHBPSCaseRate::rowTag(int row) const
{
    const QColor c = mshflxICD->CellBackColor(row, icdDescription);
    if (c == kFirstCaseRate || c == kSecondCaseRate)
        return c;
    return kWhite;
}

void frmHBPSCaseRate::tagRow(int row, const QColor& colour)
{
    mshflxICD->setRowBackColor(row, colour);
}

QString frmHBPSCaseRate::rowPackage(int row) const
{
    const QString rvs = mshflxICD->TextMatrix(row, icdRVS);
    return rvs.isEmpty() ? Get_PackageIDByICD(mshflxICD->TextMatrix(row, icdCode)) : Get_PackageIDByRVS(rvs);
}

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
    const bool named = !text.isEmpty() && text.compare(kNoCaseRate, Qt::CaseInsensitive) != 0;
    mshflxICD->setCellForeColor(row, icdCaseRate, named ? kBlue : kRed);
}

void frmHBPSCaseRate::Load_PostedProcedure()
{
    try {
        const RecordSet rs = db().call(QStringLiteral("STATION..sp_Get_Patient_CurrentPostedProcedure"), {m_idNum});
        if (rs.Eof())
            return;
        flxRVS->beginFill();
        flxRVS->clearRows();
        for (RecordSet r = rs; !r.Eof(); r.MoveNext()) {
            QStringList cells;
            for (int c = 0; c < 7; ++c)
                cells << (c < r.FieldCount() ? r.Fields(c).toString() : QString());
            cells[3] = r.Fields(3).toDateTime().isValid() ? usDate(r.Fields(3).toDateTime().date()) : cells[3];
            flxRVS->AddItem(cells.join(QLatin1Char('\t')));
        }
        flxRVS->endFill();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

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
            QStringList cells{QString()};
            for (int c = 0; c < 8; ++c)
                cells << (c < r.FieldCount() ? r.Fields(c).toString() : QString());
            mshflxICD->AddItem(cells.join(QLatin1Char('\t')));
        }
        mshflxICD->endFill();
    }
    if (mshflxICD->Rows() < 11)
        mshflxICD->setRows(10);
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
        mshflxICD->setTextMatrix(row, icdHospFee, Format_Fee(Get_HospitalFee(package, 1)));
        mshflxICD->setTextMatrix(row, icdProfFee, Format_Fee(Get_ProfessionalFee(package, 1)));
        QString description = Get_SavedICDDescription(icd, m_idNum);
        if (description.isEmpty())
            description = package.isEmpty() ? Get_ICDDescription(icd) : Get_CaseRateDescription(icd);
        mshflxICD->setTextMatrix(row, icdDescription, description);
        mshflxICD->setTextMatrix(row, icdICDDescription, description);
        setCaseRateText(row, mshflxICD->TextMatrix(row, icdCaseRate).isEmpty() ? kNoCaseRate : mshflxICD->TextMatrix(row, icdCaseRate));
        mshflxICD->setCol(icdCode);
        if (!isTavo())
            Load_TaggedDiagnoses(icd, row);
    }
}

void frmHBPSCaseRate::colourBySavedTag(const QString& caseType, const QString& savedRvs, int row)
{
    if (caseType == QLatin1String("1")) {
        tagRow(row, kFirstCaseRate);
        lblCase1->setText(QStringLiteral("Case Rate 1 Doctor:"));
    } else if (caseType == QLatin1String("2")) {
        tagRow(row, kSecondCaseRate);
        flxCaseRate2Dr->setEnabled(true);
        const QString package = savedRvs.isEmpty() ? Get_PackageIDByICD(mshflxICD->TextMatrix(row, icdCode)) : Get_PackageIDByRVS(savedRvs);
        mshflxICD->setTextMatrix(row, icdHospFee, Format_Fee(Get_HospitalFee(package, 2)));
        mshflxICD->setTextMatrix(row, icdProfFee, Format_Fee(Get_ProfessionalFee(package, 2)));
    }
}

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
        colourBySavedTag(fieldText(rs, QStringLiteral("CASETYPE")), rvs, row);
        mshflxICD->setCol(icdCode);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

bool frmHBPSCaseRate::Check_RVSPosted(const QString& rvs) const
{
    for (int row = 1; row < flxRVS->Rows(); ++row)
        if (flxRVS->TextMatrix(row, 0) == rvs)
            return true;
    return false;
}

void frmHBPSCaseRate::Arrange_RowMarkers()
{
    const int shown = std::min(9, mshflxICD->Rows() - 1);
    for (int i = 0; i < cmdICDSearch.size(); ++i)
        if (cmdICDSearch[i]) {
            cmdICDSearch[i]->setVisible(i < shown);
            cmdICDSearch[i]->setEnabled(true);
        }
}

void frmHBPSCaseRate::Show_ProcedureCaseRates()
{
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
        for (int row = 1; row < mshflxICD->Rows() && !listed; ++row)
            listed = mshflxICD->TextMatrix(row, icdRVS) == rvs;
        if (listed)
            continue;
        if (next == mshflxICD->Rows() - 1)
            mshflxICD->setRows(mshflxICD->Rows() + 1);
        mshflxICD->setTextMatrix(next, icdRVS, rvs);
        mshflxICD->setTextMatrix(next, icdDescription, flxRVS->TextMatrix(p, 1));
        mshflxICD->setTextMatrix(next, icdRUV, flxRVS->TextMatrix(p, 2));
        setCaseRateText(next, Get_RVSPackageName(rvs));
        mshflxICD->setTextMatrix(next, icdHospFee, Format_Fee(flxRVS->TextMatrix(p, 4)));
        mshflxICD->setTextMatrix(next, icdProfFee, Format_Fee(flxRVS->TextMatrix(p, 5)));
        mshflxICD->setCol(icdCode);
        Apply_SavedRowTag(QString(), rvs, next);
        ++next;
    }
}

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

void frmHBPSCaseRate::Compute_CaseRateTotals()
{
    m_case1PF = m_case2PF = 0;
    double hospital = 0;
    double professional = 0;
    for (int row = 1; row < mshflxICD->Rows(); ++row) {
        const QColor tag = rowTag(row);
        if (tag == kWhite)
            continue;
        hospital += Fee_Value(mshflxICD->TextMatrix(row, icdHospFee));
        const double pf = Fee_Value(mshflxICD->TextMatrix(row, icdProfFee));
        professional += pf;
        if (tag == kFirstCaseRate)
            m_case1PF = long(vb::CLng(pf));
        else
            m_case2PF = long(vb::CLng(pf));
    }
    lblHF->setText(vb::Format(hospital, QStringLiteral("#,###")));
    lblPF->setText(vb::Format(professional, QStringLiteral("#,###")));
}

bool frmHBPSCaseRate::Check_SecondCaseRateAllowed() const
{
    for (int row = 1; row < mshflxICD->Rows(); ++row)
        if (Is_AllowSecondCR(rowPackage(row)))
            return true;
    return false;
}

void frmHBPSCaseRate::mshflxICD_Click()
{
    if (!cmdSend->isEnabled()) {
        MsgBox(QStringLiteral("Sorry, you're no longer allowed to alter this information."), vbInformation, kNotification);
        return;
    }
    const int row = mshflxICD->Row();
    const int col = mshflxICD->Col();
    if (mshflxICD->isDataRow(row) && (col == icdCode || (col == icdRVS && gSettings->HBPSSearchRVS())))
        m_diagEntry->edit(row, col);
    else
        m_diagEntry->cancel();
}

void frmHBPSCaseRate::cmdICDSearch_Click(int Index)
{
    if (!cmdSend->isEnabled()) {
        MsgBox(QStringLiteral("Sorry, you're no longer allowed to alter this information."), vbInformation, kNotification);
        return;
    }
    const int top = mshflxICD->rowAt(0) < 0 ? 1 : mshflxICD->rowAt(0) + mshflxICD->FixedRows();
    const int row = top + Index;
    if (!mshflxICD->isDataRow(row))
        return;
    m_diagEntry->cancel();
    mshflxICD->setRow(row);
    mshflxICD->setCol(icdCode);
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
    const bool described = !mshflxICD->TextMatrix(row, icdDescription).isEmpty() || (isTavo() && !mshflxICD->TextMatrix(row, icdRUV).isEmpty());
    if (!described)
        return items;
    const QString caseRate = mshflxICD->TextMatrix(row, icdCaseRate);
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

void frmHBPSCaseRate::mshflxICD_MouseDown(int row)
{
    m_diagEntry->cancel();
    mshflxICD->setFocus();
    if (!mshflxICD->isDataRow(row))
        return;
    mshflxICD->setRow(row);
    gHBPSPopupAction = 5;
    const QStringList items = Popup_Items(row);
    if (items.isEmpty())
        return;
    for (QAction* a : mnuPop->actions())
        a->setVisible(items.contains(a->objectName()));
    mnuPop->exec(QCursor::pos());
    Act_OnPopup(row);
}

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
        const RecordSet rs = db().open(QStringLiteral("SELECT PF FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ? AND DOCTORID = ? "
                                                      "AND ISNULL(CASETYPE, '') = ?"),
                                       {m_idNum, grid->TextMatrix(row, pfDoctorID), caseType});
        if (!rs.Eof() && Fee_Value(rs.Fields(0).toString()) == Fee_Value(shown))
            continue;
        grid->setTextMatrix(row, pfAmount, QString());
    }
}

void frmHBPSCaseRate::Act_OnPopup(int v)
{
    for (CellEditor* e : {txtEntry(), txtCase1Dr(), txtCase2Dr()})
        e->cancel();
    Guarded([&] {
        switch (gHBPSPopupAction) {
        case 0: {
            for (int i = 1; i < mshflxICD->Rows(); ++i) {
                const QColor tag = rowTag(i);
                if (i == v) {
                    if (tag != kFirstCaseRate)
                        clearUnsavedFees(flxCaseRate1Dr, QStringLiteral("1"));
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
                if (!mshflxICD->TextMatrix(i, icdRVS).isEmpty() || !mshflxICD->TextMatrix(i, icdCode).isEmpty())
                    setRowFees(i, 1);
            }
            break;
        }
        case 1: {
            const QString package = rowPackage(v);
            const bool allowed = Is_AllowSecondCR(package);
            for (int i = 1; i < mshflxICD->Rows(); ++i) {
                const QColor tag = rowTag(i);
                if (i == v) {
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
    mshflxICD->setRow(row);
    frmSpecificDiagnosis& dialog = form<frmSpecificDiagnosis>();
    dialog.Load();
    const QString code = mshflxICD->TextMatrix(row, icdCode);
    dialog.txtICD->setText(code.trimmed());
    const bool paired = !isTavo() && !mshflxICD->TextMatrix(row, icdRVS).isEmpty();
    dialog.txtFinal->setText(mshflxICD->TextMatrix(row, paired ? icdICDDescription : icdDescription).trimmed());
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
    dialog.txtProcedure->setText(mshflxICD->TextMatrix(row, isTavo() ? icdRUV : icdDescription).trimmed());
    dialog.txtProcedure->setCursorPosition(dialog.txtProcedure->text().size());
    dialog.Show(vbModal);
}

void frmHBPSCaseRate::Set_FinalICDDescription(const QString& text)
{
    const int row = mshflxICD->Row();
    if (mshflxICD->TextMatrix(row, icdRVS).isEmpty() || isTavo())
        mshflxICD->setTextMatrix(row, icdDescription, text);
    mshflxICD->setTextMatrix(row, icdICDDescription, text);
}

void frmHBPSCaseRate::Set_FinalRVSDescription(const QString& text)
{
    mshflxICD->setTextMatrix(mshflxICD->Row(), isTavo() ? icdRUV : icdDescription, text);
}

bool frmHBPSCaseRate::Check_ICDListed(const QString& code, int row) const
{
    for (int r = 1; r < mshflxICD->Rows(); ++r) {
        const QString listed = mshflxICD->TextMatrix(r, icdCode);
        if (r != row && !listed.isEmpty() && listed.toUpper() == code.toUpper())
            return true;
    }
    return false;
}

bool frmHBPSCaseRate::Check_RVSListed(const QString& code, int row) const
{
    for (int r = 1; r < mshflxICD->Rows(); ++r) {
        const QString listed = mshflxICD->TextMatrix(r, icdRVS);
        if (r != row && !listed.isEmpty() && listed.toUpper() == code.toUpper())
            return true;
    }
    return false;
}

// Enter in the diagnosis editor: takes the typed code into the cell (text
// becomes what the cell keeps), or refuses it with the editor left open.
bool frmHBPSCaseRate::diagnosisCommit(int row, int col, QString& text)
{
    bool taken = false;
    Guarded([&] {
        // Typing over a taken code drops the row's code and what hangs on it.
        if (text != mshflxICD->TextMatrix(row, col) && !mshflxICD->TextMatrix(row, col).isEmpty()) {
            mshflxICD->setCol(col);
            Clear_DiagnosisRow(row);
        }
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
    gICDSearch->clsICD.isphilhealth = true;
    gICDSearch->clsICD.SetNoSimilarSound = true;
    if (!gICDSearch->ValidateICDCode(text, QStringLiteral("Diagnosis")))
        return false;
    code = gICDSearch->clsICD.ICDCode;
    return true;
}

} // namespace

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
    blnCanceled = false;
    const QString description = Get_CaseRateDescription(code).trimmed();
    const QString package = Get_PackageIDByICD(code);
    const int descriptionCol = (isTavo() || mshflxICD->TextMatrix(row, icdRVS).isEmpty()) ? icdDescription : icdICDDescription;
    if (!package.isEmpty()) {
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
    mshflxICD->setTextMatrix(row, icdCode, code);
    if (row == mshflxICD->Rows() - 1) {
        mshflxICD->setRows(mshflxICD->Rows() + 1);
        Arrange_RowMarkers();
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
    QString description = Get_RVSDescription(text);
    if (!description.isEmpty()) {
        code = text;
    } else {
        frmPHICRVS& picker = form<frmPHICRVS>();
        picker.SetKey(text);
        picker.Show(vbModal);
        code = picker.PHICCode();
        description = picker.PHICDescription();
        picker.Unload();
        if (code.isEmpty()) {
            mshflxICD->setTextMatrix(row, icdRUV, QString());
            return false;
        }
    }
    if (Check_RVSListed(code, row)) {
        Show_CustomMessage(code.toUpper() + QStringLiteral(" already exists. Please double-check the code."));
        mshflxICD->setTextMatrix(row, icdRVS, QString());
        mshflxICD->setTextMatrix(row, icdRUV, QString());
        text.clear();
        return false;
    }
    mshflxICD->setTextMatrix(row, icdRUV, description);
    text = code;
    mshflxICD->setCol(icdDescription);
    return true;
}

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
                untagEffects(row);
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

void frmHBPSCaseRate::cmdCommon_Click()
{
    try {
        Open_Report(Report_Path(QStringLiteral("TopICD10.rpt")), {});
        Show_Report(false, QStringLiteral("Most Common ICD10's per Sub-specialty"), false, false, false);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// --- professional fees ---------------------------------------------------------

FlexGrid* frmHBPSCaseRate::feeGrid(int kind) const
{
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
    layGrid(mshflxPF, {1000, 4000, 1000, 0}, {QStringLiteral("Doctor's ID"), QStringLiteral("Doctor's Name"), QStringLiteral("Amount"), QString()});
}

void frmHBPSCaseRate::setRowTextColour(FlexGrid* grid, int row, const QColor& colour)
{
    for (int c = 0; c < grid->Cols(); ++c)
        grid->setCellForeColor(row, c, colour);
}

namespace {
QColor oleColour(long value) { return fromOleColor(quint32(value)); }
} // namespace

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
    if (rs.Eof())
        return;
    grid->beginFill();
    grid->clearRows();
    for (RecordSet r = rs; !r.Eof(); r.MoveNext()) {
        QStringList cells{r.Fields(0).toString(), r.Fields(1).toString(), r.Fields(2).toString()};
        if (grid->Cols() > pfRole)
            cells << r.Fields(3).toString();
        grid->AddItem(cells.join(QLatin1Char('\t')));
    }
    grid->endFill();
    for (int row = 1; row < grid->Rows(); ++row) {
        if (roles && gSettings->ShowDoctorRoles())
            setRowTextColour(grid, row, oleColour(Get_RoleColor(grid->TextMatrix(row, pfRole))));
        else if (grid->TextMatrix(row, pfDoctorID) == gAttendingDoctorCode.toString())
            setRowTextColour(grid, row, kBlue);
        grid->setTextMatrix(row, pfAmount, Format_Fee(grid->TextMatrix(row, pfAmount)));
    }
}

void frmHBPSCaseRate::Load_ProfessionalFees()
{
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
    for (int k = 1; k <= attending; ++k)
        columns << QStringLiteral("AttendingDr%1").arg(k <= 2 || thirdFourth ? k : k + 2);
    const bool tevrin = more && gHospitalCode == QLatin1String("TEVRIN");
    QStringList select;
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
        auto take = [&](const QString& column, FlexGrid* grid, int kind) {
            const QString code = fieldText(rs, column);
            if (!code.isEmpty())
                Add_DoctorRow(code, fieldText(rs, column + QStringLiteral("Name")), grid, kind);
        };
        const bool single = gSettings->HideCaseRateOptions();
        take(columns.first(), single ? mshflxPF.data() : flxCaseRate1Dr.data(), single ? kindOthers : kindCaseRate1);
        for (int k = 1; k < columns.size(); ++k)
            take(columns[k], mshflxPF, kindOthers);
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
    int row = 1;
    for (int i = 1; i <= 30 && i < grid->Rows(); ++i) {
        if (grid->TextMatrix(i, pfDoctorID).isEmpty())
            break;
        row = i + 1;
        if (row >= grid->Rows())
            grid->setRows(grid->Rows() + 1);
    }
    if (Check_DoctorListed(code, row, kind)) {
        if (grid->Rows() > 2)
            grid->RemoveItem(row);
        return;
    }
    if (code == gAttendingDoctorCode.toString()) {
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
        for (RecordSet r = rs; !r.Eof(); r.MoveNext()) {
            const QString code = fieldText(r, QStringLiteral("ID"));
            mshflxPF->setRows(mshflxPF->Rows() + 1);
            const int row = mshflxPF->Rows() - 1;
            if (Check_DoctorListed(code, row, kindOthers)) {
                mshflxPF->RemoveItem(row);
                continue;
            }
            mshflxPF->setTextMatrix(row, pfDoctorID, code);
            mshflxPF->setTextMatrix(row, pfName, fieldText(r, QStringLiteral("Name")));
        }
    });
}

bool frmHBPSCaseRate::Check_DoctorListed(const QString& code, int row, int kind) const
{
    const QString wanted = code.toUpper();
    auto listedIn = [&](FlexGrid* grid, int skipRow) {
        for (int r = 0; r < grid->Rows(); ++r) {
            if (r == skipRow)
                continue;
            const QString listed = grid->TextMatrix(r, pfDoctorID);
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
    double total = 0;
    for (int row = 1; row < grid->Rows(); ++row)
        total = double(vb::CLng(total + Fee_Value(grid->TextMatrix(row, pfAmount))));
    return total;
}

bool frmHBPSCaseRate::Check_DoctorFeeMissing()
{
    for (int row = 1; row < mshflxPF->Rows(); ++row)
        if (!mshflxPF->TextMatrix(row, pfDoctorID).trimmed().isEmpty() && mshflxPF->TextMatrix(row, pfAmount).trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Please provide professional fees for all doctors."), vbInformation, kNotification);
            return true;
        }
    return false;
}

void frmHBPSCaseRate::openFeeEditor(int kind)
{
    FlexGrid* grid = feeGrid(kind);
    if (kind == kindOthers && !cmdSend->isEnabled())
        return;
    m_closingFeeEditors = true;
    for (int k = 0; k < 3; ++k)
        if (k != kind - 1)
            m_pfEntry[k]->commit();
    m_closingFeeEditors = false;
    const int row = grid->Row();
    const int col = grid->Col();
    if (!grid->isDataRow(row))
        return;
    // A doctor chosen by code keeps his name; no fee without a doctor.
    if (col == pfName && grid->TextMatrix(row, pfDoctorID) != QLatin1String("0"))
        return m_pfEntry[kind - 1]->cancel();
    if (col == pfAmount && grid->TextMatrix(row, pfName).trimmed().isEmpty())
        return m_pfEntry[kind - 1]->cancel();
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
    if (leavingFeeEditor(kind)) {
        if (col == pfAmount)
            text = Format_Fee(text);
        else if (col == pfDoctorID)
            text = grid->TextMatrix(row, col);
        return true;
    }
    bool ok = false;
    Guarded([&] {
        if (col == pfDoctorID) {
            if (text == QLatin1String("0")) {
                ok = true;
                return;
            }
            clsCodeSearchRecord* doctor = gCodeSearch->DoctorRecord();
            if (!gCodeSearch->SearchListing(text.trimmed(), clsCodeSearch::kDoctors)) {
                for (int c = pfDoctorID; c <= pfAmount; ++c)
                    grid->setTextMatrix(row, c, QString());
                MsgBox(QStringLiteral("You have entered an invalid doctor code."), vbInformation, kNotification);
                // The emptied row is written and the grid takes the focus.
                text.clear();
                ok = true;
                return;
            }
            const QString code = doctor->ResultCode();
            if (Check_DoctorListed(code, row, kind)) {
                MsgBox(QStringLiteral("Name of doctor already exists. Please double-check the list."), vbInformation, kNotification);
                return;
            }
            if (!isTavo()) {
                setRowTextColour(grid, row, code == gAttendingDoctorCode.toString() ? kBlue : kBlack);
            } else if (kind == kindOthers) {
                if (code == gAttendingDoctorCode.toString()) {
                    setRowTextColour(grid, row, kBlue);
                    grid->setTextMatrix(row, pfRole, QStringLiteral("PHYSICIAN"));
                } else {
                    const QString role = Get_RoleName(Get_DoctorPHICRole(code));
                    grid->setRow(row);
                    ColorizeDx(role);
                    grid->setTextMatrix(row, pfRole, role);
                }
            }
            text = code;
            grid->setTextMatrix(row, pfName,
                                doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed() + QLatin1Char(' ') + doctor->MiddleName().trimmed());
            ok = true;
            return;
        }
        if (col == pfAmount) {
            if (!gHBPSMultiCaseRateDoctors && kind != kindOthers) {
                const QString previous = grid->TextMatrix(row, pfAmount);
                grid->setTextMatrix(row, pfAmount, text);
                const long minimum = kind == kindCaseRate1 ? m_case1PF : m_case2PF;
                if (long(ComputeTotalPF(grid)) < minimum) {
                    grid->setTextMatrix(row, pfAmount, QString());
                    MsgBox(QStringLiteral("The total amount for 'Case Rate %1 Doctor' must not be less than ").arg(kind == kindCaseRate1 ? 1 : 2) + vb::Format(double(minimum), QStringLiteral("#,###")) + QStringLiteral("."),
                           vbInformation, kNotification);
                    return;
                }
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
    if (leavingFeeEditor(kind))
        return;
    if (col == pfDoctorID) {
        if (grid->TextMatrix(row, pfDoctorID) == QLatin1String("0"))
            editor->edit(row, pfName);
        else if (!grid->TextMatrix(row, pfDoctorID).isEmpty())
            editor->edit(row, pfAmount);
        return;
    }
    if (kind != kindOthers && !gHBPSMultiCaseRateDoctors)
        return;
    if (col == pfName) {
        editor->edit(row, pfAmount);
        return;
    }
    if (col == pfAmount) {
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
    int& added = m_addedRow[kind - 1];
    if (row != added)
        return;
    FlexGrid* grid = feeGrid(kind);
    if (m_pfEntry[kind - 1]->isEditing() && m_pfEntry[kind - 1]->row() == row)
        return;
    added = -1;
    for (int c = pfDoctorID; c <= pfAmount; ++c)
        if (!grid->TextMatrix(row, c).trimmed().isEmpty())
            return;
    if (row < grid->Rows() && grid->Rows() > 2)
        grid->RemoveItem(row);
}

void frmHBPSCaseRate::ColorizeDx(const QString& role)
{
    const int row = mshflxPF->Row();
    setRowTextColour(mshflxPF, row, oleColour(Get_RoleColor(role)));
    mshflxPF->setTextMatrix(row, pfRole, role.toUpper());
}

QString frmHBPSCaseRate::Get_RoleID(const QString& role)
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

void frmHBPSCaseRate::Load_RoleList()
{
    try {
        const RecordSet rs = db().open(QStringLiteral("SELECT Role FROM STATION..tbPHICDxRole WHERE Status = 'Y' ORDER BY Role"));
        mnuDocClass->clear();
        int n = 0;
        for (RecordSet r = rs; !r.Eof(); r.MoveNext(), ++n) {
            const QString role = r.Fields(0).toString();
            QAction* item = mnuDocClass->addAction(role);
            item->setObjectName(QStringLiteral("mnuRoles_%1").arg(n));
            connect(item, &QAction::triggered, this, [this, role] {
                if (!cmdSend->isEnabled()) {
                    MsgBox(QStringLiteral("Sorry, discharge order was already sent. You can no longer modify the data."), vbCritical, kNotification);
                    return;
                }
                setRowTextColour(mshflxPF, mshflxPF->Row(), oleColour(Get_RoleColor(role)));
                mshflxPF->setTextMatrix(mshflxPF->Row(), pfRole, role.toUpper());
            });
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
        {
            Transaction t;
            db().execute(QStringLiteral("DELETE FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ?"), {m_idNum});
            db().execute(QStringLiteral("INSERT INTO STATION..TBSTATIONLOGS (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                                        "VALUES (?, GETDATE(), 'Reset doctors', ?, HOST_NAME(), ?)"),
                         {m_idNum, gCurrentUser ? gCurrentUser->EmployeeCode() : QString(), gStationID.toString()});
            t.commit();
        }
        for (CellEditor* e : {txtEntry(), txtCase1Dr(), txtCase2Dr()})
            e->cancel();
        layOthersGrid();
        Load_ProfessionalFees();
        MsgBox(QStringLiteral("Successfully reset list of professional fees."), vbInformation, kNotification);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// --- billing checklist ---------------------------------------------------------

void frmHBPSCaseRate::drawMark(int row, const QString& state)
{
    // The mark of an item: an empty box, a red cross (pending) or a green
    // tick (done).
    if (state == QLatin1String("0")) {
        mshFlexCheckList->setTextMatrix(row, chkMark, QStringLiteral("[ ]"));
        mshFlexCheckList->setCellForeColor(row, chkMark, kBlack);
    } else if (state == QLatin1String("1")) {
        mshFlexCheckList->setTextMatrix(row, chkMark, QStringLiteral("[x]"));
        mshFlexCheckList->setCellForeColor(row, chkMark, kRed);
    } else {
        mshFlexCheckList->setTextMatrix(row, chkMark, QStringLiteral("[v]"));
        mshFlexCheckList->setCellForeColor(row, chkMark, QColor(0, 128, 0));
    }
}

void frmHBPSCaseRate::Load_BillingCheckList()
{
    if (!gIsAllowBillingCheckListEntry) {
        mshFlexCheckList->setEnabled(false);
        return;
    }
    fraCheckList->setEnabled(true);
    mshFlexCheckList->setEnabled(true);
    try {
        mshFlexCheckList->beginFill();
        layGrid(mshFlexCheckList, {0, 400, 3400, 0, 0}, {QString(), QString(), QStringLiteral("Item"), QString(), QString()});
        const RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_Get_Patient_BillingCheckList"), {m_idNum.trimmed()});
        if (!rs.Eof()) {
            mshFlexCheckList->clearRows();
            for (RecordSet r = rs; !r.Eof(); r.MoveNext()) {
                QStringList cells;
                for (int c = 0; c < 5; ++c)
                    cells << (c < r.FieldCount() ? r.Fields(c).toString() : QString());
                mshFlexCheckList->AddItem(cells.join(QLatin1Char('\t')));
            }
        }
        for (int row = 1; row < mshFlexCheckList->Rows(); ++row) {
            const QString state = mshFlexCheckList->TextMatrix(row, chkState).trimmed();
            if (mshFlexCheckList->TextMatrix(row, chkItem).isEmpty())
                continue;
            mshFlexCheckList->setRowHeightTwips(row, 280);
            drawMark(row, state);
            const int item = int(vb::Val(mshFlexCheckList->TextMatrix(row, chkItem)));
            if (state == QLatin1String("1") && (item == 4 || item == 5) && txtRemarks->toPlainText().trimmed().isEmpty())
                txtRemarks->setPlainText(mshFlexCheckList->TextMatrix(row, chkDescription).trimmed());
        }
        mshFlexCheckList->endFill();
    } catch (const std::exception& e) {
        mshFlexCheckList->endFill();
        Show_Error(e);
    }
}

void frmHBPSCaseRate::mshFlexCheckList_Click()
{
    if (!cmdSend->isEnabled()) {
        MsgBox(QStringLiteral("Sorry, discharge order was already sent. You can no longer modify the data."), vbCritical, kNotification);
        return;
    }
    const int row = mshFlexCheckList->Row();
    if (!mshFlexCheckList->isDataRow(row) || mshFlexCheckList->TextMatrix(row, chkItem).isEmpty())
        return;
    const int item = int(vb::Val(mshFlexCheckList->TextMatrix(row, chkItem)));
    const QString description = mshFlexCheckList->TextMatrix(row, chkDescription).trimmed();
    const bool linked = item >= 1 && item <= 5;
    QString remarks = txtRemarks->toPlainText();
    if (mshFlexCheckList->TextMatrix(row, chkState).trimmed() == QLatin1String("1")) {
        drawMark(row, QStringLiteral("2"));
        mshFlexCheckList->setTextMatrix(row, chkState, QStringLiteral("2"));
        if (linked) {
            if (!description.isEmpty())
                remarks.remove(description);
            txtRemarks->setPlainText(remarks.trimmed());
        }
    } else {
        drawMark(row, QStringLiteral("1"));
        mshFlexCheckList->setTextMatrix(row, chkState, QStringLiteral("1"));
        if (linked)
            txtRemarks->setPlainText((remarks.isEmpty() ? description : remarks + QLatin1Char(' ') + description).trimmed());
    }
}

// --- save, send, close and revoke ----------------------------------------------

QString frmHBPSCaseRate::orderedMoment() const
{
    return usDate(dtpOrder->date()) + QLatin1Char(' ') + usTime(dtpOrderTime->time());
}

QString frmHBPSCaseRate::operationMoment() const
{
    return usDate(dtpOperation->date()) + QLatin1Char(' ') + usTime(dtpOperTime->time());
}

void frmHBPSCaseRate::Command1_Click(int Index)
{
    // A new order takes the server's time as its order time.
    if (!blnWithOrder && Index != 2) {
        Guarded([] { Get_ServerDate(); });
        dtpOrderTime->setTime(gServerDate.time());
    }
    m_clickOrdered = orderedMoment();
    m_clickOperation = operationMoment();
    m_clickDiagnosis = txtMedDiagnosis->toPlainText();
    m_clickFees = txtMedicalFees->toPlainText();
    for (CellEditor* e : {txtEntry(), txtCase1Dr(), txtCase2Dr(), txtDiagEntry()})
        e->cancel();
    switch (Index) {
    case 0:
        runSave();
        break;
    case 1:
        runSend();
        break;
    case 2:
        if (MsgBox(QStringLiteral("Are you sure you want to leave this form?"), vbYesNo + vbQuestion, QStringLiteral("Confirmation")) == vbYes)
            Unload();
        break;
    default:
        break;
    }
}

// Re-validation before a write: while the user is refused, asks `lead`, a
// line break and `question`; No gives false. The send asks its own
// question again before each new try. With `nurseRight` the signer must
// hold the right to send the order.
bool frmHBPSCaseRate::revalidate(const QString& lead, const QString& question, bool askAgainFirst, const QString& firstQuestion,
                                 bool nurseRight)
{
    for (;;) {
        if (askAgainFirst && MsgBox(firstQuestion, vbYesNo + vbQuestion + vbDefaultButton2, kNotification) != vbYes)
            return false;
        if (nurseRight)
            form<frmTransaction_UserValidation>().RequireRight(UserRight::DietAndClearance, RightsRefusal::SendClearance);
        form<frmTransaction_UserValidation>().Show(vbModal);
        if (!gValidatedUserID.trimmed().isEmpty())
            return true;
        if (MsgBox(lead + vbCrLf + question, vbYesNo + vbInformation, kNotification) != vbYes)
            return false;
    }
}

void frmHBPSCaseRate::runSave()
{
    bool written = false;
    Guarded([&] {
        if (!blnDoctorReopen && !cmdSend->isEnabled()) {
            if (Check_MedActual(m_idNum)) {
                MsgBox(QStringLiteral("Sorry, transaction will not proceed. PhilHealth benefits of ") + m_pName.toUpper() + QStringLiteral(" was already computed. Please contact the Billing department."),
                       vbCritical, QStringLiteral("Warning"));
                return;
            }
            if (!cmdRevoke->isEnabled()) {
                MsgBox(QStringLiteral("Sorry, transaction will not proceed. Discharge notice was already processed. Please contact the Billing department."),
                       vbCritical, QStringLiteral("Warning"));
                return;
            }
        }
        if (gHBPSDiagnosisGrid)
            for (int row = 1; row < mshflxICD->Rows(); ++row) {
                const QString code = mshflxICD->TextMatrix(row, icdCode);
                if (!code.isEmpty() && !Check_ICDValid(code)) {
                    MsgBox(code + QStringLiteral(" is an invalid ICD. Please double-check the code."), vbInformation, kNotification);
                    return;
                }
            }
        if (!revalidate(QStringLiteral("You have entered invalid user information."),
                        QStringLiteral("Are you sure you want to save discharge order information?"), false, QString(),
                        // A doctor saves as a doctor, which is checked next;
                        // the nurses' right to send is not his.
                        !blnDoctorAccess))
            return;
        if (blnDoctorAccess && !Check_UserIsDoctor(gValidatedUserID)) {
            MsgBox(QStringLiteral("Sorry, only doctors have access to saving ICD/RVS entries."), vbCritical, kNotification);
            return;
        }
        {
            Transaction t;
            QString feeText;
            writeFees(feeText);
            // Without the fee grids the fees are the typed text.
            if (!gHBPSFeeGrids)
                feeText = m_clickFees;
            const QString operation = operationText(false);
            QString diagnosisText = m_clickDiagnosis;
            if (gHBPSDiagnosisGrid)
                writeDiagnoses(diagnosisText);
            writeOrder(QStringLiteral("S"), diagnosisText, feeText, operation);
            t.commit();
        }
        written = true;
        if (blnDoctorAccess)
            MsgBox(QStringLiteral("ICD/RVS succesfully updated."), vbInformation, kNotification);
        else if (cmdSend->isEnabled())
            Show_CustomMessage(QStringLiteral("Discharge order information successfully updated. ") + vbCrLf + vbCrLf + QStringLiteral("Please click 'Send Final Discharge Order to Billing' when ready."));
    });
    if (written)
        Unload();
}

void frmHBPSCaseRate::runSend()
{
    bool written = false;
    Guarded([&] {
        Check_RequireDcrInstructions();
        if (chartLink().hasPendingRequests()) {
            MsgBox(QStringLiteral("You can't send discharge order at this time. There are still pending requests.") + vbCrLf + QStringLiteral("Please cancel pending requests first or notify concerned cost centers to process requests for this patient."),
                   vbInformation, kNotification);
            return;
        }
        if (blnRequireDcrInstructions && !(Check_HasDcrInstructions(m_idNum) && Check_DcrInstructionsComplete(m_idNum))) {
            MsgBox(QStringLiteral("Please complete discharge instructions for the patient before sending discharge order."), vbInformation,
                   kNotification);
            return;
        }
        bool noDiagnosis = false;
        bool noFirstCaseRate = false;
        bool hasCaseRate = false;
        if (gHBPSDiagnosisGrid) {
            for (int row = 1; row < mshflxICD->Rows(); ++row) {
                const QString code = mshflxICD->TextMatrix(row, icdCode);
                if (code.isEmpty())
                    continue;
                if (!Check_ICDValid(code)) {
                    Show_CustomMessage(code + QStringLiteral(" is an invalid ICD. Please double-check the code."));
                    return;
                }
                break;
            }
            noDiagnosis = noFirstCaseRate = true;
            for (int row = 1; row < mshflxICD->Rows(); ++row) {
                if (!mshflxICD->TextMatrix(row, icdCode).isEmpty())
                    noDiagnosis = false;
                if (rowTag(row) == kFirstCaseRate)
                    noFirstCaseRate = false;
                const QString caseRate = mshflxICD->TextMatrix(row, icdCaseRate);
                if (!caseRate.isEmpty() && caseRate.compare(kNoCaseRate, Qt::CaseInsensitive) != 0)
                    hasCaseRate = true;
            }
        }
        const bool exempt = gHBPSICDRule == QLatin1String("2") && gSettings->DontRequireICDOnECU();
        const QString missingDiagnosis = QStringLiteral("Patient's final diagnosis must be entered before sending discharge order.");
        if (gHBPSRequireDiagnosis && !exempt) {
            if (gHBPSDiagnosisGrid) {
                if (noDiagnosis) {
                    Show_CustomMessage(missingDiagnosis);
                    return;
                }
                if (gHBPSRequireFirstCaseRate && hasCaseRate && noFirstCaseRate) {
                    MsgBox(QStringLiteral("Please tag PHIC First Case Rate."), vbInformation, kNotification);
                    return;
                }
            } else if (m_clickDiagnosis.trimmed().isEmpty()) {
                Show_CustomMessage(missingDiagnosis);
                txtMedDiagnosis->setFocus();
                return;
            }
        }
        const QString missingFees = QStringLiteral("Professional fees must be entered before sending discharge order.");
        if (gHBPSRequireFees && !exempt) {
            if (gHBPSFeeGrids && !isTavo()) {
                const double first = ComputeTotalPF(flxCaseRate1Dr);
                const double second = ComputeTotalPF(flxCaseRate2Dr);
                if (first + second + ComputeTotalPF(mshflxPF) == 0) {
                    Show_CustomMessage(missingFees);
                    return;
                }
                const QString doctors = gHBPSMultiCaseRateDoctors ? QStringLiteral("Doctors") : QStringLiteral("Doctor");
                if (first < m_case1PF) {
                    Show_CustomMessage(QStringLiteral("The total amount for 'Case Rate 1 %1' must not be less than ").arg(doctors) + vb::Format(double(m_case1PF), QStringLiteral("#,###")) + QStringLiteral("."));
                    return;
                }
                if (second < m_case2PF) {
                    Show_CustomMessage(QStringLiteral("The total amount for 'Case Rate 2 %1' must not be less than ").arg(doctors) + vb::Format(double(m_case2PF), QStringLiteral("#,###")) + QStringLiteral("."));
                    return;
                }
            } else if (gHBPSFeeGrids) {
                if (Check_DoctorFeeMissing())
                    return;
            } else if (m_clickFees.trimmed().isEmpty()) {
                Show_CustomMessage(missingFees);
                txtMedicalFees->setFocus();
                return;
            }
        }
        if (gHBPSCheckOneDayStay && !blnAllowShortStay && hasCaseRate && !Check_StayedOneDay(m_idNum))
            return;
        blnAllowShortStay = false;
        if (!revalidate(QStringLiteral("You have entered invalid user information. Selected transaction(s) will not be saved. "),
                        QStringLiteral("Are you sure you want to Send Final Discharge Order to the Billing department?"), true,
                        QStringLiteral("Are you sure you want to send final discharge order to the Billing department?"), true))
            return;
        {
            Transaction t;
            QString diagnosisText = m_clickDiagnosis;
            if (gHBPSDiagnosisGrid)
                writeDiagnoses(diagnosisText);
            QString feeText = m_clickFees;
            QString operation;
            if (gHBPSFeeGrids) {
                feeText.clear();
                writeFees(feeText);
            }
            operation = operationText(true);
            writeOrder(QStringLiteral("F"), diagnosisText, feeText, operation);
            writeCheckList();
            t.commit();
        }
        written = true;
    });
    if (written)
        Unload();
}

void frmHBPSCaseRate::cmdRevoke_Click()
{
    const QString lead = isTavo()
        ? QStringLiteral("Revoking discharge order will unclear departments so they will be able to perform transactions on patient's account.")
        : QStringLiteral("Revoking discharge order will also delete entered final diagnosis and professional fees. ");
    if (MsgBox(lead + vbCrLf + vbCrLf + QStringLiteral("Are you sure you want to revoke the discharge order?"), vbYesNo + vbQuestion,
               kNotification)
        != vbYes)
        return;
    for (;;) {
        frmTransaction_UserValidation& validation = form<frmTransaction_UserValidation>();
        validation.PostOrCancel = 1;
        // Taking an order back from Billing is guarded like sending it.
        validation.RequireRight(UserRight::DietAndClearance, RightsRefusal::SendClearance);
        validation.Show(vbModal);
        if (!gValidatedUserID.trimmed().isEmpty())
            break;
        if (MsgBox(QStringLiteral("You have entered invalid user information. ") + vbCrLf + QStringLiteral("Are you sure you want to revoke the discharge order?"),
                   vbYesNo + vbInformation, kNotification)
            != vbYes)
            return;
    }
    // The deletes and the revocation stand or fall together: a revocation
    // that fails must not leave the order without its diagnoses and fees.
    {
        Transaction t;
        if (!gSettings->RetainDataRevokeDischarge()) {
            if (gHBPSFeeGrids)
                db().execute(QStringLiteral("DELETE FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ?"), {m_idNum});
            if (gHBPSDiagnosisGrid) {
                db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ?"), {m_idNum});
                db().execute(QStringLiteral("DELETE FROM STATION..tbPxICDRVS WHERE IDNUM = ?"), {m_idNum});
            }
        }
        db().call(QStringLiteral("BILLING..sp_Billing_RevokeHBPS"), {m_idNum.trimmed(), gValidatedUserID, gValidationRemarks});
        t.commit();
    }
    MsgBox(QStringLiteral("Discharge order was successfully revoked."), vbInformation, kNotification);
    Unload();
}

// --- the order's records ------------------------------------------------------

void frmHBPSCaseRate::writeFees(QString& feeText)
{
    feeText.clear();
    const QString insert = QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE, RoleID) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)");
    auto line = [&feeText](const QString& text) {
        if (!feeText.isEmpty())
            feeText += vbCrLf;
        feeText += text;
    };
    auto writeGrid = [&](FlexGrid* grid, const QString& caseType) {
        db().execute(QStringLiteral("DELETE FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ? AND ISNULL(CASETYPE, '') = ?"), {m_idNum, caseType});
        if (!gHBPSFeeGrids)
            return;
        for (int row = 1; row < grid->Rows(); ++row) {
            const QString code = grid->TextMatrix(row, pfDoctorID);
            const QString name = grid->TextMatrix(row, pfName);
            // A doctor to be typed by name ("0") whose name was never typed
            // is no doctor.
            if (code.isEmpty() || name.trimmed().isEmpty())
                continue;
            const QString amount = grid->TextMatrix(row, pfAmount);
            QVariant roleID;
            if (isTavo() && caseType.isEmpty()) {
                const QString role = grid->Cols() > pfRole ? grid->TextMatrix(row, pfRole) : QString();
                line(name + QStringLiteral("   ") + amount + QStringLiteral("   (") + role + QLatin1Char(')'));
                roleID = Get_RoleID(role);
            } else {
                line(name + QString(15, QLatin1Char(' ')) + amount);
            }
            db().execute(insert, {m_idNum, code, name, QString(amount).remove(QLatin1Char(',')), QString::number(row), caseType, roleID});
        }
    };
    if (!gSettings->HideCaseRateOptions()) {
        writeGrid(flxCaseRate1Dr, QStringLiteral("1"));
        writeGrid(flxCaseRate2Dr, QStringLiteral("2"));
    }
    writeGrid(mshflxPF, QStringLiteral(""));
}

QString frmHBPSCaseRate::operationText(bool send) const
{
    const bool withOperation = optWithOperation0->isChecked();
    if (!send || gHBPSFeeGrids) {
        if (isTavo())
            return withOperation ? txtOperation->text() : (send ? QStringLiteral("NONE") : QString());
        QStringList procedures;
        if (gHBPSDiagnosisGrid)
            for (int row = 1; row < mshflxICD->Rows(); ++row) {
                const QString rvs = mshflxICD->TextMatrix(row, icdRVS);
                if (!rvs.isEmpty())
                    procedures << mshflxICD->TextMatrix(row, icdDescription) + QLatin1Char('(') + rvs + QLatin1Char(')');
            }
        return procedures.join(QStringLiteral("; "));
    }
    return withOperation ? txtOperation->text() : QStringLiteral("NONE");
}

void frmHBPSCaseRate::writeDiagnoses(QString& diagnosisText)
{
    diagnosisText.clear();
    db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ?"), {m_idNum});
    int order = 1;
    for (int row = 1; row < mshflxICD->Rows(); ++row) {
        const QString icd = mshflxICD->TextMatrix(row, icdCode);
        if (icd.isEmpty())
            continue;
        if (!diagnosisText.isEmpty())
            diagnosisText += QStringLiteral("; ");
        diagnosisText += mshflxICD->TextMatrix(row, mshflxICD->TextMatrix(row, icdRVS).isEmpty() ? icdDescription : icdICDDescription);
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM, DIAGNOSISID, ORDERNUMBER, PRIMARYDIAGNOSIS) "
                                    "VALUES (?, ?, ?, ?)"),
                     {m_idNum, icd, QString::number(order), order == 1 ? QStringLiteral("Y") : QStringLiteral("N")});
        ++order;
    }
    db().execute(QStringLiteral("DELETE FROM STATION..tbPxICDRVS WHERE IDNUM = ?"), {m_idNum});
    for (int row = 1; row < mshflxICD->Rows(); ++row) {
        const QString icd = mshflxICD->TextMatrix(row, icdCode);
        const QString rvs = mshflxICD->TextMatrix(row, icdRVS);
        if (icd.isEmpty() && rvs.isEmpty())
            continue;
        const QColor tag = rowTag(row);
        const QString caseType = tag == kFirstCaseRate ? QStringLiteral("1") : tag == kSecondCaseRate ? QStringLiteral("2")
                                                                                                      : QString(QLatin1String(""));
        QString icdDescription;
        QString rvsDescription;
        if (isTavo()) {
            icdDescription = mshflxICD->TextMatrix(row, frmHBPSCaseRate::icdDescription);
            rvsDescription = mshflxICD->TextMatrix(row, icdRUV);
        } else if (rvs.isEmpty()) {
            icdDescription = mshflxICD->TextMatrix(row, frmHBPSCaseRate::icdDescription);
        } else {
            icdDescription = mshflxICD->TextMatrix(row, icdICDDescription);
            rvsDescription = mshflxICD->TextMatrix(row, frmHBPSCaseRate::icdDescription);
        }
        db().execute(QStringLiteral("INSERT INTO STATION..tbPxICDRVS (IDNUM, CASETYPE, RVS, ICD, ICDDescription, RVSDescription) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {m_idNum, caseType, rvs, icd, icdDescription, rvsDescription});
    }
}

void frmHBPSCaseRate::writeOrder(const QString& status, const QString& diagnosisText, const QString& feeText, const QString& operation)
{
    Get_ServerDate();
    const QDate bill = dtpBill->date();
    db().call(QStringLiteral("STATION..Nurse_SendDcrNotice"),
              {m_idNum, gValidatedUserID, vb::Format(gServerDate, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")), m_clickOrdered,
               vb::Format(QDateTime(bill, QTime(0, 0)), QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")), m_clickOperation, diagnosisText, operation,
               feeText, txtRemarks->toPlainText(), status, m_pName.trimmed(), gPatientType, QVariant(), gHBPSNoticeOption ? 1 : 0});
}

void frmHBPSCaseRate::writeCheckList()
{
    if (gSettings->HideBillingCheckList() || !fraCheckList->isEnabled() || !mshFlexCheckList->isEnabled())
        return;
    db().execute(QStringLiteral("DELETE FROM STATION..tbNurse_BillingCheckList WHERE IDNum = ?"), {m_idNum});
    for (int row = 1; row < mshFlexCheckList->Rows(); ++row) {
        if (vb::Val(mshFlexCheckList->TextMatrix(row, chkState)) != 2)
            continue;
        db().call(QStringLiteral("STATION..sp_Nurse_Save_Patient_BillingCheckList"),
                  {m_idNum, int(vb::Val(mshFlexCheckList->TextMatrix(row, chkItem))), gValidatedUserID.trimmed()});
    }
}
