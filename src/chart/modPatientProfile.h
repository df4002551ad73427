#pragma once
// The nursing admission profile of the chart's patient: check-list codes,
// loading the three stored parts and saving them in one transaction.
#include <QDateTime>
#include <QString>

// The code stored for a ticked allergy box (index 0..11): "F1".."F7" for the
// foods, "M1".."M3" for the medicines, "O1" pollens, "O2" house dust.
QString Allergy_Code(int Index);
// The box of a stored allergy code; -1 for any other code or an empty one.
int Allergy_Index(const QString& Code);
// The box (0-based) of a numbered code "1".."Count"; -1 for anything else.
int Numbered_Index(const QString& Code, int Count);

struct PatientProfile {
    // Allergies of the patient.
    bool HasAllergies = false;
    QString Allergy[5];
    QString AllergyOthers;
    // The admission's nursing profile.
    bool HasProfile = false;
    QString PH[4];
    QString FH[4];
    QString KXV[3];
    QString BriefHistory;
    // Skin, head/neck, thorax, abdomen, extremeties, lymph nodes, genitalia,
    // rectal, neurological.
    QString PE[9];
    QString PEOthers;
    QString FMOthers; // the profile's Others: text beside the family history
    // The admission's clinical history (admitted patients only).
    bool HasHistory = false;
    QString HistoryBriefHistory;
    QString HistoryPhysicalExamination;
};

// Reads the three parts; the clinical history only for an admission. A Null
// code reads as an empty one. Errors go to the caller.
PatientProfile Load_PatientProfile(const QString& HospNum, const QString& IdNum);

// Writes the allergies and the profile through the two save procedures and,
// for an admission, the history's diagnosis, complaint, brief history and
// physical examination (trimmed), all in one transaction.
void Save_PatientProfile(const QString& HospNum, const QString& IdNum, const PatientProfile& Profile,
                         const QString& ADMDiagnosis, const QString& ChiefComplaint, const QDateTime& When,
                         const QString& UserID);
