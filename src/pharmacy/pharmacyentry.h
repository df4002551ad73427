#pragma once
// The pharmacy request entry in its three forms: the base form (frmPHEntry),
// the form that adds a free-text dose (frmPHEntrywithDosage) and the form
// that shows each medicine's route (frmPHEntrywithRouting). They share the
// row validation and pricing and the save; the dosage and route forms put
// the dosage-list code under "Freq." and shift the later columns right.
#include "pharmacy/entrygrid.h"
#include "platform/vb/money.h"

class DrugItem;

// Who signed a request: the ID its lines are written under and the name its
// printed form shows, both from that request's own sign-in.
struct RequestSigner {
    QString id;
    QString name;
};

class PharmacyEntryForm : public RequestEntryForm {
    Q_OBJECT
public:
    // Where each request-row value stands in this form's grid (-1: none).
    struct Columns {
        int code = 1, desc = 2, dosage = 3, dose = -1, route = -1, qty = 4, amount = 5, remarks = 6, generic = 7, price = 8,
            stat = 9;
    };
    const Columns& columns() const { return m_cols; }

    bool IsFirstPackagePatient = false;

    void Print_PharmacyRequest(const RequestSigner& signer);
    // The item's route in the item master ("" when none).
    static QString Get_Route(const QString& ItemID);

protected:
    PharmacyEntryForm(Layout layout, Columns columns);

    Step Commit_Entry(int row, int col, const QString& text) override;
    void Save() override;
    void Load_Extra() override;
    QString companyAccountTable(const QString& IdNum) const override;

private:
    Step Commit_Code(int row, const QString& text);
    Step Commit_Dosage(int row, const QString& text);
    Step Commit_Quantity(int row, const QString& text);
    Step Commit_Stat(int row, const QString& text);

    bool Check_UnusedMedicines(const QString& code);
    void Show_HighAlertNotice(const QString& code);
    bool Check_AntiBioticClass(const QString& code);
    void Show_PDFirstNotice();
    // The stock on hand of the row's own item (true when it could be read).
    bool Row_Stock(int row, entry::Decimal& stock, QString& name);

    bool saveChecks();
    void writeRequest(const QString& signer);

    Columns m_cols;
};

class frmPHEntry : public PharmacyEntryForm {
    Q_OBJECT
public:
    frmPHEntry();
};

class frmPHEntrywithDosage : public PharmacyEntryForm {
    Q_OBJECT
public:
    frmPHEntrywithDosage();
};

class frmPHEntrywithRouting : public PharmacyEntryForm {
    Q_OBJECT
public:
    frmPHEntrywithRouting();
};

class DrugPickList;
class clsCodeSearch;
class FlexGrid;
// The program's drug component, drug pick list (by generic name when the
// hospital lists drugs so), brand pick list and code search; a private one
// where the program runs without them.
DrugItem& Request_Drug();
DrugPickList& Request_DrugList();
DrugPickList& Request_BrandList();
clsCodeSearch& Request_CodeSearch();
// The dosage step: the dosage list's code into `dosageCol` and its frequency
// into `qtyCol`; false (after the message) when the list has no such dosage.
bool Take_Dosage(FlexGrid& grid, int row, int dosageCol, int qtyCol, const QString& text);
// The quantity refusals every entry window shares (not above zero, not a
// whole number where only whole numbers are allowed): true after the message.
bool Refuse_Quantity(const QString& text);

// The request gates of the pharmacy (closed account, pharmacy clearance,
// final discharge notice): true when one refused, after its message.
bool Refuse_PharmacyRequest(const QString& revenue);

// The request date and time as the request file receives it.
QString Request_DateText();
// A number in its shortest decimal form (125, 12.5).
QString Short_Number(double value);
// A line's amount, quantity times unit price, worked out exactly from the
// cells' text and written as Short_Number writes it ("135", "12.5").
QString Request_LineAmount(const QString& quantity, const QString& price);
// Asks for the requesting doctor, then has the user sign again until he
// does or answers No to `refusal`; answers who signed, an empty ID when no
// doctor was given or nobody signed. A signer without the right to request
// is refused with `rightRefusal`.
RequestSigner Confirm_RequestUser(const QString& refusal, const QString& rightRefusal);
// One request line of the chart's patient (the 23 values of the request
// file's procedure); answers the line's request number.
struct RequestLine {
    QString code, amount, qty, dosage, remarks, desc, stat, generic;
};
QString Append_RequestLine(const QString& revenue, const RequestLine& line, const QString& requestDate, const QString& signer);
// The room check of a request's save, inside its transaction, before its
// commit: the request names the room the chart shows and goes there. Throws
// PatientTransferred when the patient was moved since.
void Check_RequestRoom();
// The thirteen values of the request form for a revenue.
#include <QVariantList>
QVariantList Request_FormParameters(const QString& revenue, const RequestSigner& signer);
