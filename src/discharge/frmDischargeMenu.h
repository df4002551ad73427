#pragma once
// "Discharges /Room Transfer": moves the chart's in-patient to another room
// and, behind its hidden tab, discharges a patient whose discharge order
// Billing has processed.
#include "discharge/modDischarge.h"
#include "platform/ui/form.h"

#include <QDateTime>

class QDateTimeEdit;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimeEdit;
class QTimer;

class frmDischargeMenu : public Form {
    Q_OBJECT
public:
    Ctl<QTabWidget> SSTab1{this};
    Ctl<QLineEdit> txtADMDate{this};
    Ctl<QLineEdit> txtADMTime{this};
    Ctl<QLineEdit> txtOldRoom{this};
    Ctl<QLineEdit> txtOldStation{this};
    Ctl<QLineEdit> txtNewRoom{this};
    Ctl<QLineEdit> txtNewStation{this};
    Ctl<QLineEdit> txtTimeTransfer{this};
    Ctl<QTimeEdit> dtpTimeTransfer{this};
    Ctl<QTimer> Timer2{this};
    // dtpDCR(0) the discharge date (with its time of day), dtpDCR(1) the time.
    QDateTimeEdit* dtpDCR(int Index) const;
    QRadioButton* optResults(int Index) const; // 0..4
    QRadioButton* optDisposition(int Index) const; // 0..5
    QPushButton* cmdOptions(int Index) const; // "Save Discharge", "Cancel"
    QPushButton* cmdTransfer(int Index) const; // "Save New Room", "Cancel"

    // The codes of the discharge ("1".."5", "1".."6"; "" until chosen).
    QString ResultCode() const { return m_result; }

    void cmdOptions_Click(int Index);
    void cmdTransfer_Click(int Index);
    // The room check; true when the typed room exists.
    bool txtNewRoom_Validate();
    bool txtNewRoom_KeyPress(QKeyEvent* key);
    void optResults_Click(int Index);
    void optDisposition_Click(int Index);
    void Timer2_Timer();

protected:
    // The window's own keys, before its controls see them; true when the key
    // is used up.
    bool Form_KeyPress(const QKeyEvent* key);
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Check_DischargeDate(const QDateTime& admissionDate) const;
    // True when the window holds the chart's patient; tells the user
    // otherwise.
    bool Has_Patient() const;
    void Save_Discharge();
    void Save_Transfer();

    // The chart's patient as the window opened: empty when it could not be read.
    DischargePatient m_patient;
    QString m_result;
    QString m_disposition;
    QDateTime m_admissionDate;
    QList<QPointer<QRadioButton>> m_results;
    QList<QPointer<QRadioButton>> m_dispositions;
    QList<QPointer<QDateTimeEdit>> m_dcr;
    QList<QPointer<QPushButton>> m_options;
    QList<QPointer<QPushButton>> m_transfer;
};

// True, after telling the user why, when the chart's patient was discharged
// (or that could not be read, or no chart is open): the window, which offers
// the room transfer only, is not opened for him.
bool Refuse_DischargedTransfer();
