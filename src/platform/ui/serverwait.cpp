#include "platform/ui/serverwait.h"

#include "platform/ui/servernotice.h"

#include "platform/db/session.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

// What the window's thread tells the watchdog.
struct Watch {
    std::mutex lock;
    std::condition_variable changed;
    bool waiting = false; // a statement is out
    quint64 statement = 0; // counts the statements, so that one is told from the next
    Clock::time_point since;
    int delayMs = 3000;
    bool x11 = false;
    quint32 parentWindow = 0;
    std::function<void(bool)> observer;
    bool running = false;
};

Watch& watch()
{
    // Never destroyed: the watchdog may still be looking at it at exit.
    static Watch* w = new Watch;
    return *w;
}

// The waiting window, drawn on a display connection of the watchdog's own,
// since the window's thread is the one that is held.
class Notice {
public:
    Notice(bool x11, quint32 parent)
    {
        if (!x11)
            return;
        int screenNumber = 0;
        m_c = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_c)) {
            xcb_disconnect(m_c);
            m_c = nullptr;
            return;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        const xcb_screen_t* screen = it.data;
        const uint16_t width = 430;
        const uint16_t height = 64;
        m_window = xcb_generate_id(m_c);
        const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, int16_t((screen->width_in_pixels - width) / 2),
                          int16_t((screen->height_in_pixels - height) / 2), width, height, 1, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        const char title[] = "Quillmere";
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(std::strlen(title)),
                            title);
        if (parent)
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parent);
        m_font = xcb_generate_id(m_c);
        xcb_open_font(m_c, m_font, 5, "fixed");
        m_gc = xcb_generate_id(m_c);
        const uint32_t gc[] = {screen->black_pixel, screen->white_pixel, m_font};
        xcb_create_gc(m_c, m_gc, m_window, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT, gc);
        xcb_map_window(m_c, m_window);
        xcb_flush(m_c);
    }

    ~Notice()
    {
        if (!m_c)
            return;
        xcb_free_gc(m_c, m_gc);
        xcb_close_font(m_c, m_font);
        xcb_destroy_window(m_c, m_window);
        xcb_flush(m_c);
        xcb_disconnect(m_c);
    }
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;

    // Draws the text again whenever the display asks for it.
    void paint()
    {
        if (!m_c)
            return;
        bool exposed = false;
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
            exposed = exposed || (e->response_type & 0x7F) == XCB_EXPOSE;
            std::free(e);
        }
        if (!exposed)
            return;
        const char* lines[] = {"Waiting for the database server to answer...",
                               "The program goes on by itself as soon as it does."};
        int16_t y = 26;
        for (const char* line : lines) {
            xcb_image_text_8(m_c, uint8_t(std::strlen(line)), m_window, m_gc, 14, y, line);
            y += 20;
        }
        xcb_flush(m_c);
    }

private:
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window = 0;
    xcb_font_t m_font = 0;
    xcb_gcontext_t m_gc = 0;
};

void watchdog()
{
    Watch& w = watch();
    std::unique_lock<std::mutex> lock(w.lock);
    for (;;) {
        w.changed.wait(lock, [&w] { return w.waiting; });
        const quint64 statement = w.statement;
        const auto stillOut = [&w, statement] { return w.waiting && w.statement == statement; };
        if (w.changed.wait_until(lock, w.since + std::chrono::milliseconds(w.delayMs), [&] { return !stillOut(); }))
            continue; // back in time
        const std::function<void(bool)> observer = w.observer;
        const bool x11 = w.x11;
        const quint32 parent = w.parentWindow;
        lock.unlock();
        {
            Notice notice(x11, parent);
            if (observer)
                observer(true);
            lock.lock();
            while (stillOut()) {
                w.changed.wait_for(lock, std::chrono::milliseconds(50));
                lock.unlock();
                notice.paint();
                lock.lock();
            }
            lock.unlock();
        }
        if (observer)
            observer(false);
        lock.lock();
    }
}

bool gCursorBusy = false; // the window's thread only

// The display is told at once, not when the event loop would flush it: the
// event loop is exactly what does not run while the statement waits.
void flushDisplay()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (xcb_connection_t* c = x11->connection())
            xcb_flush(c);
}

// The failures under way when the outermost statement started: one more
// when it ends means it failed.
int gFailuresAtStart = 0;

void statementStarts()
{
    gFailuresAtStart = std::uncaught_exceptions();
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return; // the command-line programs have no window
    if (!gCursorBusy) {
        gCursorBusy = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        flushDisplay();
        // Back to the arrow when the window's thread returns to its event
        // loop: a handler's run of statements shows one busy spell.
        QTimer::singleShot(0, app, [] {
            if (gCursorBusy) {
                gCursorBusy = false;
                QGuiApplication::restoreOverrideCursor();
            }
        });
    }
    static const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    const QWidget* active = QApplication::activeWindow();
    const QWindow* handle = active ? active->windowHandle() : nullptr;
    Watch& w = watch();
    {
        std::lock_guard<std::mutex> lock(w.lock);
        w.waiting = true;
        ++w.statement;
        w.since = Clock::now();
        w.x11 = x11;
        w.parentWindow = handle ? quint32(handle->winId()) : 0;
        if (!w.running) {
            w.running = true;
            std::thread(watchdog).detach();
        }
    }
    w.changed.notify_all();
}

void statementEnds()
{
    // The server answered the program's own connection: a notice that it
    // could not be reached goes now, not at the next timer's tick.
    if (std::uncaught_exceptions() <= gFailuresAtStart)
        servernotice::answered(servernotice::Channel::Session);
    Watch& w = watch();
    {
        std::lock_guard<std::mutex> lock(w.lock);
        if (!w.waiting)
            return;
        w.waiting = false;
        ++w.statement;
    }
    w.changed.notify_all();
}

const bool gInstalled = [] {
    setServerWaitHooks(&statementStarts, &statementEnds);
    return true;
}();

} // namespace

namespace serverwait {

void setDelay(int ms)
{
    std::lock_guard<std::mutex> lock(watch().lock);
    watch().delayMs = qMax(0, ms);
}

void setObserver(std::function<void(bool shown)> observer)
{
    std::lock_guard<std::mutex> lock(watch().lock);
    watch().observer = std::move(observer);
}

} // namespace serverwait
