#pragma once
// The discharge sheet with the medication grid: the chart patient's
// discharge instructions, the medicines to take home as a grid, the
// follow-up doctor and date and the diet (tab 1), and the home care plan
// (tab 2). Takes an admission or, by its hospital number, an out-patient
// or emergency visit. The sheet and its medicines are saved together.
#include "platform/ui/form.h"

class DischargeMedicationGrid;
class FlexGrid;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
struct HCPTemplate;

class frmDCRInstructionMedicationSheetNew : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblInfo{this};
    Ctl<QToolButton> imgLegend1{this}; // the exit picture (objectName imgLegend_1)
    Ctl<QTabWidget> tabDcr{this};
    // Tab 0: the station's discharge list.
    Ctl<FlexGrid> mshFlexDcrList{this};
    Ctl<QPushButton> cmdRefreshList{this};
    // Tab 1: the sheet.
    Ctl<QLineEdit> txtIDnum{this};
    Ctl<QLineEdit> txtSex{this};
    Ctl<QLineEdit> txtAge{this};
    Ctl<QLineEdit> txtCS{this};
    Ctl<QLineEdit> txtDoctors{this};
    Ctl<QPlainTextEdit> txtFinalDiagnosis{this};
    Ctl<QLineEdit> txtADMDate{this};
    Ctl<QLineEdit> txtADMTime{this};
    Ctl<QLineEdit> txtDcrDate{this};
    Ctl<QLineEdit> txtDcrTime{this};
    Ctl<QTabWidget> SSTab2{this}; // "SPECIAL INSTRUCTIONS", "DISCHARGE MEDICATIONS"
    Ctl<QTextEdit> txtDCRInstructions{this};
    Ctl<FlexGrid> grdDrugs{this};
    Ctl<QPushButton> cmdFind{this};
    Ctl<QLineEdit> txtCheckUp{this};
    Ctl<QPushButton> cmdSearchDoctor{this};
    Ctl<QDateTimeEdit> dtpFollowUp{this};
    Ctl<QLineEdit> txtDiet{this};
    // Tab 2: the home care plan.
    Ctl<QLineEdit> txtAdmNum{this};
    Ctl<QLineEdit> txtName{this};
    Ctl<QLineEdit> txtAge2{this};
    Ctl<QLineEdit> txtPhysician{this};
    Ctl<QDateEdit> dtpOrder{this};
    Ctl<QLineEdit> txtSearch{this};
    Ctl<QLineEdit> txtDescID{this};
    Ctl<QTabWidget> SSTab1{this};
    Ctl<QPlainTextEdit> txtActivityLevel{this};
    Ctl<QPlainTextEdit> txtDietInstructions{this};
    Ctl<QPlainTextEdit> txtObserve{this};
    Ctl<QPlainTextEdit> txtConsideration{this};
    Ctl<QPlainTextEdit> txtTreatments{this};
    Ctl<QLineEdit> txtDoc{this};
    Ctl<QPushButton> cmdShowdoctor{this};
    Ctl<QDateEdit> dtDocDate{this};
    Ctl<QLineEdit> txtReceivedBy{this};
    Ctl<QDateEdit> dtReceivedDate{this};
    Ctl<QLineEdit> txtGuardian{this};
    Ctl<QLineEdit> txtDiscNurse{this};

    // lblExit(0..2) "Close", "Save && Print", "Save as Draft";
    // lblHomeCare(0..2) "Close", "Save && Print", "Save As Draft".
    QPushButton* lblExit(int Index) const;
    QPushButton* lblHomeCare(int Index) const;

    // The sheet record as loaded (0 when the patient has none).
    int LoadedTransNum() const { return m_loadedTransNum; }
    DischargeMedicationGrid* medications() const;

    void lblExit_Click(int Index);
    void lblHomeCare_Click(int Index);
    void cmdShowdoctor_Click();
    void cmdSearchDoctor_Click();
    void txtSearch_Enter();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Clear_Sheet();
    bool Load_Patient();
    void Load_DischargeSheet();
    void Load_HomeCarePlan(const QString& idNum);
    void Show_PrintButtons();
    void Set_DraftButtons();
    bool Revalidate(const QString& question);
    void Save_Sheet(bool print);
    bool Save_HomeCarePlan();
    void Take_Template(const HCPTemplate& t);
    bool Pick_Doctor(const QString& search, QLineEdit* box);
    QString FollowUpText() const;

    QString m_hospNum;
    QString m_loadedInstructions;
    QString m_loadedCheckUpTo;
    QString m_loadedCheckUpInOn;
    int m_loadedTransNum = 0;
    QPointer<DischargeMedicationGrid> m_medications;
    QList<QPointer<QPushButton>> m_exit;
    QList<QPointer<QPushButton>> m_homeCare;
};
