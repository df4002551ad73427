/*
 * Reads clinical facts about a patient, visit or doctor, and puts the package and status tags on
 * the open chart. Most functions run one query and return its first row as text or a flag.
 * Get_PatientPackageInfo and Check_FirstPackagePatient also write shared globals, so their effect
 * outlasts the call. Get_PatientPackageInfo further rewrites the chart's caption step by step, and
 * keeps the last result so that a repeat call does not add the tags again. Check_RequireCF4 joins
 * a date test with Check_ValidPHICPatient.
 */
#include "shared/modClinicalLookups.h"
#include "hospitaldb/visitnumber.h"
#include "platform/ui/guard.h"
#include "shared/windowlinks.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modLookups.h"

#include <QLineEdit>

using vb::Trim;

namespace {

// Calls load() before reading the number, so asking for it can itself cause the chart to be
// loaded.
QString chartAdmissionNumber()
{
    chartLink().load();
    return chartLink().admissionNumber();
}

// The caption the banner was last built on and the banner it gave. The
// banner is read again whenever a request's remarks are entered: built on
// its own banner, the chart's caption would repeat the patient's tags once
// more with every request.
struct Banner {
    // base is the caption before any tag was added, shown the caption after the last one. shown
    // stays null until a banner has been built.
    QString base, shown;
};
Banner& lastBanner()
{
    // One banner lives for the whole run and is shared by all calls, whichever patient they are
    // for.
    static Banner banner;
    return banner;
}

} // namespace

void Get_PatientPackageInfo(const QString& IdNum)
{
    // An admission's package (Get_PatientPackage) is on the same row: it is
    // read with the rest.
    const bool admission = !isVisitNumber(IdNum);
    // For an admission, %1 adds the AdmPackage column and %2 its join. For a visit both are empty,
    // so the row has no such column and it must not be asked for.
    RecordSet rs = db().open(QStringLiteral(
                                 "select isnull(A.transplantID,'0') as transplantID, isnull(A.dialysisID,'0') as dialysisID, "
                                 "isnull(B.Description,'') As Package, IsNull(A.VIP,0) As VIP%1 "
                                 "from PATIENT_DATA..tbPatient2 A "
                                 "LEFT OUTER JOIN build_file..tbExecPackageCode B On A.PackageId = B.PackageID%2 "
                                 "Where A.idnum = ?")
                                 .arg(admission ? QStringLiteral(", Isnull(C.Package,'') AS AdmPackage") : QString(),
                                      admission ? QStringLiteral(" Left Outer Join Build_file..tbCoADmPackage C On A.PackageID = C.PackageID")
                                                : QString()),
                             {IdNum});
    // Without a row the globals and the caption keep what the last patient left in them.
    if (rs.Eof())
        return;

    gTransplantID = rs.Fields(QStringLiteral("transplantID")).toString();
    gDialysisID = rs.Fields(QStringLiteral("dialysisID")).toString();

    const ChartLink& chart = chartLink();
    QString base = chart.caption();
    // Suppose the caption was "Chart" and the last call made it "Chart ( Patient is Senior Citizen
    // )". Finding that text again, this call starts over from "Chart". Any other caption was set
    // by someone else and becomes the new base. The null test is needed because Qt treats a null
    // string and an empty one as equal, so an empty caption would match before any banner exists.
    if (!lastBanner().shown.isNull() && base == lastBanner().shown)
        base = lastBanner().base;
    chart.setCaption(base);
    const QString package = Trim(rs.Fields(QStringLiteral("Package")).toString());
    // This replaces the caption outright, while the steps below add to its end, so it has to come
    // first or it would wipe out their tags.
    if (!package.isEmpty())
        chart.setCaption(QStringLiteral(" Executive Package Type : ") + package);
    if (rs.Fields(QStringLiteral("VIP")).toBool())
        chart.setCaption(Trim(chart.caption()) + QString(10, QLatin1Char(' ')) + QStringLiteral("( Patient is Tag As VIP PATIENT )"));
    // The senior test goes by the admission number that the chart holds, not by IdNum.
    if (Check_SeniorCitizen(chartAdmissionNumber()))
        chart.setCaption(Trim(chart.caption()) + QStringLiteral(" ( Patient is Senior Citizen )"));

    // An admission's package came with the row above. A visit needs a second query, and "O" sends
    // that one to the out-patient table.
    const QString admPackage = admission ? rs.Fields(QStringLiteral("AdmPackage")).toString() : Get_PatientPackage(IdNum, QStringLiteral("O"));
    chart.setCaption(Trim(chart.caption())
                     + (Trim(admPackage).isEmpty() ? QString() : QStringLiteral("Executive Package Type : ") + admPackage));
    // The finished caption is read back from the chart, not rebuilt from its pieces, so the next
    // call compares with what the chart really holds. It must stay after the last setCaption.
    lastBanner() = {base, chart.caption()};

    // Null was already turned into "0" by the query. A value outside those tested here and below
    // leaves the status text as it was.
    const QString transplant = Trim(gTransplantID);
    if (transplant == QLatin1String("0"))
        gTransplantStatus = QStringLiteral("Non_Transplant");
    else if (transplant == QLatin1String("1"))
        gTransplantStatus = QStringLiteral("Transplant");
    const QString dialysis = Trim(gDialysisID);
    if (dialysis == QLatin1String("0"))
        gDialysisStatus = QStringLiteral("None");
    else if (dialysis == QLatin1String("1"))
        gDialysisStatus = QStringLiteral("Pre-Dialysis");
    else if (dialysis == QLatin1String("2"))
        gDialysisStatus = QStringLiteral("Post-Dialysis");
}

QString Get_PatientPackage(const QString& IdNum, const QString& PatientType)
{
    // Only "I" selects the in-patient table; any other type, an empty one included, reads the
    // out-patient table.
    const QString from = Trim(PatientType) == QLatin1String("I") ? QStringLiteral("from Patient_data..tbPatient2 A ")
                                                                 : QStringLiteral("from Patient_data..tbOutPatient A ");
    RecordSet rs = db().open(QStringLiteral("Select Isnull(B.Package,'') AS Package ") + from
                                 + QStringLiteral("Left Outer Join Build_file..tbCoADmPackage B On A.PackageID = B.PackageID "
                                                  "Where A.IDnum = ?"),
                             {Trim(IdNum)});
    return rs.Eof() ? QString() : rs.Fields(QStringLiteral("Package")).toString();
}

bool Get_PatientsMed(const QString& IdNum)
{
    RecordSet rs = db().open(QStringLiteral("Select Isnull(PatientsMed,0) as PatientsMed "
                                            "from Patient_data..tbPatient2 where IDNum = ?"),
                             {Trim(IdNum)});
    // A missing row and a null flag both answer false.
    return !rs.Eof() && rs.Fields(QStringLiteral("PatientsMed")).toBool();
}

QString Get_Precautions(const QString& IdNum)
{
    try {
        // Visits and admissions keep their history in separate tables, and the kind of number
        // decides which one is read.
        const QString from = isVisitNumber(IdNum) ? QStringLiteral("from PATIENT_DATA..tbOutpatientHistory ")
                                                  : QStringLiteral("from PATIENT_DATA..tbpatientHistory ");
        RecordSet rs = db().open(QStringLiteral("select Precautions ") + from + QStringLiteral("Where IDNum = ?"), {Trim(IdNum)});
        return rs.Eof() ? QString() : rs.Fields(QStringLiteral("Precautions")).toString();
    } catch (const std::exception& e) {
        // Shows its own message with the error text and a request to notify the department, where
        // the other look-ups here use Show_Error. The caller then gets "", as for a patient with
        // no precautions.
        MsgBox(QString::fromStdString(e.what()) + QStringLiteral("\r\n\r\nPlease notify the EDP department."), vbCritical,
               QStringLiteral("Warning"));
        return QString();
    }
}

QString Get_DoctorName(const QString& DoctorID)
{
    // A missing middle name leaves the rest of the name standing.
    RecordSet rs = db().open(QStringLiteral("Select LastName, FirstName, MiddleName from BUILD_FILE..tbCoDoctor Where DoctorID = ?"),
                             {Trim(DoctorID)});
    // A null last name gives "" even when a first name is on file.
    if (rs.Eof() || rs.Fields(QStringLiteral("LastName")).isNull())
        return QString();
    QString name = rs.Fields(QStringLiteral("LastName")).toString() + QStringLiteral(", ")
        + rs.Fields(QStringLiteral("FirstName")).toString();
    const QString middle = rs.Fields(QStringLiteral("MiddleName")).toString();
    // Adds the blank only along with a middle name: "DOE, JANE" or "DOE, JANE ANN", never a
    // trailing blank.
    if (!middle.isEmpty())
        name += QLatin1Char(' ') + middle;
    return name;
}

QString Get_ConsultationComplaint(const QString& IdNum)
{
    // Each part is wrapped in isnull because joining text with a null gives null in SQL, so one
    // missing name would lose the whole doctor text. The order by ConsultationID makes the single
    // row read below the one with the lowest number.
    RecordSet rs = db().open(QStringLiteral(
                                 "SELECT 'DR. ' || isnull(D.LastName,'') || ', ' || isnull(D.FirstName,'') as Doctor, "
                                 "isnull(C.ChiefComplaint,'') AS Complaint "
                                 "FROM doctors..Consultation C "
                                 "Left Outer Join BUILD_FILE..tbcodoctor D on D.DoctorID = C.DoctorID "
                                 "where C.IdNum = ? ORDER BY C.ConsultationID"),
                             {IdNum});
    if (rs.Eof())
        return QString();
    // Gives, for example, "(DR. DOE, JANE-COUGH)" followed by a line break, so the text can stand
    // in front of other lines.
    return QStringLiteral("(") + rs.Fields(QStringLiteral("Doctor")).toString() + QStringLiteral("-")
        + rs.Fields(QStringLiteral("Complaint")).toString() + QStringLiteral(")\r\n");
}

bool Check_HasPackage(const QVariant& IdNum)
{
    try {
        // A package id of null or blanks counts as no package.
        RecordSet rs = db().open(QStringLiteral("SELECT 1 FROM Patient_Data..tbPatient2 "
                                                "WHERE IDNum = ? and trim(isnull(PackageId,'')) <> ''"),
                                 {Trim(vb::CStr(IdNum))});
        return !rs.Eof();
    } catch (...) {
        // Only logged, so a failed check looks to the caller like a patient without a package.
        LogDroppedFailure("checking the patient's package");
        return false;
    }
}

bool Check_FirstPackagePatient(const QString& IdNum)
{
    bool answer = false;
    // Emptied before the query, so that neither a missing row nor a failure leaves the previous
    // patient's transaction behind.
    gLastPDTransaction.clear();
    try {
        RecordSet rs = db().call(QStringLiteral("Station..CheckZFirstPackagePx"), {IdNum});
        if (!rs.Eof()) {
            answer = true;
            const Field last = rs.Fields(QStringLiteral("LastPDTransaction"));
            // Null is turned into an empty string here and does not reach CStr.
            gLastPDTransaction = last.isNull() ? QString() : vb::CStr(last.Value());
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    return answer;
}

bool Check_RequireCF4(const QString& IdNum)
{
    bool answer = false;
    try {
        // Starts as true because an empty start setting means no date limit, and the PHIC check
        // alone then decides.
        bool dateMet = true;
        const QString start = gSettings->RequireCF4Start();
        if (!Trim(start).isEmpty()) {
            // The admission date is compared as yyyy-mm-dd text with the switch's value.
            const QString table = registrationTable(IdNum);
            RecordSet rs = db().open(QStringLiteral("SELECT AdmDate FROM ") + table + QStringLiteral(" WHERE IDNum = ?"), {IdNum});
            // With a start set, the condition has to be earned: no row, or no valid admission
            // date, means not required.
            dateMet = false;
            for (; !rs.Eof(); rs.MoveNext()) {
                const QDateTime adm = rs.Fields(QStringLiteral("AdmDate")).toDateTime();
                // Text order equals date order only because year, month and day have fixed widths:
                // "03" sorts before "10", while "3" would sort after it. The setting must
                // therefore be written in the same form. An admission on the start day itself
                // counts.
                if (adm.isValid() && adm.toString(QStringLiteral("yyyy-MM-dd")) >= start) {
                    dateMet = true;
                    break;
                }
            }
        }
        // The procedure is called only when the date allows it. Check_ValidPHICPatient reports its
        // own failures and answers false, so the catch below serves the setting and the date
        // query.
        if (dateMet)
            answer = Check_ValidPHICPatient(IdNum);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    return answer;
}

bool Check_ValidPHICPatient(const QString& IdNum)
{
    try {
        RecordSet rs = db().call(QStringLiteral("STATION..CheckIfValidPHICPatient"), {IdNum});
        // Any row returned means valid; its columns are not looked at.
        return !rs.Eof();
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

bool Check_DoctorUser(const QString& UserID, const QString& DoctorID)
{
    try {
        // Both values must match on the same doctor's row. They are bound in the order of the SQL,
        // DoctorID first, which is the reverse of this function's parameters.
        RecordSet rs = db().open(QStringLiteral("SELECT 1 FROM build_File..tbcoDoctor where DoctorID = ? and UserID = ?"),
                                 {DoctorID, UserID});
        return !rs.Eof();
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

bool Check_DoctorSignature(const QString& IDKey)
{
    try {
        // Asks only whether a signature is stored under this key and does not fetch the image. The
        // table and field names keep out other images that share the key.
        RecordSet rs = db().open(QStringLiteral("SELECT 1 FROM build_File..tbDBImage WHERE TableName = 'tbCoDoctor' "
                                                "and FieldName = 'Signature' and IDKey = ?"),
                                 {IDKey});
        return !rs.Eof();
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

QString Get_ChiefComplaint(const QString& ChiefComplaintID)
{
    // A blank id is answered without a query, so it can raise no error message.
    if (Trim(ChiefComplaintID).isEmpty())
        return QString();
    try {
        RecordSet rs = db().open(QStringLiteral("Select ChiefComplaint From Build_File..tbCoChiefComplaint "
                                                "Where ChiefComplaintID = ? LIMIT 1"),
                                 {ChiefComplaintID});
        return rs.Eof() ? QString() : rs.Fields(QStringLiteral("ChiefComplaint")).toString();
    } catch (const std::exception& e) {
        Show_Error(e);
        return QString();
    }
}
