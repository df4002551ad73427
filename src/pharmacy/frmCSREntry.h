#pragma once
// "Central Supply Request Entry": supplies requested for the chart's patient,
// one item per row, saved as request lines of revenue "CS".
#include "pharmacy/entrygrid.h"

class frmCSREntry : public RequestEntryForm {
    Q_OBJECT
public:
    frmCSREntry();

    // The supervisor who let this request through a billing condition (see
    // PharmacyEntryForm::SupervisorID); empty whenever the window loads.
    QString SupervisorID;

    void Print_SupplyRequest();

protected:
    Step Commit_Entry(int row, int col, const QString& text) override;
    void Save() override;
    void Load_Extra() override;

private:
    Step Commit_Code(int row, const QString& text);
    Step Commit_Quantity(int row, const QString& text);
    void writeRequest();
};
