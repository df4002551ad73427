#pragma once
// The rows of a report's query as its layout reads them (internal to the
// engine): all at hand, or still on their way. A long report's main query is
// read on a connection of its own on a thread of its own, so that its first
// page is laid out from its first rows while the rest are read, and the
// program's connection is free for whatever the user does meanwhile.
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <chrono>
#include <memory>

namespace reports {

class Rows {
public:
    Rows();
    ~Rows();
    Rows(Rows&&) noexcept;
    Rows& operator=(Rows&&) noexcept;

    // Runs the query. `streamed`: read as the rows come, unless the
    // program's connection is inside a transaction, whose rows only it sees;
    // otherwise, and for every other query, read in full on db(). Throws
    // DbError when the query fails before its first row.
    static Rows query(const QString& sql, const QVariantList& values, bool streamed);

    const QStringList& names() const;
    // Whether the query has row `row`: waits for it, or for the end of the
    // read. Throws DbError when the read failed before reaching it (the rows
    // before it stay as they were read), and NotYet when the patience runs
    // out first.
    bool has(int row) const;
    // Every row: waits for the last.
    int count() const;
    // A row that has() found.
    const QVariant& value(int row, int column) const { return m_rows[row][column]; }

    // Thrown by has() once the patience set runs out before the row came.
    struct NotYet { };
    // How long has() waits for a row not read yet: until `deadline`, or for
    // as long as the row takes (time_point::max(), the default).
    void setPatience(std::chrono::steady_clock::time_point deadline);

private:
    class Feed;
    std::unique_ptr<Feed> m_feed; // the read under way; null once it has ended well
    mutable QStringList m_names;
    mutable QVector<QVector<QVariant>> m_rows; // those read so far
};

} // namespace reports
