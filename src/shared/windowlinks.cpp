/*
 * Holds the single instance of each link, made on first use, and a list in which every link member
 * enters itself when constructed.
 */
#include "shared/windowlinks.h"

#include <string>

namespace windowlinks {

namespace {

// The first member's constructor creates this list, so the list is complete before that member's
// link is, and is destroyed after it; the destructors can still remove themselves at exit.
QList<const Member*>& made()
{
    static QList<const Member*> list;
    return list;
}

} // namespace

Member::Member(const char* name)
    : m_name(name)
{
    made().append(this);
}

Member::~Member()
{
    made().removeOne(this);
}

QList<const Member*> members()
{
    // Called only to construct the links, since a link nobody has used yet would be absent from
    // the list.
    chartLink();
    patientListLink();
    mainWindowLink();
    clientRecordLink();
    chargeEntryLink();
    return made();
}

Unfilled::Unfilled(const char* name)
    : std::logic_error(std::string("The window link ") + name + " was never filled in: Register_WindowLinks() must run at start-up.")
{
}

} // namespace windowlinks

ChartLink& chartLink()
{
    static ChartLink link;
    return link;
}

ChargeEntryLink& chargeEntryLink()
{
    static ChargeEntryLink link;
    return link;
}

PatientListLink& patientListLink()
{
    static PatientListLink link;
    return link;
}

MainWindowLink& mainWindowLink()
{
    static MainWindowLink link;
    return link;
}

ClientRecordLink& clientRecordLink()
{
    static ClientRecordLink link;
    return link;
}
