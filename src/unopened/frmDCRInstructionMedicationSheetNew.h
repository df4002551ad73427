#pragma once
// The discharge sheet with the medication grid: the chart patient's
// discharge instructions, the medicines to take home as a grid, the
// follow-up doctor and date and the diet (tab 1), and the home care plan
// (tab 2). Takes an admission or, by its hospital number, an out-patient
// or emergency visit. The sheet and its medicines are saved together.
#include "discharge/dischargesheet.h"

class DischargeMedicationGrid;
class QDateTimeEdit;
class QKeyEvent;

class frmDCRInstructionMedicationSheetNew : public DischargeSheet {
    Q_OBJECT
public:
    // Tab 1: the instructions and the medicines on tabs of their own, the
    // follow-up doctor and date, and the diet.
    Ctl<QTabWidget> SSTab2{this}; // "SPECIAL INSTRUCTIONS", "DISCHARGE MEDICATIONS"
    Ctl<FlexGrid> grdDrugs{this};
    Ctl<QPushButton> cmdFind{this};
    Ctl<QPushButton> cmdSearchDoctor{this};
    Ctl<QDateTimeEdit> dtpFollowUp{this};
    Ctl<QLineEdit> txtDiet{this};

    DischargeMedicationGrid* medications() const;

    void cmdSearchDoctor_Click();
    bool txtCheckUp_KeyPress(QKeyEvent* key);

protected:
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void buildSheetEntries(QWidget* sheet, QVBoxLayout* layout) override;
    void Clear_SheetEntries() override;
    void Prepare_SheetEntries() override;
    bool Load_Patient() override;
    void Take_ServerDate() override;
    bool AllowPrintDraft() const override;
    void Load_DischargeSheet() override;
    void Take_SheetRecord(const RecordSet& rs) override;
    bool Sheet_Complete() override;
    bool Sheet_Changed() const override;
    void Write_Sheet(const QString& idNum, const QString& user, bool changed) override;
    QVariantList Sheet_ReportParameters(const QString& idNum, const QString& hospNum) const override;
    bool Closes_OnPlanDraft() const override { return false; }
    QString ShowDoctor_Search() const override;

private:
    QString FollowUpText() const;

    QPointer<DischargeMedicationGrid> m_medications;
};

// Opens the sheet as the instruction sheet is opened: modal, on the chart's
// patient, and unloaded when it closes.
void Open_DischargeInstructionsWithMedicationGrid();
