#pragma once
// A patient's requests, results, confinement periods and confinement
// results, returned as record sets. Each list is filled in by the screen
// that first needs it; until then they come back empty.
#include "components/registry.h"
#include "platform/db/recordset.h"

class PellagonComponent : public Component {
    Q_OBJECT
public:
    // Called by the program's shut-down before the object is released.
    void Class_Terminate() { m_terminated = true; }
    bool terminated() const { return m_terminated; }

private:
    bool m_terminated = false;
};

class clsRequest : public PellagonComponent {
    Q_OBJECT
public:
    // kind "4": the admission's vital-sign entries, oldest first.
    RecordSet GetRequests(const QString& connectionString, const QString& idNum, const QString& kind);
    static RecordSet VitalSigns(const QString& idNum);
};

class clsResults : public PellagonComponent {
    Q_OBJECT
public:
    RecordSet GetResults(const QString& connectionString, const QString& idNum, const QString& kind)
    {
        Q_UNUSED(connectionString); Q_UNUSED(idNum); Q_UNUSED(kind);
        return {};
    }
};

class clsConfinement : public PellagonComponent {
    Q_OBJECT
public:
    RecordSet GetConfinementPeriod(const QString& connectionString, const QString& hospNum)
    {
        Q_UNUSED(connectionString); Q_UNUSED(hospNum);
        return {};
    }
};

class clsConfinementResults : public PellagonComponent {
    Q_OBJECT
public:
    RecordSet GetConfinementResults(const QString& connectionString, const QString& idNum, const QString& kind)
    {
        Q_UNUSED(connectionString); Q_UNUSED(idNum); Q_UNUSED(kind);
        return {};
    }
};
