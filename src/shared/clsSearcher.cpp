/*
 * Looks a typed text up in a coded list and keeps the code and description found. Each search
 * queries the database directly first, except for an empty hospital or membership text, and falls
 * back on the modal picker when that does not settle on one record. Both ways end in take, the one
 * place where the stored pair changes, so a failed or cancelled search leaves the previous pair
 * standing. Callers should therefore read the pair only after a true answer.
 */
#include "shared/clsSearcher.h"

#include "platform/db/connection.h"
#include "platform/db/likepattern.h"
#include "shared/frmSearcher.h"
#include "shared/modCommon.h"

namespace {

const QString kNotification = QStringLiteral("Notification");

// The admission-type search lists description first, code second (the
// picker's order); the direct path reads the columns by name.
const QString kAdmissionTypes = QStringLiteral("PATIENT_DATA..sp_Adm_SearchAdmissionType");

} // namespace

void clsSearcher::take(const QString& code, const QString& description)
{
    m_code = code;
    m_description = description;
}

// Gives the picker its caption, criteria and query before showing it, since the modal call returns
// only when the user is done. A cancelled picker answers false without a message.
bool clsSearcher::pick(const QString& caption, const QString& criteria, const QString& query)
{
    auto& picker = form<frmSearcher>();
    picker.SearchCaption = caption;
    picker.Criteria = criteria;
    picker.Query = query;
    picker.Show(vbModal);
    // A load error overrides whatever the picker marked as valid. The results are copied to locals
    // so that nothing is read from the form after Unload.
    const bool valid = picker.LoadError.isEmpty() && picker.Valid;
    const QString error = picker.LoadError;
    const QString code = picker.Code;
    const QString description = picker.Description;
    picker.Unload();
    if (!error.isEmpty()) {
        Show_Error(error);
        return false;
    }
    if (valid)
        take(code, description);
    return valid;
}

bool clsSearcher::SearchAdmissionType(const QString& Criteria)
{
    try {
        const RecordSet rs = db().call(kAdmissionTypes, {Criteria});
        if (rs.RecordCount() == 0) {
            MsgBox(QStringLiteral("Invalid code."), vbCritical, kNotification);
            return false;
        }
        if (rs.RecordCount() == 1) {
            take(rs.Fields(QStringLiteral("Code")).toString(), rs.Fields(QStringLiteral("Description")).toString());
            return true;
        }
        // The picker runs the same procedure, with ## marking the place of the criteria.
        return pick(QStringLiteral("Admission Types"), Criteria, kAdmissionTypes + QStringLiteral(" ##"));
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

bool clsSearcher::SearchVessel(const QString& Criteria)
{
    try {
        // The typed text is escaped, so a % or _ in it matches only itself, and the added % makes
        // it a prefix search: "Sea" finds "Sea Star" but not "North Sea". The doubled backslash
        // reaches the SQL as a single one.
        const RecordSet rs = db().open(QStringLiteral("SELECT VesselCode, VesselName FROM BUILD_FILE..tbCoVessel "
                                                      "WHERE VesselName LIKE ? ESCAPE '\\' ORDER BY VesselCode"),
                                       {likeEscaped(Criteria) + QLatin1Char('%')});
        if (rs.RecordCount() == 0) {
            MsgBox(QStringLiteral("Invalid code."), vbCritical, kNotification);
            return false;
        }
        if (rs.RecordCount() == 1) {
            take(rs.Fields(QStringLiteral("VesselCode")).toString(), rs.Fields(QStringLiteral("VesselName")).toString());
            return true;
        }
        // The vessel list is short: the picker shows all of it.
        return pick(QStringLiteral("Vessels"), Criteria,
                    QStringLiteral("SELECT VesselName, VesselCode FROM BUILD_FILE..tbCoVessel ORDER BY VesselCode"));
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

bool clsSearcher::SearchHospital(const QString& Criteria)
{
    // Puts the name before the ID, the order the picker expects, while the direct query below is
    // read by column name and may list them the other way round.
    static const QString pickerQuery = QStringLiteral("SELECT HospitalName, HospitalID FROM BUILD_FILE..tbcoHospital "
                                                      "WHERE HospitalName LIKE ## || '%' ESCAPE '\\' ORDER BY HospitalName");
    try {
        // An empty text would become the pattern "%" and match every named hospital, so the direct
        // query is skipped.
        if (Criteria.isEmpty())
            return pick(QStringLiteral("Hospitals"), Criteria, pickerQuery);
        const RecordSet rs = db().open(QStringLiteral("SELECT HospitalID, HospitalName FROM BUILD_FILE..tbcoHospital "
                                                      "WHERE HospitalName LIKE ? ESCAPE '\\' ORDER BY HospitalName"),
                                       {likeEscaped(Criteria) + QLatin1Char('%')});
        if (rs.RecordCount() == 0) {
            MsgBox(QStringLiteral("No record found."), vbCritical, kNotification);
            return false;
        }
        if (rs.RecordCount() == 1) {
            take(rs.Fields(QStringLiteral("HospitalID")).toString(), rs.Fields(QStringLiteral("HospitalName")).toString());
            return true;
        }
        return pick(QStringLiteral("Hospitals"), Criteria, pickerQuery);
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

bool clsSearcher::SearchMembership(const QString& Criteria)
{
    // Unlike the hospital search, the text may stand anywhere in the description: "pend" finds
    // "Dependent".
    static const QString pickerQuery = QStringLiteral("SELECT PHICDescription, PHICCode FROM MEDICARE..tbAdmPHICTable "
                                                      "WHERE Status = 1 AND PHICDescription LIKE '%' || ## || '%' ESCAPE '\\' "
                                                      "ORDER BY PHICDescription");
    try {
        if (!Criteria.isEmpty()) {
            const RecordSet rs = db().open(QStringLiteral("SELECT PHICDescription, PHICCode FROM MEDICARE..tbAdmPHICTable "
                                                          "WHERE Status = 1 AND PHICCode = ? ORDER BY PHICCode"),
                                           {Criteria});
            // A text that is no active code is not an error here: it goes on to the picker as a
            // description to search for. A match is taken from the first record without counting.
            if (!rs.Eof()) {
                take(rs.Fields(QStringLiteral("PHICCode")).toString(), rs.Fields(QStringLiteral("PHICDescription")).toString());
                return true;
            }
        }
        return pick(QStringLiteral("PHIC Membership"), Criteria, pickerQuery);
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}
