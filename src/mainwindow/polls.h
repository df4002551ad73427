#pragma once
// The main window's polls: the timers that look for schedule requests,
// admissions, results to print or release, panic values, revoked requests
// and discharge notices, and the alert buttons' blinking and pulsing.
#include "platform/db/recordset.h"

#include <QColor>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <exception>
#include <functional>
#include <map>
#include <memory>

class QThread;
class QTimer;
class QWidget;
class mdiORMenu;

namespace mainwindow {
// A colour written the way the design writes them: 0xBBGGRR.
QColor bgr(unsigned v);
// The platform's menu background.
QColor menuColour();
} // namespace mainwindow

namespace mainwindow {
struct PollAnswer;
struct PollMailbox;
class PollWorker;
} // namespace mainwindow

// The polls ask the database off the window's thread, on a read-only
// connection of their own: a stalled or locked server never freezes the
// window. A poll does not start again while its last question is pending,
// and one not answered within the deadline counts as failed.
class AlertPolls {
public:
    explicit AlertPolls(mdiORMenu& window);
    ~AlertPolls();
    // The window unloads: what is pending is dropped, a question the server
    // is running is cancelled there, and the polls' connection closes. Waits
    // at most a second, however the server is; the next load starts afresh.
    void stop();
    AlertPolls(const AlertPolls&) = delete;
    AlertPolls& operator=(const AlertPolls&) = delete;

    void checkScheduleRequests();
    void checkAdmissions();
    void blink();
    void pulse();
    void comm();
    void labResults();
    void lbAbnormal();
    void revokedRequests();
    void notice();
    void speakDischargeNotice();
    int pulseStep() const { return m_pulseStep; }
    // Some poll has asked and not yet heard back.
    bool pending() const { return !m_pending.empty(); }

    // An alert button whose poll could not reach the server stays shown in
    // grey with a tooltip saying so, until its poll answers again.
    static bool isUnknown(const QWidget* button);

    // How long a poll's answer is waited for (milliseconds); tests shorten it.
    static int deadline();
    static void setDeadline(int ms);

private:
    enum class Poll { Comm,
                      LabResults,
                      LBAbnormal,
                      RevokedRequests,
                      Notice,
                      ScheduleRequests,
                      Admissions };
    struct Pending {
        quint64 serial = 0;
        bool overdue = false;
        QPointer<QWidget> button;
        std::function<void(const RecordSet&)> onRows; // on the window's thread
        std::function<void()> finally; // after the answer, a failure or the deadline
        // Asked for again meanwhile (a save that wants its alert now): asked
        // once more as soon as this answer is in, not queued behind it.
        std::function<void()> again;
    };

    // The schedule-request and admissions checks: switches the start-up
    // timer off and the poll's timer on, then shows the button, blinking,
    // with its sound, while the procedure returns rows.
    void check(Poll which, QTimer* poll, const QString& procedure, const QVariantList& args, QWidget* button, const QString& sound);
    // Sends a poll's question to the worker unless the last one is pending.
    void ask(Poll which, const QString& procedure, const QVariantList& args, QWidget* button,
             std::function<void(const RecordSet&)> onRows, std::function<void()> finally = {});
    void answered(const mainwindow::PollAnswer& answer);
    void overdue(Poll which, quint64 serial);
    void failed(Poll poll, const std::exception& e, QWidget* button);
    void succeeded(Poll poll, QWidget* button);
    static void setUnknown(QWidget* button, bool unknown);

    mdiORMenu& w;
    QSet<int> m_failedPolls;
    std::map<int, Pending> m_pending;
    quint64 m_serial = 0;
    QString m_spec; // where the polls last went: kept while db() is away
    std::unique_ptr<QObject> m_receiver; // the answers' way back to the window's thread
    std::shared_ptr<mainwindow::PollMailbox> m_box;
    QThread* m_thread = nullptr;
    mainwindow::PollWorker* m_worker = nullptr;
    int m_pulseStep = 0;
    bool m_blinkPhase = false;
};
