/*
 * Gives the program's shared values their storage and starting state, and puts them back to that
 * state in Reset_Globals. The reset works through one list of addresses for each common type, with
 * the few remaining values assigned singly. A new value therefore needs its extern in the header,
 * its definition here and a place in the reset; if the last is forgotten the code still compiles,
 * but the old value survives. Component pointers are the exception and are left out of the reset
 * on purpose. The settings object is reached through a handle that creates it when first used.
 */
#include "shared/globals.h"
#include "shared/listpatient.h"

#include "shared/clsSettings.h"

// Returns the same object on every call until reset(), after which a reference obtained earlier
// must not be used. The test and the creation take no lock, so the handle belongs to one thread.
clsSettings& SettingsHandle::get()
{
    if (!m_object)
        m_object = new clsSettings;
    return *m_object;
}

// Works before the first use too, since deleting a null pointer does nothing.
void SettingsHandle::reset()
{
    delete m_object;
    // Without this, get() would see a non-null pointer and hand out the deleted object.
    m_object = nullptr;
}

// gCurrentUser and gPatientSearch are defined by the component registry.
QDateTime gServerDate;
// Held as a variant: while no station is set it is null, and toString() gives an empty text.
QVariant gStationID;
QVariant gStationName;
bool gStartupComplete = false;
QString gHospitalCode;
// Defining the handle builds no clsSettings, so the object's constructor does not depend on the
// order in which globals are initialised.
SettingsHandle gSettings;

QString gHospitalName, gHospitalAddress, gMTSServerName, gHospitalPhone;
bool gDrugListByGeneric = false, gIsNursePrint = false;
bool gIsLBDirectCharging = false, gIsXRDirectCharging = false, gIsUSDirectCharging = false,
     gIsCTDirectCharging = false, gIsHSDirectCharging = false;
bool gIsShowAmount = false, gIsPrintChargeSlip = false, gIsCutoffClearance = false;
QDateTime gCutoffClearanceTime;
bool gIsValidateRoomTransfer = false, gIsShowBillClaimSlip = false, gIsAllowRoomTransferWithPendingRequest = false,
     gIsAllowBillingCheckListEntry = false, gIsAllowZeroAmountForORProcedures = false,
     gIsAllowORPostChargesIfCashBasis = false, gIsAllowSupervisorCodeForCancellationOfCharges = false,
     gIsAllowPostReturnMedicinesInOR = false, gIsAllowClinicalAssessmentWithoutValidation = false,
     gIsAllowEntryOfReasonForCancellation = false, gIsAllowByPassClinicalDepartmentCashBasis = false;
int gPSIOxygenComputationType = 0;
bool gIsAllowOpenCloseTank = false, gIsStat = false;
double gCashStatRate = 0, gChargeStatRate = 0;
bool gAllowZeroOnHand = false, gIsORTechPrint = false, gIsListCost = false, gIsCompanyPrice = false,
     gIsAllowEditAmount = false, gIsAllowTaggingORPrc = false, gIsShowMarkUp = false, gIsAllowOREntry = false,
     gIsAntiBiotic = false, gIsAllowLowerUnitPrice = false, gRequireRadioReason = false, gHighAlert = false,
     gIsAllowOPDShowLabSpecimen = false, gOREditSchedProcedure = false, gORAllowEditScheduleDateTime = false,
     gVSAllowINC = false;
bool gORNoPreprinted = false, gValidateUnusedMedClearance = false, gIsRequireAdmittingDiagnosis = false,
     gAllowAfterTimeRate = false;
// Kept as text, unlike gCutoffClearanceTime, so it is reset with the strings and not with the
// dates.
QString gORAfterTime;
int gORAfterTimeRate = 0;
bool gAutoORMarkUp = false;
int gAfterTimeStatHours = 0, gSecProcPercentDiscount = 0;
bool gORProceduresAllSection = false, gShowPrecautions = false, gORCategoryAuto = false,
     gNoRequestingAfterFinalNotice = false, gPrintPHCSRequest = false, gAppendDrugDescCharge = false;
int gAssessmentMaxItems = 0;
bool gORHidePatientClass = false, gEditVSByAuthor = false, gAllowEditDeleteVitalSigns = false;

// These pointers start null, and nothing here creates or deletes what they point to. A caller must
// know that the object exists before using it.
clsCodeSearch* gCodeSearch = nullptr;
clsKeyPress* gKeyFilter = nullptr;
clsICDCodeSearch* gICDSearch = nullptr;
clsDrug* gDrug = nullptr;
// Needs a cast to the list class before that class's own methods can be called.
QObject* gDrugList = nullptr;
clsListDrugs* gDrugListBrand = nullptr;
clsRequest* gNurseRequest = nullptr;
clsResults* gNurseResults = nullptr;
clsConfinement* gNurseConfinement = nullptr;
clsConfinementResults* gNurseConfinementResults = nullptr;
clsRVS* gRVS = nullptr;
clsChargeSlip* gChargeSlipList = nullptr;
clsIssuedMedicines* gIssuedMeds = nullptr;
clsPatientHeader* gPatientComponent = nullptr;
clsSorvenna* gTissueRequest = nullptr;
HalvoraCF4* gCF4 = nullptr;
clsLaboratoryTabularFormat* gLabTabular = nullptr;

bool gReloadChartTab2 = false, gReloadChartTab6 = false;
bool gReloadResultTab1 = false, gReloadResultTab2 = false, gReloadResultTab3 = false, gReloadResultTab4 = false,
     gReloadResultTab5 = false, gReloadResultTab6 = false, gReloadResultTab7 = false, gReloadResultTab8 = false,
     gReloadResultTab9 = false, gReloadResultTab10 = false;

// These keep the last answer until it is overwritten or Reset_Globals clears it, so a value found
// here may belong to an earlier dialog.
QString gValidatedUserID, gValidatedUserName, gValidationRemarks, gSupervisorID;
QString gRequestingDoctorID, gRequestingDoctorName, gStaffCode, gStaffName;
QString gReportDateFrom, gReportDateTo, gReportStartNo;
bool gMessageAnswer = false;

bool gIsHoliday = false;
QString gHolidayName, gHolidayGreeting;
bool gSchedRequestSeen = false;

bool gIsSaving = false;
QString gStatAnswer;
// Sixteen bits wide, so it holds at most 32767.
qint16 gPSIReading = 0;
double gMarkUpValue = 0;
int gMarkUpValid = 0;
QString gPickedProcedureID, gPickedProcedureName, gSpecimenChoice;
QString gRemarkStat, gRemarkText, gRemarkReason, gRemarkReqDoctor, gRemarkOnCall, gRemarkSchedule, gRemarkDept;
bool gRemarkAMPickUp = false, gRemarkPortable = false, gRemarkToInclude = false, gRemarkCancel = false;
QString gExamPrice, gPrintRequestNum, gLabChargeRequestNum;
bool gDischargeInstructionsDue = false;
QString gClinicalSpecimenCode, gClinicalRemarkText;
QString gRecvHospNum, gRecvIdNum, gRecvCompanyName, gRecvMembership, gRecvAdmType;
double gNewRoomRate = 0;

void Reset_Globals()
{
    // Objects are owned elsewhere (start-up creates and releases them); only
    // the values go back to their starting state here.
    gServerDate = QDateTime();
    gCutoffClearanceTime = QDateTime();
    gStationID = gStationName = QVariant();
    // Deletes the object instead of clearing its switches one by one; the next use of gSettings
    // builds an unloaded one.
    gSettings.reset();
    // gHospNum and the other patient names are const references and cannot stand in the lists
    // below. Setting an empty patient is what changes the values they show.
    setListPatient({});

    // The list holds addresses so that the loop changes the variables themselves; a list of
    // QString values would clear only copies.
    for (QString* s :
         {&gHospitalCode, &gHospitalName, &gHospitalAddress, &gMTSServerName, &gHospitalPhone, &gORAfterTime,
          &gValidatedUserID,
          &gValidatedUserName, &gValidationRemarks, &gSupervisorID, &gRequestingDoctorID, &gRequestingDoctorName,
          &gStaffCode, &gStaffName, &gReportDateFrom, &gReportDateTo, &gReportStartNo, &gHolidayName,
          &gHolidayGreeting, &gStatAnswer, &gPickedProcedureID,
          &gPickedProcedureName, &gSpecimenChoice, &gRemarkStat, &gRemarkText, &gRemarkReason, &gRemarkReqDoctor,
          &gRemarkOnCall, &gRemarkSchedule, &gRemarkDept, &gExamPrice, &gPrintRequestNum, &gLabChargeRequestNum,
          &gClinicalSpecimenCode, &gClinicalRemarkText, &gRecvHospNum, &gRecvIdNum, &gRecvCompanyName,
          &gRecvMembership, &gRecvAdmType})
        s->clear();

    // One assignment serves the whole list because each of these switches starts false. A switch
    // that started true would need a line of its own. Numbers used as a choice, such as
    // gMarkUpValid, belong in the int list.
    for (bool* b :
         {&gStartupComplete, &gDrugListByGeneric, &gIsNursePrint, &gIsLBDirectCharging, &gIsXRDirectCharging,
          &gIsUSDirectCharging, &gIsCTDirectCharging, &gIsHSDirectCharging, &gIsShowAmount, &gIsPrintChargeSlip,
          &gIsCutoffClearance, &gIsValidateRoomTransfer, &gIsShowBillClaimSlip,
          &gIsAllowRoomTransferWithPendingRequest, &gIsAllowBillingCheckListEntry,
          &gIsAllowZeroAmountForORProcedures, &gIsAllowORPostChargesIfCashBasis,
          &gIsAllowSupervisorCodeForCancellationOfCharges, &gIsAllowPostReturnMedicinesInOR,
          &gIsAllowClinicalAssessmentWithoutValidation, &gIsAllowEntryOfReasonForCancellation,
          &gIsAllowByPassClinicalDepartmentCashBasis, &gIsAllowOpenCloseTank, &gIsStat, &gAllowZeroOnHand,
          &gIsORTechPrint, &gIsListCost, &gIsCompanyPrice, &gIsAllowEditAmount, &gIsAllowTaggingORPrc,
          &gIsShowMarkUp, &gIsAllowOREntry, &gIsAntiBiotic, &gIsAllowLowerUnitPrice, &gRequireRadioReason,
          &gHighAlert, &gIsAllowOPDShowLabSpecimen, &gOREditSchedProcedure, &gORAllowEditScheduleDateTime,
          &gVSAllowINC, &gORNoPreprinted, &gValidateUnusedMedClearance, &gIsRequireAdmittingDiagnosis,
          &gAllowAfterTimeRate, &gAutoORMarkUp, &gORProceduresAllSection, &gShowPrecautions, &gORCategoryAuto,
          &gNoRequestingAfterFinalNotice, &gPrintPHCSRequest, &gAppendDrugDescCharge, &gORHidePatientClass,
          &gEditVSByAuthor, &gAllowEditDeleteVitalSigns, &gReloadChartTab2, &gReloadChartTab6, &gReloadResultTab1,
          &gReloadResultTab2, &gReloadResultTab3, &gReloadResultTab4, &gReloadResultTab5, &gReloadResultTab6,
          &gReloadResultTab7, &gReloadResultTab8, &gReloadResultTab9, &gReloadResultTab10, &gMessageAnswer,
          &gIsHoliday, &gSchedRequestSeen, &gIsSaving, &gRemarkAMPickUp, &gRemarkPortable, &gRemarkToInclude,
          &gRemarkCancel, &gDischargeInstructionsDue})
        *b = false;

    for (int* i : {&gPSIOxygenComputationType, &gORAfterTimeRate, &gAfterTimeStatHours, &gSecProcPercentDiscount,
                   &gAssessmentMaxItems, &gMarkUpValid})
        *i = 0;
    // Set on its own because a qint16 cannot be reached through the int pointers above.
    gPSIReading = 0;
    // All four are double, so the chained 0 reaches each of them unchanged.
    gCashStatRate = gChargeStatRate = gMarkUpValue = gNewRoomRate = 0;
}
