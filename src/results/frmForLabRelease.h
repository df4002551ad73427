#pragma once
// "Laboratory Result Release": results released to the station and not yet
// received; closes itself when none are left.
#include "results/labresultlist.h"

class frmForLabRelease : public LabResultListForm {
    Q_OBJECT
public:
    frmForLabRelease();
};
