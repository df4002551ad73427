#pragma once
// Code pickers for doctors, diets, services, stations, dosages, examinations
// and other revenue items. The pickers grow with the screens that use them;
// until then SearchListing finds nothing.
#include "components/registry.h"

class Connection;

class clsCodeSearch : public Component {
    Q_OBJECT
public:
    QString MTS_Server;
    bool SearchMode = false;
    Connection* connection = nullptr;   // the design's Connection property
    QString CompanyName;
    bool AffiliatedOnly = false;
    QString OtherSectionID;

    void Initialize_Classes() { m_initialised = true; }
    bool initialised() const { return m_initialised; }
    void setConnection(Connection& c) { connection = &c; }

    // Shows the picker of a kind (1 doctors, 6 diets, 9 services, ...) for a
    // search text; True when the user picked an entry.
    bool SearchListing(const QString& searchText, int kind)
    {
        Q_UNUSED(searchText);
        Q_UNUSED(kind);
        return false;
    }

private:
    bool m_initialised = false;
};
