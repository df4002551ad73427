#pragma once
// The order cart (the chart's mshflexOrders): the examinations chosen for the
// chart's patient and not yet sent, one row per examination, in the order
// they were added. Row 0 holds the titles; the cart always keeps one data
// row, and it is empty while DEPT of row 1 is empty. Every cell is text.
//
// Also the catalogue item: the fixed-width text of one entry of an
// examination list, the only carrier of an examination's department and
// code from the list to the cart.
#include <QString>

class FlexGrid;

namespace cart {
enum Column {
    Dept = 1,
    Code,
    Description,
    Qty,
    Amount,
    Section,
    Stat,
    Remarks,
    List,
    String,
    Index,
    Specimen,
    Transplant,
    Dialysis,
    AMPickUp,
    Portable,
    Reason,
    ReqDoctor,
    OnCall,
    ToInclude,
    Columns // 21
};
} // namespace cart

// One line of the cart by its columns' names. A field left empty leaves its
// cell empty.
struct CartLine {
    QString dept{}, code{}, description{}, qty{}, amount{}, section{}, stat{}, remarks{};
    // The list the examination was ticked in, the entry's text and its
    // position there; empty for a typed request.
    QString list{}, entryText{}, index{};
    QString specimen{}, transplant{}, dialysis{}, amPickUp{}, portable{}, reason{}, reqDoctor{}, onCall{}, toInclude{};
};

// Lays the cart out anew (and so empties it); the amount column shows only
// while the hospital shows amounts (read again here).
void Layout_OrderCart(FlexGrid& grid);
// The row a new line goes into: row 1 while the cart is empty, else a new last row.
int Add_OrderRow(FlexGrid& grid);
// Writes the line into the row Add_OrderRow gives, every column of it: a
// first row emptied only in part (a profile's removal leaves the last
// columns) keeps nothing of the line before. Answers the row.
int Add_CartLine(FlexGrid& grid, const CartLine& line);
bool Cart_IsEmpty(const FlexGrid& grid);
// Whether a request of the department (a trimmed code) goes to the cart only
// with the reason of the procedure: a radiology request (MR, MI, CT, US, XR)
// at a hospital that asks for one, client ZEP or the switch
// blnRequireRadioReason (gRequireRadioReason).
bool Requires_ProcedureReason(const QString& dept);
// True when the cart holds rows not sent yet (the chart's exit asks then).
bool Cart_HasRows(const FlexGrid& grid);
// True when a row's trimmed code equals the trimmed code (case counts).
bool Check_InOrderList(const FlexGrid& grid, const QString& examCode);
// The same for a line of that department and code (both trimmed).
bool Check_InOrderList(const FlexGrid& grid, const QString& dept, const QString& examCode);
// The first row ticked from the list entry of exactly that text, or 0.
int Find_CartEntry(const FlexGrid& grid, const QString& entryText);
// Removes the first row of that code (empties row 1 when it is the only one).
void Remove_FromOrderList(FlexGrid& grid, const QString& examCode);
// Removes one row (empties row 1 when it is the only one).
void Remove_OrderRow(FlexGrid& grid, int row);

// A catalogue item: the description in sentence case, padded to 45, five
// blanks, the department literal ("LB" with the section padded to three, or
// "XR ", "US ", ...), the code right-aligned in four (longer codes whole).
QString Catalogue_Item(const QString& description, const QString& deptLiteral, const QString& code);
QString Lab_CatalogueItem(const QString& description, const QString& section, const QString& code);
// An entry of the other departments: the name, 100 blanks, the revenue code.
QString Other_CatalogueItem(const QString& itemName, const QString& revenueID);

// The parts the list handlers read back.
QString Item_Description(const QString& item);
QString Item_Dept(const QString& item);
QString Item_Section(const QString& item); // laboratory: positions 53-55
QString Item_Code(const QString& item, bool laboratory); // from 56 (laboratory) or 54, whole
QString Item_ExamCode(const QString& item); // the same, by the item's department
