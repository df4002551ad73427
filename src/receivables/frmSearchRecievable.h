#pragma once
// "Search Patient" of the receivable update window: billed in-patients or
// out-patients by last name, hospital number or admission number. A pick of
// an account that still takes late charges is handed over in gRecvHospNum /
// gRecvIdNum (and gRecvCompanyName for an in-patient); the program's current
// patient is left alone, since the receivable window keeps its own.
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class frmSearchRecievable : public Form {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtSearch0{this}, txtSearch1{this}, txtSearch2{this}; // last name, hospital#, admission#
    Ctl<QPushButton> Command1{this}, Command2{this}; // "&Search", "&Close"
    Ctl<QRadioButton> optPatientType0{this}, optPatientType1{this}; // "In Patient", "Out Patient"
    Ctl<FlexGrid> MSHFlexList{this};
    Ctl<QProgressBar> ProgressBar1{this};
    Ctl<QLabel> lblMessage{this};
    // Under the list: why a search left it empty (hidden otherwise).
    Ctl<QLabel> lblNoResult{this};

    QLineEdit* txtSearch(int index) const;
    // "I" or "O": the type the list was last searched with.
    QString PatientType() const { return m_patientType; }

    void Reset_PatientGrid();
    void Load_ReceivablePatients();
    void Mark_PatientRows();
    // Hands the current row over; false (after saying why) when refused.
    bool Pick_Patient();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupGrid();
    // Why the search listed nothing: no patient matches, or only patients
    // whose accounts are not billed yet (named).
    QString Explain_NoResult();
    QString m_patientType = QStringLiteral("I");
};
