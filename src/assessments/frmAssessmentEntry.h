#pragma once
// "CASH ASSESSMENT ENTRY (WALK-IN PATIENTS)": the priced assessment slip of
// a person without an admission, known only by the typed name. Services are
// priced at class "A", medicines and supplies at the out-patient price,
// doctors' fees are typed in. Lines are saved under the patient key "CASH".
#include "assessments/assessmentwindow.h"

class QKeyEvent;

class frmAssessmentEntry : public AssessmentWindow {
    Q_OBJECT
public:
    frmAssessmentEntry();

    Step Enter_DepartmentCode(int row, QString& text) override;
    Step Enter_ItemCode(int row, QString& text) override;
    Step Enter_Quantity(int row, QString& text) override;
    Step Enter_UnitPrice(int row, QString& text, entry::Money typed) override;
    Step Enter_Amount(int row, QString& text) override;
    // True when the key was handled here.
    bool txtName_KeyPress(QKeyEvent* key);

protected:
    void Form_Load() override;
    bool Is_LastColumn(int row, int col) const override;
    bool Is_PriceOpen(int row) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The main window's walk-in command, once the user's right was checked:
// the station's departments, then the window.
void Show_WalkInAssessment();
