#pragma once
// The coded examination request dialog: for now only the two grids the
// profile checks are given.
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

class frmRequest : public Form {
    Q_OBJECT
public:
    Ctl<FlexGrid> mshflexEntry{this};       // examination code in column 1
    Ctl<FlexGrid> mshflexProfileList{this}; // ExamID, ExamName, ProfileID, ProfileName

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
};
