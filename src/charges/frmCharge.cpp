#include "charges/frmCharge.h"

#include "charges/chargedialogs.h"
#include "charges/frmListPackage.h"
#include "charges/frmMarkUp.h"
#include "charges/frmTagORProcedures.h"
#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/frmCdfViewing.h"
#include "shared/frmRequestingDoctor.h"
#include "shared/frmSupervisorAccessCode.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCDFBalance.h"
#include "shared/modClinicalLookups.h"
#include "shared/modCommon.h"
#include "shared/modExamChecks.h"
#include "shared/modHospitalInfo.h"
#include "shared/modLookups.h"
#include "shared/modRates.h"
#include "shared/modReports.h"
#include "shared/modSlipNumbers.h"
#include "shared/modUserRights.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
// The posted list's mark of a line to revoke.
const QString kCheckMark = QStringLiteral("\u00FE");

// Numbers go back into cells as plain decimal text: 150, not 150.00.
QString numText(double v)
{
    return QString::number(v, 'g', 15);
}

// The leading number of a cell; text that does not start with one is 0.
double lead(const QString& text)
{
    return vb::Val(text);
}

DrugItem& drug()
{
    static clsDrug fallback;
    return gDrug ? gDrug->Drug : fallback.Drug;
}

clsListDrugs& drugList()
{
    static clsListDrugs fallback;
    return gDrugListBrand ? *gDrugListBrand : fallback;
}

clsCodeSearch& codeSearch()
{
    static clsCodeSearch fallback;
    return gCodeSearch ? *gCodeSearch : fallback;
}

// What one line can hold: quantities up to 9,999, unit prices below 10^9.
constexpr double kMaxQuantity = 9999;
constexpr double kMaxPrice = 1e9;

// The code search's list of dosages.
constexpr int kDosages = 16;

bool isDoctorDept(const QString& dept)
{
    return dept == QLatin1String("OB") || dept == QLatin1String("SU") || dept == QLatin1String("AN") || dept == QLatin1String("MD");
}

bool isOutPatient(const QString& idNum)
{
    return idNum.trimmed().endsWith(QLatin1Char('B'));
}

// The patient type the screen posts with: its patient's, taken at opening.
QString patientTypeOf(const ChargePatient& p)
{
    if (!p.PatientType.isEmpty())
        return p.PatientType;
    return isOutPatient(p.txtId) ? QStringLiteral("O") : QStringLiteral("I");
}

} // namespace

// ---- Layout -------------------------------------------------------------

QPushButton* frmCharge::Command1(int index) const
{
    return index >= 0 && index < 7 ? m_command1[index].data() : nullptr;
}

QPushButton* frmCharge::cmdOption(int index) const
{
    return index >= 0 && index < 3 ? m_cmdOption[index].data() : nullptr;
}

void frmCharge::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("POST CHARGES"));
    auto* outer = new QVBoxLayout(w);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(w);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    auto* v = new QVBoxLayout(body);

    // Patient header.
    auto* header = new QGridLayout;
    struct Box {
        Ctl<QLineEdit>* ctl;
        const char* name;
        const char* caption;
    };
    const Box boxes[] = {{&txtPatient, "txtPatient", "Patient Name"}, {&txtPno, "txtPno", "Hospital#"}, {&txtId, "txtId", "Admission#"}, {&txtRoom, "txtRoom", "Room #"}, {&txtAge, "txtAge", "Age"}, {&txtSex, "txtSex", "Sex"}, {&txtDob, "txtDob", "Birthdate"}, {&txtBloodType, "txtBloodType", "B.T."}, {&txtStatus, "txtStatus", "Status"}, {&txtAdiet, "txtAdiet", "Diet"}, {&txtDiagnosis, "txtDiagnosis", "Diag."}, {&txtDateAdmitted, "txtDateAdmitted", "ADM. Date"}, {&txtDateDischarged, "txtDateDischarged", "DCR. Date"}, {&txtDoctor1, "txtDoctor1", "Admitting Dr.:"}, {&txtDoctor2, "txtDoctor2", "Attending Dr.:"}, {&txtDoctor3, "txtDoctor3", ""}};
    int i = 0;
    for (const Box& b : boxes) {
        auto* box = addControl<QLineEdit>(body, b.name);
        box->setReadOnly(true);
        *b.ctl = box;
        header->addWidget(new QLabel(QString::fromLatin1(b.caption), body), i / 4, (i % 4) * 2);
        header->addWidget(box, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    lblPhilhealth1 = addControl<QLabel>(body, "lblPhilhealth_1");
    header->addWidget(lblPhilhealth1, i / 4 + 1, 0, 1, 2);
    lblDeptCode = addControl<QLabel>(body, "lblDeptCode");
    header->addWidget(lblDeptCode, i / 4 + 1, 2);
    v->addLayout(header);

    // Departments, entry grid, prompt, STAT option and buttons.
    auto* middle = new QHBoxLayout;
    auto* frame1 = new QGroupBox(QStringLiteral("Department Codes"), body);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QVBoxLayout(frame1);
    lvwDepartments = addControl<QTreeWidget>(frame1, "lvwDepartments");
    lvwDepartments->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Department")});
    lvwDepartments->setRootIsDecorated(false);
    lvwDepartments->setMinimumWidth(220);
    f1->addWidget(lvwDepartments);
    middle->addWidget(frame1);

    auto* charges = new QGroupBox(body);
    charges->setObjectName(QStringLiteral("fraCharges"));
    auto* fc = new QVBoxLayout(charges);
    mshflexEntry = addControl<FlexGrid>(charges, "mshflexEntry");
    mshflexEntry->setMinimumHeight(180);
    fc->addWidget(mshflexEntry);
    m_editor = new CellEditor(mshflexEntry);
    m_editor->setEnterMove(CellEditor::StayPut);
    // The cells are written by the column steps only: whatever closes the
    // editor otherwise (a click elsewhere) leaves the cell as it was.
    m_editor->setValidation([this](int row, int col, QString& text) {
        text = mshflexEntry->TextMatrix(row, col);
        return true;
    });
    m_editor->setKeyFilter(chgDept, CellEditor::UpperCase);
    m_editor->setKeyFilter(chgItem, CellEditor::UpperCase);
    txtEntry = m_editor->lineEdit();
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->installEventFilter(this);
    auto* message = new QGroupBox(QStringLiteral("Message"), charges);
    message->setObjectName(QStringLiteral("fraMessage"));
    auto* fm = new QHBoxLayout(message);
    lblMessage = addControl<QLabel>(message, "lblMessage");
    fm->addWidget(lblMessage, 1);
    Text1 = addControl<QLineEdit>(message, "Text1");
    Text1->setReadOnly(true);
    Text1->setMaximumWidth(160);
    fm->addWidget(Text1);
    fc->addWidget(message);
    middle->addWidget(charges, 1);

    auto* side = new QVBoxLayout;
    fraStat = addControl<QGroupBox>(body, "fraStat");
    fraStat->setTitle(QStringLiteral("Stat Patient"));
    auto* fs = new QHBoxLayout(fraStat);
    optStat0 = addControl<QRadioButton>(fraStat, "optStat_0");
    optStat0->setText(QStringLiteral("YES"));
    optStat1 = addControl<QRadioButton>(fraStat, "optStat_1");
    optStat1->setText(QStringLiteral("NO"));
    fs->addWidget(optStat0);
    fs->addWidget(optStat1);
    side->addWidget(fraStat);
    const char* captions[] = {"&Save", "&View OR Packages", "&Close", "&Refresh", "&Delete", "View RVS Codes", "&Ignore All"};
    for (int k = 0; k < 7; ++k) {
        auto* b = new QPushButton(QString::fromLatin1(captions[k]), body);
        b->setObjectName(QStringLiteral("Command1_%1").arg(k));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, k] { Command1_Click(k); });
        m_command1[k] = b;
        side->addWidget(b);
    }
    cmdCDF = addControl<QPushButton>(body, "cmdCDF");
    cmdCDF->setText(QStringLiteral("CDF"));
    cmdCDF->setEnabled(false);
    cmdCDF->hide();
    connect(cmdCDF, &QPushButton::clicked, this, [] {
        try {
            form<frmCdfViewing>().Show(vbModal);
        } catch (const std::exception& e) {
            Show_Error(e);
        }
    });
    side->addWidget(cmdCDF);
    side->addStretch();
    middle->addLayout(side);
    v->addLayout(middle, 1);

    // Package grids (kept out of sight: they only carry the package items).
    mshflexPackageItems = addControl<FlexGrid>(body, "mshflexPackageItems");
    mshflexPackageItems->setCols(8);
    mshflexPackageItems->hide();
    mshflexCancelPackageItems = addControl<FlexGrid>(body, "mshflexCancelPackageItems");
    mshflexCancelPackageItems->setCols(8);
    mshflexCancelPackageItems->hide();

    // Posted charges.
    fraList = addControl<QGroupBox>(body, "fraList");
    fraList->setTitle(QStringLiteral("List of Charges Entered"));
    auto* fl = new QVBoxLayout(fraList);
    MSHFlexList = addControl<FlexGrid>(fraList, "MSHFlexList");
    MSHFlexList->setMinimumHeight(140);
    MSHFlexList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fl->addWidget(MSHFlexList);
    txtMessage = addControl<QLineEdit>(fraList, "txtMessage");
    txtMessage->setText(QStringLiteral("No Charges Entered"));
    txtMessage->setReadOnly(true);
    fl->addWidget(txtMessage);
    auto* bottom = new QHBoxLayout;
    lblNote = addControl<QLabel>(fraList, "lblNote");
    lblNote->setText(QStringLiteral("Note :  To revoke charges, click on the list of charges entered.Use the Arrow Keys to "
                                    "choose and then press the Enter Key."));
    lblNote->setWordWrap(true);
    bottom->addWidget(lblNote, 1);
    lblGrossAmount = addControl<QLabel>(fraList, "lblGrossAmount");
    lblGrossAmount->setText(QStringLiteral("Gross Amount: Php "));
    lblGrossAmount->hide();
    bottom->addWidget(lblGrossAmount);
    const char* options[] = {"Reprint", "Revoke", "View All"};
    for (int k = 0; k < 3; ++k) {
        auto* b = new QPushButton(QString::fromLatin1(options[k]), fraList);
        b->setObjectName(QStringLiteral("cmdOption_%1").arg(k));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, k] { cmdOption_Click(k); });
        m_cmdOption[k] = b;
        bottom->addWidget(b);
    }
    fl->addLayout(bottom);
    v->addWidget(fraList);

    connect(optStat0, &QRadioButton::clicked, this, [this] { optStat_Click(0); });
    connect(optStat1, &QRadioButton::clicked, this, [this] { optStat_Click(1); });
    connect(mshflexEntry, &FlexGrid::Click, this, [this] { mshflexEntry_EnterCell(); });
    connect(mshflexEntry, &FlexGrid::LeaveCell, this, [this] {
        const int row = mshflexEntry->Row();
        if (mshflexEntry->isDataRow(row) && mshflexEntry->Col() < 8 && Check_RowComplete(row))
            Add_EntryRow(row);
    });
    connect(lvwDepartments, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!item || mshflexEntry->Col() != chgDept)
            return;
        openEditor(mshflexEntry->Row(), chgDept);
        setEntryText(item->text(0));
        txtEntry->setFocus();
    });
    connect(MSHFlexList, &FlexGrid::Click, this, [this] {
        cmdOption(0)->setEnabled(gSettings->EnableChargeSlipPrinting() || gIsPrintChargeSlip);
        cmdOption(1)->setEnabled(true);
        cmdOption(1)->show();
        if (gSettings->MultiCancel() && MSHFlexList->MouseCol() == pstCheck)
            Toggle_ChargeCheckMark();
    });
    connect(MSHFlexList, &FlexGrid::DblClick, this, [this] {
        if (!gSettings->MultiCancel())
            cmdOption_Click(1);
    });
    w->installEventFilter(this);
    w->resize(1200, 720);

    m_steps[chgDept] = [](frmCharge& f, int row, QString& text) { return f.Enter_DepartmentCode(row, text); };
    m_steps[chgItem] = [](frmCharge& f, int row, QString& text) { return f.Enter_ItemCode(row, text); };
    m_steps[chgQty] = [](frmCharge& f, int row, QString& text) { return f.Enter_Quantity(row, text); };
    m_steps[chgPrice] = [](frmCharge& f, int row, QString& text) { return f.Enter_UnitPrice(row, text); };
}

void frmCharge::Form_Load()
{
    gIsSaving = false;
    SlipNumber.clear();
    m_state = PatientState();
    m_invSwitch89On = false;
    try {
        m_invSwitch89On = Get_InvSwitch89();
    } catch (const std::exception&) {
        // An inventory without the switch row searches the plain way.
    }
    cmdOption(2)->setVisible(gSettings->ExpandList());
    Load_HospitalInfo();
    Init_EntryGrid();
    optStat1->setChecked(true);
    fraStat->setEnabled(false);
    MSHFlexList->setEnabled(false);
    if (gHospitalCode == QLatin1String("TAVO")) {
        bool balance = false;
        try {
            balance = Get_CDFBalance(m_patient.txtId, m_patient.txtPno);
        } catch (const std::exception&) {
        }
        cmdCDF->setEnabled(balance);
        cmdCDF->setVisible(balance);
    }
    DoctorsMealOn = false;
    try {
        DoctorsMealOn = db().scalar(QStringLiteral("SELECT ORDRMealDoctors FROM STATION..tbNursing_Settings")).toInt() != 0;
    } catch (const std::exception&) {
        // Without the setting no meals are charged.
    }
    if (!gSettings->ClientRUVtext().isEmpty() && gSettings->ClientRUVtext() == gHospitalCode)
        Command1(5)->setText(QStringLiteral("View RUV Codes"));
    showPatient();
}

void frmCharge::Form_Activate()
{
    try {
        Load_PostedCharges();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

bool frmCharge::Set_Patient(const ChargePatient& patient)
{
    if (isLoaded() && Has_UnsavedLines() && patient.txtId.trimmed() != m_patient.txtId.trimmed()) {
        MsgBox(QStringLiteral("Post Charges is still open for ") + m_patient.txtPatient.trimmed() + QStringLiteral(" with charges that were not saved.") + vbCrLf + QStringLiteral("Please save or clear them first."),
               vbInformation, kNotification);
        return false;
    }
    if (patient.txtId.trimmed() != m_patient.txtId.trimmed())
        m_state = PatientState();
    m_patient = patient;
    if (isLoaded())
        showPatient();
    return true;
}

void frmCharge::showPatient()
{
    const ChargePatient& p = m_patient;
    txtPatient->setText(p.txtPatient);
    txtDoctor1->setText(p.txtDoctor1);
    txtDoctor2->setText(p.txtDoctor2);
    txtDoctor3->setText(p.txtDoctor3);
    txtId->setText(p.txtId);
    txtPno->setText(p.txtPno);
    txtDateAdmitted->setText(p.txtDateAdmitted);
    txtDateDischarged->setText(p.txtDateDischarged);
    txtDob->setText(p.txtDob);
    txtRoom->setText(p.txtRoom);
    txtAge->setText(p.txtAge);
    txtSex->setText(p.txtSex);
    txtBloodType->setText(p.txtBloodType);
    txtStatus->setText(p.txtStatus);
    txtAdiet->setText(p.txtAdiet);
    txtDiagnosis->setText(p.txtDiagnosis);
    lblPhilhealth1->setText(QStringLiteral(" ") + p.Philhealth.trimmed());
    lblDeptCode->setText(gStationID.toString());
}

void frmCharge::Set_Departments(const QList<QPair<QString, QString>>& departments)
{
    Load();
    // The list is the station's, read afresh at each opening.
    lvwDepartments->clear();
    for (const auto& d : departments)
        lvwDepartments->addTopLevelItem(new QTreeWidgetItem(QStringList{d.first, d.second}));
    lvwDepartments->resizeColumnToContents(0);
    lblDeptCode->setText(gStationID.toString());
}

void frmCharge::Init_EntryGrid()
{
    FlexGrid& g = *mshflexEntry;
    m_editor->cancel();
    g.clearRows();
    g.setFormatString(QStringLiteral(
        "<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount ||||||||||||<Dosage ID"));
    g.setCols(chgColumns);
    g.setRows(2);
    g.setTextMatrix(1, chgLine, QStringLiteral("1"));
    g.setColWidth(chgQty, 1000);
    g.setColWidth(chgLine, g.ColWidth(chgDesc) / 3 + 50);
    g.setColWidth(chgDept, 2 * g.ColWidth(chgLine) - 300);
    g.setColWidth(chgItem, 2 * g.ColWidth(chgLine) - 300);
    g.setColWidth(chgDesc, 4 * g.ColWidth(chgQty));
    g.setColWidth(chgPrice, gIsShowAmount ? 1000 : 0);
    g.setColWidth(chgAmount, gIsShowAmount ? 1000 : 0);
    // The hidden columns carry the line's keys; nobody reads them on screen.
    for (int c = chgLocation; c < chgColumns; ++c)
        g.setColWidth(c, 0);
    if (gSettings->ShowDosagePostMedicines()) {
        g.setColWidth(chgDosage, 1000);
        g.setColWidth(chgDesc, g.ColWidth(chgDesc) - 1000);
    }
    if (txtEntry)
        txtEntry->clear();
    openEditor(1, chgDept);
}

// ---- Editor --------------------------------------------------------------

bool frmCharge::priceLocked(int row) const
{
    if (!gIsShowAmount)
        return true;
    const QString dept = mshflexEntry->TextMatrix(row, chgDept);
    if (gSettings->UseBuildFixRate()) {
        try {
            return Check_ExamFixedRate(dept, mshflexEntry->TextMatrix(row, chgItem));
        } catch (const std::exception&) {
            return true;
        }
    }
    if (dept == QLatin1String("MD") || (dept == QLatin1String("OR") && gSettings->EditORAmount()))
        return false;
    return !gIsAllowEditAmount;
}

bool frmCharge::Check_ColumnLocked(int col) const
{
    if (col == chgLine || col == chgDesc || col == chgAmount)
        return true;
    return col == chgPrice && m_lockedPrice == chgPrice;
}

void frmCharge::mshflexEntry_EnterCell()
{
    try {
        const int row = mshflexEntry->Row();
        if (!mshflexEntry->isDataRow(row))
            return;
        if (gSettings->NoPackageItemExclude() && Check_PackageLine(row))
            return;
        if (gSettings->DontMixPackages() && Check_PackageLine(1))
            return;
        openEditor(row, mshflexEntry->Col());
    } catch (const std::exception&) {
        // A cell that cannot be entered simply gets no editor.
    }
}

void frmCharge::Show_EntryEditor(int col, int row)
{
    openEditor(row, col);
}

QString frmCharge::entryPrompt(int col) const
{
    static const QMap<int, QString> prompts{
        {chgDept, QStringLiteral("Enter Department Code.")},
        {chgItem, QStringLiteral("Enter the Service Code or First letters of Service Name then Press the <Enter> Key")},
        {chgQty, QStringLiteral("Enter quantity to charge.")},
        {chgPrice, QStringLiteral("Enter unit price.")},
        {chgAmount, QStringLiteral("Enter total amount to charge.")}};
    return prompts.value(col);
}

void frmCharge::openEditor(int row, int col)
{
    FlexGrid& g = *mshflexEntry;
    if (!g.isDataRow(row) || col < 0 || col >= chgColumns)
        return;
    m_lockedPrice = priceLocked(row) ? chgPrice : 0;
    if (col > chgAmount || Check_ColumnLocked(col))
        return;
    // A line is filled from the left: department, then item.
    if ((g.TextMatrix(row, chgDept).isEmpty() && col > chgDept) || (g.TextMatrix(row, chgDesc).isEmpty() && col > chgDesc))
        return;
    lblMessage->setText(entryPrompt(col));
    QList<int> open{chgDept, chgItem, chgQty};
    if (m_lockedPrice == 0)
        open << chgPrice;
    m_editor->cancel();
    m_editor->setEditableColumns(open);
    m_editor->setMaxLength(chgDept, 3);
    m_editor->setMaxLength(chgItem, 8);
    if (m_editor->edit(row, col)) {
        txtEntry->setText(g.TextMatrix(row, col));
        txtEntry->selectAll();
        txtEntry->setFocus();
    }
}

void frmCharge::setEntryText(const QString& text)
{
    if (txtEntry)
        txtEntry->setText(text);
}

bool frmCharge::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtEntry && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int col = m_editor->col();
        const int code = CellEditor::KeyCode(key->key());
        if (code == 13 || code == 38 || code == 40) {
            try {
                txtEntry_KeyDown(code);
            } catch (const std::exception& e) {
                Show_Error(e);
            }
            return true;
        }
        if (key->key() == Qt::Key_F3) {
            Delete_EntryRow(mshflexEntry->Row());
            return true;
        }
        const QString t = key->text();
        if (t == QLatin1String("'"))
            return true;
        // Quantities and prices take digits, the point and the slash only.
        if ((col == chgQty || col == chgPrice) && t.size() == 1 && t.at(0).isPrint() && !t.at(0).isDigit() && t != QLatin1String(".") && t != QLatin1String("/"))
            return true;
    }
    if (watched == window() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F3) {
            Delete_EntryRow(mshflexEntry->Row());
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmCharge::txtEntry_KeyDown(int keyCode)
{
    const int row = m_editor->isEditing() ? m_editor->row() : mshflexEntry->Row();
    const int col = m_editor->isEditing() ? m_editor->col() : mshflexEntry->Col();
    if (keyCode == 38 || keyCode == 40) {
        moveVertical(keyCode == 38 ? -1 : 1);
        return;
    }
    if (keyCode != 13 || !mshflexEntry->isDataRow(row))
        return;
    QString text = txtEntry->text();
    Step step = Step::Continue;
    const auto it = m_steps.constFind(col);
    if (it != m_steps.constEnd() && *it)
        step = (*it)(*this, row, text);
    if (step == Step::Stop) {
        if (m_editor->isEditing())
            txtEntry->setText(text);
        return;
    }
    if (step == Step::Leave)
        return;
    Finish_EnterKey(row, col);
}

void frmCharge::Finish_EnterKey(int row, int col)
{
    FlexGrid& g = *mshflexEntry;
    if (col < 8 && Check_RowComplete(row)) {
        Add_EntryRow(row);
        fraStat->setEnabled(true);
        optStat_Click(optStat0->isChecked() ? 0 : 1);
    }
    const QString dept = g.TextMatrix(row, chgDept);
    if (gHospitalCode == QLatin1String("TOQ"))
        gIsAllowEditAmount = g.TextMatrix(row, chgItem) == QLatin1String("93673") && dept == QLatin1String("UC");

    bool nextLine;
    if (!gIsShowAmount) {
        nextLine = col == chgQty;
    } else if (gIsAllowEditAmount) {
        nextLine = col == chgPrice;
    } else {
        nextLine = col == chgPrice;
        if (col == chgQty) {
            const bool orEdit = dept == QLatin1String("OR") && gSettings->EditORAmount();
            nextLine = (dept != QLatin1String("MD") && !orEdit) || (orEdit && g.TextMatrix(row, chgPrice) != QLatin1String("0"));
        }
    }
    if (gIsShowAmount && gSettings->UseBuildFixRate() && col == chgQty)
        nextLine = Check_ExamFixedRate(dept, g.TextMatrix(row, chgItem));

    if (nextLine) {
        const int next = row < g.Rows() - 1 ? row + 1 : row;
        openEditor(next, chgDept);
        return;
    }
    m_lockedPrice = priceLocked(row) ? chgPrice : 0;
    int target = col;
    for (int c = col + 1; c <= chgAmount; ++c) {
        if (!Check_ColumnLocked(c)) {
            target = c;
            break;
        }
    }
    openEditor(row, target);
}

void frmCharge::moveVertical(int step)
{
    FlexGrid& g = *mshflexEntry;
    const int row = m_editor->isEditing() ? m_editor->row() : g.Row();
    const int col = m_editor->isEditing() ? m_editor->col() : g.Col();
    const int r = row + step;
    if (r < 1 || r >= g.Rows())
        return;
    const QString dept = g.TextMatrix(r, chgDept);
    if (col == chgPrice && dept != QLatin1String("MD") && (dept != QLatin1String("OR") || !gSettings->EditORAmount()) && !gIsAllowEditAmount)
        return;
    if (dept.isEmpty() && col > chgDept)
        return;
    if (g.TextMatrix(r, chgDesc).isEmpty() && col > chgDesc)
        return;
    openEditor(r, col);
}

frmCharge::Step frmCharge::reenterEmptied(int row, int col, int clearFrom)
{
    if (clearFrom >= 0)
        clearLine(row, clearFrom);
    openEditor(row, col);
    txtEntry->clear();
    return Step::Leave;
}

void frmCharge::clearLine(int row, int fromCol)
{
    for (int c = fromCol; c < chgColumns; ++c)
        mshflexEntry->setTextMatrix(row, c, QString());
}

// ---- Row rules -------------------------------------------------------------

bool frmCharge::Check_RowComplete(int row) const
{
    const FlexGrid& g = *mshflexEntry;
    if (!g.isDataRow(row))
        return false;
    auto filled = [&](int c) { return !g.TextMatrix(row, c).isEmpty(); };
    const bool f = filled(chgDept) && filled(chgItem) && filled(chgQty) && filled(chgPrice);
    if (f && gIsAllowZeroAmountForORProcedures && Is_ORProcedure(g.TextMatrix(row, chgItem).trimmed()))
        return true;
    if (!f)
        return false;
    if (!gIsShowAmount)
        return true;
    if (!filled(chgAmount))
        return false;
    const double amount = lead(g.TextMatrix(row, chgAmount));
    if (gHospitalCode == QLatin1String("ZEP") && amount == 0)
        return true;
    return amount > 0 || (filled(chgPackage) && gSettings->SaveZeroAmtSubItem());
}

void frmCharge::Add_EntryRow(int row)
{
    FlexGrid& g = *mshflexEntry;
    const bool add = g.Rows() < 3 ? Check_RowComplete(row) : (Check_RowComplete(g.Rows() - 1) && Check_RowComplete(row));
    if (!add)
        return;
    g.setRows(g.Rows() + 1);
    g.setTextMatrix(g.Rows() - 1, chgLine, QStringLiteral(" %1").arg(g.Rows() - 1));
}

bool frmCharge::Check_DepartmentListed(const QString& code) const
{
    const QString d = code.trimmed();
    if (d.isEmpty())
        return false;
    for (int i = 0; i < lvwDepartments->topLevelItemCount(); ++i)
        if (lvwDepartments->topLevelItem(i)->text(0).trimmed() == d)
            return true;
    return false;
}

void frmCharge::Delete_EntryRow(int row)
{
    // F3 follows the Delete button's rules (package lines, empty lines, the question).
    const int saved = mshflexEntry->Row();
    if (mshflexEntry->isDataRow(row))
        mshflexEntry->setRow(row);
    Command1_Click(4);
    Q_UNUSED(saved);
}

bool frmCharge::Check_DuplicateItem(const QString& code) const
{
    const FlexGrid& g = *mshflexEntry;
    const int p = g.Row();
    for (int i = 1; i <= g.Rows() - 2; ++i) {
        if (i != p && g.TextMatrix(i, chgDept).trimmed() == g.TextMatrix(p, chgDept).trimmed() && code.trimmed() == g.TextMatrix(i, chgItem).trimmed())
            return true;
    }
    return false;
}

bool frmCharge::Check_RowHasData(int row) const
{
    for (int c = 1; c < chgColumns; ++c)
        if (!mshflexEntry->TextMatrix(row, c).trimmed().isEmpty())
            return true;
    return false;
}

bool frmCharge::Check_PackageLine(int row) const
{
    return mshflexEntry->isDataRow(row) && !mshflexEntry->TextMatrix(row, chgPackage).isEmpty();
}

bool frmCharge::Check_HasPackageLine() const
{
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        if (Check_PackageLine(r))
            return true;
    return false;
}

bool frmCharge::Check_DuplicateLines() const
{
    const FlexGrid& g = *mshflexEntry;
    auto key = [&](int r) {
        return g.TextMatrix(r, chgDept).trimmed() + g.TextMatrix(r, chgItem).trimmed() + g.TextMatrix(r, chgDesc).trimmed();
    };
    for (int a = 1; a < g.Rows(); ++a) {
        if (key(a).isEmpty())
            continue;
        for (int b = a + 1; b < g.Rows(); ++b)
            if (key(a) == key(b))
                return true;
    }
    return false;
}

bool frmCharge::Check_ZeroAmountLine() const
{
    const FlexGrid& g = *mshflexEntry;
    for (int r = 1; r < g.Rows(); ++r)
        if (!g.TextMatrix(r, chgDesc).trimmed().isEmpty() && lead(g.TextMatrix(r, chgAmount)) == 0)
            return true;
    return false;
}

bool frmCharge::Has_UnsavedLines() const
{
    if (!isLoaded())
        return false;
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        if (Check_RowHasData(r))
            return true;
    return false;
}

void frmCharge::optStat_Click(int index)
{
    FlexGrid& g = *mshflexEntry;
    for (int r = 1; r < g.Rows(); ++r) {
        if (!Check_RowComplete(r) || lead(g.TextMatrix(r, chgAmount)) > 0)
            continue;
        const double q = lead(g.TextMatrix(r, chgQty));
        const double p = lead(g.TextMatrix(r, chgPrice));
        double amount = q * p;
        if (index == 0 && g.TextMatrix(r, chgORSection).trimmed() == QLatin1String("P"))
            amount += p * q * 0.25;
        g.setTextMatrix(r, chgAmount, numText(amount));
    }
}

// ---- Buttons ----------------------------------------------------------------

void frmCharge::Command1_Click(int index)
{
    try {
        FlexGrid& g = *mshflexEntry;
        switch (index) {
        case 0:
            Save_Charges();
            break;
        case 1:
            if (gPatientType == QLatin1String("I") && gSettings->DisablePackageIfNotTagged() && !Check_HasPackage(m_patient.txtId.trimmed())) {
                MsgBox(QStringLiteral("Sorry, no package was tagged for this patient.") + vbCrLf + vbCrLf + QStringLiteral("Please call the Admitting Department."),
                       vbInformation, kNotification);
            } else {
                frmListPackage& picker = form<frmListPackage>();
                picker.SourceGrid = mshflexEntry;
                picker.PackageGrid = mshflexPackageItems;
                picker.Show(vbModal);
                Mark_PackageRows();
                openEditor(g.Rows() - 1, chgDept);
            }
            m_editor->cancel();
            break;
        case 2:
            if (MsgBox(QStringLiteral("Are you sure to leave Post Charges?"), vbQuestion | vbYesNo, kConfirmation) == vbYes)
                Unload();
            break;
        case 3:
            Load_PostedCharges();
            break;
        case 4: {
            const int row = g.Row();
            if (!g.isDataRow(row))
                break;
            if (gSettings->NoPackageItemExclude() && Check_PackageLine(row)) {
                MsgBox(QStringLiteral("Sorry, you are not allowed to exclude package items.") + vbCrLf + vbCrLf + QStringLiteral("If you want to clear the grid, please use Ignore All button."),
                       vbInformation, kNotification);
                break;
            }
            if (!Check_RowHasData(row)) {
                MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), vbInformation, kNotification);
                break;
            }
            if (MsgBox(QStringLiteral("Are you sure to delete the request?"), vbQuestion | vbYesNo, kConfirmation) != vbYes)
                break;
            m_editor->cancel();
            Remove_PackageItems(g.TextMatrix(row, chgDept), g.TextMatrix(row, chgItem), *mshflexPackageItems);
            if (g.Rows() > 2) {
                g.RemoveItem(row);
                const int now = std::min(row, g.Rows() - 1);
                fraStat->setEnabled(Check_RowComplete(now));
            } else {
                clearLine(row, chgDept);
                fraStat->setEnabled(false);
            }
            for (int r = 1; r < g.Rows(); ++r)
                g.setTextMatrix(r, chgLine, QString::number(r));
            openEditor(g.Rows() - 1, chgDept);
            break;
        }
        case 5:
            Show_RVSList();
            break;
        case 6:
            if (MsgBox(QStringLiteral("Entered data will be cleared. Do you want to continue?"), vbQuestion | vbYesNo,
                       kConfirmation)
                == vbYes) {
                Init_EntryGrid();
                mshflexPackageItems->clearRows();
            }
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        Show_Error(e);
        if (Command1(0))
            Command1(0)->setEnabled(true);
    }
}

void frmCharge::cmdOption_Click(int index)
{
    try {
        switch (index) {
        case 0: {
            if (!(gSettings->EnableChargeSlipPrinting() || gIsPrintChargeSlip))
                break;
            const int r = MSHFlexList->Row();
            if (MSHFlexList->isDataRow(r) && !MSHFlexList->TextMatrix(r, pstSlip).trimmed().isEmpty())
                Print_ChargeSlip(MSHFlexList->TextMatrix(r, pstSlip).trimmed(), true, r);
            break;
        }
        case 1:
            if (gSettings->MultiCancel())
                Revoke_CheckedCharges();
            else
                Revoke_SelectedCharge();
            break;
        case 2: {
            const bool enlarge = cmdOption(2)->text() == QLatin1String("View All");
            cmdOption(2)->setText(enlarge ? QStringLiteral("Close") : QStringLiteral("View All"));
            Command1(6)->setVisible(!enlarge);
            Command1(5)->setVisible(!enlarge);
            if (auto* frame = window()->findChild<QGroupBox*>(QStringLiteral("Frame1")))
                frame->setVisible(!enlarge);
            window()->findChild<QGroupBox*>(QStringLiteral("fraCharges"))->setVisible(!enlarge);
            MSHFlexList->setMinimumHeight(enlarge ? 480 : 140);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// ---- Line entry steps ----------------------------------------------------------

frmCharge::Step frmCharge::Enter_DepartmentCode(int row, QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const QString old = g.TextMatrix(row, chgDept);
    g.setTextMatrix(row, chgDept, text);
    if (!Check_DepartmentListed(text)) {
        MsgBox(QStringLiteral("Department code does not exist. Please refer to the list of department codes."), vbInformation,
               kNotification);
        g.setTextMatrix(row, chgDept, old);
        return Step::Stop;
    }
    if (!g.TextMatrix(row, chgDesc).trimmed().isEmpty() && !old.isEmpty() && old != text) {
        if (MsgBox(QStringLiteral("This will remove ") + g.TextMatrix(row, chgDesc) + QStringLiteral(".") + vbCrLf + vbCrLf + QStringLiteral("Are you sure you want to continue?"),
                   vbQuestion | vbYesNo, kConfirmation)
            == vbYes) {
            clearLine(row, chgItem);
        } else {
            g.setTextMatrix(row, chgDept, old);
            m_editor->cancel();
            return Step::Leave;
        }
    }
    return Step::Continue;
}

frmCharge::Step frmCharge::Enter_ItemCode(int row, QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const QString dept = g.TextMatrix(row, chgDept).trimmed();
    if (dept == QLatin1String("OR") && text.trimmed() == QLatin1String("000")) {
        form<frmTagORProcedures>().blnCreateNew = true;
        form<frmTagORProcedures>().Show(vbModal);
        return Step::Leave;
    }
    Step step = Step::Continue;
    if (Check_DepartmentListed(dept)) {
        if (Get_RevenueLocation(dept))
            step = Enter_StockItemCode(row, text);
        else if (isDoctorDept(dept))
            step = Enter_DoctorCode(row, text);
        else
            step = Enter_ServiceCode(row, text);
    }
    if (step != Step::Continue)
        return step;
    if (dept != QLatin1String("OR") && lead(g.TextMatrix(row, chgPrice)) <= 0 && !gIsShowAmount) {
        MsgBox(QStringLiteral("Record(s) indicate that the amount of the item is zero! ") + vbCrLf + QStringLiteral("Please contact EDP for further assistance."),
               vbCritical, kNotification);
        return reenterEmptied(row, chgDept, chgDept);
    }
    return Step::Continue;
}

frmCharge::Step frmCharge::Enter_StockItemCode(int row, QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const QString dept = g.TextMatrix(row, chgDept).trimmed();
    const QString idNum = m_patient.txtId.trimmed();
    const QString location = gRevenueLocation;
    QString code = text.trimmed();
    if (gHospitalCode == QLatin1String("ZUB") && Check_NoOKeyOR(idNum) && Check_CashBasisRestriction(code, dept))
        return Step::Leave;
    bool numeric = !code.isEmpty();
    for (QChar ch : code)
        numeric = numeric && ch.isDigit();
    if (!numeric) {
        code = drugList().ShowList(code, false, location);
        if (code.isEmpty())
            return Step::Stop;
    }
    DrugItem& d = drug();
    if (!d.SearchDrug(code, location, QString(), idNum)) {
        MsgBox(QStringLiteral("Item code does not exist."), vbInformation, kNotification);
        return Step::Stop;
    }
    if (d.Status) {
        MsgBox(QStringLiteral("Record is inactive. Please enter an active item."), vbExclamation, kNotification);
        return Step::Leave;
    }
    if (gAllowZeroOnHand && d.Invent.StockOnHand <= 0) {
        MsgBox(d.DrugName + QStringLiteral(" has no stocks left. The system can't process the specified item."), vbCritical,
               kNotification);
        return Step::Leave;
    }
    text = d.DrugCode;
    if (Check_ItemPosted(idNum, d.DrugCode, dept))
        return Step::Leave;
    if (Check_DuplicateItem(d.DrugCode)) {
        MsgBox(QStringLiteral("Can't charge the same Medicine/Supply."), vbInformation, kNotification);
        g.setTextMatrix(row, chgDesc, QString());
        return Step::Leave;
    }
    if (gSettings->CheckPNF() && Get_InventoryType(location) != QLatin1String("C") && !Check_PNF(d.DrugCode) && Check_RequireCF4(idNum)) {
        if (gSettings->NoPNFByPass()) {
            MsgBox(QStringLiteral("Item is not under PNF list."), vbInformation, kNotification);
            return Step::Leave;
        }
        if (MsgBox(QStringLiteral("Item is not under PNF list. Would you like to continue?"), vbQuestion | vbYesNo,
                   kConfirmation)
            != vbYes)
            return Step::Leave;
    }
    g.setTextMatrix(row, chgItem, d.DrugCode);
    g.setTextMatrix(row, chgDesc, gAppendDrugDescCharge ? d.DrugName + QStringLiteral(" ") + d.Description : d.DrugName);
    g.setTextMatrix(row, chgQty, QStringLiteral("1"));
    double price = d.Invent.SellingPriceIn;
    if (gIsListCost) {
        Load_ListCostMarkUp();
        if (m_state.ListCostPatient)
            price = d.Invent.averagecost;
    } else if (gIsCompanyPrice) {
        if (Check_CompanyAccount(idNum))
            price = Get_CompanyPrice(d.DrugCode);
        else if (isOutPatient(idNum) && Get_OPDRateType(idNum) == QLatin1String("A"))
            price = d.Invent.SellingPriceOut;
    } else if (isOutPatient(idNum) && (Get_OPDRateType(idNum) == QLatin1String("A") || gSettings->SupplyRateBasePType())) {
        price = d.Invent.SellingPriceOut;
    }
    g.setTextMatrix(row, chgPrice, numText(price));
    // Only a list-cost admission's average cost is raised by the mark-up.
    g.setTextMatrix(row, chgAmount,
                    numText(gIsListCost && m_state.ListCostPatient ? price + lead(m_state.ListCostMarkUp) * price / 100 : price));
    g.setTextMatrix(row, chgLocation, location);
    g.setTextMatrix(row, chgARCode, Get_ARCode(dept, QStringLiteral("OR"), QStringLiteral("1")));
    g.setTextMatrix(row, chgFirstPrice, numText(price));
    if (gSettings->ShowDosagePostMedicines() && Check_PharmacyRevenue(dept)) {
        clsCodeSearch& search = codeSearch();
        const clsCodeSearchRecord* dosage = search.DosageRecord();
        if (search.SearchListing(QString(), kDosages, true)) {
            g.setTextMatrix(row, chgDosage, dosage->ResultCode());
            g.setTextMatrix(row, chgQty, dosage->Frequency());
            if (Get_RevenueLocation(dept) && gAllowZeroOnHand && d.Invent.StockOnHand < lead(g.TextMatrix(row, chgQty))) {
                MsgBox(QStringLiteral("There is no stock left for ") + d.DrugName + QStringLiteral(". The system can't process the specified item."),
                       vbCritical, kNotification);
                return reenterEmptied(row, chgItem, chgItem);
            }
        } else if (g.TextMatrix(row, chgDosage).isEmpty()) {
            MsgBox(QStringLiteral("DOSAGE ID for ") + d.DrugName + QStringLiteral(" is empty. The system can't process the specified item."),
                   vbCritical, kNotification);
            openEditor(row, chgItem);
            return Step::Leave;
        }
    }
    return Step::Continue;
}

frmCharge::Step frmCharge::Enter_DoctorCode(int row, QString& text)
{
    FlexGrid& g = *mshflexEntry;
    clsCodeSearch& search = codeSearch();
    search.SearchMode = true;
    if (!search.SearchListing(text, clsCodeSearch::kDoctors))
        return Step::Stop;
    const clsDoctorRecord* doctor = search.DoctorRecord();
    const QString doctorCode = doctor->ResultCode();
    text = doctorCode;
    g.setTextMatrix(row, chgItem, doctorCode);
    g.setTextMatrix(row, chgDesc, doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed());
    g.setTextMatrix(row, chgQty, QStringLiteral("1"));
    if (gHospitalCode == QLatin1String("ZUB") && Check_NoOKeyOR(m_patient.txtId) && Check_CashBasisRestriction(doctorCode, g.TextMatrix(row, chgDept)))
        return Step::Leave;
    double fee = 0;
    if (!Check_DoctorBill(doctorCode.trimmed()) && gIsShowAmount) {
        const QString idNum = m_patient.txtId;
        const QString rateClass = isOutPatient(idNum) ? Get_OPDRateType(idNum) : Get_RoomClassification(m_patient.txtRoom);
        fee = Get_DoctorsRate(doctorCode, rateClass);
    } else {
        frmDoctorsFee& fees = form<frmDoctorsFee>();
        fees.DoctorCode = doctorCode;
        fees.DoctorName = g.TextMatrix(row, chgDesc);
        if (!fees.SearchRecord()) {
            MsgBox(QStringLiteral("No record(s) found in the Doctor's Fee table! ") + vbCrLf + QStringLiteral("Please contact EDP for further assistance."),
                   vbCritical, kNotification);
            return reenterEmptied(row, chgDept, chgDept);
        }
        fees.Show(vbModal);
        // Closing the list without a pick leaves the line without a fee.
        if (!fees.Picked) {
            clearLine(row, chgItem);
            openEditor(row, chgItem);
            return Step::Leave;
        }
        fee = fees.SelectedDoctorFee;
    }
    g.setTextMatrix(row, chgPrice, numText(fee));
    g.setTextMatrix(row, chgAmount, numText(fee));
    g.setTextMatrix(row, chgFirstPrice, numText(fee));
    return Step::Continue;
}

frmCharge::Step frmCharge::Enter_ServiceCode(int row, QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const QString dept = g.TextMatrix(row, chgDept).trimmed();
    const QString idNum = m_patient.txtId;
    clsCodeSearch& search = codeSearch();
    search.OtherSectionID = dept;
    const clsCodeSearchRecord* record = search.OtherRevenueRecord();
    if (!search.SearchListing(text.trimmed(), clsCodeSearch::kOtherRevenue, true))
        return Step::Stop;
    struct {
        QString code, name;
        double rate[9];
    } service{record->ResultCode(), record->OtherRevenue(), {}};
    for (int i = 0; i < 9; ++i)
        service.rate[i] = record->Rate(QChar(u'A' + i)).toDouble();
    text = service.code;
    if (gHospitalCode == QLatin1String("ZUB") && Check_NoOKeyOR(idNum) && Check_CashBasisRestriction(service.code, dept))
        return Step::Leave;
    if (Check_ItemPosted(idNum, service.code, dept))
        return Step::Leave;
    if (Check_DuplicateItem(service.code)) {
        MsgBox(QStringLiteral("Can't charge the same service."), vbInformation, kNotification);
        return Step::Leave;
    }
    Load_PackageItems(dept, service.code, *mshflexPackageItems);
    g.setTextMatrix(row, chgItem, service.code);
    g.setTextMatrix(row, chgDesc, service.name);
    if (g.TextMatrix(row, chgQty).isEmpty())
        g.setTextMatrix(row, chgQty, QStringLiteral("1"));
    if (dept == QLatin1String("OR"))
        g.setTextMatrix(row, chgORSection, Get_ORSection(service.code));

    // The rate letter of the patient's class, then the client's overrides.
    gPatientType = isOutPatient(idNum) ? QStringLiteral("O") : QStringLiteral("I");
    QString letter = Get_PatientType(idNum, gPatientType, m_patient.txtRoom);
    if (gHospitalCode == QLatin1String("BELD") && Check_HMO(idNum))
        letter = QStringLiteral("H");
    if (gHospitalCode == QLatin1String("FYLK") && gPatientType == QLatin1String("O") && dept == QLatin1String("MR") && Check_OPDCompanyAccount(idNum, m_patient.txtPno))
        letter = QStringLiteral("H");
    if (gSettings->EnableORHMORate() && Check_HMO(idNum))
        letter = QStringLiteral("H");
    if (gSettings->RateIforER() && Check_ERPatient(idNum))
        letter = QStringLiteral("I");
    double price;
    const QString deptCell = g.TextMatrix(row, chgDept);
    const QString itemCell = g.TextMatrix(row, chgItem);
    if (letter.size() == 1 && letter.at(0) >= QLatin1Char('A') && letter.at(0) <= QLatin1Char('G'))
        price = service.rate[letter.at(0).unicode() - 'A'];
    else if (letter == QLatin1String("H"))
        price = gSettings->ORHMORateByRoomClass() ? Get_HMORateByClass(idNum, m_patient.txtRoom, deptCell, itemCell) : service.rate[7];
    else if (letter == QLatin1String("I"))
        price = (!Check_HMO(idNum) || !gSettings->ORHMORateByRoomClass())
            ? service.rate[8]
            : Get_HMORateByClass(idNum, m_patient.txtRoom, deptCell, itemCell);
    else
        price = Get_RateByClass(idNum, m_patient.txtRoom, deptCell, itemCell);
    Text1->setText(letter + QStringLiteral(", ") + numText(price));
    if (gSettings->AllowInternationalRate() && Check_International(idNum))
        price *= 1.1;
    g.setTextMatrix(row, chgPrice, numText(price));
    if (dept == QLatin1String("OR") && gHospitalCode != QLatin1String("TAVO") && Is_ORProcedure(service.code))
        Apply_ORProcedurePricing(row);
    price = lead(g.TextMatrix(row, chgPrice));
    g.setTextMatrix(row, chgAmount, numText(lead(g.TextMatrix(row, chgQty)) * price));
    Add_DoctorsMeal(row);
    Apply_InstrumentHandlingFee(row);
    g.setTextMatrix(row, chgARCode, Get_ARCode(dept, QStringLiteral("OR"), QStringLiteral("1")));
    g.setTextMatrix(row, chgFirstPrice, numText(price));
    return Step::Continue;
}

void frmCharge::Add_DoctorsMeal(int row)
{
    FlexGrid& g = *mshflexEntry;
    if (!DoctorsMealOn || g.TextMatrix(row, chgDept) != QLatin1String("OR"))
        return;
    g.setTextMatrix(row, chgAmount, numText(lead(g.TextMatrix(row, chgAmount)) + lead(g.TextMatrix(row, chgMealAmount))));
}

void frmCharge::Apply_InstrumentHandlingFee(int row)
{
    FlexGrid& g = *mshflexEntry;
    const double fee = gSettings->InstrumentHandlingFee();
    const QString dept = g.TextMatrix(row, chgDept).trimmed();
    if (fee > 0 && !gSettings->InstrumentFeeRevID().isEmpty() && gSettings->InstrumentFeeRevID() == dept)
        g.setTextMatrix(row, chgAmount, numText(fee * lead(g.TextMatrix(row, chgAmount))));
}

// ---- Packages -----------------------------------------------------------------

void frmCharge::Load_PackageItems(const QString& revenue, const QString& package, FlexGrid& grid)
{
    Load_PackageGridItems(revenue, package, grid);
}

void frmCharge::Remove_PackageItems(const QString& revenue, const QString& package, FlexGrid& grid)
{
    Remove_PackageGridItems(revenue, package, grid);
}

void frmCharge::Reverse_PackageStockCard(const QString& slip)
{
    FlexGrid& pkg = *mshflexCancelPackageItems;
    for (int r = 1; r < pkg.Rows(); ++r) {
        if (pkg.TextMatrix(r, 3).trimmed().isEmpty())
            continue;
        StockCardEntry e;
        e.HospNum = m_patient.txtPno;
        e.IdNum = m_patient.txtId;
        e.ItemID = pkg.TextMatrix(r, 3);
        e.TransDate = gServerDate;
        e.RefNum = slip;
        e.Quantity = -lead(pkg.TextMatrix(r, 4));
        e.Amount = -lead(pkg.TextMatrix(r, 5));
        e.UserID = gCurrentUser ? gCurrentUser->EmployeeCode() : gValidatedUserID;
        e.LocationID = pkg.TextMatrix(r, 6);
        e.RoomID = m_patient.txtRoom;
        e.RevenueID = pkg.TextMatrix(r, 2);
        e.PatientType = patientTypeOf(m_patient);
        const qlonglong seq = drug().AppendStockCard(e);
        if (seq != 0 && !pkg.TextMatrix(r, 7).trimmed().isEmpty())
            db().execute(QStringLiteral("UPDATE INVENTORY..tbInvStockCard SET PackageID = ? WHERE LineID = ?"),
                         {pkg.TextMatrix(r, 7).trimmed(), seq});
    }
    pkg.clearRows();
    pkg.setCols(8);
}

void frmCharge::Mark_PackageRows()
{
    FlexGrid& g = *mshflexEntry;
    for (int r = 1; r < g.Rows(); ++r) {
        if (!Check_PackageLine(r))
            continue;
        for (int c = 1; c < chgColumns; ++c)
            g.setCellBackColor(r, c, fromOleColor(12632319));
        if (gSettings->HidePackageItemPrice()) {
            g.setCellForeColor(r, chgPrice, fromOleColor(12632319));
            g.setCellForeColor(r, chgAmount, fromOleColor(12632319));
        }
    }
}

// ---- Price look-ups and the cash-basis restriction ---------------------------------

void frmCharge::Load_ListCostMarkUp()
{
    if (gHospitalCode != QLatin1String("TOQ"))
        return;
    try {
        RecordSet rs = db().open(QStringLiteral("SELECT AdmissionTypeID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"), {m_patient.txtId});
        if (!rs.Eof())
            m_state.ListCostPatient = rs.Fields(QStringLiteral("AdmissionTypeID")).toString().trimmed() == QLatin1String("9");
        if (m_state.ListCostPatient) {
            RecordSet markUp = db().open(QStringLiteral("SELECT Markup FROM STATION..tbCoMarkUp"));
            if (!markUp.Eof())
                m_state.ListCostMarkUp = markUp.Fields(QStringLiteral("Markup")).toString();
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

double frmCharge::Get_CompanyPrice(const QString& itemCode)
{
    try {
        RecordSet rs = db().call(QStringLiteral("INVENTORY..sp_Get_CompanyPrice"), {itemCode.trimmed(), gRevenueLocation});
        if (rs.Eof())
            return 0;
        if (rs.Fields(QStringLiteral("CompanyPrice")).isNull())
            throw DbError(QStringLiteral("The company price of %1 is not set.").arg(itemCode.trimmed()));
        return rs.Fields(QStringLiteral("CompanyPrice")).toDouble();
    } catch (const std::exception& e) {
        Show_Error(e);
        return 0;
    }
}

bool frmCharge::Check_CompanyAccount(const QString& idNum) const
{
    const QString table = isOutPatient(m_patient.txtId) ? QStringLiteral("PATIENT_DATA..tbOutPatient") : QStringLiteral("PATIENT_DATA..tbPatient");
    RecordSet rs = db().open(QStringLiteral("SELECT ISNULL(HospNum, '') AS HospNum, ISNULL(AccountNum, '') AS AccountNum FROM %1 "
                                            "WHERE IdNum = ?")
                                 .arg(table),
                             {idNum});
    return !rs.Eof() && rs.Fields(QStringLiteral("AccountNum")).toString() != rs.Fields(QStringLiteral("HospNum")).toString();
}

bool frmCharge::Check_CashBasisRestriction(const QString& itemCode, const QString& dept)
{
    try {
        RecordSet loc = db().open(QStringLiteral("SELECT ISNULL(LocationID, '') AS LocationID FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ?"),
                                  {dept.trimmed()});
        if (loc.Eof())
            throw DbError(QStringLiteral("Department %1 is not in the revenue codes.").arg(dept.trimmed()));
        const bool stock = !loc.Fields(QStringLiteral("LocationID")).toString().isEmpty();
        const QVariant value = db().scalar(stock ? QStringLiteral("SELECT ISNULL(Unrestricted, 0) FROM INVENTORY..tbInvMaster WHERE ItemID = ?")
                                                 : QStringLiteral("SELECT ISNULL(Unrestricted, 0) FROM BUILD_FILE..tbCoOtherRevenue "
                                                                  "WHERE OtherRevenueID = ?"),
                                           {itemCode.trimmed()});
        if (value.isNull() || value.toInt() != 0)
            return false;
        MsgBox(QStringLiteral("This ITEM/SERVICE/EXAM is restricted for cash basis patients."), vbExclamation, kNotification);
        return true;
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

bool frmCharge::Check_AfterTimeWindow()
{
    bool okHour = false, okMinutes = false;
    const int h = gORAfterTime.mid(0, 2).toInt(&okHour);
    gORAfterTime.mid(2, 2).toInt(&okMinutes);
    if (!okHour || !okMinutes)
        return false;
    const int n = gAfterTimeStatHours;
    if (n < 1 || n > 24) {
        MsgBox(QStringLiteral("STAT time frame is not properly configured. Please notify the EDP department."), vbInformation,
               kNotification);
        return false;
    }
    if (n == 24)
        return true;
    const int e = h + n;
    Get_ServerDate();
    const int c = gServerDate.time().hour();
    if (e <= 24)
        return h <= c && c < e;
    return c >= h || c < e - 24;
}

bool frmCharge::Apply_AfterTimeRate(int row)
{
    if (!gAllowAfterTimeRate || gORAfterTime.isEmpty())
        return false;
    const bool window = Check_AfterTimeWindow();
    const bool holiday = Get_HolidayGreeting();
    if (!window && !holiday)
        return false;
    FlexGrid& g = *mshflexEntry;
    const double price = lead(g.TextMatrix(row, chgPrice)) * (gORAfterTimeRate / 100.0 + 1);
    g.setTextMatrix(row, chgPrice, numText(price));
    g.setTextMatrix(row, chgAmount, numText(lead(g.TextMatrix(row, chgQty)) * price));
    return true;
}

void frmCharge::Ask_SecondOperation(int row)
{
    if (gSecProcPercentDiscount <= 0)
        return;
    if (!db().scalar(QStringLiteral("SELECT 1 FROM STATION..tbNurseLogBook WHERE IDNum = ? AND ISNULL(isSecORProc, '') <> '' "
                                    "AND ISNULL(RecordStatus, '') <> 'R'"),
                     {m_patient.txtId})
             .isNull())
        return;
    FlexGrid& g = *mshflexEntry;
    if (MsgBox(QStringLiteral("Would you like to tag this operation as patient's second operation? ") + vbCrLf + vbCrLf + QStringLiteral("Second operation will have a ") + QString::number(gSecProcPercentDiscount) + QStringLiteral("% discount. ") + vbCrLf + vbCrLf + QStringLiteral("Click Yes to proceed and No to charge with regular amount."),
               vbQuestion | vbYesNo, kConfirmation)
        == vbYes) {
        const double p = lead(g.TextMatrix(row, chgPrice));
        g.setTextMatrix(row, chgPrice, vb::Format(p - p * (gSecProcPercentDiscount / 100.0), QStringLiteral("###00.00")));
        g.setTextMatrix(row, chgAmount,
                        vb::Format(lead(g.TextMatrix(row, chgPrice)) * lead(g.TextMatrix(row, chgQty)), QStringLiteral("###00.00")));
        g.setTextMatrix(row, chgSecondOp, QStringLiteral("1"));
    } else {
        g.setTextMatrix(row, chgSecondOp, QStringLiteral("0"));
    }
}

void frmCharge::Apply_ORProcedurePricing(int row)
{
    FlexGrid& g = *mshflexEntry;
    const QString code = g.TextMatrix(row, chgItem).trimmed();
    const double fee = Get_ProcedureRUV(m_patient.txtId, code);
    if (fee > 0)
        g.setTextMatrix(row, chgPrice, numText(fee));
    bool afterTime = false;
    if (gAutoORMarkUp)
        afterTime = Apply_AfterTimeRate(row);
    if (gIsShowMarkUp && !afterTime) {
        form<frmMarkUp>().Show(vbModal);
        const ChosenMarkUp m = Apply_ChosenMarkUp(lead(g.TextMatrix(row, chgPrice)));
        if (!m.note.isEmpty())
            g.setTextMatrix(row, chgPrice, numText(m.price));
        g.setTextMatrix(row, chgMarkUp, m.note);
    }
    Ask_SecondOperation(row);
    if (gIsAllowTaggingORPrc) {
        g.setTextMatrix(row, chgMajorOp,
                        MsgBox(QStringLiteral("Is it a major operation?"), vbQuestion | vbYesNo | vbDefaultButton2, kConfirmation) == vbYes
                            ? QStringLiteral("Y")
                            : QStringLiteral("N"));
        // A list closed without a choice leaves the line's procedure as it was.
        gPickedProcedureID.clear();
        form<frmListProcedures>().Show(vbModal);
        if (!gPickedProcedureID.isEmpty())
            g.setTextMatrix(row, chgDosage, gPickedProcedureID);
    }
}

frmCharge::Step frmCharge::Enter_Quantity(int row, QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const QString dept = g.TextMatrix(row, chgDept).trimmed();
    const double price = lead(g.TextMatrix(row, chgPrice));
    double amount;
    if (dept != QLatin1String("OX")) {
        const double q = lead(text);
        if (q <= 0) {
            MsgBox(QStringLiteral("Quantity should be greater than zero(0)."), vbInformation, kNotification);
            m_editor->cancel();
            return Step::Leave;
        }
        if (!Check_QtyDigits(text)) {
            MsgBox(QStringLiteral("You are only allowed to enter whole number for quantity."), vbInformation, kNotification);
            m_editor->cancel();
            return Step::Leave;
        }
        if (q > kMaxQuantity) {
            MsgBox(QStringLiteral("Quantity should not be more than 9,999."), vbInformation, kNotification);
            m_editor->cancel();
            return Step::Leave;
        }
        // The stock test looks at the line's own item, not at whichever item
        // was looked up last.
        if (gAllowZeroOnHand && !g.TextMatrix(row, chgLocation).trimmed().isEmpty()) {
            DrugItem& d = drug();
            d.SearchDrug(g.TextMatrix(row, chgItem), g.TextMatrix(row, chgLocation), QString(), m_patient.txtId);
            if (q > d.Invent.StockOnHand) {
                MsgBox(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") + numText(d.Invent.StockOnHand),
                       vbInformation, kNotification);
                g.setTextMatrix(row, chgQty, QString());
                return reenterEmptied(row, chgQty, -1);
            }
        }
        amount = q * price;
        if (gIsListCost && m_state.ListCostPatient && Get_RevenueLocation(dept))
            amount += price * q * lead(m_state.ListCostMarkUp) / 100;
        g.setTextMatrix(row, chgQty, text);
    } else if (MsgBox(QStringLiteral("Is this a PSI Oxygen?"), vbQuestion | vbYesNo | vbDefaultButton2, kNotification) == vbYes) {
        gPSIReading = 0;
        g.setTextMatrix(row, chgPSIOrSupervisor, QStringLiteral("1"));
        for (int c = chgO2Initial; c <= chgO2Tank; ++c)
            g.setTextMatrix(row, c, QString());
        frmPSIReading& reading = form<frmPSIReading>();
        reading.Code = g.TextMatrix(row, chgItem);
        reading.Description = g.TextMatrix(row, chgDesc);
        reading.Grid = mshflexEntry;
        reading.SelectedRow = row;
        reading.Show(vbModal);
        // A dialog closed some other way counts as closed without a reading.
        if (gPSIReading <= 0 && g.TextMatrix(row, chgO2Initial).isEmpty())
            g.setTextMatrix(row, chgPSIOrSupervisor, QStringLiteral("0"));
        g.setTextMatrix(row, chgQty, gPSIReading > 0 ? QStringLiteral(" %1").arg(gPSIReading) : QStringLiteral("1"));
        if (gPSIOxygenComputationType == 1) {
            amount = lead(g.TextMatrix(row, chgQty).trimmed()) * price;
        } else if (gPSIReading < 1) {
            g.setTextMatrix(row, chgPSIOrSupervisor, QStringLiteral("0"));
            for (int c = chgO2Initial; c <= chgO2Tank; ++c)
                g.setTextMatrix(row, c, QString());
            amount = price;
        } else if (gPSIReading < 100) {
            amount = price;
        } else {
            amount = price * gPSIReading / 100.0;
        }
    } else {
        g.setTextMatrix(row, chgPSIOrSupervisor, QStringLiteral("0"));
        for (int c = chgO2Initial; c <= chgO2Tank; ++c)
            g.setTextMatrix(row, c, QString());
        amount = lead(text) * price;
        g.setTextMatrix(row, chgQty, text);
    }
    if (gIsStat && !gAutoORMarkUp && !gIsShowMarkUp) {
        // The surcharge is added to the amount just computed, so a PSI
        // reading keeps its price.
        if (MsgBox(QStringLiteral("Is it Stat/Holiday?"), vbQuestion | vbYesNo | vbDefaultButton2, kConfirmation) == vbYes) {
            gStatAnswer = QStringLiteral("Y");
            amount += price * gCashStatRate / 100.0;
        } else {
            gStatAnswer = QStringLiteral("N");
        }
    }
    g.setTextMatrix(row, chgAmount, numText(amount));
    if (DoctorsMealOn && g.TextMatrix(row, chgDept) == QLatin1String("OR")) {
        frmMeals& meals = form<frmMeals>();
        meals.Procedure = g.TextMatrix(row, chgDesc);
        meals.Remarks = g.TextMatrix(row, chgMealRemarks);
        meals.Amount = g.TextMatrix(row, chgMealAmount).isEmpty() ? 0 : lead(g.TextMatrix(row, chgMealAmount));
        meals.Show(vbModal);
        if (meals.Accepted) {
            g.setTextMatrix(row, chgMealAmount, numText(meals.MealAmount));
            g.setTextMatrix(row, chgMealRemarks, meals.MealRemarks);
        }
    }
    Add_DoctorsMeal(row);
    Apply_InstrumentHandlingFee(row);
    return Step::Continue;
}

frmCharge::Step frmCharge::Enter_UnitPrice(int row, QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const QString dept = g.TextMatrix(row, chgDept).trimmed();
    if (dept == QLatin1String("OX"))
        return Step::Continue;
    const double q = lead(g.TextMatrix(row, chgQty));
    // Typed or pasted, a price outside what a line can hold is refused in words.
    const double asTyped = lead(QString(text).remove(QLatin1Char(',')));
    if (!(asTyped >= 0 && asTyped < kMaxPrice)) {
        MsgBox(QStringLiteral("Unit price should be less than 1,000,000,000."), vbInformation, kNotification);
        text = g.TextMatrix(row, chgPrice);
        return Step::Stop;
    }
    Step step = Step::Continue;
    if (gIsAllowZeroAmountForORProcedures && Is_ORProcedure(g.TextMatrix(row, chgItem).trimmed())) {
        const double typed = lead(text);
        g.setTextMatrix(row, chgPrice, numText(typed));
        g.setTextMatrix(row, chgAmount, numText(typed * q));
    } else {
        const double typed = lead(QString(text).remove(QLatin1Char(',')));
        const double first = lead(g.TextMatrix(row, chgFirstPrice));
        if (gIsAllowLowerUnitPrice && first > typed) {
            MsgBox(QStringLiteral("Unit Price should be >= ") + g.TextMatrix(row, chgFirstPrice));
            g.setTextMatrix(row, chgPrice, g.TextMatrix(row, chgFirstPrice));
            g.setTextMatrix(row, chgAmount, numText(q * first));
            text = g.TextMatrix(row, chgFirstPrice);
            step = Step::Stop;
        } else {
            g.setTextMatrix(row, chgPrice, numText(typed));
            g.setTextMatrix(row, chgAmount, numText(q * typed));
        }
    }
    if (gSettings->SupervisorEditAmountPostCharge() && gIsAllowEditAmount && !dept.isEmpty() && dept != QLatin1String("MD") && g.TextMatrix(row, chgPSIOrSupervisor).trimmed().isEmpty() && lead(text) != lead(g.TextMatrix(row, chgFirstPrice))) {
        form<frmSupervisorAccessCode>().Show(vbModal);
        if (!gSupervisorID.trimmed().isEmpty()) {
            g.setTextMatrix(row, chgPSIOrSupervisor, gSupervisorID.trimmed());
            g.setTextMatrix(row, chgPrice, numText(lead(text)));
        } else {
            g.setTextMatrix(row, chgPrice, g.TextMatrix(row, chgFirstPrice));
            text = g.TextMatrix(row, chgFirstPrice);
            step = Step::Stop;
        }
        g.setTextMatrix(row, chgAmount, numText(lead(text) * q));
    }
    Apply_InstrumentHandlingFee(row);
    return step;
}

// ---- Save and posting ----------------------------------------------------------

namespace {

QString slipDate(const QDateTime& d)
{
    return QLocale::c().toString(d, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

// The Save button comes back on every way out of a save.
struct ButtonBack {
    QPointer<QPushButton> button;
    ~ButtonBack()
    {
        if (button)
            button->setEnabled(true);
    }
};

} // namespace

// The screen's own patient is tested, not whichever patient the chart
// or the patient search holds by now.
bool frmCharge::accountClosed() const
{
    const QString id = m_patient.txtId.trimmed();
    const QString table = isOutPatient(id) ? QStringLiteral("PATIENT_DATA..tbOutPatient") : QStringLiteral("PATIENT_DATA..tbPatient");
    const QVariant billed = db().scalar(QStringLiteral("SELECT BillingDate FROM %1 WHERE IdNum = ?").arg(table), {id});
    if (billed.isNull())
        return false;
    MsgBox(AccountClosedMessage(), vbExclamation | vbOKOnly, kNotification);
    return true;
}

bool frmCharge::Check_SaveEntries()
{
    FlexGrid& g = *mshflexEntry;
    if (accountClosed())
        return false;
    if (Check_ClearedDepartment(m_patient.txtId, QStringLiteral("OR"))) {
        MsgBox(ClearedByORMessage(), vbInformation, kNotification);
        return false;
    }
    if (g.Rows() == 2 && !Check_RowComplete(1) && !Check_RowHasData(1)) {
        MsgBox(QStringLiteral("Can't save a blank data. Please enter charges first."), vbExclamation, kNotification);
        g.setFocus();
        return false;
    }
    bool missing = false;
    QString all;
    for (int r = 1; r < g.Rows(); ++r) {
        all += g.TextMatrix(r, chgDesc);
        if (!g.TextMatrix(r, chgDesc).trimmed().isEmpty() && g.TextMatrix(r, chgQty).isEmpty()) {
            MsgBox(QStringLiteral("Please enter quantity to request for ") + g.TextMatrix(r, chgDesc) + QStringLiteral("."),
                   vbInformation, kNotification);
            m_editor->cancel();
            missing = true;
        }
    }
    if (missing)
        return false;
    if (all.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Can't save blank data. Please enter charges first."), vbExclamation, kNotification);
        g.setFocus();
        return false;
    }
    if (Check_DuplicateLines()) {
        MsgBox(QStringLiteral("Please double-check list for duplicate items."), vbInformation, kNotification);
        return false;
    }
    if (gSettings->NotifyZeroAmount() && Check_ZeroAmountLine()) {
        MsgBox(QStringLiteral("Please check items with zero amount."), vbInformation, kNotification);
        return false;
    }
    // A line that cannot be posted (its amount zero, negative or not a
    // number) is refused here, before a slip number is drawn for it.
    for (int r = 1; r < g.Rows(); ++r) {
        const QString desc = g.TextMatrix(r, chgDesc).trimmed();
        if (!desc.isEmpty() && !Check_RowComplete(r)) {
            MsgBox(QStringLiteral("Please check the amount of ") + desc + QStringLiteral(". It should be greater than zero(0)."),
                   vbInformation, kNotification);
            return false;
        }
    }
    return MsgBox(QStringLiteral("Please verify that the items entered are true and correct. ") + QStringLiteral("\n\r") + QStringLiteral("Do you want to proceed in saving these charges?"),
                  vbInformation | vbYesNo, kConfirmation)
        == vbYes;
}

bool frmCharge::revalidate(const QString& question)
{
    for (;;) {
        gValidatedUserID.clear();
        frmTransaction_UserValidation& v = form<frmTransaction_UserValidation>();
        v.PostOrCancel = question.contains(QLatin1String("revoked")) ? 1 : 0;
        if (v.PostOrCancel == 0)
            v.RequireRight(UserRight::PostCharges, RightsRefusal::PostCharges);
        v.Show(vbModal);
        if (!gValidatedUserID.trimmed().isEmpty())
            return true;
        if (MsgBox(question, (question.startsWith(QLatin1String("Selected charges will not be revoked")) ? vbQuestion : vbInformation) | vbYesNo,
                   kConfirmation)
            != vbYes)
            return false;
    }
}

bool frmCharge::Save_Charges()
{
    FlexGrid& g = *mshflexEntry;
    const QString idNum = m_patient.txtId;
    bool numericId = !idNum.trimmed().isEmpty();
    for (QChar ch : idNum.trimmed())
        numericId = numericId && ch.isDigit();
    if (gSettings->CheckCredLim() && numericId && !Check_CreditLimit(idNum, 1)) {
        const double left = Get_CreditLine(idNum) - (Get_CurrentBill(idNum) + Get_PendingBill(idNum));
        MsgBox(QStringLiteral("Credit amount not enough. Remaining credit balance is ") + numText(left) + QStringLiteral("."),
               vbInformation, kNotification);
        return false;
    }
    if (!Check_SaveEntries())
        return false;
    if (!revalidate(QStringLiteral("Selected charges will not be saved. ") + vbCrLf + QStringLiteral("Are you sure you want to save these charges?")))
        return false;
    // Every line is checked before anything is written, so a refusal leaves nothing half posted.
    if (gSettings->ShowDosagePostMedicines()) {
        for (int r = 1; r < g.Rows(); ++r) {
            if (Check_RowComplete(r) && Check_PharmacyRevenue(g.TextMatrix(r, chgDept)) && g.TextMatrix(r, chgDosage).isEmpty()) {
                MsgBox(QStringLiteral("DOSAGE ID for ") + g.TextMatrix(r, chgDesc) + QStringLiteral(" is empty. The system can't process the specified item."),
                       vbCritical, kNotification);
                return false;
            }
        }
    }
    Get_ServerDate();
    ButtonBack back{Command1(0)};
    Command1(0)->setEnabled(false);
    gRequestingDoctorName.clear();
    gRequestingDoctorID.clear();
    if (Has_ORRevenueRow(g))
        form<frmRequestingDoctor>().Show(vbModal);

    // A number drawn by a save that did not finish stays with this screen:
    // the next save posts under it and skips what is already recorded there.
    if (!gIsSaving || m_state.DrawnSlipNumber.trimmed().isEmpty()) {
        const QString drawn = Draw_ChargeSlip(db(), idNum);
        if (drawn.isEmpty()) {
            MsgBox(QStringLiteral("No chargeslip sequence number set for Station ") + gStationID.toString().trimmed() + QStringLiteral("."),
                   vbInformation, kNotification);
            return false;
        }
        m_state.DrawnSlipNumber = drawn;
        gIsSaving = true;
    }
    SlipNumber = m_state.DrawnSlipNumber;
    const QString slip = SlipNumber;
    try {
        postLines(slip);
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }

    // Posted: the screen starts afresh.
    Form_Load();
    mshflexPackageItems->clearRows();
    m_state.DrawnSlipNumber.clear();
    try {
        if (gSettings->OnlyShowPackageCSlip())
            db().call(QStringLiteral("STATION..sp_OR_ReprintChargeSlip"), {slip});
        if (gSettings->EnableChargeSlipPrinting() || gIsPrintChargeSlip)
            Print_ChargeSlip(slip, false, -1);
        Load_PostedCharges();
        Show_NextChargeSlip();
    } catch (const std::exception& e) {
        // The charges are posted; only the slip or the list failed.
        Show_Error(e);
    }
    return true;
}

bool frmCharge::alreadyPosted(const QString& slip, const QString& item, const QString& dept) const
{
    if (Check_RefNumItemExists(slip, item))
        return true;
    return !db().scalar(QStringLiteral("SELECT 1 FROM STATION..tbNurseLogBook WHERE ReferenceNum = ? AND ItemID = ? "
                                       "AND RevenueID = ? AND IDNum = ?"),
                        {slip, item, dept, m_patient.txtId.trimmed()})
                .isNull();
}

bool frmCharge::postLines(const QString& slip)
{
    FlexGrid& g = *mshflexEntry;
    const ChargePatient& p = m_patient;
    const QString patientType = patientTypeOf(p);
    const QString station = lblDeptCode->text().trimmed().isEmpty() ? gStationID.toString() : lblDeptCode->text();
    Transaction t;
    for (int r = 1; r < g.Rows(); ++r) {
        if (!Check_RowComplete(r))
            continue;
        auto cell = [&](int c) { return g.TextMatrix(r, c); };
        const QString dept = cell(chgDept).trimmed();
        const QString item = cell(chgItem).trimmed();
        const QString package = cell(chgPackage).trimmed();
        const double qty = lead(cell(chgQty).trimmed());
        const double amount = lead(cell(chgAmount));
        if (alreadyPosted(slip, item, dept))
            continue;
        const bool printed = !gSettings->OnlyShowPackageCSlip() || package.isEmpty();
        if (!cell(chgLocation).trimmed().isEmpty()) {
            StockCardEntry e;
            e.HospNum = p.txtPno;
            e.IdNum = p.txtId;
            e.ItemID = item;
            e.TransDate = gServerDate;
            e.RefNum = slip;
            e.Quantity = qty;
            e.Amount = amount;
            e.UserID = gValidatedUserID;
            e.DosageID = cell(chgDosage);
            e.LocationID = cell(chgLocation).trimmed();
            e.RoomID = p.txtRoom;
            e.RevenueID = Get_InventoryType(e.LocationID) == QLatin1String("C") ? QStringLiteral("CS") : QStringLiteral("PH");
            e.PatientType = patientType;
            const qlonglong seq = drug().AppendStockCard(e);
            if (seq != 0 && !package.isEmpty())
                db().execute(QStringLiteral("UPDATE INVENTORY..tbInvStockCard SET PackageID = ? WHERE LineID = ?"), {package, seq});
            // The slip prints the stock lines; services reach the bill through the charge log.
            if (printed)
                db().call(QStringLiteral("STATION..sp_OR_SaveChargePrint"),
                          {item, amount, qty, dept, cell(chgDesc), QStringLiteral("OR"), slip});
        } else {
            db().call(QStringLiteral("STATION..Nurse_AppendCharging"),
                      {p.txtPno, p.txtId, item, amount, qty, gServerDate, dept, QStringLiteral("X"), gValidatedUserID,
                       cell(chgDesc), patientType, QStringLiteral("D"), p.txtRoom, station, gRequestingDoctorID, slip,
                       cell(chgARCode).trimmed(), gRequestingDoctorName, package, QVariant(), lead(cell(chgMarkUp).trimmed())});
            if (gSecProcPercentDiscount > 0)
                db().execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET isSecORProc = ? WHERE ReferenceNum = ? "
                                            "AND ItemID = ? AND IDNum = ?"),
                             {cell(chgSecondOp), slip, item, p.txtId});
            if (DoctorsMealOn && cell(chgDept) == QLatin1String("OR")) {
                if (cell(chgMealAmount).isEmpty())
                    g.setTextMatrix(r, chgMealAmount, QStringLiteral("0"));
                Save_StationLog(p.txtId, QStringLiteral("DOCTOR MEAL:") + slip + QStringLiteral(":") + item + QStringLiteral(":") + numText(lead(cell(chgMealAmount))) + QStringLiteral(":") + cell(chgMealRemarks),
                                gValidatedUserID, QStringLiteral("OR"));
            }
        }
        if (dept == QLatin1String("OX") && lead(cell(chgPSIOrSupervisor).trimmed()) > 0)
            db().call(QStringLiteral("STATION..sp_Save_Oxygen_Monitoring"),
                      {p.txtId.trimmed(), slip, item, lead(cell(chgO2Initial)), lead(cell(chgO2Last)), cell(chgQty).trimmed(),
                       cell(chgAmount).trimmed(), cell(chgO2Tank).trimmed(), gValidatedUserID, QStringLiteral("OR")});
        // Only a price that was really changed, with its approving supervisor, is recorded.
        const QString supervisor = cell(chgPSIOrSupervisor).trimmed();
        if (gIsAllowEditAmount && dept != QLatin1String("OX") && !supervisor.isEmpty() && lead(QString(cell(chgPrice)).remove(QLatin1Char(','))) != lead(cell(chgFirstPrice)))
            db().call(QStringLiteral("STATION..sp_Save_Supervisor_Transaction"),
                      {p.txtId, dept, item, supervisor, slip, QStringLiteral("Editing of Unit Price"), lead(cell(chgFirstPrice)),
                       lead(QString(cell(chgPrice)).remove(QLatin1Char(','))), gValidatedUserID});
    }
    FlexGrid& pkg = *mshflexPackageItems;
    if (!pkg.TextMatrix(1, 1).trimmed().isEmpty() && Check_HasPackageLine()) {
        for (int r = 1; r < pkg.Rows(); ++r)
            db().call(QStringLiteral("STATION..sp_Save_PackageItems_Unused"),
                      {p.txtId.trimmed(), pkg.TextMatrix(r, 7).trimmed(), pkg.TextMatrix(r, 1).trimmed(),
                       pkg.TextMatrix(r, 2).trimmed(), pkg.TextMatrix(r, 4).trimmed(), pkg.TextMatrix(r, 5).trimmed(),
                       pkg.TextMatrix(r, 6).trimmed(), gValidatedUserID, slip});
    }
    t.commit();
    return true;
}

// ---- Printing and the posted list -------------------------------------------------

void frmCharge::Print_ChargeSlip(const QString& slip, bool reprint, int listRow)
{
    const ChargePatient& p = m_patient;
    if (reprint)
        db().call(QStringLiteral("STATION..sp_OR_ReprintChargeSlip"), {slip});
    const QString date = reprint ? slipDate(vb::CDate(MSHFlexList->TextMatrix(listRow, pstDate).trimmed()))
                                 : slipDate(gServerDate);
    QString file;
    QVariantList params;
    if (gHospitalCode == QLatin1String("TAVO")) {
        file = QStringLiteral("Charge_Slip_Discount.RPT");
        params = {slip, date, p.txtPatient, p.txtId, p.txtPno, p.txtRoom, p.txtAge, p.txtSex, p.PatientPayClass, QString(), 0,
                  p.txtDoctor1, p.CompanyName,
                  reprint ? MSHFlexList->TextMatrix(listRow, pstUser).trimmed() : gValidatedUserName,
                  Get_OldHospNum(p.txtPno)};
    } else {
        if (gORNoPreprinted) {
            file = QStringLiteral("Charge_Slip_BlankForm.RPT");
        } else {
            const QString ask = reprint ? QStringLiteral("Reprint Charge Slip! [YES] Preprinted Form [NO] Blank Paper")
                                        : QStringLiteral("Print Charge Slip! [YES] Preprinted Form [NO] Blank Paper");
            file = MsgBox(ask, vbInformation | vbYesNo | vbDefaultButton2, kNotification) == vbYes
                ? QStringLiteral("Charge_Slip_New.RPT")
                : QStringLiteral("Charge_Slip_BlankForm.RPT");
        }
        const QString userName = reprint && gCurrentUser ? gCurrentUser->EmployeeName() : gValidatedUserName;
        const QString userCode = reprint && gCurrentUser ? gCurrentUser->EmployeeCode() : gValidatedUserID;
        params = {slip, p.txtPatient, p.txtPno, p.txtAge.trimmed() + QStringLiteral(" / ") + p.txtSex.trimmed(), p.Membership,
                  p.CompanyName, p.txtRoom, p.txtId, date, date, reprint ? p.txtDoctor2 : gRequestingDoctorName, p.AdmType,
                  userName, QStringLiteral("(") + userCode.trimmed() + QStringLiteral(") ") + userName, userName,
                  reprint ? QStringLiteral("REPRINTED COPY") : QStringLiteral("ORIGINAL COPY")};
    }
    Open_Report(Report_Path(file), params);
    Show_Report(false, reprint ? QStringLiteral("Reprint ChargeSlip") : QStringLiteral("Print ChargeSlip"), false, false, false);
}

void frmCharge::Load_PostedCharges()
{
    FlexGrid& L = *MSHFlexList;
    L.beginFill();
    L.clearRows();
    L.setFormatString(QStringLiteral("  |<Dept. |<Item. #|< Item   Description    |<QTY|<Amount |<ChargeSlip #||||"));
    L.setCols(pstColumns);
    const int W = std::max(L.width(), 600) * 15;
    L.setColWidth(pstCheck, gSettings->MultiCancel() ? 300 : 1);
    L.setColWidth(pstDept, W / 15);
    L.setColWidth(pstItem, W / 13);
    L.setColWidth(pstDesc, int(7.5 * L.ColWidth(pstDept)));
    L.setColWidth(pstQty, W / 20);
    L.setColWidth(pstAmount, gIsShowAmount ? 2 * L.ColWidth(pstDept) + 60 : 0);
    L.setColWidth(pstSlip, 2 * L.ColWidth(pstDept) + 160);
    L.setColWidth(pstDate, 2000);
    for (int c = pstUser; c < pstColumns; ++c)
        L.setColWidth(c, 0);
    RecordSet rs = db().call(QStringLiteral("STATION..List_All_ORCharges"), {m_patient.txtPno, m_patient.txtId, gStationID});
    const bool any = !rs.Eof();
    for (; !rs.Eof(); rs.MoveNext()) {
        const QStringList cells{QString(),
                                rs.Fields(QStringLiteral("RevenueID")).toString(),
                                rs.Fields(QStringLiteral("ItemID")).toString(),
                                rs.Fields(QStringLiteral("Description")).toString(),
                                numText(rs.Fields(QStringLiteral("Quantity")).toDouble()),
                                numText(rs.Fields(QStringLiteral("Amount")).toDouble()),
                                rs.Fields(QStringLiteral("ChargeSlip")).toString(),
                                slipDate(rs.Fields(QStringLiteral("TransDate")).Value().toDateTime()),
                                rs.Fields(QStringLiteral("UserName")).toString(),
                                rs.Fields(QStringLiteral("LocationID")).toString(),
                                rs.Fields(QStringLiteral("PackageID")).toString(),
                                rs.Fields(QStringLiteral("DosageID")).toString()};
        L.AddItem(cells.join(QLatin1Char('\t')));
    }
    L.endFill();
    L.setEnabled(any);
    txtMessage->setVisible(!any);
    // Revoked lines (negative quantities) are shown in red.
    for (int r = 1; any && r < L.Rows(); ++r)
        if (L.TextMatrix(r, pstQty).startsWith(QLatin1Char('-')))
            for (int c = 0; c < pstColumns; ++c)
                L.setCellForeColor(r, c, fromOleColor(255));
    if (gSettings->ComputeTotalPostCharges()) {
        lblGrossAmount->setText(QStringLiteral("Gross Amount: Php ") + vb::Format(Get_PostedGrossAmount(), QStringLiteral("###,##0.00")));
        lblGrossAmount->show();
    }
}

double frmCharge::Get_PostedGrossAmount() const
{
    double sum = 0;
    for (int r = 1; r < MSHFlexList->Rows(); ++r)
        sum += lead(MSHFlexList->TextMatrix(r, pstAmount));
    return sum;
}

// ---- Revocation --------------------------------------------------------------

bool frmCharge::clearedForRevocation() const
{
    if (!Check_ClearedDepartment(m_patient.txtId, QStringLiteral("OR")))
        return false;
    MsgBox(QStringLiteral("Patient is already cleared by (OR Department). ") + QStringLiteral("If you have charges to make, notify the Billing staff") + QStringLiteral(" immediately for further instructions."),
           vbInformation, kNotification);
    return true;
}

bool frmCharge::supervisorIfRequired(const QString& dept)
{
    for (;;) {
        const bool required = (dept == QLatin1String("OR") && gSettings->ORRevenueSupervisorCancel()) || gIsAllowSupervisorCodeForCancellationOfCharges;
        if (!required) {
            gSupervisorID.clear();
            return true;
        }
        form<frmSupervisorAccessCode>().Show(vbModal);
        if (!gSupervisorID.trimmed().isEmpty())
            return true;
        if (MsgBox(QStringLiteral("Selected charge was not revoked! ") + vbCrLf + QStringLiteral("Are you sure you want to revoke this charge?"),
                   vbInformation | vbYesNo, kConfirmation)
            != vbYes)
            return false;
    }
}

void frmCharge::revokeLine(int r)
{
    FlexGrid& L = *MSHFlexList;
    const ChargePatient& p = m_patient;
    auto cell = [&](int c) { return L.TextMatrix(r, c); };
    const QString location = cell(pstLocation).trimmed();
    const QString package = cell(pstPackage).trimmed();
    const double qty = lead(cell(pstQty));
    const double amount = lead(cell(pstAmount));
    const QString patientType = patientTypeOf(p);
    if (!location.isEmpty()) {
        const QString store = Get_InventoryType(location) == QLatin1String("C") ? QStringLiteral("CS") : QStringLiteral("PH");
        StockCardEntry e;
        e.HospNum = p.txtPno;
        e.IdNum = p.txtId;
        e.ItemID = cell(pstItem);
        e.TransDate = gServerDate;
        e.RefNum = cell(pstSlip);
        e.Quantity = -qty;
        e.Amount = -amount;
        e.UserID = gValidatedUserID;
        e.DosageID = cell(pstDosage);
        e.LocationID = location;
        e.RoomID = p.txtRoom;
        e.RevenueID = store;
        e.TransType = QStringLiteral("D");
        e.PatientType = patientType;
        const qlonglong seq = drug().AppendStockCard(e);
        db().call(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                  {p.txtId.trimmed(), store, cell(pstItem).trimmed(), -amount, gSupervisorID.trimmed(), -qty, cell(pstSlip),
                   gValidationRemarks.trimmed()});
        if (seq != 0 && !package.isEmpty())
            db().execute(QStringLiteral("UPDATE INVENTORY..tbInvStockCard SET PackageID = ? WHERE LineID = ?"), {package, seq});
        return;
    }
    // The room is the patient's own, taken when the screen was opened.
    const QString room = patientType == QLatin1String("I")
        ? (p.AdmissionRoom.isEmpty() ? p.txtRoom : p.AdmissionRoom)
        : QStringLiteral("OPD/ER");
    db().call(QStringLiteral("STATION..Nurse_UpdateCharging"),
              {p.txtPno, p.txtId, cell(pstItem), cell(pstAmount), cell(pstQty), gServerDate, cell(pstDept), gValidatedUserID,
               patientType, QStringLiteral("C"), room, cell(pstSlip), Get_ARCode(cell(pstDept), QStringLiteral("OR"), QStringLiteral("2")),
               gSupervisorID.trimmed(), gValidationRemarks.trimmed()});
}

bool frmCharge::Revoke_SelectedCharge()
{
    FlexGrid& L = *MSHFlexList;
    const int r = L.Row();
    if (!L.isDataRow(r) || L.TextMatrix(r, pstItem).isEmpty())
        return false;
    const QString dept = L.TextMatrix(r, pstDept);
    const QString package = L.TextMatrix(r, pstPackage).trimmed();
    if (accountClosed())
        return false;
    if (clearedForRevocation())
        return false;
    if (gSettings->NoPackageItemExclude() && !package.isEmpty()) {
        MsgBox(QStringLiteral("Sorry, you are not allowed to revoke package items."), vbInformation, kNotification);
        return false;
    }
    if (gHospitalCode == QLatin1String("JORVA") && lead(L.TextMatrix(r, pstAmount)) == 0 && !package.isEmpty()) {
        MsgBox(QStringLiteral("Sorry, this package is already revoked."), vbInformation, kNotification);
        return false;
    }
    cmdOption(0)->setEnabled(false);
    cmdOption(1)->setEnabled(true);
    // An unanswered check refuses: the error reaches the button's handler before anything is written.
    if (nothingLeftToRevoke(r, QStringLiteral("Can't revoke this charge. The Total Amount is already Zero(0).")))
        return false;
    if (MsgBox(QStringLiteral("Are you sure you want to revoke this charge?"), vbQuestion | vbYesNo, kConfirmation) != vbYes)
        return false;
    if (!revalidate(QStringLiteral("Selected charge(s) will not be revoked! ") + vbCrLf + QStringLiteral("Are you sure you want to revoke this charge?")))
        return false;
    if (!Check_UserRights(UserRight::RevokeCharges, gValidatedUserID)) {
        Refuse_UserRight(RightsRefusal::RevokeCharges);
        return false;
    }
    if (gHospitalCode == QLatin1String("JORVA") && !package.isEmpty() && !Check_UserRights(UserRight::RevokePackage, gValidatedUserID)) {
        Refuse_UserRight(RightsRefusal::RevokePackage);
        return false;
    }
    if (!supervisorIfRequired(dept))
        return false;
    Get_ServerDate();
    {
        Transaction t;
        mshflexCancelPackageItems->clearRows();
        Load_PackageItems(dept, L.TextMatrix(r, pstItem), *mshflexCancelPackageItems);
        revokeLine(r);
        if (!mshflexCancelPackageItems->TextMatrix(1, 1).trimmed().isEmpty())
            Reverse_PackageStockCard(L.TextMatrix(r, pstSlip));
        t.commit();
    }
    Load_PostedCharges();
    return true;
}

bool frmCharge::nothingLeftToRevoke(int r, const QString& message)
{
    FlexGrid& L = *MSHFlexList;
    RecordSet rs = db().call(QStringLiteral("STATION..sp_VerifyOR_Charges"),
                             {m_patient.txtId, L.TextMatrix(r, pstItem), L.TextMatrix(r, pstSlip), L.TextMatrix(r, pstDept)});
    if (!rs.Eof() && rs.Fields(QStringLiteral("Amount")).toDouble() <= 0 && rs.Fields(QStringLiteral("Qty")).toDouble() <= 0) {
        MsgBox(message, vbCritical, kNotification);
        return true;
    }
    return false;
}

bool frmCharge::Check_ChargeAlreadyZero(int r)
{
    return nothingLeftToRevoke(r, QStringLiteral("Can't revoke this charge. The Total Amount is already zero(0)."));
}

void frmCharge::Toggle_ChargeCheckMark()
{
    FlexGrid& L = *MSHFlexList;
    const int r = L.Row();
    if (!L.isDataRow(r) || L.TextMatrix(r, pstItem).isEmpty())
        return;
    cmdOption(0)->setEnabled(gIsPrintChargeSlip);
    try {
        if (Check_ChargeAlreadyZero(r))
            return;
    } catch (const std::exception& e) {
        // An unanswered check marks nothing.
        Show_Error(e);
        return;
    }
    L.setTextMatrix(r, pstCheck, L.TextMatrix(r, pstCheck) == kCheckMark ? QString() : kCheckMark);
}

bool frmCharge::Revoke_CheckedCharges()
{
    FlexGrid& L = *MSHFlexList;
    QList<int> rows;
    for (int r = 1; r < L.Rows(); ++r)
        if (L.TextMatrix(r, pstCheck) == kCheckMark)
            rows << r;
    if (rows.isEmpty()) {
        MsgBox(QStringLiteral("Please select items to revoke."), vbInformation, kNotification);
        return false;
    }
    if (accountClosed())
        return false;
    // The gates of a single revocation hold for every checked line.
    if (clearedForRevocation())
        return false;
    bool anyPackage = false;
    bool anyOR = false;
    for (int r : rows) {
        anyPackage = anyPackage || !L.TextMatrix(r, pstPackage).trimmed().isEmpty();
        anyOR = anyOR || L.TextMatrix(r, pstDept) == QLatin1String("OR");
    }
    if (gSettings->NoPackageItemExclude() && anyPackage) {
        MsgBox(QStringLiteral("Sorry, you are not allowed to revoke package items."), vbInformation, kNotification);
        return false;
    }
    cmdOption(0)->setEnabled(false);
    if (!revalidate(QStringLiteral("Selected charges will not be revoked! ") + vbCrLf + QStringLiteral("Are you sure you want to revoke this charge?")))
        return false;
    if (!Check_UserRights(UserRight::RevokeCharges, gValidatedUserID)) {
        Refuse_UserRight(RightsRefusal::RevokeCharges);
        return false;
    }
    if (gHospitalCode == QLatin1String("JORVA") && anyPackage && !Check_UserRights(UserRight::RevokePackage, gValidatedUserID)) {
        Refuse_UserRight(RightsRefusal::RevokePackage);
        return false;
    }
    if (!supervisorIfRequired(anyOR ? QStringLiteral("OR") : QString()))
        return false;
    Get_ServerDate();
    {
        Transaction t;
        for (int r : rows) {
            if (!Check_ChargeAlreadyZero(r))
                revokeLine(r);
        }
        t.commit();
    }
    Load_PostedCharges();
    return true;
}
