#pragma once
// The assistant character: a small picture of a wizard that stands on the
// desktop, plays short animations and speaks in a balloon (and aloud where
// the workstation can speak). Characters are described by files of our own
// format (JSON: format "quillmere-character/1", id, size, colours and named
// animations made of poses).
//
// Requests to a character (show, play, speak, hide) queue and run one after
// the other; Stop empties the queue.
#include <QColor>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QTimer;

namespace media {

class AgentCharacter : public QWidget {
    Q_OBJECT
public:
    ~AgentCharacter() override;

    const QString& id() const { return m_id; }
    int Width() const { return m_size.width(); }
    int Height() const { return m_size.height(); }
    // Screen position of the top-left corner, in pixels (ignored while the
    // character lives in a home, below).
    void MoveTo(int x, int y);
    // Makes the character a part of the program's own window: it stands
    // in `home` (a panel with a vertical layout, shown only while the
    // character is) with its balloon above it, so that it covers none of the
    // program's controls. For a desktop that cannot show the character's
    // see-through background (no compositor).
    void setHome(QWidget* home);
    QWidget* home() const { return m_home; }

    void Show();
    void Play(const QString& animation);
    void Speak(const QString& text);
    void Hide();
    // Ends the running request and forgets every queued one.
    void Stop();

    // What the character is doing: "" when idle, else the running request
    // ("Play announce", "Speak You have ...").
    QString running() const { return m_running; }
    // The requests waiting behind the running one, in order.
    QStringList queued() const;
    bool shown() const { return m_shown; }
    QString balloonText() const;
    bool hasAnimation(const QString& name) const { return m_animations.contains(name.toLower()); }

signals:
    void DblClick(const QString& characterId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class AgentControl;
    struct Animation {
        QStringList frames;
        int frameMs = 150;
    };
    struct Request {
        enum Kind { Show,
                    Play,
                    Speak,
                    Hide } kind;
        QString value;
    };
    AgentCharacter();
    void enqueue(Request request);
    void runNext();
    void step();
    void finish();
    void placeBalloon();
    // The balloon's width when the character stands at home.
    int balloonWidth() const;
    static QString describe(const Request& r);

    QString m_id;
    QSize m_size;
    QHash<QString, QColor> m_colours;
    QHash<QString, Animation> m_animations;
    QList<Request> m_queue;
    QString m_running;
    QString m_pose = QStringLiteral("rest");
    QStringList m_frames;
    int m_frame = 0;
    int m_frameMs = 0;
    bool m_shown = false;
    QTimer* m_timer = nullptr;
    QPointer<QLabel> m_balloon;
    QPointer<QWidget> m_home;
};

// The control that holds the loaded characters by identifier.
class AgentControl : public QObject {
    Q_OBJECT
public:
    explicit AgentControl(QObject* parent = nullptr);
    ~AgentControl() override;

    // Loads a character file under an identifier. False (and errorString())
    // when the file is missing, unreadable, of another format or names
    // another character.
    bool Load(const QString& characterId, const QString& path);
    void Unload(const QString& characterId);
    // The loaded character, nullptr when none is loaded under that identifier.
    AgentCharacter* Characters(const QString& characterId) const;
    QString errorString() const { return m_error; }

    // Multiplies every animation and speech duration; 0 runs the queues as
    // fast as the event loop allows (tests).
    static void setTimeScale(double scale);
    // True when the desktop composites windows, so that a window's
    // see-through background shows what lies behind it.
    static bool desktopComposites();

signals:
    void DblClick(const QString& characterId);

private:
    // Guarded: a character at home goes with its home's window.
    QHash<QString, QPointer<AgentCharacter>> m_characters;
    QString m_error;
};

} // namespace media
