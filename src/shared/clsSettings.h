#pragma once
// The department's switches: key and value rows of STATION..tbNurseSetup,
// held in one object (gSettings) with a read-only property per switch.
//
// Each switch is one row of the table below: how its key's value acts
// (kind), the key, the property it feeds, the property's type and its
// default. LoadParameters starts every property from its default and then
// applies the rows of STATION..tbNurseSetup in the order they were stored.
//
// How a row's value acts, by kind (the key is matched exactly, case and
// blanks included; a row whose key is not in the table does nothing):
//   SetTrue          exactly "1" sets true; anything else leaves the switch
//   SetFalse         exactly "0" sets false; anything else leaves it
//   TrueFalse        "1" sets true, "0" sets false, anything else leaves it
//   AnyText          any value that is not empty sets true ("0" included)
//   Text             a value that is not empty replaces the text
//   Number           a value that is not empty is converted (16-bit integer
//                    rounded half to even, or double); the empty value leaves it
//   TextTrue         exactly "1" replaces the text by "True"
//   Description      exactly "1" copies the row's Description (Null as "")
//   DescriptionFlag  exactly "1" sets true (the key also carries a Description)
// So a later row can never undo an earlier "1" of a SetTrue switch, while
// for TrueFalse, Text and Number switches the last usable row wins.
#include <QString>
#include <QStringList>
#include <QVariant>

class RecordSet;

// X(kind, key, property, type, default), in the order of the properties.
#define QUILLMERE_DEPARTMENT_SWITCHES(X)                                                                                          \
    X(SetTrue, "ORLinkToScheduling", LinkScheduleToScheduling, bool, false)                                                       \
    X(SetTrue, "ORRequireAntibioticGiven", RequireAntibioticGiven, bool, false)                                                   \
    X(SetTrue, "ORRequireCategoryOfProcedure", RequireCategoryOfProcedure, bool, false)                                           \
    X(SetTrue, "ORRequireOperativeDiagnosis", RequireOperativeDiagnosis, bool, false)                                             \
    X(Text, "ORRevenueForRequestingDoctor", RevenueForRequestingDoctor, QString, QString())                                       \
    X(SetTrue, "NurseAllowExcludePackageItems", AllowExcludePackageItems, bool, false)                                            \
    X(Text, "ORClientRUVtext", ClientRUVtext, QString, QString())                                                                 \
    X(SetTrue, "ORShowSCNurseinSchedule", ShowSCNurseinSchedule, bool, false)                                                     \
    X(SetTrue, "ORAllowInternationalRate", AllowInternationalRate, bool, false)                                                   \
    X(SetTrue, "ORAllowLateSchedule", AllowLateSchedule, bool, false)                                                             \
    X(SetTrue, "ORShowSpecimen", ShowSpecimen, bool, false)                                                                       \
    X(Text, "ORRoomForEndo", RoomForEndo, QString, QString())                                                                     \
    X(SetTrue, "ORAllowEndoScheduling", AllowEndoScheduling, bool, false)                                                         \
    X(SetTrue, "ORAllowThirtyMinInterval", AllowThirtyMinInterval, bool, false)                                                   \
    X(SetTrue, "ORShowStocksMonitoring", ShowStocksMonitoring, bool, false)                                                       \
    X(SetTrue, "ORDontAllowDischargedClinicalOperation", DontAllowDischargedClinicalOperation, bool, false)                       \
    X(SetTrue, "ORShowOrtechWarning", ShowORTechWarning, bool, false)                                                             \
    X(TextTrue, "ORUseBfileFixRate", UseBFileFixRate, QString, QStringLiteral("False"))                                           \
    X(Text, "BirCSlipFormat", BirCSlipFormat, QString, QString())                                                                 \
    X(SetTrue, "FifteenCSlipFormat", FifteenCSlipFormat, bool, false)                                                             \
    X(SetTrue, "ORShowOperationDone", ShowOperationDone, bool, false)                                                             \
    X(SetTrue, "ORShowSignature", ShowSignature, bool, false)                                                                     \
    X(Text, "CSlipFormat", NewCSlipFormat, QString, QString())                                                                    \
    X(Number, "SystolicMax", SystolicMax, qint16, 300)                                                                            \
    X(Number, "DiastolicMin", DiastolicMin, qint16, 50)                                                                           \
    X(SetFalse, "ORRequireAnestSchedule", RequireAnestSchedule, bool, true)                                                       \
    X(SetTrue, "ORValidateCF4ORTech", ValidateCF4ORTech, bool, false)                                                             \
    X(Text, "ORInstrumentRevID", InstrumentFeeRevID, QString, QString())                                                          \
    X(Number, "ORInstrumentHandlingFeeRate", InstrumentHandlingFee, double, 0.0)                                                  \
    X(Text, "CF4RequireStart", RequireCF4Start, QString, QString())                                                               \
    X(SetTrue, "NoPNFByPass", NoPNFByPass, bool, false)                                                                           \
    X(SetTrue, "CheckPNF", CheckPNF, bool, false)                                                                                 \
    X(Text, "TestServerIP", TestServer, QString, QString())                                                                       \
    X(Text, "LiveServerIP", LiveServer, QString, QString())                                                                       \
    X(SetTrue, "HideServerIP", HideServerIP, bool, false)                                                                         \
    X(TrueFalse, "ORAllowZeroOnHand_Requesting", AllowZeroOnHandRequesting, bool, false)                                          \
    X(SetTrue, "ORSaveZeroAmtSubitem", SaveZeroAmtSubItem, bool, false)                                                           \
    X(SetTrue, "ORShowCF4", ShowCF4, bool, false)                                                                                 \
    X(SetTrue, "ORPrintCF4", NursePrintCF4, bool, false)                                                                          \
    X(SetTrue, "ORShowCSFTemplate", ShowCSFTemplate, bool, false)                                                                 \
    X(SetTrue, "ORPrintCSF", NursePrintCSF, bool, false)                                                                          \
    X(SetTrue, "ORDisableSendNotice", DisableSendNotice, bool, false)                                                             \
    X(SetTrue, "ORHBPSDoctorAccess", HBPSDoctorAccess, bool, false)                                                               \
    X(SetTrue, "HBPSSearchRVS", HBPSSearchRVS, bool, false)                                                                       \
    X(SetTrue, "HideBillingCheckList", HideBillingCheckList, bool, false)                                                         \
    X(SetTrue, "DcrOrderValidateCF4", DcrOrderValidateCF4, bool, false)                                                           \
    X(SetTrue, "DontRequireICDOnECU", DontRequireICDOnECU, bool, false)                                                           \
    X(SetTrue, "RetainDataRevokeDischarge", RetainDataRevokeDischarge, bool, false)                                               \
    X(SetTrue, "NurseHas3rd4thDxFields", Has3rd4thDxFields, bool, false)                                                          \
    X(SetTrue, "NurseHBPSMoreThan5Dr", HBPSMoreThan5Dr, bool, false)                                                              \
    X(SetTrue, "NurseShowDoctorRoles", ShowDoctorRoles, bool, false)                                                              \
    X(SetTrue, "HideCaseRateOptions", HideCaseRateOptions, bool, false)                                                           \
    X(SetTrue, "DisableAutoUCaseHBPS", DisableAutoUCaseHBPS, bool, false)                                                         \
    X(SetTrue, "HistoricalUseLabFormat", HistoricalUseLabFormat, bool, false)                                                     \
    X(SetTrue, "LabTabularSelection", LabTabularSelection, bool, false)                                                           \
    X(SetTrue, "OutInPHICSameChecking", OutInPHICSameChecking, bool, false)                                                       \
    X(SetTrue, "ORNoOPDLab", NoOPDLab, bool, false)                                                                               \
    X(SetTrue, "ORDontRequireAnesthesia", DontRequireAnesthesia, bool, false)                                                     \
    X(SetTrue, "ORDontRequireCirc", DontRequireCirc, bool, false)                                                                 \
    X(SetTrue, "ORDontRequireScrub", DontRequireScrub, bool, false)                                                               \
    X(SetTrue, "ORDontRequireAnes", DontRequireAnes, bool, false)                                                                 \
    X(SetTrue, "ORHideMediumCategory", HideMediumCategory, bool, false)                                                           \
    X(SetTrue, "ORUseBuildFixRate", UseBuildFixRate, bool, false)                                                                 \
    X(SetTrue, "ORDisableDcrOrder", DisableDcrOrder, bool, false)                                                                 \
    X(SetTrue, "ORRequireChartCategory", RequireChartCategory, bool, false)                                                       \
    X(SetTrue, "OROneTimeResultPrint", EnableOneTimeResultPrint, bool, false)                                                     \
    X(SetTrue, "OREnableLabPrintTagging", EnableLabPrintTagging, bool, false)                                                     \
    X(SetTrue, "ORDisableLabPrintResult", DisableLabPrintResult, bool, false)                                                     \
    X(SetTrue, "ORDisablePrintAllResults", DisablePrintAllResults, bool, false)                                                   \
    X(SetTrue, "UseBuildPrecaution", UseBuildPrecaution, bool, false)                                                             \
    X(SetTrue, "OREnableNewPrecaution", EnableNewPrecaution, bool, false)                                                         \
    X(SetTrue, "ORDecimalQty", AllowDecimalQty, bool, false)                                                                      \
    X(SetTrue, "NurseAllowPathologyIfCash", AllowPathologyIfCash, bool, false)                                                    \
    X(SetTrue, "DontPrintToInclude", DontPrintToInclude, bool, false)                                                             \
    X(SetTrue, "ORShowLBAbnormal", ShowLBAbnormal, bool, false)                                                                   \
    X(SetTrue, "NurseHideCSPHRequestAmt", HideCSPHRequestAmt, bool, false)                                                        \
    X(Description, "ORUnderMaintenance", ModuleMaintenanceMsg, QString, QStringLiteral("Sorry, Quillmere is under maintenance.")) \
    X(DescriptionFlag, "ORUnderMaintenance", ModuleUnderMaintenance, bool, false)                                                 \
    X(SetTrue, "ORNoDefaultRequestingDR", NoDefaultRequestingDR, bool, false)                                                     \
    X(Description, "NurseNotifyRevokedNote", NurseNotifyRevokedNote, QString, QString())                                          \
    X(SetTrue, "ORNotifyRevokedRequests", NotifyRevokedRequests, bool, false)                                                     \
    X(AnyText, "EnableAMPickUPNonLB", EnableAMPickUPNonLB, bool, false)                                                           \
    X(AnyText, "NurseCheckZPDFirstPackage", CheckZPDFirstPackage, bool, false)                                                    \
    X(AnyText, "ORComputeTotalPostCharges", ComputeTotalPostCharges, bool, false)                                                 \
    X(AnyText, "ComputePackageGross", ComputePackageGross, bool, false)                                                           \
    X(Text, "CVORMainRevID", CVORMainRev, QString, QString())                                                                     \
    X(Text, "CVORQFUSupplies", CVORQFUSupplies, QString, QString())                                                               \
    X(Text, "CVORQFUConsignedSupplies", CVORQFUConsignedSupplies, QString, QString())                                             \
    X(Text, "CVORQFUEquipments", CVORQFUEquipment, QString, QString())                                                            \
    X(Text, "CVORQFUMisc", CVORQFUMisc, QString, QString())                                                                       \
    X(Text, "CVORHospSupplies", CVORHospSupplies, QString, QString())                                                             \
    X(Text, "CVORHospMeds", CVORHospMeds, QString, QString())                                                                     \
    X(Text, "CVORHospEquipments", CVORHospEquipments, QString, QString())                                                         \
    X(Text, "CVORHospMisc", CVORHospMisc, QString, QString())                                                                     \
    X(SetTrue, "EditORAmount", EditORAmount, bool, false)                                                                         \
    X(SetTrue, "ORLogbookOnePage", LogbookOnePage, bool, false)                                                                   \
    X(SetTrue, "ORNoDefaultDosage", NoDefaultDosage, bool, false)                                                                 \
    X(SetTrue, "EnableCVORTag", EnableCVORTag, bool, false)                                                                       \
    X(SetTrue, "EnableWCResult", EnableWCResult, bool, false)                                                                     \
    X(SetTrue, "ORDontAllowINCPackage", DontAllowINCPackage, bool, false)                                                         \
    X(SetTrue, "ORShowCompleteInc", ShowCompleteInc, bool, false)                                                                 \
    X(SetTrue, "ORShowAnesthesiaDone", ShowAnesthesiaDone, bool, false)                                                           \
    X(SetTrue, "UseNewORMarkUp", UseNewORMarkUp, bool, false)                                                                     \
    X(SetTrue, "ORRateIforER", RateIforER, bool, false)                                                                           \
    X(SetTrue, "ORHMORateByRoomClass", ORHMORateByRoomClass, bool, false)                                                         \
    X(SetTrue, "EnableORHMORate", EnableORHMORate, bool, false)                                                                   \
    X(SetTrue, "ClinAssessRequireDx", ClinAssessRequireDx, bool, false)                                                           \
    X(SetTrue, "NotifyZeroAmount", NotifyZeroAmount, bool, false)                                                                 \
    X(SetTrue, "HidePackageItemPrice", HidePackageItemPrice, bool, false)                                                         \
    X(SetTrue, "OnlyShowPackageCSlip", OnlyShowPackageCSlip, bool, false)                                                         \
    X(SetTrue, "DontMixPackages", DontMixPackages, bool, false)                                                                   \
    X(SetTrue, "NoDirectReturnSupplies", NoDirectReturnSupplies, bool, false)                                                     \
    X(SetTrue, "ORSupplyRateBasePType", SupplyRateBasePType, bool, false)                                                         \
    X(SetTrue, "NoPackageRevoke", NoPackageRevoke, bool, false)                                                                   \
    X(SetTrue, "NoPackageItemExclude", NoPackageItemExclude, bool, false)                                                         \
    X(SetTrue, "ORRevenueSupervisorCancel", ORRevenueSupervisorCancel, bool, false)                                               \
    X(SetTrue, "SearchAffiliatedOnly", SearchAffiliatedOnly, bool, false)                                                         \
    X(SetTrue, "MultiCancel", MultiCancel, bool, false)                                                                           \
    X(SetTrue, "InventoryRoomClassRate", InventoryRoomClassRate, bool, false)                                                     \
    X(SetTrue, "DisablePackageIfNotTagged", DisablePackageIfNotTagged, bool, false)                                               \
    X(SetTrue, "OREnableChangeDiet", EnableChangeDiet, bool, false)                                                               \
    X(SetTrue, "ShowNewFormatIncomeReport", ShowNewFormatIncomeReport, bool, false)                                               \
    X(SetTrue, "GetComplaintsFromDRMod", GetComplaintsFromDRMod, bool, false)                                                     \
    X(SetTrue, "ORUseNonPHICDescription", UseNonPHICDescription, bool, false)                                                     \
    X(SetTrue, "ClinicalOperationWithNoPostCharge", ClinicalOperationWithNoPostCharge, bool, false)                               \
    X(SetTrue, "OREnableChargeSlipPrinting", EnableChargeSlipPrinting, bool, false)                                               \
    X(SetTrue, "EnablePulmoResultPrint", EnablePulmoResultPrint, bool, false)                                                     \
    X(SetTrue, "ORShowReprintLab", ShowReprintLab, bool, false)                                                                   \
    X(SetTrue, "ORHideOpenHeartCategory", HideOpenHeartCategory, bool, false)                                                     \
    X(SetTrue, "ORAllowRequestPersonalPx", ORAllowRequestPersonalPx, bool, false)                                                 \
    X(SetTrue, "ShowEquipmentChargesReport", ShowEquipmentChargesReport, bool, false)                                             \
    X(SetTrue, "DisableLBCancellation", DisableLBCancellation, bool, false)                                                       \
    X(SetFalse, "ORClinicalAssessmentRateByAccomodation", ClinicalAssessmentRateByAccomodation, bool, true)                       \
    X(Text, "ORClinicalAssessmentRate", ClinicalAssessmentRate, QString, QStringLiteral("A"))                                     \
    X(SetTrue, "ORDontRequirePHICCode", DontRequirePHICCOde, bool, false)                                                         \
    X(SetTrue, "OREnableCashAssessmentForAll", EnableCashAssessmentForAll, bool, false)                                           \
    X(SetTrue, "ORShowWalkInAssessment", ShowWalkInAssessment, bool, false)                                                       \
    X(SetTrue, "ORSupervisorEditAmountPostCharge", SupervisorEditAmountPostCharge, bool, false)                                   \
    X(SetTrue, "ORShowDosagePostMedicines", ShowDosagePostMedicines, bool, false)                                                 \
    X(SetTrue, "ORDischarge", ORDischarge, bool, false)                                                                           \
    X(SetTrue, "ERNoDefaultPatientCategory", NoDefaultPatientCategory, bool, false)                                               \
    X(SetTrue, "ERShowReferredACC", ShowReferredACC, bool, false)                                                                 \
    X(SetTrue, "ERAdmDcrDisposition", ERAdmDcrDisposition, bool, false)                                                           \
    X(SetTrue, "ERShowConditionDischarge", ShowConditionDischarge, bool, false)                                                   \
    X(SetTrue, "ERNoDcrDateForAdm", ERNoDcrDateForAdm, bool, false)                                                               \
    X(SetTrue, "ERRequireAdmDiagIfForAdm", RequireAdmDiagIfForAdm, bool, false)                                                   \
    X(SetTrue, "ExpandPostChargeList", ExpandList, bool, false)                                                                   \
    X(SetTrue, "CheckCredLim", CheckCredLim, bool, false)                                                                         \
    X(SetTrue, "EnableORPrcAsstNurse", EnableORPrcAsstNurse, bool, false)                                                         \
    X(SetTrue, "EnableSurgicalMemoForm", EnableSurgicalMemoForm, bool, false)                                                     \
    X(SetTrue, "EnableLateralCheckBox", EnableLateralCheckBox, bool, false)                                                       \
    X(SetTrue, "NurseShowDosage", NurseShowDosage, bool, false)                                                                   \
    X(SetTrue, "NurseShowRoute", NurseShowRoute, bool, false)                                                                     \
    X(SetTrue, "ORShowRoomTransfer", ORShowRoomTransfer, bool, false)                                                             \
    X(SetTrue, "AllowPrintHCPDraftER", AllowPrintHCPDraftER, bool, false)                                                         \
    X(SetTrue, "AllowPrintHCPDraft", AllowPrintHCPDraft, bool, false)                                                             \
    X(SetTrue, "EnableSpellChecker", EnableSpellChecker, bool, false)                                                             \
    X(SetTrue, "ShowSchedExamReq", ShowSchedExamReq, bool, false)                                                                 \
    X(SetTrue, "OREnableCaseNumberEntry", OREnableCaseNumberEntry, bool, false)                                                   \
    X(SetTrue, "ORDisableDateTimeOperation", ORDisableDateTimeOperation, bool, false)                                             \
    X(SetTrue, "NurseEnablePrintRequested", NurseEnablePrintRequested, bool, false)                                               \
    X(SetTrue, "OREnableCreateNewProcedure", OREnableCreateNewProcedure, bool, false)                                             \
    X(SetTrue, "EnableLabResultRelease", EnableLabResultRelease, bool, false)                                                     \
    X(SetTrue, "ORCaseRateOrder", CaseRateOrder, bool, false)                                                                     \
    X(SetTrue, "HBPSDiagnosisGrid", HBPSDiagnosisGrid, bool, false)                                                               \
    X(SetTrue, "HBPSFeeGrids", HBPSFeeGrids, bool, false)                                                                         \
    X(SetTrue, "HBPSMultiCaseRateDoctors", HBPSMultiCaseRateDoctors, bool, false)                                                 \
    X(SetTrue, "HBPSRequireDiagnosis", HBPSRequireDiagnosis, bool, false)                                                         \
    X(SetTrue, "HBPSRequireFirstCaseRate", HBPSRequireFirstCaseRate, bool, false)                                                 \
    X(SetTrue, "HBPSRequireFees", HBPSRequireFees, bool, false)                                                                   \
    X(Text, "HBPSICDRule", HBPSICDRule, QString, QString())                                                                       \
    X(SetTrue, "HBPSCheckOneDayStay", HBPSCheckOneDayStay, bool, false)                                                           \
    X(SetTrue, "HBPSShowSave", HBPSShowSave, bool, false)                                                                         \
    X(SetTrue, "HBPSNoticeOption", HBPSNoticeOption, bool, false)

class clsSettings {
public:
    enum class Kind { SetTrue,
                      SetFalse,
                      TrueFalse,
                      AnyText,
                      Text,
                      Number,
                      TextTrue,
                      Description,
                      DescriptionFlag };

    // One read-only property per switch: ShowCF4(), SystolicMax(), ...
#define QUILLMERE_SWITCH_GETTER(kind, key, prop, type, def) \
    type prop() const { return m_##prop; }
    QUILLMERE_DEPARTMENT_SWITCHES(QUILLMERE_SWITCH_GETTER)
#undef QUILLMERE_SWITCH_GETTER

    // Sets every switch to its default, then applies every row of
    // STATION..tbNurseSetup. The key ORAllowZeroOnHand ("1"/"0") sets the
    // hospital global gAllowZeroOnHand instead of a property. Each row stands
    // on its own: a value that cannot be used (a number key holding "abc")
    // leaves its switch as it was and the rows after it still load. A query
    // that fails (no connection, no table) throws DbError with every switch
    // at its default.
    void LoadParameters();

    // A switch by its property name, for code that lists them (Null for an
    // unknown name).
    QVariant value(const QString& property) const;
    // The property names, in their order.
    static QStringList propertyNames();

private:
    struct Rule;
    static const QList<Rule>& rules();
    void setDefaults();
    void apply(const Rule& rule, const QString& value, const RecordSet& row);

    // Until the first LoadParameters every switch is false, empty or 0.
#define QUILLMERE_SWITCH_MEMBER(kind, key, prop, type, def) type m_##prop{};
    QUILLMERE_DEPARTMENT_SWITCHES(QUILLMERE_SWITCH_MEMBER)
#undef QUILLMERE_SWITCH_MEMBER
};
