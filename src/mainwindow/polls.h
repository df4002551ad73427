#pragma once
// The main window's polls: the timers that look for schedule requests,
// admissions, results to print or release, panic values, revoked requests
// and discharge notices, and the alert buttons' blinking and pulsing.
#include <QColor>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <exception>

class QTimer;
class QWidget;
class mdiORMenu;

namespace mainwindow {
// A colour written the way the design writes them: 0xBBGGRR.
QColor bgr(unsigned v);
// The platform's menu background.
QColor menuColour();
} // namespace mainwindow

class AlertPolls {
public:
    explicit AlertPolls(mdiORMenu& window) : w(window) { }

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

    // An alert button whose poll could not reach the server stays shown in
    // grey with a tooltip saying so, until its poll answers again.
    static bool isUnknown(const QWidget* button);

private:
    enum class Poll { Comm,
                      LabResults,
                      LBAbnormal,
                      RevokedRequests,
                      Notice,
                      ScheduleRequests,
                      Admissions };
    // The schedule-request and admissions checks: switches the start-up
    // timer off and the poll's timer on, then shows the button, blinking,
    // with its sound, while the procedure returns rows.
    void check(Poll which, QTimer* poll, const QString& procedure, const QVariantList& args, QWidget* button, const QString& sound);
    void failed(Poll poll, const std::exception& e, QWidget* button);
    void succeeded(Poll poll, QWidget* button);
    static void setUnknown(QWidget* button, bool unknown);

    mdiORMenu& w;
    QSet<int> m_failedPolls;
    int m_pulseStep = 0;
    bool m_blinkPhase = false;
};
