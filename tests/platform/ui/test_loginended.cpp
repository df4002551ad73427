// A log-in that ended while the program runs: a refusal for it, however a
// handler meets it, asks the password (once the program's connection holds
// no transaction) instead of a box; and once the program knows the log-in's
// time is over, the first press of a button or a command asks it before
// anything runs, except on Exit.
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/guard.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const QString kEnded = QStringLiteral("This log-in has ended. Please log in again.");

// What the current-user component answers: whether the time is over, and
// how the asking went (counted, with the transaction depth it was asked at).
bool gOver = false;
int gAsked = 0;
int gDepthWhenAsked = -1;

bool over() { return gOver; }
bool askAgain()
{
    ++gAsked;
    gDepthWhenAsked = db().transactionDepth();
    return true;
}

void write()
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseNotes (IdNum, Notes) VALUES ('240301', 'Resting')"));
}

int written() { return testdb::owner().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseNotes")).toInt(); }

} // namespace

class TestLogInEnded : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        testdb::fresh();
        setLogInHooks(&over, &askAgain);
        gOver = false;
        gAsked = 0;
        gDepthWhenAsked = -1;
    }
    void cleanup() { setLogInHooks(nullptr, nullptr); }

    // The refusal reaches the guard, or a handler's own catch that shows
    // the common message, from inside a transaction or after it: the
    // password is asked once, outside the transaction, and nothing is
    // written; any other failure is the common message as before.
    void aRefusalAsksThePassword_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("ended");
        QTest::newRow("through the guard") << "guard" << true;
        QTest::newRow("caught after the transaction") << "caught after" << true;
        QTest::newRow("caught inside the transaction") << "caught inside" << true;
        QTest::newRow("another failure") << "guard" << false;
    }
    void aRefusalAsksThePassword()
    {
        QFETCH(QString, way);
        QFETCH(bool, ended);
        const auto refuse = [ended] {
            write();
            if (ended)
                throw LogInEnded(kEnded);
            throw DbError(QStringLiteral("The disk is full."));
        };
        MessageScript ms;
        if (!ended)
            ms.expectContaining(QStringLiteral("The disk is full."));
        if (way == QLatin1String("guard")) {
            QVERIFY(!Guarded([&] {
                Transaction t;
                refuse();
                t.commit();
            }));
        } else if (way == QLatin1String("caught after")) {
            try {
                Transaction t;
                refuse();
                t.commit();
            } catch (const std::exception& e) {
                ShowCommonError(FailureDescription(&e));
            }
        } else {
            Transaction t;
            try {
                refuse();
            } catch (const std::exception& e) {
                ShowCommonError(FailureDescription(&e));
            }
            QCOMPARE(gAsked, 0); // not while the transaction is open
        }
        QTRY_COMPARE_WITH_TIMEOUT(gAsked, ended ? 1 : 0, 2000);
        if (ended)
            QCOMPARE(gDepthWhenAsked, 0);
        QCOMPARE(written(), 0);
        ms.verifyDone();
    }

    // The time is over: a press that would start an action asks the
    // password and does not run it; typing and Exit go on; before the time
    // is over, nothing is asked.
    void theFirstActionAfterTheTimeAsks_data()
    {
        QTest::addColumn<bool>("timeOver");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("ran");
        QTest::newRow("click on Save") << true << "click" << 1 << 0;
        QTest::newRow("Space on Save") << true << "space" << 1 << 0;
        QTest::newRow("menu command") << true << "menu" << 1 << 0;
        QTest::newRow("Exit") << true << "exit" << 0 << 1;
        QTest::newRow("typing") << true << "type" << 0 << 0;
        QTest::newRow("in time") << false << "click" << 0 << 1;
    }
    void theFirstActionAfterTheTimeAsks()
    {
        QFETCH(bool, timeOver);
        QFETCH(QString, press);
        QFETCH(int, asked);
        QFETCH(int, ran);
        gOver = timeOver;
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        auto* save = new QPushButton(QStringLiteral("Save"), &w);
        auto* exit = new QPushButton(QStringLiteral("Exit"), &w);
        auto* menu = new QMenu(&w);
        QAction* command = menu->addAction(QStringLiteral("Post Charges"));
        layout->addWidget(save);
        layout->addWidget(exit);
        keepAfterLogInEnded(exit);
        int runs = 0;
        for (QObject* o : {static_cast<QObject*>(save), static_cast<QObject*>(exit)})
            connect(static_cast<QPushButton*>(o), &QPushButton::clicked, &w, [&runs] { ++runs; });
        connect(command, &QAction::triggered, &w, [&runs] { ++runs; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (press == QLatin1String("click")) {
            QTest::mouseClick(save, Qt::LeftButton);
        } else if (press == QLatin1String("space")) {
            save->setFocus();
            QTest::keyClick(save, Qt::Key_Space);
        } else if (press == QLatin1String("exit")) {
            QTest::mouseClick(exit, Qt::LeftButton);
        } else if (press == QLatin1String("type")) {
            QTest::keyClick(save, Qt::Key_A);
        } else {
            menu->popup(w.mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command).center());
        }
        QCOMPARE(gAsked, asked);
        QCOMPARE(runs, ran);
        if (asked) {
            // Once the user is logged in again, the same press runs.
            gOver = false;
            QTest::mouseClick(save, Qt::LeftButton);
            QCOMPARE(runs, 1);
            QCOMPARE(gAsked, asked);
        }
    }
};

QTEST_MAIN(TestLogInEnded)
#include "test_loginended.moc"
