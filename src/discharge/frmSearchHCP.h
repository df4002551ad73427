#pragma once
// "Search Home Care Plan": the station's active home care plan templates
// whose description begins with the sheet's search text; a double-click
// picks one for the sheet that opened the picker.
#include "platform/ui/form.h"

class FlexGrid;
class QCheckBox;
class QLineEdit;
class QPushButton;

struct HCPTemplate {
    QString Code;
    QString Description;
    QString ActivityLevel;
    QString DietInstruction;
    QString Treatment;
    QString WhatToObserve;
    QString Consideration;
};

class frmSearchHCP : public Form {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtSearchStr{this};
    Ctl<FlexGrid> grdDispWindow{this};
    Ctl<QCheckBox> chkAutoSearch{this};
    Ctl<QPushButton> cmdCancel{this};

    // Set by the opening sheet before showing.
    QString SearchText;
    // The pick, for the opening sheet; Picked stays false on Cancel.
    bool Picked = false;
    HCPTemplate Template;

    void grdDispWindow_DblClick();
    void cmdCancel_Click();
    void txtSearchStr_KeyPress(int& KeyAscii);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load_HCPTemplates(const QString& text);
};
