#pragma once
// The request entry windows of the pharmacy and central supply: a grid typed
// into row by row through the one floating cell editor. The editor stands
// over the current cell; Enter hands its text to the window's commit step
// for that column, which writes the row and says whether the editor moves
// on; leaving a cell any other way drops what was typed (but for a column
// the window keeps on leaving). The windows differ in their columns, their
// commit steps and their save; this class holds the grid idiom they share:
// locked and numeric columns, length limits, prompts, row numbering, the
// complete-row rule, new rows, resetting and deleting a row, and the keys.
#include "platform/ui/form.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

#include <functional>

class CellEditor;
class DrugItem;
class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;

class RequestEntryForm : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> Label1{this}; // the notice above the grid
    Ctl<FlexGrid> mshflexEntry{this};
    Ctl<QLineEdit> txtEntry{this}; // the cell editor's box
    Ctl<QLabel> lblMessage{this}; // the prompt of the column being typed
    // cmdMedOption: 0 Save, 1 Close, 2 Delete (laid out Save, Delete, Close).
    Ctl<QPushButton> cmdMedOption0{this};
    Ctl<QPushButton> cmdMedOption1{this};
    Ctl<QPushButton> cmdMedOption2{this};
    QPushButton* cmdMedOption(int Index) const;
    CellEditor* Editor() const { return m_editor; }

    // 0 Save, 1 Close, 2 Delete (also F3).
    void cmdMedOption_Click(int Index);
    // The editor's keys: 13 Enter commits, 35 End, 36 Home, 37 Left, 38 Up,
    // 39 Right, 40 Down move it. A failure shows its message; the window
    // and its rows stay.
    void txtEntry_KeyDown(int keyCode);
    // A character typed into the editor, by the column's rules; handled
    // when it was typed or dropped here.
    void txtEntry_KeyPress(class QKeyEvent* event, bool& handled);
    // The window's own keys, before its controls see them; true when the key
    // is used up.
    bool Form_KeyPress(const QKeyEvent* key);
    void txtEntry_Change();
    void txtEntry_GotFocus(int row, int col);

    bool Check_RowComplete(int row) const;
    bool Check_RowHasEntry(int row) const;
    bool Check_LockedColumn(int col) const;
    int RowCounter = 1;

public:
    // What sets one window's grid apart.
    struct Layout {
        QString caption;
        QString notice;
        QString format; // the header format string
        int cols = 10;
        int statCol = 9; // its header is written after the format
        QString statHeader = QStringLiteral("STAT");
        QVector<int> widths; // twips, by column
        int amountCol = 5; // shown only when amounts are shown
        int amountWidth = 800;
        QVector<int> maxLength; // by column; 0 no limit
        QVector<int> locked; // LockedColumns at load
        int lockedTested = 7; // entries 0 .. lockedTested - 1 are consulted
        QList<int> numeric;
        QList<int> completeCols; // a row is complete when these are all non-empty
        int addRowBelow = 7; // leaving a column below this may append a row
        int lastCol = 9; // Enter here goes to Code of the next row
        int endBound = 7; // End steps right while below this column
        QMap<int, QString> prompts;
        QList<int> keepCase; // columns where keys pass unchanged
        bool backquote = false; // an apostrophe becomes a back-quote instead of being dropped
        bool apostrophe = false; // an apostrophe is typed as it is (values reach the database bound)
        bool zeroUnlocks = true; // a row whose code is "00" has no locked column
        bool descGate = true; // the editor opens beyond Code only once the row has a description
        int keepOnLeave = -1; // a column whose typed text reaches the cell without Enter
        QString errorPrefix; // the message of a failure in the buttons
        QString saveCaption = QStringLiteral("&Save");
        QString printCaption; // the Save caption when request forms are printed ("" none)
        QString loadPrompt;
        // Where a row keeps its quantity, unit price and amount.
        int qtyCol = 4;
        int priceCol = 8;
        int lineAmountCol = 5;
    };

protected:
    explicit RequestEntryForm(Layout layout);

    // What Enter does in a column: MoveOn when the editor goes on to the
    // next cell, Stop when it stays (the step has done what it needed).
    enum class Step { MoveOn,
                      Stop };
    virtual Step Commit_Entry(int row, int col, const QString& text) = 0;
    virtual void Save() = 0;
    // Before the grid is laid out, and after: the window's own load steps.
    virtual void Load_Header() { }
    virtual void Load_Extra() { }
    // The message of the key handler's failures.
    virtual QString keyErrorPrefix() const { return m_layout.errorPrefix; }

    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    // Controls a window adds above the grid and beside the buttons.
    virtual void buildHeader(QWidget* w, class QVBoxLayout* v)
    {
        Q_UNUSED(w);
        Q_UNUSED(v);
    }
    virtual void buildButtons(QWidget* w, class QHBoxLayout* h)
    {
        Q_UNUSED(w);
        Q_UNUSED(h);
    }
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The grid idiom.
    void Show_EntryEditor(int col, int row);
    void mshflexEntry_EnterCell();
    void Add_EntryRow(int row);
    void Reset_EntryRow();
    bool Check_DuplicateItem(const QString& code, bool lastRowToo = true) const;
    // Makes (row, col) the current cell and re-seats the editor there.
    void goTo(int row, int col);
    // After a commit: a new row when the row is complete, then the next cell.
    void moveOn(int row, int col);
    void Delete_EntryRow();
    void renumber();
    void clearRow(int row);
    // Pricing, the same in the pharmacy and central supply entries (with
    // their other shared steps in pharmacyentry.cpp). True when the chart's
    // patient is billed to an account other than his own, so company prices
    // apply, as companyAccountTable's record says. A failed read is shown
    // and answers false.
    bool Check_CompanyAccount(const QString& IdNum);
    // The record that tells whether company prices apply: the supply entry
    // reads the in-patient record of an admission and the out-patient
    // record of a visit.
    virtual QString companyAccountTable(const QString& IdNum) const;
    // The unit price of the item just found, for the chart's patient: the
    // company price when Check_CompanyAccount says one applies and the item
    // has one, else the in-patient price (or the out-patient price for a
    // visit).
    QString Request_ItemPrice(const DrugItem& item, const QString& code, const QString& kind);
    // After a committed save: the request form when the hospital prints
    // them (a failure to print leaves the request saved and is shown), then
    // the window closes.
    void Close_AfterSave(const std::function<void()>& print);
    void applyAmountWidth();
    // After a save refused because another workstation moved the patient:
    // the window takes the room the patient is in now and keeps its rows
    // for the next save to post there, and says so. False when the patient
    // is where the window had him.
    bool Take_PresentRoom();
    // A window that shows the room itself shows the one it took.
    virtual void Show_Room(const QString& room) { Q_UNUSED(room); }

    const Layout& layout() const { return m_layout; }
    QVector<int> EntryMaxLength;
    QVector<int> LockedColumns;
    QVector<bool> NumericColumns;

private:
    // The comma key in a quantity column: refused in words, the box emptied.
    void refuseComma();

    Layout m_layout;
    CellEditor* m_editor = nullptr;
};
