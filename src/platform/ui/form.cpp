#include "platform/ui/form.h"

#include <QDialog>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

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

QPointer<QMdiArea>& mdiAreaSlot()
{
    static QPointer<QMdiArea> area;
    return area;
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
    if (modal == vbModal) {
        if (auto* dlg = qobject_cast<QDialog*>(m_window.data())) {
            ShowModal(dlg);
            return;
        }
        qWarning("Form::Show: %s cannot be shown modally: its window is not a QDialog",
                 qPrintable(objectName()));
    }
    QMdiArea* area = Forms::mdiArea();
    if (isMdiChild() && area) {
        if (!m_subWindow)
            m_subWindow = area->addSubWindow(m_window);
        m_window->show();
        m_subWindow->show();
        area->setActiveSubWindow(m_subWindow);
    } else {
        const bool wasVisible = m_window->isVisible();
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
    for (detail::ControlSlot* c : std::as_const(m_controls))
        c->reset();
    m_window = nullptr;
    m_subWindow = nullptr;
    // Hiding ends a modal ShowModal; the deletion waits for the event loop
    // because the caller may be one of the window's own handlers.
    top->hide();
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

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Close:
            if (!unload(true))
                event->ignore();
            return true;
        case QEvent::WindowActivate:
            Form_Activate();
            break;
        case QEvent::Resize:
            Form_Resize();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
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

void Forms::setMdiArea(QMdiArea* area)
{
    mdiAreaSlot() = area;
}

QMdiArea* Forms::mdiArea()
{
    return mdiAreaSlot();
}
