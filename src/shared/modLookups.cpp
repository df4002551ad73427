/*
 * Holds the look-up globals declared in the header, which outlive the call that writes them. A
 * caller that needs a clean start must use Reset_LookupGlobals.
 */
#include "shared/modLookups.h"

QString gTransplantID;
QString gDialysisID;
QString gTransplantStatus;
QString gDialysisStatus;
QString gLastPDTransaction;
QString gSpecimenCode;
bool gMultiSpecimen = false;
QString gExamPendingMsgHead;
QString gExamPendingMsgTail;
QString gRevenueLocation;

// A global added to this group must be added here too, or it carries its value past a reset.
void Reset_LookupGlobals()
{
    gTransplantID.clear();
    gDialysisID.clear();
    gTransplantStatus.clear();
    gDialysisStatus.clear();
    gLastPDTransaction.clear();
    gSpecimenCode.clear();
    gMultiSpecimen = false;
    gExamPendingMsgHead.clear();
    gExamPendingMsgTail.clear();
    gRevenueLocation.clear();
}

void Set_TransplantDialysisStatus(const QString& transplantID, const QString& dialysisID)
{
    // The two codes are handled independently, and blanks around them are ignored: " 1 " still
    // gives "Transplant".
    const QString t = transplantID.trimmed(), d = dialysisID.trimmed();
    if (t == QLatin1String("0"))
        gTransplantStatus = QStringLiteral("Non_Transplant");
    else if (t == QLatin1String("1"))
        gTransplantStatus = QStringLiteral("Transplant");
    if (d == QLatin1String("0"))
        gDialysisStatus = QStringLiteral("None");
    else if (d == QLatin1String("1"))
        gDialysisStatus = QStringLiteral("Pre-Dialysis");
    else if (d == QLatin1String("2"))
        gDialysisStatus = QStringLiteral("Post-Dialysis");
}
