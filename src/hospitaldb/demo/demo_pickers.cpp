// The coded lists of the demo hospital that the coded-list searcher resolves:
// admission types, vessels, referring hospitals and insurer memberships.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

namespace hospitaldb {

// Fills four independent code tables in one transaction, so their order among themselves does not
// matter. Each array row becomes one table row, and its values must stand in the order of the
// INSERT's columns.
void loadDemoPickers(Connection& c)
{
    Transaction t(c);
    const char* const admissionTypes[][2] = {{"ER", "EMERGENCY"}, {"EL", "ELECTIVE"}, {"TR", "TRANSFER IN"}, {"OB", "OBSTETRIC"}, {"DS", "DAY SURGERY"}};
    // Status is fixed at 1 in the statement, so a type added to the array is stored with that
    // status too.
    for (const auto& a : admissionTypes)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoAdmissionType (Code, Description, Status) VALUES (?, ?, 1)"),
                  {QString::fromLatin1(a[0]), QString::fromLatin1(a[1])});

    const char* const vessels[][2] = {{"MV01", "MV PACIFIC DAWN"}, {"MV02", "MV MARINA STAR"}, {"MV03", "MV ISLAND TRADER"}};
    for (const auto& v : vessels)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoVessel (VesselCode, VesselName) VALUES (?, ?)"),
                  {QString::fromLatin1(v[0]), QString::fromLatin1(v[1])});

    // Hospitals carry a third text, the address, so the inner array size and the bound values must
    // change together if a column is added.
    const char* const hospitals[][3] = {{"H001", "ST. CLARE GENERAL HOSPITAL", "QUEZON CITY"},
                                        {"H002", "ST. LUKE'S COMMUNITY HOSPITAL", "PASIG CITY"},
                                        {"H003", "CITY DOCTORS' MEDICAL CENTER", "MANILA"}};
    for (const auto& h : hospitals)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbcoHospital (HospitalID, HospitalName, Address) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(h[0]), QString::fromLatin1(h[1]), QString::fromLatin1(h[2])});

    // A struct takes the place of the text arrays used above because the status is a number that
    // differs by row. R is the one membership with status 0, which gives the list both status
    // values.
    const struct {
        const char* code;
        const char* description;
        int status;
    } memberships[] = {{"M", "MEMBER", 1}, {"D", "DEPENDENT", 1}, {"S", "SPONSORED MEMBER", 1}, {"I", "INDIGENT MEMBER", 1}, {"L", "LIFETIME MEMBER", 1}, {"R", "RETIREE (OLD CATEGORY)", 0}};
    for (const auto& m : memberships)
        c.execute(QStringLiteral("INSERT INTO MEDICARE..tbAdmPHICTable (PHICCode, PHICDescription, Status) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(m.code), QString::fromLatin1(m.description), m.status});
    // The rows of all four lists are committed together.
    t.commit();
}

} // namespace hospitaldb
