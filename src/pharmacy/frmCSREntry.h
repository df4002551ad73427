#pragma once
// "Central Supply Request Entry": supplies requested for the chart's patient,
// one item per row, saved as request lines of revenue "CS".
#include "pharmacy/entrygrid.h"

struct RequestSigner;

class frmCSREntry : public RequestEntryForm {
    Q_OBJECT
public:
    frmCSREntry();

    void Print_SupplyRequest(const RequestSigner& signer);

protected:
    Step Commit_Entry(int row, int col, const QString& text) override;
    void Save() override;
    QString keyErrorPrefix() const override { return QStringLiteral("Error While Selecting Supply.  "); }

private:
    Step Commit_Code(int row, const QString& text);
    Step Commit_Quantity(int row, const QString& text);
    void writeRequest(const QString& signer);
};
