#pragma once
// "Post New Diet": posts a new diet order for the chart's patient (a diet
// from the hospital's catalogue, the remarks and an extra-meal mark) with
// its audit line, in one transaction after re-validation of the user.
#include "platform/ui/form.h"

#include <QString>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class frmPostDiet : public Form {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtOldDiet{this};
    Ctl<QLineEdit> txtNewDiet{this};
    Ctl<QPushButton> cmdSearchDiet{this};
    Ctl<QLineEdit> txtRemarks{this};
    Ctl<QCheckBox> chkExtraMeal{this};
    Ctl<QLineEdit> txtDietCode{this}; // not shown
    Ctl<QPushButton> Command1_0{this}; // "&Save" (objectName Command1_0)
    Ctl<QPushButton> Command1_1{this}; // "&Close" (objectName Command1_1)

    // The remarks as loaded, logged as the old remarks.
    QString OldRemarks;
    // "Y" or "" for the save under way.
    QString ExtraMeal;

    void cmdSearchDiet_Click();
    // Enter searches the diets for the text; letters go in upper case. True
    // when the key was handled here.
    bool txtNewDiet_KeyPress(QKeyEvent* key);
    // The window's own keys, before its controls see them; true when the key
    // is used up.
    bool Form_KeyPress(const QKeyEvent* key);
    void Command1_Click(int Index);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Get_CurrentDiet(const QString& IdNum);
    // The diet catalogue of the code search, narrowed to the text; a picked
    // diet fills the name, its code and the catalogue's remarks.
    void Search_Diet(const QString& SearchText);
    void Save_Diet();
};

// The chart's "Change &Diet" button: checks the user's right, shows the
// window modally and, whether saved or not, shows the admission's current
// diet in the chart's txtAdiet. Errors while the window loads reach the caller.
void Change_Diet();
