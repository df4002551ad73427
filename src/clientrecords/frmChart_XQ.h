#pragma once
// "Operation Room Nurses Record": the operation record of the hospital with
// client code XQ, with its sponge, needle and instrument counts.
#include "hospitaldb/procedures/recordargs.h"
#include "platform/ui/form.h"

#include <QPointer>
#include <QString>

#include <array>

class RecordSet;

class CellEditor;
class FlexGrid;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimeEdit;

class frmChart_XQ : public Form {
    Q_OBJECT
public:
    // The record's patient, written by the operations index.
    QString HospNum;
    QString IdNum;
    // The record's OperatingNum as text, "0" for a record not saved yet.
    QString RecordNum;
    QString RefNum;
    qint16 OperatingNum = 0;
    QString ProcedureID;
    QString ProcedureName;
    QString ClinicalRevenueID;

    Ctl<QLineEdit> txtPatient{this}, txtDoctor1{this}, txtDoctor2{this}, txtDoctor3{this}, txtId{this}, txtPno{this},
        txtDateAdmitted{this}, txtDiagnosis{this}, txtDob{this}, txtRoom{this}, txtAge{this}, txtSex{this}, txtStatus{this},
        txtDateDischarged{this}, txtBloodType{this}, txtAdiet{this};
    Ctl<QTabWidget> SSTab2{this}, SSTab1{this};
    QLineEdit* txtSurgeon(int i) const;
    QLineEdit* txtAnesth(int i) const;
    QLineEdit* txtCNurse(int i) const;
    QLineEdit* txtSNurse(int i) const;
    QLabel* lblInfo(int i) const;
    QPlainTextEdit* txtEntry(int i) const;
    QRadioButton* optSponge(int i) const;
    Ctl<QLineEdit> txtOtherSurgeons{this}, txtAnesthesiologist{this}, txtAnesthesia{this}, txtAnesOthers{this}, txtCOthers{this},
        txtSOthers{this}, txtOPerformed{this}, txtORNumber{this};
    Ctl<QComboBox> cboCategory{this};
    Ctl<QPlainTextEdit> txtDescription{this};
    // dtpOperation(0) date began, (1) time began, (2) time ended, (3) hidden,
    // (4) date ended, (5) anesthesia began, (7) patient in, (8) patient out.
    Ctl<QDateEdit> dtpOperation0{this}, dtpOperation4{this};
    Ctl<QTimeEdit> dtpOperation1{this}, dtpOperation2{this}, dtpOperation3{this}, dtpOperation5{this}, dtpOperation7{this},
        dtpOperation8{this};
    Ctl<FlexGrid> mshSponge{this}, mshOtherCount{this};
    QPushButton* cmdOption(int i) const;
    Ctl<QPushButton> cmdReset{this};

    void cmdOption_Click(int Index);
    void cmdReset_Click();
    // The keys of the staff and code boxes; true when the key was handled
    // here.
    bool txtSurgeon_KeyPress(int Index, QKeyEvent* key);
    bool txtAnesthesiologist_KeyPress(QKeyEvent* key);
    bool txtAnesth_KeyPress(int Index, QKeyEvent* key);
    bool txtCNurse_KeyPress(int Index, QKeyEvent* key);
    bool txtSNurse_KeyPress(int Index, QKeyEvent* key);
    bool txtAnesthesia_KeyPress(QKeyEvent* key);
    bool txtOPerformed_KeyPress(QKeyEvent* key);
    bool txtORNumber_KeyPress(QKeyEvent* key);
    bool Validate_OperationRecord();
    // Whether the first or else the second scrub (circulating) nurse box
    // holds a user's employee ID; the validation asks only that the first
    // box is filled.
    bool Check_ScrubNurseCodes();
    bool Check_CirculatingNurseCodes();
    bool Save_OperationRecord();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's own keys, before its controls see them; true when the key
    // is used up.
    bool Form_KeyPress(QObject* watched, const QKeyEvent* key);
    // Whether the record set has a field of that name, in any case.
    static bool Has_RecordField(const RecordSet& rs, const QString& name);
    void Clear_OperationRecord();
    void Load_PatientHeader();
    void Load_OperationCounts();
    // Opens the count grid's editor over the cell, holding the cell's text.
    void Place_CellEditor(int col, int row, FlexGrid* grid, CellEditor* editor);
    // A character typed into the sponge grid's (txtxt) or the other counts'
    // (TXTXTXT) editor; made 0 when the current column does not take it.
    void txtxt_KeyPress(int& KeyAscii);
    void TXTXTXT_KeyPress(int& KeyAscii);
    // Each change of a count editor's text is in its cell at once.
    void txtxt_Change();
    void TXTXTXT_Change();
    // Enter (13) in a count editor writes its text into the cell and closes
    // it; other keys do nothing here.
    void txtxt_KeyDown(int KeyCode);
    void TXTXTXT_KeyDown(int KeyCode);
    static void Filter_CountKey(int& KeyAscii, const FlexGrid* grid);
    void mshSponge_EnterCell();
    void mshSponge_Click();
    void mshOtherCount_EnterCell();
    void mshOtherCount_Click();
    // The validation's checks, each saying what is wrong when it fails.
    bool Check_SurgeonCodes();
    bool Check_AnesthesiologistCode();
    bool Check_AnesthesiaEntered();
    bool Check_ProcedureCode();
    bool Check_EmployeeBoxes(QLineEdit* first, QLineEdit* second);
    void staffEnter(QLineEdit* box, int label, bool doctor);
    bool staffBoxKey(QLineEdit* box, int label, bool doctor, QKeyEvent* key);

    std::array<QPointer<QLineEdit>, 3> m_txtSurgeon, m_txtSNurse;
    std::array<QPointer<QLineEdit>, 2> m_txtAnesth, m_txtCNurse;
    std::array<QPointer<QLabel>, 14> m_lblInfo;
    std::array<QPointer<QPlainTextEdit>, 7> m_txtEntry;
    std::array<QPointer<QRadioButton>, 2> m_optSponge;
    std::array<QPointer<QPushButton>, 4> m_cmdOption;
    QPointer<CellEditor> m_spongeEditor, m_otherEditor;
    // The record's moments as loaded, written back while the pickers still
    // show them.
    // The stored record as loaded: the columns this window does not show go
    // back as they were, and the category and sponge count while the boxes
    // still show what the load made of them.
    recordargs::ORDiagnosis m_loaded;
    bool m_isLoaded = false;
    QString m_loadedCategoryText;
    bool m_loadedSponge = false;
    recordargs::HeldMoment m_operationDate, m_operationDateEnd, m_operationTime1, m_operationTime2, m_anesthesiaTime, m_patientIn,
        m_patientOut;
};
