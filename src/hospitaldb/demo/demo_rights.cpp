// Demo rows of the user rights: the rights offered, who holds which (so that
// every kind of refusal can be seen), the cancellation remarks and the access
// code of the rights screen.
#include "hospitaldb/hospitaldb.h"

#include "hospitaldb/passwords.h"
#include "platform/db/connection.h"

#include <utility>

namespace hospitaldb {

// The access code the demo database opens the rights screen with; only its
// hash is stored.
const char* const kDemoAccessCode = "ORDEMO";

void loadDemoRights(Connection& c)
{
    Transaction t(c);

    const std::pair<const char*, const char*> offered[] = {
        {"1", "Request examinations, medicines and supplies"},
        {"2", "Revoke requests"},
        {"3", "Post charges"},
        {"4", "Discharge patient"},
        {"5", "Room transfer"},
        {"6", "Post new diet / send clearance and discharge order"},
        {"9", "Assessment entry"},
        {"10", "View results"},
        {"11", "Update patient profile"},
        {"13", "Receivable entry"},
        {"18", "Detailed income report"},
        {"19", "View statement of account"},
        {"20", "Charge slip setting"},
        {"21", "Summary income report"},
        {"22", "Revoke charges and assessments"},
        {"25", "Clinical operation"},
        {"29", "Supervisor"},
        {"36", "Save clinical operation"},
        {"37", "Reset clinical operation"},
        {"38", "Revoke packages"},
    };
    for (const auto& [id, description] : offered)
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseUserSettings (ItemID, Description, Status) VALUES (?, ?, 'A')"),
                  {QString::fromLatin1(id), QString::fromLatin1(description)});

    // NURSE01: a staff nurse; cannot discharge, revoke charges or approve.
    // NURSE02: a new nurse; requests and results only (posting charges is refused).
    // SUPER01: the head nurse; every right, the supervisory one included.
    // BILLING01: the billing clerk; charges and reports, no requests, no approval.
    const std::pair<const char*, const char*> holders[] = {
        {"NURSE01", "|1|2|3|6|9|10|11|19|25|36|37"},
        {"NURSE02", "|1|10|11"},
        {"SUPER01", "|1|2|3|4|5|6|9|10|11|13|18|19|20|21|22|25|29|36|37|38"},
        {"BILLING01", "|3|9|13|18|19|21|22"},
    };
    for (const auto& [employee, rights] : holders)
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights, UpdatedBy, UpdatedOn)"
                                 " VALUES (?, ?, 'SUPER01', GETDATE())"),
                  {QString::fromLatin1(employee), QString::fromLatin1(rights)});

    const char* const remarks[] = {
        "Wrong entry",
        "Duplicate posting",
        "Wrong patient",
        "Item not used",
        "Cancelled by the attending doctor",
        "Patient refused the procedure",
        "Operation rescheduled",
        "Price adjustment",
    };
    for (const char* remark : remarks)
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseCMRemarks (ListType, Remarks, Status) VALUES (7, ?, 'A')"),
                  {QString::fromLatin1(remark)});

    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseAccessCode (AccessCodeHash) VALUES (?)"),
              {hashPublishedPassword(QString::fromLatin1(kDemoAccessCode))});

    t.commit();
}

} // namespace hospitaldb
