#pragma once
// Another workstation's room transfer at the moments a save of this one is
// most exposed to it (PostgreSQL):
//
//     TransferUnderWay ward(idNum, "302");      // begun, the patient's row
//     ward.start();                             // updated, not committed yet
//     ... press Save ...                        // the check waits, then sees 302
//     ward.finish();                            // fails unless the save waited
//
//     TransferWhileCommitHeld ward(idNum, "302"); // db() now goes through a forwarder
//     ... press Save ...                          // its COMMIT is held on the wire
//     ward.finish();                              // while the ward transfers
//     QVERIFY(ward.waitedForTheSave());
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "support/delayproxy.h"
#include "support/loopback.h"
#include "support/procedureoverride.h"
#include "support/testdb.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace roomtransferwhile {

// The ward's transfer as its transfer window posts it.
inline void transfer(Connection& c, const QString& idNum, const QString& room)
{
    c.call(QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer"),
           {idNum, room, QDateTime::currentDateTime(), QStringLiteral("SUPER01"), 6500, QStringLiteral("0")});
}

// Another workstation's transaction under way: on a thread of its own it
// opens a transaction on a connection named `name`, does `work` in it and
// commits once the program's session (db()'s when this is made) is seen on
// the server waiting for one of its locks, or after kPatienceMs when it
// never is: the save then waited for it whatever the timing. start()
// returns once the work is done and not yet committed; finish() waits for
// the commit and fails the test when the other workstation failed or the
// save never waited for it.
class UnderWay {
public:
    static constexpr int kPatienceMs = 5000;
    UnderWay(QString name, std::function<void(Connection&)> work)
        : m_name(std::move(name)), m_work(std::move(work)), m_save(db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong())
    { }
    UnderWay(const UnderWay&) = delete;
    UnderWay& operator=(const UnderWay&) = delete;
    ~UnderWay()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    void start()
    {
        m_thread = std::thread([this] {
            try {
                Connection c(m_name);
                c.connect(testdb::spec());
                const qlonglong mine = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
                Connection watch(m_name + QStringLiteral("watch"));
                watch.connect(testdb::spec());
                c.BeginTrans();
                m_work(c);
                m_started = true;
                QDeadlineTimer patience(kPatienceMs);
                while (!patience.hasExpired()) {
                    if (watch.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND wait_event_type = 'Lock' "
                                                    "AND ? = ANY(pg_blocking_pids(pid))"),
                                     {m_save, mine})
                            .toInt()
                        > 0) {
                        m_waited = true;
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                watch.close();
                c.CommitTrans();
                c.close();
            } catch (const std::exception& e) {
                m_failure = QString::fromUtf8(e.what());
                m_started = true;
            }
        });
        while (!m_started)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    void finish()
    {
        if (m_thread.joinable())
            m_thread.join();
        QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
        QVERIFY2(m_waited.load(), qPrintable(QStringLiteral("the save's session never waited for a lock of %1's transaction").arg(m_name)));
    }

private:
    QString m_name;
    std::function<void(Connection&)> m_work;
    qlonglong m_save; // the program's session on the server
    std::thread m_thread;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_waited{false};
    QString m_failure;
};

// A transfer under way: the patient's row updated, committed once the save
// waits for it.
class TransferUnderWay : public UnderWay {
public:
    TransferUnderWay(const QString& idNum, const QString& room)
        : UnderWay(QStringLiteral("wardunderway"), [idNum, room](Connection& c) { transfer(c, idNum, room); })
    { }
};

// The save's COMMIT held on the wire while another workstation acts. For
// its lifetime db() reaches the server through a forwarder; once the save's
// room check has answered inside its transaction, the forwarder holds the
// save's next COMMIT (and what travels with it), and `meanwhile` runs on a
// thread of its own with the save's session on the server (its backend's
// pid); the COMMIT goes on when it returns, or after 10 s when it was never
// held.
class CommitHeldAtTheCheck {
public:
    explicit CommitHeldAtTheCheck(std::function<void(qlonglong save)> meanwhile)
        : m_meanwhile(std::move(meanwhile)), m_proxy(loopback::testServerPort(), std::chrono::microseconds(0))
    {
        const ProcedureInfo* check = procedures::find(QStringLiteral("STATION..Nurse_CheckPatientRoom"));
        QVERIFY(check);
        const ProcedureBody real = check->body;
        m_override = std::make_unique<ProcedureOverride>(QStringLiteral("STATION..Nurse_CheckPatientRoom"),
                                                         [this, real](Connection& c, QVariantList& a) {
                                                             RecordSet rs = real(c, a);
                                                             if (&c == &db() && c.transactionDepth() > 0 && !m_armed.exchange(true)) {
                                                                 m_proxy.holdNext(QByteArrayLiteral("COMMIT"));
                                                                 m_thread = std::thread([this] { whileHeld(); });
                                                             }
                                                             return rs;
                                                         });
        db().connect(m_proxy.spec());
        m_save = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    }
    ~CommitHeldAtTheCheck()
    {
        end();
        db().close();
        db().connect(testdb::spec());
    }
    CommitHeldAtTheCheck(const CommitHeldAtTheCheck&) = delete;
    CommitHeldAtTheCheck& operator=(const CommitHeldAtTheCheck&) = delete;
    // Waits for `meanwhile`; fails the test when the COMMIT was never held.
    void finish()
    {
        end();
        QVERIFY2(m_held.load(), "the save's COMMIT was never held");
    }
    // Lets the COMMIT go on, and waits for `meanwhile`.
    void end()
    {
        m_proxy.release();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void whileHeld()
    {
        QDeadlineTimer limit(10000);
        while (!m_proxy.holding() && !limit.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_held = m_proxy.holding();
        if (m_held)
            m_meanwhile(m_save);
        m_proxy.release();
    }

    std::function<void(qlonglong)> m_meanwhile;
    DelayProxy m_proxy;
    std::unique_ptr<ProcedureOverride> m_override;
    qlonglong m_save = 0;
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_held{false};
    std::thread m_thread;
};

// A transfer made while the save's COMMIT is held on the wire: meanwhile the
// ward makes the transfer on a connection of its own. The COMMIT goes on
// when the transfer has either committed or is seen waiting for a lock
// (10 s at most).
class TransferWhileCommitHeld {
public:
    TransferWhileCommitHeld(QString idNum, QString room)
        : m_idNum(std::move(idNum)), m_room(std::move(room)), m_held([this](qlonglong) { transferWhileHeld(); })
    { }
    ~TransferWhileCommitHeld() { join(); }
    TransferWhileCommitHeld(const TransferWhileCommitHeld&) = delete;
    TransferWhileCommitHeld& operator=(const TransferWhileCommitHeld&) = delete;
    // Waits for the transfer; fails the test when it failed or the COMMIT
    // was never held.
    void finish()
    {
        m_held.finish();
        join();
        QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
        QVERIFY2(m_wardFailure.isEmpty(), qPrintable(m_wardFailure));
    }
    // The transfer was seen waiting for a lock while the COMMIT was held.
    bool waitedForTheSave() const { return m_waited.load(); }
    // The transfer committed while the COMMIT was held.
    bool committedMeanwhile() const { return m_committedWhileHeld.load(); }

private:
    // The COMMIT goes on first: the ward's transfer may be waiting for it.
    void join()
    {
        m_held.end();
        if (m_ward.joinable())
            m_ward.join();
    }
    void transferWhileHeld()
    {
        QDeadlineTimer limit(10000);
        std::atomic<qlonglong>& pid = m_wardPid;
        m_ward = std::thread([this, &pid] {
            try {
                Connection c(QStringLiteral("ward"));
                c.connect(testdb::spec());
                pid = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
                transfer(c, m_idNum, m_room);
                m_committed = true;
                c.close();
            } catch (const std::exception& e) {
                m_wardFailure = QString::fromUtf8(e.what());
                m_committed = true;
            }
        });
        try {
            Connection monitor(QStringLiteral("wardmonitor"));
            monitor.connect(testdb::spec());
            while (!m_committed && !limit.hasExpired()) {
                if (pid.load() != 0
                    && monitor.scalar(QStringLiteral("SELECT wait_event_type FROM pg_stat_activity WHERE pid = ?"), {pid.load()}).toString()
                        == QLatin1String("Lock")) {
                    m_waited = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            monitor.close();
        } catch (const std::exception& e) {
            m_failure = QString::fromUtf8(e.what());
        }
        m_committedWhileHeld = m_committed.load();
    }

    QString m_idNum, m_room;
    std::thread m_ward;
    std::atomic<qlonglong> m_wardPid{0};
    std::atomic<bool> m_waited{false};
    std::atomic<bool> m_committed{false};
    std::atomic<bool> m_committedWhileHeld{false};
    QString m_failure; // the watching thread's
    QString m_wardFailure;
    CommitHeldAtTheCheck m_held;
};

} // namespace roomtransferwhile
