/*
 * Declares a form whose grid and entry fields take turns: setEditing decides which of them the
 * user can reach, while bind fills the grid and showRow the fields.
 */
#pragma once
// The mark-up table of operating-room procedure lines: browse, search, add
// and edit mark-ups with their operation and status.
#include "platform/db/recordset.h"
#include "platform/ui/form.h"

class FlexGrid;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class RecordSet;

class frmMarkupSettings : public Form {
    Q_OBJECT
public:
    Ctl<FlexGrid> grdListing{this};
    Ctl<QLineEdit> txtSearch{this};
    Ctl<QToolButton> tlbbtnSearch{this};
    Ctl<QLineEdit> txtCode{this}, txtMarkup{this}, txtDesc{this};
    Ctl<QCheckBox> chkActive{this};
    Ctl<QRadioButton> optMarkup0{this}, optMarkup1{this}; // "*", "+"
    Ctl<QPushButton> cmdAdd{this}, cmdEdit{this}, cmdSave{this}, cmdExit{this};

    // Catches its own database errors and shows them, so callers need no handler; an empty table
    // leaves the grid unchanged.
    void load_Normalvalues();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;

private:
    void bind(RecordSet rs);
    void showRow();
    void setEditing(bool editing);
};
