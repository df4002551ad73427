#pragma once
// "POST CHARGES": the operating room's charges for one patient. Lines are
// typed into the entry grid through the one cell editor, each Enter running
// the step of its column; Save posts every complete line under one charge
// slip in one transaction (stock lines to the stock card, the others to the
// station's charge log), prints the slip and lists what was posted, from
// which lines are revoked and slips reprinted.
#include "charges/roomprice.h"
#include "entry/entryscreen.h"
#include "entry/revocation.h"
#include "entry/saverules.h"
#include "entry/servicepricing.h"
#include "platform/db/procedures.h"
#include "platform/ui/guard.h"
#include "shared/frmSupervisorAccessCode.h"
#include "shared/modRates.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <functional>
#include <optional>

class QRadioButton;
class QTreeWidgetItem;
enum class RoomLock; // shared/modPatientRoom.h

// The entry grid's columns.
enum ChargeCol {
    chgLine = 0,
    chgDept = 1,
    chgItem = 2,
    chgDesc = 3,
    chgQty = 4,
    chgPrice = 5,
    chgAmount = 6,
    chgLocation = 7,
    chgARCode = 8,
    chgORSection = 9,
    chgFirstPrice = 10,
    chgPSIOrSupervisor = 11,
    chgO2Initial = 12,
    chgO2Last = 13,
    chgO2Tank = 14,
    chgPackage = 15,
    chgMarkUp = 16,
    chgMajorOp = 17,
    chgDosage = 18,
    chgSecondOp = 19,
    chgMealAmount = 20,
    chgMealRemarks = 21,
    chgStat = 22, // "Y" or "N": the line's answer to the STAT question, empty when not asked
    chgExactPrice = 23, // the unit price as worked out, where a rate or mark-up ran it past the centavo; empty otherwise
    chgChoices = 24, // what the user chose while the line was priced (entry::LineChoices), to price it again as chosen
    chgColumns = 25
};

// The posted list's columns.
enum PostedCol {
    pstCheck = 0,
    pstDept = 1,
    pstItem = 2,
    pstDesc = 3,
    pstQty = 4,
    pstAmount = 5,
    pstSlip = 6,
    pstDate = 7,
    pstUser = 8,
    pstLocation = 9,
    pstPackage = 10,
    pstDosage = 11, // a stock line's dosage, given back on its revocation
    pstColumns = 12
};

class frmCharge : public EntryScreen {
    Q_OBJECT
public:
    // A column's Enter step: the line, and the editor's text (the step may change it).
    using EntryStep = std::function<Step(frmCharge&, int row, QString& text)>;

    // The header, department list, entry grid and posted list are the entry screen's.
    Ctl<QLabel> lblPhilhealth1{this};
    Ctl<QGroupBox> fraStat{this};
    Ctl<QRadioButton> optStat0{this}, optStat1{this}; // "YES", "NO"
    Ctl<QLabel> lblGrossAmount{this};
    Ctl<QLineEdit> Text1{this};
    QPushButton* Command1(int index) const; // objectNames Command1_0 .. Command1_6
    QPushButton* cmdOption(int index) const; // cmdOption_0 .. cmdOption_2

    // Takes a new patient: refused (false, after saying so) while the grid
    // holds lines that were not saved.
    bool Set_Patient(const ChargePatient& patient);
    // Takes the room the patient is in now when another workstation moved
    // the patient since the screen read it: the header shows it, the lines
    // are priced again for its class and the user reads what changed. True
    // when the room changed. A read that fails changes nothing.
    bool Take_PresentRoom();

    // Line entry: the step Enter runs in a column (1 department, 2 item,
    // 4 quantity, 5 unit price); later rules plug in here.
    void setEntryStep(int col, EntryStep step) { m_steps[col] = std::move(step); }
    void txtEntry_KeyDown(int keyCode);
    void txtEntry_KeyPress(int& KeyAscii);
    // The window's own keys, before its controls see them; true when the key
    // is used up.
    bool Form_KeyPress(const QKeyEvent* key);
    void txtEntry_GotFocus();

    // Window operations.
    void Init_EntryGrid();
    virtual void mshflexEntry_EnterCell();
    void mshflexEntry_Click();
    void mshflexEntry_LeaveCell();
    void lvwDepartments_DblClick(QTreeWidgetItem* item);
    void MSHFlexList_Click();
    void MSHFlexList_DblClick();
    void cmdCDF_Click();
    void Show_EntryEditor(int col, int row);
    bool Check_ColumnLocked(int col) const;
    void optStat_Click(int index);
    virtual void Command1_Click(int index);
    virtual void cmdOption_Click(int index);
    // marked: the revoked lines coloured and the check marks drawn, as the
    // charge screen shows them; a window that marks the list by its own
    // steps loads it unmarked.
    void Load_PostedCharges(bool marked = true);
    // Its call for a patient, for a step that asks for it ahead.
    static procedures::Call postedChargesCall(const QString& hospNum, const QString& idNum);
    entry::Money Get_PostedGrossAmount() const;
    // Colours the posted list's revoked lines.
    void Mark_NegativeListRows();

    // Row rules.
    bool Check_RowComplete(int row) const;
    void Add_EntryRow(int row);
    bool Check_DepartmentListed(const QString& code) const;
    void Delete_EntryRow(int row);
    bool Check_DuplicateItem(const QString& code) const;
    bool Check_RowHasData(int row) const;
    // A line of a package, and whether the grid holds one.
    bool Check_PackageLine(int row) const;
    bool Check_HasPackageLine() const;
    // The save's duplicate and zero-amount rules over the grid's lines, under
    // this screen's names; the rules themselves are the entry screens' shared
    // ones (entry::Has_DuplicateRows, Has_ZeroAmountRows).
    static bool Check_DuplicateLines(const QList<entry::EntryLine>& lines) { return entry::Has_DuplicateRows(lines); }
    static bool Check_ZeroAmountLine(const QList<entry::EntryLine>& lines) { return entry::Has_ZeroAmountRows(lines); }
    bool Has_UnsavedLines() const;

    // Save and posting: true when the lines were posted.
    bool Save_Charges();
    bool Check_SaveEntries();
    // The screen's policies for the entry rules. A service is priced by the
    // patient-type letter, with the client's HMO letter and the procedure's
    // relative-value fee; a save names every line without its quantity,
    // refuses the same item twice and a described line it cannot post.
    static entry::ServicePricingPolicy servicePricing();
    static entry::SavePolicy savePolicy();
    // The slip the current save posts under ("" before it is drawn).
    QString SlipNumber;

    // Revocation of the posted list's current line / of its checked lines.
    bool Revoke_SelectedCharge();
    virtual bool Revoke_CheckedCharges();
    // True when no line of the posted list is checked.
    bool Check_NoChargeChecked() const;
    // True (after its message) when the list's line has nothing left to revoke.
    bool Check_ChargeAlreadyZero(int row);
    // Inside the revocation's transaction, the line's rows locked: what is
    // left of the line, read again. "" when it may still be revoked as the
    // list shows it, else why it may not.
    QString Check_StillRevocable(int row);
    void Toggle_ChargeCheckMark();
    // Every line of the posted list gets an empty check box (multiple revocation).
    void Draw_ChargeCheckMarks();

    // The built-in Enter steps.
    Step Enter_DepartmentCode(int row, QString& text);
    Step Enter_ItemCode(int row, QString& text);
    // A medicine or supply, looked up and priced by the screen's policy.
    Step Enter_StockItemCode(int row, QString& text, const entry::StockItemPolicy& policy = {});
    // A doctor's line; `noFee` opens what is said when the doctor has no fee rows.
    // `cashBasisLimit` refuses doctors restricted for a cash-basis account
    // where the hospital does.
    Step Enter_DoctorCode(int row, QString& text, const QString& noFee = QStringLiteral("No record(s) found in the Doctor's Fee table! "),
                          bool cashBasisLimit = true);
    Step Enter_ServiceCode(int row, QString& text);
    Step Enter_Quantity(int row, QString& text);
    Step Enter_UnitPrice(int row, QString& text);

    // Operating-room procedure lines: their fee by relative value, the
    // after-time surcharge on the line and the mark-up are worked out by the
    // service pricing, which the receivable prices its procedures with too;
    // then Apply_ORProcedurePricing gives the line the second-operation
    // discount and the major-operation tag.
    //
    // Whether the server's hour is inside the after-time window (a window
    // that cannot be tested is said and answers false).
    bool Check_AfterTimeWindow();
    // The after-time surcharge on the line's price and amount, inside the
    // window or on a holiday; true when it raised them.
    bool Apply_AfterTimeRate(int row);
    void Apply_ORProcedurePricing(int row);
    void Ask_SecondOperation(int row);
    // True when a posted, unrevoked line of the admission carries a second-operation mark.
    bool Check_SecondOperationTagged();

    // Price look-ups: list-cost admissions of one client, company prices,
    // company accounts; items restricted for cash-basis patients.
    void Load_ListCostMarkUp();
    double Get_CompanyPrice(const QString& itemCode);
    bool Check_CompanyAccount(const QString& idNum) const;
    // Whether the admission is an HMO patient's, for the client rule that
    // prices every HMO patient at "H"; a failed look-up is not caught here
    // but stops the line entry that asked.
    bool Check_HMOPatient(const QString& idNum) const;
    bool Check_CashBasisRestriction(const QString& itemCode, const QString& dept);
    // Whether the patient's number is an emergency or out-patient visit's.
    bool Check_OutPatientAdmission() const;

    // What the screen learns about its patient while it is open for them:
    // emptied whenever it takes a patient and whenever it loads, so nothing
    // of one patient prices the next one's lines.
    struct PatientState {
        bool ListCostPatient = false; // an admission priced from list cost
        QString ListCostMarkUp; // that pricing's mark-up, in per cent
        QString DrawnSlipNumber; // a slip drawn by a save that did not finish
        // The patient's class letter (Get_PatientType), asked once, and
        // the admission, type and room it was asked for.
        QString PatientTypeLetter;
        QString PatientTypeOf;
    };
    const PatientState& State() const { return m_state; }

    // Packages: a package service's stocked items in a package grid, their
    // stock returned when the package is revoked, package lines coloured.
    void Load_PackageItems(const QString& revenue, const QString& package, FlexGrid& grid);
    void Remove_PackageItems(const QString& revenue, const QString& package, FlexGrid& grid);
    // Credits the cancel grid's package items to the stock card under the
    // reference, then empties that grid.
    void Reverse_PackageStockCard(const QString& RefNum);
    void Mark_PackageRows();
    void Hide_PackageItemPrices();
    // Get_RevenueLocation for a department of the window's list, from one
    // read of all of them; another department is asked on its own.
    bool revenueLocation(const QString& dept);
    // The pricing questions of a service line: the patient's class letter
    // asked once for the patient, and whether an operating-room item is a
    // procedure answered from the item the search just read.
    entry::ServiceQuote quoteFor(const QString& dept, const clsCodeSearchRecord& service);
    // The same for the patient as given (the screen's patient in another room).
    entry::ServiceQuote quoteFor(const QString& dept, const clsCodeSearchRecord& service, const ChargePatient& patient);
    // Get_ARCode(dept, "OR", flag), asked once per department and flag in
    // an opening.
    QString arCode(const QString& dept, const QString& flag);
    // An instrument-handling department's amount times its fee rate: the
    // amount as worked out, before it is rounded.
    entry::ExactMoney Apply_InstrumentHandlingFee(int row, entry::ExactMoney amount);
    // Doctors' meals: charged on operating-room lines while the hospital says so.
    bool DoctorsMealOn = false;
    void Load_DoctorsMealSetting();
    // The amount with the line's meal added, on an operating-room line.
    entry::ExactMoney Add_DoctorsMeal(int row, entry::ExactMoney amount);
    // The audit row of a doctor's meal charged with an operating-room line.
    void Log_DoctorsMeal(const QString& idNum, const QString& slip, const QString& itemCode, const QString& amount,
                         const QString& remarks, const QString& userID);
    // Records the package grid's items that were not charged, under the slip.
    void Save_UnusedPackageItems(Connection& c, const QString& idNum, const QString& slip);

protected:
    // The departments whose lines are doctors' fees.
    static bool isDoctorDept(const QString& dept);
    // The line's unit price as worked out: a rate or a mark-up may run it
    // past the centavo. Its cell shows it rounded; the amount is worked
    // from it. A price written into the cell since is the line's own.
    entry::ExactMoney exactPrice(int row) const;
    // The line's price worked out, where the price given is it rounded (an
    // unchanged price entered again); else the price given.
    entry::ExactMoney exactPriceFor(int row, entry::Money price) const;
    // Writes the unit price: rounded in its cell, whole in the line.
    void setPrice(int row, entry::ExactMoney price);
    // Writes the amount worked out from the units: the doctors' meal added
    // and the instrument handling fee applied, rounded to the centavo once.
    void setAmount(int row, entry::ExactMoney amount);
    // A money cell; a unit price written whole drops the line's worked-out one.
    void setMoney(int row, int col, entry::Money m);
    EntryColumns entryColumns() const override;
    // The charge screen's completeness: amounts as shown, a zero-amount
    // procedure where the hospital allows one.
    entry::CompletePolicy completePolicy() const;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel) override;
    bool isMdiChild() const override { return true; }
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    // Windows that post late charges through this screen's entry grid and
    // posting replace the gates and the slip of the save and revocation.
    // True (after saying so) when the patient's account takes no postings.
    virtual bool accountClosed() const;
    // The read that tells whether the account is closed.
    Connection::Read billingDateRead() const;
    // Reads the server's date into gServerDate, and the inventory type of
    // each stock line's location.
    QHash<QString, QString> serverDateAndInventoryTypes();
    // The reads of the screen's opening (its settings), asked together.
    virtual QList<Connection::Read> openingReads() const;
    // Those and the posted list and the next slip's number: the reads of
    // the screen as it starts afresh after a save.
    QList<Connection::Read> screenReads() const;
    // True (after saying so) when the department has cleared the patient.
    virtual bool clearedForRevocation() const;
    // How the save's room check holds the patient's row until its commit:
    // for the update a window's save makes of that row itself, else for share.
    virtual RoomLock roomCheckLock() const;
    // How the window prices a service for the patient's class.
    virtual entry::ServicePricingPolicy roomPricing() const { return servicePricing(); }
    // Whether a typed price below the line's looked-up price is refused on
    // the line, as the window's price step refuses it.
    virtual bool typedPriceFloored(int row) const;
    virtual void Print_ChargeSlip(const QString& slip, bool reprint, int listRow);
    // The hint shown while a column is typed into.
    virtual QString entryPrompt(int col) const;
    // Whether Enter in the column ends the line, so that the editor goes to
    // the next line's department.
    virtual bool endsLine(int row, int col);
    // The line-complete test of every shared path (a new line, the STAT
    // amounts, the save): Check_RowComplete here, and the same rule under
    // the name a window's design gives it there.
    virtual bool lineComplete(int row) const { return Check_RowComplete(row); }
    // The package rules of the shared paths (the cell entry, the save's
    // unused package items, the revocation's stock reversal), likewise
    // under each window's names.
    virtual bool packageLine(int row) const { return Check_PackageLine(row); }
    virtual bool hasPackageLines() const { return Check_HasPackageLine(); }
    virtual void creditPackageItems(const QString& RefNum) { Reverse_PackageStockCard(RefNum); }
    // Posts every complete line under the slip, in one transaction; the
    // locations' inventory types already read are not read again. A slip
    // that may hold lines already (a number kept from an earlier save) is
    // read first, and a line it holds is not posted again; one drawn inside
    // the caller's own transaction holds nothing yet.
    bool postLines(const QString& slip, QHash<QString, QString> inventoryTypes = {}, bool slipMayHoldLines = false);
    // The grid's lines as the save rules read them.
    QList<entry::SaveLine> saveLines() const;
    // Shows each refusal of a save and does what it asks of the grid and
    // its editor; true when there was one.
    bool refuseSave(const QList<entry::SaveRefusal>& refusals);
    // True (after saying so) when a complete medicine line lacks the dosage
    // the hospital asks for.
    bool refuseMissingDosage();
    // Asks the re-validation until a user signs (m_signer) or the user gives up.
    bool revalidate(const QString& question);
    // Who signed this window's last posting or revocation: the user its own
    // re-validation returned.
    QString m_signer;
    // The signer's name as the dialog found it, for the slip.
    QString m_signerName;
    // The reason the signer gave, where a revocation asked for one.
    QString m_signReason;
    // The supervisor who approved the last revocation; empty when none was asked.
    SupervisorApproval m_approval;
    // The remark a revocation records: the approval's where a supervisor
    // approved it, else the reason its signer gave.
    QString revocationRemark() const;
    void showPatient();
    // The counter-entries of one line of the posted list.
    void Revoke_ChargeLine(int row);
    // The counter-entries of a line being revoked, `multiple` when it is one
    // of several checked lines; windows that post late charges revoke their
    // own way.
    virtual void revokePostedLine(int row, bool multiple);
    // Revokes the list's line and returns a revoked package's stocked items.
    void revokeWithPackage(int row, bool multiple);
    // True when revoking these lines of the posted list takes a supervisor's
    // code: an operating-room line where the department says so, or any
    // line where the hospital does.
    bool supervisorRequired(const QList<int>& rows) const;
    // The posted list's line as the revocation rules read it.
    entry::PostedLine postedLine(int row) const;
    // True (after the message) when the list's line has nothing left to revoke.
    bool nothingLeftToRevoke(int row, const QString& message);
    // Revokes the lines in one transaction, each read again under lock
    // first: all of them, or none and the reason said once it has ended.
    // The list is loaded again either way; true when they were revoked.
    bool revokeAndSay(const QList<int>& rows, bool multiple);
    // Loads the posted list again after a revocation.
    virtual void reloadPosted();

    // Prices a service line as a new line is priced (the window's policy,
    // the hospital's switches, the user asked for a mark-up), the surcharge
    // for the hour by the window's own operation; the line keeps the
    // mark-up picked and whether the hour raised it.
    entry::PricedService priceNewService(int row, const entry::ServiceQuote& quote, const std::function<bool(entry::ExactMoney&)>& afterTime);
    // The amount of `units` of the line at the price as worked out: the
    // list-cost mark-up of a stock item, the line's STAT surcharge, its
    // doctors' meal and the instrument handling fee, rounded once. Every
    // step that prices a line's amount works it out here.
    entry::Money amountOf(int row, entry::ExactMoney price, entry::Decimal units);

private:
    // The one question asked before the window goes, by Close or by the title bar.
    static bool confirmLeave();
    // The line priced as a new line is priced in the room given, with the
    // choices it holds: a service's rate for the room's class or a doctor's
    // class rate, then the line's mark-up, surcharge for the hour and
    // second-operation discount; none for a line that does not depend on
    // the room. Reads, never writes the line.
    std::optional<roomprice::Priced> priceInRoom(int row, const QString& room);
    // A doctor's fee for the patient's class in the room given.
    entry::Money doctorsRate(const QString& doctorCode, const QString& room) const;
    // A procedure's price with the second-operation discount, to the centavo.
    static entry::Money secondOperationPrice(entry::ExactMoney price);
    // The units the line's amount is worked from: its quantity, or the
    // hours or PSI units its oxygen reading gave.
    entry::Decimal unitsOf(int row) const;
    // The list-cost mark-up of an amount (0 unless the patient is priced from list cost).
    entry::Money listCostMarkUp(entry::Money amount) const;
    // The line's quantity (0 when its cell holds none).
    entry::Decimal quantityOf(int row) const;
    void setEntryText(const QString& text);
    void openEditor(int row, int col);
    void Finish_EnterKey(int row, int col);
    void moveVertical(int step);
    bool priceLocked(int row) const;
    void clearLine(int row, int fromCol);
    // Empties the line from a column on (none for -1) and puts an empty
    // editor on the given column.
    Step reenterEmptied(int row, int col, int clearFrom);
    // Asks for a supervisor's code while one is required; the question
    // (its first line and icon) when none is given. False when given up.
    bool supervisorIfRequired(bool required, const QString& question, int icon);
    // The hospital's rules on revoking package lines.
    entry::PackageRules packageRules() const;
    void setCheckMark(int row, bool checked);
    // What a slip already holds, read once for a save before anything is
    // written: a line is not posted twice under one slip (the lines' items
    // the billing and stock tables hold under it, the charge log's items by
    // department), the save's own earlier lines included.
    struct SlipPosted {
        QSet<QString> items; // lower case
        QSet<QString> logged; // item and department, lower case
        static QString key(const QString& item, const QString& dept) { return (item + QLatin1Char('\n') + dept).toLower(); }
    };
    SlipPosted postedUnder(const QString& slip) const;

    QMap<int, EntryStep> m_steps;
    // The listed departments' stock locations (Get_RevenueLocation for
    // each), read once for the list the window holds.
    QStringList m_locationsOf;
    QHash<QString, QString> m_locations;
    QHash<QString, QString> m_arCodes;
    QPointer<QPushButton> m_command1[7];
    QPointer<QPushButton> m_cmdOption[3];
    bool m_invSwitch89On = false;
    PatientState m_state;
    int m_lockedPrice = 5; // the unit-price lock of the current line (0 open)
};
