#include "mainwindow/polls.h"

#include "mainwindow/mdiORMenu.h"
#include "mainwindow/startup.h"
#include "platform/db/connection.h"
#include "platform/media/agent.h"
#include "platform/media/sound.h"
#include "platform/ui/guard.h"
#include "shared/globals.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>
#include <QToolButton>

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
}

void AlertPolls::failed(Poll poll, const std::exception& e, QWidget* button)
{
    setUnknown(button, true);
    // A lasting failure is reported once, not at every tick; the poll goes on
    // and its first success makes the next failure report again.
    if (m_failedPolls.contains(int(poll)))
        return;
    m_failedPolls.insert(int(poll));
    ReportFailure(FailureDescription(&e));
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
    try {
        const RecordSet rs = db().call(procedure, args);
        succeeded(which, button);
        if (!button)
            return;
        if (rs.RecordCount() > 0) {
            button->setVisible(true);
            w.tmrScheds->setInterval(500);
            mdiORMenu::switchOn(w.tmrScheds);
            media::PlaySound(sound);
        } else {
            button->setVisible(false);
        }
    } catch (const std::exception& e) {
        failed(which, e, button);
    }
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
    try {
        const RecordSet rs = db().call(QStringLiteral("Station..sp_Nurse_Get_ResultsAutoPrint"), {gStationID.toString()});
        succeeded(Poll::Comm, w.cmdCommunication);
        if (rs.RecordCount() > 0) {
            w.cmdCommunication->setVisible(true);
            mdiORMenu::switchOn(w.tmrButton);
        } else {
            w.cmdCommunication->setVisible(false);
            w.tmrButton->stop();
        }
    } catch (const std::exception& e) {
        failed(Poll::Comm, e, w.cmdCommunication);
    }
}

void AlertPolls::labResults()
{
    try {
        const RecordSet rs =
            db().call(QStringLiteral("STATION..Nurse_Get_LabResult"), {gStationID.toString(), QStringLiteral("1")});
        succeeded(Poll::LabResults, w.cmdLabHasResults);
        if (rs.RecordCount() == 0) {
            w.cmdLabHasResults->setVisible(false);
        } else {
            w.cmdLabHasResults->setVisible(true);
            mdiORMenu::switchOn(w.tmrLabResults);
            mdiORMenu::switchOn(w.tmrButton);
            media::PlaySound(QStringLiteral("alarm-sound-37886.mp3"));
        }
    } catch (const std::exception& e) {
        failed(Poll::LabResults, e, w.cmdLabHasResults);
    }
}

void AlertPolls::lbAbnormal()
{
    try {
        const RecordSet rs = db().call(QStringLiteral("Station..GetLBAbnormalResult"), {gStationID.toString()});
        succeeded(Poll::LBAbnormal, w.cmdPanicLab);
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
    } catch (const std::exception& e) {
        failed(Poll::LBAbnormal, e, w.cmdPanicLab);
    }
}

void AlertPolls::revokedRequests()
{
    try {
        const RecordSet rs = db().call(QStringLiteral("STATION..LoadRevokedRequests"), {gStationID.toString(), 1});
        succeeded(Poll::RevokedRequests, w.cmdRevokedRequests);
        if (rs.RecordCount() > 0) {
            w.cmdRevokedRequests->setVisible(true);
            mdiORMenu::switchOn(w.tmrButton);
        } else {
            w.cmdRevokedRequests->setVisible(false);
        }
    } catch (const std::exception& e) {
        failed(Poll::RevokedRequests, e, w.cmdRevokedRequests);
    }
}

void AlertPolls::notice()
{
    if (!w.tmrNotice)
        return;
    w.tmrNotice->stop();
    try {
        const RecordSet rs = db().call(QStringLiteral("STATION..spOR_LoadDischargeNoticeCount"));
        const int count = rs.Fields(QStringLiteral("recCount")).toInt();
        succeeded(Poll::Notice, nullptr);
        w.tmrMerlin->stop();
        if (count > 0) {
            speakDischargeNotice();
            w.tmrMerlin->start();
        } else if (media::AgentCharacter* merlin = w.Agent1 ? w.Agent1->Characters(kMerlin) : nullptr) {
            merlin->Stop();
            merlin->Hide();
        }
    } catch (const std::exception& e) {
        failed(Poll::Notice, e, nullptr);
    }
    // Switched on again whatever happened, so that one failure does not end
    // the notices for the rest of the day.
    if (w.tmrNotice)
        w.tmrNotice->start();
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
