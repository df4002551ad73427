#pragma once
// "Cash Assessment Entry": the priced assessment slip of the chart's patient
// whose operating-room services are paid in cash before they are given.
// Lines are medicines and supplies, doctors' fees, services, procedures
// (with a mark-up), packages and oxygen, priced for the patient's class.
#include "assessments/assessmentwindow.h"

class frmCashAssessment : public AssessmentWindow {
    Q_OBJECT
public:
    frmCashAssessment();

    // The Enter steps of the columns.
    Step Enter_DepartmentCode(int row, QString& text) override;
    Step Enter_ItemCode(int row, QString& text) override;
    Step Enter_Quantity(int row, QString& text) override;
    Step Enter_UnitPrice(int row, QString& text, entry::Money typed) override;

protected:
    void Set_LockedColumns(int row) override;
    bool Is_LastColumn(int row, int col) const override;
    bool Is_PriceOpen(int row) const override;

private:
    Step enterStockItem(int row, QString& text);
    Step enterDoctor(int row, QString& text);
    Step enterService(int row, QString& text);
    QString rateClass(const QString& room) const;
    std::optional<roomprice::Priced> priceInRoom(int row, const QString& room) override;
    bool typedPriceFloored(int row) const override;
};

// Opens the window for the chart's patient, as the chart's cash assessment
// command does once the patient may have one.
void Show_CashAssessment(const ChargePatient& patient);
