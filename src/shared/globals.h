#pragma once
// The program's run-time state: process-wide values read and written by the
// event handlers of the one user-interface thread. Text starts empty,
// Booleans false, numbers 0, dates at the zero date (an invalid QDateTime).
#include <QDateTime>
#include <QString>
#include <QVariant>

class QObject;
class clsCurrentuser;
class clsPatientSearch;
class clsSettings;
// Sibling components and the program's own shared objects (created by
// start-up or by the windows that use them; only declared here).
class clsCodeSearch;
class clsKeyPress;
class clsICDCodeSearch;
class clsDrug;
class clsListDrugs;
class clsRequest;
class clsResults;
class clsConfinement;
class clsConfinementResults;
class clsRVS;
class clsChargeSlip;
class clsIssuedMedicines;
class clsPatientHeader;
class clsSorvenna;
class HalvoraCF4; // the current user's claim-form entry
class clsLaboratoryTabularFormat;

// The department switches' object: created on its first use (reading a
// switch before any load gives false, empty or 0) and kept until the
// program ends. Use it as a pointer: gSettings->ShowCF4().
class SettingsHandle {
public:
    clsSettings* operator->() { return &get(); }
    clsSettings& operator*() { return get(); }
    clsSettings& get();
    // Always true: any use creates the object (so "gSettings && ..." reads as it did).
    explicit operator bool() const { return true; }
    // Whether the object has been created yet.
    bool exists() const { return m_object != nullptr; }
    // Forgets the object; the next use creates a new, unloaded one.
    void reset();

private:
    clsSettings* m_object = nullptr;
};

// ---- Log-in state and station identity ------------------------------------
extern clsCurrentuser* gCurrentUser;
extern QDateTime gServerDate;
extern QVariant gStationID;
extern QVariant gStationName;
extern bool gStartupComplete;
extern QString gHospitalCode;
extern SettingsHandle gSettings;

// ---- Hospital settings (PATIENT_DATA..tbHospitalInfo and
// STATION..tbNursing_Settings, loaded by Load_HospitalInfo) ------------------
// Hospital identity and the hospital-wide switches.
extern QString gHospitalName;
extern QString gHospitalAddress;
extern bool gDrugListByGeneric;
extern QString gMTSServerName;
extern bool gIsNursePrint;
extern QString gHospitalPhone;
extern bool gIsLBDirectCharging;
extern bool gIsXRDirectCharging;
extern bool gIsUSDirectCharging;
extern bool gIsCTDirectCharging;
extern bool gIsHSDirectCharging;
extern bool gIsShowAmount;
extern bool gIsPrintChargeSlip;
extern bool gIsCutoffClearance;
extern QDateTime gCutoffClearanceTime;
extern bool gIsValidateRoomTransfer;
extern bool gIsShowBillClaimSlip;
extern bool gIsAllowRoomTransferWithPendingRequest;
extern bool gIsAllowBillingCheckListEntry;
extern bool gIsAllowZeroAmountForORProcedures;
extern bool gIsAllowORPostChargesIfCashBasis;
extern bool gIsAllowSupervisorCodeForCancellationOfCharges;
extern bool gIsAllowPostReturnMedicinesInOR;
extern bool gIsAllowClinicalAssessmentWithoutValidation;
extern bool gIsAllowEntryOfReasonForCancellation;
extern bool gIsAllowByPassClinicalDepartmentCashBasis;
extern int gPSIOxygenComputationType;
extern bool gIsAllowOpenCloseTank;
extern bool gIsStat;
extern double gCashStatRate;
extern double gChargeStatRate;
extern bool gAllowZeroOnHand; // the department key ORAllowZeroOnHand overrides the column
extern bool gIsORTechPrint;
extern bool gIsListCost;
extern bool gIsCompanyPrice;
extern bool gIsAllowEditAmount;
extern bool gIsAllowTaggingORPrc;
extern bool gIsShowMarkUp;
extern bool gIsAllowOREntry;
extern bool gIsAntiBiotic;
extern bool gIsAllowLowerUnitPrice;
extern bool gRequireRadioReason;
extern bool gHighAlert;
extern bool gIsAllowOPDShowLabSpecimen;
extern bool gOREditSchedProcedure;
extern bool gORAllowEditScheduleDateTime;
extern bool gVSAllowINC;
// Station switches.
extern bool gORNoPreprinted;
extern bool gValidateUnusedMedClearance;
extern bool gIsRequireAdmittingDiagnosis;
extern bool gAllowAfterTimeRate;
extern QString gORAfterTime;
extern int gORAfterTimeRate;
extern bool gAutoORMarkUp;
extern int gAfterTimeStatHours;
extern int gSecProcPercentDiscount;
extern bool gORProceduresAllSection;
extern bool gShowPrecautions;
extern bool gORCategoryAuto;
extern bool gNoRequestingAfterFinalNotice;
extern bool gPrintPHCSRequest;
extern bool gAppendDrugDescCharge;
extern int gAssessmentMaxItems;
extern bool gORHidePatientClass;
extern bool gEditVSByAuthor;
extern bool gAllowEditDeleteVitalSigns;

// ---- Sibling components and shared objects --------------------------------
extern clsPatientSearch* gPatientSearch;
extern clsCodeSearch* gCodeSearch;
extern clsKeyPress* gKeyFilter;
extern clsICDCodeSearch* gICDSearch;
extern clsDrug* gDrug;
// The generic-name list when gDrugListByGeneric is on, else the brand list:
// either of two component classes (both DrugPickList), held as a QObject.
extern QObject* gDrugList;
extern clsListDrugs* gDrugListBrand;
extern clsRequest* gNurseRequest;
extern clsResults* gNurseResults;
extern clsConfinement* gNurseConfinement;
extern clsConfinementResults* gNurseConfinementResults;
extern clsRVS* gRVS;
extern clsChargeSlip* gChargeSlipList;
extern clsIssuedMedicines* gIssuedMeds;
extern clsPatientHeader* gPatientComponent;
extern clsSorvenna* gTissueRequest;
extern HalvoraCF4* gCF4;
extern clsLaboratoryTabularFormat* gLabTabular;

// ---- Current patient (chosen in the patient list) -------------------------
// Read-only views of the list's patient (shared/listpatient.h), which the
// patient lists set whole: only what serves the list's patient reads them.
// The chart keeps what it read of its own patient, who need not be the one
// picked in the list since it opened, and the operations index hands the
// record it opens a patient of its own. A command that reads the current
// patient refuses while the list has none.
extern const QString& gHospNum;
extern const QString& gIdNum;
extern const QString& gPatientType;
extern const QString& gPatientName;
extern const QString& gPatientAddress;
extern const QString& gPatientSex;
extern const QString& gAttendingDoctorName;
extern const QString& gRoomClass;
extern const QString& gRoomID;
extern const QString& gRoomRate;
extern const QString& gAdmissionDate;
extern const QString& gDischargeDate;
extern const QString& gAccountNum;
extern const QString& gCompanyName;
extern const QString& gPatientPayClass;
extern bool gReloadChartTab2;
extern bool gReloadChartTab6;
extern bool gReloadResultTab1, gReloadResultTab2, gReloadResultTab3, gReloadResultTab4,
    gReloadResultTab5, gReloadResultTab6, gReloadResultTab7, gReloadResultTab8,
    gReloadResultTab9, gReloadResultTab10;

// ---- Dialog results (an empty ID means refused or cancelled) --------------
// The re-validation and the supervisor's approval also leave their answer
// here, as a mirror only: a write takes who signed, who approved and why
// from what its own dialog returned (frmTransaction_UserValidation's
// Validate, signerName and reason; frmSupervisorAccessCode's Approve),
// since any window's dialog may have replaced these since.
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

// ---- Start-up and alert flags ----------------------------------------------
extern bool gIsHoliday;
extern QString gHolidayName;
extern QString gHolidayGreeting;
extern bool gSchedRequestSeen;

// ---- Values the windows of one area hand to each other ---------------------
// Charge and assessment entry.
extern bool gIsSaving; // the current save has drawn its slip number
extern QString gStatAnswer; // "Y" or "N": the last answer to "Is it Stat/Holiday?"
extern qint16 gPSIReading; // oxygen consumption from the reading dialog, 0 none
extern double gMarkUpValue; // mark-up dialog: the value, 0 none
extern int gMarkUpValid; // mark-up dialog: 0 none, 1 multiply, 2 add
extern QString gPickedProcedureID, gPickedProcedureName; // the OR procedure list's pick
extern QString gSpecimenChoice; // specimen picker
// Examination remarks dialog and the chart's order cart.
extern QString gRemarkStat, gRemarkText, gRemarkReason, gRemarkReqDoctor, gRemarkOnCall, gRemarkSchedule, gRemarkDept;
extern bool gRemarkAMPickUp, gRemarkPortable, gRemarkToInclude, gRemarkCancel;
extern QString gExamPrice;
extern QString gPrintRequestNum, gLabChargeRequestNum;
extern bool gDischargeInstructionsDue; // the discharge sheets take their patient from the chart
// Clinical assessment remarks dialog.
extern QString gClinicalSpecimenCode, gClinicalRemarkText;
// Receivable window's patient.
extern QString gRecvHospNum, gRecvIdNum, gRecvCompanyName, gRecvMembership, gRecvAdmType;
// Room transfer: the rate of the room last accepted.
extern double gNewRoomRate;

// Puts every value back to its starting state and forgets the settings
// object (tests start from here). Component objects are owned by start-up
// and are left alone.
void Reset_Globals();
