/*
 * Answers what an item costs a patient and the questions around it: room class, patient type, HMO
 * membership, operating-room revenue, stock and inventory switches. The price look-ups first
 * settle a class letter from the admission number and room, then pass it to a stored procedure
 * with the department and item. Failures are treated in two ways: the rate look-ups and the Check_
 * functions with a handler report them and answer 0 or false, while the others let the exception
 * reach the caller. Get_RevenueLocation also leaves its result in a shared global.
 */
#include "shared/modRates.h"
#include "hospitaldb/visitnumber.h"
#include "platform/ui/guard.h"
#include "shared/clientprofile.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"
#include "shared/clsSettings.h"
#include "shared/modCommon.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modLookups.h"

using vb::Trim;

namespace {

// A text column that must hold a value: Null stops the look-up as it would any
// conversion, and the caller reports it.
QString requiredText(const Field& f)
{
    return vb::CStr(f.Value());
}

// The class letter the rate look-ups price an item with; empty when the room has none.
QString rateClass(const QString& IdNum, const QString& RoomID)
{
    // A visit has no room to take a class from, so it is priced as "A", or as "I" for an emergency
    // patient when the setting asks for it. The setting is tested first, which spares the patient
    // look-up when it is off.
    if (isVisitNumber(IdNum)) {
        if (gSettings->RateIforER() && Check_ERPatient(IdNum))
            return QStringLiteral("I");
        return QStringLiteral("A");
    }
    return Get_RoomClassification(RoomID);
}

// Shared by the normal and the HMO rate, which differ in procedure and result column. The answer 0
// covers a blank class, no matching row and a failure, so callers cannot tell these apart.
double rateFor(const QString& procedure, const QString& column, const QString& IdNum, const QString& RoomID,
               const QString& DeptCode, const QString& ItemCode)
{
    double rate = 0;
    try {
        // Inside the try because finding the class queries the database too, and a failure there
        // must also end as rate 0.
        const QString cls = rateClass(IdNum, RoomID);
        if (Trim(cls).isEmpty())
            return 0;
        RecordSet rs = db().call(procedure, {DeptCode, ItemCode, cls});
        if (!rs.Eof())
            rate = vb::CDbl(rs.Fields(column).Value());
    } catch (...) {
        // The posting screen prices the line by hand when no rate comes back.
        LogDroppedFailure("reading the rate");
    }
    return rate;
}

} // namespace

// An unknown room gives an empty string, which rateFor takes as having no price. The letter is put
// in upper case for callers that compare it.
QString Get_RoomClassification(const QString& RoomID)
{
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_Get_RoomClassification"), {Trim(RoomID)});
    if (rs.Eof())
        return QString();
    return requiredText(rs.Fields(QStringLiteral("RoomClassID"))).toUpper();
}

// Chooses the class letter from isSpecial. With 0, an "O" patient gets "H" or "A" and others the
// class of their room; 1 and 9 give "F"; anything else, Null included, falls back to the room. A
// patient the procedure does not know gets "A".
QString Get_PatientType(const QString& IdNum, const QString& PatientType, const QString& RoomID)
{
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_Get_PatientType"), {Trim(IdNum), Trim(PatientType)});
    if (rs.Eof())
        return QStringLiteral("A");
    const Field special = rs.Fields(QStringLiteral("isSpecial"));
    const QVariant v = special.Value();
    // The Null test comes first, so a Null is not taken for the number 0 and sent down the
    // ordinary branch.
    const bool numeric = !special.isNull() && vb::IsNumeric(v);
    if (numeric && vb::CDbl(v) == 0) {
        if (PatientType != QLatin1String("O"))
            return Get_RoomClassification(RoomID);
        // The profile switch is tested first, so installations without the H rate do not run the
        // extra check.
        if (clientProfile().outpatientRateH && Check_OPDRateTypeH(IdNum))
            return QStringLiteral("H");
        return QStringLiteral("A");
    }
    if ((numeric && vb::CDbl(v) == 1) || special.toString() == QLatin1String("9"))
        return QStringLiteral("F");
    return Get_RoomClassification(RoomID);
}

QString Get_PackageRate(const QString& PackageID, const QString& RateClass)
{
    RecordSet rs = db().open(QStringLiteral("Select RateA,RateB,RateC,RateD,RateE from INVENTORY..tbInvPackage where packageid = ?"),
                             {Trim(PackageID)});
    const QString cls = Trim(RateClass);
    static const QStringList letters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                                        QStringLiteral("E")};
    // The letter completes a column name below, so it must be one of the five that were selected.
    // The match is case-sensitive: "B" reads RateB, while "b" gives an empty string, which means
    // no rate and differs from "0".
    if (rs.Eof() || !letters.contains(cls))
        return QString();
    return vb::CStr(vb::CDbl(rs.Fields(QStringLiteral("Rate") + cls).Value()));
}

double Get_RateByClass(const QString& IdNum, const QString& RoomID, const QString& DeptCode, const QString& ItemCode)
{
    return rateFor(QStringLiteral("Station..Nurse_GetRateByClass"), QStringLiteral("Rate"), IdNum, RoomID, DeptCode, ItemCode);
}

bool Is_HMOPatient(const QString& IdNum)
{
    RecordSet rs = db().call(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), {Trim(IdNum)});
    return !rs.Eof() && rs.Fields(QStringLiteral("Class")).toString() == QLatin1String("P");
}

// Is_HMOPatient for callers that cannot handle an exception: a failure is shown to the user and
// then counts as not being an HMO patient.
bool Check_HMO(const QString& IdNum)
{
    try {
        return Is_HMOPatient(IdNum);
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

double Get_HMORateByClass(const QString& IdNum, const QString& RoomID, const QString& DeptCode, const QString& ItemCode)
{
    // The membership is asked before the price, so a patient outside the HMO, or a failed check,
    // gives 0 without a rate query.
    if (!Check_HMO(IdNum))
        return 0;
    return rateFor(QStringLiteral("Station..Nurse_GetHMORateByClass"), QStringLiteral("HMORate"), IdNum, RoomID, DeptCode, ItemCode);
}

bool Check_International(const QString& IdNum)
{
    try {
        RecordSet rs = db().call(QStringLiteral("STATION..CheckIfInternational"), {IdNum});
        return !rs.Eof() && rs.Fields(QStringLiteral("isInternational")).toString() == QLatin1String("Y");
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

// No row gives 0, but a failed query is not caught here, unlike in the item rates.
double Get_DoctorsRate(const QString& DoctorID, const QString& RateClass)
{
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_Get_Doctors_Rate"), {Trim(DoctorID), Trim(RateClass)});
    return rs.Eof() ? 0 : vb::CDbl(rs.Fields(QStringLiteral("Amount")).Value());
}

// True when the doctor has at least one active row with an amount above zero; the amount itself is
// not returned.
bool Check_DoctorBill(const QString& DoctorID)
{
    RecordSet rs = db().open(QStringLiteral("Select 1 from BUILD_FILE..tbCoDoctorBill Where DoctorID = ? and Status = 1 and Amount > 0"),
                             {Trim(DoctorID)});
    return !rs.Eof();
}

double Get_ProcedureRUV(const QString& IdNum, const QString& ProcedureCode)
{
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_Get_Procedure_RUV"), {Trim(IdNum), Trim(ProcedureCode)});
    if (rs.Eof())
        return 0;
    // The relative value does not price a line yet: reading it still reports a
    // bad row, but the line keeps the amount the screen gave it.
    vb::CDbl(rs.Fields(QStringLiteral("Rate")).Value());
    return 0;
}

bool Is_ORProcedure(const QString& OtherRevenueID)
{
    RecordSet rs = db().open(QStringLiteral("Select IsNull(SectionID,'') SectionID From Build_File..tbCoOtherRevenue "
                                            "Where Othersectionid = 'OR' and OtherRevenueID = ?"),
                             {Trim(OtherRevenueID)});
    if (rs.Eof())
        return false;
    // The row must exist under section OR first. Then either its section is PRC or
    // gORProceduresAllSection, loaded with the nursing settings, accepts every section.
    return Trim(rs.Fields(QStringLiteral("SectionID")).toString()) == QLatin1String("PRC") || gORProceduresAllSection;
}

// An empty answer can mean an unknown code or a row whose section is Null, since the query turns
// Null into an empty text.
QString Get_ORSection(const QString& OtherRevenueID)
{
    RecordSet rs = db().open(QStringLiteral("SELECT Isnull(ORsection,'') AS ORSection FROM BUILD_FILE..tbcoOtherrevenue "
                                            "WHERE OtherSectionId = 'OR' and OtherRevenueid = ?"),
                             {OtherRevenueID});
    return rs.Eof() ? QString() : rs.Fields(QStringLiteral("ORSection")).toString();
}

bool Has_ORRevenueRow(const FlexGrid& entryGrid)
{
    // An empty requesting-doctor code names no department, so it matches no row.
    const QString requesting = gSettings->RevenueForRequestingDoctor();
    // Starts at 1 to pass over the header row. Column 1 is compared with the department codes
    // after trimming.
    for (int r = 1; r < entryGrid.Rows(); ++r) {
        const QString dept = Trim(entryGrid.TextMatrix(r, 1));
        if (dept == QLatin1String("OR") || (!Trim(requesting).isEmpty() && dept == requesting))
            return true;
    }
    return false;
}

QString Get_ARCode(const QString& ItemCode, const QString& DeptCode, const QString& Flag)
{
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Get_ARCodes"), {Trim(ItemCode), Trim(DeptCode), Trim(Flag)});
    return rs.Eof() ? QString() : rs.Fields(QStringLiteral("ARCode")).toString();
}

// False has two meanings for the global: with no row it keeps its old value, but with a blank
// location it has already been overwritten with an empty string. Callers should use
// gRevenueLocation only after true.
bool Get_RevenueLocation(const QString& RevenueID)
{
    RecordSet rs = db().open(QStringLiteral("Select isnull(locationid,'') AS LocationID from BUILD_FILE..tbCoRevenueCode where revenueid = ?"),
                             {Trim(RevenueID)});
    if (rs.Eof())
        return false; // gRevenueLocation keeps its value
    gRevenueLocation = rs.Fields(QStringLiteral("LocationID")).toString();
    if (gRevenueLocation.isEmpty())
        return false;
    return true;
}

int Get_OnHand(const QString& LocationID, const QString& ItemID)
{
    RecordSet rs = db().call(QStringLiteral("INVENTORY..Drug_Invent"), {LocationID, ItemID});
    return rs.Eof() ? 0 : int(vb::CLng(rs.Fields(QStringLiteral("OnHand")).Value()));
}

// Kept apart from Get_InventoryType so that the statement and its parameter can be had without
// running them, and both uses stay the same.
Connection::Read inventoryTypeRead(const QString& LocationID)
{
    return {QStringLiteral("Select Isnull(InventoryType,'') As InventoryType From INVENTORY..tbInvLocation Where LocationID = ?"),
            {Trim(LocationID)}};
}

QString Get_InventoryType(const QString& LocationID)
{
    const Connection::Read read = inventoryTypeRead(LocationID);
    RecordSet rs = db().open(read.sql, read.params);
    return rs.Eof() ? QString() : rs.Fields(QStringLiteral("InventoryType")).toString();
}

// Asks whether the revenue code keeps its stock cards under PH. A failure is shown and counts as
// no.
bool Check_PharmacyRevenue(const QString& RevenueID)
{
    try {
        RecordSet rs = db().open(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ? AND StockCardRevenueID = 'PH'"),
                                 {RevenueID});
        return !rs.Eof();
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

Connection::Read invSwitch89Read()
{
    return {QStringLiteral("SELECT ISNULL(KeyValue, '0') AS KeyValue FROM INVENTORY..tbInvSwitch WHERE IDKey = '89'"), {}};
}

// A missing row or a Null value means off. Text is tried as a number first, so "1" and "2" are
// both on, then as True or False in any letter case. Other text raises a type mismatch, which the
// caller must be ready to handle.
bool Get_InvSwitch89()
{
    const Connection::Read read = invSwitch89Read();
    RecordSet rs = db().open(read.sql, read.params);
    if (rs.Eof())
        return false;
    const QString v = Trim(rs.Fields(QStringLiteral("KeyValue")).toString());
    if (vb::IsNumeric(v))
        return vb::CDbl(v) != 0;
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    throw vb::VbError(13, "Type mismatch");
}
