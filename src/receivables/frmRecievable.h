#pragma once
// "Receivable Update": late charges to an account that Billing invoiced and
// reopened. The window picks its own patient in frmSearchRecievable and
// keeps it apart from the chart's; lines are typed, priced, posted,
// revoked and reprinted as on the charge screen, whose entry grid and
// posting it shares.
#include "charges/frmCharge.h"

class frmRecievable : public frmCharge {
    Q_OBJECT
public:
    // Fills the header from the hand-over of the search (gRecvIdNum,
    // gRecvHospNum) and makes that patient the window's own.
    void Load_PatientInfo();
    // The posted list; with several lines revocable at once, each line gets
    // an empty check box.
    void Load_ChargesEntered();
    void Load_DepartmentCodes();
    void Command1_Click(int index) override;
    // "Revoke" runs this window's revocation; the other buttons are the
    // charge screen's.
    void cmdOption_Click(int index) override;
    void mshflexEntry_EnterCell() override;
    // Posts the complete lines under one slip, in one transaction with the
    // reset of the account's late-charge flag; true when posted.
    bool Save_LateCharges();
    // True (after its message) when the client refuses late charges to this
    // patient: in-patients and emergency visits for one client.
    bool Check_ClientRefuses() const;
    // The window's policies for the entry rules. A late service is priced by
    // the account's own class, a visit at "H" by the service's own rate, and
    // a procedure's mark-up note is kept trimmed; a save names the first line
    // without its quantity and needs a complete line.
    static entry::ServicePricingPolicy latePricing();
    static entry::SavePolicy lateSavePolicy();
    // The after-time (STAT) surcharge of a late operating-room procedure, on
    // the grid's current line: whether the server's hour lies in the STAT
    // window, and the surcharge on the line's unit price and amount where it
    // does or today is a holiday (true when it raised them). The surcharge
    // tests the window with Is_StatTimeFrame.
    bool Is_StatTimeFrame();
    bool Apply_AfterTimeRate();

protected:
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    QList<Connection::Read> openingReads() const override;
    // The posted list is loaded by the buttons and after a revocation only,
    // so that coming back to the window keeps the lines checked in it.
    void Form_Activate() override { }
    void Form_Unload(bool& cancel) override;
    bool accountClosed() const override { return Check_ClientRefuses(); }
    bool clearedForRevocation() const override { return false; }
    RoomLock roomCheckLock() const override;
    entry::ServicePricingPolicy roomPricing() const override { return latePricing(); }
    bool typedPriceFloored(int row) const override;
    void Print_ChargeSlip(const QString& slip, bool reprint, int listRow) override;
    QString entryPrompt(int col) const override;
    // A late line ends on its unit price while prices are shown and typed,
    // else on its quantity; no client's rule of the charge screen applies.
    bool endsLine(int row, int col) override;
    bool lineComplete(int row) const override { return Is_RowComplete(row); }
    bool packageLine(int row) const override { return Is_PackageRow(row); }
    bool hasPackageLines() const override { return Has_PackageRows(); }
    void creditPackageItems(const QString& RefNum) override { Credit_PackageItems(RefNum); }

public:
    // F3: the current line goes without a question; the other lines keep
    // their numbers.
    void Remove_EntryRow(int row);
    // Another line has the current line's department and this item code.
    bool Is_DuplicateItem(const QString& code) const { return Check_DuplicateItem(code); }
    // The charge screen's package rules, which this window shares, under
    // this window's names: a package line, any package line, and the stock
    // reversal of a revoked package.
    bool Is_PackageRow(int row) const { return Check_PackageLine(row); }
    bool Has_PackageRows() const { return Check_HasPackageLine(); }
    void Credit_PackageItems(const QString& RefNum) { Reverse_PackageStockCard(RefNum); }
    // "&Delete": the grid's current line, after a question; the lines are
    // numbered afresh.
    void Delete_CurrentRow();
    // The late-charge rules of the department, quantity and unit-price columns.
    Step Enter_LateDepartment(int row, QString& text);
    Step Enter_LateQuantity(int row, QString& text);
    Step Enter_LateUnitPrice(int row, QString& text);
    // The item column: medicines and supplies, doctors' fees and services
    // priced for the account's rate class, then the zero-price refusal.
    Step Enter_LateItemCode(int row, QString& text);
    Step Enter_LateServiceCode(int row, QString& text);
    // Home and End: the editor goes to the previous / next column it can
    // open on the same line, or stays.
    void Move_EntryColumn(int step);

    // Revocation from the posted list: the current line, or every checked one.
    void MSHFlexList_Click();
    bool Revoke_Charge();
    bool Revoke_CheckedCharges() override;
    // Marks or unmarks the clicked line of the posted list.
    void Toggle_CheckMark();
    // True (after its message) when the list's line has nothing left to revoke.
    bool Is_ChargeZero(int row) { return Check_ChargeAlreadyZero(row); }
    // True when no line of the posted list is checked.
    bool Is_NoneChecked() const;
    // The posted list's revoked lines in red, and its empty check boxes.
    void Color_NegativeRows() { Mark_NegativeListRows(); }
    void Set_CheckMarks();

    // The entry grid's rules under this window's names.
    bool Is_DepartmentListed(const QString& code) const { return Check_DepartmentListed(code); }
    bool Has_RowData(int row) const { return Check_RowHasData(row); }
    bool Is_RowComplete(int row) const { return Check_RowComplete(row); }
    bool Is_SkippedColumn(int col) const { return Check_ColumnLocked(col); }
    void Show_EntryBox(int col, int row) { Show_EntryEditor(col, row); }
    // A package revenue's stocked items appended to the package grid.
    void Expand_PackageItems(const QString& revenue, const QString& package, FlexGrid& grid)
    {
        Load_PackageItems(revenue, package, grid);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void revokePostedLine(int row, bool multiple) override;
    // The posted list with this window's check boxes.
    void reloadPosted() override;

private:
    bool checkEntries();
};
