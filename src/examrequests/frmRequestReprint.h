#pragma once
// The pharmacy or central-supply requests of the chart's patient, one line
// per request transaction (the lines one user sent in one save), the items
// of the chosen transaction, and that transaction's request form printed
// again as a duplicate copy after the user re-validates. Opened from the
// pharmacy and supplies menu, which sets the department first.
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

#include <QGroupBox>
#include <QPushButton>

class frmRequestReprint : public Form {
    Q_OBJECT
public:
    Ctl<QGroupBox> fraTransactions{this};
    Ctl<FlexGrid> mshPerTransaction{this};
    Ctl<QGroupBox> fraDetails{this};
    Ctl<FlexGrid> mshDetailed{this};
    Ctl<QPushButton> cmdPrint{this};
    Ctl<QPushButton> cmdClose{this};

    // "PH" pharmacy or "CS" central supply; set by the opener before showing.
    void setRevenueID(const QString& revenueID) { m_revenueID = revenueID; }
    QString RevenueID() const { return m_revenueID; }

    void cmdPrint_Click();
    void cmdClose_Click();
    void mshPerTransaction_Click();
    void mshPerTransaction_EnterCell();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;

private:
    // Who signs what this window writes: the user its own re-validation
    // returned.
    QString m_signer;
    QString m_signerName;
    void Load_RequestTransactions();
    void Load_RequestDetails();
    void Print_RequestForm();
    QList<int> detailHidden() const;
    QString m_revenueID;
    QString m_detailKey; // the transaction the detail list shows
    bool m_filling = false;
};
