#pragma once
// "Receivable Update": late charges to an account that Billing invoiced and
// reopened. The window picks its own patient in frmSearchRecievable and
// keeps it apart from the chart's; lines are typed, priced, posted,
// revoked and reprinted as on the charge screen, whose entry grid and
// posting it shares.
#include "charges/frmCharge.h"

class frmRecievable : public frmCharge {
    Q_OBJECT
public:
    // Fills the header from the hand-over of the search (gRecvIdNum,
    // gRecvHospNum) and makes that patient the window's own.
    void Load_PatientInfo();
    void Load_ChargesEntered() { Load_PostedCharges(); }
    void Load_DepartmentCodes();
    void Command1_Click(int index) override;
    void mshflexEntry_EnterCell() override;
    // Posts the complete lines under one slip, in one transaction with the
    // reset of the account's late-charge flag; true when posted.
    bool Save_LateCharges();
    // True (after its message) when the client refuses late charges to this
    // patient: in-patients and emergency visits for one client.
    bool Check_ClientRefuses() const;

protected:
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool accountClosed() const override { return Check_ClientRefuses(); }
    bool clearedForRevocation() const override { return false; }
    void Print_ChargeSlip(const QString& slip, bool reprint, int listRow) override;
    QString entryPrompt(int col) const override;

public:
    // F3: the current line goes without a question; the other lines keep
    // their numbers.
    void Delete_EntryRow(int row) override;
    // The late-charge rules of the department, quantity and unit-price columns.
    Step Enter_LateDepartment(int row, QString& text);
    Step Enter_LateQuantity(int row, QString& text);
    Step Enter_LateUnitPrice(int row, QString& text);

private:
    bool checkEntries();
    void restoreChartPatient();
};
