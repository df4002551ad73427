#pragma once
// The case-rate discharge order: the chart's discharge order in the form the
// national insurer's case rates call for. The final diagnoses (ICD-10) and
// procedures (RVS) of the stay, each tagged first or second case rate, with
// the hospital and professional fee of each case rate; the doctors' fees by
// case rate; the discharge dates, the remarks and the billing checklist.
// Saved ("S"), sent to Billing ("F") or revoked. Which panels are in use is
// chosen by the case-rate switches (caserate/modHBPSCaseRate.h); with all of
// them off the diagnosis and the fees are free text.
//
// The opener sets IdNum, PName and (with doctor access) who it re-validated,
// then shows the window modally. The object lives on between openings;
// every opening starts clean.
#include "caserate/caseratecore.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/form.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

class CellEditor;
class FlexGrid;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimeEdit;
class QTimer;
class QToolButton;

class frmHBPSCaseRate : public Form {
    Q_OBJECT
public:
    // Columns of the final-diagnosis grid.
    enum IcdCol { icdICDDescription = 0,
                  icdCode,
                  icdRVS,
                  icdDescription,
                  icdRUV,
                  icdCaseRate,
                  icdHospFee,
                  icdProfFee,
                  icdOperationDate };
    // Columns of the fee grids (icdRole only in mshflxPF).
    enum PfCol { pfDoctorID = 0,
                 pfName,
                 pfAmount,
                 pfRole };
    // Grid kinds, as the duplicate test names them.
    enum GridKind { kindOthers = 1,
                    kindCaseRate1 = 2,
                    kindCaseRate2 = 3 };
    // Columns of the billing checklist.
    enum CheckCol { chkMark = 1,
                    chkDescription = 2,
                    chkItem = 3,
                    chkState = 4 };

    // Row tags: the background of the whole diagnosis row.
    static const QColor kFirstCaseRate; // light green
    static const QColor kSecondCaseRate; // light cyan

    // Set by the opener before the window is shown; stored trimmed.
    void setIdNum(const QString& idNum) { m_idNum = idNum.trimmed(); }
    void setPName(const QString& name) { m_pName = name.trimmed(); }
    QString IdNum() const { return m_idNum; }
    QString PName() const { return m_pName; }
    // Who the opener re-validated, where doctor access asks for it: whether
    // that user is a doctor decides the window's doctor mode. Forgotten when
    // the window unloads, so an opening never inherits the last one's user.
    void setOpenedBy(const QString& userID) { m_openedBy = userID.trimmed(); }
    // The code of the patient's attending doctor, whose fee rows show in
    // blue; forgotten when the window unloads, as the user is.
    void setAttendingDoctor(const QString& code) { m_attendingDoctor = code; }

    // Set by the two description dialogs' Cancel.
    bool blnCanceled = false;

    // --- controls ------------------------------------------------------------
    Ctl<QGroupBox> fraICDDiagnosis{this};
    Ctl<QGroupBox> fraOldDiagnosis{this};
    Ctl<QGroupBox> fraGridPF{this};
    Ctl<QGroupBox> fraOldPF{this};
    Ctl<QGroupBox> fraNewOR{this};
    Ctl<QGroupBox> fraOperationTAVO{this};
    Ctl<QGroupBox> fraDcrInfo{this};
    Ctl<QGroupBox> fraRemarks{this};
    Ctl<QGroupBox> fraCheckList{this};

    Ctl<FlexGrid> mshflxICD{this};
    Ctl<QPushButton> cmdCommon{this};
    Ctl<QLabel> lblHF{this};
    Ctl<QLabel> lblPF{this};
    Ctl<QLabel> lblNote{this};
    Ctl<QWidget> fraCaseRateLegend{this};
    Ctl<QPlainTextEdit> txtMedDiagnosis{this};

    Ctl<FlexGrid> mshflxPF{this};
    Ctl<FlexGrid> flxCaseRate1Dr{this};
    Ctl<FlexGrid> flxCaseRate2Dr{this};
    Ctl<QLabel> lblCase1{this};
    Ctl<QLabel> lblcase2{this};
    Ctl<QLabel> Label13{this};
    Ctl<QLabel> Label5{this};
    Ctl<QPushButton> cmdResetDoctors{this};
    Ctl<QPlainTextEdit> txtMedicalFees{this};

    Ctl<FlexGrid> flxRVS{this};
    // The operation-procedure entry box over flxRVS: hidden whenever the
    // window opens, and nothing in the window shows it.
    Ctl<QLineEdit> txtOREntry{this};

    Ctl<QLabel> lblWOperation{this};
    Ctl<QRadioButton> optWithOperation0{this}; // "Yes"
    Ctl<QRadioButton> optWithOperation1{this}; // "No"
    Ctl<QCheckBox> chkNoOperation{this};
    Ctl<QLineEdit> txtOperation{this};
    Ctl<QDateEdit> dtpOperation{this};
    Ctl<QTimeEdit> dtpOperTime{this};

    Ctl<QDateEdit> dtpOrder{this};
    Ctl<QTimeEdit> dtpOrderTime{this};
    Ctl<QLabel> lblAuto{this};
    Ctl<QDateEdit> dtpBill{this};

    Ctl<QPlainTextEdit> txtRemarks{this};
    Ctl<FlexGrid> mshFlexCheckList{this};

    Ctl<QPushButton> cmdSave{this}; // Command1(0) "&Save"
    Ctl<QPushButton> cmdSend{this}; // Command1(1) "Send Final Discharge Order to Billing"
    Ctl<QPushButton> cmdClose{this}; // Command1(2) "Close"
    Ctl<QPushButton> cmdRevoke{this};
    Ctl<QLabel> lblServerDateTime{this};
    Ctl<QStatusBar> StatusBar1{this};
    Ctl<QTimer> tmrServerDateTime{this};
    Ctl<QTimer> Timer1{this};
    QList<QPointer<QToolButton>> cmdICDSearch;
    QList<QPointer<QLabel>> lblRoles;

    // The floating editors of the grids.
    CellEditor* txtDiagEntry() const { return m_diagEntry; }
    CellEditor* txtEntry() const { return m_pfEntry[0]; }
    CellEditor* txtCase1Dr() const { return m_pfEntry[1]; }
    CellEditor* txtCase2Dr() const { return m_pfEntry[2]; }

    // The status bar's panel n (1 to 6).
    QString Panel(int n) const;

    // --- what the window does ---------------------------------------------------
    // The order on file: true when there is one; fills the window and sets
    // the buttons by its status.
    bool Check_Notice();
    void Command1_Click(int Index);
    void cmdRevoke_Click();
    void cmdResetDoctors_Click();
    void cmdCommon_Click();
    void cmdICDSearch_Click(int Index);
    void optWithOperation_Click(int Index);
    void dtpOrder_Change();
    void dtpOrder_Validate();
    // The keys of the text boxes: letters go in capitals. True when the key
    // was handled (dropped or typed) here.
    bool txtRemarks_KeyDown(QKeyEvent* key);
    bool txtRemarks_KeyPress(QKeyEvent* key);
    bool txtMedDiagnosis_KeyPress(QKeyEvent* key);
    bool txtMedicalFees_KeyPress(QKeyEvent* key);
    bool txtOperation_KeyPress(QKeyEvent* key);
    void dtpBill_Change();
    void dtpBill_Validate();
    void dtpOperation_Change();
    void dtpOperation_Validate();
    void mshFlexCheckList_Click();
    // The right-click menu of the diagnosis grid on row `row`, the menu's
    // choice already in gHBPSPopupAction (the mouse handler shows the menu).
    void Act_OnPopup(int row);
    // The menu items a right-click on the row would offer (objectNames).
    QStringList Popup_Items(int row) const;
    // F2: the one-day-stay override.
    void Allow_ShortStay();

    // Professional fees.
    double ComputeTotalPF(FlexGrid* grid) const;
    void ColorizeDx(const QString& role);
    // Case-rate totals of the tagged rows.
    void Compute_CaseRateTotals();
    long lngCase1PF() const { return m_case1PF; }
    long lngCase2PF() const { return m_case2PF; }

    // The descriptions chosen in the two description dialogs, written to the
    // current diagnosis row.
    void Set_FinalICDDescription(const QString& text);
    void Set_FinalRVSDescription(const QString& text);

    // The discharge-instruction checks of the send.
    void Check_RequireDcrInstructions();
    bool Check_HasDcrInstructions(const QString& idNum);
    bool Check_DcrInstructionsComplete(const QString& idNum);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDiagnosisFrame(QWidget* parent);
    void buildFeeFrame(QWidget* parent);
    void buildOperationFrames(QWidget* parent);
    void buildDischargeFrames(QWidget* parent);
    void resetState();
    // The order on file was sent to Billing ("F") or processed there ("P").
    bool orderSent() const;
    void layGrid(FlexGrid* grid, const QList<int>& widths, const QStringList& headers);
    void tmrServerDateTime_Timer();
    void Timer1_Timer();
    void dateBounds(QDateEdit* picker, bool upperToday);
    QDate admissionDate() const;

    // Diagnoses.
    void Load_PostedProcedure();
    void Load_ICDDiagnoses();
    void Load_TaggedDiagnoses(const QString& icd, int row);
    bool Check_RVSPosted(const QString& rvs) const;
    void Arrange_RowMarkers();
    void Show_ProcedureCaseRates();
    void Apply_SavedRowTag(const QString& icd, const QString& rvs, int row);
    void colourBySavedTag(const QString& caseType, const QString& savedRvs, int row);
    bool Check_SecondCaseRateAllowed() const;
    QString rowPackage(int row) const;
    void setRowFees(int row, int caseType);
    void setCaseRateText(int row, const QString& text);
    QColor rowTag(int row) const;
    void tagRow(int row, const QColor& colour);
    void untagEffects(int row);
    void mshflxICD_Click();
    // Puts the diagnosis entry box over the cell, holding the cell's text.
    void Place_ICDEditor(int Col, int Row);
    void mshflxICD_MouseDown(int row);
    void mnuCase1_Click();
    void mnuCase2_Click();
    void mnuUntag_Click();
    void mnuEdit_Click();
    void mnuEditRVS_Click();
    void mshflxPF_Click();
    void flxCaseRate1Dr_Click();
    void flxCaseRate2Dr_Click();
    // Scrolling a fee grid closes its editor; what was typed stays in the
    // cell as when the user goes elsewhere.
    void mshflxPF_Scroll();
    void flxCaseRate1Dr_Scroll();
    void flxCaseRate2Dr_Scroll();
    void Close_FeeEditor(int kind);
    // Scrolling the diagnoses drops the entry box's edit.
    void mshflxICD_Scroll();
    void mnuRoles_Click(int Index);
    void editICDDescription(int row);
    void editRVSDescription(int row);
    bool Check_ICDListed(const QString& code, int row) const;
    bool Check_RVSListed(const QString& code, int row) const;
    bool Take_ICDCode(int row, QString& text);
    bool Take_RVSCode(int row, QString& text);
    void Clear_DiagnosisRow(int row);
    bool diagnosisCommit(int row, int col, QString& text);
    // A key pressed in txtOREntry (13 for Enter): Enter looks the typed
    // operating-room item up into the current row of flxRVS; any other key,
    // or a failed look-up, empties that row.
    void txtOREntry_KeyDown(int KeyCode);
    void Clear_ProcedureRow();
    // A key typed into a fee editor, as the fee grids take it: only digits
    // and backspace while the grid's current column is the amount, and
    // letters upper-cased. Changes the key in place (0 drops it) and
    // returns it.
    int Filter_UpperCaseKey(int& KeyAscii, const FlexGrid* grid) const;
    void txtEntry_KeyDown(int keyCode);
    void txtEntry_KeyPress(int& KeyAscii);
    // The window's own keys, before its controls see them; true when the key
    // is used up.
    bool Form_KeyPress(const QKeyEvent* key);
    static void txtDiagEntry_KeyPress(int& KeyAscii);
    void txtDiagEntry_KeyDown(int keyCode);
    // A key released in the diagnosis editor: typing over a taken code
    // empties its row at once, before Enter.
    void txtDiagEntry_KeyUp();
    // A key released in a fee editor (the key itself is not looked at):
    // Apply_FeeEdit of that editor's grid.
    void txtEntry_KeyUp();
    void txtCase1Dr_KeyUp();
    void txtCase2Dr_KeyUp();
    // The fee editor of grid kind as typed so far: the cell follows the
    // editor, a fee shows its thousands separators, and a changed doctor
    // code drops the row's doctor and fee until Enter picks one.
    void Apply_FeeEdit(int kind);

    // Fees.
    void Load_ProfessionalFees();
    void loadSavedFees(FlexGrid* grid, const QString& caseType);
    void Add_DoctorRow(const QString& code, const QString& name, FlexGrid* grid, int kind);
    void Load_AdditionalDoctors();
    // Appends a doctor to the other doctors' fees unless already listed.
    void Add_AdditionalDoctor(const QString& code, const QString& name);
    bool Check_DoctorListed(const QString& code, int row, int kind) const;
    void Load_RoleList();
    QString Get_RoleID(const QString& role) const;
    long Get_RoleColor(const QString& role);
    QString Get_RoleName(const QString& roleID);
    QString Get_DoctorPHICRole(const QString& doctorID);
    void setRowTextColour(FlexGrid* grid, int row, const QColor& colour);
    bool feeCommit(int kind, int row, int col, QString& text);
    void feeCommitted(int kind, int row, int col);
    // Opens the fee editor of grid kind on the grid's current cell.
    void flxDx_Click(int kind);
    void Place_PFEditor(int col, int row, int kind);
    bool typeCapitals(QObject* box, QKeyEvent* key);
    bool leavingFeeEditor(int kind) const;
    FlexGrid* feeGrid(int kind) const;
    void dropBlankAddedRow(int kind, int row);
    // Clears the shown fees of a fee grid that differ from what is saved
    // for the case type.
    void clearUnsavedFees(FlexGrid* grid, const QString& caseType);
    void layOthersGrid();

    // Checklist.
    void Load_BillingCheckList();
    void drawMark(int row, const QString& state);

    // Save and send.
    void runSave();
    void runSend();
    // The user who signed, or empty when the user gave up.
    QString revalidate(const QString& lead, const QString& question, bool askAgainFirst, const QString& firstQuestion, bool nurseRight);
    // The grids read into the rows the order's rules take.
    QList<caserate::DiagnosisRow> diagnosisRows() const;
    QList<caserate::FeeRow> feeRows(FlexGrid* grid, bool withRoles = false) const;
    caserate::Order order(const QString& signer) const;
    QString orderedMoment() const;
    QString operationMoment() const;

    QString m_idNum;
    QString m_pName;
    QString m_openedBy;
    QString m_attendingDoctor;
    QString strDcrStatus;
    bool blnWithOrder = false;
    bool blnDoctorAccess = false;
    bool blnDoctorReopen = false;
    bool blnRequireDcrInstructions = false;
    bool blnAllowShortStay = false;
    long m_case1PF = 0;
    long m_case2PF = 0;
    // Texts read at every click of the button array.
    QString m_clickOrdered, m_clickOperation, m_clickDiagnosis, m_clickFees;

    QPointer<CellEditor> m_diagEntry;
    QPointer<CellEditor> m_pfEntry[3];
    bool m_closingFeeEditors = false; // another fee grid was clicked
    int m_addedRow[3] = {-1, -1, -1}; // the row Enter added to each fee grid, -1 for none
    QPointer<QMenu> mnuPop;
    QPointer<QMenu> mnuDocClass;
};
