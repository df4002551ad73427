/*
 * Reads and writes the nursing profile of a patient's admission, and translates between stored
 * check-list codes and zero-based box numbers. Loading gathers allergies (by patient), nursing
 * profile (by patient and admission) and clinical history (by admission alone) into one
 * PatientProfile, whose Has flags tell a missing row from a row of blanks. Saving hands the same
 * structure to two stored procedures by position, so the order in which values are appended
 * matters. A visit number skips the clinical history in both directions.
 */
#include "chart/modPatientProfile.h"

#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"

namespace {

// The position here is the box index for both lookups below: index 7 gives "M1" and "M1" gives 7.
// Their loops and range tests rely on the count of 12.
const char* const kAllergyCodes[12] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "M1", "M2", "M3", "O1", "O2"};

} // namespace

QString Allergy_Code(int Index)
{
    return Index >= 0 && Index < 12 ? QString::fromLatin1(kAllergyCodes[Index]) : QString();
}

int Allergy_Index(const QString& Code)
{
    // Blanks and case are ignored, so " f3 " finds "F3" and gives 2.
    const QString c = Code.trimmed().toUpper();
    for (int i = 0; i < 12; ++i)
        if (c == QLatin1String(kAllergyCodes[i]))
            return i;
    return -1;
}

int Numbered_Index(const QString& Code, int Count)
{
    bool ok = false;
    const int n = Code.trimmed().toInt(&ok);
    // With a Count of 5, "3" gives 2, while "0", "6" and text that is no number give -1.
    return ok && n >= 1 && n <= Count ? n - 1 : -1;
}

PatientProfile Load_PatientProfile(const QString& HospNum, const QString& IdNum)
{
    PatientProfile p;
    RecordSet rs = db().open(QStringLiteral("SELECT AllergyID1, AllergyID2, AllergyID3, AllergyID4, AllergyID5, Others "
                                            "FROM PATIENT_DATA..tbMasterAllergies WHERE Hospnum = ?"),
                             {HospNum});
    if (!rs.Eof()) {
        p.HasAllergies = true;
        for (int i = 0; i < 5; ++i)
            p.Allergy[i] = rs.Fields(QStringLiteral("AllergyID%1").arg(i + 1)).toString();
        p.AllergyOthers = rs.Fields(QStringLiteral("Others")).toString();
    }

    rs = db().open(QStringLiteral("SELECT * FROM STATION..tbNurseProfile WHERE Hospnum = ? AND IDNum = ?"), {HospNum, IdNum});
    if (!rs.Eof()) {
        p.HasProfile = true;
        for (int i = 0; i < 4; ++i) {
            p.PH[i] = rs.Fields(QStringLiteral("PH%1").arg(i + 1)).toString();
            p.FH[i] = rs.Fields(QStringLiteral("FH%1").arg(i + 1)).toString();
        }
        for (int i = 0; i < 3; ++i)
            p.KXV[i] = rs.Fields(QStringLiteral("KXV%1").arg(i + 1)).toString();
        p.BriefHistory = rs.Fields(QStringLiteral("BriefHistory")).toString();
        // Same order as the PE array, which Save_PatientProfile sends by position; a reorder here
        // alone would move findings to another body part on the next save.
        static const char* const pe[9] = {"PEskin", "PEheadneck", "PEthorax", "PEabdomen", "PEextremeties",
                                          "PElympnodes", "PEgenitalia", "PErectal", "PEneurological"};
        for (int i = 0; i < 9; ++i)
            p.PE[i] = rs.Fields(QString::fromLatin1(pe[i])).toString();
        p.PEOthers = rs.Fields(QStringLiteral("PEOthers")).toString();
        p.FMOthers = rs.Fields(QStringLiteral("Others")).toString();
    }

    if (!isVisitNumber(IdNum)) {
        rs = db().open(QStringLiteral("SELECT ISNULL(BriefHistory, '') AS BriefHistory, "
                                      "ISNULL(PhysicalExamination, '') AS PhysicalExamination "
                                      "FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"),
                       {IdNum.trimmed()});
        if (!rs.Eof()) {
            p.HasHistory = true;
            p.HistoryBriefHistory = rs.Fields(QStringLiteral("BriefHistory")).toString();
            p.HistoryPhysicalExamination = rs.Fields(QStringLiteral("PhysicalExamination")).toString();
        }
    }
    return p;
}

void Save_PatientProfile(const QString& HospNum, const QString& IdNum, const PatientProfile& Profile,
                         const QString& ADMDiagnosis, const QString& ChiefComplaint, const QDateTime& When,
                         const QString& UserID)
{
    Transaction t;
    QVariantList allergy{HospNum};
    for (const QString& code : Profile.Allergy)
        allergy << code;
    allergy << Profile.AllergyOthers;
    db().call(QStringLiteral("STATION..Nurse_Save_Allergy"), allergy);

    // Sends 27 values: three here, then PE (9), PH (4), KXV (3), FH (4) and four closing ones. KXV
    // goes before FH, and FMOthers before PEOthers, unlike the order in the structure.
    QVariantList profile{HospNum, IdNum, Profile.BriefHistory};
    for (const QString& pe : Profile.PE)
        profile << pe;
    for (const QString& c : Profile.PH)
        profile << c;
    for (const QString& c : Profile.KXV)
        profile << c;
    for (const QString& c : Profile.FH)
        profile << c;
    profile << When << UserID << Profile.FMOthers << Profile.PEOthers;
    db().call(QStringLiteral("STATION..Nurse_Save_Profile"), profile);

    // The history takes the profile's BriefHistory and PEOthers; the two History fields filled by
    // the load are not written back.
    if (!isVisitNumber(IdNum))
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET ADMDiagnosis = ?, ChiefComplaint = ?, "
                                    "BriefHistory = ?, PhysicalExamination = ? WHERE IDNum = ?"),
                     {ADMDiagnosis.trimmed(), ChiefComplaint.trimmed(), Profile.BriefHistory.trimmed(),
                      Profile.PEOthers.trimmed(), IdNum});
    t.commit();
}
