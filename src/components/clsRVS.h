#pragma once
// The relative value scale code list.
#include "components/registry.h"

class clsRVS : public ConnectedComponent {
    Q_OBJECT
public:
    // Shows the code list; True when the user picked a code. The list comes
    // with the operation-record screens; until then nothing is picked.
    bool List() { return false; }
    QString SelectedCode;
    QString SelectedDescription;
};
