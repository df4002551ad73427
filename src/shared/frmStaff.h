#pragma once
// Lists the operating-room staff (employees of department "29") so that one
// can be put on a schedule or an operation record.
//
//     form<frmStaff>().SearchKey = txtStaff->text();   // "" lists everybody
//     form<frmStaff>().Show(vbModal);
//     if (gStaffCode.isEmpty()) return;                // nobody chosen
#include "platform/ui/form.h"

#include <QString>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmStaff : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblHead{this}; // the heading its callers set (the hospital's name)
    Ctl<QLabel> lblSTitle{this};
    Ctl<QLabel> lblTitle{this};
    Ctl<QLabel> lblHelpTip{this};
    Ctl<QLineEdit> Text1{this};
    Ctl<QToolButton> cmdConnect{this};
    Ctl<FlexGrid> MSHFlexGrid1{this};
    Ctl<QPushButton> cmdExit{this};

    // The search text the window opens with; set by the caller.
    QString SearchKey;

    // Sets the heading above the list. Loads the window, so SearchKey must
    // be set first.
    void SetHeading(const QString& caption);

    // Lists the staff whose last name begins with the search box's text or
    // whose code is that text (everybody for an empty box). A failure is
    // shown and leaves the grid as it was.
    void Search_Staff();
    // The current row becomes the choice (nothing on the header row); the
    // window closes.
    void MSHFlexGrid1_DblClick();
    void cmdExit_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutGrid();
};
