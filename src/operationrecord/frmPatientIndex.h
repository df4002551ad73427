#pragma once
// "Update Patient Operating Procedure": the operations index. The user finds
// a patient by hospital number or name, sees the patient's operating
// procedures, and opens the record of a listed procedure or starts a new one
// in the record window the hospital uses.
#include "components/clsPatientSearch.h"
#include "platform/ui/form.h"

#include <QString>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmPatientIndex : public Form {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtHospNum{this}, txtId{this}, txtPatientName{this}, txtBirthDate{this}, txtAge{this}, txtBloodType{this},
        txtSex{this}, txtFileNumber{this};
    QLineEdit* txtAddress(int i) const;
    Ctl<QLabel> Label3{this};
    Ctl<QTabWidget> tabAdmissions{this};
    Ctl<FlexGrid> grdAdmissionList{this}, grdUpdates{this};
    Ctl<QPushButton> cmdNew{this}, cmdRefresh{this}, cmdClose{this}, Command1{this};
    // The picked row's procedure code, name and reference number, which the
    // surgical memorandum takes when it opens.
    Ctl<QLineEdit> txttoSMProcID{this}, txttoSMProcName{this}, txttoSMRefnum{this};

    // Finds the patient of txtHospNum and lists his operations; cancel is
    // set when the box is empty or nobody is found.
    void txtHospNum_Validate(bool& Cancel);
    void cmdNew_Click();
    void cmdRefresh_Click();
    void grdAdmissionList_RowColChange();
    void grdAdmissionList_DblClick();
    // "New Procedure" is offered for the patient chosen in the patient list
    // when operations are recorded without posted charges.
    void Apply_Activation();

    // Columns of the procedure list.
    enum Column { colIdNum = 0,
                  colDate = 1,
                  colRefNum = 2,
                  colProcedureID = 3,
                  colProcedureName = 4,
                  colOther = 5,
                  colOperatingNum = 6,
                  colKey = 7 };

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearPatient();
    void showRecordWindow(const QString& hospNum, const QString& idNum, const QString& recordNum, const QString& procID,
                          const QString& procName, const QString& refNum);
    Ctl<QLineEdit> m_address0{this}, m_address1{this}, m_address2{this};
    // The patient the index found, in a search of its own: the shared
    // search stays on the patient list's pick.
    clsPatientSearch m_search;
};

// The main window's "Clinical Operation": the index on the patient chosen in
// the patient list (empty numbers: no patient), shown modally.
void Open_OperationsIndex(const QString& hospNum, const QString& idNum);
