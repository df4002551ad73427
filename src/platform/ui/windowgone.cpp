/*
 * Runs a callback once when the X server reports that a widget's native window was destroyed.
 * watchWindowGone hooks a filter into the application's native events, and the filter queues the
 * callback on the event loop.
 */
#include "platform/ui/windowgone.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstring>

namespace {

// The X11 DestroyNotify event as the X protocol lays it out.
constexpr std::uint8_t kDestroyNotify = 17;
struct DestroyNotify {
    std::uint8_t responseType;
    std::uint8_t pad;
    std::uint16_t sequence;
    std::uint32_t event;
    std::uint32_t window;
};

class WindowGoneFilter : public QAbstractNativeEventFilter {
public:
    // winId() creates the native window if there is none yet; the id is read only here.
    WindowGoneFilter(QWidget* window, std::function<void()> gone)
        : m_id(std::uint32_t(window->winId())), m_gone(std::move(gone))
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (m_fired || eventType != "xcb_generic_event_t" || !message)
            return false;
        DestroyNotify e;
        std::memcpy(&e, message, sizeof e);
        // The top bit marks an event sent by another client, so 145 (0x91) matches as 17 too.
        if ((e.responseType & 0x7f) != kDestroyNotify || e.window != m_id)
            return false;
        m_fired = true;
        // Not from inside the platform's event handling: the callback may
        // close windows and end the program.
        QTimer::singleShot(0, qApp, [gone = m_gone] { gone(); });
        return false;
    }

private:
    std::uint32_t m_id;
    std::function<void()> m_gone;
    bool m_fired = false;
};

} // namespace

void watchWindowGone(QWidget* window, std::function<void()> gone)
{
    // On other platforms the callback never runs.
    if (!window || !qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* filter = new WindowGoneFilter(window, std::move(gone));
    qApp->installNativeEventFilter(filter);
    // The filter is no QObject, so the widget's end must remove and free it.
    QObject::connect(window, &QObject::destroyed, qApp, [filter] {
        qApp->removeNativeEventFilter(filter);
        delete filter;
    });
}
