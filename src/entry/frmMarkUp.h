#pragma once
// "Mark-Up Entry": the user picks one of the hospital's mark-ups for the line
// being priced; the choice comes back in gMarkUpValue and gMarkUpValid.
#include "entry/entryline.h"
#include "entry/servicepricing.h"
#include "platform/ui/form.h"

class FlexGrid;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmMarkUp : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblHeading{this};
    Ctl<FlexGrid> mshFlexMarkUp{this};
    Ctl<QCheckBox> chkMarkup{this};
    Ctl<QCheckBox> chkHoliday{this};
    Ctl<QRadioButton> opt30_0{this}, opt30_1{this};
    Ctl<QPushButton> cmdOption{this};
    Ctl<QPushButton> cmdCancel{this};

    void cmdOption_Click();
    void chkMarkup_Click();
    void chkHoliday_Click();
    void cmdCancel_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;

private:
    void clearOptions(bool enabled);
};

// The mark-up chosen in the dialog (gMarkUpValue, gMarkUpValid). The newer
// table applies its operation: "*" raises the price by the share, "+" adds
// the amount; the older table's value is a factor.
entry::MarkUp Get_ChosenMarkUp();

// What the entry screens' service pricing asks while a line is typed: the
// server's clock, the hospital's holidays, the mark-up dialog, and a
// notification when the after-time window cannot be tested.
entry::PricingAsks Screen_PricingAsks();
