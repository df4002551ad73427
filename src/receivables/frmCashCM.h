#pragma once
// Cash credit-memo advices: the items a cash-basis patient paid under one
// official receipt, marked one by one and saved under one new advice number
// for the cashier to pay back; the advice slip is printed after the save,
// and a pending advice can be printed again. The opener sets IdNum, Patient
// and ORNumber, then shows the window modally.
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/guard.h"

#include <QIcon>

#include <memory>

class Connection;
namespace reports {
class Report;
}
class QLabel;
class QMenu;
class QAction;
class QPushButton;

// The item grid's columns (column 0 is the grid's fixed column).
enum CashCMCol {
    ccmMarker = 1,
    ccmDept = 2,
    ccmCode = 3,
    ccmDescription = 4,
    ccmQuantity = 5,
    ccmAmount = 6,
    ccmStatus = 7,
    ccmSelected = 8,
    ccmAdviseNum = 9,
    ccmColumns = 10
};

class frmCashCM : public Form {
    Q_OBJECT
public:
    QString IdNum;
    QString Patient;
    QString ORNumber;

    Ctl<FlexGrid> mshFlexCashCM{this};
    // "Save/Print" (lblExit_1) and "Exit" (lblExit_0).
    Ctl<QPushButton> lblExit1{this}, lblExit0{this};
    QLabel* lblPatient(int index) const; // 0 the patient, 1 the receipt
    // The "Re-print CM" item of the pop-up menu that a pending item offers.
    QAction* mnuReprintCM() const { return m_reprint; }
    QMenu* mnuReprint() const { return m_menu; }

    void Load_CashCMItems();
    // A click on an item row: selects or unselects an open item, offers the
    // reprint of a pending one.
    void mshFlexCashCM_Click();
    // True when the selected items were saved under a new advice.
    bool Save_CashCM();
    void mnuReprintCM_Click();
    // The slip printed last (after a save or a reprint).
    reports::Report* Last_Slip() const { return m_lastSlip.get(); }

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;

private:
    void colourRows();
    void printSlip(const QString& adviseNum);

    QLabel* m_patient[2] = {nullptr, nullptr};
    QMenu* m_menu = nullptr;
    QAction* m_reprint = nullptr;
    std::shared_ptr<reports::Report> m_lastSlip;
};

// Draws the next cash credit-memo advice number ("OR" and the counter) on
// the connection, inside the caller's transaction when there is one: two
// workstations never draw the same number. "" when the counter row is
// missing.
QString Draw_CashCMNumber(Connection& c);

// The cash assessment window's "Cash Credit Memo": the official receipt
// that paid the assessment is looked up and its items shown for the
// admission. Says so, and opens nothing, when no receipt paid it.
void Open_CashCM(const QString& IdNum, const QString& Patient, const QString& AssessmentNumber);
