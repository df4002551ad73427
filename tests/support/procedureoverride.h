#pragma once
// Replaces a stored procedure for the length of a test; the real one comes
// back when the override goes out of scope.
//     ProcedureOverride failing("STATION..sp_X", [](Connection&, QVariantList&) -> RecordSet { throw DbError("down"); });
#include "platform/db/procedures.h"

class ProcedureOverride {
public:
    ProcedureOverride(const QString& name, ProcedureBody body)
    {
        const ProcedureInfo* info = procedures::find(name);
        Q_ASSERT(info);
        m_saved = *info;
        procedures::add(name, m_saved.parameters, std::move(body));
    }
    ~ProcedureOverride() { procedures::add(m_saved.name, m_saved.parameters, m_saved.body); }
    ProcedureOverride(const ProcedureOverride&) = delete;
    ProcedureOverride& operator=(const ProcedureOverride&) = delete;

private:
    ProcedureInfo m_saved;
};
