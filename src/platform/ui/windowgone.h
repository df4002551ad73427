#pragma once
// Notices when the windowing system destroys a top-level window behind the
// program's back (a tool or a session that destroys the window instead of
// asking it to close). Qt sends no close event then: the widget believes it
// is still shown while the screen shows nothing, and a program whose main
// window went that way would run on with no window at all.
//
//     watchWindowGone(mainWindow, [] { form<mdiORMenu>().Unload(); });
//
// The callback runs once, from the event loop, after the window is gone.
// Only the X11 platform reports such a destruction; elsewhere this does
// nothing.
#include <functional>

class QWidget;

void watchWindowGone(QWidget* window, std::function<void()> gone);
