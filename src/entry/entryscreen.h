#pragma once
// What the entry screens (the charge screen, the assessment windows and the
// windows built on them) show alike: the patient header, the department
// list, the entry grid with its one cell editor and message, the hidden
// package grids and the list of what was saved. The grid's lines are read
// into the entry-line core, where their rules live.
#include "entry/entryline.h"
#include "entry/modPostCharges.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

#include <QList>
#include <QPair>

class CellEditor;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

class EntryScreen : public Form {
    Q_OBJECT
public:
    // How an Enter step ends: go on to the common end of Enter, stop with
    // the editor where it is (showing the text the step left), or leave
    // without entering the cell again.
    enum class Step { Continue,
                      Stop,
                      Leave };

    // Patient header (filled from the screen's own patient).
    Ctl<QLineEdit> txtPatient{this}, txtDoctor1{this}, txtDoctor2{this}, txtDoctor3{this}, txtId{this}, txtPno{this},
        txtDateAdmitted{this}, txtDateDischarged{this}, txtDob{this}, txtRoom{this}, txtAge{this}, txtSex{this},
        txtBloodType{this}, txtStatus{this}, txtAdiet{this}, txtDiagnosis{this};
    Ctl<QLabel> lblDeptCode{this};
    Ctl<QTreeWidget> lvwDepartments{this};
    Ctl<FlexGrid> mshflexEntry{this};
    Ctl<QLineEdit> txtEntry{this}; // the cell editor's box
    Ctl<QLabel> lblMessage{this};
    Ctl<QGroupBox> fraList{this};
    Ctl<FlexGrid> MSHFlexList{this};
    Ctl<QLineEdit> txtMessage{this};
    Ctl<QLabel> lblNote{this};
    Ctl<QPushButton> cmdCDF{this};
    Ctl<FlexGrid> mshflexPackageItems{this};
    Ctl<FlexGrid> mshflexCancelPackageItems{this};

    // The cell editor over the entry grid.
    CellEditor* Editor() const { return m_editor; }
    // The patient the screen works for, taken when it was opened.
    const ChargePatient& Patient() const { return m_patient; }
    // The departments that may be charged: code and name, read afresh at
    // each opening.
    void Set_Departments(const QList<QPair<QString, QString>>& departments);
    QStringList Listed_Departments() const;

    // The entry grid's lines as the core reads them.
    entry::EntryLine Entry_Line(int row) const;
    QList<entry::EntryLine> Entry_Lines() const;

protected:
    // Where a screen keeps a line's values in its grid (-1: not kept).
    struct EntryColumns {
        int dept, item, desc, qty, price, amount, location, arCode;
        int basePrice = -1, package = -1, dosage = -1, markUp = -1, stat = -1, psi = -1;
    };
    virtual EntryColumns entryColumns() const = 0;

    // Layout pieces, in the order the screens stack them.
    // A scrolling body filling the window.
    QWidget* buildBody(QWidget* w, QVBoxLayout*& v);
    // Header boxes, four a row, in the given order: objectName and caption;
    // the doctors' and the diagnosis's boxes two a row below them. Answers the next
    // free row of the grid.
    int buildHeader(QWidget* body, QGridLayout* header, const QList<QPair<const char*, const char*>>& boxes);
    void buildDepartments(QWidget* body, QHBoxLayout* middle);
    // The entry grid, its editor and the message frame (answered, for a
    // screen that adds to it) inside the "fraCharges" frame.
    QHBoxLayout* buildEntryGrid(QWidget* body, QHBoxLayout* middle, int minHeight);
    void buildPackageGrids(QWidget* body);
    // The list frame: its grid and its "nothing yet" box; the layout below
    // them is answered for the screen's notes and buttons.
    QHBoxLayout* buildList(QWidget* body, const QString& title, const QString& empty, int minHeight);
    QPushButton* addButton(QWidget* parent, const QString& caption, const QString& name);

    // Empties the grid to one numbered line with the shared column widths;
    // the columns after the amount are hidden.
    void initEntryGrid(const QString& format, int cols, const QString& firstNumber);
    // What Enter does after a column's step: true when the common end of
    // Enter should follow.
    bool stepGoesOn(Step step, const QString& text);
    void showPatientHeader();
    // Adds an empty line below when the given one and the last one are
    // complete; the new line's number is " n".
    bool appendEntryRow(int row, const std::function<bool(int)>& complete, int number);
    // The line's rules on this screen.
    bool rowComplete(int row, const entry::CompletePolicy& policy) const;
    // Whether another line of the grid has the same department and item
    // (the last one counts too).
    bool duplicateInGrid(int row, const QString& code) const;
    bool rowHasData(int row, int lastCol) const;
    // Writes a money value as cell text.
    void setMoney(int row, int col, entry::Money m);

    CellEditor* m_editor = nullptr;
    ChargePatient m_patient;
};
