// What the stock card holds for one admission, as the posted list shows it.
#include "components/drugmaster.h"
#include "platform/db/connection.h"
#include "platform/vb/vb.h"

#include <cmath>

namespace {

// Falls back to the ID when the last name is blank, as it is when the join found no user for the
// line; a first name alone is not used.
QString userName(const QString& last, const QString& first, const QString& id)
{
    if (last.trimmed().isEmpty())
        return id.trimmed();
    return (last.trimmed() + QStringLiteral(", ") + first.trimmed()).trimmed();
}

// Builds both posted lists, so their rows have the same layout; `supplies` changes only the
// location filter and two headings. It reads the whole result into memory and returns a new record
// set that no longer depends on the query.
RecordSet listPosted(Connection& c, const QString& IdNum, bool supplies)
{
    // A supply is an item kept at a central-supply location; anything else
    // is a medicine, as the issued-items list decides.
    const QString kindFilter = supplies ? QStringLiteral(" AND L.InventoryType = 'C'")
                                        : QStringLiteral(" AND ISNULL(L.InventoryType, '') <> 'C'");
    // The left joins keep a line whose item, generic, location or user has no row of its own. A
    // line with an unknown location has a null InventoryType: ISNULL lets it into the medicine
    // list, while the supply filter drops it, so no line is lost between the two. LineID settles
    // the order of lines with the same TransDate.
    RecordSet rs = c.open(QStringLiteral("SELECT S.TransDate, S.RefNum, S.CreditMemoNum, S.ItemID, S.Quantity, S.Amount, "
                                         "S.UserID, S.LocationID, S.Remarks, S.TransType, M.ItemName, M.Description, "
                                         "G.GenericName, U.LastName, U.FirstName "
                                         "FROM INVENTORY..tbInvStockCard S "
                                         "LEFT JOIN INVENTORY..tbInvMaster M ON M.ItemID = S.ItemID "
                                         "LEFT JOIN INVENTORY..tbInvGeneric G ON G.GenericID = M.GenericID "
                                         "LEFT JOIN INVENTORY..tbInvLocation L ON L.LocationID = S.LocationID "
                                         "LEFT JOIN PASSWORD..tbpasswordmain U ON U.EmployeeID = S.UserID "
                                         "WHERE S.IdNum = ?")
                              + kindFilter + QStringLiteral(" ORDER BY S.TransDate, S.LineID"),
                          {IdNum.trimmed()});
    QVector<QVector<QVariant>> rows;
    rows.reserve(rs.RecordCount());
    for (; !rs.Eof(); rs.MoveNext()) {
        auto f = [&](const char* name) { return rs.Fields(QString::fromLatin1(name)).toString(); };
        const double quantity = rs.Fields(QStringLiteral("Quantity")).toDouble();
        const double amount = rs.Fields(QStringLiteral("Amount")).toDouble();
        const QString memo = f("CreditMemoNum").trimmed();
        const QString slip = f("RefNum").trimmed();
        // A credit memo marks a return; any other line taking stock back is
        // a revocation or a package credit.
        QString kind;
        QString detail;
        // The memo is tested before the sign, because a return also carries a negative quantity
        // and would otherwise show as ADJUSTED. A quantity of -2 with a memo gives "Returned", -2
        // without one gives "ADJUSTED", and 0 without one counts as "ISSUED".
        if (!memo.isEmpty()) {
            kind = QStringLiteral("Returned");
            detail = QStringLiteral("Returned under credit memo %1 from charge slip %2").arg(memo, slip);
        } else if (quantity >= 0) {
            kind = QStringLiteral("ISSUED");
            detail = QStringLiteral("Issued under charge slip %1").arg(slip);
        } else {
            kind = QStringLiteral("ADJUSTED");
            detail = QStringLiteral("Taken back from charge slip %1").arg(slip);
        }
        const QString remarks = f("Remarks").trimmed();
        if (!remarks.isEmpty())
            detail += QStringLiteral(": ") + remarks;
        const QVariant when = rs.Fields(QStringLiteral("TransDate")).Value();
        // The values must stay in the order of the headings below, which is also the field
        // numbering callers rely on. Quantity and amount lose their sign, since the kind already
        // tells the direction: -3 and -1250.5 become "3" and "1,250.50". For a return the
        // reference is the memo, and the charge slip is still found in its own later field.
        rows.append({when.isNull() ? QString() : vb::Format(when, QStringLiteral("mm/dd/yyyy hh:nn AM/PM")),
                     memo.isEmpty() ? slip : memo,
                     userName(f("LastName"), f("FirstName"), f("UserID")),
                     f("ItemName").trimmed().isEmpty() ? f("ItemID").trimmed() : f("ItemName").trimmed(),
                     f("ItemID").trimmed(),
                     kind,
                     QString::number(std::abs(quantity)),
                     vb::Format(std::abs(amount), QStringLiteral("#,##0.00")),
                     f("UserID").trimmed(),
                     f("GenericName").trimmed(),
                     f("Description").trimmed(),
                     slip,
                     f("LocationID").trimmed(),
                     detail});
    }
    // Name and code have different headings in the two lists, so code serving both should read
    // them by position. An admission without lines still gets the headings, with no rows.
    return RecordSet({QStringLiteral("Trans. Date"), QStringLiteral("Ref. #"), QStringLiteral("Issued by"),
                      supplies ? QStringLiteral("Supply Name") : QStringLiteral("Drug Name"),
                      supplies ? QStringLiteral("Item Code") : QStringLiteral("Drug Code"), QStringLiteral("Transaction"),
                      QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("Encoder"), QStringLiteral("Generic Name"),
                      QStringLiteral("Description"), QStringLiteral("Charge Slip"), QStringLiteral("Location"), QStringLiteral("Details")},
                     rows);
}

} // namespace

// Leaves the item found by SearchDrug untouched; only the connection is taken from this object.
RecordSet DrugItem::ListPostedDrugs(const QString& IdNum, int)
{
    return listPosted(conn(), IdNum, false);
}

RecordSet DrugItem::ListPostedCSR(const QString& IdNum, int)
{
    return listPosted(conn(), IdNum, true);
}
