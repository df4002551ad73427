/*
 * Fills the program's hospital and department settings from one row of each of two tables. Two
 * static lists pair a column name with the address of a global, and the global's type picks the
 * conversion, so loading is one loop over a list. Load_HospitalInfo first clears the globals
 * marked for it, then fetches three result sets, copies two of them through the lists and hands
 * the third to gSettings. Failures while reading are absorbed at three levels: the combined query,
 * the table and the single column.
 */
#include "shared/modHospitalInfo.h"

#include "platform/db/connection.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"

#include <QList>
#include <cmath>
#include <optional>
#include <variant>

namespace {

using Target = std::variant<bool*, int*, double*, QDateTime*, QString*>;

// Written through the ORDRMealDoctors entry of the nursing list, whose reset mark puts it back to
// false at the start of each load.
bool gDoctorsMeals = false;

// One pairing of a column with a global. A new setting needs an entry in the list of its table,
// and its global must have one of the five types Target can point to.
struct Column {
    const char* name;
    // The pointer's type selects the conversion in readColumn, so changing a global from bool to
    // int also changes which database values it accepts.
    Target global;
    bool reset; // cleared before the read, so a missing value leaves false/0/""
};

// Columns in the order they are read.
const QList<Column>& hospitalInfoColumns()
{
    // Built at the first call and kept for the life of the program. It holds addresses, not
    // values, so it does not go stale when a global changes.
    static const QList<Column> c = {
        {"Company", &gHospitalName, false},
        {"Address1", &gHospitalAddress, false},
        {"Bygeneric", &gDrugListByGeneric, false},
        {"MTSServerName", &gMTSServerName, false},
        {"IsNursePrint", &gIsNursePrint, true},
        {"PhoneNum", &gHospitalPhone, false},
        {"clientname", &gHospitalCode, false},
        {"IsLBDirectCharging", &gIsLBDirectCharging, true},
        {"IsXRDirectCharging", &gIsXRDirectCharging, true},
        {"IsUSDirectCharging", &gIsUSDirectCharging, true},
        {"IsCTDirectCharging", &gIsCTDirectCharging, true},
        {"IsHSDirectCharging", &gIsHSDirectCharging, true},
        {"IsShowAmount", &gIsShowAmount, true},
        {"IsPrintChargeSlip", &gIsPrintChargeSlip, true},
        {"IsCutoffClearance", &gIsCutoffClearance, true},
        {"CutoffClearanceTime", &gCutoffClearanceTime, false},
        {"IsValidateRoomTransfer", &gIsValidateRoomTransfer, true},
        {"IsShowBillClaimSlip", &gIsShowBillClaimSlip, true},
        {"IsAllowRoomTransferWithPendingRequest", &gIsAllowRoomTransferWithPendingRequest, true},
        {"IsAllowBillingCheckListEntry", &gIsAllowBillingCheckListEntry, true},
        {"IsAllowZeroAmountForORProcedures", &gIsAllowZeroAmountForORProcedures, true},
        {"IsAllowORPostChargesIfCashBasis", &gIsAllowORPostChargesIfCashBasis, true},
        {"IsAllowSupervisorCodeForCancellationOfCharges", &gIsAllowSupervisorCodeForCancellationOfCharges, true},
        {"IsAllowPostReturnMedicinesInOR", &gIsAllowPostReturnMedicinesInOR, true},
        {"IsAllowClinicalAssessmentWithoutValidation", &gIsAllowClinicalAssessmentWithoutValidation, true},
        {"IsAllowEntryOfReasonForCancellation", &gIsAllowEntryOfReasonForCancellation, true},
        {"IsAllowByPassClinicalDepartmentCashBasis", &gIsAllowByPassClinicalDepartmentCashBasis, true},
        {"PSIOxygenComputationType", &gPSIOxygenComputationType, true},
        {"isallowopenclosetank", &gIsAllowOpenCloseTank, true},
        {"isstat", &gIsStat, true},
        {"CashStatRate", &gCashStatRate, false},
        {"chargeStatRate", &gChargeStatRate, false},
        {"AllowZeroOnHand", &gAllowZeroOnHand, true},
        {"isORTechPrint", &gIsORTechPrint, true},
        {"isListCost", &gIsListCost, true},
        {"IsCompanyPrice", &gIsCompanyPrice, true},
        {"IsAllowEditAmount", &gIsAllowEditAmount, true},
        {"IsAllowTaggingORPrc", &gIsAllowTaggingORPrc, true},
        {"IsShowMarkUp", &gIsShowMarkUp, true},
        {"IsAllowOREntry", &gIsAllowOREntry, true},
        {"IsAntiBiotic", &gIsAntiBiotic, true},
        {"isAllowLowerUnitPrice", &gIsAllowLowerUnitPrice, true},
        {"blnRequireRadioReason", &gRequireRadioReason, true},
        {"HighAlert", &gHighAlert, true},
        {"IsAllowOPDShowLabSpecimen", &gIsAllowOPDShowLabSpecimen, true},
        {"OREditSchedProcedure", &gOREditSchedProcedure, false},
        {"OR_AllowEditScheduleDateTime", &gORAllowEditScheduleDateTime, false},
        {"VSAllowINC", &gVSAllowINC, true},
    };
    return c;
}

// Kept apart from the hospital list because its names are looked up in another result set. Every
// entry here is marked for reset, so a missing row or column leaves a cleared value, not one from
// an earlier load.
const QList<Column>& nursingSettingsColumns()
{
    static const QList<Column> c = {
        {"ORNoPreprinted", &gORNoPreprinted, true},
        {"ValidateUnusedMedClearance", &gValidateUnusedMedClearance, true},
        {"isRequireAdmittingDiagnosis", &gIsRequireAdmittingDiagnosis, true},
        {"AllowAfterTimeRate", &gAllowAfterTimeRate, true},
        {"ORAfterTime", &gORAfterTime, true},
        {"ORAfterTimeRate", &gORAfterTimeRate, true},
        {"AutoORMarkUp", &gAutoORMarkUp, true},
        {"AfterTimeStatHours", &gAfterTimeStatHours, true},
        {"SecProcPercentDiscount", &gSecProcPercentDiscount, true},
        {"ORProceduresAllSection", &gORProceduresAllSection, true},
        {"ShowPrecautions", &gShowPrecautions, true},
        {"ORCategoryAuto", &gORCategoryAuto, true},
        {"NoRequestingAfterFinalNotice", &gNoRequestingAfterFinalNotice, true},
        {"PrintPHCSRequest", &gPrintPHCSRequest, true},
        {"AppendDrugDescCharge", &gAppendDrugDescCharge, true},
        {"AssessmentMaxItems", &gAssessmentMaxItems, true},
        {"ORHidePatientClass", &gORHidePatientClass, true},
        {"EditVSByAuthor", &gEditVSByAuthor, true},
        {"AllowEditDeleteVitalSigns", &gAllowEditDeleteVitalSigns, true},
        {"ORDRMealDoctors", &gDoctorsMeals, true},
    };
    return c;
}

bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Each conversion asks this first, because QVariant would turn a null into 0 or an empty string,
// and that would overwrite a global meant to keep its value.
bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Each conversion answers nothing when the value does not convert.
std::optional<bool> toBool(const QVariant& v)
{
    if (isNull(v))
        return std::nullopt;
    // Any non-zero number counts as true, so 1 and -1 both switch a setting on.
    if (isNumberType(v))
        return v.toDouble() != 0.0;
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Numbers held as text follow the same rule: "0" is false and "-1" is true, while a word such
    // as "yes" falls through and gives nothing.
    if (vb::IsNumeric(t))
        return vb::CDbl(t) != 0.0;
    return std::nullopt;
}

std::optional<double> toDouble(const QVariant& v)
{
    if (isNull(v))
        return std::nullopt;
    if (isNumberType(v))
        return v.toDouble();
    if (!vb::IsNumeric(v))
        return std::nullopt;
    return vb::CDbl(v);
}

// A 16-bit integer, rounded half to even.
std::optional<int> toInt16(const QVariant& v)
{
    const std::optional<double> d = toDouble(v);
    if (!d)
        return std::nullopt;
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double r = std::nearbyint(*d);
    // The test follows the rounding, so 32767.4 is accepted as 32767 while 32767.5 rounds to 32768
    // and gives nothing. It must come before the cast, since casting a NaN or a far too large
    // double to int is undefined.
    if (!std::isfinite(r) || r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return int(r);
}

std::optional<QDateTime> toDate(const QVariant& v)
{
    if (isNull(v))
        return std::nullopt;
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    // A date without a time becomes the start of that day in local time.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (!vb::IsDate(v))
        return std::nullopt;
    return vb::CDate(v);
}

std::optional<QString> toText(const QVariant& v)
{
    if (isNull(v))
        return std::nullopt;
    return vb::CStr(v);
}

// Assigns the empty value of whatever type the pointer has: false, 0, 0.0, a null QDateTime or an
// empty string.
void resetGlobal(const Target& t)
{
    std::visit(
        [](auto p) {
            using P = std::remove_pointer_t<decltype(p)>;
            *p = P{};
        },
        t);
}

void readColumn(const RecordSet& rs, const Column& c)
{
    const QString name = QString::fromLatin1(c.name);
    // A column the table does not have is skipped without an exception, and its global is left as
    // the clearing step left it.
    if (!rs.hasField(name))
        return;
    const QVariant v = rs.Fields(name).Value();
    std::visit(
        [&v](auto p) {
            using P = std::remove_pointer_t<decltype(p)>;
            // Stays empty when the conversion gives nothing. The global is then not written: a
            // reset entry remains cleared, the others keep their former value.
            std::optional<P> value;
            if constexpr (std::is_same_v<P, bool>)
                value = toBool(v);
            else if constexpr (std::is_same_v<P, int>)
                value = toInt16(v);
            else if constexpr (std::is_same_v<P, double>)
                value = toDouble(v);
            else if constexpr (std::is_same_v<P, QDateTime>)
                value = toDate(v);
            else
                value = toText(v);
            if (value)
                *p = *value;
        },
        c.global);
}

void readTable(const RecordSet& rs, const QList<Column>& columns)
{
    try {
        // An empty table ends here, before a field is asked for. The record set is not advanced
        // afterwards, so all the columns come from the same row.
        if (rs.Eof())
            return;
        for (const Column& c : columns) {
            try {
                readColumn(rs, c);
            } catch (const std::exception&) {
                // This one global keeps what it had; the next column is read.
            }
        }
    } catch (const std::exception&) {
        // No connection or no table: the cleared values stand.
    }
}

} // namespace

// The order matters: Load_HospitalInfo takes the results by index, 0 for the hospital table, 1 for
// the nursing settings and 2 for the setup query behind gSettings.
QList<Connection::Read> hospitalInfoReads()
{
    return {{QStringLiteral("Select * from PATIENT_DATA..tbHospitalInfo"), {}},
            {QStringLiteral("Select * from STATION..tbNursing_Settings"), {}},
            {QString::fromLatin1(clsSettings::kSetupQuery), {}}};
}

void Load_HospitalInfo()
{
    // Clearing comes before the queries, so a failed read cannot leave a switch on from an earlier
    // load.
    for (const QList<Column>* table : {&hospitalInfoColumns(), &nursingSettingsColumns()})
        for (const Column& c : *table)
            if (c.reset)
                resetGlobal(c.global);

    const QList<Connection::Read> reads = hospitalInfoReads();
    // The three tables in one read; when that fails, each alone, so that a
    // table that cannot be read leaves only its own values as they were.
    QList<std::optional<RecordSet>> read(3);
    // The entries are filled after openTogether has returned, so when it throws, all three are
    // still empty as the fallback starts.
    try {
        const QList<RecordSet> together = db().openTogether(reads);
        for (int i = 0; i < 3; ++i)
            read[i] = together.at(i);
    } catch (const std::exception&) {
        for (int i = 0; i < 3; ++i) {
            // The guard sits inside the loop, so a failure on the first table still lets the other
            // two be tried.
            try {
                read[i] = db().open(reads.at(i).sql, reads.at(i).params);
            } catch (const std::exception&) {
                // No connection or no table: the cleared values stand.
            }
        }
    }
    // An entry without a value means that its own read failed as well, and its list is then not
    // walked.
    if (read[0])
        readTable(*read[0], hospitalInfoColumns());
    if (read[1])
        readTable(*read[1], nursingSettingsColumns());
    // Without its rows the switches keep their defaults.
    gSettings->LoadParameters(read[2].value_or(RecordSet()));
}

bool DoctorsMealsSetting()
{
    return gDoctorsMeals;
}
