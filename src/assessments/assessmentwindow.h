#pragma once
// What the three assessment windows share: the entry grid with its cell
// editor, the entry commands (Save, Ignore, Exit, Refresh, Delete), the list
// of saved assessments with revocation and reprint, and the package items of
// package lines. Each window adds its header and its item entry (what Enter
// does in a column) and says which kind of assessment it makes.
//
// A save is one transaction: the number is drawn from the counter, every
// complete line, oxygen reading and package item is written, and only then
// is the slip printed; a failure leaves the database as it was and the
// lines on screen.
#include "assessments/assessmentcore.h"
#include "charges/roomprice.h"
#include "entry/entryscreen.h"
#include "platform/ui/guard.h"

#include <QDateTime>
#include <QPointer>

#include <optional>
#include <variant>

class QTreeWidgetItem;

// The entry grid's columns. The hidden ones travel with their line.
enum AssessCol {
    asLine = 0,
    asDept = 1,
    asItem = 2,
    asDesc = 3,
    asQty = 4,
    asPrice = 5,
    asAmount = 6,
    asLocation = 7, // the stock location of a medicine or supply
    asARCode = 8, // the department's AR code (walk-in)
    asStat = 9, // "Y" when the line's quantity was answered STAT/holiday
    asFloorPrice = 10, // the price as looked up: the floor of a typed price
    asPSI = 11, // "1" a PSI oxygen line, "0" not
    asO2Initial = 12,
    asO2Last = 13,
    asO2Tank = 14,
    asSpecimen = 15, // clinical
    asRemarks = 16, // clinical
    asChoices = 17 // cash and clinical: what the user chose while the line was priced (entry::LineChoices)
};

// The assessment list's columns (column 0 is the fixed column).
enum AssessListCol {
    alKey = 1,
    alPatient = 2,
    alDept = 3,
    alItem = 4,
    alAmount = 5,
    alNumber = 6,
    alDate = 9,
    alStatus = 11,
    alRemarks = 12
};

class AssessmentWindow : public EntryScreen {
    Q_OBJECT
public:
    AssessmentKind kind() const { return m_kind; }

    // The header, department list, entry grid and list are the entry
    // screen's (the walk-in window has no header boxes).
    // The walk-in patient's typed name (walk-in window).
    Ctl<QLineEdit> txtName{this};
    Ctl<QPushButton> cmdCashCM{this};
    QPushButton* Command1(int index) const; // Command1_0 .. Command1_4
    QPushButton* cmdOption(int index) const; // cmdOption_0 (Reprint), cmdOption_1 (Revoke)

    // The patient the window assesses, as the chart's header stood when it
    // was opened, in the room the patient is in now. Another patient starts
    // an empty assessment; the same one keeps its lines and their room.
    void Set_Patient(const ChargePatient& patient);
    // Takes the room the patient is in now when another workstation moved
    // the patient since the window read it: the header shows it, the lines
    // are priced again for its class and the user reads what changed. True
    // when the room changed.
    bool Take_PresentRoom();
    // Gives the keyboard to the cell editor of the line being typed, as the
    // window stands once its opener has shown it.
    void focusEntry();
    // The number of the last assessment saved in this window.
    QString Last_AssessmentNumber() const { return m_lastNumber; }

    // The entry grid.
    void Init_EntryGrid();
    void Show_CellEditor(int col, int row);
    bool Is_LockedColumn(int col) const;
    virtual bool Is_RowComplete(int row) const;
    void Add_EntryRow(int row);
    bool Is_ListedDepartment(const QString& code) const;
    bool Is_DuplicateItem(const QString& code) const;
    bool Has_RowEntry(int row) const;
    bool Has_UnsavedLines() const;
    void Remove_EntryRow(int row);
    void mshflexEntry_EnterCell();
    void mshflexEntry_LeaveCell();
    void lvwDepartments_DblClick(QTreeWidgetItem* item);
    void cmdCDF_Click();
    // Enter (13), the arrow keys (37 - 40) of the cell editor.
    void txtEntry_KeyDown(int keyCode);
    // The window's own keys, before its controls see them; true when the key
    // is used up.
    bool Form_KeyPress(const QKeyEvent* key);

    // The entry commands and the list.
    void Command1_Click(int index);
    bool Save_Assessment();
    void Load_AssessmentList();
    // The list's columns, headings and widths, without rows.
    void layOutList();
    void sizeListColumns();
    void MSHFlexList_Click();
    void MSHFlexList_DblClick();
    void cmdOption_Click(int index);
    bool Revoke_Assessment();
    bool Reprint_Assessment();

    // Package lines: a package's component items in a package grid.
    void Load_PackageItems(const QString& dept, const QString& item, FlexGrid& grid);
    void Remove_PackageItems(const QString& dept, const QString& item, FlexGrid& grid);

protected:
    explicit AssessmentWindow(AssessmentKind kind);
    EntryColumns entryColumns() const override;
    // The window's completeness of a line.
    entry::CompletePolicy completePolicy() const;
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Activate() override;
    bool isMdiChild() const override { return m_kind != AssessmentKind::Clinical; }
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The window's item entry: Enter in a column of a line; the text is the
    // editor's and the step may change it. A column without a step of its
    // own goes on at once.
    virtual Step Enter_DepartmentCode(int row, QString& text) = 0;
    virtual Step Enter_ItemCode(int row, QString& text) = 0;
    virtual Step Enter_Quantity(int row, QString& text) = 0;
    // The unit price comes within bounds: one out of bounds was refused in
    // words, and an oxygen line (outside the walk-in window) keeps the
    // catalogue's price without reaching the step.
    virtual Step Enter_UnitPrice(int row, QString& text, entry::Money typed) = 0;
    virtual Step Enter_Amount(int row, QString& text)
    {
        Q_UNUSED(row);
        Q_UNUSED(text);
        return Step::Continue;
    }
    // Cash and clinical set the locked columns on every cell entry.
    virtual void Set_LockedColumns(int row) { Q_UNUSED(row); }
    // Whether Enter in this column ends the line.
    virtual bool Is_LastColumn(int row, int col) const = 0;
    // Whether the unit price may be typed on a line (the window's own rule).
    virtual bool Is_PriceOpen(int row) const = 0;
    // The line priced as a new line is priced in the room given, with the
    // choices it holds (its catalogue price for the room's class or a
    // doctor's class rate, then its mark-up, portable machine and STAT);
    // none for a line that does not depend on the room. Reads, never writes
    // the line.
    virtual std::optional<roomprice::Priced> priceInRoom(int row, const QString& room)
    {
        Q_UNUSED(row);
        Q_UNUSED(room);
        return std::nullopt;
    }
    // Whether a typed price below the line's looked-up price is refused on
    // the line, as the window's price step refuses it.
    virtual bool typedPriceFloored(int row) const
    {
        Q_UNUSED(row);
        return false;
    }
    // What the user chose on the line while it was priced.
    entry::LineChoices choices(int row) const;
    void setChoices(int row, const entry::LineChoices& choices);
    // The units the line's amount was worked from: its quantity, or the
    // units its oxygen reading or hours gave, kept by keepUnits (nothing
    // kept: its quantity).
    entry::Decimal pricedUnits(int row) const;
    void keepUnits(int row, std::optional<entry::Decimal> units);

    // Helpers of the item entries.
    // The medicine or supply of a stocked department: the pick list for a
    // text that is not a code, the search at the department's location and
    // the refusals the cash and clinical windows share. Continue leaves the
    // item found in the drug component.
    Step findStockItem(int row, QString& text, bool refuseInactive);
    // A service of the line's department picked among the other revenue
    // items, refused when another line has it; its package items come along
    // and the line takes code, description and quantity 1 when it has none.
    // Continue leaves the item in the code search's record.
    Step pickService(int row, QString& text, const QString& duplicateMessage);
    // The price of an operating-room procedure times the mark-up chosen for
    // it; any other price as it is.
    entry::Money markedUp(int row, entry::Money price);
    // A catalogue's or setting's price to the cent.
    static entry::Money money(double stored);
    // The line's quantity (0 when its cell holds none) and the STAT surcharge rate.
    entry::Decimal quantity(int row) const;
    static entry::Decimal statRate();
    // Where the hospital charges STAT, asks whether the line is STAT or a
    // holiday and keeps the answer on the line; true for Yes.
    bool askStat(int row);
    // The tank reading of a PSI oxygen line: marks the line, shows the
    // reading dialog and leaves the consumption in gPSIReading (0 and the
    // line unmarked when the dialog was closed without a reading).
    void readPSI(int row);
    void setLocked(std::initializer_list<int> columns);
    void clearLine(int row, int fromCol, int toCol);
    // Empties the line's columns from `clearFrom` on and puts an empty editor on its column 1.
    Step restartLine(int row, int clearFrom);
    void setCell(int row, int col, const QString& text);
    QString cell(int row, int col) const;
    int lastColumn() const { return m_columns - 1; }
    // Whether re-validation was given: loops on the question until Yes/No.
    bool Revalidate(const QString& question, int icon, const QString& title, bool withReason);
    // Who signs the assessment, its revocation or reprint: the user this
    // window's own re-validation returned.
    QString m_signer;
    QString m_signerName;
    // The reason the signer gave, where a revocation asked for one.
    QString m_signReason;

private:
    Step enterColumn(int row, int col, QString& text);
    // The unit price typed or pasted on a line, or how its Enter step ends
    // without one: a price out of bounds is refused in words and the editor
    // shows the line's price again (Stop); an oxygen line keeps the
    // catalogue's price, its own PSI answer deciding (Continue).
    std::variant<Step, entry::Money> typedPrice(int row, QString& text);
    void finishEnter(int row, int col);
    void goToNextLine(int row);
    void moveVertical(int step);
    void ignoreAll();
    void deleteLine();
    QString prompt(int col) const;
    void printSlip(const QString& number, bool reprint, const QDateTime& when, const QString& name, const QString& remarks);
    // Writes the complete lines, their oxygen readings and package items
    // through the core's posting, inside the save's transaction.
    void saveLines(const QString& number, QString& remarks, const QString& patientName);
    void savePackageItems(FlexGrid& grid, const QString& number, bool negate, const QString& patientName);
    // The package items of the saved lines, and those of a revoked line with
    // negated quantities, recorded under the assessment number.
    void Save_PackageItems(const QString& number, const QString& patientName)
    {
        savePackageItems(*mshflexPackageItems, number, false, patientName);
    }
    void Save_CancelledPackageItems(const QString& number, const QString& patientName)
    {
        savePackageItems(*mshflexCancelPackageItems, number, true, patientName);
    }
    QString patientKey() const;
    void resetWindow();

    AssessmentKind m_kind;
    int m_columns;
    QPointer<QPushButton> m_command1[5];
    QPointer<QPushButton> m_cmdOption[2];
    int m_locked[6] = {0, 0, 0, 0, 0, 0};
    int m_lineCounter = 1;
    QString m_lastNumber;
    // The requesting doctor chosen during the save, for its slip.
    QString m_slipDoctor;
};
