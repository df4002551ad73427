#pragma once
// "Discharge Instructions && Medications Sheet / Home Care Plan": the
// chart patient's discharge instructions, medications and follow-up (tab
// 1) and home care plan (tab 2), each saved, and printed, on its own.
#include "discharge/dischargesheet.h"

class frmDCRInstructionMedicationSheet : public DischargeSheet {
    Q_OBJECT
public:
    // Tab 1: the medications as text and the follow-up as typed.
    Ctl<QTextEdit> txtDCRMedications{this};
    Ctl<QLineEdit> txtCheckInOn{this};

protected:
    void buildSheetEntries(QWidget* sheet, QVBoxLayout* layout) override;
    void Clear_SheetEntries() override;
    bool AllowPrintDraft() const override;
    void Take_SheetRecord(const RecordSet& rs) override;
    void Take_PlanRecord(const RecordSet& rs) override;
    bool Sheet_Complete() override;
    bool Sheet_Changed() const override;
    void Write_Sheet(const QString& idNum, const QString& user, bool changed) override;
    QVariantList Sheet_ReportParameters(const QString& idNum, const QString& hospNum) const override;
    bool Closes_OnPlanDraft() const override { return true; }

private:
    QString m_loadedMedications;
};
