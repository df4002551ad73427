// The one guard against posting a save twice: a window whose save was left
// in doubt (its commit's answer lost, the server not back) posts nothing
// more until it is opened again, whichever way its handler writes, while
// the other windows go on once the server has told what became of the save.
// PostgreSQL only: a file on this machine has no lost answers.
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "platform/ui/guard.h"
#include "support/cutproxy.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/testowner.h"
#include "support/testuser.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QString kInDoubt = QStringLiteral("it cannot be known yet whether the save reached the database");
const QString kRefused = QStringLiteral("It cannot be known yet whether the last save of this window reached the database, so "
                                        "nothing more is posted from it. Please close the window, open it again and check what "
                                        "was saved.");

int logRows()
{
    return testdb::owner().scalar(QStringLiteral("select count(*) from STATION..tbStationLogs")).toInt();
}

// A dialog asked before a save, as the sign-in is.
class frmAsk : public Form {
public:
    Ctl<QPushButton> cmdOK{this};

protected:
    QWidget* createWindow() override { return new QDialog; }
    void buildControls(QWidget* w) override
    {
        cmdOK = addControl<QPushButton>(w, "cmdOK");
        (new QVBoxLayout(w))->addWidget(cmdOK);
        connect(cmdOK.data(), &QPushButton::clicked, w, [w] { static_cast<QDialog*>(w)->accept(); });
    }
};

// A window whose Save writes one audit row in a transaction of its own,
// asking first when told to.
class NoteWindow : public Form {
public:
    Ctl<QPushButton> cmdSave{this};
    bool askFirst = false;

    bool save()
    {
        return Guarded([this] {
            if (askFirst)
                form<frmAsk>().Show(vbModal);
            Transaction t;
            db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum) values (?)"), {objectName()});
            t.commit();
        });
    }

protected:
    void buildControls(QWidget* w) override
    {
        cmdSave = addControl<QPushButton>(w, "cmdSave");
        (new QVBoxLayout(w))->addWidget(cmdSave);
        connect(cmdSave.data(), &QPushButton::clicked, this, [this] { save(); });
    }
};
class frmFirst : public NoteWindow { };
class frmSecond : public NoteWindow { };

void writeLog(const QString& id)
{
    Transaction t;
    db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum) values (?)"), {id});
    t.commit();
}

// A window of two pages, each saving on its own, and a Save of the whole
// window outside them; and a menu of two commands that save.
class frmPages : public Form {
public:
    Ctl<QTabWidget> tabPages{this};
    Ctl<QPushButton> cmdSaveFirst{this};
    Ctl<QPushButton> cmdSaveSecond{this};
    Ctl<QPushButton> cmdSaveAll{this};
    Ctl<QMenuBar> mnuBar{this};
    QMenu* mnuInquiry = nullptr;
    QAction* mnuTag = nullptr;
    QAction* mnuOther = nullptr;

protected:
    void buildControls(QWidget* w) override
    {
        auto* layout = new QVBoxLayout(w);
        mnuBar = addControl<QMenuBar>(w, "mnuBar");
        layout->setMenuBar(mnuBar);
        mnuInquiry = mnuBar->addMenu(QStringLiteral("Inquiry"));
        mnuTag = mnuInquiry->addAction(QStringLiteral("Tag"));
        mnuTag->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
        mnuOther = mnuInquiry->addAction(QStringLiteral("Other"));
        tabPages = addControl<QTabWidget>(w, "tabPages");
        layout->addWidget(tabPages);
        auto page = [this](const char* name) {
            auto* p = new QWidget;
            QPushButton* button = addControl<QPushButton>(p, name);
            (new QVBoxLayout(p))->addWidget(button);
            tabPages->addTab(p, QString::fromLatin1(name));
            return button;
        };
        cmdSaveFirst = page("cmdSaveFirst");
        cmdSaveSecond = page("cmdSaveSecond");
        cmdSaveAll = addControl<QPushButton>(w, "cmdSaveAll");
        layout->addWidget(cmdSaveAll);
        for (const auto& [button, id] : {std::pair{cmdSaveFirst.data(), "first page"}, std::pair{cmdSaveSecond.data(), "second page"},
                                         std::pair{cmdSaveAll.data(), "all"}})
            connect(button, &QPushButton::clicked, this, [id] { Guarded([id] { writeLog(QString::fromLatin1(id)); }); });
        for (const auto& [action, id] : {std::pair{mnuTag, "tag"}, std::pair{mnuOther, "other"}})
            connect(action, &QAction::triggered, this, [id] { Guarded([id] { writeLog(QString::fromLatin1(id)); }); });
    }
};

int logRowsOf(const char* id)
{
    return testdb::owner().scalar(QStringLiteral("select count(*) from STATION..tbStationLogs where Idnum = ?"), {QString::fromLatin1(id)}).toInt();
}

// Gives a command of the menu as a user does: opens the menu and clicks it,
// or presses the command's shortcut key in the window.
void give(frmPages& f, QAction* command, bool byKey = false)
{
    if (byKey) {
        f.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        const QKeyCombination key = command->shortcut()[0];
        QTest::keyClick(f.window(), key.key(), key.keyboardModifiers());
        return;
    }
    f.mnuInquiry->popup(f.window()->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(f.mnuInquiry));
    QTest::mouseClick(f.mnuInquiry, Qt::LeftButton, {}, f.mnuInquiry->actionGeometry(command).center());
}

void pressPage(frmPages& f, int page, QPushButton* save)
{
    f.tabPages->setCurrentIndex(page);
    QTest::mouseClick(save, Qt::LeftButton);
}

template <class T>
T& opened()
{
    T& f = form<T>();
    f.Show();
    return f;
}

void press(NoteWindow& f)
{
    QTest::mouseClick(f.cmdSave, Qt::LeftButton);
}

// The dialog asked in between, answered by a press of its own.
void expectAsked(MessageScript& ms)
{
    ms.expectModal(QStringLiteral("frmAsk"), [](QDialog* dlg) {
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        return int(QDialog::Accepted);
    });
}

} // namespace

class TestInDoubtGuard : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!testdb::isPostgres())
            QSKIP("PostgreSQL only (set QUILLMERE_TEST_DATABASE)");
        testdb::fresh();
    }
    void cleanup()
    {
        Forms::destroyAll();
    }

    // The window the user pressed Save in is the one whose posts are
    // refused, also when a dialog was answered in between (the last press
    // then went to the dialog); the other window posts as soon as the
    // server has told that the save was kept.
    void pressedWindowPostsAgainOnlyOnceOpenedAgain_data()
    {
        QTest::addColumn<bool>("askFirst");
        QTest::newRow("save pressed") << false;
        QTest::newRow("a dialog answered before the write") << true;
    }
    void pressedWindowPostsAgainOnlyOnceOpenedAgain()
    {
        QFETCH(bool, askFirst);
        CutProxy proxy;
        ThroughProxy via(proxy);
        testuser::openSession();
        frmFirst& first = opened<frmFirst>();
        frmSecond& second = opened<frmSecond>();
        first.askFirst = askFirst;
        MessageScript ms;
        if (askFirst)
            expectAsked(ms);
        ms.expectContaining(kInDoubt);
        proxy.cutAtNextCommit(CutProxy::Cut::AfterCommitReached, true, "station.tbstationlogs");
        press(first);
        ms.verifyDone();
        QVERIFY(proxy.cutDone());
        QCOMPARE(logRows(), 1);

        proxy.refuseNewConnections(false);
        press(second);
        QCOMPARE(logRows(), 2);

        if (askFirst)
            expectAsked(ms);
        ms.expect(kRefused, QStringLiteral("Notification"), vbInformation, vbOK);
        press(first);
        ms.verifyDone();
        QCOMPARE(logRows(), 2);
        // Asked before any question, the guard answers as the write would.
        ms.expect(kRefused, vbOK);
        QVERIFY(RefusePostInDoubt());
        ms.verifyDone();
        press(second);
        QCOMPARE(logRows(), 3);
        QVERIFY(!RefusePostInDoubt());

        // Shown again while it is open, the window still shows what it
        // showed: its posts stay refused.
        first.Show();
        if (askFirst)
            expectAsked(ms);
        ms.expect(kRefused, QStringLiteral("Notification"), vbInformation, vbOK);
        press(first);
        ms.verifyDone();
        QCOMPARE(logRows(), 3);

        QVERIFY(first.Unload());
        opened<frmFirst>();
        if (askFirst)
            expectAsked(ms);
        press(first);
        ms.verifyDone();
        QCOMPARE(logRows(), 4);
    }

    // A handler called without a press names no window: every window open
    // then counts as the one that made the save (and a later write from no
    // named window is refused while one of them is), and each posts again
    // once it is opened again.
    void saveFromNoWindowHoldsEveryOpenWindow()
    {
        CutProxy proxy;
        ThroughProxy via(proxy);
        testuser::openSession();
        frmFirst& first = opened<frmFirst>();
        frmSecond& second = opened<frmSecond>();
        MessageScript ms;
        ms.expectContaining(kInDoubt);
        proxy.cutAtNextCommit(CutProxy::Cut::AfterCommitReached, true, "station.tbstationlogs");
        QVERIFY(!first.save());
        ms.verifyDone();
        QCOMPARE(logRows(), 1);
        proxy.refuseNewConnections(false);

        ms.expect(kRefused, vbOK);
        QVERIFY(!second.save());
        ms.verifyDone();
        QVERIFY(second.Unload());
        opened<frmSecond>();
        press(second);
        QCOMPARE(logRows(), 2);
        ms.expect(kRefused, vbOK);
        press(first);
        ms.verifyDone();
        QCOMPARE(logRows(), 2);
    }

    // A save left in doubt on one page of a window refuses that page's
    // posts, and the window's own Save that takes in every page; the other
    // page posts as soon as the server has told.
    void otherPageOfTheWindowPosts()
    {
        CutProxy proxy;
        ThroughProxy via(proxy);
        testuser::openSession();
        frmPages& f = opened<frmPages>();
        MessageScript ms;
        ms.expectContaining(kInDoubt);
        proxy.cutAtNextCommit(CutProxy::Cut::AfterCommitReached, true, "station.tbstationlogs");
        pressPage(f, 0, f.cmdSaveFirst);
        ms.verifyDone();
        QCOMPARE(logRowsOf("first page"), 1);
        proxy.refuseNewConnections(false);

        pressPage(f, 1, f.cmdSaveSecond);
        QCOMPARE(logRowsOf("second page"), 1);
        for (QPushButton* refused : {f.cmdSaveFirst.data(), f.cmdSaveAll.data()}) {
            ms.expect(kRefused, QStringLiteral("Notification"), vbInformation, vbOK);
            pressPage(f, 0, refused);
            ms.verifyDone();
        }
        QCOMPARE(logRows(), 2);
        QVERIFY(f.Unload());
        opened<frmPages>();
        pressPage(f, 0, f.cmdSaveFirst);
        QCOMPARE(logRowsOf("first page"), 2);
    }

    // A command of a window's menu (a tag the main window gives) whose save
    // was left in doubt is refused while the server cannot tell, and given
    // again once it has told; the window's other commands post meanwhile.
    // The command counts as the same one whether its menu was clicked or
    // its shortcut key pressed.
    void commandPostsAgainOnceTheServerTells_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("menu clicked") << false;
        QTest::newRow("shortcut key") << true;
    }
    void commandPostsAgainOnceTheServerTells()
    {
        QFETCH(bool, byKey);
        CutProxy proxy;
        ThroughProxy via(proxy);
        testuser::openSession();
        frmPages& f = opened<frmPages>();
        MessageScript ms;
        ms.expectContaining(kInDoubt);
        proxy.cutAtNextCommit(CutProxy::Cut::AfterCommitReached, true, "station.tbstationlogs");
        give(f, f.mnuTag, byKey);
        ms.verifyDone();
        QCOMPARE(logRowsOf("tag"), 1);

        ms.expect(QStringLiteral("This command's last save is in doubt: it cannot be known yet whether the save reached the database. "
                                 "It is not done again until the database can tell; please try again in a moment and check what was saved."),
                  QStringLiteral("Notification"), vbInformation, vbOK);
        give(f, f.mnuTag, byKey);
        ms.verifyDone();
        QCOMPARE(logRowsOf("tag"), 1);

        proxy.refuseNewConnections(false);
        give(f, f.mnuOther);
        QCOMPARE(logRowsOf("other"), 1);
        give(f, f.mnuTag, byKey);
        QCOMPARE(logRowsOf("tag"), 2);
    }
};

QTEST_MAIN(TestInDoubtGuard)
#include "test_indoubtguard.moc"
