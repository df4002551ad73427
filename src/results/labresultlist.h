#pragma once
// The two lists of laboratory results the laboratory released to the
// station: frmForLabRelease (not yet received, list mode '1') and
// frmPatientLabResultReceived (received, mode '2'). A re-validated user
// records that the station received the selected result; both lists print.
#include "platform/ui/form.h"

#include <QColor>

class FlexGrid;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

class LabResultListForm : public Form {
    Q_OBJECT
public:
    Ctl<QGroupBox> Frame1{this};
    Ctl<FlexGrid> grdNewPx{this};
    Ctl<QPushButton> cmdAcknowledge{this};
    Ctl<QPushButton> cmdRefresh{this};
    Ctl<QPushButton> cmdPrintList{this};
    Ctl<QPushButton> cmdClose{this};
    Ctl<QFrame> fraLegend{this};
    Ctl<QLabel> lblLegend{this};

    void cmdRefresh_Click();
    void cmdClose_Click();
    void cmdAcknowledge_Click();
    void cmdPrintList_Click();
    void Format_Grid();
    void Load_Patients();

protected:
    struct Mode {
        QString title;
        QString listMode; // '1' released, '2' received
        QString legend;
        QColor colour;
        QString emptyMessage;
        bool closeWhenEmpty = false;
    };
    explicit LabResultListForm(Mode mode);
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;

private:
    Mode m_mode;
};
