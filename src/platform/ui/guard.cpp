#include "platform/ui/guard.h"

#include "platform/ui/msgbox.h"

Q_LOGGING_CATEGORY(lcHandlers, "quillmere.handlers", QtWarningMsg)

QString ExplainedFailure(const QString& description)
{
    // The database's own words for the failures a user meets without any
    // fault of the program, each with what happened and what to do.
    static const struct {
        const char* serverText;
        const char* sentence;
    } known[] = {
        {"numeric field overflow", "A number is larger than the database can keep, so this was not done. "
                                   "Please check the amounts and quantities entered."},
        {"out of range for type", "A number is larger than the database can keep, so this was not done. "
                                  "Please check the amounts and quantities entered."},
        {"canceling statement due to statement timeout", "The database server did not answer in time, so this was not done. "
                                                         "Please try again in a moment."},
        {"canceling statement due to lock timeout", "Another workstation was changing the same records, so this was not done. "
                                                    "Please try again in a moment."},
        {"database is locked", "Another workstation was writing to the database at the same moment, so this was not done. "
                               "Please try again in a moment."},
    };
    for (const auto& k : known)
        if (description.contains(QLatin1String(k.serverText), Qt::CaseInsensitive))
            return QString::fromLatin1(k.sentence) + QStringLiteral("\r\n\r\nThe database said: ") + description;
    return description;
}

void ShowCommonError(const QString& description)
{
    MsgBox(ExplainedFailure(description) + QStringLiteral("\r\n\r\nPlease notify your IT department."), vbInformation,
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
