// Demo rows of the chart's patient profile: allergies and a nursing
// admission profile for the first admitted patients still in the hospital.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QDateTime>

namespace hospitaldb {

// Pairs the first three open admissions, in IdNum order, with three prepared profiles. Old rows
// are deleted before the new ones are inserted, so loading again replaces a patient's profile
// instead of adding a second one.
void loadDemoProfile(Connection& c)
{
    const RecordSet rs = c.open(QStringLiteral("SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                               "ORDER BY IdNum LIMIT 3"));
    // The fields are filled by position, and their order differs from the columns of the INSERT
    // below: brief comes after kxv1 here but is bound third there.
    struct Profile {
        const char *a1, *a2, *others, *ph1, *ph2, *fh1, *kxv1, *brief, *skin, *thorax, *neuro;
    };
    const Profile profiles[] = {
        {"F2", "M1", "Seafood rash as a child", "3", "12", "4", "1",
         "Right lower quadrant pain for two days, with fever and vomiting.", "Warm, dry, no lesions",
         "Clear breath sounds", "Awake, oriented"},
        {"M2", "", "", "1", "", "5", "2", "Known diabetic, admitted for a non-healing foot wound.", "Ulcer on the left sole",
         "Symmetrical expansion", "Decreased sensation of both feet"},
        {"", "", "", "", "", "", "", "Elective operation; no complaints.", "", "", ""},
    };
    Transaction t(c);
    int i = 0;
    for (const auto& row : rs.rows()) {
        // Keeps the index inside the three profiles even if the query's limit is raised. With
        // fewer admissions, the remaining profiles go unused.
        if (i >= 3)
            break;
        const Profile& p = profiles[i++];
        const QString idNum = row.at(0).toString();
        const QString hospNum = row.at(1).toString();
        // Allergies belong to the patient, so the old row is found by hospital number alone,
        // whatever the admission.
        c.execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbMasterAllergies WHERE Hospnum = ?"), {hospNum});
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMasterAllergies (Hospnum, AllergyID1, AllergyID2, AllergyID3, "
                                 "AllergyID4, AllergyID5, Others) VALUES (?, ?, ?, '', '', '', ?)"),
                  {hospNum, QString::fromUtf8(p.a1), QString::fromUtf8(p.a2), QString::fromUtf8(p.others)});
        // The nursing profile belongs to one admission, so both numbers must match and profiles of
        // the patient's other admissions stay.
        c.execute(QStringLiteral("DELETE FROM STATION..tbNurseProfile WHERE Hospnum = ? AND IDNum = ?"), {hospNum, idNum});
        // Eleven values are bound; columns without demo data are written as literals, so a new
        // placeholder must be matched by a value at the same position.
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, BriefHistory, PEskin, PEthorax, "
                                 "PEneurological, PH1, PH2, PH3, PH4, FH1, FH2, FH3, FH4, KXV1, KXV2, KXV3, Others, PEOthers, "
                                 "TransDate, UserID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, '', '', '', ?, '', '', '', '', ?, "
                                 "'NURSE01')"),
                  {hospNum, idNum, QString::fromUtf8(p.brief), QString::fromUtf8(p.skin), QString::fromUtf8(p.thorax),
                   QString::fromUtf8(p.neuro), QString::fromUtf8(p.ph1), QString::fromUtf8(p.ph2), QString::fromUtf8(p.fh1),
                   QString::fromUtf8(p.kxv1), Clock::now()});
    }
    // Deletions and insertions are committed together, so a patient is not left with the old rows
    // gone and no new ones.
    t.commit();
}

} // namespace hospitaldb
