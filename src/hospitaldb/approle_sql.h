#pragma once
// What approle.cpp shares with the file of the owner's functions' SQL
// (approle_sql.cpp); nothing outside hospitaldb includes it.
#include <QStringList>

namespace hospitaldb {

// The owner's functions the workstations' role may call, by their
// signatures; every other one only the owner and the functions themselves.
const QStringList& applicationRoleFunctions();

} // namespace hospitaldb
