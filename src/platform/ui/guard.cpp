#include "platform/ui/guard.h"

#include "platform/db/dberror.h"
#include "platform/db/dbmessage.h"
#include "platform/ui/msgbox.h"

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

void InDoubtLatch::note(const std::exception& e)
{
    if (dynamic_cast<const CommitInDoubt*>(&e))
        m_set = true;
}

bool InDoubtLatch::refuses() const
{
    if (!m_set)
        return false;
    MsgBox(QStringLiteral("It cannot be known yet whether the last save of this window reached the database, so nothing "
                          "more is posted from it. Please close the window, open it again and check what was saved."),
           vbExclamation, QStringLiteral("Notification"));
    return true;
}
