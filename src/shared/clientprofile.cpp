/*
 * Compares client codes by a single rule and turns a code into the switches and values that vary
 * by client, starting from gHospitalCode unless a code is passed to ClientProfile::of.
 */
#include "shared/clientprofile.h"

#include "shared/globals.h"

bool sameClientCode(const QString& held, const QString& code)
{
    const QString a = held.trimmed();
    // Testing one side is enough: a blank code cannot equal a held code that is not blank.
    return !a.isEmpty() && a == code.trimmed();
}

bool isClient(const QString& code)
{
    return sameClientCode(gHospitalCode, code);
}

bool isClient(const char* code)
{
    return isClient(QString::fromLatin1(code));
}

ClientProfile ClientProfile::of(const QString& code)
{
    ClientProfile p;
    p.code = code.trimmed();
    const auto c = [&code](const char* client) { return sameClientCode(code, QString::fromLatin1(client)); };
    p.tissueRequests = c("TAVO");
    p.resultPrintingAlert = c("HOJ");
    p.hmoCensus = c("PIMTA");
    p.roomCaseReports = c("TOQ");
    p.surgicalSafetyReports = c("WEGLO");
    p.nursingDocuments = c("XQ");
    p.outpatientRateH = c("JORVA");
    p.chartOpensOnProfile = c("DRESK");
    p.roomTransfer = c("MURG");
    // Other codes keep the defaults, one hour and no extra shifts.
    if (c("XQ")) {
        p.usualOperationHours = 2;
        p.extraShifts = {QStringLiteral("7AM-3PM"), QStringLiteral("3PM-11PM"), QStringLiteral("11PM-7PM")};
    }
    return p;
}

ClientProfile clientProfile()
{
    return ClientProfile::of(gHospitalCode);
}
