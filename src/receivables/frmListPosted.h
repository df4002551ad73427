#pragma once
// "List of Posted Medicines" / "List of Posted Supplies": what was issued to
// one admission, returned and taken back, with the totals of each kind; a
// returned line's credit memo can be printed again. The return window sets
// isCSRMode and IdNum, then shows it modally.
#include "platform/db/recordset.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The columns of the posted list that the window reads.
enum ListPostedCol {
    plRefNum = 1,
    plKind = 5,
    plAmount = 7,
    plDetails = 13,
    plColumns = 14
};

class frmListPosted : public Form {
    Q_OBJECT
public:
    bool isCSRMode = false;
    QString IdNum;

    Ctl<QGroupBox> fraPatInfo{this}, fraList{this};
    Ctl<FlexGrid> flexMSHList{this};
    Ctl<QLabel> lblTotalPosted{this}, lblTotalReturn{this}, lblAdjusted{this}, lblTotal{this}, lblDiscount{this};
    Ctl<QPushButton> cmdPrint{this}, cmdClose{this};
    // Kept hidden: the find box holds the admission the list was read for.
    Ctl<QLineEdit> txtFind{this};
    Ctl<QPushButton> cmdFind{this}, cdmPrintPosted{this}, cmdDrugProfile{this};
    Ctl<QCheckBox> chkSenior{this};
    // The header's value labels 0 to 7 (objectNames lblPatInfo_0 ..).
    QLabel* lblPatInfo(int index) const;

    // Stages the print lines of one credit memo (slip kind 1) or adjustment
    // slip (any other kind) for the current user and shows the slip.
    void GetChargeRecords(const QString& IdNum, const QString& RefNum, int SlipKind);

    void cmdFind_Click();
    void cmdPrint_Click();
    void cdmPrintPosted_Click();
    void cmdDrugProfile_Click();
    void cmdClose_Click();
    void flexMSHList_Click();
    void flexMSHList_EnterCell();
    void flexMSHList_LeaveCell();
    // The pointer moved onto the cell at index of the list.
    void flexMSHList_MouseMove(const QModelIndex& index);
    void flexMSHList_GotFocus();
    void txtFind_Change();
    void txtFind_KeyPress(int KeyAscii);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Reset_ListGrid();
    void Clear_PatientInfo();
    void Compute_Totals();
    void Set_GridHighlight(FlexGrid& grid, bool highlight);
    QString findText() const;
    QString label(int index) const;

    QLabel* m_labels[8] = {};
    QLabel* m_discountCaption = nullptr;
    RecordSet m_posted;
    double m_totalPosted = 0;
    double m_totalReturned = 0;
    double m_totalAdjusted = 0;
};
