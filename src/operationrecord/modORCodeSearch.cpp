/*
 * Runs doctor and item look-ups through the one shared code-search object, either filling an
 * ORCodePick or answering yes or no. The mode and section are written to that object before
 * SearchListing is called, and they stay there for whichever call comes next. A pick is written
 * only after a successful search, so a failed one leaves the caller's values as they were.
 */
#include "operationrecord/modORCodeSearch.h"

#include "components/clsCodeSearch.h"
#include "platform/db/dberror.h"
#include "shared/globals.h"

namespace {

clsCodeSearch& search()
{
    // An early call ends in an exception here instead of a null dereference; OR_SetSearchMode
    // makes its own test and simply does nothing.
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
    if (!s.SearchListing(text, clsCodeSearch::kDoctors, s.SearchMode))
        return false;
    const clsCodeSearchRecord* record = s.DoctorRecord();
    // The description is not written, so a reused pick keeps its old one.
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
    if (!s.SearchListing(text, clsCodeSearch::kOtherRevenue, s.SearchMode))
        return false;
    const clsCodeSearchRecord* record = s.OtherRevenueRecord();
    pick.code = record->ResultCode();
    pick.description = record->OtherRevenue();
    return true;
}

// A typed code is checked without a window, and the shared mode stays at
// "check the typed code" until a pick or the save sets it back.
bool OR_IsDoctorCode(const QString& text)
{
    clsCodeSearch& s = search();
    s.SearchMode = false;
    return s.SearchListing(text, clsCodeSearch::kDoctors, false);
}

bool OR_HasDoctorCode(const QStringList& texts)
{
    // Blank texts never reach the search: a list of blanks returns false and leaves SearchMode
    // unchanged.
    for (const QString& text : texts)
        if (!text.trimmed().isEmpty() && OR_IsDoctorCode(text))
            return true;
    return false;
}

bool OR_IsItemCode(const QString& section, const QString& text)
{
    clsCodeSearch& s = search();
    s.SearchMode = false;
    s.OtherSectionID = section;
    return s.SearchListing(text, clsCodeSearch::kOtherRevenue, false);
}

void OR_SetSearchMode(bool interactive)
{
    if (gCodeSearch)
        gCodeSearch->SearchMode = interactive;
}
