/*
 * Keeps the order cart in a grid and builds and reads the fixed-width text of catalogue entries.
 * Row 1 always stays: Add_OrderRow reuses it while its department is blank, and Remove_OrderRow
 * blanks it when it is the only data row. Code that adds or removes lines must keep to this, as
 * the emptiness tests look there. The catalogue builders and the Item_ readers share the same
 * character positions, so they can only change together.
 */
#include "examrequests/modOrderCart.h"

#include "platform/ui/flexgrid.h"
#include "platform/vb/vb.h"
#include "shared/clientprofile.h"
#include "shared/globals.h"
#include "shared/modHospitalInfo.h"

#include <utility>

namespace {

QString trimmedCell(const FlexGrid& g, int row, int col) { return g.TextMatrix(row, col).trimmed(); }

// Code "7" in width 4 becomes three blanks and "7"; a code as long as the width or longer is
// returned whole.
QString rightAligned(const QString& code, int width)
{
    return code.size() >= width ? code : QString(width - code.size(), QLatin1Char(' ')) + code;
}

} // namespace

void Layout_OrderCart(FlexGrid& g)
{
    g.setRedraw(false);
    g.Clear();
    g.setRows(2);
    g.setFormatString(QStringLiteral(" |<DEPT|<CODE|<DESCRIPTION                                      |QTY|<AMOUNT|<SECTION|STAT|<REMARKS|LIST|STRING|INDEX|SPECIMEN|TRANSPLANT|DIALYSIS"));
    // The format string titles columns 0 to 14 only; the six from AMPickUp on exist through this
    // count.
    g.setCols(cart::Columns);
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c)
            g.setTextMatrix(r, c, QString());
    // A grid 780 wide gives 780 * 15 / 13 + 500 = 1400.
    const int w = qRound(double(g.width() * 15) / 13.0 + 500);
    g.setColWidth(0, 1);
    g.setColWidth(cart::Description, 4001);
    for (int c : {cart::Dept, cart::Code, cart::Qty, cart::Section, cart::Stat})
        g.setColWidth(c, w);
    // Must come before the amount column's width, which depends on the switch read here.
    try {
        Load_HospitalInfo();
    } catch (...) {
        // The switches keep their last values; the layout goes on.
    }
    g.setColWidth(cart::Amount, gIsShowAmount ? w : 0);
    g.setColWidth(cart::Remarks, w + 2500);
    // Hides a whole span of the enum, so a column inserted between List and Portable would be
    // hidden too.
    for (int c = cart::List; c <= cart::Portable; ++c)
        g.setColWidth(c, 0);
    // The last four hold what the remarks dialog left; they carry no title.
    for (int c = cart::Reason; c < cart::Columns; ++c)
        g.setColWidth(c, 0);
    g.setRedraw(true);
}

bool Requires_ProcedureReason(const QString& dept)
{
    static const QStringList radiology{QStringLiteral("MR"), QStringLiteral("MI"), QStringLiteral("CT"), QStringLiteral("US"),
                                       QStringLiteral("XR")};
    return (isClient("ZEP") || gRequireRadioReason) && radiology.contains(dept);
}

// Only the department of row 1 is looked at, so each line needs one: a first line without it would
// be overwritten by the next.
bool Cart_IsEmpty(const FlexGrid& g)
{
    return g.TextMatrix(1, cart::Dept).isEmpty();
}

// Unlike Cart_IsEmpty, this counts a second data row as content even when row 1 has no department.
bool Cart_HasRows(const FlexGrid& g)
{
    return g.Rows() > 2 || (g.Rows() == 2 && !g.TextMatrix(1, cart::Dept).isEmpty());
}

// With row 1 taken and Rows() at 2, the grid grows to 3 and the answer is 2.
int Add_OrderRow(FlexGrid& g)
{
    if (Cart_IsEmpty(g))
        return 1;
    g.setRows(g.Rows() + 1);
    return g.Rows() - 1;
}

int Add_CartLine(FlexGrid& g, const CartLine& line)
{
    const int r = Add_OrderRow(g);
    const std::pair<cart::Column, const QString&> cells[] = {
        {cart::Dept, line.dept},
        {cart::Code, line.code},
        {cart::Description, line.description},
        {cart::Qty, line.qty},
        {cart::Amount, line.amount},
        {cart::Section, line.section},
        {cart::Stat, line.stat},
        {cart::Remarks, line.remarks},
        {cart::List, line.list},
        {cart::String, line.entryText},
        {cart::Index, line.index},
        {cart::Specimen, line.specimen},
        {cart::Transplant, line.transplant},
        {cart::Dialysis, line.dialysis},
        {cart::AMPickUp, line.amPickUp},
        {cart::Portable, line.portable},
        {cart::Reason, line.reason},
        {cart::ReqDoctor, line.reqDoctor},
        {cart::OnCall, line.onCall},
        {cart::ToInclude, line.toInclude},
    };
    // Counts the pairs only: a new column fails to compile until it gets a pair, but a column
    // named twice in place of another would pass.
    static_assert(sizeof(cells) / sizeof(cells[0]) == cart::Columns - 1, "every column of the line is written");
    for (const auto& [column, text] : cells)
        g.setTextMatrix(r, column, text);
    return r;
}

// The department is ignored here, so the same code ordered from another department also matches.
bool Check_InOrderList(const FlexGrid& g, const QString& examCode)
{
    const QString code = examCode.trimmed();
    for (int r = 1; r < g.Rows(); ++r)
        if (trimmedCell(g, r, cart::Code) == code)
            return true;
    return false;
}

bool Check_InOrderList(const FlexGrid& g, const QString& dept, const QString& examCode)
{
    for (int r = 1; r < g.Rows(); ++r)
        if (trimmedCell(g, r, cart::Dept) == dept.trimmed() && trimmedCell(g, r, cart::Code) == examCode.trimmed())
            return true;
    return false;
}

// The text is compared untrimmed, padding included. Row 0 holds the titles, so 0 is free to mean
// not found.
int Find_CartEntry(const FlexGrid& g, const QString& entryText)
{
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, cart::String) == entryText)
            return r;
    return 0;
}

// The row must be a data row. With a single data row the number is not used: row 1 is blanked,
// because the cart may not lose it.
void Remove_OrderRow(FlexGrid& g, int row)
{
    if (g.Rows() > 2) {
        g.RemoveItem(row);
        return;
    }
    for (int c = 0; c < g.Cols(); ++c)
        g.setTextMatrix(1, c, QString());
}

void Remove_FromOrderList(FlexGrid& g, const QString& examCode)
{
    const QString code = examCode.trimmed();
    for (int r = 1; r < g.Rows(); ++r) {
        if (trimmedCell(g, r, cart::Code) == code) {
            Remove_OrderRow(g, r);
            // Stops at the first match; later lines with the same code stay, and the loop never
            // runs on over shifted rows.
            return;
        }
    }
}

// The result is always 50 characters: "CHEST PA" becomes "Chest pa" with 37 blanks to reach 45,
// then five more. Cutting to 45 first keeps the padding count from going negative.
static QString descriptionPart(const QString& description)
{
    QString d = description.left(45);
    if (!d.isEmpty())
        d = d.left(1).toUpper() + d.mid(1).toLower();
    d = d.trimmed();
    return d + QString(45 - d.size(), QLatin1Char(' ')) + QString(5, QLatin1Char(' '));
}

// The department literal must be three characters, as in "XR ", so that the code field starts at
// position 53, counted from 0, where Item_Code looks.
QString Catalogue_Item(const QString& description, const QString& deptLiteral, const QString& code)
{
    return descriptionPart(description) + deptLiteral + rightAligned(code, 4);
}

QString Lab_CatalogueItem(const QString& description, const QString& section, const QString& code)
{
    // "LB" takes positions 50 and 51 and the section 52 to 54, so the code starts at 55. A
    // one-letter section gets two blanks; one over three letters would shift the code.
    QString s = section.trimmed();
    if (s.size() < 3)
        s += QString(3 - s.size(), QLatin1Char(' '));
    return descriptionPart(description) + QStringLiteral("LB") + s + rightAligned(code, 4);
}

// The revenue code's position depends on the length of the name, so the Item_ functions below do
// not fit this layout.
QString Other_CatalogueItem(const QString& itemName, const QString& revenueID)
{
    return itemName.trimmed() + QString(100, QLatin1Char(' ')) + revenueID.trimmed();
}

QString Item_Description(const QString& item) { return item.left(45).trimmed(); }
// Positions count from 0, and QString::mid past the end gives an empty string, so a short entry
// has no department.
QString Item_Dept(const QString& item) { return item.mid(50, 2).trimmed(); }
QString Item_Section(const QString& item) { return item.mid(52, 3).trimmed(); }
// A code longer than four characters runs past its field; everything after
// the department (and section) is the code, so long codes survive whole.
QString Item_Code(const QString& item, bool laboratory) { return item.mid(laboratory ? 55 : 53).trimmed(); }
// The department decides the layout: the code is read from 55 for "LB" and from 53 for the others.
QString Item_ExamCode(const QString& item) { return Item_Code(item, Item_Dept(item) == QLatin1String("LB")); }
