#include "operationrecord/modORCodeSearch.h"

#include "components/clsCodeSearch.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "shared/globals.h"

namespace {

clsCodeSearch& search()
{
    if (!gCodeSearch)
        throw DbError(QStringLiteral("Object variable or With block variable not set"), 91);
    return *gCodeSearch;
}

// The record's fields, whether the component exposes them as members or as
// accessors.
template <class R>
QString field(R* r, int which)
{
    if constexpr (requires { r->ResultCode(); }) {
        switch (which) {
        case 0: return r->ResultCode();
        case 1: return r->LastName();
        case 2: return r->FirstName();
        default: return r->OtherRevenue();
        }
    } else {
        switch (which) {
        case 0: return r->ResultCode;
        case 1: return r->LastName;
        case 2: return r->FirstName;
        default: return QString();
        }
    }
}

template <class S>
bool itemSearch(S& s, const QString& text, ORCodePick& pick, bool& known)
{
    if constexpr (requires { s.OtherRevenueRecord(); }) {
        auto* record = s.OtherRevenueRecord();
        known = s.SearchListing(text, 21);
        if (known) {
            pick.code = field(record, 0);
            pick.description = field(record, 3);
        }
        return true;
    } else {
        return false;
    }
}

// Without a component that lists other-revenue items, a typed code is
// checked against the catalogue itself and nothing can be picked.
bool catalogueItem(const QString& section, const QString& text, ORCodePick& pick)
{
    RecordSet rs = db().open(QStringLiteral("SELECT OtherRevenueID, Description FROM BUILD_FILE..tbCoOtherRevenue "
                                            "WHERE OtherRevenueID = ? AND OtherSectionID = ?"),
                             {text, section});
    if (rs.Eof())
        return false;
    pick.code = rs.Fields(QStringLiteral("OtherRevenueID")).toString();
    pick.description = rs.Fields(QStringLiteral("Description")).toString();
    return true;
}

} // namespace

bool OR_PickDoctor(const QString& text, ORCodePick& pick, bool setMode)
{
    clsCodeSearch& s = search();
    if (setMode)
        s.SearchMode = true;
    auto* record = s.DoctorRecord();
    if (!s.SearchListing(text, 1))
        return false;
    pick.code = field(record, 0);
    pick.lastName = field(record, 1);
    pick.firstName = field(record, 2);
    return true;
}

bool OR_PickItem(const QString& section, const QString& text, ORCodePick& pick, bool setMode)
{
    clsCodeSearch& s = search();
    s.OtherSectionID = section;
    if (setMode)
        s.SearchMode = true;
    bool picked = false;
    if (itemSearch(s, text, pick, picked))
        return picked;
    return !s.SearchMode && catalogueItem(section, text, pick);
}

bool OR_IsDoctorCode(const QString& text)
{
    clsCodeSearch& s = search();
    s.SearchMode = false;
    return s.SearchListing(text, 1);
}

bool OR_IsItemCode(const QString& section, const QString& text)
{
    clsCodeSearch& s = search();
    s.SearchMode = false;
    s.OtherSectionID = section;
    ORCodePick pick;
    bool known = false;
    if (itemSearch(s, text, pick, known))
        return known;
    return catalogueItem(section, text, pick);
}

void OR_SetSearchMode(bool interactive)
{
    if (gCodeSearch)
        gCodeSearch->SearchMode = interactive;
}
