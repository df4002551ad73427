#pragma once
// What the two description dialogs of the case-rate order share: the OK and
// Cancel buttons, Cancel telling the order that the entry was abandoned, and
// the description box typed in capitals (unless DisableAutoUCaseHBPS).
#include "platform/ui/form.h"

#include <functional>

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
