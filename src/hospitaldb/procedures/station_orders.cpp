// STATION, LABORATORY, SCHEDULE: what the chart's ordering side runs: the
// examination catalogues, pricing, the request file and its numbers, the
// staging and direct charging of one save, the laboratory request form,
// revoking, the departments the operating room bills, and the ward's
// request for an operation schedule.
#include "platform/db/connection.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"
#include "platform/vb/vb.h"

#include "hospitaldb/procedures/datetimearg.h"
#include "hospitaldb/procedures/lookups_catalogue.h"
#include "hospitaldb/procedures/schedule_row.h"
#include "platform/db/clock.h"

#include <QDateTime>

#include <cmath>

namespace {

using procedures::text;

QString arg(const QVariantList& a, int i)
{
    return text(a, i).trimmed();
}

// A number passed as text; blank is 0, anything else that is no number fails
// the statement as the server would.
double number(const QVariantList& a, int i, const char* what)
{
    const QVariant v = procedures::arg(a, i);
    if (v.isNull())
        return 0;
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double d = t.toDouble(&ok);
    // "nan" and "inf" read as doubles; the server converts neither.
    if (!ok || !std::isfinite(d))
        throw DbError(QStringLiteral("Error converting data type varchar to numeric (%1: '%2').").arg(QLatin1String(what), t));
    return d;
}

// The next value of a named running number. One statement makes the row
// when it is missing, or advances it, and hands the value back: two
// workstations drawing the first number of a new database at once never
// both make the row nor get the same number.
qlonglong nextNumber(Connection& c, const QString& name)
{
    return c.open(QStringLiteral("INSERT INTO STATION..tbNurseCounters AS n (CounterName, LastValue) VALUES (?, 1) "
                                 "ON CONFLICT (CounterName) DO UPDATE SET LastValue = ISNULL(n.LastValue, 0) + 1 RETURNING LastValue"),
                  {name})
        .Fields(0)
        .toLongLong();
}

RecordSet oneRow(const QStringList& names, const QVector<QVariant>& values)
{
    return RecordSet(names, {values});
}

// One of the chart's examination catalogues: the department's own table, or
// the other-revenue items of the department.
Connection::Read examCatalogue(const QString& dept)
{
    const lookups_catalogue::Catalogue cat = lookups_catalogue::catalogueOf(dept);
    if (cat.section.isEmpty()) {
        const QString section = dept == QLatin1String("LB") ? QStringLiteral("LabSectionID") : QStringLiteral("''");
        return {QStringLiteral("SELECT Status, Description, %1 AS Code, %2 AS sectioncode, Common FROM %3 ORDER BY %1")
                    .arg(cat.key, section, cat.table),
                {}};
    }
    return {QStringLiteral("SELECT 'A' AS Status, Description, OtherRevenueID AS Code FROM BUILD_FILE..tbCoOtherRevenue "
                           "WHERE OtherSectionID = ? ORDER BY OtherRevenueID"),
            {cat.section}};
}

// Posts the request lines of one department that the user's save staged and
// that are not charged yet to the patient's bill, under one reference
// number; answers that number ("" when there was nothing to charge).
QString chargeStagedLines(Connection& c, const QString& idNum, const QString& userID, const QString& dept)
{
    const RecordSet lines = c.open(QStringLiteral(
                                       "SELECT F.RequestNum, F.ItemID, F.Quantity, F.Amount FROM STATION..tbNurse_DepartmentCharging D "
                                       "JOIN STATION..tbNurseCommunicationFile F ON F.RequestNum = D.RequestNum "
                                       "WHERE D.UserID = ? AND D.IdNum = ? AND D.RevenueID = ? AND ISNULL(F.ReferenceNum, '') = '' "
                                       "AND ISNULL(F.RecordStatus, '') = '' ORDER BY F.LineID"),
                                   {userID, idNum, dept});
    if (lines.RecordCount() == 0)
        return QString();
    const QString reference = dept + QString::number(nextNumber(c, QStringLiteral("CHARGE"))).rightJustified(8, QLatin1Char('0'));
    const QString bill = isVisitNumber(idNum) ? QStringLiteral("BILLING..tbBillOPDailyOut") : QStringLiteral("BILLING..tbBillDailyBill");
    for (const auto& row : lines.rows()) {
        c.execute(QStringLiteral("INSERT INTO %1 (IDNum, RefNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID) "
                                 "VALUES (?, ?, ?, ?, ?, ?, GETDATE(), ?)")
                      .arg(bill),
                  {idNum, reference, dept, row.at(1), row.at(2), row.at(3), userID});
        c.execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET ReferenceNum = ? WHERE RequestNum = ?"), {reference, row.at(0)});
        c.execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET ReferenceNum = ? WHERE RequestNum = ?"), {reference, row.at(0)});
    }
    return reference;
}

} // namespace

REGISTER_PROCEDURES(station_orders)
{
    // The examination catalogues of the chart and of the examination dialogs.
    const struct {
        const char* name;
        const char* dept;
    } catalogues[] = {
        {"STATION..LaboratoryExams", "LB"}, {"STATION..XrayExams", "XR"}, {"STATION..UltraExams", "US"}, {"STATION..PTExams", "PT"}, {"STATION..CTExams", "CT"}, {"STATION..RTSExams", "PA"}, {"STATION..AudioExams", "AU"}, {"STATION..HSExams", "HS"}, {"STATION..NuclearExams", "NU"}, {"STATION..NeuroExams", "NE"}};
    for (const auto& cat : catalogues) {
        const QString dept = QString::fromLatin1(cat.dept);
        procedures::addRead(QString::fromLatin1(cat.name), {}, [dept](const QVariantList&) { return examCatalogue(dept); });
    }
    procedures::addRead(QStringLiteral("STATION..OtherExams"), {}, [](const QVariantList&) -> Connection::Read {
        return {QStringLiteral("SELECT RevenueID, ItemName FROM STATION..tbNurseOtherDepartments ORDER BY ItemName"), {}};
    });

    // The price of an examination for a room class (A to I); no row when the
    // catalogue does not hold it or the class is unknown.
    procedures::add(QStringLiteral("STATION..Nurse_GetExamAmount"),
                    {QStringLiteral("@DeptCode"), QStringLiteral("@RoomClass"), QStringLiteral("@ExamCode")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The catalogue's price for the room class, under the name the chart reads.
                        const RecordSet rate = c.call(QStringLiteral("STATION..Nurse_GetRateByClass"), {arg(a, 0), arg(a, 2), arg(a, 1)});
                        return RecordSet({QStringLiteral("Amount")}, rate.rows());
                    });

    // Adds one line to the request file (and the station's log book) and
    // answers its new request number. Arguments in the order the request
    // screens send them; the order cart sends 27, one more for a scheduled
    // examination, four more for the client that passes the to-include flag.
    procedures::add(
        QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
        {QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@PatientType"), QStringLiteral("@ItemID"),
         QStringLiteral("@Amount"), QStringLiteral("@Quantity"), QStringLiteral("@Dosage"), QStringLiteral("@SectionID"),
         QStringLiteral("@RequestDate"), QStringLiteral("@RevenueID"), QStringLiteral("@DoctorID"), QStringLiteral("@Blank"),
         QStringLiteral("@UserID"), QStringLiteral("@Remarks"), QStringLiteral("@Description"), QStringLiteral("@StationID"),
         QStringLiteral("@Stat"), QStringLiteral("@LineFlag"), QStringLiteral("@SpecimenID"), QStringLiteral("@TransplantID"),
         QStringLiteral("@DialysisID"), QStringLiteral("@AMPickUp"), QStringLiteral("@DoctorName"), QStringLiteral("@Portable"),
         QStringLiteral("@Reason"), QStringLiteral("@ReqDoctorText"), QStringLiteral("@OnCall"), QStringLiteral("@Extra1"),
         QStringLiteral("@Extra2"), QStringLiteral("@Extra3"), QStringLiteral("@ToInclude"), QStringLiteral("@ScheduleDate")},
        [](Connection& c, QVariantList& a) -> RecordSet {
            const QString idNum = arg(a, 1), item = arg(a, 3), dept = arg(a, 9);
            if (idNum.isEmpty() || item.isEmpty() || dept.isEmpty())
                throw DbError(QStringLiteral("Nurse_AppendNurseLogBook: the admission, department and item are required."));
            const double amount = number(a, 4, "amount"), quantity = number(a, 5, "quantity");
            const int amPickUp = int(number(a, 21, "AM pick-up"));
            const int portable = int(number(a, 23, "portable machine"));
            // 28 or 32 values: the last is the scheduled date; 31 or 32: the to-include flag at 31.
            const int n = int(a.size());
            QVariant toInclude, schedule = QVariant(QMetaType(QMetaType::QDateTime));
            if (n >= 31)
                toInclude = arg(a, 30) == QLatin1String("1") ? 1 : 0;
            if (n == 28 || n == 32)
                schedule = procedures::dateTimeArg(a, n - 1);
            const QVariant requested = procedures::dateTimeArg(a, 8);
            const QString requestNum = QString::number(nextNumber(c, QStringLiteral("REQUEST"))).rightJustified(8, QLatin1Char('0'));
            c.execute(QStringLiteral(
                          "INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, PatientType, ItemID, Amount, "
                          "Quantity, Dosage, SectionID, RequestDate, RevenueID, DoctorID, UserID, Remarks, Description, StationID, "
                          "Stat, LineFlag, SpecimenID, TransplantID, DialysisID, AMPickUp, DoctorName, Portable, Reason, ReqDoctorText, "
                          "OnCall, toinclude, ScheduleDate, RecordStatus) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                      {requestNum, arg(a, 0), idNum, arg(a, 2), item, amount, quantity, text(a, 6), arg(a, 7),
                       requested, dept, arg(a, 10), arg(a, 12), text(a, 13), text(a, 14), arg(a, 15), arg(a, 16), arg(a, 17),
                       arg(a, 18), arg(a, 19), arg(a, 20), amPickUp, text(a, 22), portable, text(a, 24), text(a, 25),
                       text(a, 26), toInclude, schedule});
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, HospNum, RevenueID, ItemID, Description, Quantity, "
                                     "Amount, RequestNum, StationID, UserID, TransDate, RecordStatus) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                      {idNum, arg(a, 0), dept, item, text(a, 14), quantity, amount, requestNum, arg(a, 15), arg(a, 12), requested});
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurse_DepartmentCharging (UserID, IdNum, RevenueID, RequestNum) VALUES (?, ?, ?, ?)"),
                      {arg(a, 12), idNum, dept, requestNum});
            return oneRow({QStringLiteral("RequestNum")}, {requestNum});
        });

    // A row naming the patient's present room and station when he is no
    // longer in the room given. @Lock "S" or "U", inside a write's
    // transaction, holds the patient's row until it ends: for share ("S"),
    // or for the update the write will make of it ("U"), so that two such
    // writes queue instead of each waiting for the other. A room transfer
    // updates the row, so it waits for the write, and a transfer under way
    // is waited for and then seen. The row is locked by its key alone: a
    // condition on the room would be judged on the room as committed
    // before the transfer under way, and pass the row by unlocked.
    procedures::add(QStringLiteral("STATION..Nurse_CheckPatientRoom"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@HospNum"), QStringLiteral("@RoomID"), QStringLiteral("@Lock")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString idNum = arg(a, 0);
                        if (isVisitNumber(idNum))
                            return RecordSet();
                        const QString here = QStringLiteral("SELECT CASE WHEN ISNULL(RoomID, '') <> ? THEN 1 ELSE 0 END AS Moved "
                                                            "FROM PATIENT_DATA..tbPatient WHERE IdNum = ?");
                        const QString lock = arg(a, 3).toUpper();
                        const QVariantList values{arg(a, 2), idNum};
                        const RecordSet now = lock == QLatin1String("U") ? c.openLocked(here, values)
                            : lock == QLatin1String("S")                 ? c.openShared(here, values)
                                                                         : c.open(here, values);
                        if (now.Eof() || now.Fields(QStringLiteral("Moved")).toInt() == 0)
                            return RecordSet();
                        return c.open(QStringLiteral("SELECT P.RoomID, R.StationID FROM PATIENT_DATA..tbPatient P "
                                                     "LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                                                     "WHERE P.IdNum = ? AND ISNULL(P.RoomID, '') <> ?"),
                                      {idNum, arg(a, 2)});
                    });

    procedures::add(QStringLiteral("STATION..sp_Nurse_SaveStatRequest"),
                    {QStringLiteral("@ExamID"), QStringLiteral("@SpecimenID"), QStringLiteral("@SectionID"), QStringLiteral("@UserID"),
                     QStringLiteral("@Stat"), QStringLiteral("@StationID"), QStringLiteral("@RequestDate"), QStringLiteral("@IdNum"),
                     QStringLiteral("@RequestNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        c.execute(QStringLiteral("INSERT INTO STATION..tbNurse_StatRequest (ExamID, SpecimenID, SectionID, UserID, Stat, "
                                                 "StationID, RequestDate, IdNum, RequestNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                  {arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5), procedures::dateTimeArg(a, 6),
                                   arg(a, 7), arg(a, 8)});
                        return RecordSet();
                    });

    // Flag "": the request number of the user's latest staged laboratory row
    // of the visit. Flag "X": the reference number the request was charged under.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@UserID"), QStringLiteral("@RequestNum"), QStringLiteral("@Flag")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        if (arg(a, 3) == QLatin1String("X"))
                            return c.open(QStringLiteral("SELECT RequestNum, ReferenceNum FROM STATION..tbNurseCommunicationFile "
                                                         "WHERE RequestNum = ? AND IDNum = ?"),
                                          {arg(a, 2), arg(a, 0)});
                        return c.open(QStringLiteral("SELECT RequestNum, '' AS ReferenceNum FROM STATION..tbNurse_StatRequest "
                                                     "WHERE IdNum = ? AND UserID = ? ORDER BY LineID DESC LIMIT 1"),
                                      {arg(a, 0), arg(a, 1)});
                    });

    // Direct charging: the laboratory charges the staged laboratory rows of
    // the visit; the other departments the lines of their own code that the
    // user's save staged.
    procedures::add(QStringLiteral("LABORATORY..Lab_NurseCharging2"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString idNum = arg(a, 0);
                        const RecordSet users = c.open(QStringLiteral("SELECT DISTINCT UserID FROM STATION..tbNurse_StatRequest WHERE IdNum = ?"),
                                                       {idNum});
                        for (const auto& row : users.rows())
                            chargeStagedLines(c, idNum, row.at(0).toString(), QStringLiteral("LB"));
                        return RecordSet();
                    });
    for (const char* dept : {"XR", "US", "CT", "HS"}) {
        const QString code = QString::fromLatin1(dept);
        procedures::add(QStringLiteral("STATION..sp_Nurse_Save_%1Charging").arg(code), {QStringLiteral("@IdNum"), QStringLiteral("@UserID")},
                        [code](Connection& c, QVariantList& a) -> RecordSet {
                            chargeStagedLines(c, arg(a, 0), arg(a, 1), code);
                            return RecordSet();
                        });
    }

    // The staged laboratory rows of the visit and user, with their request numbers.
    procedures::add(QStringLiteral("STATION..sp_Nurse__GetLabStatRequest_RequestNumber"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@UserID"), QStringLiteral("@ReferenceNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT SectionID, Stat, ExamID, SpecimenID, RequestNum FROM STATION..tbNurse_StatRequest "
                                                     "WHERE IdNum = ? AND UserID = ? ORDER BY LineID"),
                                      {arg(a, 0), arg(a, 1)});
                    });

    procedures::add(QStringLiteral("LABORATORY..Lab_CleanUp_tbLabRequestForm"), {QStringLiteral("@UserID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        c.execute(QStringLiteral("DELETE FROM LABORATORY..tbLabRequestForm WHERE UserID = ?"), {arg(a, 0)});
                        return RecordSet();
                    });
    procedures::add(QStringLiteral("LABORATORY..Lab_SaveRequestForm"),
                    {QStringLiteral("@Source"), QStringLiteral("@ExamID"), QStringLiteral("@SpecimenID"), QStringLiteral("@UserID"),
                     QStringLiteral("@SectionID"), QStringLiteral("@EncodedBy"), QStringLiteral("@Stat"), QStringLiteral("@AccountNum"),
                     QStringLiteral("@RequestNum"), QStringLiteral("@DoctorID"), QStringLiteral("@RequestDate"), QStringLiteral("@PrintedBy")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The reprints pass the priority spelled out; the row keeps the flag.
                        QString stat = arg(a, 6);
                        if (stat.compare(QLatin1String("STAT"), Qt::CaseInsensitive) == 0)
                            stat = QStringLiteral("Y");
                        else if (stat.compare(QLatin1String("ROUTINE"), Qt::CaseInsensitive) == 0)
                            stat = QStringLiteral("N");
                        c.execute(QStringLiteral("INSERT INTO LABORATORY..tbLabRequestForm (Source, ExamID, SpecimenID, UserID, SectionID, "
                                                 "EncodedBy, Stat, AccountNum, RequestNum, DoctorID, RequestDate, PrintedBy) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                  {arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5), stat, arg(a, 7), arg(a, 8),
                                   arg(a, 9), procedures::dateTimeArg(a, 10), arg(a, 11)});
                        return RecordSet();
                    });

    // Revokes a pending request: its lines leave the pending list with the
    // revoking user, time and reason. A request that is no longer pending
    // is refused, so a late revoke never reports success. A request charged
    // at once leaves the patient's bill with it, in the revoke's own
    // transaction: a reversing line of its quantity and amount under the
    // reference it was charged under, as a revoked charge leaves a negative
    // line under its slip. A request that was never charged, or whose bill
    // line was already reversed, gains no line.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Revoke_Request"),
                    {QStringLiteral("@RequestNum"), QStringLiteral("@UserID"), QStringLiteral("@Remarks"), QStringLiteral("@StationID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString requestNum = arg(a, 0);
                        const int changed = c.execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R', "
                                                                     "RevokeBy = ?, RevokeDate = GETDATE(), RevokeReason = ? "
                                                                     "WHERE RequestNum = ? AND ISNULL(RecordStatus, '') = ''"),
                                                      {arg(a, 1), text(a, 2), requestNum});
                        if (changed == 0)
                            throw DbError(QStringLiteral("Request %1 is no longer pending.").arg(requestNum));
                        c.post(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'R' WHERE RequestNum = ? AND ISNULL(RecordStatus, '') = ''"),
                               {requestNum});
                        // The log book's status and the in-patient bill travel with the
                        // out-patient bill's statement: one round trip for the three.
                        for (const char* bill : {"BILLING..tbBillDailyBill", "BILLING..tbBillOPDailyOut"}) {
                            const QString reverse = QStringLiteral("INSERT INTO %1 (IDNum, RefNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID) "
                                                                   "SELECT F.IDNum, F.ReferenceNum, F.RevenueID, F.ItemID, -F.Quantity, -F.Amount, GETDATE(), ? "
                                                                   "FROM STATION..tbNurseCommunicationFile F "
                                                                   "WHERE F.RequestNum = ? AND F.RecordStatus = 'R' AND ISNULL(F.ReferenceNum, '') <> '' "
                                                                   "AND (SELECT SUM(B.Quantity) FROM %1 B WHERE B.IDNum = F.IDNum "
                                                                   "AND B.RefNum = F.ReferenceNum AND B.ItemID = F.ItemID) > 0")
                                                        .arg(QLatin1String(bill));
                            if (QLatin1String(bill).endsWith(QLatin1String("OPDailyOut")))
                                c.execute(reverse, {arg(a, 1), requestNum});
                            else
                                c.post(reverse, {arg(a, 1), requestNum});
                        }
                        return RecordSet();
                    });

    // Whether the account is on cash basis for another department: its flag
    // column of the admission's coverage row names the department's flag.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Check_OtherDept_If_CashBasis"), {QStringLiteral("@IdNum"), QStringLiteral("@RevenueID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const RecordSet dept = c.open(QStringLiteral("SELECT ItemName FROM STATION..tbNurseOtherDepartments WHERE RevenueID = ?"),
                                                      {arg(a, 1)});
                        const RecordSet cover = c.open(QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbPatientCashBasis "
                                                                      "WHERE IdNum = ? AND ISNULL(Status, '') <> 'R'"),
                                                       {arg(a, 0)});
                        if (dept.Eof())
                            return RecordSet();
                        return oneRow({QStringLiteral("CashBasis"), QStringLiteral("Department")},
                                      {cover.Eof() ? 0 : 1, dept.Fields(QStringLiteral("ItemName")).toString()});
                    });

    // The departments the operating room charges and assesses.
    // The clinical departments offered for an admission's clinical assessment:
    // every department the account is on cash basis for (all of them with the bypass flag).
    procedures::add(QStringLiteral("STATION..sp_Nurse_Get_Assess_ClinicalDeparment"), {QStringLiteral("@IdNum"), QStringLiteral("@Bypass")},
                    [](Connection& c, QVariantList&) -> RecordSet {
                        return c.open(QStringLiteral("SELECT RevenueID, ItemName FROM STATION..tbNurseOtherDepartments ORDER BY ItemName"));
                    });

    // The census and discharge lists read the live tables; nothing to prepare.
    procedures::add(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"), {QStringLiteral("@Date"), QStringLiteral("@StationID")},
                    [](Connection&, QVariantList&) { return RecordSet(); });
    procedures::add(QStringLiteral("STATION..Nurse_dischargeList"), {QStringLiteral("@StationID"), QStringLiteral("@Date")},
                    [](Connection&, QVariantList&) { return RecordSet(); });

    procedures::add(QStringLiteral("SCHEDULE..sp_Get_TransactionDate"), {}, [](Connection& c, QVariantList&) -> RecordSet {
        return c.open(QStringLiteral("SELECT GETDATE() AS Tdate"));
    });

    // A ward's request for an operation schedule: it waits, status "R", for
    // the operating room to confirm or revoke it. Its values in the order the
    // chart sends them; the NULLs between are kept for other requesters.
    procedures::add(
        QStringLiteral("SCHEDULE..sp_Save_RequestORSchedule"),
        {QStringLiteral("@ScheduleDate"), QStringLiteral("@Details"), QStringLiteral("@StartTime"), QStringLiteral("@IdNum"),
         QStringLiteral("@UserID"), QStringLiteral("@ProcedureCode"), QStringLiteral("@SurgeonCode"), QStringLiteral("@AnesthesiologistCode"),
         QStringLiteral("@HospNum"), QStringLiteral("@StationID"), QStringLiteral("@Remarks"), QStringLiteral("@ProcedureName")},
        [](Connection& c, QVariantList& a) -> RecordSet {
            const QVariant when = procedures::dateTimeArg(a, 0);
            if (when.isNull())
                throw DbError(QStringLiteral("sp_Save_RequestORSchedule: '%1' is not a date and time.").arg(text(a, 0)));
            const QString idNum = arg(a, 3), hospNum = arg(a, 8);
            const QString procedureName = a.size() > 25 ? text(a, 25) : QString();
            // The patient as he is when the request is made: name, ward room, sex and age.
            const RecordSet patient = c.open(QStringLiteral("SELECT ISNULL(M.LastName, '') || ', ' || ISNULL(M.FirstName, '') || ' ' || "
                                                            "ISNULL(M.MiddleName, '') AS Name, M.Sex, M.BirthDate, P.RoomID "
                                                            "FROM PATIENT_DATA..tbMaster M LEFT JOIN PATIENT_DATA..tbPatient P ON P.IdNum = ? "
                                                            "WHERE M.HospNum = ?"),
                                             {idNum, hospNum});
            auto field = [&patient](const char* name) { return patient.Eof() ? QVariant() : patient.Fields(QString::fromLatin1(name)).Value(); };
            QVariant age;
            const QDateTime born = field("BirthDate").toDateTime();
            if (born.isValid()) {
                const QDate today = Clock::today();
                age = QString::number(today.year() - born.date().year()
                                      - (today < QDate(today.year(), born.date().month(), born.date().day()) ? 1 : 0));
            }
            // Booking numbers come from the schedule's own counter, so requests and
            // bookings never share a number.
            const QString transNum = schedulerow::nextTransNum(c);
            auto orNull = [](const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); };
            c.execute(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, IdNum, HospNum, PatientName, Room, Sex, Age, "
                                     "ScheduleDate, StartTime, Description, ProcedureCode, ProcedureDesc, DoctorID1, DoctorID2, "
                                     "RequestingStation, RequestDate, RequestedBy, RecordStatus, TimeTag, RequestRef, Remarks) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE(), ?, 'R', ?, ?, ?)"),
                      {transNum, idNum, hospNum, field("Name").toString().trimmed(), field("RoomID"), field("Sex"), age, when, when,
                       text(a, 1), orNull(arg(a, 5)), procedureName, orNull(arg(a, 6)), orNull(arg(a, 7)), arg(a, 9), arg(a, 4),
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")), transNum, text(a, 10)});
            return RecordSet();
        });
}
