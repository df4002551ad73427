#pragma once
// The program's run-time state: process-wide values read and written by the
// event handlers of the one user-interface thread. Text starts empty,
// Booleans false, numbers 0, dates at the zero date (an invalid QDateTime).
#include <QDateTime>
#include <QString>
#include <QVariant>

class clsCurrentuser;
class clsPatientSearch;
class clsSettings;

// Log-in state and station identity
extern clsCurrentuser* gCurrentUser;
extern QDateTime gServerDate;
extern QVariant gStationID;
extern QVariant gStationName;
extern bool gStartupComplete;
extern QString gHospitalCode;
extern clsSettings* gSettings;

// Sibling components
extern clsPatientSearch* gPatientSearch;

// Current patient (chosen in the patient list)
extern QString gHospNum;
extern QString gIdNum;
extern QString gPatientType;
extern QString gPatientName;
extern QString gPatientAddress;
extern QString gPatientSex;
extern QString gAttendingDoctorName;
extern QString gRoomClass;
extern QString gRoomID;
extern QString gRoomRate;
extern QString gAdmissionDate;
extern QString gDischargeDate;
extern QString gAccountNum;
extern QString gCompanyName;
extern QString gPatientPayClass;
extern int gPatientListRow;
extern int gPatientListCol;
extern bool gReloadChartTab2;
extern bool gReloadChartTab6;
extern bool gReloadResultTab1, gReloadResultTab2, gReloadResultTab3, gReloadResultTab4,
    gReloadResultTab5, gReloadResultTab6, gReloadResultTab7, gReloadResultTab8;

// Written by the chart when it loads the patient
extern QString gPatientStation;
extern QString gChartAddress;
extern QVariant gAttendingDoctorCode;
extern QString gMembership;
extern QString gAdmType;

// Dialog results (an empty ID means refused or cancelled)
extern QString gValidatedUserID;
extern QString gValidatedUserName;
extern QString gValidationRemarks;
extern QString gSupervisorID;
extern QString gRequestingDoctorID;
extern QString gRequestingDoctorName;
extern QString gStaffCode;
extern QString gStaffName;
extern QString gReportDateFrom;
extern QString gReportDateTo;
extern QString gReportStartNo;
extern bool gMessageAnswer;

// Start-up and alert flags
extern bool gIsHoliday;
extern QString gHolidayName;
extern QString gHolidayGreeting;
extern bool gSchedRequestSeen;

// Puts every global back to its starting value (tests start from here).
void Reset_Globals();
