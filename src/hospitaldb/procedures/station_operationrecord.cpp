// The operation record: its save and read-back, the patient's operations as
// the operations index lists them, the sponge count sheet, and the
// cardiovascular cases with their staff.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "hospitaldb/procedures/datetimearg.h"

#include <QDateTime>

using procedures::dateTimeArg;
using procedures::text;

namespace {

// The record columns the save takes, by the position of their value (0-based)
// in both shapes of the call. A date-time column takes a date-time value.
struct SavedColumn {
    int position;
    const char* column;
    bool dateTime;
};

const SavedColumn kCommonColumns[] = {
    {0, "HospNum", false},
    {1, "IDNUM", false},
    {2, "TransDate", true},
    {3, "USERID", false},
    {4, "SurgeonID1", false},
    {5, "SurgeonID2", false},
    {6, "SurgeonID3", false},
    {7, "SnurseID1", false},
    {8, "SnurseID2", false},
    {9, "CnurseID1", false},
    {10, "CnurseID2", false},
    {11, "AnestheID", false},
    {12, "Anesthesia", false},
    {13, "OperationDate", true},
    {14, "OperationTime1", true},
    {15, "OperationTime2", true},
    {16, "ProcedureID", false},
    {17, "Category", false},
    {18, "SC", false},
    {19, "prod", false},
    {20, "psod", false},
    {21, "procnd", false},
    {22, "psoc", false},
    {23, "meds", false},
    {24, "drains", false},
    {25, "PF", false},
    {26, "ot", false},
    {27, "PatientType", false},
    {28, "StationID", false},
    {29, "REFNUM", false},
    {31, "OperationTime3", true},
    {32, "AnesthesiaTime", true},
    {33, "AROD", false},
    {34, "Remarks", false},
    {35, "PHICCODE", false},
    {36, "PatientIn", true},
    {37, "PatientOut", true},
    {38, "ORNumber", false},
    {39, "Opfindings", false},
    {40, "Anesth1", false},
    {41, "Anesth2", false},
    {42, "Nurse3", false},
    {43, "CNOthers", false},
    {44, "SNOthers", false},
};
// The standard and memorandum windows send 47 values...
const SavedColumn kStandardTail[] = {{45, "Unit", false}, {46, "OtherSurgeons", false}};
// ... the single-client window 49.
const SavedColumn kClientTail[] = {{45, "OtherSurgeons", false},
                                   {46, "OperationDateEnd", true},
                                   {47, "OperationDescription", false},
                                   {48, "AnesOthers", false}};

QVariant savedValue(const QVariantList& a, const SavedColumn& c)
{
    if (c.dateTime)
        return dateTimeArg(a, c.position);
    return text(a, c.position);
}

// A doctor as the record shows him: "LASTNAME, FIRSTNAME".
QString doctorName(const QString& alias, const QString& code)
{
    return QStringLiteral("(SELECT TRIM(COALESCE(d.LastName, '')) || ', ' || TRIM(COALESCE(d.FirstName, '')) "
                          "FROM BUILD_FILE..tbCoDoctor d WHERE d.DoctorID = m.%1) AS %2")
        .arg(code, alias);
}

// A member of the operating-room staff as the staff picker lists him.
QString staffName(const QString& alias, const QString& code)
{
    return QStringLiteral("(SELECT TRIM(COALESCE(p.LastName, '')) || ', ' || TRIM(COALESCE(p.FirstName, '')) || ' ' || "
                          "TRIM(COALESCE(p.MiddleName, '')) FROM PASSWORD..tbpasswordmain p WHERE p.EmployeeID = m.%1) AS %2")
        .arg(code, alias);
}

QString recordSelect()
{
    return QStringLiteral("SELECT m.*, ") + doctorName(QStringLiteral("Surgeon1"), QStringLiteral("SurgeonID1")) + QStringLiteral(", ") + doctorName(QStringLiteral("Surgeon2"), QStringLiteral("SurgeonID2")) + QStringLiteral(", ") + doctorName(QStringLiteral("Surgeon3"), QStringLiteral("SurgeonID3")) + QStringLiteral(", ") + doctorName(QStringLiteral("Anesthesiologist"), QStringLiteral("AnestheID")) + QStringLiteral(", ") + doctorName(QStringLiteral("Anesth1Name"), QStringLiteral("Anesth1")) + QStringLiteral(", ") + doctorName(QStringLiteral("Anesth2Name"), QStringLiteral("Anesth2")) + QStringLiteral(", ") + doctorName(QStringLiteral("ARODoctor"), QStringLiteral("AROD")) + QStringLiteral(", ") + staffName(QStringLiteral("SNurse1"), QStringLiteral("SnurseID1")) + QStringLiteral(", ") + staffName(QStringLiteral("SNurse2"), QStringLiteral("SnurseID2")) + QStringLiteral(", ") + staffName(QStringLiteral("CNurse1"), QStringLiteral("CnurseID1")) + QStringLiteral(", ") + staffName(QStringLiteral("CNurse2"), QStringLiteral("CnurseID2")) + QStringLiteral(", ") + staffName(QStringLiteral("Nurse3Name"), QStringLiteral("Nurse3")) + QStringLiteral(", ") + staffName(QStringLiteral("AsstNurse1"), QStringLiteral("AsstNurseID1")) + QStringLiteral(", ") + staffName(QStringLiteral("AsstNurse2"), QStringLiteral("AsstNurseID2")) + QStringLiteral(", ") + QStringLiteral("(SELECT o.Description FROM BUILD_FILE..tbCoOtherRevenue o WHERE o.OtherRevenueID = m.ProcedureID) AS Procedures "
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                        "FROM STATION..tbOrMasterFile m ");
}

// A count of the sponge sheet: a whole number, Null when empty.
QVariant countArg(const QVariantList& a, int i)
{
    const QString t = text(a, i).trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::Int));
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("sp_OR_SaveSpongeCount: '%1' is not a count.").arg(t));
    return n;
}

} // namespace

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
            if (text(a, 1).trimmed().isEmpty())
                throw DbError(QStringLiteral("sp_Save_ORDiagnosis: the admission number is missing."));
            bool numberOk = false;
            const qlonglong operatingNum = text(a, 30).trimmed().toLongLong(&numberOk);
            if (!numberOk)
                throw DbError(QStringLiteral("sp_Save_ORDiagnosis: the operating number is not a number."));
            QStringList columns;
            QVariantList values;
            for (const SavedColumn& col : kCommonColumns) {
                columns << QString::fromLatin1(col.column);
                values << savedValue(a, col);
            }
            const bool client = a.size() >= 49;
            if (client) {
                for (const SavedColumn& col : kClientTail) {
                    columns << QString::fromLatin1(col.column);
                    values << savedValue(a, col);
                }
            } else {
                for (const SavedColumn& col : kStandardTail) {
                    columns << QString::fromLatin1(col.column);
                    values << savedValue(a, col);
                }
            }
            if (operatingNum == 0) {
                QStringList marks;
                for (int i = 0; i < columns.size(); ++i)
                    marks << QStringLiteral("?");
                c.execute(QStringLiteral("INSERT INTO STATION..tbOrMasterFile (%1) VALUES (%2)")
                              .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                          values);
                const qlonglong id = c.lastInsertId(QStringLiteral("STATION..tbOrMasterFile"));
                return RecordSet({QStringLiteral("OperatingNum")}, {{QVariant(id)}});
            }
            QStringList sets;
            for (const QString& col : columns)
                sets << col + QStringLiteral(" = ?");
            values << operatingNum;
            const int changed = c.execute(
                QStringLiteral("UPDATE STATION..tbOrMasterFile SET %1 WHERE OperatingNum = ?").arg(sets.join(QStringLiteral(", "))),
                values);
            if (changed == 0)
                throw DbError(QStringLiteral("Operation record %1 no longer exists.").arg(operatingNum));
            return RecordSet({QStringLiteral("OperatingNum")}, {{QVariant(operatingNum)}});
        });

    // One operation record with the names of its people and procedure; no
    // row for operating number 0 or a record of another admission.
    procedures::add(QStringLiteral("STATION..sp_Get_ORDiagnosis"),
                    {QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@OperatingNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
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

    // The sponge count sheet of a record, in entry order.
    procedures::add(QStringLiteral("STATION..sp_OR_GetSpongeRecords"),
                    {QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@RefNum"), QStringLiteral("@OperatingNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT EntryNum, Sponge, InitialCount, FirstCountOnTable, FirstCountOnFloor, "
                                                     "FirstCountTotal, SecondCountOnTable, SecondCountOnFloor, SecondCountTotal "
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
            const qlonglong operatingNum = text(a, 15).trimmed().toLongLong();
            bool ok = false;
            const int entryNum = text(a, 14).trimmed().toInt(&ok);
            if (operatingNum <= 0 || !ok)
                throw DbError(QStringLiteral("sp_OR_SaveSpongeCount: the record or entry number is missing."));
            QVariantList values{text(a, 0), text(a, 1), text(a, 2), text(a, 3)};
            for (int i = 4; i <= 10; ++i)
                values << countArg(a, i);
            values << text(a, 11) << text(a, 12) << text(a, 13) << operatingNum << entryNum;
            const int changed = c.execute(
                QStringLiteral("UPDATE STATION..tbORSpongeCount SET HospNum = ?, IdNum = ?, RefNum = ?, Sponge = ?, InitialCount = ?, "
                               "FirstCountOnTable = ?, FirstCountOnFloor = ?, FirstCountTotal = ?, SecondCountOnTable = ?, "
                               "SecondCountOnFloor = ?, SecondCountTotal = ?, CounterStaff1 = ?, CounterStaff2 = ?, ProcedureID = ? "
                               "WHERE OperatingNum = ? AND EntryNum = ?"),
                values);
            if (changed == 0)
                c.execute(QStringLiteral("INSERT INTO STATION..tbORSpongeCount (HospNum, IdNum, RefNum, Sponge, InitialCount, "
                                         "FirstCountOnTable, FirstCountOnFloor, FirstCountTotal, SecondCountOnTable, SecondCountOnFloor, "
                                         "SecondCountTotal, CounterStaff1, CounterStaff2, ProcedureID, OperatingNum, EntryNum) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          values);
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
            QVariant value = key;
            if (type == QLatin1String("A")) {
                where = QStringLiteral("l.HospNum = ?");
            } else if (type == QLatin1String("B")) {
                where = QStringLiteral("l.IDNum = ?");
            } else if (type == QLatin1String("C")) {
                QString k = key;
                k.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
                k.replace(QLatin1Char('%'), QLatin1String("\\%"));
                k.replace(QLatin1Char('_'), QLatin1String("\\_"));
                where = QStringLiteral("p.LastName LIKE ? ESCAPE '\\'");
                value = k + QLatin1Char('%');
            } else {
                return RecordSet({QStringLiteral("PatientName")}, {});
            }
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
            if (text(a, 0).trimmed().isEmpty())
                throw DbError(QStringLiteral("UpdateCVORInfo: the admission number is missing."));
            QVariantList values;
            for (int i = 3; i <= 14; ++i)
                values << text(a, i);
            values << text(a, 0) << text(a, 1) << text(a, 2);
            const int changed = c.execute(
                QStringLiteral("UPDATE STATION..tbCVORInfo SET TransDate = ?, Surgeon = ?, AsstSurgeon = ?, Anesthesiologist = ?, "
                               "AssocAnest = ?, Intensivist = ?, Perfutionist = ?, ScrubNurse1 = ?, ScrubNurse2 = ?, "
                               "Circulator1 = ?, Circulator2 = ?, UserID = ?, DateUpdated = GETDATE() "
                               "WHERE IdNum = ? AND RefNum = ? AND ItemID = ?"),
                values);
            if (changed == 0)
                c.execute(QStringLiteral("INSERT INTO STATION..tbCVORInfo (TransDate, Surgeon, AsstSurgeon, Anesthesiologist, "
                                         "AssocAnest, Intensivist, Perfutionist, ScrubNurse1, ScrubNurse2, Circulator1, Circulator2, "
                                         "UserID, IdNum, RefNum, ItemID, DateUpdated) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE())"),
                          values);
            return {};
        });
}
