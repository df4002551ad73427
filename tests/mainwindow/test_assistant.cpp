// The assistant character: loading our own character files and the queue of
// its requests.
#include "platform/media/agent.h"
#include "platform/media/sound.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The tests write small character files into `dir` or load the shipped one, then drive the
// character through AgentControl. Requests run one after another, and speech ends up in a
// SoundRecorder instead of being heard. The time scale is shared by all controls, so a test that
// changes it affects the next one unless init() resets it.
class TestAssistant : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Returns the full path. The QFile closes when it goes out of scope, so the content is on disk
    // before the caller loads it. Opening with WriteOnly truncates, which lets every data row
    // reuse the same name.
    QString write(const QString& name, const QByteArray& content)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    }

private slots:
    // Zero makes requests take no time. It is set before each test because the queue test switches
    // to real durations and could fail before switching back.
    void init() { media::AgentControl::setTimeScale(0); }

    void loadsOnlyItsOwnCharacterFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loads");
        QTest::newRow("ours") << QByteArray(R"({"format":"quillmere-character/1","id":"merlin","width":80,"height":100,
                                                "animations":{"announce":{"frames":["raise","rest"],"frameMs":100}}})")
                              << true;
        // The format and the size are right, but the file's id is genie while merlin is asked for.
        QTest::newRow("another character") << QByteArray(R"({"format":"quillmere-character/1","id":"genie","width":80,"height":100})")
                                           << false;
        QTest::newRow("another format") << QByteArray("\x7f\x01\x02 not a character") << false;
        // Width and height are missing, and the file is refused even though its id matches.
        QTest::newRow("no size") << QByteArray(R"({"format":"quillmere-character/1","id":"merlin"})") << false;
    }
    void loadsOnlyItsOwnCharacterFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loads);
        media::AgentControl agent;
        QCOMPARE(agent.Load(QStringLiteral("merlin"), write(QStringLiteral("c.acs"), content)), loads);
        // A refused file leaves no character behind: the lookup gives null.
        QCOMPARE(agent.Characters(QStringLiteral("merlin")) != nullptr, loads);
        // A missing file is refused even in the row where merlin has just been loaded.
        QVERIFY(!agent.Load(QStringLiteral("merlin"), dir.filePath(QStringLiteral("missing.acs"))));
    }

    void theShippedCharacter()
    {
        media::AgentControl agent;
        QVERIFY2(agent.Load(QStringLiteral("merlin"), QCoreApplication::applicationDirPath() + QStringLiteral("/resources/merlin.acs")),
                 qPrintable(agent.errorString()));
        // The name was loaded in lower case, so this also checks that the lookup ignores case.
        media::AgentCharacter* c = agent.Characters(QStringLiteral("MERLIN"));
        QVERIFY(c && c->Width() > 0 && c->Height() > 0);
        QVERIFY(c->hasAnimation(QStringLiteral("announce")));
        QVERIFY(!c->shown()); // loading does not show it
    }

    void requestsQueueAndStopEmptiesTheQueue()
    {
        media::SoundRecorder sound;
        media::AgentControl agent;
        QVERIFY(agent.Load(QStringLiteral("merlin"), QCoreApplication::applicationDirPath() + QStringLiteral("/resources/merlin.acs")));
        media::AgentCharacter* c = agent.Characters(QStringLiteral("merlin"));
        media::AgentControl::setTimeScale(1.0); // real durations: the queue must still be waiting below
        c->Show();
        c->Play(QStringLiteral("announce"));
        c->Speak(QStringLiteral("First."));
        c->Speak(QStringLiteral("Second."));
        QVERIFY(c->shown());
        // Show has already taken effect, so Play is the running request and only the two Speak
        // requests wait.
        QCOMPARE(c->running(), QStringLiteral("Play announce"));
        QCOMPARE(c->queued(), (QStringList{QStringLiteral("Speak First."), QStringLiteral("Speak Second.")}));
        QVERIFY(sound.spoken.isEmpty()); // speech waits for the animation
        c->Stop();
        c->Hide();
        QVERIFY(!c->shown());
        QVERIFY(c->queued().isEmpty());
        // Gives the event loop time to deliver any speech that Stop failed to drop.
        QTest::qWait(50);
        QVERIFY(sound.spoken.isEmpty());

        media::AgentControl::setTimeScale(0);
        c->Speak(QStringLiteral("Third."));
        c->Speak(QStringLiteral("Fourth."));
        // The queue advances through the event loop, hence the retrying compare. It matches the
        // whole list, so a late "First." or "Second." would fail it.
        QTRY_COMPARE(sound.spoken, (QStringList{QStringLiteral("Third."), QStringLiteral("Fourth.")}));
    }

    void doubleClickNamesTheCharacter()
    {
        media::AgentControl agent;
        QVERIFY(agent.Load(QStringLiteral("merlin"), QCoreApplication::applicationDirPath() + QStringLiteral("/resources/merlin.acs")));
        // The spy must be connected before the double-click, or the signal is lost.
        QSignalSpy spy(&agent, &media::AgentControl::DblClick);
        media::AgentCharacter* c = agent.Characters(QStringLiteral("merlin"));
        c->Show();
        QTest::mouseDClick(c, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("merlin"));
    }
};

QTEST_MAIN(TestAssistant)
#include "test_assistant.moc"
