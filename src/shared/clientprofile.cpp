#include "shared/clientprofile.h"

#include "shared/globals.h"

ClientProfile ClientProfile::of(const QString& code)
{
    ClientProfile p;
    p.code = code.trimmed();
    const QString& c = p.code;
    p.tissueRequests = c == QLatin1String("TAVO");
    p.resultPrintingAlert = c == QLatin1String("HOJ");
    p.hmoCensus = c == QLatin1String("PIMTA");
    p.roomCaseReports = c == QLatin1String("TOQ");
    p.surgicalSafetyReports = c == QLatin1String("WEGLO");
    p.nursingDocuments = c == QLatin1String("XQ");
    p.outpatientRateH = c == QLatin1String("JORVA");
    p.chartOpensOnProfile = c == QLatin1String("DRESK");
    p.roomTransfer = c == QLatin1String("MURG");
    return p;
}

ClientProfile clientProfile()
{
    return ClientProfile::of(gHospitalCode);
}
