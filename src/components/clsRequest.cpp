/*
 * Reads an admission's requests and vital signs and a patient's confinements, each as a record set
 * from one statement on db(). The request lists share requestRows(), which fixes the columns, the
 * join and the order while its callers supply the filter and any extra columns. GetRequests()
 * returns one list by kind; GetRequestLists() reads the rows once and deals them into three lists
 * in memory. The two must agree on filters and column order, so a change to the shared columns or
 * to a kind's condition has to be followed through both.
 */
#include "components/clsRequest.h"
#include "platform/db/connection.h"

RecordSet clsRequest::GetRequests(const QString& connectionString, const QString& idNum, const QString& kind)
{
    Q_UNUSED(connectionString); // every list runs on the program's one connection
    const QString k = kind.trimmed();
    if (k == QLatin1String("4"))
        return VitalSigns(idNum);
    // Kinds "1" processed, "2" pending, "3" with results: the same eleven
    // fields in the same order; the pending list adds the request number.
    QString where;
    // A null status counts as empty, hence pending. Kind "3" is kind "1" narrowed to rows with a
    // result date, and an unknown kind returns an empty record set without a query.
    if (k == QLatin1String("1"))
        where = QStringLiteral("ISNULL(F.RecordStatus, '') = 'X'");
    else if (k == QLatin1String("2"))
        where = QStringLiteral("ISNULL(F.RecordStatus, '') = ''");
    else if (k == QLatin1String("3"))
        where = QStringLiteral("ISNULL(F.RecordStatus, '') = 'X' AND F.ResultDate IS NOT NULL");
    else
        return {};
    return requestRows(idNum, where, k == QLatin1String("2") ? QStringLiteral(", F.RequestNum AS \"Request No.\"") : QString());
}

RecordSet clsRequest::requestRows(const QString& idNum, const QString& where, const QString& extraColumns)
{
    // `where` and `extraColumns` become part of the SQL text, so pass only fixed fragments; the
    // admission number is bound. The filter follows an AND, so one containing OR needs its own
    // parentheses, or requests of other admissions would match. A requester without an employee
    // row is shown by the raw UserID. LineID settles the order of requests made at the same
    // moment.
    return db().open(QStringLiteral(
                         "SELECT F.Description AS \"ITEM DESCRIPTION\", F.Quantity AS Qty, F.RevenueID AS DEPT, "
                         "F.RequestDate AS \"Request Date/Time\", F.ItemID AS Code, "
                         "CASE WHEN U.EmployeeID IS NULL THEN F.UserID ELSE ISNULL(U.LastName, '') || ', ' || ISNULL(U.FirstName, '') END "
                         "AS \"REQUESTED BY\", F.ProcessDate AS \"PROCESS DATE/TIME\", F.ProcessBy AS \"PROCESSED BY\", "
                         "F.ResultDate AS \"RESULT DATE/TIME\", F.ResultBy AS \"RESULT BY\", F.Remarks%1 "
                         "FROM STATION..tbNurseCommunicationFile F "
                         "LEFT JOIN PASSWORD..tbpasswordmain U ON U.EmployeeID = F.UserID "
                         "WHERE F.IDNum = ? AND %2 ORDER BY F.RequestDate DESC, F.LineID DESC")
                         .arg(extraColumns, where),
                     {idNum.trimmed()});
}

clsRequest::Lists clsRequest::GetRequestLists(const QString& idNum)
{
    // Every request of the three lists, with the request number and which
    // list it belongs to (1 processed, 2 pending) as two more columns; the
    // rows are then dealt out in their order, each list with its own columns.
    const RecordSet rs = requestRows(idNum, QStringLiteral("(ISNULL(F.RecordStatus, '') = 'X' OR ISNULL(F.RecordStatus, '') = '')"),
                                     QStringLiteral(", F.RequestNum AS \"Request No.\", "
                                                    "CASE WHEN ISNULL(F.RecordStatus, '') = '' THEN 2 ELSE 1 END AS ListKind"));
    // The statement returns thirteen fields: the eleven shared ones, the request number at index
    // 11 and ListKind at index 12. So `written` is 13 - 2 = 11, which holds only while exactly two
    // extra columns are asked for.
    const int written = rs.FieldCount() - 2; // the columns of kinds "1" and "3"
    const int resultDate = int(rs.FieldNames().indexOf(QStringLiteral("RESULT DATE/TIME")));
    QVector<QVector<QVariant>> processed, pending, results;
    for (int r = 0; r < rs.RecordCount(); ++r) {
        QVector<QVariant> row;
        // Copies indexes 0 to 11, request number included, and leaves ListKind out.
        for (int c = 0; c < written + 1; ++c)
            row << rs.value(r, c);
        if (rs.value(r, written + 1).toInt() == 2) {
            pending << row;
            continue;
        }
        // Drops the request number, so the row matches the eleven names given to the processed and
        // result lists.
        row.removeLast();
        processed << row;
        // A processed request with a result date goes into both lists, just as kinds "1" and "3"
        // overlap.
        if (!rs.value(r, resultDate).isNull())
            results << row;
    }
    const QStringList names = rs.FieldNames().mid(0, written);
    // The pending list takes its twelfth name, "Request No.", from index 11 of the statement's own
    // fields.
    return {RecordSet(names, processed), RecordSet(names + QStringList{rs.FieldNames().at(written)}, pending), RecordSet(names, results)};
}

// An entry whose NInitial matches no employee shows that value itself as Encoder. TransNum keeps
// entries with the same date and time in a fixed order.
RecordSet clsRequest::VitalSigns(const QString& idNum)
{
    return db().open(QStringLiteral(
                         "SELECT v.TRANSDATE AS \"Date / Time\", v.BP AS \"BLOOD PRESSURE\", v.TEMPERATURE AS Temperature, "
                         "v.RESPRATE AS \"RESPIRATORY RATE\", v.PULSERATE AS \"Pulse RATE\", v.O2Sat AS \"Oxygen Saturation\", "
                         "CASE WHEN p.EmployeeID IS NULL THEN v.NInitial "
                         "ELSE ISNULL(p.LastName, '') || ', ' || ISNULL(p.FirstName, '') END AS Encoder, "
                         "v.ProcItemID AS ItemID, v.Protocol, v.Remarks, v.Remarks2, v.ScheduleTime, v.TransNum "
                         "FROM STATION..TBNURSEVITALSIGNS v "
                         "LEFT JOIN PASSWORD..tbpasswordmain p ON p.EmployeeID = v.NInitial "
                         "WHERE v.IDNUM = ? ORDER BY v.TRANSDATE, v.TransNum"),
                     {idNum});
}

RecordSet clsConfinement::GetConfinementPeriod(const QString& connectionString, const QString& hospNum,
                                               const QDateTime& admissionDate)
{
    Q_UNUSED(connectionString);
    Q_UNUSED(admissionDate);
    // The first SELECT names the columns, so the second must give the same five in the same order.
    // ORDER BY uses positions: 5 is the admission date, 1 the admission number for ties. ISNULL
    // keeps visits with no status, because a null compared with 'R' would drop them. The hospital
    // number is bound twice, once for each half.
    return db().open(QStringLiteral(
                         "SELECT IdNum AS \"Admision No.\", AdmDate AS \"Admision Date/Time\", "
                         "DcrDate AS \"Discharged Date/Time\", RoomID AS Room, AdmDate AS SortDate "
                         "FROM PATIENT_DATA..tbPatient WHERE HospNum = ? "
                         "UNION ALL "
                         "SELECT IdNum, AdmDate, DcrDate, 'ER/OPD', AdmDate "
                         "FROM PATIENT_DATA..tbOutPatient WHERE HospNum = ? AND ISNULL(RecordStatus, '') <> 'R' "
                         "ORDER BY 5 DESC, 1 DESC"),
                     {hospNum.trimmed(), hospNum.trimmed()});
}
