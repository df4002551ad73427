#pragma once
// The charge window: for now only its entry grid, which the shared look-ups read
// (department code in column 1, item code in column 2, line amount in column 6).
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

class frmCharge : public Form {
    Q_OBJECT
public:
    Ctl<FlexGrid> mshflexEntry{this};

protected:
    void buildControls(QWidget* window) override;
};
