#pragma once
// "CDF": the patient's hospital bill, CDF and what remains of both, as the
// last CDF balance computed them. The amounts are set before the window is
// shown and last across showings (zeros until a computation has run).
#include "platform/ui/form.h"

#include <QLineEdit>
#include <QPushButton>

class frmCdfViewing : public Form {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtHospBill{this};
    Ctl<QLineEdit> txtTotalCDF{this};
    Ctl<QLineEdit> txtPaidCDF{this};
    Ctl<QLineEdit> txtCDFBalance{this};
    Ctl<QLineEdit> txtNetHospBill{this};
    Ctl<QPushButton> cmdClose{this};

    // Write-only amounts, shown the next time the window loads.
    void setHospBill(double value) { m_hospBill = value; }
    void setTotalCDF(double value) { m_totalCDF = value; }
    void setPaidCDF(double value) { m_paidCDF = value; }
    void setCDFBalance(double value) { m_cdfBalance = value; }
    void setNetHospBill(double value) { m_netHospBill = value; }

    void cmdClose_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;

private:
    double m_hospBill = 0;
    double m_totalCDF = 0;
    double m_paidCDF = 0;
    double m_cdfBalance = 0;
    double m_netHospBill = 0;
};
