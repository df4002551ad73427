#pragma once
// The list of cancellation remarks behind the reason box of the
// re-validation dialog. The pick stays in SelectedRemarks from one showing
// to the next; closing without a pick leaves the previous one.
#include "platform/ui/form.h"

#include <QString>

class FlexGrid;
class QGroupBox;
class QLabel;
class QToolButton;

class frmCMRemarks : public Form {
    Q_OBJECT
public:
    Ctl<FlexGrid> mshFlexCMRemarks{this};
    Ctl<QLabel> lblDoctor{this};
    Ctl<QGroupBox> fraMessage{this};
    Ctl<QLabel> lblMsg{this};
    Ctl<QToolButton> imgLegend{this};

    QString SelectedRemarks;

    // The remark of the current row becomes the pick; the list closes.
    void mshFlexCMRemarks_DblClick();
    void imgLegend_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
