// The operation record: its save and read-back, the patient's operations as
// the operations index lists them, the sponge count sheet, and the
// cardiovascular cases with their staff.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "hospitaldb/procedures/datetimearg.h"
#include "hospitaldb/procedures/recordargs.h"

#include <QDateTime>

using procedures::dateTimeArg;
using procedures::text;

namespace {

using recordargs::ORDiagnosis;

// A saved column's value: a date-time column takes a date-time value, the
// others their text.
QVariant savedValue(const QVariant& v, bool dateTime)
{
    // text and dateTimeArg read an argument list by position, so the single value is wrapped in a
    // one-element list and read at index 0.
    const QVariantList one{v};
    return dateTime ? dateTimeArg(one, 0) : text(one, 0);
}

// A doctor as the record shows him: "LASTNAME, FIRSTNAME".
QString doctorName(const QString& alias, const QString& code)
{
    // The arguments arrive alias first but are substituted code first: "Surgeon1", "SurgeonID1"
    // gives "WHERE d.DoctorID = m.SurgeonID1) AS Surgeon1". The outer query must therefore name
    // its table m. Each part of the name is coalesced because joining text with Null gives Null,
    // which would lose the whole name. A code that matches no doctor gives a Null name and leaves
    // the record's row in place.
    return QStringLiteral("(SELECT TRIM(COALESCE(d.LastName, '')) || ', ' || TRIM(COALESCE(d.FirstName, '')) "
                          "FROM BUILD_FILE..tbCoDoctor d WHERE d.DoctorID = m.%1) AS %2")
        .arg(code, alias);
}

// A member of the operating-room staff as the staff picker lists him.
QString staffName(const QString& alias, const QString& code)
{
    // Works like doctorName, with the same need for an outer table named m, but looks the code up
    // as an EmployeeID and adds the middle name.
    return QStringLiteral("(SELECT TRIM(COALESCE(p.LastName, '')) || ', ' || TRIM(COALESCE(p.FirstName, '')) || ' ' || "
                          "TRIM(COALESCE(p.MiddleName, '')) FROM PASSWORD..tbpasswordmain p WHERE p.EmployeeID = m.%1) AS %2")
        .arg(code, alias);
}

// Builds the select without a condition; it ends in a space after the table alias m so that the
// caller can append its WHERE directly. The names come from subqueries, not joins, so an empty or
// unknown code leaves its name Null and does not drop the record.
QString recordSelect()
{
    // The aliases must differ from the columns that m.* already brings. That is why the names for
    // the codes in Anesth1, Anesth2 and Nurse3 are called Anesth1Name, Anesth2Name and Nurse3Name:
    // two columns of one name could not be told apart by name.
    return QStringLiteral("SELECT m.*, ") + doctorName(QStringLiteral("Surgeon1"), QStringLiteral("SurgeonID1")) + QStringLiteral(", ") + doctorName(QStringLiteral("Surgeon2"), QStringLiteral("SurgeonID2")) + QStringLiteral(", ") + doctorName(QStringLiteral("Surgeon3"), QStringLiteral("SurgeonID3")) + QStringLiteral(", ") + doctorName(QStringLiteral("Anesthesiologist"), QStringLiteral("AnestheID")) + QStringLiteral(", ") + doctorName(QStringLiteral("Anesth1Name"), QStringLiteral("Anesth1")) + QStringLiteral(", ") + doctorName(QStringLiteral("Anesth2Name"), QStringLiteral("Anesth2")) + QStringLiteral(", ") + doctorName(QStringLiteral("ARODoctor"), QStringLiteral("AROD")) + QStringLiteral(", ") + staffName(QStringLiteral("SNurse1"), QStringLiteral("SnurseID1")) + QStringLiteral(", ") + staffName(QStringLiteral("SNurse2"), QStringLiteral("SnurseID2")) + QStringLiteral(", ") + staffName(QStringLiteral("CNurse1"), QStringLiteral("CnurseID1")) + QStringLiteral(", ") + staffName(QStringLiteral("CNurse2"), QStringLiteral("CnurseID2")) + QStringLiteral(", ") + staffName(QStringLiteral("Nurse3Name"), QStringLiteral("Nurse3")) + QStringLiteral(", ") + staffName(QStringLiteral("AsstNurse1"), QStringLiteral("AsstNurseID1")) + QStringLiteral(", ") + staffName(QStringLiteral("AsstNurse2"), QStringLiteral("AsstNurseID2")) + QStringLiteral(", ") + QStringLiteral("(SELECT o.Description FROM BUILD_FILE..tbCoOtherRevenue o WHERE o.OtherRevenueID = m.ProcedureID) AS Procedures "
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                        "FROM STATION..tbOrMasterFile m ");
}

// A count of the sponge sheet: a whole number, Null when empty.
QVariant countArg(const QVariantList& a, int i)
{
    const QString t = text(a, i).trimmed();
    // An empty cell stays a typed Null, so the sheet keeps "not counted" apart from a count of 0.
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::Int));
    // toInt answers 0 for text it cannot read, so without the flag an entry such as "3a" or "2.5"
    // would be stored as a count of 0.
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("sp_OR_SaveSpongeCount: '%1' is not a count.").arg(t));
    return n;
}

} // namespace

// Each entry pairs a procedure name and its parameter names with a lambda that reads its arguments
// by position, so the order of the names is the order a caller must send. The parts meet through
// shared keys: a posted charge leads to its operation record by admission, slip and procedure, the
// sponge sheet hangs on the operating number, and a cardiovascular case is known by admission,
// slip and item.
REGISTER_PROCEDURES(station_operationrecord)
{
    // Creates (operating number 0) or rewrites one operation record and
    // answers its OperatingNum. 47 values from the standard and memorandum
    // windows, 49 from the single-client window. Rewriting a record that no
    // longer exists is an error, so that no save reports success without a row.
    procedures::add(
        QStringLiteral("STATION..sp_Save_ORDiagnosis"),
        {QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@TransDate"), QStringLiteral("@UserID"),
         QStringLiteral("@Values...")},
        [](Connection& c, QVariantList& a) -> RecordSet {
            const ORDiagnosis r = ORDiagnosis::fromParams(a);
            // Checked before anything is written: sp_Get_ORDiagnosis asks for the admission number
            // along with the operating number, so a record saved without one could not be read
            // back by its admission.
            if (r.IDNUM.toString().trimmed().isEmpty())
                throw DbError(QStringLiteral("sp_Save_ORDiagnosis: the admission number is missing."));
            // The flag matters because 0 means "create". A failed conversion also gives 0, so
            // without the check an empty or garbled number would add a new record where an error
            // is due.
            bool numberOk = false;
            const qlonglong operatingNum = r.OperatingNum.toString().trimmed().toLongLong(&numberOk);
            if (!numberOk)
                throw DbError(QStringLiteral("sp_Save_ORDiagnosis: the operating number is not a number."));
            // These two lists grow together, and the value at each position belongs to the column
            // at the same position. Both statements below depend on that.
            QStringList columns;
            QVariantList values;
            for (const auto& f : r.fields()) {
                // A field without a column has no place in the table. It is skipped before either
                // list grows, which keeps names and values aligned.
                if (!f.column)
                    continue;
                columns << QString::fromLatin1(f.column);
                // f.member is a pointer to a member of the record, so one loop reads whichever
                // field the entry describes, and f.dateTime chooses how its value is converted.
                values << savedValue(r.*(f.member), f.dateTime);
            }
            if (operatingNum == 0) {
                // One marker is needed for each column: three columns give "?, ?, ?".
                QStringList marks;
                for (int i = 0; i < columns.size(); ++i)
                    marks << QStringLiteral("?");
                // Column names are put into the statement text because they cannot be bound; they
                // come from the field table, while the saved values go through the markers.
                c.execute(QStringLiteral("INSERT INTO STATION..tbOrMasterFile (%1) VALUES (%2)")
                              .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                          values);
                // The new number is asked for straight after the insert on the same connection.
                // The caller needs it for its next save, since sending 0 again would create a
                // second record.
                const qlonglong id = c.lastInsertId(QStringLiteral("STATION..tbOrMasterFile"));
                return RecordSet({QStringLiteral("OperatingNum")}, {{QVariant(id)}});
            }
            QStringList sets;
            for (const QString& col : columns)
                sets << col + QStringLiteral(" = ?");
            // The key goes in after the column values because its marker stands last, in the WHERE
            // clause: with three columns it is the fourth value.
            values << operatingNum;
            const int changed = c.execute(
                QStringLiteral("UPDATE STATION..tbOrMasterFile SET %1 WHERE OperatingNum = ?").arg(sets.join(QStringLiteral(", "))),
                values);
            // An UPDATE that matches no row is not an error to the database, so the row count is
            // what reveals a deleted or unknown number.
            if (changed == 0)
                throw DbError(QStringLiteral("Operation record %1 no longer exists.").arg(operatingNum));
            // The answer has the same shape as after an insert, so a caller can read OperatingNum
            // without knowing which path was taken.
            return RecordSet({QStringLiteral("OperatingNum")}, {{QVariant(operatingNum)}});
        });

    // One operation record with the names of its people and procedure; no
    // row for operating number 0 or a record of another admission.
    procedures::add(QStringLiteral("STATION..sp_Get_ORDiagnosis"),
                    {QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@OperatingNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The values follow the markers, not the parameter order: the operating
                        // number is argument 2 and the admission number argument 1. Both must
                        // match, so a valid number with the wrong admission gives no row. The
                        // hospital number plays no part. Text that is not a number converts to 0.
                        return c.open(recordSelect() + QStringLiteral("WHERE m.OperatingNum = ? AND m.IDNUM = ?"),
                                      {text(a, 2).trimmed().toLongLong(), text(a, 1)});
                    });

    // The operating-room procedures posted to a patient's accounts, newest
    // first, with the record kept for each (0 when none yet). Columns by
    // position: admission, posting date, charge slip (reference), procedure
    // code, procedure name, posted by, record number, charge line.
    procedures::add(
        QStringLiteral("STATION..sp_Get_Patient_PostedProcedure"), {QStringLiteral("@HospNum")},
        [](Connection& c, QVariantList& a) -> RecordSet {
            // Several records may share an admission, slip and procedure; MAX then takes the
            // highest number, so records 12 and 15 give 15. With no record MAX gives Null, which
            // becomes 0, the number sp_Save_ORDiagnosis takes as "create". The inner join keeps
            // just the charges whose item is in section 'PRC', and the charge's own description
            // serves when the item has none. LineID settles the order of charges with the same
            // date.
            return c.open(
                QStringLiteral(
                    "SELECT l.IDNum AS IdNum, l.TransDate AS DatePosted, l.ReferenceNum AS RefNum, l.ItemID AS ProcedureID, "
                    "COALESCE(o.Description, l.Description) AS ProcedureName, l.UserID AS PostedBy, "
                    "COALESCE((SELECT MAX(m.OperatingNum) FROM STATION..tbOrMasterFile m WHERE m.IDNUM = l.IDNum "
                    "AND m.REFNUM = l.ReferenceNum AND m.ProcedureID = l.ItemID), 0) AS OperatingNum, l.LineID AS LineID "
                    "FROM STATION..tbNurseLogBook l "
                    "JOIN BUILD_FILE..tbCoOtherRevenue o ON o.OtherRevenueID = l.ItemID AND o.SectionID = 'PRC' "
                    "WHERE l.HospNum = ? AND l.RevenueID = 'OR' AND l.RecordStatus = 'X' "
                    "ORDER BY l.TransDate DESC, l.LineID DESC"),
                {text(a, 0)});
        });

    // The operation records of a patient, newest first, in the columns of
    // the posted-procedure list.
    procedures::add(
        QStringLiteral("STATION..Get_ClinicalOperations"), {QStringLiteral("@HospNum")},
        [](Connection& c, QVariantList& a) -> RecordSet {
            // Newest here means the highest operating number, not the latest operation date. The
            // left join keeps a record whose procedure code is unknown, with an empty name. The
            // first five columns and the seventh, OperatingNum, stand where the posted-procedure
            // list has their counterparts; the sixth holds the surgeon in place of the poster, and
            // the eighth the user in place of the charge line.
            return c.open(
                QStringLiteral(
                    "SELECT m.IDNUM AS IdNum, m.OperationDate AS OperationDate, m.REFNUM AS RefNum, m.ProcedureID AS ProcedureID, "
                    "COALESCE(o.Description, '') AS ProcedureName, "
                    "COALESCE((SELECT TRIM(d.LastName) || ', ' || TRIM(d.FirstName) FROM BUILD_FILE..tbCoDoctor d "
                    "WHERE d.DoctorID = m.SurgeonID1), '') AS Surgeon, m.OperatingNum AS OperatingNum, m.USERID AS UserID "
                    "FROM STATION..tbOrMasterFile m "
                    "LEFT JOIN BUILD_FILE..tbCoOtherRevenue o ON o.OtherRevenueID = m.ProcedureID "
                    "WHERE m.HospNum = ? ORDER BY m.OperatingNum DESC"),
                {text(a, 0)});
        });

    // The sponge count sheet of a record, in entry order, each row with the
    // staff who counted it.
    procedures::add(QStringLiteral("STATION..sp_OR_GetSpongeRecords"),
                    {QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@RefNum"), QStringLiteral("@OperatingNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The operating number, argument 3, is enough to find the sheet; the other
                        // arguments are not used. Unreadable text becomes 0, a number
                        // sp_OR_SaveSpongeCount refuses to save under, so it finds none of the
                        // rows saved there.
                        return c.open(QStringLiteral("SELECT EntryNum, Sponge, InitialCount, FirstCountOnTable, FirstCountOnFloor, "
                                                     "FirstCountTotal, SecondCountOnTable, SecondCountOnFloor, SecondCountTotal, "
                                                     "CounterStaff1, CounterStaff2 "
                                                     "FROM STATION..tbORSpongeCount WHERE OperatingNum = ? ORDER BY EntryNum"),
                                      {text(a, 3).trimmed().toLongLong()});
                    });

    // Saves one row of the sponge count sheet: the row with the record's
    // entry number is rewritten, a new number adds a row.
    procedures::add(
        QStringLiteral("STATION..sp_OR_SaveSpongeCount"),
        {QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@RefNum"), QStringLiteral("@Sponge"),
         QStringLiteral("@InitialCount"), QStringLiteral("@FirstCountOnTable"), QStringLiteral("@FirstCountOnFloor"),
         QStringLiteral("@FirstCountTotal"), QStringLiteral("@SecondCountOnTable"), QStringLiteral("@SecondCountOnFloor"),
         QStringLiteral("@SecondCountTotal"), QStringLiteral("@CounterStaff1"), QStringLiteral("@CounterStaff2"),
         QStringLiteral("@ProcedureID"), QStringLiteral("@EntryNum"), QStringLiteral("@OperatingNum")},
        [](Connection& c, QVariantList& a) -> RecordSet {
            const auto r = recordargs::SpongeCountRow::fromParams(a);
            auto textOf = [](const QVariant& v) { return text(QVariantList{v}, 0); };
            // No flag is needed here, unlike for the entry number below: a failed conversion gives
            // 0, which the check for a positive number rejects.
            const qlonglong operatingNum = textOf(r.OperatingNum).trimmed().toLongLong();
            bool ok = false;
            // Entry number 0 is accepted, so the flag is the one way to tell a real 0 from text
            // that could not be read.
            const int entryNum = textOf(r.EntryNum).trimmed().toInt(&ok);
            if (operatingNum <= 0 || !ok)
                throw DbError(QStringLiteral("sp_OR_SaveSpongeCount: the record or entry number is missing."));
            // The order of this list is fixed by the markers of both statements below: four texts,
            // seven counts, two staff, the procedure, then the two keys, 16 values in all. A
            // column added to one statement must be added to the other and to this list at the
            // same place.
            QVariantList values{textOf(r.HospNum), textOf(r.IdNum), textOf(r.RefNum), textOf(r.Sponge)};
            // Totals are stored as they were sent, not added up from the table and floor counts. A
            // count that is not a number throws here, before either statement has run, so a bad
            // row changes nothing.
            for (const QVariant* count : {&r.InitialCount, &r.FirstCountOnTable, &r.FirstCountOnFloor, &r.FirstCountTotal,
                                          &r.SecondCountOnTable, &r.SecondCountOnFloor, &r.SecondCountTotal})
                values << countArg(QVariantList{*count}, 0);
            // The operating and entry numbers come last because the UPDATE uses them in its WHERE
            // clause.
            values << textOf(r.CounterStaff1) << textOf(r.CounterStaff2) << textOf(r.ProcedureID) << operatingNum << entryNum;
            const int changed = c.execute(
                QStringLiteral("UPDATE STATION..tbORSpongeCount SET HospNum = ?, IdNum = ?, RefNum = ?, Sponge = ?, InitialCount = ?, "
                               "FirstCountOnTable = ?, FirstCountOnFloor = ?, FirstCountTotal = ?, SecondCountOnTable = ?, "
                               "SecondCountOnFloor = ?, SecondCountTotal = ?, CounterStaff1 = ?, CounterStaff2 = ?, ProcedureID = ? "
                               "WHERE OperatingNum = ? AND EntryNum = ?"),
                values);
            // No row matched, so the entry is new. The column list ends with OperatingNum and
            // EntryNum, unlike a natural table order, so that the same values can be bound again
            // without rearranging them.
            if (changed == 0)
                c.execute(QStringLiteral("INSERT INTO STATION..tbORSpongeCount (HospNum, IdNum, RefNum, Sponge, InitialCount, "
                                         "FirstCountOnTable, FirstCountOnFloor, FirstCountTotal, SecondCountOnTable, SecondCountOnFloor, "
                                         "SecondCountTotal, CounterStaff1, CounterStaff2, ProcedureID, OperatingNum, EntryNum) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          values);
            // There is nothing to report back: the entry number was the caller's own, and failure
            // is signalled by an exception.
            return {};
        });

    // Cardiovascular cases: the operating-room procedures posted to patients
    // tagged as cardiovascular, found by hospital number ("A"), admission
    // number ("B") or the beginning of the last name ("C").
    procedures::add(
        QStringLiteral("STATION..SearchCVORCases"), {QStringLiteral("@SearchType"), QStringLiteral("@SearchKey")},
        [](Connection& c, QVariantList& a) -> RecordSet {
            const QString type = text(a, 0).trimmed().toUpper();
            const QString key = text(a, 1).trimmed();
            QString where;
            // Types A and B compare the key exactly as typed apart from outer spaces; type C
            // replaces this value with a pattern.
            QVariant value = key;
            if (type == QLatin1String("A")) {
                where = QStringLiteral("l.HospNum = ?");
            } else if (type == QLatin1String("B")) {
                where = QStringLiteral("l.IDNum = ?");
            } else if (type == QLatin1String("C")) {
                QString k = key;
                // The backslash must be doubled first. Done last, it would also double the
                // backslashes added for % and _, turning "\_" into "\\_", which means a literal
                // backslash followed by a wildcard.
                k.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
                k.replace(QLatin1Char('%'), QLatin1String("\\%"));
                // In LIKE an underscore stands for any one character. Escaped, the key "A_B"
                // becomes "A\_B%" and finds names beginning with exactly those three characters.
                k.replace(QLatin1Char('_'), QLatin1String("\\_"));
                where = QStringLiteral("p.LastName LIKE ? ESCAPE '\\'");
                // This percent sign is added after the escaping so that it stays a wildcard: "DEL"
                // becomes "DEL%". An empty key leaves "%" alone, which matches each last name that
                // is not Null.
                value = k + QLatin1Char('%');
            } else {
                // An unknown type answers an empty list, not an error. Going on with no condition
                // would leave the query with a dangling AND before ORDER BY.
                return RecordSet({QStringLiteral("PatientName")}, {});
            }
            // The base text ends in "AND " so that the chosen condition completes it, and that
            // condition holds the one marker. An admission may be in tbPatient or tbOutPatient,
            // hence the two left joins. The first isCVOR that is not Null decides: an inpatient 0
            // wins over an outpatient 1, and with neither the case counts as 0 and is left out.
            return c.open(
                QStringLiteral(
                    "SELECT TRIM(COALESCE(p.LastName, '')) || ', ' || TRIM(COALESCE(p.FirstName, '')) || ' ' || "
                    "TRIM(COALESCE(p.MiddleName, '')) AS PatientName, l.HospNum AS HospNum, l.IDNum AS IdNum, "
                    "l.TransDate AS TransDate, COALESCE(o.Description, l.Description) AS ProcedureName, l.ReferenceNum AS RefNum, "
                    "l.ItemID AS ItemID "
                    "FROM STATION..tbNurseLogBook l "
                    "JOIN BUILD_FILE..tbCoOtherRevenue o ON o.OtherRevenueID = l.ItemID AND o.SectionID = 'PRC' "
                    "JOIN PATIENT_DATA..tbMaster p ON p.HospNum = l.HospNum "
                    "LEFT JOIN PATIENT_DATA..tbPatient ad ON ad.IdNum = l.IDNum "
                    "LEFT JOIN PATIENT_DATA..tbOutPatient ov ON ov.IdNum = l.IDNum "
                    "WHERE l.RevenueID = 'OR' AND l.RecordStatus = 'X' AND COALESCE(ad.isCVOR, ov.isCVOR, 0) = 1 AND ")
                    + where + QStringLiteral(" ORDER BY l.TransDate DESC, l.LineID DESC"),
                {value});
        });

    // The staff of one cardiovascular case; no row before the first update.
    procedures::add(QStringLiteral("STATION..LoadCVORInfo"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@RefNum"), QStringLiteral("@ItemID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // A case is identified by these three values together, the same key
                        // UpdateCVORInfo writes under. SearchCVORCases supplies them as IdNum,
                        // RefNum and ItemID. One admission can therefore hold separate staff for
                        // each slip and item.
                        return c.open(QStringLiteral("SELECT Surgeon, AsstSurgeon, Anesthesiologist, AssocAnest, Intensivist, "
                                                     "Perfutionist, ScrubNurse1, ScrubNurse2, Circulator1, Circulator2 "
                                                     "FROM STATION..tbCVORInfo WHERE IdNum = ? AND RefNum = ? AND ItemID = ?"),
                                      {text(a, 0), text(a, 1), text(a, 2)});
                    });

    // Records the staff of one cardiovascular case, adding its row the first time.
    procedures::add(
        QStringLiteral("STATION..UpdateCVORInfo"),
        {QStringLiteral("@IdNum"), QStringLiteral("@RefNum"), QStringLiteral("@ItemID"), QStringLiteral("@TransDate"),
         QStringLiteral("@Surgeon"), QStringLiteral("@AsstSurgeon"), QStringLiteral("@Anesthesiologist"),
         QStringLiteral("@AssocAnest"), QStringLiteral("@Intensivist"), QStringLiteral("@Perfutionist"),
         QStringLiteral("@ScrubNurse1"), QStringLiteral("@ScrubNurse2"), QStringLiteral("@Circulator1"),
         QStringLiteral("@Circulator2"), QStringLiteral("@UserID")},
        [](Connection& c, QVariantList& a) -> RecordSet {
            const auto r = recordargs::CVORInfo::fromParams(a);
            auto textOf = [](const QVariant& v) { return text(QVariantList{v}, 0); };
            // An empty admission number would otherwise match no row and then be inserted as a
            // case that belongs to no admission.
            if (textOf(r.IdNum).trimmed().isEmpty())
                throw DbError(QStringLiteral("UpdateCVORInfo: the admission number is missing."));
            QVariantList values;
            // The order must follow the markers of both statements below: twelve saved values
            // first, then the three keys, 15 in all. Swapping two names here would put one
            // person's entry into another's column without any error.
            for (const QVariant* v : {&r.TransDate, &r.Surgeon, &r.AsstSurgeon, &r.Anesthesiologist, &r.AssocAnest, &r.Intensivist,
                                      &r.Perfutionist, &r.ScrubNurse1, &r.ScrubNurse2, &r.Circulator1, &r.Circulator2, &r.UserID,
                                      &r.IdNum, &r.RefNum, &r.ItemID})
                values << textOf(*v);
            // DateUpdated is set by the database itself, so it has no marker and no entry in the
            // list. Empty staff values are written too, so a save replaces the whole set and can
            // clear a name.
            const int changed = c.execute(
                QStringLiteral("UPDATE STATION..tbCVORInfo SET TransDate = ?, Surgeon = ?, AsstSurgeon = ?, Anesthesiologist = ?, "
                               "AssocAnest = ?, Intensivist = ?, Perfutionist = ?, ScrubNurse1 = ?, ScrubNurse2 = ?, "
                               "Circulator1 = ?, Circulator2 = ?, UserID = ?, DateUpdated = GETDATE() "
                               "WHERE IdNum = ? AND RefNum = ? AND ItemID = ?"),
                values);
            // The first save of a case matches no row and ends up here. The keys follow UserID in
            // the column list so that the values of the UPDATE fit unchanged.
            if (changed == 0)
                c.execute(QStringLiteral("INSERT INTO STATION..tbCVORInfo (TransDate, Surgeon, AsstSurgeon, Anesthesiologist, "
                                         "AssocAnest, Intensivist, Perfutionist, ScrubNurse1, ScrubNurse2, Circulator1, Circulator2, "
                                         "UserID, IdNum, RefNum, ItemID, DateUpdated) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE())"),
                          values);
            return {};
        });
}
