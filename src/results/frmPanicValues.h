#pragma once
// "Laboratory Results with Panic Values": the station's laboratory results
// that reached a panic level (Station..GetLBAbnormalResult), each opened in
// the laboratory result viewer. The window records nothing: the alert ends
// when the laboratory's list of panic values is empty.
#include "platform/ui/form.h"

class FlexGrid;
class QFrame;
class QObject;
class QPushButton;

class frmPanicValues : public Form {
    Q_OBJECT
public:
    Ctl<QFrame> Frame1{this};
    Ctl<FlexGrid> mshPx{this};
    Ctl<QPushButton> cmdViewResult{this};
    Ctl<QPushButton> cmdRefresh{this};
    Ctl<QPushButton> cmdClose{this};

    void Load_PanicValues();
    void Paint_PanicValues();
    void cmdRefresh_Click();
    void cmdClose_Click();
    void cmdViewResult_Click();
    void mshPx_Click();
    void mshPx_DblClick();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;

private:
    // A result row that names both its request and its charge slip.
    bool isViewable(int row) const;
    // Asks the viewer for the panic-value print; a viewer without it still
    // shows the result.
    static void Set_ERPanicValuePrint(QObject& viewer, bool flag);
};
