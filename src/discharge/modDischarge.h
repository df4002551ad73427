#pragma once
// The discharge windows' openers and what they share: the chart's patient
// as the discharge windows take it.
#include <QDateTime>
#include <functional>
#include <QString>

class Field;
class QKeyEvent;
class QWidget;

// The chart's current patient. In-patient or out-patient follows from the
// admission number itself (visit numbers end in "B"), never from the
// patient list's options.
struct DischargePatient {
    QString idNum; // as the chart shows it
    QString hospNum;
    QString name;
    QString room;
    bool visit = false;
    QDateTime admissionDate;
    QDateTime billingDate; // invalid when not billed
    QString finalDiagnosis;
    QString procedures;
    QString attendingDoctor; // the code of the attending doctor, as read here
    QString patientType() const { return visit ? QStringLiteral("O") : QStringLiteral("I"); }
};

// The patient of the chart the discharge windows open from, read through
// the chart's link and then afresh (admission or visit) into a search of its
// own. The windows open only from a chart: with none open there is no
// patient, and this throws rather than take the patient list's pick.
// Errors reach the caller.
DischargePatient Chart_DischargePatient();
// Reads afresh the admission or visit `p` names (its numbers, name and room
// kept as handed over); errors reach the caller.
DischargePatient Read_DischargePatient(DischargePatient p);
// What a discharge window says when it holds no patient: it was opened
// with no chart open.
QString NoChartPatientMessage();
// True when a chart is open for the discharge windows to take their patient
// from; tells the user otherwise, in plain words.
bool Require_OpenChart();
// The admission or visit number of the chart the windows open from,
// trimmed; throws when no chart is open.
QString Chart_AdmissionNumber();

// The chart's action bar: the discharge order (4), the discharge and
// room-transfer window (6) and the instruction sheet (12).
void Open_DischargeOrder();
void Open_DischargeMenu();
void Open_DischargeInstructions();

// The main window's "&List Discharge Notices": true and the admission
// number when the user picked a notice.
bool Open_DischargeNoticeList(QString& idNum);
// The clearing window for a picked notice.
void Open_ClearPatient(const QString& idNum);

// Every key of a window that previews keys passes first through the window's
// own Form_KeyPress (true swallows it); in upperCaseBoxes, letters are then
// entered in upper case.
void Install_DischargeKeyFilter(QWidget* window, std::function<bool(const QKeyEvent*)> formKeyPress,
                                const QList<QWidget*>& upperCaseBoxes = {});

// A date and time as the workstation's general form shows it (the time
// left out at midnight); "" for Null.
QString General_DateText(const Field& value);
