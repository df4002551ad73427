#include "platform/ui/form.h"

#include "platform/ui/conventions.h"
#include "platform/ui/fit.h"
#include "platform/ui/guard.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace {

struct Entry {
    std::type_index type;
    Form* form;
};

QList<Entry>& registry()
{
    static QList<Entry> entries;
    return entries;
}

struct TypeEntry {
    std::type_index type;
    const char* mangledName;
    Form& (*instance)();
};

QList<TypeEntry>& typeList()
{
    static QList<TypeEntry> entries;
    return entries;
}

// The forms whose window is the active one now (as far as their activation
// has run). A form activates once each time its window becomes the active
// one, whichever of the ways that tell it comes first.
QSet<const Form*>& activeForms()
{
    static QSet<const Form*> forms;
    return forms;
}

// True, and the form counts as active from now on, when it was not.
bool becomesActive(const Form* form)
{
    if (activeForms().contains(form))
        return false;
    activeForms().insert(form);
    return true;
}

QPointer<QMdiArea>& mdiAreaSlot()
{
    static QPointer<QMdiArea> area;
    return area;
}

// Set on the button Escape presses.
const char* const kCancelButton = "_form_cancel";

// No button of a window is its default: a dialog would otherwise make the
// first of them the default, and a focused one too, so Enter in any box
// pressed it and the button looked as if it would be pressed.
void noDefaultButtons(QWidget* window)
{
    const auto buttons = window->findChildren<QPushButton*>();
    for (QPushButton* b : buttons) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

} // namespace

void fitInto(QWidget* w, const QRect& room)
{
    if (room.isEmpty())
        return;
    // The window manager's frame around a window; before the first show it
    // is not known yet: a title bar and a thin border are assumed.
    QSize frame(0, 0);
    if (w->isWindow()) {
        frame = w->frameGeometry().size() - w->size();
        if (frame.width() <= 0 && frame.height() <= 0) {
            const int border = 4;
            frame = QSize(2 * border, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w) + 2 * border);
        }
    }
    const QSize fits = room.size() - frame;
    if (w->width() > fits.width() || w->height() > fits.height())
        w->resize(w->size().boundedTo(fits).expandedTo(w->minimumSize()));
    QPoint at = w->isWindow() ? w->pos() : w->geometry().topLeft();
    if (room.contains(QRect(at, w->size() + frame)))
        return;
    at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() + 1 - w->width() - frame.width())));
    at.setY(qBound(room.top(), at.y(), qMax(room.top(), room.bottom() + 1 - w->height() - frame.height())));
    w->move(at);
}

namespace {

// Keeps a window that fills the work area (an inner window's frame, its
// parent) as large as the work area whose events it watches.
class WorkAreaFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* sub = static_cast<QMdiSubWindow*>(parent());
        if (event->type() == QEvent::Resize && !(sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
            const QSize room = static_cast<QWidget*>(watched)->size();
            if (!room.isEmpty())
                sub->setGeometry(QRect(QPoint(0, 0), room));
        }
        return false;
    }
};

// Sizes a window that is not shown yet to its natural size within the
// screen. One that the screen makes lower than its content scrolls down:
// it gets the scroll bar's width besides, so that the bar does not take
// the width its content needs and make it scroll sideways as well.
void openAtNaturalSize(QWidget* w)
{
    const QSize natural = naturalSize(w);
    w->resize(w->testAttribute(Qt::WA_Resized) ? w->size().expandedTo(natural) : natural);
    QScreen* screen = w->screen();
    if (!screen)
        return;
    fitInto(w, screen->availableGeometry());
    if (w->height() < natural.height() && w->findChild<QScrollArea*>()) {
        const int bar = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
        if (w->width() < natural.width() + bar) {
            w->resize(natural.width() + bar, w->height());
            fitInto(w, screen->availableGeometry());
        }
    }
}

// An inner window opens at its natural size: its layout's size hint, or the
// size its design gave it when that is larger, inside the work area. One
// whose content needs more than the work area opens maximized in it rather
// than smaller than its content; one that fills the work area by design
// takes all of it.
void openInWorkArea(QMdiSubWindow* sub, QMdiArea* area, bool fill)
{
    const QRect room(QPoint(0, 0), area->viewport()->size());
    if (fill) {
        // The work area may not have its size yet (the main window is
        // still being laid out), and changes it with the main window's.
        auto* follower = new WorkAreaFollower(sub);
        area->viewport()->installEventFilter(follower);
        if (!room.isEmpty())
            sub->setGeometry(room);
        return;
    }
    if (room.isEmpty())
        return;
    const QSize frame = sub->sizeHint() - sub->widget()->sizeHint();
    const QSize hint = (naturalSize(sub->widget()) + frame).expandedTo(sub->minimumSizeHint());
    if (hint.width() > room.width() || hint.height() > room.height()) {
        // Restored later (another window maximized in its place), it keeps
        // to the work area.
        sub->setGeometry(room);
        sub->showMaximized();
        return;
    }
    sub->resize(sub->size().expandedTo(hint).boundedTo(room.size()));
    fitInto(sub, room);
}

// "frmSearch" from the compiler's name of the class, namespaces dropped.
QString className(const char* mangled)
{
    QString name = QString::fromLatin1(mangled);
#if defined(__GNUG__)
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    if (status == 0 && demangled)
        name = QString::fromLatin1(demangled);
    std::free(demangled);
#endif
    const int colons = name.lastIndexOf(QLatin1String("::"));
    if (colons >= 0)
        name = name.mid(colons + 2);
    return name;
}

} // namespace

bool detail::noteFormType(std::type_index type, const char* mangledName, Form& (*instance)())
{
    // The library and a program linking it may each instantiate the note.
    for (const TypeEntry& e : std::as_const(typeList()))
        if (e.type == type)
            return true;
    typeList().append({type, mangledName, instance});
    return true;
}

// --- Form --------------------------------------------------------------------

Form::Form() = default;

Form::~Form()
{
    // The Ctl<> members are gone already; only the window is left to delete.
    if (m_window) {
        m_window->removeEventFilter(this);
        QWidget* top = m_subWindow ? static_cast<QWidget*>(m_subWindow.data()) : m_window.data();
        delete top;
    }
    activeForms().remove(this);
    notePosterGone(this);
    Forms::remove(this);
}

QWidget* Form::createWindow()
{
    return new QWidget;
}

void Form::buildControls(QWidget* window)
{
    Q_UNUSED(window);
}

void Form::Load()
{
    if (m_window)
        return;
    // Loaded afresh, the window shows what the database holds: a save of it
    // left in doubt no longer stands in the way of its posts.
    notePosterLoaded(this);
    installWidgetConventions();
    QWidget* w = createWindow();
    w->setObjectName(objectName());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->installEventFilter(this);
    m_window = w;
    buildControls(w);
    Form_Load();
}

void Form::Show(int modal)
{
    Load();
    if (!m_window) // Form_Load unloaded it again
        return;
    if (!m_window->isVisible())
        noDefaultButtons(m_window);
    if (modal == vbModal) {
        if (auto* dlg = qobject_cast<QDialog*>(m_window.data())) {
            // A dialog left to size itself would take at most two thirds
            // of the screen, cutting a large content that the screen has
            // room for.
            if (!dlg->isVisible())
                openAtNaturalSize(dlg);
            ShowModal(dlg);
            return;
        }
        qWarning("Form::Show: %s cannot be shown modally: its window is not a QDialog",
                 qPrintable(objectName()));
    }
    QMdiArea* area = Forms::mdiArea();
    if (isMdiChild() && area) {
        const bool added = !m_subWindow;
        if (added) {
            // Choosing another inner window, or opening one, activates it
            // inside the main window, which itself stays the active window.
            // The frame is made and heard before it is added: while the
            // main window is active, adding it activates it at once, and a
            // window heard only afterwards missed its first activation.
            auto* sub = new QMdiSubWindow;
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->setWidget(m_window);
            connect(area, &QMdiArea::subWindowActivated, sub, [this, sub](QMdiSubWindow* now) {
                if (now != sub)
                    activeForms().remove(this);
                else if (becomesActive(this))
                    Form_Activate();
            });
            m_subWindow = area->addSubWindow(sub);
        }
        m_window->show();
        m_subWindow->show();
        if (added)
            openInWorkArea(m_subWindow, area, fillsWorkArea());
        area->setActiveSubWindow(m_subWindow);
    } else {
        const bool wasVisible = m_window->isVisible();
        // Never smaller than what its layout needs, as far as the screen goes.
        if (!wasVisible)
            openAtNaturalSize(m_window);
        m_window->show();
        if (wasVisible) // bring an open window to the front
            m_window->raise();
        m_window->activateWindow();
    }
}

void Form::Hide()
{
    if (m_subWindow)
        m_subWindow->hide();
    if (m_window)
        m_window->hide();
}

bool Form::Unload()
{
    return unload(false);
}

bool Form::unload(bool fromUser)
{
    if (!m_window)
        return true;
    if (m_unloading) // "Unload Me" from inside Form_QueryUnload / Form_Unload
        return true;
    m_unloading = true;
    m_closedByUser = fromUser;
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (!cancel)
        Form_Unload(cancel);
    m_unloading = false;
    m_closedByUser = false;
    if (cancel)
        return false;
    destroyWindow();
    return true;
}

void Form::destroyWindow()
{
    if (!m_window)
        return;
    QWidget* top = m_subWindow ? static_cast<QWidget*>(m_subWindow.data()) : m_window.data();
    m_window->removeEventFilter(this);
    // Timers of the window must not fire into a form whose controls are gone.
    const auto timers = m_window->findChildren<QTimer*>();
    for (QTimer* t : timers)
        t->stop();
    // Hiding ends a modal ShowModal. It moves the focus out of the window,
    // and what handles the focus leaving (a cell editor committing its
    // text) still finds the controls; an unload asked for meanwhile is
    // the one under way.
    const bool wasUnloading = m_unloading;
    m_unloading = true;
    top->hide();
    m_unloading = wasUnloading;
    for (detail::ControlSlot* c : std::as_const(m_controls))
        c->reset();
    m_window = nullptr;
    m_subWindow = nullptr;
    activeForms().remove(this);
    // The deletion waits for the event loop because the caller may be one of
    // the window's own handlers.
    top->deleteLater();
}

QString Form::Caption() const
{
    return m_window ? m_window->windowTitle() : QString();
}

void Form::setCaption(const QString& caption)
{
    Load();
    if (m_window)
        m_window->setWindowTitle(caption);
}

void Form::markCancelButton(QAbstractButton* button)
{
    if (button)
        button->setProperty(kCancelButton, true);
}

void Form::escapePressed()
{
    if (!m_window)
        return;
    const auto buttons = m_window->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        if (b->property(kCancelButton).toBool() && b->isVisible() && b->isEnabled()) {
            b->click();
            return;
        }
    }
}

bool Form::windowKey(QKeyEvent* key)
{
    // A dialog closes itself on Escape and presses its default button on
    // Enter; neither is this program's way.
    if (key->matches(QKeySequence::Cancel)) {
        if (!key->isAutoRepeat())
            escapePressed();
        return true;
    }
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (windowKey(static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::Close:
            if (!unload(true))
                event->ignore();
            return true;
        case QEvent::WindowActivate:
            // The main window coming back activates only the inner window
            // that is active in it, not every one it holds.
            if ((!m_subWindow || (m_subWindow->mdiArea() && m_subWindow->mdiArea()->currentSubWindow() == m_subWindow))
                && becomesActive(this))
                Form_Activate();
            break;
        case QEvent::WindowDeactivate:
            activeForms().remove(this);
            break;
        case QEvent::Resize:
            Form_Resize();
            break;
        case QEvent::LayoutRequest:
            // Measured once the layout has taken in what changed.
            if (m_window->isVisible() && !m_growPending) {
                m_growPending = true;
                QMetaObject::invokeMethod(
                    this, [this] { growToContent(); }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Form::growToContent()
{
    m_growPending = false;
    if (!m_window || !m_window->isVisible())
        return;
    QWidget* top = m_subWindow ? static_cast<QWidget*>(m_subWindow.data()) : m_window.data();
    if (top->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    QSize natural = naturalSize(m_window);
    QRect room;
    if (m_subWindow) {
        QMdiArea* area = m_subWindow->mdiArea();
        if (!area)
            return;
        natural += m_subWindow->size() - m_window->size();
        room = QRect(QPoint(0, 0), area->viewport()->size());
    } else if (QScreen* screen = m_window->screen()) {
        room = screen->availableGeometry();
    }
    if (room.isEmpty())
        return;
    // Only ever larger: a window its content already fits stays as it is.
    const QSize grown = top->size().expandedTo(natural.boundedTo(room.size()));
    if (grown == top->size())
        return;
    top->resize(grown);
    fitInto(top, room);
}

// --- Forms -------------------------------------------------------------------

Form* Forms::find(std::type_index type)
{
    for (const Entry& e : std::as_const(registry()))
        if (e.type == type)
            return e.form;
    return nullptr;
}

void Forms::add(std::type_index type, Form* form, const char* mangledName)
{
    if (form->objectName().isEmpty())
        form->setObjectName(className(mangledName));
    registry().append({type, form});
}

void Forms::remove(Form* form)
{
    auto& entries = registry();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).form == form) {
            entries.removeAt(i);
            return;
        }
    }
}

bool Forms::unloadAll()
{
    bool all = true;
    const QList<Form*> forms = loaded();
    for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
        // A form's Form_Unload may have destroyed another one already.
        bool stillRegistered = false;
        for (const Entry& e : std::as_const(registry()))
            stillRegistered = stillRegistered || e.form == *it;
        if (stillRegistered && !(*it)->Unload())
            all = false;
    }
    return all;
}

void Forms::destroyAll()
{
    while (!registry().isEmpty())
        delete registry().last().form; // ~Form removes the entry
}

QList<Form*> Forms::loaded()
{
    QList<Form*> out;
    for (const Entry& e : std::as_const(registry()))
        if (e.form->isLoaded())
            out << e.form;
    return out;
}

QList<Forms::Type> Forms::types()
{
    QList<Type> out;
    for (const TypeEntry& e : std::as_const(typeList()))
        out.append({className(e.mangledName), e.instance});
    std::sort(out.begin(), out.end(), [](const Type& a, const Type& b) { return a.name < b.name; });
    return out;
}

void Forms::setMdiArea(QMdiArea* area)
{
    mdiAreaSlot() = area;
}

QMdiArea* Forms::mdiArea()
{
    return mdiAreaSlot();
}
