#include "shared/globals.h"

clsCurrentuser* gCurrentUser = nullptr;
QDateTime gServerDate;
QVariant gStationID;
QVariant gStationName;
bool gStartupComplete = false;
QString gHospitalCode;
clsSettings* gSettings = nullptr;

clsPatientSearch* gPatientSearch = nullptr;

QString gHospNum, gIdNum, gPatientType, gPatientName, gPatientAddress, gPatientSex, gAttendingDoctorName;
QString gRoomClass, gRoomID, gRoomRate, gAdmissionDate, gDischargeDate, gAccountNum, gCompanyName, gPatientPayClass;
int gPatientListRow = 0;
int gPatientListCol = 0;
bool gReloadChartTab2 = false, gReloadChartTab6 = false;
bool gReloadResultTab1 = false, gReloadResultTab2 = false, gReloadResultTab3 = false, gReloadResultTab4 = false,
     gReloadResultTab5 = false, gReloadResultTab6 = false, gReloadResultTab7 = false, gReloadResultTab8 = false;

QString gPatientStation, gChartAddress;
QVariant gAttendingDoctorCode;
QString gMembership, gAdmType;

QString gValidatedUserID, gValidatedUserName, gValidationRemarks, gSupervisorID;
QString gRequestingDoctorID, gRequestingDoctorName, gStaffCode, gStaffName;
QString gReportDateFrom, gReportDateTo, gReportStartNo;
bool gMessageAnswer = false;

bool gIsHoliday = false;
QString gHolidayName, gHolidayGreeting;
bool gSchedRequestSeen = false;

void Reset_Globals()
{
    // Objects are owned elsewhere (start-up creates and releases them); only
    // the values go back to their starting state here.
    gServerDate = QDateTime();
    gStationID = gStationName = QVariant();
    gStartupComplete = false;
    gHospitalCode.clear();
    for (QString* s : {&gHospNum, &gIdNum, &gPatientType, &gPatientName, &gPatientAddress, &gPatientSex,
                       &gAttendingDoctorName, &gRoomClass, &gRoomID, &gRoomRate, &gAdmissionDate, &gDischargeDate,
                       &gAccountNum, &gCompanyName, &gPatientPayClass, &gPatientStation, &gChartAddress, &gMembership,
                       &gAdmType, &gValidatedUserID, &gValidatedUserName, &gValidationRemarks, &gSupervisorID,
                       &gRequestingDoctorID, &gRequestingDoctorName, &gStaffCode, &gStaffName, &gReportDateFrom,
                       &gReportDateTo, &gReportStartNo, &gHolidayName, &gHolidayGreeting})
        s->clear();
    gAttendingDoctorCode = QVariant();
    gPatientListRow = gPatientListCol = 0;
    for (bool* b : {&gReloadChartTab2, &gReloadChartTab6, &gReloadResultTab1, &gReloadResultTab2, &gReloadResultTab3,
                    &gReloadResultTab4, &gReloadResultTab5, &gReloadResultTab6, &gReloadResultTab7, &gReloadResultTab8,
                    &gMessageAnswer, &gIsHoliday, &gSchedRequestSeen})
        *b = false;
}
