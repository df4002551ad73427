#pragma once
// A list window behind one of the main window's alert buttons: its caption,
// a grid filled from a stored procedure and a Close button. The list windows
// of the schedule and the results take this shape until their own screens
// replace it.
#include "platform/db/recordset.h"
#include "platform/ui/form.h"

#include <QVariantList>

class FlexGrid;
class QPushButton;

class AlertListForm : public Form {
    Q_OBJECT
public:
    Ctl<FlexGrid> mshflexList{this};
    Ctl<QPushButton> cmdClose{this};

    // Fills the grid again from the procedure.
    void Reload();

protected:
    AlertListForm(QString caption, QString procedure, QVariantList (*arguments)());
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;

private:
    QString m_caption;
    QString m_procedure;
    QVariantList (*m_arguments)();
};
