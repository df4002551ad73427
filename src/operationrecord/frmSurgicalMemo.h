#pragma once
// "Surgical Procedures Entry": the surgical-memorandum form of the operation
// record, with fluids and blood, pre-operative vital signs, the counts of
// instruments and sponges, the delivery data, the case number and, for one
// hospital, a sponge count sheet.
#include "operationrecord/ORRecordForm.h"

class FlexGrid;
class QKeyEvent;

class frmSurgicalMemo : public ORRecordForm {
    Q_OBJECT
public:
    frmSurgicalMemo();

    Ctl<QLineEdit> txtCaseNo{this}, txtRefnum{this}, txtProcName{this}, txtProcID{this};
    Ctl<QGroupBox> Frame8{this}, Frame9{this}, Frame14{this}, Frame15{this}, Frame16{this};
    Ctl<QLineEdit> txtAnestheticAgent{this};
    Ctl<QTimeEdit> dtpTimeOfInduction{this}, dtpPlacentaOutTime{this};
    Ctl<QDateEdit> dtpMenarche{this}, dtpLMP{this};
    Ctl<QPlainTextEdit> txtSutures{this};
    Ctl<QLineEdit> txtInstrumentInitial{this}, txtInstrumentFinal{this}, txtSponge4Initial{this}, txtSponge4Final{this},
        txtSponge8Initial{this}, txtSponge8Final{this}, txtPeanutsInitial{this}, txtPeanutsFinal{this},
        txtVisceralPackInitial{this}, txtVisceralPackFinal{this}, txtNeedlesInitial{this}, txtNeedlesFinal{this};
    Ctl<QLineEdit> txtVSBP{this}, txtVSHR{this}, txtVSRR{this}, txtVSTemp{this}, txtVSO2Sat{this}, txtVSWT{this};
    Ctl<QLineEdit> txtGravida{this}, txtPara{this}, txtAbortion{this}, txtLiving{this}, txtFDIU{this}, txtStillBirth{this},
        txtGender{this}, txtBirthWt{this}, txtBodyLt{this}, txtAPGARScore{this}, txtAnd{this}, txtBabyOut{this},
        txtVaginalPack{this};
    QRadioButton* optP1(int i) const { return at(m_optP1, i); }
    QRadioButton* optP2(int i) const { return at(m_optP2, i); }
    Ctl<QRadioButton> optEpNone{this}, optEpRight{this}, optEpLeft{this}, optEpMedian{this};
    Ctl<QRadioButton> optEpDeg1{this}, optEpDeg2{this}, optEpDeg3{this}, optEpDeg4{this};
    Ctl<QLabel> Label1_12{this}, Label1_13{this};

    // The sponge count sheet: the grid, the one box that floats over its
    // current cell, and who made the first and the second count.
    Ctl<FlexGrid> grdSponges{this};
    Ctl<QLineEdit> txtEntrySponge{this};
    QLineEdit* txtCounterStaff(int i) const { return at(m_txtCounterStaff, i); }
    enum SpongeColumn { spEntry = 0,
                        spSponge = 1,
                        spInitial = 2,
                        spFirstTable = 3,
                        spFirstFloor = 4,
                        spFirstTotal = 5,
                        spSecondTable = 6,
                        spSecondFloor = 7,
                        spSecondTotal = 8 };

    bool Check_CesareanProcedure();
    // The strip's tab changed to index.
    void SSTab2_Click(int index);
    bool Check_PostPartumProcedure();
    void Load_CaseNumber();

protected:
    bool isMemo() const override { return true; }
    void buildControls(QWidget* w) override;
    void buildNotesTabs(QTabWidget* strip) override;
    void buildDetailExtras(QGridLayout* grid, int& row) override;
    void buildHeaderExtras(QGridLayout* grid) override;
    void openingLayout() override;
    QString openingProcedureID() const override { return m_procID; }
    QString openingProcedureName() const override { return m_procName; }
    QString recordRefNum() const override { return LoadedRefNum; }
    void initialExtras() override;
    void loadExtras(const RecordSet& rs) override;
    bool extraChecks() override;
    void askQuestions(orrecord::RecordCheck& check) override;
    bool timeChainApplies() const override { return true; }
    bool specimenTimesShown() const override;
    // The memorandum's own columns, written after the record's.
    QList<Column> extraColumns();
    void saveExtras() override;
    void printRecord() override;
    void openingDone() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Builds the sheet's frame on the "Sutures And Instruments" tab.
    void buildSpongeSheet(QWidget* tab, QVBoxLayout* layout);
    void Init_SpongeGrid();
    // The last step of the blank-record set-up: the active operating rooms.
    void Load_RoomList();
    void Place_SpongeEditor(int Col, int Row);
    // Keeps the box over the current cell while the grid scrolls or its
    // columns change, without touching what is typed.
    void followSpongeCell();
    void grdSponges_EnterCell();
    void grdSponges_Click() { grdSponges_EnterCell(); }
    // Enter stores the box's text in its cell and moves on; the arrows and
    // page keys stay in the box. True when the sheet took the key.
    bool txtEntrySponge_KeyDown(QKeyEvent* key);
    // A count takes digits only, a sponge's name goes in capitals. True when
    // the sheet took the key.
    bool txtEntrySponge_KeyPress(QKeyEvent* key);
    void txtEntrySponge_Enter();
    void Load_SpongeRecords();
    void Save_SpongeCount();
    bool Check_SpongeRowComplete(int row) const;
    void Add_SpongeRow(int row);

    QString LoadedRefNum, m_procID, m_procName;
    int m_previousTab = 0;
    // The highest entry number of the sheet: new rows are numbered after it.
    int m_spongeEntryCount = 0;
    // A sheet that opened without stored rows takes no clicks: it is typed
    // in order, row by row.
    bool m_spongesLocked = false;
    std::array<QPointer<QRadioButton>, 3> m_optP1;
    std::array<QPointer<QRadioButton>, 2> m_optP2;
    std::array<QPointer<QLineEdit>, 2> m_txtCounterStaff;

public:
    // The save's questions: the staff's are the record form's, under this
    // window's names; a procedure may be an operating-room or a delivery-room
    // item.
    bool Check_SurgeonCode() { return Check_Surgeons(); }
    bool Check_AnesthesiologistCode() { return Check_Anesthesiologist(); }
    bool Check_ProcedureCode();
    // The checked save of the memorandum, the record window's save; true only
    // after the commit.
    bool Save_SurgicalMemo() { return Save_OperationRecord(); }
    // Writes one column of the saved memorandum, as the record window writes
    // its own.
    void Update_MasterColumn(const QString& OperatingNum, const QString& Column, const QVariant& Value)
    {
        orrecord::Update_RecordColumn(OperatingNum, Column, Value);
    }
};
