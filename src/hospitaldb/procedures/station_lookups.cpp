// STATION: the look-ups the ordering, charging and pricing screens make before
// they read or write: pending and posted requests, specimens, profiles, pricing
// classes and rates.
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"

#include "hospitaldb/procedures/lookups_catalogue.h"

#include <QDateTime>

namespace {

using lookups_catalogue::Catalogue;
using lookups_catalogue::catalogueOf;

// Registers the read-only look-ups that answer by procedure name, each as one query on the given
// connection. Arguments come in by position, are trimmed here and are bound to the query's
// placeholders. The price look-up is the exception: it builds its SELECT from a checked rate
// column and the catalogue chosen for the department, because table and column names cannot be
// bound. Several look-ups answer by whether a row comes back at all, so an empty result is a
// normal answer and not an error. The procedures share no state and can be called in any order.
QString arg(const QVariantList& a, int i)
{
    // Codes are compared with = in the queries below, so blanks around an argument are removed
    // before they can spoil a match.
    return procedures::text(a, i).trimmed();
}

// "RateA" .. "RateI"; empty for anything else.
QString rateColumn(const QString& rateClass)
{
    // Case and outer blanks do not matter: " b " becomes "B" and gives "RateB".
    const QString c = rateClass.trimmed().toUpper();
    if (c.size() == 1 && c[0] >= QLatin1Char('A') && c[0] <= QLatin1Char('I'))
        return QStringLiteral("Rate") + c;
    // An empty name tells Nurse_GetRateByClass that there is no such price column, and it then
    // runs no query.
    return QString();
}

} // namespace

// The position of a name in each parameter list is the index the lambda reads with arg(a, i).
// Reordering the names without changing the indexes would bind values to the wrong columns.
REGISTER_PROCEDURES(station_lookups)
{
    // Pending requests of the same examination for the admission, latest first.
    procedures::add(QStringLiteral("STATION..Nurse_CheckExamStatus"), {QStringLiteral("@IdNum"), QStringLiteral("@ExamCode"), QStringLiteral("@DeptCode")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // A request counts as pending while its RecordStatus is null or empty; any
                        // other status takes it out of the list. LineID settles the order of
                        // requests that carry the same date, so the first row is the latest one.
                        return c.open(QStringLiteral("SELECT RequestNum, RequestDate AS Requestdate FROM STATION..tbNurseCommunicationFile "
                                                     "WHERE IDNum = ? AND ItemID = ? AND RevenueID = ? AND ISNULL(RecordStatus,'') = '' "
                                                     "ORDER BY RequestDate DESC, LineID DESC"),
                                      {arg(a, 0), arg(a, 1), arg(a, 2)});
                    });

    // Lines of the item processed or posted for the admission today, latest first.
    procedures::add(QStringLiteral("STATION..Nurse_CheckExam_Posted"), {QStringLiteral("@IdNum"), QStringLiteral("@ItemCode"), QStringLiteral("@DeptCode")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The day is taken from the database's clock and not from this computer's,
                        // so a workstation with a wrong date still asks about the right day.
                        const QDate today = c.scalar(QStringLiteral("SELECT GETDATE()")).toDateTime().date();
                        // The day is a half-open range of bound moments. On 5 March it runs from 5
                        // March 00:00 up to, but not including, 6 March 00:00, so a line processed
                        // at 23:59:59 is still found and one at the next midnight is not. This
                        // reads the log book, where status 'X' marks the wanted lines, and not the
                        // request file that Nurse_CheckExamStatus reads.
                        return c.open(QStringLiteral("SELECT ProcessDate, ReferenceNum FROM STATION..tbNurseLogBook "
                                                     "WHERE IDNum = ? AND ItemID = ? AND RevenueID = ? AND RecordStatus = 'X' "
                                                     "AND ProcessDate >= ? AND ProcessDate < ? ORDER BY ProcessDate DESC"),
                                      {arg(a, 0), arg(a, 1), arg(a, 2), today.startOfDay(), today.addDays(1).startOfDay()});
                    });

    // Lists the specimens linked to an examination. The inner join leaves out a link whose
    // specimen is not in the specimen table, so each row returned has a matching specimen record.
    procedures::add(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"), {QStringLiteral("@LabExamID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT S.SpecimenID AS Code, S.Description FROM BUILD_FILE..tbCoLabExamSpecimen E "
                                                     "JOIN BUILD_FILE..tbCoSpecimen S ON S.SpecimenID = E.SpecimenID "
                                                     "WHERE E.LabExamID = ? ORDER BY S.SpecimenID"),
                                      {arg(a, 0)});
                    });

    // Lists the examinations that make up a profile, in the profile's own SortOrder, with the
    // examination code settling ties.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Get_ProfileList"), {QStringLiteral("@ProfileID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The two joins differ on purpose: a profile without examinations gives no
                        // rows, while an examination missing from the laboratory catalogue still
                        // lists, with an empty name. The profile's code and name repeat on each
                        // row.
                        return c.open(QStringLiteral("SELECT X.LabExamID AS ExamID, ISNULL(L.Description,'') AS ExamName, "
                                                     "P.ProfileID, ISNULL(P.ProfileName,'') AS ProfileName "
                                                     "FROM BUILD_FILE..tbCoLabProfile P "
                                                     "JOIN BUILD_FILE..tbCoLabProfileExam X ON X.ProfileID = P.ProfileID "
                                                     "LEFT JOIN BUILD_FILE..tbCoLabExam L ON L.LabExamID = X.LabExamID "
                                                     "WHERE P.ProfileID = ? ORDER BY X.SortOrder, X.LabExamID"),
                                      {arg(a, 0)});
                    });

    // Gives the present state of a request, with who revoked or processed it and when.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Check_Request"), {QStringLiteral("@RequestNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // A null status is returned as empty text, so a caller has one form of "no
                        // status" to test. The revoke and process columns are passed on as stored
                        // and can be null.
                        return c.open(QStringLiteral("SELECT StationID, ISNULL(RecordStatus,'') AS RecordStatus, RevokeBy, RevokeDate, "
                                                     "ProcessBy, ProcessDate FROM STATION..tbNurseCommunicationFile "
                                                     "WHERE RequestNum = ? ORDER BY LineID"),
                                      {arg(a, 0)});
                    });

    // How much of a medicine issued to the admission was not given, for one kind of return.
    procedures::add(QStringLiteral("STATION..Check_NotAdministeredMeds"), {QStringLiteral("@IdNum"), QStringLiteral("@ItemID"), QStringLiteral("@Flag")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        bool ok = false;
                        // The flag is compared as a number. Empty text fails the conversion just
                        // as letters do, so a flag that was left out raises the error below and is
                        // not taken for kind 0.
                        const int flag = arg(a, 2).toInt(&ok);
                        // The message has SQL Server's own wording for a failed varchar to int
                        // conversion.
                        if (!ok)
                            throw DbError(QStringLiteral("Error converting data type varchar to int."));
                        // A SUM without GROUP BY gives one row even when nothing matches, and
                        // ISNULL turns its null into 0. The caller can therefore read Unused
                        // without first checking for a row.
                        return c.open(QStringLiteral("SELECT ISNULL(SUM(Quantity),0) AS Unused FROM STATION..tbNurseUnusedMeds "
                                                     "WHERE IDNum = ? AND ItemID = ? AND Flag = ?"),
                                      {arg(a, 0), arg(a, 1), flag});
                    });

    // The answer is the presence of a row: the item's own code comes back when it is listed in
    // tbInvPNF, and nothing when it is not.
    procedures::add(QStringLiteral("STATION..CheckIfPNF"), {QStringLiteral("@ItemID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT ItemID FROM INVENTORY..tbInvPNF WHERE ItemID = ?"), {arg(a, 0)});
                    });

    // A row when the admission is on a dialysis package, with its latest package transaction (Null before the first).
    procedures::add(QStringLiteral("STATION..CheckZFirstPackagePx"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The latest transaction comes from a subquery so that an admission with a
                        // package but no transaction keeps its row; an inner join would drop it. A
                        // PackageId that is null, empty or just blanks counts as no package and
                        // gives no row.
                        return c.open(QStringLiteral("SELECT P.IDNum, (SELECT MAX(T.TransDate) FROM CAPD..tbCAPDTransaction T "
                                                     "WHERE T.IdNum = P.IDNum) AS LastPDTransaction "
                                                     "FROM PATIENT_DATA..tbPatient2 P "
                                                     "WHERE P.IDNum = ? AND TRIM(ISNULL(P.PackageId,'')) <> ''"),
                                      {arg(a, 0)});
                    });

    // A row when the admission carries a national-insurer membership number.
    procedures::add(QStringLiteral("STATION..CheckIfValidPHICPatient"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // A number that is null, empty or made of blanks is treated alike and
                        // gives no row, so the caller needs to test just for a row.
                        return c.open(QStringLiteral("SELECT IDNum, PHICNum FROM PATIENT_DATA..tbPatient2 "
                                                     "WHERE IDNum = ? AND TRIM(ISNULL(PHICNum,'')) <> ''"),
                                      {arg(a, 0)});
                    });

    // Gives the class of a room; an unknown room gives no row, which differs from a row whose
    // class is null.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Get_RoomClassification"), {QStringLiteral("@RoomID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT RoomClassID FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"), {arg(a, 0)});
                    });

    procedures::add(QStringLiteral("STATION..sp_Nurse_Get_PatientType"), {QStringLiteral("@IdNum"), QStringLiteral("@PatientType")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The stored value is returned as it is, so the caller can meet a null, or
                        // no row when the admission has no tbPatient2 record.
                        return c.open(QStringLiteral("SELECT isSpecial FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"), {arg(a, 0)});
                    });

    // The catalogue price of an item of a department for a pricing class.
    procedures::add(QStringLiteral("STATION..Nurse_GetRateByClass"), {QStringLiteral("@DeptCode"), QStringLiteral("@ItemCode"), QStringLiteral("@RateClass")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString column = rateColumn(arg(a, 2));
                        // An unknown class ends here with a record set that has neither rows nor a
                        // Rate column.
                        if (column.isEmpty())
                            return RecordSet();
                        // The department decides which table holds its items, which column is
                        // their key and, for some, which section they belong to.
                        const Catalogue cat = catalogueOf(arg(a, 0));
                        // The three names are filled in as text because a placeholder can stand
                        // for a value but not for a table or column. The item code stays a bound
                        // value. For class "c" the statement begins SELECT RateC AS Rate.
                        QString sql = QStringLiteral("SELECT %1 AS Rate FROM %2 WHERE %3 = ?").arg(column, cat.table, cat.key);
                        QVariantList values{arg(a, 1)};
                        // A catalogue with a section needs this second condition, or an item filed
                        // under another section of the table could answer. The section is appended
                        // after the item code because values are bound in the order of the
                        // question marks.
                        if (!cat.section.isEmpty()) {
                            sql += QStringLiteral(" AND OtherSectionID = ?");
                            values << cat.section;
                        }
                        return c.open(sql, values);
                    });

    procedures::add(QStringLiteral("STATION..Nurse_GetHMORateByClass"), {QStringLiteral("@DeptCode"), QStringLiteral("@ItemCode"), QStringLiteral("@RateClass")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT HMORate FROM BUILD_FILE..tbCoHMORate WHERE RevenueID = ? AND ItemID = ? AND RateClass = ?"),
                                      {arg(a, 0), arg(a, 1), arg(a, 2)});
                    });

    procedures::add(QStringLiteral("STATION..CheckIfInternational"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // A null marker reads as 'N'. An admission without a tbPatient2 row still
                        // gives no row at all, so the default covers the empty column and not the
                        // missing record.
                        return c.open(QStringLiteral("SELECT ISNULL(isInternational,'N') AS isInternational FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"),
                                      {arg(a, 0)});
                    });

    // Looks up a doctor's amount for one rate class; no row means that no amount is on file for
    // that pair.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Get_Doctors_Rate"), {QStringLiteral("@DoctorID"), QStringLiteral("@RateClass")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT Amount FROM BUILD_FILE..tbCoDoctorRate WHERE DoctorID = ? AND RateClass = ?"),
                                      {arg(a, 0), arg(a, 1)});
                    });

    procedures::add(QStringLiteral("STATION..sp_Nurse_Get_Procedure_RUV"), {QStringLiteral("@IdNum"), QStringLiteral("@ProcedureCode")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The RUV is returned under the column name Rate, and the procedure code
                        // is the second argument, so it is read at index 1.
                        return c.open(QStringLiteral("SELECT RUV AS Rate FROM BUILD_FILE..tbCoProcedureRUV WHERE ProcedureCode = ?"), {arg(a, 1)});
                    });

    // The receivable code of an item: its own when it has one, else its department's.
    procedures::add(QStringLiteral("STATION..sp_Get_ARCodes"), {QStringLiteral("@ItemCode"), QStringLiteral("@DeptCode"), QStringLiteral("@Flag")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // Both the item's own row and the department's row, the one with an empty
                        // ItemID, can come back. The CASE gives the item's row 0 and the
                        // department's row 1, so the first row is the one to use. Values are bound
                        // in the order of the question marks (department, flag, item), which
                        // differs from the order of the parameters.
                        return c.open(QStringLiteral("SELECT ARCode FROM BUILD_FILE..tbCoARCode "
                                                     "WHERE RevenueID = ? AND Flag = ? AND (ItemID = ? OR ItemID = '') "
                                                     "ORDER BY CASE WHEN ItemID = '' THEN 1 ELSE 0 END"),
                                      {arg(a, 1), arg(a, 2), arg(a, 0)});
                    });
}
