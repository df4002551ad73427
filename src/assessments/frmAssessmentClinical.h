#pragma once
// "Assessment Entry For Clinical Department": the priced assessment slip of
// the chart's patient for the clinical departments' services (laboratory,
// X-ray, ultrasound, CT, heart station, nuclear medicine, physical therapy,
// pulmonary, pharmacy, central supply, doctors' fees and oxygen). Each
// accepted item takes a remark and, for the laboratory, a specimen.
#include "assessments/assessmentwindow.h"

class clsCodeSearchRecord;

class frmAssessmentClinical : public AssessmentWindow {
    Q_OBJECT
public:
    frmAssessmentClinical();

    Step Enter_DepartmentCode(int row, QString& text) override;
    Step Enter_ItemCode(int row, QString& text) override;
    Step Enter_Quantity(int row, QString& text) override;
    Step Enter_UnitPrice(int row, QString& text, entry::Money typed) override;

    // The rate class a catalogue item is priced at for this patient, in the
    // room given.
    QString Rate_Class(const QString& dept, const QString& room) const;

protected:
    void buildControls(QWidget* w) override;
    void Set_LockedColumns(int row) override;
    bool Is_LastColumn(int row, int col) const override;
    bool Is_PriceOpen(int row) const override;

private:
    Step enterStockItem(int row, QString& text);
    Step enterDrugMaster(int row, QString& text, const QString& dept);
    Step enterExamination(int row, QString& text, const QString& dept);
    Step completeLine(int row);
    Step checkZeroPrice(int row);
    QString priceFor(const clsCodeSearchRecord& record, const QString& letter, int row, const QString& room) const;
    std::optional<roomprice::Priced> priceInRoom(int row, const QString& room) override;
    // The line's rate for the room's class, before what the user chose on it.
    std::optional<entry::Money> roomRate(int row, const QString& room);
};

// The chart's clinical assessment button: the admission's clinical
// departments, the patient, then the window, modally.
void Show_ClinicalAssessment(const ChargePatient& patient);
