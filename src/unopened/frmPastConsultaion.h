#pragma once
// "List of Past Consultations": the patient's earlier emergency-room and
// out-patient visits (gHospNum); a double click makes the visit the current
// one (gIdNum) and closes the list.
#include "platform/ui/form.h"

class FlexGrid;
class QGroupBox;
class QPushButton;

class frmPastConsultaion : public Form {
    Q_OBJECT
public:
    // The grid's columns; the visit number is the one a double click takes.
    enum Column { colBlank,
                  colIdNum,
                  colERNum,
                  colDate,
                  colService,
                  colDoctor };

    Ctl<QGroupBox> fraPast{this};
    Ctl<FlexGrid> mshflexPast{this};
    // "&Select" (0) and "&Cancel" (1): both only close the list.
    QPushButton* cmdOption(int Index) const;

    void mshflexPast_DblClick();
    void cmdOption_Click(int Index);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;

private:
    QList<QPointer<QPushButton>> m_options;
};
