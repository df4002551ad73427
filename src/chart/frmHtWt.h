#pragma once
// "Height and Weight Entry": records the chart patient's height (cm) and
// weight (kg), as typed, with an audit line of the old and new values, in
// one transaction after re-validation of the user.
#include "platform/ui/form.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class frmHtWt : public Form {
    Q_OBJECT
public:
    // txtHeight(1) is the height, txtHeight(0) the weight (objectNames
    // txtHeight_1, txtHeight_0); Label1(0) / Label1(1) their captions.
    QLineEdit* txtHeight(int Index) const;
    QLabel* Label1(int Index) const;
    Ctl<QPushButton> cmdOption0{this}; // "&Save" (objectName cmdOption_0)
    Ctl<QPushButton> cmdOption1{this}; // "&Close" (objectName cmdOption_1)

    // The values as loaded, logged as the old ones.
    QString OldHeight;
    QString OldWeight;

    void cmdOption_Click(int Index);
    // Heights and weights take digits, "." and "/"; true when the key is
    // dropped.
    bool txtHeight_KeyPress(int Index, QKeyEvent* key);
    // The window's own keys, before its controls see them; true when the key
    // is used up.
    bool Form_KeyPress(const QKeyEvent* key);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Save_HeightWeight();
    Ctl<QLineEdit> m_txtHeight0{this};
    Ctl<QLineEdit> m_txtHeight1{this};
    Ctl<QLabel> m_label0{this};
    Ctl<QLabel> m_label1{this};
};

// The chart's "&Height / Weight Entry" button: shows the window modally and,
// whether saved or not, has the patient-search component read the current
// admission (patient type "I") or visit again.
void Open_HeightWeight();
