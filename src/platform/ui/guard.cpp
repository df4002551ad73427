#include "platform/ui/guard.h"

#include "platform/ui/msgbox.h"

Q_LOGGING_CATEGORY(lcHandlers, "quillmere.handlers", QtWarningMsg)

void ShowCommonError(const QString& description)
{
    MsgBox(description + QStringLiteral("\r\n\r\nPlease notify your IT department."), vbInformation,
           QStringLiteral("Notification"));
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
