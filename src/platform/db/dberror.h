#pragma once
#include <QString>
#include <stdexcept>

// A failure of the database or of a stored procedure. The description is the
// text the common error message shows to the user.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& description, int number = -1)
        : std::runtime_error(description.toStdString()), m_description(description), m_number(number) { }
    QString Description() const { return m_description; }
    int Number() const { return m_number; }

private:
    QString m_description;
    int m_number;
};
