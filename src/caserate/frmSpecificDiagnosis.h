#pragma once
// "Entry for ICD Description": the final description of a diagnosis, chosen
// from the descriptions kept for the code, or typed. OK writes it into the
// current row of the case-rate order's diagnosis grid; Cancel tells the
// order through its blnCanceled.
#include "caserate/descriptiondialog.h"

class FlexGrid;
class QLineEdit;

class frmSpecificDiagnosis : public DescriptionDialog {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtICD{this};
    Ctl<FlexGrid> flxDiagnoses{this};
    Ctl<QLineEdit> txtFinal{this};

    // Lists the code's own descriptions, or the pieces of Text.
    void SplitDiagnosis(const QString& Text, const QString& Code);
    // Lists the one description Text.
    void SetDiagnosis(const QString& Text);

    void flxDiagnoses_DblClick();
    bool txtFinal_KeyPress(QKeyEvent* key);
    void cmdOk_Click() override;

protected:
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Activate() override;
};
