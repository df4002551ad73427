#include "operationrecord/modORCodeSearch.h"

#include "components/clsCodeSearch.h"
#include "platform/db/dberror.h"
#include "shared/globals.h"

namespace {

clsCodeSearch& search()
{
    if (!gCodeSearch)
        throw DbError(QStringLiteral("Object variable or With block variable not set"), 91);
    return *gCodeSearch;
}

} // namespace

bool OR_PickDoctor(const QString& text, ORCodePick& pick, bool setMode)
{
    clsCodeSearch& s = search();
    if (setMode)
        s.SearchMode = true;
    // A pick is always offered to the user, whatever mode others left.
    if (!s.SearchListing(text, clsCodeSearch::kDoctors, true))
        return false;
    const clsCodeSearchRecord* record = s.DoctorRecord();
    pick.code = record->ResultCode();
    pick.lastName = record->LastName();
    pick.firstName = record->FirstName();
    return true;
}

bool OR_PickItem(const QString& section, const QString& text, ORCodePick& pick, bool setMode)
{
    clsCodeSearch& s = search();
    s.OtherSectionID = section;
    if (setMode)
        s.SearchMode = true;
    if (!s.SearchListing(text, clsCodeSearch::kOtherRevenue, true))
        return false;
    const clsCodeSearchRecord* record = s.OtherRevenueRecord();
    pick.code = record->ResultCode();
    pick.description = record->OtherRevenue();
    return true;
}

// A typed code is checked without a window, and without leaving the shared
// mode at "no window" for the searches of other windows.
bool OR_IsDoctorCode(const QString& text)
{
    clsCodeSearch& s = search();
    return s.SearchListing(text, clsCodeSearch::kDoctors, false);
}

bool OR_HasDoctorCode(const QStringList& texts)
{
    for (const QString& text : texts)
        if (!text.trimmed().isEmpty() && OR_IsDoctorCode(text))
            return true;
    return false;
}

bool OR_IsItemCode(const QString& section, const QString& text)
{
    clsCodeSearch& s = search();
    s.OtherSectionID = section;
    return s.SearchListing(text, clsCodeSearch::kOtherRevenue, false);
}

void OR_SetSearchMode(bool interactive)
{
    if (gCodeSearch)
        gCodeSearch->SearchMode = interactive;
}
