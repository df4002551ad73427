#pragma once
// The medicines a patient takes home, kept as a grid on the discharge sheet:
// one row per medicine with its dose, frequency (a dosage code), duration
// and the three administration-time marks, or, for the client YAV, only the
// drug, the frequency and a remark. Typed through the one cell editor; the
// keys follow the nurse's order of entry (Enter writes the cell and moves
// on; Up and Down move without writing; a row is added once the last one
// is complete).
//
// The grid's rows are stored per admission, all of them replaced on every
// save; the sheet runs the save inside its own transaction.
#include <QObject>
#include <QString>

class CellEditor;
class FlexGrid;
class QPushButton;

class DischargeMedicationGrid : public QObject {
    Q_OBJECT
public:
    enum Column {
        colNumber = 0,
        colDrug = 1,
        colDose = 2,
        colFrequency = 3,
        colDuration = 4,
        colTimeA = 5,
        colTimeP = 6,
        colTimeN = 7,
        colRemarks = 8, // shown for YAV only
    };

    // The grid and its "..." button belong to the sheet's layout; the
    // editor's text box is named "txtEntry".
    DischargeMedicationGrid(FlexGrid* grid, QPushButton* find, QObject* parent);

    CellEditor* editor() const { return m_editor; }
    // The YAV layout (drug, frequency and remarks only).
    static bool Is_RemarksLayout();
    int lastColumn() const { return Is_RemarksLayout() ? colRemarks : colTimeN; }

    // Sets the grid up for the client's layout and fills it with the
    // admission's stored rows; a failure shows the common error message.
    void Load_DischargeMedications(const QString& idNum);
    // Replaces the admission's stored rows by the grid's rows that name a
    // drug. Runs inside the caller's transaction; failures reach the caller.
    void Save_DischargeMedications(const QString& idNum, const QString& userID);

    bool Is_MedicationRowComplete(int row) const;
    // Adds an empty row at the end once the given row and the last row are
    // complete, and numbers the rows.
    void Append_MedicationRow(int row);
    // Opens the editor on a cell.
    void Place_CellEditor(int col, int row);

    // The medications tab came up: the editor goes to the first drug.
    void Show_Medications();
    void grdDrugs_EnterCell();
    void grdDrugs_Click() { grdDrugs_EnterCell(); }
    void grdDrugs_LeaveCell();
    void txtEntry_GotFocus(int row, int col);
    bool txtEntry_KeyDown(int keyCode);
    // "...": the drug pick list for what is typed in the drug cell.
    void cmdFind_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Set_Layout(int cols);
    void Show_FindButton();
    void Enter_Key();
    void Move_Row(int step);
    void Move_To(int row, int col);

    FlexGrid* m_grid;
    QPushButton* m_find;
    CellEditor* m_editor;
    bool m_searching = false;
    int m_placed = 0; // counts the editor's placings
};
