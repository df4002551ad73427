#pragma once
// The laboratory examinations requested for one admission at this station,
// and the laboratory request form of one of their print groups printed
// again. Opened from the main window's menu for the patient chosen in the
// patient list; the chart need not be open.
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

#include <QPushButton>
#include <QString>

class frmReprintLabForm : public Form {
    Q_OBJECT
public:
    // Set by the opener before the window is shown.
    QString PxName;
    QString SetIDNum;

    Ctl<FlexGrid> mshflexLabList{this};
    // 0 "&Reprint", 1 "&Close"; objectNames cmdOption_0, cmdOption_1.
    Ctl<QPushButton> cmdOption[2]{Ctl<QPushButton>(this), Ctl<QPushButton>(this)};

    void cmdOption_Click(int index);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;

private:
    // Who signs what this window writes: the user its own re-validation
    // returned.
    QString m_signer;
    void Setup_LabList();
    void Print_LabRequestForm();
};
