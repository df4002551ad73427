// The code search's doctor, other-revenue, diet and service lists.
#include "components/clsCodeSearch.h"
#include "components/codesearchkinds.h"

// The select carries no WHERE or ORDER BY; the sort order is kept in a field of its own. This kind
// sets no scope, so it adds no condition to the doctors listed.
REGISTER_CODE_SEARCH_KIND(doctors)
{
    CodeSearchKind k;
    k.number = clsCodeSearch::kDoctors;
    k.title = QStringLiteral("Doctors");
    k.record = QStringLiteral("DoctorRecord");
    k.select = QStringLiteral("SELECT DoctorID AS ResultCode, LastName, FirstName, MiddleName, Specialization "
                              "FROM BUILD_FILE..tbCoDoctor");
    // This is the table's own column name, while the display columns below use the alias
    // ResultCode. SQL does not accept a select alias in a WHERE clause, so the two must not be
    // swapped.
    k.codeColumn = QStringLiteral("DoctorID");
    k.nameColumns = {QStringLiteral("LastName"), QStringLiteral("FirstName")};
    // The code comes last to give doctors of the same name a fixed order.
    k.orderBy = QStringLiteral("LastName, FirstName, DoctorID");
    k.columns = {{QStringLiteral("ResultCode"), QStringLiteral("Code")},
                 {QStringLiteral("LastName"), QStringLiteral("Last Name")},
                 {QStringLiteral("FirstName"), QStringLiteral("First Name")},
                 {QStringLiteral("MiddleName"), QStringLiteral("Middle Name")},
                 {QStringLiteral("Specialization"), QStringLiteral("Specialization")}};
    return k;
}

// Other-revenue items of the section the caller set in OtherSectionID.
REGISTER_CODE_SEARCH_KIND(other_revenue)
{
    CodeSearchKind k;
    k.number = clsCodeSearch::kOtherRevenue;
    k.title = QStringLiteral("Other Revenue");
    k.record = QStringLiteral("OtherRevenueRecord");
    // Only three of these fields have a display column; the section fields and the other rates are
    // just part of the record. Description is renamed here, so the display column must say
    // OtherRevenue while nameColumns keeps the table's name.
    k.select = QStringLiteral("SELECT OtherRevenueID AS ResultCode, Description AS OtherRevenue, OtherSectionID, SectionID, ORSection, "
                              "RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI "
                              "FROM BUILD_FILE..tbCoOtherRevenue");
    k.codeColumn = QStringLiteral("OtherRevenueID");
    k.nameColumns = {QStringLiteral("Description")};
    k.orderBy = QStringLiteral("Description, OtherRevenueID");
    k.columns = {{QStringLiteral("ResultCode"), QStringLiteral("Code")},
                 {QStringLiteral("OtherRevenue"), QStringLiteral("Description")},
                 {QStringLiteral("RateA"), QStringLiteral("Rate A")}};
    // The section is read from the search object each time the function is called, not when the
    // kind is registered.
    k.scope = [](const clsCodeSearch& search) {
        const QString section = search.OtherSectionID.trimmed();
        // A blank section gives an empty scope, so items of every section are listed.
        if (section.isEmpty())
            return CodeSearchScope();
        // Each question mark needs one value in the list, in the same order. Section " 12 " is
        // trimmed and bound as "12".
        return CodeSearchScope{QStringLiteral("OtherSectionID = ?"), {section}};
    };
    return k;
}

// The diets (the chart's diet change, the outpatient record) and the visit services.
REGISTER_CODE_SEARCH_KIND(diets)
{
    CodeSearchKind k;
    k.number = 6;
    k.title = QStringLiteral("Diets");
    k.record = QStringLiteral("DietRecord");
    // Remarks comes with the record but has no display column.
    k.select = QStringLiteral("SELECT DietID AS ResultCode, Diet, Remarks FROM BUILD_FILE..tbCoDiet");
    k.codeColumn = QStringLiteral("DietID");
    k.nameColumns = {QStringLiteral("Diet")};
    k.orderBy = QStringLiteral("Diet, DietID");
    k.columns = {{QStringLiteral("ResultCode"), QStringLiteral("Code")}, {QStringLiteral("Diet"), QStringLiteral("Diet")}};
    return k;
}

// Built like the diets, with the code as the last sort key so that services of the same name keep
// a fixed order.
REGISTER_CODE_SEARCH_KIND(services)
{
    CodeSearchKind k;
    k.number = 9;
    k.title = QStringLiteral("Services");
    k.record = QStringLiteral("ServiceRecord");
    k.select = QStringLiteral("SELECT ServiceID AS ResultCode, Service FROM BUILD_FILE..tbCoService");
    k.codeColumn = QStringLiteral("ServiceID");
    k.nameColumns = {QStringLiteral("Service")};
    k.orderBy = QStringLiteral("Service, ServiceID");
    k.columns = {{QStringLiteral("ResultCode"), QStringLiteral("Code")}, {QStringLiteral("Service"), QStringLiteral("Service")}};
    return k;
}
