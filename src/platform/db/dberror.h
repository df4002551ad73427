#pragma once
#include <QString>
#include <stdexcept>

// A failure of the database or of a stored procedure. The description is the
// text the common error message shows to the user: a sentence that says what
// happened and what to do, never the driver's own words. Those, when there
// are any, are the detail: written to the log, and read by code that must
// tell one kind of failure from another.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& description, int number = -1, const QString& detail = QString())
        : std::runtime_error(description.toStdString()), m_description(description), m_number(number), m_detail(detail)
    {
    }
    QString Description() const { return m_description; }
    int Number() const { return m_number; }
    // The driver's or the server's own words; empty for the program's own failures.
    QString Detail() const { return m_detail; }

private:
    QString m_description;
    int m_number;
    QString m_detail;
};

// A save whose COMMIT reached the server but whose answer was lost, and the
// server could not be asked afterwards whether it kept it. The save may be in
// the database: the window must not post it again until it is loaded afresh
// and shows what the database holds.
class CommitInDoubt : public DbError {
public:
    using DbError::DbError;
};

// A write refused because a save left in doubt stands in its way: the
// window that made it has not been loaded afresh, or the server cannot tell
// yet what became of it. Nothing was written.
class InDoubtRefusal : public DbError {
public:
    using DbError::DbError;
};

// A write refused because the log-in it would be made under has ended: its
// hours are over, the workstation's address changed, another connection took
// it over, or the server does not know it. Nothing was written; the user is
// asked for the same password again and presses the action once more.
class LogInEnded : public DbError {
public:
    using DbError::DbError;
};

// The SQLSTATE the server's functions refuse an action on an ended log-in
// with.
inline constexpr char kLogInEndedCode[] = "QM401";
