#pragma once
// The discharge order's status as a write relies on it: read again inside
// the write's own transaction, and the words of a refusal when it is no
// longer what the window read at opening.
#include <QString>

#include <optional>

namespace dischargestatus {

// The status the order has now ("" for no order or none), read inside the
// caller's transaction; on PostgreSQL its row stays locked until that
// transaction ends, so no other workstation sends, processes or revokes it
// meanwhile (SQLite's writers already wait for one another).
QString locked(const QString& idNum);

// Why a write that the window allowed by the status it read (`seen`) is
// refused now that the order stands at `now`: a sentence of what happened
// and that nothing was changed; nothing when unchanged.
std::optional<QString> changed(const QString& seen, const QString& now);

} // namespace dischargestatus
