#pragma once
// The rows a write relies on, held until its transaction ends. On
// PostgreSQL they are locked (SELECT ... FOR UPDATE), so that another
// workstation's write of the same rows waits for this one and the status
// read next is the one that stands when this one commits; SQLite's writer
// already holds the whole database from the start of its transaction.
#include "platform/db/connection.h"

inline void lockRows(Connection& c, const QString& select, const QVariantList& params)
{
    if (c.engine() == Engine::PostgreSQL)
        c.open(select + QStringLiteral(" FOR UPDATE"), params);
}
