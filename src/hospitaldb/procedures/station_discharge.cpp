// STATION: the discharge order of an admission or visit (one per number) and
// the notice that a final order gives the operating room to clear.
#include "hospitaldb/visitnumber.h"
#include "hospitaldb/procedures/datetimearg.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"

namespace {

// The hospital number of an admission, or of a visit when no admission has
// that number.
QVariant hospNumOf(Connection& c, const QString& idNum)
{
    // The admission table is asked first, so a number present in both tables gives the admission's
    // hospital number. The visit table is read only when the first query finds nothing.
    RecordSet rs = c.open(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {idNum});
    if (rs.Eof())
        rs = c.open(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?"), {idNum});
    // A number found in neither table gives a typed null instead of an error, and the inserts that
    // use this result then bind NULL for HospNum.
    return rs.Eof() ? QVariant(QMetaType(QMetaType::QString)) : rs.Fields(QStringLiteral("HospNum"));
}

// Locks the admission's row (or the visit's) until the transaction ends.
// A patient's order is found, and on its first send inserted, by its number:
// two workstations sending the first order at once would both find none and
// both insert one. The row that always exists for the number is what they
// queue on, so the second finds the first one's order and updates it.
void lockAdmission(Connection& c, const QString& idNum)
{
    // The table name depends on the number and cannot be a bound parameter, so it is put into the
    // text, while the number itself stays bound. The returned row is dropped because only its lock
    // matters. The call has to run in the same transaction as the read and write it protects.
    c.openLocked(QStringLiteral("SELECT IdNum FROM %1 WHERE IdNum = ?").arg(registrationTable(idNum)), {idNum});
}

// "" and "NONE" both mean an order without operation.
bool withoutOperation(const QString& procedures)
{
    // The whole trimmed text has to be NONE, in upper or lower case: " none " counts as no
    // operation, while "NONE YET" is taken as a procedure.
    const QString p = procedures.trimmed();
    return p.isEmpty() || p.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0;
}

// The patient data a discharge sheet keeps with it, read from the admission
// (or, for a visit number, from the visit) when the sheet is first saved.
// The age is the patient's on the day of the save, as the chart shows it.
QVariantList sheetPatient(Connection& c, const QString& idNum, const QDate& today)
{
    // The ISNULL calls keep one missing name part from turning the whole concatenated name into
    // null, and TRIM drops the blank left by a missing middle name: last "A", first "B" and no
    // middle name give "A, B". When no doctor matches, the CASE gives null rather than a lone
    // comma. The left joins keep the admission's row even if its master, history or doctor row is
    // absent.
    RecordSet rs = c.open(
        QStringLiteral("SELECT M.CivilStatus, M.Sex, M.BirthDate, P.AdmDate, H.ADMDiagnosis,"
                       " CASE WHEN D.DoctorID IS NULL THEN NULL ELSE TRIM(ISNULL(D.LastName, '') || ', ' || ISNULL(D.FirstName, '')"
                       " || ' ' || ISNULL(D.MiddleName, '')) END AS Physician"
                       " FROM PATIENT_DATA..tbPatient P"
                       " LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum"
                       " LEFT JOIN PATIENT_DATA..tbPatientHistory H ON H.IDNum = P.IdNum"
                       " LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = P.AttendingDr1"
                       " WHERE P.IdNum = ?"),
        {idNum});
    // The visit query returns the same column names as the admission query, with Diagnosis1
    // renamed to ADMDiagnosis, so the code below reads either recordset without knowing which one
    // it got.
    if (rs.Eof())
        rs = c.open(QStringLiteral("SELECT M.CivilStatus, M.Sex, M.BirthDate, O.AdmDate, H.Diagnosis1 AS ADMDiagnosis,"
                                   " CASE WHEN D.DoctorID IS NULL THEN NULL ELSE TRIM(ISNULL(D.LastName, '') || ', ' ||"
                                   " ISNULL(D.FirstName, '') || ' ' || ISNULL(D.MiddleName, '')) END AS Physician"
                                   " FROM PATIENT_DATA..tbOutPatient O"
                                   " LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum"
                                   " LEFT JOIN PATIENT_DATA..tbOutpatientHistory H ON H.IDNum = O.IdNum"
                                   " LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = O.DoctorID2"
                                   " WHERE O.IdNum = ?"),
                    {idNum});
    // Five nulls keep the list at its fixed length. The insert of a new sheet counts on five
    // leading values, and the update reads the age at index 2, so a shorter list would break both.
    if (rs.Eof())
        return {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    // The age starts as null and stays so without a valid birth date. On a later save that null
    // makes the update keep the age already stored.
    QVariant age = QVariant(QMetaType(QMetaType::QString));
    const QDate born = rs.Fields(QStringLiteral("BirthDate")).toDateTime().date();
    if (born.isValid() && today.isValid()) {
        // The difference in years is one too high until this year's birthday is reached. Born 15
        // August 2000 and saved on 10 March 2024: 24 at first, but the 24th birthday is still
        // ahead, so the age is 23. For a birth on 29 February, addYears gives 28 February in a
        // common year, so the birthday counts from that day.
        int years = today.year() - born.year();
        if (today < born.addYears(years))
            --years;
        // A birth date later than today would give a negative count; it is stored as "0".
        age = QString::number(qMax(0, years));
    }
    // The order is fixed by position: it must match CivilStatus, Sex, Age, Physician and
    // FinalDiagnosis, the first five columns of the sheet's insert. The admission diagnosis
    // therefore becomes the starting FinalDiagnosis of a new sheet.
    return {QVariant(rs.Fields(QStringLiteral("CivilStatus"))), QVariant(rs.Fields(QStringLiteral("Sex"))), age,
            QVariant(rs.Fields(QStringLiteral("Physician"))), QVariant(rs.Fields(QStringLiteral("ADMDiagnosis")))};
}

} // namespace

// The order and the operating room's notice are separate rows in separate tables, linked by IdNum.
// Nurse_SendDcrNotice writes the order and, when it is final, the notice;
// spOR_ClearPatientForDischarge later closes the notice without touching the order. The status
// that Billing's processing leaves on the order is read by Nurse_CheckDischargeNotice and blocks
// further sends. The instruction sheet and the home care plan are stored apart and depend on
// neither.
REGISTER_PROCEDURES(station_discharge)
{
    // The order of one admission or visit; no row when there is none.
    procedures::add(QStringLiteral("STATION..Nurse_CheckDcrNotice"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // Should a number have several orders, the highest NoticeID wins, the same
                        // choice Nurse_SendDcrNotice makes when it looks for the order to update.
                        return c.open(QStringLiteral(
                                          "SELECT RecordStatus, OrderedDate, BillUpTo, OperationDate, Procedures, MedicalFees,"
                                          " Remarks, FinalDiagnosis, NoticeDate AS Noticedate, PatientName, PatientType"
                                          " FROM STATION..tbNurseDischargeNotice WHERE IdNum = ?"
                                          " ORDER BY NoticeID DESC LIMIT 1"),
                                      {procedures::text(a, 0).trimmed()});
                    });

    // Saves ("S") or sends ("F") the order. The plain order passes thirteen
    // values; the case-rate order adds a fourteenth (always Null) and the
    // notice option (0 or 1). A final order gives the operating room a
    // notice to clear, unless one is already waiting.
    procedures::add(
        QStringLiteral("STATION..Nurse_SendDcrNotice"),
        {QStringLiteral("@IdNum"), QStringLiteral("@UserID"), QStringLiteral("@TransDate"), QStringLiteral("@OrderedDate"),
         QStringLiteral("@BillUpTo"), QStringLiteral("@OperationDate"), QStringLiteral("@FinalDiagnosis"),
         QStringLiteral("@Procedures"), QStringLiteral("@MedicalFees"), QStringLiteral("@Remarks"),
         QStringLiteral("@RecordStatus"), QStringLiteral("@PatientName"), QStringLiteral("@PatientType"),
         QStringLiteral("@Reserved"), QStringLiteral("@NoticeOption")},
        [](Connection& c, QVariantList& a) -> RecordSet {
            // The trimmed number is used for the lock, the lookup and the stored row alike, so
            // stray blanks cannot lead to a second order for the same admission.
            const QString idNum = procedures::text(a, 0).trimmed();
            if (idNum.isEmpty())
                throw DbError(QStringLiteral("Nurse_SendDcrNotice: the admission number is missing."));
            // The status is normalised before the check, so "f " is accepted and stored as "F".
            // Any other value stops the call before a row is locked or written.
            const QString status = procedures::text(a, 10).trimmed().toUpper();
            if (status != QLatin1String("S") && status != QLatin1String("F"))
                throw DbError(QStringLiteral("Nurse_SendDcrNotice: the status must be S or F, not '%1'.").arg(status));
            // The lock has to come before the order is looked up. Taken after it, two first sends
            // could both find no order and both insert one.
            lockAdmission(c, idNum);
            const RecordSet current = c.open(QStringLiteral("SELECT NoticeID, RecordStatus FROM STATION..tbNurseDischargeNotice"
                                                            " WHERE IdNum = ? ORDER BY NoticeID DESC LIMIT 1"),
                                             {idNum});
            // Without an order this is an empty string, which passes the check below like an order
            // that Billing has not processed.
            const QString was = current.Eof() ? QString() : current.Fields(QStringLiteral("RecordStatus")).toString().trimmed();
            // Only P and Y close the order to changes. One that is already final but not yet
            // processed can still be sent again, and its row is then updated.
            if (was == QLatin1String("P") || was == QLatin1String("Y"))
                throw DbError(QStringLiteral("The discharge order of %1 has already been processed by Billing.").arg(idNum));

            // The caller's time serves both as the order's NoticeDate and as the date of the
            // operating room's notice, so the two agree after a final send.
            const QVariant sent = procedures::dateTimeArg(a, 2);
            const QString procedureText = procedures::text(a, 7);
            // An order without operation stores no operation date even if the caller passed one:
            // Procedures "None" with a date in the sixth value gives NULL.
            const QVariant operation = withoutOperation(procedureText) ? QVariant(QMetaType(QMetaType::QDateTime))
                                                                       : procedures::dateTimeArg(a, 5);
            // The notice option is the fifteenth value, at index 14. When it is null the order
            // stores 0.
            const QVariant option = procedures::arg(a, 14).isNull() ? QVariant(0) : QVariant(procedures::arg(a, 14).toInt());
            // These thirteen values fill the first thirteen placeholders of both the insert and
            // the update, so the list and the two column lists must change together. The order is
            // that of the columns, not of the arguments: Procedures (7) comes before
            // FinalDiagnosis (6). NoticeDate is set only for a final order; saving with "S" writes
            // null there, also over an earlier date.
            const QVariantList values{procedures::text(a, 1).trimmed(),
                                      status == QLatin1String("F") ? sent : QVariant(QMetaType(QMetaType::QDateTime)),
                                      status,
                                      procedures::text(a, 11).trimmed(),
                                      procedures::text(a, 12).trimmed(),
                                      procedures::dateTimeArg(a, 3),
                                      procedures::dateTimeArg(a, 4),
                                      operation,
                                      procedureText,
                                      procedures::text(a, 6),
                                      procedures::text(a, 8),
                                      procedures::text(a, 9),
                                      option};
            if (current.Eof()) {
                // Two more values, the admission number and its hospital number, complete the
                // fifteen placeholders.
                c.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (NoticeBy, NoticeDate, RecordStatus,"
                                         " PatientName, PatientType, OrderedDate, BillUpTo, OperationDate, Procedures,"
                                         " FinalDiagnosis, MedicalFees, Remarks, NoticeOption, IdNum, HospNum)"
                                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          values + QVariantList{idNum, hospNumOf(c, idNum)});
            } else {
                // The row is addressed by the NoticeID read under the lock, and its IdNum and
                // HospNum stay as first stored. Clearing the three revoke columns makes a revoked
                // order current again, without the old reason.
                c.execute(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET NoticeBy = ?, NoticeDate = ?,"
                                         " RecordStatus = ?, PatientName = ?, PatientType = ?, OrderedDate = ?, BillUpTo = ?,"
                                         " OperationDate = ?, Procedures = ?, FinalDiagnosis = ?, MedicalFees = ?, Remarks = ?,"
                                         " NoticeOption = ?, RevokedBy = NULL, RevokedDate = NULL, RevokeReason = NULL"
                                         " WHERE NoticeID = ?"),
                          values + QVariantList{current.Fields(QStringLiteral("NoticeID"))});
            }
            // A second final send while a notice is waiting adds nothing; after that notice has
            // been cleared, a new final send creates another one. The lock taken above also covers
            // this check, so two simultaneous sends cannot both find no waiting notice and insert
            // two.
            if (status == QLatin1String("F")
                && c.open(QStringLiteral("SELECT 1 FROM STATION..tbORDischargeNotice WHERE IdNum = ? AND ClearedDate IS NULL"),
                          {idNum})
                       .Eof())
                c.execute(QStringLiteral("INSERT INTO STATION..tbORDischargeNotice (IdNum, HospNum, PatientName, NoticeType,"
                                         " NoticeDate, NoticeBy) VALUES (?, ?, ?, 'FINAL', ?, ?)"),
                          {idNum, hospNumOf(c, idNum), procedures::text(a, 11).trimmed(), sent, procedures::text(a, 1).trimmed()});
            return RecordSet();
        });

    // The operating room's discharge notices: those waiting for clearing and
    // those cleared in the last two days, the oldest notice first.
    procedures::add(QStringLiteral("STATION..spOR_LoadDischargeNotice"), {}, [](Connection& c, QVariantList&) -> RecordSet {
        // A waiting notice is listed however old it is; the time limit applies only to cleared
        // ones and is counted back from the present moment, not from midnight. RoomID is the
        // admission's room, the text OPD for a visit, and null when the number is in neither
        // table. A null ClearDate tells the waiting rows from the cleared ones.
        return c.open(QStringLiteral(
                          "SELECT N.PatientName, CASE WHEN P.IdNum IS NOT NULL THEN P.RoomID WHEN O.IdNum IS NOT NULL THEN 'OPD' END"
                          " AS RoomID, N.IdNum, N.NoticeBy AS DischargeNurse, N.NoticeDate AS Noticedate, N.ClearedDate AS ClearDate"
                          " FROM STATION..tbORDischargeNotice N"
                          " LEFT JOIN PATIENT_DATA..tbPatient P ON P.IdNum = N.IdNum"
                          " LEFT JOIN PATIENT_DATA..tbOutPatient O ON O.IdNum = N.IdNum"
                          " WHERE N.ClearedDate IS NULL OR N.ClearedDate >= ?"
                          " ORDER BY N.NoticeDate, N.NoticeID"),
                      {Clock::now().addDays(-2)});
    });

    // One notice with its patient, its order and its clearing: the notice
    // still waiting when there is one, else the latest.
    procedures::add(
        QStringLiteral("STATION..spOR_LoadDischargeNoticePatient"), {QStringLiteral("@IdNum")},
        [](Connection& c, QVariantList& a) -> RecordSet {
            // The first sort key puts a waiting notice (0) before cleared ones (1), so with notice
            // 5 waiting and notice 8 cleared, 5 is returned. The last key picks the newest order
            // if the join finds several. Admission values take precedence over visit values for
            // the date, the room and the doctor. The doctor's name is an empty text when no doctor
            // matches, whereas the discharge sheet gets null.
            return c.open(
                QStringLiteral(
                    "SELECT M.LastName, M.FirstName, M.MiddleName, N.HospNum, N.IdNum, ISNULL(P.AdmDate, O.AdmDate) AS AdmDate,"
                    " CASE WHEN P.IdNum IS NOT NULL THEN P.RoomID WHEN O.IdNum IS NOT NULL THEN 'OPD' END AS RoomID,"
                    " CASE WHEN D.DoctorID IS NULL THEN '' ELSE TRIM(ISNULL(D.LastName, '') || ', ' || ISNULL(D.FirstName, '') || ' '"
                    " || ISNULL(D.MiddleName, '')) END AS Doctor,"
                    " N.NoticeDate AS Noticedate, DN.OrderedDate, N.NoticeBy AS DischargeNurse, DN.Remarks,"
                    " N.ClearedBy AS UserID, N.ClearedDate AS ClearDate, N.ClearRemarks"
                    " FROM STATION..tbORDischargeNotice N"
                    " LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = N.HospNum"
                    " LEFT JOIN PATIENT_DATA..tbPatient P ON P.IdNum = N.IdNum"
                    " LEFT JOIN PATIENT_DATA..tbOutPatient O ON O.IdNum = N.IdNum"
                    " LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = ISNULL(P.AttendingDr1, O.DoctorID1)"
                    " LEFT JOIN STATION..tbNurseDischargeNotice DN ON DN.IdNum = N.IdNum"
                    " WHERE N.IdNum = ?"
                    " ORDER BY CASE WHEN N.ClearedDate IS NULL THEN 0 ELSE 1 END, N.NoticeID DESC, DN.NoticeID DESC LIMIT 1"),
                {procedures::text(a, 0).trimmed()});
        });

    // The operating room clears the waiting notice of an admission.
    procedures::add(QStringLiteral("STATION..spOR_ClearPatientForDischarge"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@UserID"), QStringLiteral("@Remarks")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString idNum = procedures::text(a, 0).trimmed();
                        if (idNum.isEmpty())
                            throw DbError(QStringLiteral("spOR_ClearPatientForDischarge: the admission number is missing."));
                        // The condition on ClearedDate leaves notices cleared earlier untouched,
                        // with their own user and remarks.
                        const int cleared = c.execute(QStringLiteral("UPDATE STATION..tbORDischargeNotice SET ClearedDate = GETDATE(),"
                                                                     " ClearedBy = ?, ClearRemarks = ?"
                                                                     " WHERE IdNum = ? AND ClearedDate IS NULL"),
                                                      {procedures::text(a, 1).trimmed(), procedures::text(a, 2), idNum});
                        // The number of changed rows replaces a separate lookup. If two users
                        // clear the same notice, the second update matches no row and ends in this
                        // error instead of overwriting the first user's name.
                        if (cleared == 0)
                            throw DbError(QStringLiteral("%1 has no discharge notice waiting to be cleared.").arg(idNum));
                        return RecordSet();
                    });

    // The Billing state of an admission's discharge order, for the discharge.
    procedures::add(QStringLiteral("STATION..Nurse_CheckDischargeNotice"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // NoticeDate is null while the order has only been saved, since a date is
                        // written only by a final send. No row means that no order exists.
                        return c.open(QStringLiteral("SELECT RecordStatus, NoticeDate FROM STATION..tbNurseDischargeNotice"
                                                     " WHERE IdNum = ? ORDER BY NoticeID DESC LIMIT 1"),
                                      {procedures::text(a, 0).trimmed()});
                    });

    // The requests of an admission that no department has processed yet.
    procedures::add(QStringLiteral("STATION..List_PendingRequest"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // NULL and an empty RecordStatus both count as unprocessed; any other
                        // value takes the request off the list. LineID orders requests made at the
                        // same time.
                        return c.open(QStringLiteral("SELECT RequestNum, Description, RevenueID, RequestDate"
                                                     " FROM STATION..tbNurseCommunicationFile"
                                                     " WHERE IDNum = ? AND ISNULL(RecordStatus, '') = ''"
                                                     " ORDER BY RequestDate, LineID"),
                                      {procedures::text(a, 0).trimmed()});
                    });

    // The discharge instructions and medications of an admission.
    procedures::add(QStringLiteral("STATION..sp_ER_Get_DischargeInstructions_MedicationsSheet"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // TransNum is returned so that the caller can pass it back when saving: it
                        // is what makes the next save an update rather than a new sheet.
                        return c.open(QStringLiteral("SELECT CivilStatus, Sex, Age, Physician, FinalDiagnosis, Instructions, Medications,"
                                                     " CheckUpTo, CheckUpInOn, TransNum, Diet FROM STATION..tbNurseDischargeInstructions"
                                                     " WHERE IdNum = ? ORDER BY TransNum DESC LIMIT 1"),
                                      {procedures::text(a, 0).trimmed()});
                    });

    // Saves the sheet: the first save (TransNum 0) creates it with the
    // admission's patient data, a later one replaces its texts. The sheet
    // with the medication grid passes the diet as a tenth value; without it
    // the stored diet stays as it is.
    procedures::add(
        QStringLiteral("STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet"),
        {QStringLiteral("@IdNum"), QStringLiteral("@Instructions"), QStringLiteral("@Medications"), QStringLiteral("@EncodedBy"),
         QStringLiteral("@UpdatedBy"), QStringLiteral("@CheckUpTo"), QStringLiteral("@CheckUpInOn"), QStringLiteral("@Changed"),
         QStringLiteral("@TransNum"), QStringLiteral("@Diet")},
        [](Connection& c, QVariantList& a) -> RecordSet {
            const QString idNum = procedures::text(a, 0).trimmed();
            if (idNum.isEmpty())
                throw DbError(QStringLiteral("The discharge sheet has no admission number."));
            // A null or non-numeric TransNum converts to 0 and is therefore treated as a first
            // save.
            const int transNum = procedures::arg(a, 8).toInt();
            // The four texts stand in the order shared by both statements: after the five patient
            // values in the insert, and first in the update.
            const QVariantList texts{procedures::text(a, 1).trimmed(), procedures::text(a, 2).trimmed(),
                                     procedures::text(a, 5).trimmed(), procedures::text(a, 6).trimmed()};
            // The updating user is written only by a later save; the first save records @EncodedBy
            // instead.
            const QVariant user = procedures::text(a, 4).trimmed();
            // The database's time is read once, so the stored save date and the day the age is
            // worked out for cannot fall on different days around midnight.
            const QVariant now = c.scalar(QStringLiteral("SELECT GETDATE()"));
            // Whether a diet was passed is judged by the number of arguments, not by the value: an
            // empty tenth value clears the stored diet, a missing one leaves it alone.
            const bool withDiet = a.size() > 9;
            const QVariant diet = procedures::text(a, 9);
            if (transNum == 0) {
                // Five patient values, four texts and four closing values fill the thirteen
                // placeholders. The statement names no TransNum, so the number comes from the
                // table itself. Without a diet argument the new row gets NULL.
                c.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeInstructions (CivilStatus, Sex, Age, Physician,"
                                         " FinalDiagnosis, Instructions, Medications, CheckUpTo, CheckUpInOn, IdNum, EncodedBy,"
                                         " EncodedDate, Diet) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          sheetPatient(c, idNum, vb::CDate(now).date()) + texts
                              + QVariantList{idNum, procedures::text(a, 3).trimmed(), now,
                                             withDiet ? diet : QVariant(QMetaType(QMetaType::QString))});
                return RecordSet();
            }
            // A sheet saved again shows the age of the day it is saved.
            const QVariant age = sheetPatient(c, idNum, vb::CDate(now).date()).at(2);
            // Of the patient data only the age is refreshed, and ISNULL keeps the stored age when
            // none could be worked out. Civil status, sex, physician and diagnosis stay as they
            // were at the first save. Matching on both TransNum and IdNum prevents a sheet number
            // from changing another admission's sheet.
            const int changed =
                withDiet ? c.execute(QStringLiteral("UPDATE STATION..tbNurseDischargeInstructions SET Instructions = ?,"
                                                    " Medications = ?, CheckUpTo = ?, CheckUpInOn = ?, UpdatedBy = ?,"
                                                    " UpdatedDate = ?, Age = ISNULL(?, Age), Diet = ? WHERE TransNum = ? AND IdNum = ?"),
                                     texts + QVariantList{user, now, age, diet, transNum, idNum})
                         : c.execute(QStringLiteral("UPDATE STATION..tbNurseDischargeInstructions SET Instructions = ?,"
                                                    " Medications = ?, CheckUpTo = ?, CheckUpInOn = ?, UpdatedBy = ?,"
                                                    " UpdatedDate = ?, Age = ISNULL(?, Age) WHERE TransNum = ? AND IdNum = ?"),
                                     texts + QVariantList{user, now, age, transNum, idNum});
            // No changed row means the number and the admission do not belong together or the
            // sheet is gone; the error keeps the user from believing the texts were stored.
            if (changed == 0)
                throw DbError(QStringLiteral("The discharge sheet %1 of %2 was not found.").arg(transNum).arg(idNum));
            return RecordSet();
        });

    // The home care plan of an admission, with its template's description.
    procedures::add(QStringLiteral("STATION..NurseHomeCarePlan_Retrieve"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The left join returns a plan even when its DescriptionID matches no
                        // template; Description is then null.
                        return c.open(QStringLiteral("SELECT H.ActivityLevel AS Activitylevel, H.DietInstruction AS dietinstruction,"
                                                     " H.Consideration AS consideration, H.WhatToObserve AS whattoobserve,"
                                                     " H.Treatment AS treatment, H.ReceivedBy AS receivedby,"
                                                     " H.GuardianName AS guardianname, H.DischargeNurse, H.DocDate AS docdate,"
                                                     " H.ReceivedDate AS receiveddate, H.DescriptionID AS descriptionid,"
                                                     " T.Description, H.DocName, H.PlanDate"
                                                     " FROM STATION..tbNurseHomeCarePlan H"
                                                     " LEFT JOIN STATION..tbHCPInterpretation T ON T.Code = H.DescriptionID"
                                                     " WHERE H.IdNum = ? ORDER BY H.PlanID DESC LIMIT 1"),
                                      {procedures::text(a, 0).trimmed()});
                    });

    // Saves the home care plan of an admission, replacing the one it had.
    procedures::add(
        QStringLiteral("STATION..Save_Nurse_HomeCarePlan"),
        {QStringLiteral("@IdNum"), QStringLiteral("@PatientName"), QStringLiteral("@Age"), QStringLiteral("@PlanDate"),
         QStringLiteral("@ActivityLevel"), QStringLiteral("@DietInstruction"), QStringLiteral("@Treatment"),
         QStringLiteral("@WhatToObserve"), QStringLiteral("@Consideration"), QStringLiteral("@DescriptionID"),
         QStringLiteral("@DocName"), QStringLiteral("@DocDate"), QStringLiteral("@ReceivedBy"), QStringLiteral("@ReceivedDate"),
         QStringLiteral("@GuardianName"), QStringLiteral("@DischargeNurse"), QStringLiteral("@UserID")},
        [](Connection& c, QVariantList& a) -> RecordSet {
            const QString idNum = procedures::text(a, 0).trimmed();
            // This check must precede the delete, so that a call without a number ends before any
            // plan is removed.
            if (idNum.isEmpty())
                throw DbError(QStringLiteral("The home care plan has no admission number."));
            // Delete and insert belong in one transaction: if the insert failed after the delete
            // had been committed, the admission would be left without a plan. Nothing of the old
            // row is carried over, so the caller has to pass the complete plan each time, not just
            // the changed texts.
            c.execute(QStringLiteral("DELETE FROM STATION..tbNurseHomeCarePlan WHERE IdNum = ?"), {idNum});
            // The seventeen arguments are bound in their own order, 0 to 16, which is also the
            // column order; SavedDate, the eighteenth column, comes from the database.
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseHomeCarePlan (IdNum, PatientName, Age, PlanDate, ActivityLevel,"
                                     " DietInstruction, Treatment, WhatToObserve, Consideration, DescriptionID, DocName, DocDate,"
                                     " ReceivedBy, ReceivedDate, GuardianName, DischargeNurse, UserID, SavedDate)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE())"),
                      {idNum, procedures::text(a, 1).trimmed(), procedures::text(a, 2).trimmed(), procedures::dateTimeArg(a, 3),
                       procedures::text(a, 4), procedures::text(a, 5), procedures::text(a, 6), procedures::text(a, 7).trimmed(),
                       procedures::text(a, 8), procedures::text(a, 9).trimmed(), procedures::text(a, 10),
                       procedures::dateTimeArg(a, 11), procedures::text(a, 12), procedures::dateTimeArg(a, 13),
                       procedures::text(a, 14), procedures::text(a, 15), procedures::text(a, 16).trimmed()});
            return RecordSet();
        });
}
