#pragma once
// "PHIC (RVS Code)": the insurer's procedures whose code or description
// contains a search text, with their relative value units; the chosen one is
// read back by the caller.
//
//     form<frmPHICRVS>().SetKey(txtPhicCode->text());
//     form<frmPHICRVS>().Show(vbModal);
//     code = form<frmPHICRVS>().PHICCode();          // "" when closed without a choice
//     form<frmPHICRVS>().Unload();
#include "platform/ui/form.h"

#include <QString>

class FlexGrid;
class QKeyEvent;
class QLineEdit;
class QPushButton;

class frmPHICRVS : public Form {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtKey{this};
    Ctl<QPushButton> cmdSearch{this}, cmdSelect{this}, cmdClose{this};
    Ctl<FlexGrid> mshflexEntry{this};

    void SetKey(const QString& key);
    QString PHICCode() const { return m_code; }
    QString PHICDescription() const { return m_description; }
    QString Unit() const { return m_unit; }

    void cmdSearch_Click();
    void cmdSelect_Click();
    void mshflexEntry_DblClick();
    // Enter searches; letters go in capitals. True when the key was handled
    // here.
    bool txtKey_KeyPress(QKeyEvent* key);
    void cmdClose_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Format_RVSGrid();
    void Search_RVSCodes();
    QString m_key, m_code, m_description, m_unit;
};
