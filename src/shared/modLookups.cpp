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
