/*
 * Keeps one shared list of server functions, which openSqlite() registers on its connection.
 */
#include "platform/db/serverfunctions.h"

namespace {

std::deque<ServerFunction>& registry()
{
    // Built on first call, so static initializers elsewhere can already add().
    static std::deque<ServerFunction> r;
    return r;
}

} // namespace

namespace serverfunctions {

void add(ServerFunction function)
{
    registry().push_back(std::move(function));
}

const std::deque<ServerFunction>& all()
{
    return registry();
}

} // namespace serverfunctions
