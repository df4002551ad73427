#include "platform/ui/lockkeys.h"

#include <QGuiApplication>

#include <cstdlib>

#include <xcb/xcb.h>

namespace {

std::function<LockKeys()>& source()
{
    static std::function<LockKeys()> s;
    return s;
}

// The modifier state the server reports with the pointer: Caps Lock is the
// Lock modifier and Num Lock, on every usual keyboard map, the second one.
LockKeys fromServer()
{
    LockKeys keys;
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return keys;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
    if (!screen.rem)
        return keys;
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, screen.data->root), nullptr);
    if (!reply)
        return keys;
    keys.caps = reply->mask & XCB_MOD_MASK_LOCK;
    keys.num = reply->mask & XCB_MOD_MASK_2;
    std::free(reply);
#endif
    return keys;
}

} // namespace

LockKeys Read_LockKeys()
{
    return source() ? source()() : fromServer();
}

void Set_LockKeysSource(std::function<LockKeys()> s)
{
    source() = std::move(s);
}
