#pragma once
// The two description dialogs of the case-rate order (a diagnosis's and a
// procedure's), and what they share: the OK and
// Cancel buttons, Cancel telling the order that the entry was abandoned, and
// the description box typed in capitals (unless DisableAutoUCaseHBPS).
#include "platform/ui/form.h"

#include <functional>

class FlexGrid;
class QGridLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;

class DescriptionDialog : public Form {
    Q_OBJECT
public:
    Ctl<QPushButton> cmdOk{this};
    Ctl<QPushButton> cmdCancel{this};

    virtual void cmdOk_Click() = 0;
    // The entry is abandoned: the order's blnCanceled, and the dialog closes.
    void cmdCancel_Click();

protected:
    QWidget* createWindow() override;
    // The OK / Cancel row at `row` of the dialog's grid; the keys typed into
    // `box` go to `keyPress` (true: handled there).
    void addButtons(QWidget* w, QGridLayout* grid, int row, QLineEdit* box, std::function<bool(QKeyEvent*)> keyPress);
    // The description box's keys: a letter goes in capitals (unless
    // DisableAutoUCaseHBPS); true when it was put in here.
    bool typeCapitals(QKeyEvent* key);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_upperBox = nullptr;
    std::function<bool(QKeyEvent*)> m_keyPress;
};

// "Entry for ICD Description": the final description of a diagnosis, chosen
// from the descriptions kept for the code, or typed. OK writes it into the
// current row of the case-rate order's diagnosis grid; Cancel tells the
// order through its blnCanceled.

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

// The final description of a procedure (RVS code) of the case-rate order,
// typed with the scale's own description as reference. OK writes it into the
// current row of the order's diagnosis grid; Cancel tells the order through
// its blnCanceled.

class frmSpecificProcedure : public DescriptionDialog {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtRVS{this};
    Ctl<QLineEdit> txtOriginalProcedure{this};
    Ctl<QLineEdit> txtProcedure{this};

    void cmdOk_Click() override;
    bool txtProcedure_KeyPress(QKeyEvent* key);

protected:
    void buildControls(QWidget* w) override;
};
