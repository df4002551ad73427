#pragma once
// "Discharge Order": sends the chart patient's final discharge order to
// Billing, or revokes it, and watches its status (S saved, F sent, P
// processed by Billing, R revoked, Y processing sheet forwarded).
#include "discharge/modDischarge.h"
#include "platform/ui/form.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimeEdit;
class QTimer;

class frmHBPS : public Form {
    Q_OBJECT
public:
    Ctl<QDateEdit> dtpOrder{this};
    Ctl<QTimeEdit> dtpOrderTime{this};
    Ctl<QDateEdit> dtpBill{this};
    Ctl<QDateEdit> dtpOperation{this};
    Ctl<QTimeEdit> dtpOperTime{this};
    Ctl<QPlainTextEdit> txtOperation{this};
    Ctl<QPlainTextEdit> txtMedDiagnosis{this};
    Ctl<QPlainTextEdit> txtMedicalFees{this};
    Ctl<QPlainTextEdit> txtRemarks{this};
    Ctl<QPushButton> cmdRevoke{this};
    Ctl<QStatusBar> StatusBar1{this};
    Ctl<QTimer> Timer1{this};
    // optWithOperation(0) "Yes", (1) "No"; Command1(0) preliminary save
    // (hidden), (1) final send, (2) close.
    QRadioButton* optWithOperation(int Index) const;
    QPushButton* Command1(int Index) const;
    // The status-bar panels 1 to 6.
    QString Panel(int Index) const;

    // The status of the order as loaded; "" when there is none.
    QString OrderStatus() const { return m_status; }

    void Command1_Click(int Index);
    void cmdRevoke_Click();
    void optWithOperation_Click(int Index);
    // Leaving a date picker.
    void dtpOrder_Validate();
    void dtpBill_Validate();
    void dtpOperation_Validate();
    void Timer1_Timer();

protected:
    // The window's own keys, before its controls see them; true when the key
    // is used up.
    bool Form_KeyPress(const QKeyEvent* key);
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;

private:
    // The order of the opening's patient, read afresh (after a save too).
    void Show_Order();
    bool Load_DischargeOrder();
    void Set_Buttons(const QString& status);
    void Bound_Dates();
    void Send_Order(const QString& status);

    // The chart's patient when the window opened: the order is saved,
    // sent and revoked for this patient, whichever chart is shown since.
    DischargePatient m_patient;
    QString m_status;
    QDate m_admissionDate;
    Ctl<QRadioButton> m_optYes{this};
    Ctl<QRadioButton> m_optNo{this};
    Ctl<QPushButton> m_cmd0{this};
    Ctl<QPushButton> m_cmd1{this};
    Ctl<QPushButton> m_cmd2{this};
    QList<QPointer<QLabel>> m_panels;
};
