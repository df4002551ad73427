#include "platform/ui/guard.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dbmessage.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"

#include <QMdiSubWindow>
#include <QPointer>

Q_LOGGING_CATEGORY(lcHandlers, "quillmere.handlers", QtWarningMsg)

QString ExplainedFailure(const QString& description)
{
    const QString shown = dbmessage::explain(description);
    if (shown != description)
        qCWarning(lcHandlers).noquote() << "the database said:" << description;
    return shown;
}

void ShowCommonError(const QString& description)
{
    // A refusal of what the user entered, or of what another workstation
    // was doing, leaves nothing for the IT department to mend.
    const QString itLine = dbmessage::isRefusal(description) ? QString() : QStringLiteral("\r\n\r\nPlease notify your IT department.");
    MsgBox(ExplainedFailure(description) + itLine, vbInformation, QStringLiteral("Notification"));
}

QString FailureDescription(const std::exception* e)
{
    return e ? QString::fromUtf8(e->what()) : QStringLiteral("Unknown error.");
}

void ReportFailure(const QString& description)
{
    qCWarning(lcHandlers).noquote() << "handler failed:" << description;
    ShowCommonError(description);
}

void LogDroppedFailure(const char* where, const std::exception* e)
{
    QString description;
    if (e) {
        description = FailureDescription(e);
    } else if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& caught) {
            description = FailureDescription(&caught);
        } catch (...) {
            description = FailureDescription(nullptr);
        }
    } else {
        description = FailureDescription(nullptr);
    }
    qCWarning(lcHandlers).noquote() << where << "failed:" << description;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

namespace {

// The windows that had a key or mouse press, the latest first.
QList<QPointer<Form>>& pressed()
{
    static QList<QPointer<Form>> forms;
    return forms;
}

// The loaded window a widget belongs to: the innermost one, so that a
// press inside an inner window counts for it, not for the main window.
Form* formOf(QWidget* w)
{
    const QList<Form*> forms = Forms::loaded();
    for (; w; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            w = sub->widget() ? sub->widget() : w;
        for (Form* f : forms)
            if (f->window() == w)
                return f;
    }
    return nullptr;
}

class PressWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::KeyPress) && watched->isWidgetType()) {
            if (Form* f = formOf(static_cast<QWidget*>(watched))) {
                QList<QPointer<Form>>& list = pressed();
                if (list.isEmpty() || list.first() != f) {
                    list.removeAll(f);
                    list.removeAll(nullptr);
                    list.prepend(f);
                    if (list.size() > 16)
                        list.removeLast();
                }
            }
        }
        return false;
    }
};

QList<const void*> postersNow()
{
    for (const QPointer<Form>& f : std::as_const(pressed()))
        if (f && f->isLoaded() && f->window()->isVisible())
            return {f.data()};
    QList<const void*> all;
    for (Form* f : Forms::loaded())
        all << f;
    return all;
}

} // namespace

void notePosterLoaded(Form* form)
{
    static const bool watching = [] {
        if (qApp)
            qApp->installEventFilter(new PressWatch);
        setPosterHook(&postersNow);
        return true;
    }();
    Q_UNUSED(watching);
    db().forgetDoubtOf(form);
}

void notePosterGone(Form* form)
{
    db().forgetDoubtOf(form);
}

bool PostInDoubt()
{
    return !db().doubtRefusal().isEmpty();
}

bool RefusePostInDoubt()
{
    const QString refused = db().doubtRefusal();
    if (refused.isEmpty())
        return false;
    ShowCommonError(refused);
    return true;
}
