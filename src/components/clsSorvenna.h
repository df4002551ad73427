#pragma once
// The histopathology request entry of one client.
#include "components/registry.h"

class clsSorvenna : public ConnectedComponent {
    Q_OBJECT
public:
    // Shows the request form for the admission; this workstation has none
    // and says so.
    void showform(const QString& idNum, bool flag, const QString& userName);
};
