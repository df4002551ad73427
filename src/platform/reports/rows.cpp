#include "platform/reports/rows.h"

#include "platform/db/connection.h"
#include "platform/db/session.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

namespace reports {

// The reading thread and the layout share this much: the rows read and not
// yet taken, how the read ended, and the way to stop it.
class Rows::Feed {
public:
    Feed(const QString& spec, const QString& sql, const QVariantList& values)
    {
        m_thread = std::thread([this, spec, sql, values] { read(spec, sql, values); });
    }

    ~Feed()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_stop = true;
        if (m_cancel)
            m_cancel->cancel();
        // A server that answers not even the cancel: its link is cut, so
        // that the statement fails at once instead of holding the window.
        if (!m_arrived.wait_for(lock, std::chrono::seconds(1), [this] { return m_ended; }) && m_cancel)
            m_cancel->cutOff();
        lock.unlock();
        m_thread.join();
    }

    // Moves the rows read since the last call into `rows` until it holds
    // `row` or the read has ended: false for a row past the last.
    bool fetch(QVector<QVector<QVariant>>& rows, QStringList& names, int row)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        const auto ready = [this] { return !m_pending.isEmpty() || m_ended; };
        while (rows.size() <= row) {
            if (m_patience == std::chrono::steady_clock::time_point::max())
                m_arrived.wait(lock, ready);
            else if (!m_arrived.wait_until(lock, m_patience, ready))
                throw NotYet{};
            names = m_names;
            if (m_pending.isEmpty()) {
                if (m_failure)
                    std::rethrow_exception(m_failure);
                return false;
            }
            rows.append(std::move(m_pending));
            m_pending.clear();
        }
        return true;
    }

    void setPatience(std::chrono::steady_clock::time_point deadline)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_patience = deadline;
    }

private:
    // On the reading thread: a connection opened there, since a connection
    // belongs to the thread that opened it, and closed there.
    void read(const QString& spec, const QString& sql, const QVariantList& values)
    {
        static std::atomic<int> readers{0};
        std::exception_ptr failure;
        QStringList names;
        {
            Connection c(QStringLiteral("quillmere-report-%1").arg(++readers));
            c.setReadOnly(true);
            try {
                c.connect(spec);
                bool stopped;
                {
                    std::lock_guard<std::mutex> lock(m_lock);
                    m_cancel = std::make_shared<StatementCancel>(c);
                    stopped = m_stop;
                }
                if (!stopped)
                    names = c.forEachRow(sql, values, [this](const QStringList& columns, const QVector<QVariant>& row) {
                        std::lock_guard<std::mutex> lock(m_lock);
                        if (m_stop)
                            return false;
                        if (m_names.isEmpty())
                            m_names = columns;
                        m_pending.append(row);
                        m_arrived.notify_all();
                        return true;
                    });
            } catch (...) {
                failure = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_cancel)
                m_cancel->disarm();
            m_cancel.reset();
        }
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_names.isEmpty())
            m_names = names;
        m_failure = failure;
        m_ended = true;
        m_arrived.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_arrived;
    QStringList m_names;
    QVector<QVector<QVariant>> m_pending;
    bool m_ended = false;
    std::exception_ptr m_failure;
    bool m_stop = false;
    std::shared_ptr<StatementCancel> m_cancel; // while the connection is open
    std::chrono::steady_clock::time_point m_patience = std::chrono::steady_clock::time_point::max();
    std::thread m_thread;
};

Rows::Rows() = default;
Rows::~Rows() = default;
Rows::Rows(Rows&&) noexcept = default;
Rows& Rows::operator=(Rows&&) noexcept = default;

Rows Rows::query(const QString& sql, const QVariantList& values, bool streamed)
{
    Rows rows;
    Connection& c = db();
    if (streamed && c.isOpen() && c.transactionDepth() == 0 && !c.spec().isEmpty()) {
        rows.m_feed = std::make_unique<Feed>(c.spec(), sql, values);
        // The columns come with the first row; a query that fails fails here.
        rows.has(0);
        return rows;
    }
    const RecordSet all = c.open(sql, values);
    rows.m_names = all.FieldNames();
    rows.m_rows = all.rows();
    return rows;
}

const QStringList& Rows::names() const { return m_names; }

bool Rows::has(int row) const
{
    if (row < m_rows.size())
        return true;
    if (!m_feed)
        return false;
    return m_feed->fetch(m_rows, m_names, row);
}

int Rows::count() const
{
    has(std::numeric_limits<int>::max());
    return int(m_rows.size());
}

void Rows::setPatience(std::chrono::steady_clock::time_point deadline)
{
    if (m_feed)
        m_feed->setPatience(deadline);
}

} // namespace reports
