#pragma once
// Diagnosis-code search and validation; it works on the connection that
// start-up hands it.
#include "components/registry.h"

class Connection;

class clsICDCodeSearch : public Component {
    Q_OBJECT
public:
    Connection* ActiveConnection = nullptr;
    // The diagnosis-code validation window; this workstation has none and
    // says so. The answer is whether a code was validated.
    bool ValidateICDCode();
};
