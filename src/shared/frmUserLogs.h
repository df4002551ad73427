#pragma once
// The station log report for a period, by kind of transaction or for one
// user, through the template NurseLogs.RPT.
#include "platform/ui/form.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <functional>

// A label that acts on a click.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class frmUserLogs : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> Label1{this};
    // Option1(0) "Transaction", Option1(1) "User" (objectNames Option1_0, Option1_1).
    Ctl<QRadioButton> Option1_0{this};
    Ctl<QRadioButton> Option1_1{this};
    Ctl<QGroupBox> fTransactions{this};
    Ctl<QComboBox> cboTransactions{this};
    Ctl<QDateEdit> dtpStartDate{this};
    Ctl<QDateEdit> dtpEndDate{this};
    Ctl<ClickLabel> lblSearch{this};
    Ctl<QGroupBox> fUser{this};
    Ctl<QLineEdit> txtEmployee{this};
    Ctl<QToolButton> cmdSearch{this};
    Ctl<QLineEdit> txtCode{this};
    Ctl<QDateEdit> dtpStartUser{this};
    Ctl<QDateEdit> dtpEndUser{this};
    Ctl<ClickLabel> lblViewUser{this};
    Ctl<ClickLabel> lblClose{this};

    void Option1_Click(int Index);
    void lblSearch_Click();
    void lblViewUser_Click();
    void cmdSearch_Click();
    void lblClose_Click();

    // The letter that tells the template which transactions to list; "" for
    // a text that names no transaction type.
    static QString transactionLetter(const QString& transactionType);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;

private:
    void runReport(const QString& letter, const QDate& from, const QDate& to, const QString& userCode);
};
