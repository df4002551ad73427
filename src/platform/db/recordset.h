#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlQuery;

// One value of a record. Null stays distinct from empty text: Value() of a
// Null is an invalid QVariant, of an empty text an empty QString.
class Field {
public:
    Field() = default;
    Field(QString name, QVariant value) : m_name(std::move(name)), m_value(std::move(value)) { }
    const QString& Name() const { return m_name; }
    const QVariant& Value() const { return m_value; }
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }
    // Text of the value; Null reads as "".
    QString toString() const;
    double toDouble() const;
    int toInt() const;
    qlonglong toLongLong() const;
    bool toBool() const;
    // A date-time column (either engine); an invalid QDateTime for Null or text that is no date.
    QDateTime toDateTime() const;
    operator QVariant() const { return m_value; }

private:
    QString m_name;
    QVariant m_value;
};

// A record set read in full on the client (a client-side cursor): the rows
// stay readable after the statement that produced them is gone.
class RecordSet {
public:
    RecordSet() = default;
    RecordSet(QStringList names, QVector<QVector<QVariant>> rows);
    // Reads every row of an executed query.
    static RecordSet fromQuery(QSqlQuery& query);
    // A value as both engines read it: text in the server's own date-time
    // form ("yyyy-MM-dd hh:mm:ss[.zzz]") is a date-time.
    static QVariant normalised(const QVariant& v);
    // A column's name as the statement spells it: PostgreSQL folds unquoted
    // names to lower case. code: the statement's code (sqltext::codeOnly),
    // where a word of quoted text or of a comment is not found.
    static QString spelledAsWritten(const QString& name, const QString& code);

    bool Eof() const { return m_pos >= m_rows.size(); }
    void MoveNext()
    {
        if (m_pos < m_rows.size())
            ++m_pos;
    }
    void MoveFirst() { m_pos = 0; }
    int RecordCount() const { return int(m_rows.size()); }
    int AbsolutePosition() const { return m_pos + 1; }
    void setAbsolutePosition(int onebased) { m_pos = onebased - 1; }

    // The current record's field by case-insensitive name or by ordinal;
    // an unknown name or a read past the end throws DbError.
    Field Fields(const QString& name) const;
    Field Fields(int ordinal) const;
    bool hasField(const QString& name) const { return m_index.contains(name.toLower()); }
    int FieldCount() const { return int(m_names.size()); }
    const QStringList& FieldNames() const { return m_names; }

    // Direct access for grids that show all rows at once.
    const QVariant& value(int row, int column) const { return m_rows.at(row).at(column); }
    const QVector<QVector<QVariant>>& rows() const { return m_rows; }

private:
    int columnOf(const QString& name) const;
    QStringList m_names;
    QHash<QString, int> m_index;
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
};
