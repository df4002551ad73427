// While a statement of the user's own waits for the server, the window's
// thread is held: the pointer is busy, and past the delay the watchdog's
// window says the program is waiting, until the statement is back. A quick
// statement shows no such window.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/ui/serverwait.h"
#include "support/testdb.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QtTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// What the watchdog told, with when (ms on the test's clock).
struct Seen {
    std::mutex lock;
    QList<QPair<bool, qint64>> events;
    QElapsedTimer clock;

    QList<QPair<bool, qint64>> all()
    {
        std::lock_guard<std::mutex> g(lock);
        return events;
    }
};

} // namespace

class TestServerWait : public QObject {
    Q_OBJECT
    std::shared_ptr<Seen> m_seen;

private slots:
    void init()
    {
        testdb::fresh();
        m_seen = std::make_shared<Seen>();
        m_seen->clock.start();
        serverwait::setDelay(500);
        serverwait::setObserver([seen = m_seen](bool shown) {
            std::lock_guard<std::mutex> g(seen->lock);
            seen->events.append({shown, seen->clock.elapsed()});
        });
    }
    void cleanup()
    {
        serverwait::setObserver({});
        serverwait::setDelay(3000);
    }

    void pointerIsBusyWhileAStatementRuns()
    {
        std::optional<Qt::CursorShape> during;
        procedures::add(QStringLiteral("TEST..sp_LookAtThePointer"), {}, [&during](Connection& c, QVariantList&) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            during = cursor ? cursor->shape() : Qt::ArrowCursor;
            return c.open(QStringLiteral("select 1 as one"));
        });
        db().call(QStringLiteral("TEST..sp_LookAtThePointer"));
        db().scalar(QStringLiteral("select 2"));
        QCOMPARE(during, std::optional<Qt::CursorShape>(Qt::WaitCursor));
        // One busy spell for the handler's statements, over when the event loop runs.
        QTRY_VERIFY(!QGuiApplication::overrideCursor());
        QTest::qWait(700);
        QVERIFY(m_seen->all().isEmpty()); // quick statements: no waiting window
    }

    void heldStatementSaysItWaits()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('HELD', '0')"));
        // Another workstation changes the same row and keeps it for a while.
        // It lets go once the waiting window was told, or after ten seconds.
        std::atomic<bool> holding{false};
        std::thread other([&holding, seen = m_seen] {
            Connection c(QStringLiteral("other-workstation"));
            c.connect(testdb::spec());
            c.BeginTrans();
            c.execute(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = '1' WHERE Field = 'HELD'"));
            holding = true;
            QElapsedTimer held;
            held.start();
            while (seen->all().isEmpty() && held.elapsed() < 10000)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            c.CommitTrans();
        });
        while (!holding)
            std::this_thread::yield();
        const qint64 start = m_seen->clock.elapsed();
        db().execute(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = '2' WHERE Field = 'HELD'"));
        const qint64 back = m_seen->clock.elapsed();
        other.join();
        QVERIFY2(back - start >= 500, "the statement did not wait for the other workstation");
        QTRY_COMPARE(m_seen->all().size(), 2);
        const auto events = m_seen->all();
        QVERIFY(events[0].first);
        QVERIFY(events[0].second - start >= 500);
        QVERIFY(events[0].second < back);
        QVERIFY(!events[1].first); // gone once the statement is back
        QCOMPARE(db().scalar(QStringLiteral("SELECT value FROM STATION..tbNurseSetup WHERE Field = 'HELD'")).toString(),
                 QStringLiteral("2"));
    }
};

QTEST_MAIN(TestServerWait)
#include "test_serverwait.moc"
