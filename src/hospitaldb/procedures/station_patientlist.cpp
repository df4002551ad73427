// STATION: the station's patient list, and the admission questions the wards
// ask before they write (department clearance, senior citizen, admission type
// and membership).
#include "platform/db/connection.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/procedures.h"
#include "platform/db/likepattern.h"

#include <QDate>

namespace {

QDate asDate(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    for (const char* f : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t.left(10).trimmed(), QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return QDateTime::fromString(t, Qt::ISODate).date();
}

// The list of one kind of patient:
//   "A" in-patient admissions; "O" out-patient visits; "E" emergency-room visits.
// A last name matches from its beginning, hospital and admission numbers
// exactly. Without any criterion the list holds the patients still in the
// hospital (not discharged); with one it holds every admission or visit that
// matches, so a discharged patient can still be found. With a date range only
// admissions of those days (both included) are listed, discharged or not.
// Columns by position: hospital number, admission number, name, admission
// date, discharge date, billing date, cash-basis flag ("1"), cash-basis note
// ending in a separator; then the admission's precaution (1 when none is
// set), so that the list can be coloured without asking again per row.
RecordSet patientList(Connection& c, const QVariantList& a, bool byAdmDate)
{
    const QString type = procedures::text(a, 0).trimmed().toUpper();
    const QString lastName = procedures::text(a, 1).trimmed();
    const QString hospNum = procedures::text(a, 2).trimmed();
    const QString idNum = procedures::text(a, 3).trimmed();

    const bool inPatients = type != QLatin1String("O") && type != QLatin1String("E");
    QString sql = QStringLiteral(
                      "SELECT P.HospNum, P.IdNum,"
                      " ISNULL(M.LastName, '') || ', ' || ISNULL(M.FirstName, '') || ' ' || ISNULL(M.MiddleName, '') AS PatientName,"
                      " P.AdmDate, P.DcrDate, P.BillingDate,"
                      " CASE WHEN CB.IdNum IS NULL OR ISNULL(CB.Status, '') = 'R' THEN '0' ELSE '1' END AS CashBasis,"
                      " CASE WHEN CB.IdNum IS NULL OR ISNULL(CB.Status, '') = 'R' THEN '' ELSE ISNULL(CB.Remarks, '') || ';' END AS CashBasisNote,"
                      " ISNULL(P.PrecautionID, 1) AS PrecautionID"
                      " FROM %1 P"
                      " LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum"
                      " LEFT JOIN PATIENT_DATA..tbPatientCashBasis CB ON CB.IdNum = P.IdNum"
                      " WHERE 1 = 1")
                      .arg(inPatients ? QStringLiteral("PATIENT_DATA..tbPatient") : QStringLiteral("PATIENT_DATA..tbOutPatient"));
    QVariantList params;
    if (!inPatients) {
        sql += QStringLiteral(" AND ISNULL(P.OPDStatus, '') <> 'R' AND ISNULL(P.RecordStatus, '') <> 'R'");
        sql += type == QLatin1String("E") ? QStringLiteral(" AND ISNULL(P.ERNum, '') <> ''")
                                          : QStringLiteral(" AND ISNULL(P.ERNum, '') = ''");
    }
    bool criterion = false;
    if (!lastName.isEmpty()) {
        sql += QStringLiteral(" AND M.LastName LIKE ? ESCAPE '\\'");
        params << likeBeginsWith(lastName);
        criterion = true;
    }
    if (!hospNum.isEmpty()) {
        sql += QStringLiteral(" AND P.HospNum = ?");
        params << hospNum;
        criterion = true;
    }
    if (!idNum.isEmpty()) {
        sql += QStringLiteral(" AND P.IdNum = ?");
        params << idNum;
        criterion = true;
    }
    if (byAdmDate) {
        QDate from = asDate(procedures::arg(a, 4));
        QDate to = asDate(procedures::arg(a, 5));
        if (!from.isValid() || !to.isValid())
            throw DbError(QStringLiteral("The admission dates of the list are not valid dates."));
        if (to < from)
            std::swap(from, to);
        sql += QStringLiteral(" AND P.AdmDate >= ? AND P.AdmDate < ?");
        params << QDateTime(from, QTime(0, 0)) << QDateTime(to.addDays(1), QTime(0, 0));
    } else if (!criterion) {
        sql += QStringLiteral(" AND P.DcrDate IS NULL");
    }
    // The names compare without regard to case. Each is put in small
    // letters once, not in every comparison of the sort: on the server that
    // is most of the list's time.
    sql += QStringLiteral(" ORDER BY LOWER(M.LastName), LOWER(M.FirstName), LOWER(M.MiddleName), P.IdNum");
    return c.open(sql, params);
}

} // namespace

REGISTER_PROCEDURES(station_patientlist)
{
    procedures::add(QStringLiteral("STATION..sp_Get_OR_PatientList"),
                    {QStringLiteral("@Type"), QStringLiteral("@LastName"), QStringLiteral("@HospNum"), QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet { return patientList(c, a, false); });

    procedures::add(QStringLiteral("STATION..sp_Get_OR_PatientList_by_AdmDate"),
                    {QStringLiteral("@Type"), QStringLiteral("@LastName"), QStringLiteral("@HospNum"), QStringLiteral("@IdNum"),
                     QStringLiteral("@StartDate"), QStringLiteral("@EndDate")},
                    [](Connection& c, QVariantList& a) -> RecordSet { return patientList(c, a, true); });

    // The department's clearance of the admission: one row with ClearDate
    // (Null while not cleared), or no row when the department never acted.
    procedures::addRead(QStringLiteral("STATION..sp_Nurse_Check_ClearedDepartment"), {QStringLiteral("@IdNum"), QStringLiteral("@DeptCode")},
                        [](const QVariantList& a) -> Connection::Read {
                            return {QStringLiteral("SELECT IdNum, DeptCode, ClearDate, ClearedBy"
                                                   " FROM STATION..tbNurseClearedDepartment WHERE IdNum = ? AND DeptCode = ?"),
                                    {procedures::text(a, 0).trimmed(), procedures::text(a, 1).trimmed()}};
                        });

    // One row when the patient of the admission or visit is 60 or older today.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Check_Patient_IsSeniorCitizen"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString idNum = procedures::text(a, 0).trimmed();
                        const QString table = registrationTable(idNum);
                        RecordSet rs = c.open(QStringLiteral("SELECT M.HospNum, M.BirthDate FROM %1 P"
                                                             " INNER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum"
                                                             " WHERE P.IdNum = ?")
                                                  .arg(table),
                                              {idNum});
                        QVector<QVector<QVariant>> rows;
                        if (!rs.Eof()) {
                            const QDate birth = rs.Fields(QStringLiteral("BirthDate")).toDateTime().date();
                            const QDate today = c.scalar(QStringLiteral("SELECT GETDATE()")).toDateTime().date();
                            if (birth.isValid() && today.isValid() && birth.addYears(60) <= today)
                                rows.append({rs.Fields(QStringLiteral("HospNum")).Value(), idNum});
                        }
                        return RecordSet({QStringLiteral("HospNum"), QStringLiteral("IdNum")}, rows);
                    });

    // The admission type and the national-insurer membership of an admission
    // or visit; no row for a number that matches neither.
    procedures::addRead(QStringLiteral("STATION..sp_Get_Patient_ADMTypeMembership"), {QStringLiteral("@IdNum")},
                        [](const QVariantList& a) -> Connection::Read {
                            const QString idNum = procedures::text(a, 0).trimmed();
                            const QString admType = isVisitNumber(idNum)
                                ? QStringLiteral("CASE WHEN ISNULL(P.ERNum, '') = '' THEN 'OPD' ELSE 'ER' END")
                                : QStringLiteral("ISNULL(P.AdmType, '')");
                            const QString table = registrationTable(idNum);
                            return {QStringLiteral("SELECT CASE WHEN ISNULL(M2.Philhealth, '0') = '0' THEN '' ELSE M2.Philhealth END AS Membership,"
                                                   " %1 AS ADMType"
                                                   " FROM %2 P LEFT JOIN PATIENT_DATA..tbMaster2 M2 ON M2.HospNum = P.HospNum"
                                                   " WHERE P.IdNum = ?")
                                        .arg(admType, table),
                                    {idNum}};
                        });
}
