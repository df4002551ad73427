/*
 * Holds two windows: one where transcription notes are entered row by row and saved under one
 * assessment number, and one that lists the patient's notes and revokes them. In the first,
 * Load_Header fills the patient boxes and reads the doctor, Commit_Entry and Commit_Code check and
 * fill the grid, and Save writes the complete rows in one transaction. Save takes ids and room
 * back from the header boxes, so the header must be loaded before it. The second fills its list
 * from a stored procedure and loads it again after each revoke. Both take the patient from
 * Pharmacy_Patient().
 */
#include "pharmacy/frmTranscription.h"

#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientSearch.h"
#include "hospitaldb/visitnumber.h"
#include "shared/modPharmacy.h"
#include "pharmacy/pharmacyentry.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modPatientRoom.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNotification = QStringLiteral("Notification");

// Grid column numbers, matched by position in the headings, widths and maxLength of
// transcriptionLayout. trGeneric and trPrice are stores without a heading: the first holds "1" for
// a generic and "0" for a single drug, the second the unit price.
enum TrCol { trNum,
             trCode,
             trDesc,
             trDosage,
             trQty,
             trAmount,
             trRemarks,
             trGeneric,
             trPrice,
             trColumns };

RequestEntryForm::Layout transcriptionLayout()
{
    RequestEntryForm::Layout L;
    L.caption = QStringLiteral("PHARMACY TRANSCRIPTION NOTES");
    L.format = QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks    |");
    L.cols = trColumns;
    // -1 stands for no such column: the notes have no STAT answer.
    L.statCol = -1;
    const int W = 8295;
    // Whole-number division: 8295 / 11 gives 754, so the remarks column below becomes 754 * 2 +
    // 500 = 2008 wide. Amount, generic and price get a width of 1.
    const int qty = W / 11;
    L.widths = {300, 800, 3200, 800, qty, 1, qty * 2 + 500, 1, 1};
    L.amountCol = -1;
    L.maxLength = {0, 5, 35, 8, 3, 3, 30, 0, 0};
    // Only trAmount (5) is locked from the start. Slot 1 stays 0 until Commit_Code puts trDesc
    // there, so the position of the entries matters.
    L.locked = {0, 0, 5, 0, 0, 0};
    L.lockedTested = 6;
    L.numeric = {trQty, trAmount};
    // Unlike the supply request, a note also needs a dosage; Save leaves out rows that lack one.
    L.completeCols = {trCode, trDosage, trQty, trAmount};
    L.addRowBelow = 7;
    L.lastCol = trRemarks;
    // Comes to 9 - 3 = 6, which is trRemarks, the same column as lastCol.
    L.endBound = trColumns - 3;
    L.qtyCol = trQty;
    L.priceCol = trPrice;
    L.lineAmountCol = trAmount;
    const QString codePrompt = QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>.");
    L.prompts = {{trCode, codePrompt},
                 {trDosage, QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>.")},
                 {trQty, QStringLiteral("Type Quantity to request then Press <Enter>.")},
                 {trRemarks, QStringLiteral("Type Addition Remarks and then Press <Enter>.")}};
    L.loadPrompt = QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>....");
    L.descGate = false;
    L.apostrophe = true;
    L.errorPrefix = QStringLiteral("Error While Saving Pharmacy Requests  ");
    return L;
}

} // namespace

frmTranscription::frmTranscription() : RequestEntryForm(transcriptionLayout()) { }

// Builds the read-only patient boxes from one table, so a new box needs just one more entry there
// and a line in Load_Header to fill it.
void frmTranscription::buildHeader(QWidget* w, QVBoxLayout* v)
{
    auto* frame3 = new QGroupBox(w);
    frame3->setObjectName(QStringLiteral("frame3"));
    auto* grid = new QGridLayout(frame3);
    const struct {
        const char* label;
        const char* name;
        Ctl<QLineEdit>* box;
    } boxes[] = {{"Patient Name", "txtPatient", &txtPatient}, {"Admitting Dr.", "txtDoctor1", &txtDoctor1}, {"Attending Dr.", "txtDoctor2", &txtDoctor2}, {"Admission #", "txtId", &txtId}, {"Hospital #", "txtPno", &txtPno}, {"ADM Date", "txtDateAdmitted", &txtDateAdmitted}, {"Account #", "txtAccount", &txtAccount}, {"Assessment #", "txtAssessment", &txtAssessment}, {"Diagnosis", "txtDiagnosis", &txtDiagnosis}, {"Room #", "txtRoom", &txtRoom}, {"Status", "txtStatus", &txtStatus}, {"Sex", "txtSex", &txtSex}, {"Age", "txtAge", &txtAge}};
    int i = 0;
    for (const auto& b : boxes) {
        auto* label = new QLabel(QString::fromLatin1(b.label), frame3);
        label->setObjectName(QStringLiteral("lblInfo_%1").arg(i));
        auto* box = addControl<QLineEdit>(frame3, b.name);
        box->setReadOnly(true);
        *b.box = box;
        // Three label and box pairs to a row: entry 4 goes to row 1, with its label in column 2
        // and its box in column 3.
        grid->addWidget(label, i / 3, (i % 3) * 2);
        grid->addWidget(box, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    v->addWidget(frame3);
}

void frmTranscription::buildButtons(QWidget* w, QHBoxLayout* h)
{
    cmdListTranscription = addControl<QPushButton>(w, "cmdListTranscription");
    cmdListTranscription->setText(QStringLiteral("List of Pending Transcription Notes"));
    cmdListTranscription->setAutoDefault(false);
    connect(cmdListTranscription, &QPushButton::clicked, this, [this] { cmdListTranscription_Click(); });
    h->addWidget(cmdListTranscription);
}

// The notes name the room the window shows.
void frmTranscription::Show_Room(const QString& room)
{
    // Save reads the room back from this box, both for the notes and for the room check.
    txtRoom->setText(room);
}

// Shows the patient and prepares what Save needs. If neither a visit nor an admission can be
// opened, the doctor and the account stay empty.
void frmTranscription::Load_Header()
{
    const PharmacyPatient& p = Pharmacy_Patient();
    txtPatient->setText(p.txtPatient);
    txtDoctor1->setText(p.txtDoctor1);
    txtDoctor2->setText(p.txtDoctor2);
    txtId->setText(p.txtId);
    txtPno->setText(p.txtPno);
    txtDateAdmitted->setText(p.txtDateAdmitted);
    txtDiagnosis->setText(p.txtADMDiagnosis);
    txtRoom->setText(p.txtRoom);
    txtStatus->setText(p.txtStatus);
    txtSex->setText(p.txtSex);
    txtAge->setText(p.txtAge);
    // Drops the number of an earlier save, so m_saved is set only once this patient's notes are
    // stored.
    m_saved.clear();
    // The patient's account and the attending doctor the notes name are
    // read now, for this patient, into a search of the window's own: the
    // shared search holds the patient list's pick.
    m_doctor.clear();
    QString account;
    clsPatientSearch own;
    QString id = p.txtId.trimmed();
    // The form of the id decides the source: a visit number opens the outpatient visit and takes
    // its first doctor, other ids open the admission and take its attending doctor.
    if (isVisitNumber(id)) {
        OutPatientVisit& v = own.PatientClass().clsOutPatient();
        QString hospNum = p.txtPno.trimmed();
        if (v.OpenOutPatient(id, hospNum)) {
            m_doctor = v.Doctor1.Code;
            account = v.Patient.Account.AccountNumber;
        }
    } else if (own.ValidateAdmission(id)) {
        m_doctor = own.Admission().AttendingDoctor1.Code;
        account = own.PatientMaster().Account.AccountNumber;
    }
    txtAccount->setText(account);
}

void frmTranscription::cmdListTranscription_Click()
{
    Guarded([] { form<frmTranscriptionStatus>().Show(vbModal); });
}

// Stores a committed cell, or returns Stop when the text is refused. Code and dosage have their
// own handlers, which write the cells themselves.
RequestEntryForm::Step frmTranscription::Commit_Entry(int row, int col, const QString& text)
{
    FlexGrid& g = *mshflexEntry;
    switch (col) {
    case trCode:
        return Commit_Code(row, text);
    case trDesc:
    case trRemarks:
        g.setTextMatrix(row, col, text);
        return Step::MoveOn;
    case trDosage:
        return Take_Dosage(g, row, trDosage, trQty, text) ? Step::MoveOn : Step::Stop;
    case trQty:
        // Text without a leading number reads as 0, so "abc" is refused just like "0" and "-2".
        if (vb::Val(text) <= 0) {
            MsgBox(QStringLiteral("Quantity should be greater than zero(0)."), vbInformation, kNotification);
            return Step::Stop;
        }
        g.setTextMatrix(row, trQty, text);
        // Computed from the stored unit price rather than from the old amount, so changing the
        // quantity twice does not multiply twice.
        g.setTextMatrix(row, trAmount, Request_LineAmount(text, g.TextMatrix(row, trPrice)));
        return Step::MoveOn;
    default:
        return Step::MoveOn;
    }
}

// Turns the typed text into a generic or a single drug and fills the row. Generics are tried
// first, and only when gDrugListByGeneric is set.
RequestEntryForm::Step frmTranscription::Commit_Code(int row, const QString& typed)
{
    FlexGrid& g = *mshflexEntry;
    QString code = typed;
    // "00" moves on with no lookup and without writing to the row. It has to be tested before the
    // number test, because "00" reads as 0 and would open the pick list.
    if (code.trimmed() == QLatin1String("00")) {
        txtEntry->clear();
        return Step::MoveOn;
    }
    // Locks the description from the first real code on, since the text then comes from the item
    // record.
    LockedColumns[1] = trDesc;
    // Text that does not begin with a number above zero is treated as the start of a name and goes
    // to the pick list.
    const bool picked = vb::Val(code) <= 0;
    if (picked) {
        code = Request_DrugList().ShowList(code, false);
        txtEntry->setText(code);
        if (code.isEmpty())
            return Step::Stop;
    }
    DrugItem& item = Request_Drug();
    // A generic has no selling price, so price and amount are "0", and the "1" in trGeneric tells
    // the stored procedure what kind of code it gets. Its description is built as
    // Name(Classification).
    if (gDrugListByGeneric && item.Generic.Search(code)) {
        g.setTextMatrix(row, trCode, code);
        g.setTextMatrix(row, trDesc, item.Generic.GenericName + QLatin1Char('(') + item.Generic.ClassificationName + QLatin1Char(')'));
        g.setTextMatrix(row, trAmount, QStringLiteral("0"));
        g.setTextMatrix(row, trPrice, QStringLiteral("0"));
        g.setTextMatrix(row, trGeneric, QStringLiteral("1"));
        return Step::MoveOn;
    }
    if (!item.SearchDrug(code)) {
        MsgBox(QStringLiteral("Code does not exist."), vbInformation, kNotification);
        return Step::Stop;
    }
    // A set Status marks the record as inactive.
    if (item.Status) {
        MsgBox(picked && gDrugListByGeneric ? QStringLiteral("Record is inactive. Please check build file of items.")
                                            : QStringLiteral("Record is inactive. Please check build of items."),
               vbExclamation, kNotification);
        return Step::Stop;
    }
    // The record's own code replaces the typed one, so the duplicate check compares the form kept
    // in the grid.
    txtEntry->setText(item.DrugCode);
    if (Check_DuplicateItem(item.DrugCode, false)) {
        MsgBox(QStringLiteral("Can't request the same medicine."), vbInformation, kNotification);
        txtEntry->clear();
        return Step::Stop;
    }
    // The refusals of this path lie above, so a refused drug leaves the cells of the row as they
    // were. Amount and price start equal, as for a quantity of one.
    const QString price = Short_Number(item.Invent.SellingPriceIn);
    g.setTextMatrix(row, trCode, item.DrugCode);
    g.setTextMatrix(row, trDesc, item.DrugName);
    g.setTextMatrix(row, trAmount, price);
    g.setTextMatrix(row, trPrice, price);
    g.setTextMatrix(row, trGeneric, QStringLiteral("0"));
    // In this mode the row gets a quantity of 1 and, unless NoDefaultDosage is set, a dosage too,
    // so the user may only have to confirm them.
    if (gDrugListByGeneric) {
        if (!gSettings->NoDefaultDosage())
            g.setTextMatrix(row, trDosage, QStringLiteral("PRN"));
        g.setTextMatrix(row, trQty, QStringLiteral("1"));
    }
    return Step::MoveOn;
}

// Saves the complete rows under one new number and closes the window. On a failure the window
// stays open with its rows, so the user can press save again.
void frmTranscription::Save()
{
    FlexGrid& g = *mshflexEntry;
    QList<int> rows;
    // Collected before anything is written, so an empty request neither opens a transaction nor
    // draws a number.
    for (int r = 1; r < g.Rows(); ++r)
        if (Check_RowComplete(r))
            rows << r;
    if (rows.isEmpty()) {
        MsgBox(QStringLiteral("There is no complete transcription to save. Please enter the code, dosage and quantity of each medicine."),
               vbInformation, kNotification);
        return;
    }
    QString number;
    try {
        Get_ServerDate();
        const QString date = Request_DateText();
        const QString& doctor = m_doctor;
        // Without a current user the notes are stored with an empty employee code.
        const QString user = gCurrentUser ? gCurrentUser->EmployeeCode() : QString();
        // Covers the counter, the notes and the room check together; leaving the block by an
        // exception before the commit undoes all three.
        Transaction t;
        // Drawn inside the save: a failed save gives the number back.
        number = QStringLiteral("AS") + QString::number(Draw_AssessmentCounter(db(), QStringLiteral("AssessmentNum")));
        // One call per complete row, each with the same number: a counter of 1042 gives "AS1042".
        // The arguments go by position. "O" is sent for an id that is a visit number and "I" for
        // others.
        for (int r : rows)
            db().call(QStringLiteral("STATION..sp_Nurse_SaveTranscriptionNote"),
                      {txtPno->text(), txtId->text(), isVisitNumber(txtId->text()) ? QStringLiteral("O") : QStringLiteral("I"), g.TextMatrix(r, trCode), g.TextMatrix(r, trAmount),
                       g.TextMatrix(r, trQty), g.TextMatrix(r, trDosage), QStringLiteral(" "), date, QStringLiteral("PH"), doctor,
                       QStringLiteral(" "), user, g.TextMatrix(r, trRemarks), g.TextMatrix(r, trDesc), gStationID.toString(),
                       QStringLiteral("Y"), g.TextMatrix(r, trGeneric).trimmed(), number, txtRoom->text()});
        // The notes name the room the window shows.
        Check_PatientRoom(db(), txtId->text(), txtPno->text(), txtRoom->text());
        // Reached only when the room check has not thrown, so no notes are kept for a room the
        // patient has left.
        t.commit();
    } catch (const PatientTransferred& moved) {
        // Rolled back, the number with it; the rows stay, for the next save
        // to write them for the room the patient is in now.
        Show_PatientTransferred(moved);
        // Runs under Guarded because an exception raised in this handler would pass the next catch
        // by.
        Guarded([this] { Take_PresentRoom(); });
        return;
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error While Saving Pharmacy Requests  ") + FailureDescription(&e), vbInformation, kNotification);
        return;
    }
    // Set after the commit, so a number that was rolled back is never kept or shown.
    m_saved = number;
    txtAssessment->setText(number);
    MsgBox(QStringLiteral("Transcription successfully saved."), vbInformation, kNotification);
    Unload();
}

// ---- Transcription status ----------------------------------------------------

QWidget* frmTranscriptionStatus::createWindow()
{
    return new QDialog;
}

void frmTranscriptionStatus::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Transcription Status"));
    auto* v = new QVBoxLayout(w);
    auto* frame1 = new QGroupBox(w);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f = new QVBoxLayout(frame1);
    MSHFlexAssess = addControl<FlexGrid>(frame1, "MSHFlexAssess");
    // The grid is for picking only: cells cannot be edited, and a click selects the whole row that
    // Revoke works on.
    MSHFlexAssess->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexAssess->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSHFlexAssess->setMinimumSize(720, 300);
    f->addWidget(MSHFlexAssess);
    v->addWidget(frame1, 1);
    auto* bottom = new QHBoxLayout;
    lblMessage = addControl<QLabel>(w, "lblMessage");
    lblMessage->setText(QStringLiteral("Double click the request to cancel/revoke."));
    bottom->addWidget(lblMessage, 1);
    cmdOption0 = addControl<QPushButton>(w, "cmdOption_0");
    cmdOption0->setText(QStringLiteral("&Revoke"));
    cmdOption1 = addControl<QPushButton>(w, "cmdOption_1");
    cmdOption1->setText(QStringLiteral("&Close"));
    // The index passed on is the one cmdOption_Click tests: 0 revokes, 1 closes.
    for (int i : {0, 1}) {
        QPushButton* b = i == 0 ? cmdOption0.data() : cmdOption1.data();
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
        bottom->addWidget(b);
    }
    v->addLayout(bottom);
    connect(MSHFlexAssess, &FlexGrid::DblClick, this, [this] { MSHFlexAssess_DblClick(); });
    w->resize(800, 460);
}

void frmTranscriptionStatus::Form_Load()
{
    Load_List();
}

// Reads the patient's notes afresh and rebuilds the grid; used on loading and after a revoke.
void frmTranscriptionStatus::Load_List()
{
    FlexGrid& g = *MSHFlexAssess;
    g.beginFill();
    g.Clear();
    g.setCols(8);
    g.setRows(2);
    // The eight headings start with a blank column, so procedure field c lands in grid column c +
    // 1: field 6, the status, is column 7. Revoke relies on these numbers.
    g.setFormatString(QStringLiteral(" |<TRANSNUM|^PATIENT NAME |<CODE|<DESCRIPTION|<ASSESS #|<AMOUNT|<STATUS"));
    g.clearRows();
    const int widths[] = {1, 1000, 3500, 600, 2650, 1000, 1, 2000};
    for (int c = 0; c < 8; ++c)
        g.setColWidth(c, widths[c]);
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_TranscriptionStatus"), {Pharmacy_Patient().txtId.trimmed()});
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++n) {
        QStringList cells{QString()};
        for (int c = 0; c < 7; ++c)
            cells << rs.Fields(c).toString();
        // The tab separates the cells of the added row, and the empty first string fills the blank
        // column.
        g.AddItem(cells.join(QLatin1Char('\t')));
    }
    g.endFill();
    // With no notes there is nothing to revoke, so grid and button are both switched off.
    g.setEnabled(n > 0);
    cmdOption0->setEnabled(n > 0);
    // Selects the first data row, so that Revoke has a target before the user clicks one.
    if (n > 0)
        g.setRowCol(g.FixedRows(), 1);
}

// Revokes the note in the current row after a confirmation. Reads grid columns 3 (code), 5
// (assessment number) and 7 (status) as filled by Load_List.
void frmTranscriptionStatus::Revoke()
{
    FlexGrid& g = *MSHFlexAssess;
    const int row = g.Row();
    // Guards against a current row that holds no note, as in an empty list.
    if (!g.isDataRow(row))
        return;
    const QString status = g.TextMatrix(row, 7).trimmed();
    // A status that begins with "OR" counts as processed by the pharmacy; like a revoked note, it
    // can no longer be taken back.
    if (status == QLatin1String("REVOKED") || status.startsWith(QLatin1String("OR"))) {
        MsgBox(status == QLatin1String("REVOKED") ? QStringLiteral("Can't Revoke this Transcription! It is already been REVOKED.")
                                                  : QStringLiteral("Can't Revoke this Transcription! It is already been PROCESSED BY the PHARMACY."),
               vbExclamation, kNotification);
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure to revoke this transcription?"), vbYesNo | vbQuestion, QStringLiteral("Confirmation")) != vbYes)
        return;
    // The note is named by patient, item code and assessment number together, because one number
    // covers all the items of a save.
    db().call(QStringLiteral("STATION..sp_Nurse_RevokeTranscriptionNotes"),
              {Pharmacy_Patient().txtId.trimmed(), g.TextMatrix(row, 3).trimmed(), g.TextMatrix(row, 5).trimmed()});
    // Reloads so that the grid shows the new status and a second try meets the check above.
    Load_List();
}

void frmTranscriptionStatus::MSHFlexAssess_DblClick()
{
    // Double-click does the same as the Revoke button, with the same confirmation, and errors from
    // the database call are handled by Guarded.
    Guarded([this] { Revoke(); });
}

void frmTranscriptionStatus::cmdOption_Click(int Index)
{
    if (Index == 0)
        Guarded([this] { Revoke(); });
    else if (Index == 1)
        Unload();
}
