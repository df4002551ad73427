/*
 * Wraps the order's database questions in small functions and holds its switches. Text answers go
 * through firstText, yes-or-no answers through hasRow or a stored procedure, and both fees through
 * packageFee. The switches are plain global copies, so a later change in the settings is not seen
 * until Load_HBPSSwitches runs again. The remaining helpers fill the diagnosis dialog's list and
 * turn fees into display text and back.
 */
#include "caserate/modHBPSCaseRate.h"

#include "caserate/descriptiondialog.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/frmCustomMessage.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QStringList>

// These start values match Reset_HBPSSwitches. A new switch needs a line here, in the reset and in
// Load_HBPSSwitches, or it keeps its old value after a reload.
bool gHBPSDiagnosisGrid = false;
bool gHBPSFeeGrids = false;
bool gHBPSMultiCaseRateDoctors = false;
bool gHBPSRequireDiagnosis = false;
bool gHBPSRequireFirstCaseRate = false;
bool gHBPSRequireFees = false;
QString gHBPSICDRule;
bool gHBPSCheckOneDayStay = false;
bool gHBPSShowSave = false;
bool gHBPSNoticeOption = false;
int gHBPSPopupAction = 0;

void Reset_HBPSSwitches()
{
    gHBPSDiagnosisGrid = gHBPSFeeGrids = gHBPSMultiCaseRateDoctors = false;
    gHBPSRequireDiagnosis = gHBPSRequireFirstCaseRate = gHBPSRequireFees = false;
    gHBPSICDRule.clear();
    gHBPSCheckOneDayStay = gHBPSShowSave = gHBPSNoticeOption = false;
    gHBPSPopupAction = 0;
}

void Load_HBPSSwitches()
{
    // Resetting first means that without gSettings everything ends up off instead of keeping
    // former values. gHBPSPopupAction has no setting and simply returns to 0.
    Reset_HBPSSwitches();
    if (!gSettings)
        return;
    gHBPSDiagnosisGrid = gSettings->HBPSDiagnosisGrid();
    gHBPSFeeGrids = gSettings->HBPSFeeGrids();
    gHBPSMultiCaseRateDoctors = gSettings->HBPSMultiCaseRateDoctors();
    gHBPSRequireDiagnosis = gSettings->HBPSRequireDiagnosis();
    gHBPSRequireFirstCaseRate = gSettings->HBPSRequireFirstCaseRate();
    gHBPSRequireFees = gSettings->HBPSRequireFees();
    gHBPSICDRule = gSettings->HBPSICDRule();
    gHBPSCheckOneDayStay = gSettings->HBPSCheckOneDayStay();
    gHBPSShowSave = gSettings->HBPSShowSave();
    gHBPSNoticeOption = gSettings->HBPSNoticeOption();
}

namespace {

using rvs::firstText;
using rvs::upper;

// Only the presence of a row counts; the selected value is not read.
bool hasRow(const QString& sql, const QVariantList& params) { return !db().open(sql, params).Eof(); }

// A number as plain decimal text: "70", "7000.5", "-3".
QString plainNumber(double value)
{
    QString s = QString::number(value, 'f', 4);
    // Zeros go only while a point is left, so "100.0000" shrinks to "100." and then "100", and the
    // zeros of the whole number stay.
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    // A tiny negative such as -0.00001 is rounded to "-0.0000" and stripped to "-0", which would
    // show a sign on nothing.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

enum class Fee { Hospital,
                 Professional };

QString packageFee(const QString& packageID, int caseType, Fee fee)
{
    const RecordSet rs = db().open(
        QStringLiteral("SELECT ISNULL(Amount, 0) AS Amount, ISNULL(PF, 0) AS PF, ISNULL(HCIPercentage, 100) AS HCIPercentage, "
                       "ISNULL(PFPercentage, 100) AS PFPercentage, ISNULL(CaseRatePercentage, 100) AS CaseRatePercentage "
                       "FROM MEDICARE..tbMedPackage WHERE PackageID = ?"),
        {packageID});
    // An unknown package gives an empty text, which callers can tell from a real fee of "0".
    if (rs.Eof())
        return QString();
    const double amount = rs.Fields(QStringLiteral("Amount")).toDouble();
    const double pf = rs.Fields(QStringLiteral("PF")).toDouble();
    // Both shares are taken from the full Amount, not from PF: 10000 with shares of 60 and 40
    // gives "6000" and "4000". Another percentage, or a missing one read as 100, falls through to
    // the split below.
    if (caseType == 2 && rs.Fields(QStringLiteral("CaseRatePercentage")).toDouble() == 50.0) {
        const QString share = fee == Fee::Hospital ? QStringLiteral("HCIPercentage") : QStringLiteral("PFPercentage");
        return plainNumber(amount * (rs.Fields(share).toDouble() / 100.0));
    }
    // With Amount 10000 and PF 3000 the hospital gets "7000" and the professional fee is "3000",
    // so the two add up to Amount.
    return plainNumber(fee == Fee::Hospital ? amount - pf : pf);
}

} // namespace

QString Get_PackageIDByICD(const QString& ICDCode)
{
    return firstText(QStringLiteral("SELECT PackageID FROM MEDICARE..tbMed_MedicalCaseRates WHERE ICDCode = ?"), {ICDCode});
}

QString Get_PackageIDByRVS(const QString& RVSCode)
{
    return firstText(QStringLiteral("SELECT PACKAGEID FROM MEDICARE..TBMED_PROCEDURES WHERE RVSCODE = ?"), {RVSCode});
}

QString Get_PackageName(const QString& PackageID)
{
    return upper(firstText(QStringLiteral("SELECT Package FROM MEDICARE..tbMedPackage WHERE PackageID = ?"), {PackageID}));
}

QString Get_RVSPackageName(const QString& RVSCode)
{
    const QString package = Get_PackageIDByRVS(RVSCode);
    return Get_PackageName(package);
}

QString Get_CaseRateDescription(const QString& ICDCode)
{
    return upper(firstText(QStringLiteral("SELECT Description FROM MEDICARE..tbMed_MedicalCaseRates WHERE ICDCode = ?"), {ICDCode}));
}

QString Get_ICDDescription(const QString& ICDCode)
{
    return upper(firstText(QStringLiteral("SELECT Description FROM BUILD_FILE..tbICDDiagMain WHERE Code = ?"), {ICDCode}));
}

bool Check_ICDValid(const QString& ICDCode)
{
    // The second table is asked only when the master does not hold the code.
    if (hasRow(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbICDDiagMain WHERE Code = ?"), {ICDCode}))
        return true;
    return hasRow(QStringLiteral("SELECT 1 FROM MEDICARE..tbMed_MedicalCaseRates WHERE ICDCode = ?"), {ICDCode});
}

bool Is_AllowSecondCR(const QString& PackageID)
{
    return hasRow(QStringLiteral("SELECT 1 FROM MEDICARE..tbMedPackage MP WHERE PackageID = ? AND MP.isAllowSecondCR = 1"), {PackageID});
}

QString Get_HospitalFee(const QString& PackageID, int CaseType)
{
    return packageFee(PackageID, CaseType, Fee::Hospital);
}

QString Get_ProfessionalFee(const QString& PackageID, int CaseType)
{
    return packageFee(PackageID, CaseType, Fee::Professional);
}

QString Get_SavedICDDescription(const QString& ICDCode, const QString& IdNum)
{
    // The values follow the order of the question marks, IDNUM first, which is the reverse of this
    // function's parameters.
    return upper(firstText(QStringLiteral("SELECT ICDDescription FROM STATION..tbPxICDRVS WHERE IDNUM = ? AND ICD = ?"), {IdNum, ICDCode}));
}

QString Get_SavedRVSDescription(const QString& RVSCode, const QString& IdNum)
{
    return upper(firstText(QStringLiteral("SELECT RVSDescription FROM STATION..tbPxICDRVS WHERE IDNUM = ? AND RVS = ?"), {IdNum, RVSCode}));
}

bool Check_MedActual(const QString& IdNum)
{
    return hasRow(QStringLiteral("SELECT 1 FROM MEDICARE..TBMEDACTUAL WHERE IDNUM = ?"), {IdNum});
}

bool Check_StayedOneDay(const QString& IdNum)
{
    // Any returned row means yes; its content is not looked at.
    if (!db().call(QStringLiteral("STATION..CheckIfStayedOneDay"), {IdNum}).Eof())
        return true;
    MsgBox(QStringLiteral("PhilHealth requires a 24 hour hospital stay: you may not proceed until the time has expired."), vbInformation,
           QStringLiteral("Notification"));
    return false;
}

bool Check_UserIsDoctor(const QString& EmployeeID)
{
    // The error is caught here, so a failed query counts as "not a doctor" instead of reaching the
    // caller.
    try {
        return hasRow(QStringLiteral("SELECT 1 FROM PASSWORD..tbpasswordmain WHERE EmployeeID = ? AND ISNULL(DoctorID, '') <> ''"),
                      {EmployeeID});
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

bool Check_TimeDifference(const QString& FromDate, const QString& ToDate)
{
    try {
        const RecordSet rs = db().call(QStringLiteral("Station..GetTimeDifference"), {FromDate, ToDate});
        if (rs.Eof() || rs.Fields(QStringLiteral("Difference")).isNull())
            return false;
        // The limit itself does not pass: 30 gives false and 31 gives true. A missing row or a
        // Null was already answered with false.
        return rs.Fields(QStringLiteral("Difference")).toDouble() > 30;
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

void Show_CustomMessage(const QString& Message)
{
    frmCustomMessage& f = form<frmCustomMessage>();
    // The window is loaded first so that the message box exists when its text is set.
    f.Load();
    f.txtMessage->setPlainText(Message);
    f.Show(vbModal);
}

bool Load_SpecificDiagnoses(const QString& Text, const QString& ICDCode, int Mode)
{
    frmSpecificDiagnosis& dialog = form<frmSpecificDiagnosis>();
    dialog.Load();
    FlexGrid* list = dialog.flxDiagnoses;
    list->Clear();
    list->setCols(1);
    // One heading row and one blank row; the blank one is row 1, which the code further down
    // relies on.
    list->setRows(2);
    list->setTextMatrix(1, 0, QString());
    list->setTextMatrix(0, 0, QStringLiteral("Description"));

    const RecordSet rows = db().open(QStringLiteral("SELECT SubDesc AS Description FROM STATION..TBPHICSUBDESC WHERE CODE = ? ORDER BY [order]"),
                                     {ICDCode.trimmed()});
    // Stored rows win: Text is then ignored, and even a single row answers true.
    if (!rows.Eof()) {
        list->clearRows();
        for (RecordSet rs = rows; !rs.Eof(); rs.MoveNext())
            list->AddItem(rs.Fields(0).toString());
        return true;
    }

    const QStringList parts = Text.split(QLatin1Char(';'));
    // This is tested before anything is added, so the blank row is all the list holds on this way
    // out.
    if (parts.size() < 2 && Mode == 34)
        return false;
    int added = 0;
    for (const QString& part : parts) {
        const QString description = part.trimmed();
        if (description.isEmpty())
            continue;
        // Adding at index Rows() appends, which keeps the pieces in the order of Text and leaves
        // the blank row at 1.
        list->AddItem(description, list->Rows());
        ++added;
    }
    // The blank row the list started with goes once something is listed.
    if (added > 0)
        list->RemoveItem(1);
    // "A; B" lists two and gives true. "A;" also splits into two parts but lists only "A", so the
    // answer is false although the list is filled.
    return parts.size() >= 2 && added >= 2;
}

QString Format_Fee(const QString& amount)
{
    // The "#" places show no digit for zero, so "0" would come out blank. Other amounts are
    // grouped, for example "12500" as "12,500".
    if (amount == QLatin1String("0"))
        return amount;
    return vb::Format(amount, QStringLiteral("#,###"));
}

double Fee_Value(const QString& shown)
{
    QString text = shown;
    // Val stops at the first character that is not part of a number, so "12,500" would be read as
    // 12 if the comma stayed.
    text.remove(QLatin1Char(','));
    return vb::Val(text);
}
