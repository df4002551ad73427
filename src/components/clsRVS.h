#pragma once
// The relative value scale code list: the insurer's scale, searched by code
// or description; the chosen code, its description and its points stay in
// the members until the next choice.
//
//     gRVS->List();                        // the user picks (or closes)
//     txtPhicCode->setText(gRVS->RVSCode);
#include "components/registry.h"

#include <QString>

class clsRVS : public ConnectedComponent {
    Q_OBJECT
public:
    // Shows the list modally; True when the user picked a code. Closing the
    // list without a choice leaves the members as they were.
    bool List();
    // The last code chosen, its description and its relative value units.
    QString RVSCode;
    QString RVSDescription;
    QString RVSPoints;
    // The search text the list opens with; kept from one use to the next.
    QString SearchText;
};
