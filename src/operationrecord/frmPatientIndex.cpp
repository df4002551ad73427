/*
 * Finds a patient by hospital number or name, lists the operations recorded for that patient and
 * opens one of them, or a new one, in the record window. Everything runs through
 * txtHospNum_Validate, which fills the patient boxes and the list and is called again after a
 * record window closes. The hidden hand-over boxes follow the current row of the list. The key
 * handling for all controls sits in one event filter, and Open_OperationsIndex is the entry point
 * that loads, fills, shows and unloads the window.
 */
#include "operationrecord/frmPatientIndex.h"
#include "components/keypreview.h"

#include "components/clsCurrentuser.h"
#include "components/clsPatientSearch.h"
#include "operationrecord/frmChart.h"
#include "operationrecord/frmSurgicalMemo.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/clientprofile.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/windowlinks.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"
#include "platform/db/clock.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Gives indexed access to the three separate address boxes; an index other than 0, 1 or 2 yields a
// null pointer, which the caller must expect.
QLineEdit* frmPatientIndex::txtAddress(int i) const
{
    return i == 0 ? m_address0.data() : i == 1 ? m_address1.data()
        : i == 2                               ? m_address2.data()
                                               : nullptr;
}

QWidget* frmPatientIndex::createWindow()
{
    return new QDialog;
}

void frmPatientIndex::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Update Patient Operating Procedure"));
    static_cast<QDialog*>(w)->resize(1100, 620);
    auto* layout = new QVBoxLayout(w);
    auto* grid = new QGridLayout;
    // Places a caption at the given column and its box in the next one, over span columns. The
    // search box, at column 0 with span 3, covers columns 1 to 3 and leaves column 4 free for the
    // "..." button.
    auto box = [&](Ctl<QLineEdit>& b, const char* name, const char* caption, int row, int col, int span = 1) {
        b = addControl<QLineEdit>(w, name);
        grid->addWidget(new QLabel(QString::fromLatin1(caption), w), row, col);
        grid->addWidget(b, row, col + 1, 1, span);
    };
    box(txtHospNum, "txtHospNum", "Hospital # / Name:", 0, 0, 3);
    Command1 = addControl<QPushButton>(w, "Command1");
    Command1->setText(QStringLiteral("..."));
    Command1->setAutoDefault(false);
    grid->addWidget(Command1, 0, 4);
    box(txtPatientName, "txtPatientName", "Patient Name:", 1, 0, 5);
    box(m_address0, "txtAddress_0", "House/Street#", 2, 0);
    box(m_address1, "txtAddress_1", "Barangay", 2, 2);
    box(m_address2, "txtAddress_2", "Town/Province", 2, 4);
    box(txtBirthDate, "txtBirthDate", "Birth Date", 3, 0);
    box(txtAge, "txtAge", "Age", 3, 2);
    box(txtBloodType, "txtBloodType", "Blood Type", 3, 4);
    box(txtSex, "txtSex", "Sex", 4, 0);
    box(txtFileNumber, "txtFileNumber", "File #", 4, 2);
    // These boxes only show what the search found. txtHospNum stays editable because it is where
    // the search text is typed.
    for (QLineEdit* e : {txtPatientName.data(), m_address0.data(), m_address1.data(), m_address2.data(), txtBirthDate.data(),
                         txtAge.data(), txtBloodType.data(), txtSex.data(), txtFileNumber.data()})
        e->setReadOnly(true);
    layout->addLayout(grid);
    Label3 = addControl<QLabel>(w, "Label3");
    Label3->setWordWrap(true);
    layout->addWidget(Label3);

    tabAdmissions = addControl<QTabWidget>(w, "tabAdmissions");
    auto* listTab = new QWidget;
    auto* lv = new QVBoxLayout(listTab);
    auto* idRow = new QHBoxLayout;
    txtId = addControl<QLineEdit>(listTab, "txtId");
    txtId->setReadOnly(true);
    idRow->addWidget(new QLabel(QStringLiteral("Admission #"), listTab));
    idRow->addWidget(txtId);
    idRow->addStretch(1);
    lv->addLayout(idRow);
    grdAdmissionList = addControl<FlexGrid>(listTab, "grdAdmissionList");
    lv->addWidget(grdAdmissionList, 1);
    tabAdmissions->addTab(listTab, QStringLiteral("List of Operating Procedures Done"));
    auto* updatesTab = new QWidget;
    auto* uv = new QVBoxLayout(updatesTab);
    grdUpdates = addControl<FlexGrid>(updatesTab, "grdUpdates");
    uv->addWidget(grdUpdates);
    tabAdmissions->addTab(updatesTab, QStringLiteral("User Updates"));
    layout->addWidget(tabAdmissions, 1);

    // The hand-over boxes: kept out of sight.
    txttoSMProcID = addControl<QLineEdit>(w, "txttoSMProcID");
    txttoSMProcName = addControl<QLineEdit>(w, "txttoSMProcName");
    txttoSMRefnum = addControl<QLineEdit>(w, "txttoSMRefnum");
    for (QLineEdit* e : {txttoSMProcID.data(), txttoSMProcName.data(), txttoSMRefnum.data()}) {
        e->setEnabled(false);
        e->hide();
    }

    auto* buttons = new QHBoxLayout;
    cmdNew = addControl<QPushButton>(w, "cmdNew");
    cmdNew->setText(QStringLiteral("New Procedure"));
    cmdRefresh = addControl<QPushButton>(w, "cmdRefresh");
    cmdRefresh->setText(QStringLiteral("&Refresh"));
    cmdClose = addControl<QPushButton>(w, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    buttons->addWidget(cmdNew);
    buttons->addStretch(1);
    buttons->addWidget(cmdRefresh);
    buttons->addWidget(cmdClose);
    // Without this, Enter in a box could also press a button of the dialog. Enter is given its
    // meaning in eventFilter instead.
    for (QPushButton* b : {cmdNew.data(), cmdRefresh.data(), cmdClose.data()})
        b->setAutoDefault(false);
    layout->addLayout(buttons);

    connect(cmdNew.data(), &QPushButton::clicked, this, &frmPatientIndex::cmdNew_Click);
    connect(cmdRefresh.data(), &QPushButton::clicked, this, &frmPatientIndex::cmdRefresh_Click);
    connect(cmdClose.data(), &QPushButton::clicked, this, [this] { Unload(); });
    connect(Command1.data(), &QPushButton::clicked, this, [this] {
        // The flag is there because the method takes a reference; its result is not used here.
        bool cancel = true;
        txtHospNum->setFocus();
        txtHospNum_Validate(cancel);
    });
    connect(grdAdmissionList.data(), &FlexGrid::EnterCell, this, &frmPatientIndex::grdAdmissionList_RowColChange);
    connect(grdAdmissionList.data(), &FlexGrid::DblClick, this, &frmPatientIndex::grdAdmissionList_DblClick);
    // This has to come after the last control is created, since only children that exist now get
    // the filter. The search is recursive, so the grids inside the tabs are covered as well.
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmPatientIndex::Form_Load()
{
    tabAdmissions->setTabVisible(1, false);
    tabAdmissions->setTabEnabled(1, false);
    tabAdmissions->setCurrentIndex(0);
    cmdNew->hide();
    // The list stays disabled until a search returns operations. grdAdmissionList_DblClick tests
    // this state before it opens anything.
    grdAdmissionList->setEnabled(false);
}

void frmPatientIndex::Form_Activate()
{
    Apply_Activation();
}

// "New Procedure" needs both the setting and an admission number in txtId. Open_OperationsIndex
// calls this too, after it has filled txtId.
void frmPatientIndex::Apply_Activation()
{
    cmdNew->setVisible(gSettings->ClinicalOperationWithNoPostCharge() && !txtId->text().trimmed().isEmpty());
}

void frmPatientIndex::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    // The index hands its records a patient of its own: the list's patient
    // stays as the list set it.
    m_search = clsPatientSearch();
}

// Empties the patient boxes and the list but leaves the search text, so that the user can correct
// it and try again.
void frmPatientIndex::clearPatient()
{
    for (QLineEdit* e : {txtPatientName.data(), m_address0.data(), m_address1.data(), m_address2.data(), txtBirthDate.data(),
                         txtAge.data(), txtBloodType.data(), txtSex.data()})
        e->clear();
    grdAdmissionList->clearRows();
    grdAdmissionList->setEnabled(false);
}

// Searches for the text in txtHospNum and rebuilds the patient boxes and the list. Cancel is only
// ever set to true, when the box is empty or no patient is found; on success it keeps the caller's
// value. An error while the list is read does not set it, because the patient has been found by
// then.
void frmPatientIndex::txtHospNum_Validate(bool& Cancel)
{
    Load();
    if (txtHospNum->text().isEmpty()) {
        Cancel = true;
        return;
    }
    QString last, first, middle;
    Split_Name(txtHospNum->text(), last, first, middle);
    try {
        if (!m_search.ValidatePatient(last, first, middle)) {
            // Nothing of another patient may stay on screen to be opened
            // under this search.
            clearPatient();
            Cancel = true;
            return;
        }
    } catch (const std::exception&) {
        clearPatient();
        Cancel = true;
        return;
    }
    const PatientRecord& p = m_search.PatientMaster();
    // The typed text, perhaps a name, is replaced by the hospital number. The list query, the
    // record window and the comparison in eventFilter all read the number from this box
    // afterwards.
    txtHospNum->setText(p.HospitalNumber);
    QString name = p.LastName.trimmed() + QStringLiteral(", ") + p.FirstName.trimmed();
    // The middle name brings its own comma, so a patient without one is shown as "LAST, FIRST"
    // with nothing trailing.
    if (!p.MiddleName.isEmpty())
        name += QStringLiteral(", ") + p.MiddleName;
    txtPatientName->setText(name);
    m_address0->setText(p.Address.HouseStreet);
    m_address1->setText(p.Address.Barangay);
    m_address2->setText(p.Address.Town + QStringLiteral(", ") + p.Address.Province);
    if (p.BirthDate.isValid()) {
        txtBirthDate->setText(p.BirthDate.toString(QStringLiteral("MM/dd/yyyy")));
        // The server's date is preferred to the clock, which only steps in when gServerDate is not
        // valid.
        const QDate today = gServerDate.isValid() ? gServerDate.date() : Clock::today();
        txtAge->setText(QString::number(today.year() - p.BirthDate.date().year()));
    } else {
        txtBirthDate->clear();
        txtAge->clear();
    }
    txtBloodType->setText(p.BloodType);
    txtSex->setText(p.Sex == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("F"));

    FlexGrid* g = grdAdmissionList;
    // Cleared before the query, so that a failed call cannot leave the previous patient's
    // operations under the new name.
    g->clearRows();
    try {
        // The setting picks the stored procedure that supplies the list and, further down, hides
        // the reference number column for clinical operations.
        const bool clinical = gSettings->ClinicalOperationWithNoPostCharge();
        RecordSet rs = db().call(clinical ? QStringLiteral("STATION..Get_ClinicalOperations")
                                          : QStringLiteral("STATION..sp_Get_Patient_PostedProcedure"),
                                 {txtHospNum->text()});
        g->beginFill();
        g->setCols(8);
        const QStringList names = rs.FieldNames();
        // The headings are the field names of the result. Both limits matter: the grid has 8
        // columns, and a result with fewer fields must not be read past its end.
        for (int c = 0; c < 8 && c < names.size(); ++c)
            g->setTextMatrix(0, c, names.at(c));
        // At least one row is kept below the headings: no records give 2 rows, 3 records give 4.
        g->setRows(std::max(2, rs.RecordCount() + 1));
        int row = 1;
        for (; !rs.Eof(); rs.MoveNext(), ++row)
            for (int c = 0; c < 8 && c < rs.FieldCount(); ++c) {
                const QVariant v = rs.Fields(c).Value();
                // Date values get a fixed 12-hour format, so 14:05 is shown as 02:05 PM; other
                // types use the field's own text.
                g->setTextMatrix(row, c, v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : rs.Fields(c).toString());
            }
        g->endFill();
        g->setEnabled(rs.RecordCount() > 0);
        g->setColWidth(colIdNum, 1000);
        g->setColWidth(colDate, 2000);
        g->setColWidth(colRefNum, clinical ? 0 : 1000);
        g->setColWidth(colProcedureID, 1000);
        g->setColWidth(colProcedureName, 4000);
        g->setColWidth(colOther, 2000);
        // Width 0 only hides the column. Its text is still read on a double-click, as the number
        // of the record to open.
        g->setColWidth(colOperatingNum, 0);
        g->setColWidth(colKey, 0);
        if (g->isEnabled()) {
            // The first operation becomes current and its procedure is copied to the hand-over
            // boxes by a direct call. With the focus on the list, a further Enter opens that
            // operation.
            g->setRow(1);
            grdAdmissionList_RowColChange();
            g->setFocus();
        }
    } catch (const std::exception&) {
        // The list stays empty when it cannot be read.
    }
}

void frmPatientIndex::grdAdmissionList_RowColChange()
{
    FlexGrid* g = grdAdmissionList;
    const int row = g->Row();
    // The heading row and a row outside the grid leave the hand-over boxes as they were.
    if (row < 1 || row >= g->Rows())
        return;
    txttoSMProcID->setText(g->TextMatrix(row, colProcedureID));
    txttoSMProcName->setText(g->TextMatrix(row, colProcedureName));
    txttoSMRefnum->setText(g->TextMatrix(row, colRefNum));
}

// Opens the record window that fits the set-up and comes back once it is closed. For the client
// "XQ" the request goes to its own link, and the surgical memo setting is not consulted.
void frmPatientIndex::showRecordWindow(const QString& hospNum, const QString& idNum, const QString& recordNum,
                                       const QString& procID, const QString& procName, const QString& refNum)
{
    // The procedure is written for a new record too (empty), so that nothing
    // of an operation opened before, perhaps another patient's, is carried
    // into it and saved.
    if (isClient("XQ")) {
        clientRecordLink().showOperationRecord(hospNum, idNum, recordNum, procID, procName, refNum);
        return;
    }
    ORRecordForm* window = nullptr;
    if (gSettings->EnableSurgicalMemoForm())
        window = &form<frmSurgicalMemo>();
    else
        window = &form<frmChart>();
    // All six values are set before Show, because the modal call does not return until the user is
    // done with the window.
    window->HospNum = hospNum;
    window->IdNum = idNum;
    window->RecordNum = recordNum;
    window->ProcedureID = procID;
    window->ProcedureName = procName;
    window->RefNum = refNum;
    window->Show(vbModal);
    window->Unload();
}

void frmPatientIndex::cmdNew_Click()
{
    // The surgical memorandum takes its procedure from the hand-over boxes.
    for (QLineEdit* e : {txttoSMProcID.data(), txttoSMProcName.data(), txttoSMRefnum.data()})
        e->clear();
    // The record number "0" goes with an empty procedure and reference number, which is how a new
    // record differs from a listed one, whose values come from its row.
    showRecordWindow(txtHospNum->text(), txtId->text(), QStringLiteral("0"), QString(), QString(), QString());
    // The index may have been unloaded while the record window was open. Refreshing it then would
    // load it again, as txtHospNum_Validate starts with Load().
    if (isLoaded())
        cmdRefresh_Click();
}

void frmPatientIndex::cmdRefresh_Click()
{
    // The patient's master data is refreshed first, and then the search is repeated with the
    // number in the box, which also reads the list again.
    m_search.PatientMaster().Refresh();
    bool cancel = false;
    txtHospNum_Validate(cancel);
}

void frmPatientIndex::grdAdmissionList_DblClick()
{
    FlexGrid* g = grdAdmissionList;
    const int row = g->Row();
    // The empty row shown when there are no operations has no admission number, so it cannot be
    // opened.
    if (!g->isEnabled() || row < 1 || row >= g->Rows() || g->TextMatrix(row, colIdNum).isEmpty())
        return;
    try {
        const QString idNum = g->TextMatrix(row, colIdNum);
        const QString hospNum = txtHospNum->text();
        const QString recordNum = g->TextMatrix(row, colOperatingNum);
        if (gSettings->ValidateCF4ORTech()) {
            // The check needs the claim-form entry, which the hospital
            // turns on separately; without it no record may open unchecked.
            if (!gCF4 || !gCurrentUser) {
                MsgBox(QStringLiteral("The PhilHealth CF4 entry is not set up, so the operation record cannot be checked before it "
                                      "opens. Please ask your IT department to turn on the CF4 entry."),
                       vbExclamation, QStringLiteral("Notification"));
                return;
            }
            HalvoraCF4& cf4 = gCurrentUser->HALVORACLASSES().clsCF4();
            // The admission and the employee are handed over before ValidateRequirements is
            // called, so that the check runs for the operation that was double-clicked.
            cf4.IdNum = idNum;
            cf4.EmployeeCode = gCurrentUser->EmployeeCode();
            // When the requirements are not met, the claim-form entry is filled in and shown in
            // place of the record. The method ends there, so the user has to open the operation
            // again after completing the entry.
            if (!gCF4->ValidateRequirements()) {
                cf4.IdNum = idNum;
                cf4.StationID = gStationID.toString();
                cf4.Title = QStringLiteral("PhilHealth CF4 Entries  - ") + txtPatientName->text() + QStringLiteral(" ( ") + idNum + QStringLiteral(" )");
                cf4.ShowPrint = gSettings->NursePrintCF4();
                cf4.HospitalName = gHospitalName;
                cf4.HospitalAddress = gHospitalAddress;
                cf4.ReportPath = Report_Path(QString());
                cf4.EmployeeCode = gCurrentUser->EmployeeCode();
                cf4.ShowEntry();
                return;
            }
        }
        // Copied again from the row being opened, so that the boxes and the values passed on agree
        // with it.
        txttoSMProcID->setText(g->TextMatrix(row, colProcedureID));
        txttoSMProcName->setText(g->TextMatrix(row, colProcedureName));
        txttoSMRefnum->setText(g->TextMatrix(row, colRefNum));
        showRecordWindow(hospNum, idNum, recordNum, txttoSMProcID->text(), txttoSMProcName->text(), txttoSMRefnum->text());
    } catch (const std::exception& e) {
        Show_Error(e);
        return;
    }
    // The list is read again to show what was changed in the record. The test keeps a window that
    // was closed meanwhile from being loaded again.
    if (isLoaded()) {
        bool cancel = false;
        txtHospNum_Validate(cancel);
    }
}

bool frmPatientIndex::eventFilter(QObject* watched, QEvent* event)
{
    // Events can reach the controls while the window is not loaded; they go straight to the base
    // class, and none of the handling below touches the form.
    if (!isLoaded())
        return Form::eventFilter(watched, event);
    if (watched == txtHospNum.data()) {
        if (event->type() == QEvent::FocusIn)
            Label3->setText(QStringLiteral("Guideline: Enter hospital # or type in the name of the patient (Lastname, FirstName, "
                                           "MiddleName) then press enter to continue..."));
        else if (event->type() == QEvent::FocusOut)
            Label3->clear();
    }
    if (event->type() != QEvent::KeyPress)
        return Form::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Buttons keep their normal keys, so Enter or Escape on a button is not given the meanings
    // below.
    if (qobject_cast<QPushButton*>(watched))
        return Form::eventFilter(watched, event);
    if (Is_SwallowedKey(key))
        return true;
    if (key->key() == Qt::Key_Escape) {
        // The window is gone after this, so the method returns at once and the key goes no
        // further.
        Unload();
        return true;
    }
    if (watched == txtHospNum.data()) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            bool cancel = true;
            txtHospNum_Validate(cancel);
            // A new record can only be started for the patient chosen in
            // the patient list.
            if (txtHospNum->text().trimmed() != Get_ActiveHospNum(txtId->text())) {
                txtId->clear();
                cmdNew->hide();
            }
            return true;
        }
        // Small letters are inserted as capitals and the original key is dropped; keys without
        // text, such as the arrows, pass on.
        if (!key->text().isEmpty() && key->text() != key->text().toUpper()) {
            txtHospNum->insert(key->text().toUpper());
            return true;
        }
    }
    // Enter on the list does the same as a double-click, with the same checks.
    if (watched == grdAdmissionList.data() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        grdAdmissionList_DblClick();
        return true;
    }
    return Form::eventFilter(watched, event);
}

void Open_OperationsIndex(const QString& hospNum, const QString& idNum)
{
    frmPatientIndex& index = form<frmPatientIndex>();
    // Loading comes first, since the boxes filled below must exist. Form_Load also hides "New
    // Procedure", which Apply_Activation may show again.
    index.Load();
    // With both values empty the index opens blank, and the user searches for a patient in the
    // window.
    if (!hospNum.isEmpty() || !idNum.isEmpty()) {
        index.txtId->setText(idNum);
        index.txtHospNum->setText(hospNum);
        bool cancel = true;
        index.txtHospNum_Validate(cancel);
    }
    // Called after txtId is filled, because the visibility of "New Procedure" depends on it.
    index.Apply_Activation();
    index.Show(vbModal);
    index.Unload();
}
