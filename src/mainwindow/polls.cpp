#include "mainwindow/polls.h"

#include "mainwindow/mdiORMenu.h"
#include "mainwindow/startup.h"
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/media/agent.h"
#include "platform/media/sound.h"
#include "platform/ui/guard.h"
#include "platform/ui/servernotice.h"
#include "shared/globals.h"

#include <QApplication>
#include <QThread>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>
#include <QToolButton>

#include <mutex>

namespace {

const QString kMerlin = QStringLiteral("merlin");

// Pulse colours of the four pulsing buttons, step 0 to 11.
const unsigned kPulseCommunication[12] = {0xC0FFFF, 0x80FFFF, 0x00FFFF, 0x00C0C0, 0x008080, 0x004040,
                                          0x004040, 0x008080, 0x00C0C0, 0x00FFFF, 0x80FFFF, 0xC0FFFF};
const unsigned kPulseRevoked[12] = {0x00FFFF, 0x80FFFF, 0xC0FFFF, 0xC0E0FF, 0x80C0FF, 0x0080FF,
                                    0x0080FF, 0x80C0FF, 0xC0E0FF, 0xC0FFFF, 0x80FFFF, 0x00FFFF};
const unsigned kPulsePanic[12] = {0xC0C0FF, 0xB0B0FF, 0xA0A0FF, 0x8080FF, 0x4040FF, 0x0000FF,
                                  0x0000FF, 0x4040FF, 0x8080FF, 0xA0A0FF, 0xB0B0FF, 0xC0C0FF};
const unsigned kPulseLab[12] = {0xC0C0FF, 0xC0C0FF, 0x8080FF, 0x8080FF, 0x8080FF, 0x8080FF,
                                0x0000C0, 0x0000C0, 0x000080, 0x000080, 0x000040, 0x000040};

} // namespace

QColor mainwindow::bgr(unsigned v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QColor mainwindow::menuColour()
{
    return QApplication::palette().color(QPalette::Window);
}

using mainwindow::bgr;

// --- the window's timer handlers ----------------------------------------------

void mdiORMenu::Check_Schedule_Requests() { m_polls->checkScheduleRequests(); }
void mdiORMenu::Check_Admissions() { m_polls->checkAdmissions(); }
void mdiORMenu::Timer1_Timer() { m_start->firstTick(); }
void mdiORMenu::tmrScheds_Timer() { m_polls->blink(); }
void mdiORMenu::tmrButton_Timer() { m_polls->pulse(); }
void mdiORMenu::tmrComm_Timer() { m_polls->comm(); }
void mdiORMenu::tmrLabResults_Timer() { m_polls->labResults(); }
void mdiORMenu::tmrLBAbnormal_Timer() { m_polls->lbAbnormal(); }
void mdiORMenu::tmrRevokedRequests_Timer() { m_polls->revokedRequests(); }
void mdiORMenu::tmrNotice_Timer() { m_polls->notice(); }
void mdiORMenu::Speak_DischargeNotice() { m_polls->speakDischargeNotice(); }
int mdiORMenu::pulseStep() const { return m_polls->pulseStep(); }
bool mdiORMenu::pollsPending() const { return m_polls->pending(); }

void mdiORMenu::tmrPlayPanicValue_Timer()
{
    media::PlaySound(QStringLiteral("PanicValue.wav"));
}

void mdiORMenu::switchOn(QTimer* t)
{
    // A timer that is already on keeps its count, as switching it on again
    // would not restart it.
    if (t && !t->isActive())
        t->start();
}

QColor mdiORMenu::BackColor(const QWidget* control)
{
    return control ? control->property("BackColor").value<QColor>() : QColor();
}

void mdiORMenu::setBackColor(QWidget* control, const QColor& colour)
{
    if (!control)
        return;
    control->setProperty("BackColor", colour);
    control->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border: 1px solid #606060; }").arg(colour.name()));
}

// --- the polls' worker -----------------------------------------------------------

namespace mainwindow {

struct PollAnswer {
    int poll = 0;
    quint64 serial = 0;
    RecordSet rows;
    std::exception_ptr error;
};

// What the window and its worker share: where the answers go, and the way to
// stop the worker's statement. The window's side ends when the window
// unloads; the worker may go on a while after.
struct PollMailbox {
    std::mutex lock;
    QObject* receiver = nullptr; // on the window's thread; null once the window is gone
    bool stopped = false; // the window is gone: the worker asks nothing more
    std::shared_ptr<StatementCancel> cancel; // while the worker's connection is open
};

// The polls' side of the database: a read-only connection of its own,
// opened on the worker's thread, since a connection belongs to the thread
// that opened it. It lives and dies on that thread.
class PollWorker : public QObject {
public:
    PollWorker(QString connectionName, std::shared_ptr<PollMailbox> box)
        : m_name(std::move(connectionName)), m_box(std::move(box)) { }
    ~PollWorker() override { closeConnection(); }

    // False when the window is gone: nothing was asked.
    bool ask(PollAnswer& a, const QString& spec, const QString& procedure, QVariantList args, int seconds)
    {
        if (stopped()) {
            closeConnection();
            return false;
        }
        try {
            if (!m_c) {
                m_c = std::make_unique<Connection>(m_name);
                m_c->setReadOnly(true);
            }
            if (!m_c->isOpen() || m_c->spec() != spec) {
                closeConnection();
                m_c->connect(spec);
                std::lock_guard<std::mutex> lock(m_box->lock);
                m_box->cancel = std::make_shared<StatementCancel>(*m_c);
                // Stopped while it connected: the cancel above came too early.
                if (m_box->stopped)
                    m_box->cancel->cancel();
            }
            // The server gives up on its own too, so that a question the
            // window stopped waiting for does not hold the connection long.
            ShortTimeout quick(*m_c, seconds);
            a.rows = m_c->call(procedure, args);
        } catch (...) {
            a.error = std::current_exception();
        }
        // The window went meanwhile: the connection goes now, not when the
        // thread ends.
        if (stopped())
            closeConnection();
        return true;
    }

private:
    bool stopped()
    {
        std::lock_guard<std::mutex> lock(m_box->lock);
        return m_box->stopped;
    }

    void closeConnection()
    {
        if (!m_c)
            return;
        {
            std::lock_guard<std::mutex> lock(m_box->lock);
            if (m_box->cancel)
                m_box->cancel->disarm();
            m_box->cancel.reset();
        }
        m_c->close();
    }

    QString m_name;
    std::shared_ptr<PollMailbox> m_box;
    std::unique_ptr<Connection> m_c;
};

} // namespace mainwindow

namespace {

int gDeadlineMs = 10000;
// How long an unloading window waits for its polls' worker to end.
constexpr unsigned long kStopWaitMs = 1000;

} // namespace

using mainwindow::PollAnswer;
using mainwindow::PollWorker;

int AlertPolls::deadline() { return gDeadlineMs; }
void AlertPolls::setDeadline(int ms) { gDeadlineMs = qMax(1, ms); }

AlertPolls::AlertPolls(mdiORMenu& window) : w(window) { }

AlertPolls::~AlertPolls() { stop(); }

void AlertPolls::stop()
{
    // Nothing that was asked for this window reaches it: the deadlines go
    // with the receiver, and the answers find no receiver.
    m_pending.clear();
    m_failedPolls.clear();
    // The worker posts each answer to the receiver while it holds the
    // mailbox's lock: the receiver leaves the mailbox before it is destroyed,
    // so no answer is posted to it while it goes.
    if (m_box) {
        std::lock_guard<std::mutex> lock(m_box->lock);
        m_box->receiver = nullptr;
        m_box->stopped = true;
        if (m_box->cancel)
            m_box->cancel->cancel();
    }
    m_receiver.reset();
    if (!m_thread)
        return;
    m_thread->quit();
    if (m_thread->wait(kStopWaitMs)) {
        delete m_thread;
    } else {
        // A server that does not answer even the cancel, or a statement that
        // started just after it: the cancel goes once more, the worker's link
        // to the server is cut so that its statement fails now, and the
        // thread ends by itself without being waited for.
        std::lock_guard<std::mutex> lock(m_box->lock);
        if (m_box->cancel) {
            m_box->cancel->cancel();
            m_box->cancel->cutOff();
        }
    }
    m_thread = nullptr;
    m_worker = nullptr;
    m_box.reset();
}

void AlertPolls::ask(Poll which, const QString& procedure, const QVariantList& args, QWidget* button,
                     std::function<void(const RecordSet&)> onRows, std::function<void()> finally)
{
    // The last question has not been answered: asking again would only queue
    // behind it. It is asked once more when the answer is in, since it may
    // have been asked before what the caller wants seen.
    if (const auto it = m_pending.find(int(which)); it != m_pending.end()) {
        it->second.again = [this, which, procedure, args, button = QPointer<QWidget>(button), onRows, finally] {
            ask(which, procedure, args, button, onRows, finally);
        };
        return;
    }
    // An unloaded window asks nothing: its buttons are gone.
    if (!w.isLoaded())
        return;
    if (!m_thread) {
        static int workers = 0;
        m_receiver = std::make_unique<QObject>();
        m_box = std::make_shared<mainwindow::PollMailbox>();
        m_box->receiver = m_receiver.get();
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("polls"));
        m_worker = new PollWorker(QStringLiteral("quillmere-polls-%1").arg(++workers), m_box);
        m_worker->moveToThread(m_thread);
        QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
        m_thread->start();
    }
    if (!db().spec().isEmpty())
        m_spec = db().spec();
    const quint64 serial = ++m_serial;
    m_pending[int(which)] = Pending{serial, false, button, std::move(onRows), std::move(finally), {}};
    const int ms = deadline();
    QTimer::singleShot(ms, m_receiver.get(), [this, which, serial] { overdue(which, serial); });
    QMetaObject::invokeMethod(
        m_worker,
        [self = this, worker = m_worker, box = m_box, poll = int(which), serial, spec = m_spec, procedure,
         args, seconds = (ms + 999) / 1000] {
            PollAnswer a;
            a.poll = poll;
            a.serial = serial;
            if (!worker->ask(a, spec, procedure, args, seconds))
                return;
            std::lock_guard<std::mutex> lock(box->lock);
            if (box->receiver)
                QMetaObject::invokeMethod(
                    box->receiver, [self, a] { self->answered(a); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void AlertPolls::answered(const PollAnswer& answer)
{
    const auto it = m_pending.find(answer.poll);
    if (it == m_pending.end() || it->second.serial != answer.serial)
        return;
    // Taken out first: a failure's message box lets other answers in.
    Pending p = std::move(it->second);
    m_pending.erase(it);
    // Too late: its failure was reported when the deadline passed, and the
    // next tick asks again. Or the window it was asked for is gone.
    if (p.overdue || !w.isLoaded())
        return;
    const Poll which = Poll(answer.poll);
    try {
        if (answer.error)
            std::rethrow_exception(answer.error);
        if (p.onRows)
            p.onRows(answer.rows);
        succeeded(which, p.button);
    } catch (const std::exception& e) {
        failed(which, e, p.button);
    } catch (...) {
        failed(which, DbError(FailureDescription(nullptr)), p.button);
    }
    if (p.finally)
        Guarded(p.finally);
    if (p.again)
        p.again();
}

void AlertPolls::overdue(Poll which, quint64 serial)
{
    const auto it = m_pending.find(int(which));
    if (it == m_pending.end() || it->second.serial != serial || it->second.overdue)
        return;
    // Still pending, so the poll does not ask again until the server answers
    // this one; what it answers then is dropped.
    it->second.overdue = true;
    const QPointer<QWidget> button = it->second.button;
    const std::function<void()> finally = std::move(it->second.finally);
    it->second.onRows = {};
    it->second.again = {}; // a server that does not answer is not asked twice
    failed(which,
           DbError(QStringLiteral("The server did not answer within %1 seconds; the alerts are checked again when it does.")
                       .arg(deadline() / 1000.0)),
           button);
    if (finally)
        Guarded(finally);
}

// --- the polls ---------------------------------------------------------------------

bool AlertPolls::isUnknown(const QWidget* button)
{
    return button && button->property("PollUnknown").toBool();
}

void AlertPolls::setUnknown(QWidget* button, bool unknown)
{
    if (!button || isUnknown(button) == unknown)
        return;
    button->setProperty("PollUnknown", unknown);
    if (unknown) {
        button->setProperty("KnownToolTip", button->toolTip());
        button->setToolTip(QStringLiteral("Not known: the server did not answer. Trying again."));
        mdiORMenu::setBackColor(button, QColor(0xC0, 0xC0, 0xC0));
        button->setVisible(true);
    } else {
        button->setToolTip(button->property("KnownToolTip").toString());
        mdiORMenu::setBackColor(button, mainwindow::menuColour());
    }
}

void AlertPolls::succeeded(Poll poll, QWidget* button)
{
    m_failedPolls.remove(int(poll));
    setUnknown(button, false);
    servernotice::answered(servernotice::Channel::Polls);
}

void AlertPolls::failed(Poll poll, const std::exception& e, QWidget* button)
{
    setUnknown(button, true);
    // A server out of reach is the window's notice, which goes when a poll
    // is answered again; nobody may be at the workstation to answer a box.
    const QString description = FailureDescription(&e);
    if (servernotice::outage(servernotice::Channel::Polls, description)) {
        m_failedPolls.insert(int(poll));
        LogDroppedFailure("a poll", &e);
        return;
    }
    // A lasting failure is reported once, not at every tick, and an outage
    // that fails every poll once: only the first poll to fail says so. The
    // polls go on, and once they have all answered again the next failure
    // reports again.
    const bool outageKnown = !m_failedPolls.isEmpty();
    m_failedPolls.insert(int(poll));
    if (outageKnown)
        return;
    ReportFailure(description);
}

void AlertPolls::checkScheduleRequests()
{
    check(Poll::ScheduleRequests, w.Timer2, QStringLiteral("SCHEDULE..sp_GetORSchedule_Request"), {}, w.cmdRequestSched,
          QStringLiteral("Scheds.wav"));
}

void AlertPolls::checkAdmissions()
{
    check(Poll::Admissions, w.tmrAdmissions, QStringLiteral("SCHEDULE..sp_List_ConfirmedORSchedule"), {QStringLiteral("9"), QString()},
          w.cmdAdmissions, QStringLiteral("Admits.wav"));
}

void AlertPolls::check(Poll which, QTimer* poll, const QString& procedure, const QVariantList& args, QWidget* button,
                       const QString& sound)
{
    m_blinkPhase = false;
    if (!Guarded([&] {
            if (w.Timer1)
                w.Timer1->stop();
            mdiORMenu::switchOn(poll);
        }))
        return;
    // A failure shows the indicator as unknown; the next tick tries again.
    ask(which, procedure, args, button, [this, target = QPointer<QWidget>(button), sound](const RecordSet& rs) {
        if (!target)
            return;
        if (rs.RecordCount() > 0) {
            target->setVisible(true);
            w.tmrScheds->setInterval(500);
            mdiORMenu::switchOn(w.tmrScheds);
            media::PlaySound(sound);
        } else {
            target->setVisible(false);
        }
    });
}

void AlertPolls::blink()
{
    auto setBack = [](QWidget* button, const QColor& colour) {
        if (!isUnknown(button))
            mdiORMenu::setBackColor(button, colour);
    };
    if (!m_blinkPhase) {
        setBack(w.cmdRequestSched, bgr(0xC0FFFF));
        setBack(w.cmdAdmissions, bgr(0x008000));
        m_blinkPhase = true;
    } else {
        setBack(w.cmdRequestSched, mainwindow::menuColour());
        setBack(w.cmdAdmissions, mainwindow::menuColour());
        m_blinkPhase = false;
    }
}

void AlertPolls::pulse()
{
    const std::pair<QWidget*, const unsigned*> buttons[] = {{w.cmdCommunication, kPulseCommunication},
                                                            {w.cmdRevokedRequests, kPulseRevoked},
                                                            {w.cmdPanicLab, kPulsePanic},
                                                            {w.cmdLabHasResults, kPulseLab}};
    for (const auto& [button, colours] : buttons)
        if (button && !button->isHidden() && !isUnknown(button))
            mdiORMenu::setBackColor(button, bgr(colours[m_pulseStep]));
    m_pulseStep = m_pulseStep == 11 ? 0 : m_pulseStep + 1;
}

void AlertPolls::comm()
{
    ask(Poll::Comm, QStringLiteral("Station..sp_Nurse_Get_ResultsAutoPrint"), {gStationID.toString()}, w.cmdCommunication,
        [this](const RecordSet& rs) {
            if (rs.RecordCount() > 0) {
                w.cmdCommunication->setVisible(true);
                mdiORMenu::switchOn(w.tmrButton);
            } else {
                w.cmdCommunication->setVisible(false);
                w.tmrButton->stop();
            }
        });
}

void AlertPolls::labResults()
{
    ask(Poll::LabResults, QStringLiteral("STATION..Nurse_Get_LabResult"), {gStationID.toString(), QStringLiteral("1")},
        w.cmdLabHasResults, [this](const RecordSet& rs) {
            if (rs.RecordCount() == 0) {
                w.cmdLabHasResults->setVisible(false);
            } else {
                w.cmdLabHasResults->setVisible(true);
                mdiORMenu::switchOn(w.tmrLabResults);
                mdiORMenu::switchOn(w.tmrButton);
                media::PlaySound(QStringLiteral("alarm-sound-37886.mp3"));
            }
        });
}

void AlertPolls::lbAbnormal()
{
    ask(Poll::LBAbnormal, QStringLiteral("Station..GetLBAbnormalResult"), {gStationID.toString()}, w.cmdPanicLab,
        [this](const RecordSet& rs) {
            if (rs.RecordCount() == 0) {
                w.cmdPanicLab->setVisible(false);
                w.txtPanic->setVisible(false);
                w.tmrPlayPanicValue->stop();
            } else {
                w.cmdPanicLab->setVisible(true);
                w.txtPanic->setVisible(true);
                mdiORMenu::switchOn(w.tmrButton);
                mdiORMenu::switchOn(w.tmrPlayPanicValue);
            }
        });
}

void AlertPolls::revokedRequests()
{
    ask(Poll::RevokedRequests, QStringLiteral("STATION..LoadRevokedRequests"), {gStationID.toString(), 1}, w.cmdRevokedRequests,
        [this](const RecordSet& rs) {
            if (rs.RecordCount() > 0) {
                w.cmdRevokedRequests->setVisible(true);
                mdiORMenu::switchOn(w.tmrButton);
            } else {
                w.cmdRevokedRequests->setVisible(false);
            }
        });
}

void AlertPolls::notice()
{
    if (!w.tmrNotice)
        return;
    // The timer waits for the answer; with a question already out, that
    // question's end switches it on again.
    if (!m_pending.count(int(Poll::Notice)))
        w.tmrNotice->stop();
    ask(
        Poll::Notice, QStringLiteral("STATION..spOR_LoadDischargeNoticeCount"), {}, nullptr,
        [this](const RecordSet& rs) {
            const int count = rs.Fields(QStringLiteral("recCount")).toInt();
            w.tmrMerlin->stop();
            if (count > 0) {
                speakDischargeNotice();
                w.tmrMerlin->start();
            } else if (media::AgentCharacter* merlin = w.Agent1 ? w.Agent1->Characters(kMerlin) : nullptr) {
                merlin->Stop();
                merlin->Hide();
            }
        },
        // Switched on again whatever happened, so that one failure does not
        // end the notices for the rest of the day.
        [this] {
            if (w.tmrNotice)
                w.tmrNotice->start();
        });
}

void AlertPolls::speakDischargeNotice()
{
    media::AgentCharacter* merlin = w.Agent1 ? w.Agent1->Characters(kMerlin) : nullptr;
    if (!merlin)
        return;
    merlin->Show();
    merlin->Play(QStringLiteral("announce"));
    merlin->Speak(QStringLiteral("You have discharge notice."));
}
