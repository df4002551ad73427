#include "platform/db/dbmessage.h"
#include "platform/db/dberror.h"

#include <QRegularExpression>
#include <QStringList>

namespace dbmessage {
namespace {

// The driver's and the server's words for the failures a user meets, each
// with what happened and what to do. A refusal is of the user's own input
// or of what another workstation was doing, or a lost connection that the
// user simply tries again after: nothing for the IT department to mend.
struct Known {
    const char* driverText;
    const char* sentence; // nullptr: the text is the program's own sentence already
    bool refusal;
    // The words alone tell the driver's text from the program's own
    // sentences ("does not exist" does not: "Doctor code does not exist.").
    bool distinctive = true;
};

const char kNumber[] = "A number is larger than the database can keep, so this was not done. "
                       "Please check the amounts and quantities entered.";
const char kDate[] = "A date entered is not a valid date, so this was not done. Please enter a date that exists.";
const char kLost[] = "The connection to the database was lost, so this was not done. Please try again in a moment.";
// The words of the refusal of a server with no free connection
// (connectionchecks.cpp).
const char kFull[] = "has no free connection";
const char kBusy[] = "Another workstation was changing the same records at the same moment, so this was not done. "
                     "Please try again in a moment.";

const Known kKnown[] = {
    // For the administrator: the session asked for the setting when it
    // connected, and something between (a pooler) or the server dropped it.
    {"with standard_conforming_strings off", "The database server reads this program's statements with the setting "
                                             "standard_conforming_strings off, where they would not mean what they say, so "
                                             "nothing is done on it. Please ask your IT department: the program's connections "
                                             "need standard_conforming_strings on (the program asks for it when it connects; "
                                             "a connection pooler must pass that on).",
     false},
    {"in a client_encoding other than UTF8", "The database server reads this program's statements in another character encoding "
                                             "than UTF8, where they would not mean what they say, so nothing is done on it. "
                                             "Please ask your IT department: the program's connections need client_encoding UTF8 "
                                             "(the program asks for it when it connects).",
     false},
    {"date/time field value out of range", kDate, true},
    {"date out of range", kDate, true},
    {"invalid input syntax for type timestamp", kDate, true},
    {"invalid input syntax for type date", kDate, true},
    {"numeric field overflow", kNumber, true},
    {"out of range for type", kNumber, true},
    {"integer out of range", kNumber, true},
    {"bigint out of range", kNumber, true},
    {"canceling statement due to statement timeout", "The database server did not answer in time, so this was not done. "
                                                     "Please try again in a moment.",
     false},
    {"canceling statement due to lock timeout", "Another workstation was changing the same records, so this was not done. "
                                                "Please try again in a moment.",
     true},
    {"database is locked", "Another workstation was writing to the database at the same moment, so this was not done. "
                           "Please try again in a moment.",
     true},
    {"deadlock detected", kBusy, true},
    {"could not serialize access", kBusy, true},
    {"read-only transaction", "The database can only be read at the moment, so nothing was saved. "
                              "Please ask your IT department when it can be written again.",
     false},
    {"readonly database", "The database can only be read at the moment, so nothing was saved. "
                          "Please ask your IT department when it can be written again.",
     false},
    {"permission denied", "The database refused this workstation the change (permission denied), so this was not done. "
                          "Please ask your IT department to check the workstation's rights.",
     false, false},
    {"duplicate key value", "The record is in the database already, so it was not saved a second time. "
                            "Please open the window again to see what was saved.",
     false},
    {"UNIQUE constraint failed", "The record is in the database already, so it was not saved a second time. "
                                 "Please open the window again to see what was saved.",
     false},
    {"violates foreign key constraint", "The record refers to another one that is not in the database, or is still referred to, "
                                        "so this was not done. Please open the window again and check the entries.",
     false},
    {"FOREIGN KEY constraint failed", "The record refers to another one that is not in the database, or is still referred to, "
                                      "so this was not done. Please open the window again and check the entries.",
     false},
    {"violates not-null constraint", "A value the database needs was not given, so this was not done. Please check the entries.", false},
    {"NOT NULL constraint failed", "A value the database needs was not given, so this was not done. Please check the entries.", false},
    {"server closed the connection", kLost, true},
    {"no connection to the server", kLost, true},
    {"terminating connection", kLost, true},
    {"could not receive data from server", kLost, true},
    {"could not send data to server", kLost, true},
    {"does not exist", "Something the program needs does not exist in the database, so this was not done.", false, false},
    {"no such table", "Something the program needs does not exist in the database, so this was not done.", false},
    {"no such column", "Something the program needs does not exist in the database, so this was not done.", false},
    {"no such function", "Something the program needs does not exist in the database, so this was not done.", false},
    // The program's own refusals of what was entered, in their own words.
    {"is not a valid date and cannot be saved", nullptr, true, false},
    {"is outside the years 1900 to 9999 and cannot be saved", nullptr, true, false},
    {"The text contains a NUL character and cannot be saved", nullptr, true, false},
    {"is too long: at most", nullptr, true, false},
    // ... and of a file the user chose that the program may not write.
    {"it is the hospital's database. Please choose another file.", nullptr, true, false},
    // The connection's own sentences for a save the connection's loss ended,
    // or one whose outcome is not known yet: the user tries again, or opens
    // the window again, and nothing is broken.
    {"the change was not saved. Please try again.", nullptr, true, false},
    {"the database did not keep the save: nothing was saved. Please try again.", nullptr, true, false},
    {"cannot be known yet whether the save reached the database", nullptr, true, false},
    {"cannot be known yet whether the last save of this window reached the database", nullptr, true, false},
    {"cannot be known yet whether an earlier save reached the database", nullptr, true, false},
    {"it cannot be known whether this was done. Please check before doing it again.", nullptr, true, false},
    {"while logging in, so nobody was logged in. Please log in again.", nullptr, true, false},
    // The server's refusal of a right the user does not hold.
    {"Sorry, you don't have", nullptr, true, false},
    // An item another workstation credited first: the credit memo refuses it.
    {"has nothing left to credit", nullptr, true, false},
    // The server's refusal of a password check while guesses are slowed, or
    // while another check of the same user holds its count: the user waits
    // and tries again.
    {"Too many failed attempts. Please wait", nullptr, true, false},
    {"Another check of the same user ID is under way", nullptr, true, false},
    // A database file another program holds locked: the user waits, or
    // closes the other program, and tries again.
    {"is held by another program at the moment, so it cannot be opened now", nullptr, true, false},
};

const char kOther[] = "The database could not carry this out, so it was not done. Please try again in a moment.";

const Known* known(const QString& text)
{
    for (const auto& k : kKnown)
        if (text.contains(QLatin1String(k.driverText), Qt::CaseInsensitive))
            return &k;
    return nullptr;
}

// The server's first line without its severity ("ERROR:  ..."), its
// CONTEXT, DETAIL and HINT, and the driver's "(SQLSTATE)" after them.
QString firstLine(const QString& text)
{
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC):\\s*"));
    static const QRegularExpression code(QStringLiteral("\\s*\\([0-9A-Z]{5}\\)\\s*$"));
    QString line = text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    line.remove(severity);
    line.remove(code);
    return line.trimmed();
}

} // namespace

bool isDriverText(const QString& text)
{
    static const QRegularExpression serverWords(
        QStringLiteral("(^|\\n)\\s*(ERROR|FATAL|PANIC|CONTEXT|DETAIL|HINT|LINE \\d+):|PL/pgSQL function|\\([0-9A-Z]{5}\\)\\s*$"));
    return text.contains(serverWords);
}

QString forUser(const QString& driverText, const QString& code)
{
    // The database's own functions raise their refusals in the user's words.
    if (code == QLatin1String("P0001") || code == QLatin1String(kLogInEndedCode)) {
        const QString line = firstLine(driverText);
        if (!line.isEmpty())
            return line;
    }
    if (const Known* k = known(driverText))
        return k->sentence ? QString::fromLatin1(k->sentence) : firstLine(driverText);
    // Not recognised: what happened and what to do, the words to the log.
    return QString::fromLatin1(kOther);
}

QString explain(const QString& text)
{
    if (isDriverText(text)) {
        static const QRegularExpression trailingCode(QStringLiteral("\\(([0-9A-Z]{5})\\)\\s*$"));
        const QRegularExpressionMatch m = trailingCode.match(text);
        return forUser(text, m.hasMatch() ? m.captured(1) : QString());
    }
    const Known* k = known(text);
    if (k && k->distinctive && k->sentence)
        return QString::fromLatin1(k->sentence);
    return text;
}

bool isRefusal(const QString& text)
{
    for (const auto& k : kKnown)
        if (k.refusal && (text.contains(QLatin1String(k.driverText), Qt::CaseInsensitive) || (k.sentence && text.contains(QLatin1String(k.sentence)))))
            return true;
    return false;
}

bool isServerFull(const QString& text) { return text.contains(QLatin1String(kFull), Qt::CaseInsensitive); }

bool isOutage(const QString& text)
{
    // The driver's words and the connection's own sentences alike.
    static const char* const kOutage[] = {
        "server closed the connection",
        "no connection to the server",
        "terminating connection",
        "could not receive data from server",
        "could not send data to server",
        "canceling statement due to statement timeout",
        kLost,
        "The connection to the database was lost",
        kFull,
        "cannot be reached.",
        "did not answer",
    };
    for (const char* words : kOutage)
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace dbmessage
