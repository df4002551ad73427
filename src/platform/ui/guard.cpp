#include "platform/ui/guard.h"

#include "platform/ui/msgbox.h"

Q_LOGGING_CATEGORY(lcHandlers, "quillmere.handlers", QtWarningMsg)

namespace {

// The database's own words for the failures a user meets without any fault
// of the program, each with what happened and what to do. A refusal is of
// the user's own input or of what another workstation was doing: nothing
// for the IT department to mend.
struct KnownFailure {
    const char* serverText;
    const char* sentence; // nullptr: the description says it already
    bool refusal;
};

const KnownFailure kKnown[] = {
    {"numeric field overflow", "A number is larger than the database can keep, so this was not done. "
                               "Please check the amounts and quantities entered.",
     true},
    {"out of range for type", "A number is larger than the database can keep, so this was not done. "
                              "Please check the amounts and quantities entered.",
     true},
    {"date/time field value out of range", "A date entered is not a valid date, so this was not done. "
                                           "Please enter a date that exists.",
     true},
    {"invalid input syntax for type timestamp", "A date entered is not a valid date, so this was not done. "
                                                "Please enter a date that exists.",
     true},
    {"invalid input syntax for type date", "A date entered is not a valid date, so this was not done. "
                                           "Please enter a date that exists.",
     true},
    {"canceling statement due to statement timeout", "The database server did not answer in time, so this was not done. "
                                                     "Please try again in a moment.",
     false},
    {"canceling statement due to lock timeout", "Another workstation was changing the same records, so this was not done. "
                                                "Please try again in a moment.",
     true},
    {"database is locked", "Another workstation was writing to the database at the same moment, so this was not done. "
                           "Please try again in a moment.",
     true},
    // The program's own refusals of what was entered, in their own words.
    {"is not a valid date and cannot be saved", nullptr, true},
    {"is outside the years 1900 to 9999 and cannot be saved", nullptr, true},
    {"The text contains a NUL character and cannot be saved", nullptr, true},
    {"is too long: at most", nullptr, true},
    // The server's refusal of a right the user does not hold.
    {"Sorry, you don't have", nullptr, true},
};

const KnownFailure* knownFailure(const QString& description)
{
    for (const auto& k : kKnown)
        if (description.contains(QLatin1String(k.serverText), Qt::CaseInsensitive))
            return &k;
    return nullptr;
}

} // namespace

QString ExplainedFailure(const QString& description)
{
    const KnownFailure* k = knownFailure(description);
    if (!k || !k->sentence)
        return description;
    return QString::fromLatin1(k->sentence) + QStringLiteral("\r\n\r\nThe database said: ") + description;
}

// Whether the failure refuses what the user entered (a number too large, a
// date that does not exist) or what another workstation was doing (records
// it held): the user can act on it, and the common message then goes
// without "Please notify your IT department.", there being nothing to mend.
static bool isRefusal(const QString& description)
{
    const KnownFailure* k = knownFailure(description);
    return k && k->refusal;
}

void ShowCommonError(const QString& description)
{
    const QString itLine = isRefusal(description) ? QString() : QStringLiteral("\r\n\r\nPlease notify your IT department.");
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
