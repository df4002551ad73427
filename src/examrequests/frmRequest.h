#pragma once
// The coded examination request: examinations of one department typed by
// code (or the first letters of their name) into a grid, one per row. Enter
// in the CODE cell looks the examination up in the department's catalogue,
// prices it for the chart's patient, refuses what may not be asked for,
// resolves laboratory profiles and asks the examination's remarks. Accept
// copies the finished rows into the chart's order cart; Exit drops them.
// Nothing is written to the database here.
//
// The chart sets the caption, txtDept and Department to the department code
// and shows it modally.
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class CellEditor;

class frmRequest : public Form {
    Q_OBJECT
public:
    // Grid columns.
    enum Column { Seq = 0,
                  Code,
                  Description,
                  Qty,
                  Amount,
                  Section,
                  Stat,
                  Remarks,
                  Specimen,
                  Transplant,
                  Dialysis,
                  AMPickUp,
                  Portable,
                  Reason,
                  Blank14,
                  Blank15,
                  ToInclude,
                  Columns };

    Ctl<FlexGrid> mshflexEntry{this};
    Ctl<FlexGrid> mshflexProfileList{this}; // ExamID, ExamName, ProfileID, ProfileName
    Ctl<QLabel> lblMessage{this};
    Ctl<QLineEdit> txtDept{this}; // hidden: the department code
    // 0 "&Accept", 1 "&Exit", 2 "&Delete"; objectNames cmdOption_0 .. cmdOption_2.
    Ctl<QPushButton> cmdOption[3]{Ctl<QPushButton>(this), Ctl<QPushButton>(this), Ctl<QPushButton>(this)};
    QLineEdit* txtEntry = nullptr; // the floating entry box (objectName "txtEntry")

    QString Department;

    void cmdOption_Click(int index);
    // The entry box's keys: Enter (13), End (35), Home (36), Left (37),
    // Up (38), Right (39), Down (40).
    void txtEntry_KeyDown(int keyCode);
    void txtEntry_KeyPress(int& KeyAscii);
    // The window's own keys, before its controls see them; true when the key
    // is used up.
    bool Form_KeyPress(const QKeyEvent* key);
    void txtEntry_GotFocus(int row, int col);
    void mshflexEntry_EnterCell();

    bool ExcemptCol(int col) const;
    bool CompleteRow(int row) const;
    void AddRow(int row);
    bool ExamInGrid(const QString& code) const;
    bool ExamInOrders(const QString& code) const;

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PutTextBox(int col, int row);
    void RemoveRow(int row);
    bool RowHasEntry(int row) const;
    // Accept's second step: the laboratory profiles entered here go to the
    // chart's list of ordered profiles.
    void CopyProfileList();
    void mshflexEntry_LeaveCell();
    void mshflexEntry_Scroll();
    void emptyRow(int row);
    void moveTo(int row, int col);
    void advance(int enterCol);
    bool enterCode();
    bool enterQty();
    double maxQty(const QString& dept, const QString& code) const;

    CellEditor* m_editor = nullptr;
    int ExemptCols[8] = {};
    int MaxLengths[8] = {0, 10, 45, 2, 6, 3, 1, 100};
    int RowCounter = 1;
    bool m_moving = false;
};

// The chart's way in: the window with its caption and department, shown
// modally over the chart.
void Open_RequestEntry(const QString& caption, const QString& dept);
