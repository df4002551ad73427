#pragma once
// The histopathology request entry of one client.
#include "components/registry.h"

class clsSorvenna : public ConnectedComponent {
    Q_OBJECT
};
