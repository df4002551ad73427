/*
 * Shows a drawn character that works off a queue of requests, and loads such characters from JSON
 * files. A request goes through enqueue() to runNext(), which carries out Show and Hide at once,
 * but for Play and Speak sets m_running and starts a single-shot timer. The timer's step() moves
 * to the next frame or calls finish(), which puts the character at rest and runs the next request.
 * paintEvent() draws whatever pose m_pose names at that moment. AgentControl keeps the characters
 * under their lower-cased ids, and one time scale stretches or shortens the waits of them all.
 */
#include "platform/media/agent.h"

#include "platform/media/sound.h"

#include <QFile>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>
#include <cstdlib>

#include <xcb/xcb.h>

namespace media {
namespace {

double& scaleSlot()
{
    static double scale = 1.0;
    return scale;
}

// Half the scale turns 150 ms into 75. At scale 0 each wait is 0 ms, yet the timer still fires
// from the event loop, so requests keep their order and their steps.
int scaled(int ms)
{
    return int(std::lround(ms * scaleSlot()));
}

// The fallback for parts that a character file leaves uncoloured. The keys are lower case, as are
// those Load() stores in m_colours.
const QHash<QString, QColor>& defaultColours()
{
    static const QHash<QString, QColor> colours{
        {QStringLiteral("robe"), QColor(0x3a, 0x4a, 0x9a)},
        {QStringLiteral("robeshade"), QColor(0x2b, 0x37, 0x6f)},
        {QStringLiteral("hat"), QColor(0x2f, 0x3d, 0x86)},
        {QStringLiteral("star"), QColor(0xff, 0xd7, 0x5a)},
        {QStringLiteral("face"), QColor(0xf2, 0xc9, 0xa0)},
        {QStringLiteral("beard"), QColor(0xf4, 0xf4, 0xf4)},
        {QStringLiteral("eye"), QColor(0x2a, 0x2a, 0x2a)},
        {QStringLiteral("wand"), QColor(0x7a, 0x4a, 0x1e)},
    };
    return colours;
}

} // namespace

// --- AgentCharacter -----------------------------------------------------------

AgentCharacter::AgentCharacter()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Appearing on the desktop must not take the keyboard focus from the window the user is
    // working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("AgentCharacter"));
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &AgentCharacter::step);
}

// The balloon is not a child of the character: on the desktop it has no parent at all, so it is
// deleted here.
AgentCharacter::~AgentCharacter()
{
    delete m_balloon;
}

void AgentCharacter::MoveTo(int x, int y)
{
    // At home the layout decides the position, and a move would work against it.
    if (m_home)
        return;
    move(x, y);
    placeBalloon();
}

void AgentCharacter::setHome(QWidget* home)
{
    m_home = home;
    if (!home)
        return;
    // setParent() hides a widget, so whether the character is to be seen is taken from the last
    // Show or Hide carried out and restored at the end.
    const bool visible = m_shown;
    setParent(home, Qt::Widget);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setFixedSize(m_size);
    auto* layout = qobject_cast<QVBoxLayout*>(home->layout());
    if (!layout)
        layout = new QVBoxLayout(home);
    // The stretch takes up the spare height and so holds the character at the bottom. The balloon
    // is later put in between the two.
    layout->addStretch();
    layout->addWidget(this, 0, Qt::AlignHCenter | Qt::AlignBottom);
    // The home is as wide as the balloon will be, so that a balloon coming
    // and going never moves what stands beside the home.
    const QMargins m = layout->contentsMargins();
    // For a character 112 wide and margins of 9 on either side this gives 140 + 18 = 158.
    home->setFixedWidth(balloonWidth() + m.left() + m.right());
    home->show();
    setVisible(visible);
}

void AgentCharacter::Show() { enqueue({Request::Show, {}}); }
void AgentCharacter::Play(const QString& animation) { enqueue({Request::Play, animation}); }
void AgentCharacter::Speak(const QString& text) { enqueue({Request::Speak, text}); }
void AgentCharacter::Hide() { enqueue({Request::Hide, {}}); }

// Drops the running request together with the waiting ones and, unlike finish(), starts nothing
// new. The character stays shown or hidden as it was. m_running must be emptied, because enqueue()
// starts a request only when it is empty.
void AgentCharacter::Stop()
{
    m_queue.clear();
    m_timer->stop();
    m_running.clear();
    m_frames.clear();
    m_pose = QStringLiteral("rest");
    if (m_balloon)
        m_balloon->hide();
    update();
}

// Lists only what still waits: runNext() takes a request off the queue before it carries it out.
QStringList AgentCharacter::queued() const
{
    QStringList out;
    for (const Request& r : m_queue)
        out << describe(r);
    return out;
}

// The label keeps its last text after it is hidden, so its visibility decides whether there is
// anything to report.
QString AgentCharacter::balloonText() const
{
    return m_balloon && m_balloon->isVisible() ? m_balloon->text() : QString();
}

QString AgentCharacter::describe(const Request& r)
{
    switch (r.kind) {
    case Request::Show:
        return QStringLiteral("Show");
    case Request::Play:
        return QStringLiteral("Play ") + r.value;
    case Request::Speak:
        return QStringLiteral("Speak ") + r.value;
    case Request::Hide:
        return QStringLiteral("Hide");
    }
    return {};
}

// With nothing running the request starts before this returns; otherwise finish() gets to it in
// its turn.
void AgentCharacter::enqueue(Request request)
{
    m_queue.append(std::move(request));
    if (m_running.isEmpty())
        runNext();
}

// Goes on until a request needs time or the queue is empty; "continue" inside the switch continues
// this loop. With Show, Play and Speak waiting, one call shows the character and starts the
// animation, and Speak stays queued until the animation is over. A Hide behind a Speak likewise
// waits for the balloon's time to pass.
void AgentCharacter::runNext()
{
    while (!m_queue.isEmpty()) {
        const Request r = m_queue.takeFirst();
        switch (r.kind) {
        case Request::Show:
            m_shown = true;
            if (m_home)
                m_home->show();
            show();
            raise();
            continue;
        case Request::Hide:
            m_shown = false;
            if (m_balloon)
                m_balloon->hide();
            hide();
            // The home keeps its place: the windows beside it keep their
            // room whether the character stands there or not.
            continue;
        case Request::Play: {
            // Load() stores the names in lower case, so any spelling finds the animation. The test
            // for empty frames below also keeps first() from being called on an empty list.
            const auto it = m_animations.constFind(r.value.toLower());
            if (it == m_animations.constEnd() || it->frames.isEmpty())
                continue; // an unknown animation is skipped, as a player would
            m_running = describe(r);
            m_frames = it->frames;
            m_frameMs = it->frameMs;
            m_frame = 0;
            m_pose = m_frames.first();
            update();
            m_timer->start(scaled(m_frameMs));
            return;
        }
        case Request::Speak: {
            m_running = describe(r);
            // Without frames step() goes straight to finish(), so a single run of the timer is the
            // whole time of the balloon. A text of 50 characters stays for 3500 ms; one of 20
            // would get 1400 and is raised to 2000, both before scaling.
            m_frames.clear();
            m_pose = QStringLiteral("raise");
            if (!m_balloon) {
                // At home the balloon stands in the home's layout, above
                // the character; on the desktop it floats beside it.
                m_balloon = m_home ? new QLabel(m_home) : new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
                if (m_home)
                    if (auto* layout = qobject_cast<QVBoxLayout*>(m_home->layout()))
                        layout->insertWidget(layout->indexOf(this), m_balloon);
                m_balloon->setObjectName(QStringLiteral("AgentBalloon"));
                m_balloon->setWordWrap(true);
                m_balloon->setMargin(8);
                m_balloon->setStyleSheet(QStringLiteral(
                    "QLabel { background: #fffbe6; color: #202020; border: 1px solid #8a7a40; border-radius: 6px; }"));
            }
            m_balloon->setText(r.value);
            m_balloon->adjustSize();
            placeBalloon();
            // A hidden character shows no balloon, but the text is still passed on to be spoken
            // and its time still runs.
            if (isVisible())
                m_balloon->show();
            update();
            // The namespace is needed: a plain Speak here would be the member, which would queue
            // the same text again.
            media::Speak(r.value);
            // Long enough to read: about 70 ms a character, at least 2 s.
            m_timer->start(scaled(std::max<int>(2000, int(r.value.size()) * 70)));
            return;
        }
        }
    }
}

// runNext() has already set the first frame, so three frames of 150 ms change at 150 and 300, and
// the request finishes at 450.
void AgentCharacter::step()
{
    if (!m_frames.isEmpty() && m_frame + 1 < m_frames.size()) {
        ++m_frame;
        m_pose = m_frames.at(m_frame);
        update();
        m_timer->start(scaled(m_frameMs));
        return;
    }
    finish();
}

// m_running is emptied before runNext(), which sets it only for a request that takes time. Left
// filled with an empty queue behind it, it would keep enqueue() from starting anything again.
void AgentCharacter::finish()
{
    m_running.clear();
    m_frames.clear();
    m_pose = QStringLiteral("rest");
    if (m_balloon)
        m_balloon->hide();
    update();
    runNext();
}

// Used both for the balloon at home and for the width of the home itself; the two must agree, or
// the balloon would not fit.
int AgentCharacter::balloonWidth() const
{
    return std::max(m_size.width(), 140);
}

void AgentCharacter::placeBalloon()
{
    if (!m_balloon)
        return;
    if (m_home) {
        m_balloon->setFixedWidth(balloonWidth());
        return; // its layout places it
    }
    // The width, held between 140 and 260, is fixed first because the height of wrapped text
    // follows from it. The balloon then ends flush with the character's right edge, 4 pixels above
    // it: at x 500, with a character 112 wide and a balloon of 200, its left edge is at 412.
    const int w = std::min(260, std::max(140, m_balloon->sizeHint().width()));
    m_balloon->setFixedWidth(w);
    m_balloon->adjustSize();
    m_balloon->move(x() + width() - w, y() - m_balloon->height() - 4);
}

void AgentCharacter::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Accepted, so that at home the double click does not travel on to the parent widget.
    event->accept();
    emit DblClick(m_id);
}

// Later shapes cover earlier ones, so the order of drawing matters: the beard lies over the face
// and the robe, and the hat over the top of the head. Poses other than "raise" and "wave" all look
// like "rest".
void AgentCharacter::paintEvent(QPaintEvent*)
{
    auto colour = [this](const char* name) {
        return m_colours.value(QString::fromLatin1(name), defaultColours().value(QString::fromLatin1(name)));
    };
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 112 x 144 design grid and scaled to the character's size.
    p.scale(width() / 112.0, height() / 144.0);
    p.setPen(Qt::NoPen);

    // Robe
    QPainterPath robe;
    robe.moveTo(56, 58);
    robe.lineTo(92, 140);
    robe.lineTo(20, 140);
    robe.closeSubpath();
    p.setBrush(colour("robe"));
    p.drawPath(robe);
    p.setBrush(colour("robeshade"));
    p.drawRect(QRectF(20, 132, 72, 8));

    // Arms: the right one is raised with the wand in "raise" and "wave".
    const bool raised = m_pose == QLatin1String("raise") || m_pose == QLatin1String("wave");
    const double wandTilt = m_pose == QLatin1String("wave") ? 18.0 : -6.0;
    p.setBrush(colour("robe"));
    p.save();
    // The origin moves to the shoulder, so the arm turns about it, and then 30 along the arm to
    // the hand, where the wand's tilt is added. Negative angles point upwards: the wand stands at
    // -66 degrees in "raise", at -42 in "wave" and at 14 at rest.
    p.translate(74, 78);
    p.rotate(raised ? -60 : 20);
    p.drawRoundedRect(QRectF(0, -6, 30, 12), 6, 6);
    p.translate(30, 0);
    p.rotate(wandTilt);
    p.setBrush(colour("wand"));
    p.drawRect(QRectF(0, -2, 22, 4));
    if (raised) {
        p.setBrush(colour("star"));
        p.drawEllipse(QPointF(24, 0), 4, 4);
    }
    p.restore();
    p.save();
    p.translate(38, 78);
    // 160 degrees is the mirror image of the other arm's resting 20: to the left and slightly
    // down.
    p.rotate(160);
    p.setBrush(colour("robe"));
    p.drawRoundedRect(QRectF(0, -6, 26, 12), 6, 6);
    p.restore();

    // Head and beard
    p.setBrush(colour("face"));
    p.drawEllipse(QPointF(56, 48), 15, 15);
    QPainterPath beard;
    beard.moveTo(42, 52);
    // The curve does not reach its control point at 96; its lowest point lies at 74, halfway
    // between 52 and 96.
    beard.quadTo(56, 96, 70, 52);
    beard.closeSubpath();
    p.setBrush(colour("beard"));
    p.drawPath(beard);
    p.setBrush(colour("eye"));
    p.drawEllipse(QPointF(51, 45), 1.8, 1.8);
    p.drawEllipse(QPointF(61, 45), 1.8, 1.8);

    // Hat with stars
    QPainterPath hat;
    hat.moveTo(36, 38);
    hat.lineTo(76, 38);
    hat.lineTo(60, 2);
    hat.closeSubpath();
    p.setBrush(colour("hat"));
    p.drawPath(hat);
    p.drawRoundedRect(QRectF(32, 34, 48, 7), 3, 3);
    p.setBrush(colour("star"));
    p.drawEllipse(QPointF(54, 24), 2.5, 2.5);
    p.drawEllipse(QPointF(62, 14), 2, 2);
    p.drawEllipse(QPointF(48, 32), 1.6, 1.6);
}

// --- AgentControl -------------------------------------------------------------

AgentControl::AgentControl(QObject* parent) : QObject(parent) { }

// Characters are created without a parent, so they are deleted here. One that was already
// destroyed with its home has left a null pointer, and deleting that does nothing.
AgentControl::~AgentControl()
{
    for (const QPointer<AgentCharacter>& c : std::as_const(m_characters))
        delete c.data();
}

// Everything that can fail is checked before Unload(), so a failed load leaves an earlier
// character of the same id in place. A successful one replaces it, and pointers to the old
// character are then dead.
bool AgentControl::Load(const QString& characterId, const QString& path)
{
    m_error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("The character file %1 cannot be read.").arg(path);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    const QJsonObject o = doc.object();
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()
        || o.value(QStringLiteral("format")).toString() != QLatin1String("quillmere-character/1")) {
        m_error = QStringLiteral("%1 is not a character file.").arg(path);
        return false;
    }
    if (o.value(QStringLiteral("id")).toString().compare(characterId, Qt::CaseInsensitive) != 0) {
        m_error = QStringLiteral("%1 holds no character %2.").arg(path, characterId);
        return false;
    }
    // A missing width or height, or one that is no number, reads as 0 and is refused with the
    // rest.
    const int w = o.value(QStringLiteral("width")).toInt();
    const int h = o.value(QStringLiteral("height")).toInt();
    if (w <= 0 || h <= 0) {
        m_error = QStringLiteral("%1 gives the character no size.").arg(path);
        return false;
    }

    Unload(characterId);
    auto* c = new AgentCharacter;
    c->m_id = characterId;
    c->m_size = QSize(w, h);
    c->resize(w, h);
    const QJsonObject colours = o.value(QStringLiteral("colours")).toObject();
    for (auto it = colours.begin(); it != colours.end(); ++it) {
        const QColor colour(it.value().toString());
        // A colour that cannot be read is left out, and the part keeps its default.
        if (colour.isValid())
            c->m_colours.insert(it.key().toLower(), colour);
    }
    const QJsonObject animations = o.value(QStringLiteral("animations")).toObject();
    for (auto it = animations.begin(); it != animations.end(); ++it) {
        AgentCharacter::Animation a;
        for (const QJsonValue& f : it.value().toObject().value(QStringLiteral("frames")).toArray())
            a.frames << f.toString();
        // Frames last 150 ms where the file gives no time, and at least 20: a value of 5 becomes
        // 20. The time scale is applied later and may go below that.
        a.frameMs = std::max(20, it.value().toObject().value(QStringLiteral("frameMs")).toInt(150));
        c->m_animations.insert(it.key().toLower(), a);
    }
    connect(c, &AgentCharacter::DblClick, this, &AgentControl::DblClick);
    m_characters.insert(characterId.toLower(), c);
    return true;
}

// An id that is not loaded yields a null pointer, so unloading it does nothing.
void AgentControl::Unload(const QString& characterId)
{
    delete m_characters.take(characterId.toLower()).data();
}

// Null when the id is unknown or the character has been destroyed in the meantime.
AgentCharacter* AgentControl::Characters(const QString& characterId) const
{
    return m_characters.value(characterId.toLower()).data();
}

// Takes effect when a timer is next started; a wait already running keeps its length. A negative
// scale counts as 0.
void AgentControl::setTimeScale(double scale)
{
    scaleSlot() = std::max(0.0, scale);
}

bool AgentControl::desktopComposites()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return true; // a Wayland desktop always composites
    if (platform != QLatin1String("xcb"))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    // An X desktop composites while some client owns the compositing
    // manager selection of the screen.
    const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S0");
    // The 1 asks for the atom only if it already exists. If it does not, no client has claimed the
    // selection under that name and the answer stays false. Replies are allocated by xcb with
    // malloc, hence std::free, which also accepts the null of a failed request.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr);
    bool composites = false;
    if (atom && atom->atom != XCB_NONE) {
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
        composites = owner && owner->owner != XCB_NONE;
        std::free(owner);
    }
    std::free(atom);
    return composites;
}

} // namespace media
