/*
 * Keeps the patient handed to the pharmacy and supply windows, updates single columns of saved
 * request lines and draws assessment numbers. The patient is one object shared by the whole
 * program, so Set_PharmacyPatient must run before a window reads it.
 */
#include "shared/modPharmacy.h"

#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <QRegularExpression>

namespace {

// Created empty at first use, so reading it before the chart has set it gives blank texts.
PharmacyPatient& patient()
{
    static PharmacyPatient p;
    return p;
}

// A column name goes into the statement's text, so it must be a plain name.
void requireColumnName(const QString& column)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(column).hasMatch())
        throw DbError(QStringLiteral("Invalid column name '%1'.").arg(column));
}

// The table and column names become part of the statement and cannot be bound, hence the name
// check first. The value and the three keys are bound. A request line that matches none of the
// keys is no error here.
void updateRequestColumn(const QString& table, const QString& IdNum, const QString& RequestNum, const QString& ColumnName,
                         const QString& Value, const QString& ItemID)
{
    requireColumnName(ColumnName);
    QString value = Value;
    value.replace(QLatin1Char('\''), QLatin1Char('`'));
    db().execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE RequestNum = ? AND IDNum = ? AND ItemID = ?").arg(table, ColumnName),
                 {value, RequestNum, IdNum, ItemID});
}

} // namespace

QString PharmacyPatient::patientType() const
{
    return isVisitNumber(txtId) ? QStringLiteral("O") : QStringLiteral("I");
}

void Set_PharmacyPatient(const PharmacyPatient& p)
{
    patient() = p;
}

// The reference follows the shared object: a later Set_PharmacyPatient changes what its holder
// sees. Copy it to keep one patient.
const PharmacyPatient& Pharmacy_Patient()
{
    return patient();
}

void Update_CommunicationFile(const QString& IdNum, const QString& RequestNum, const QString& ColumnName, const QString& Value,
                              const QString& ItemID)
{
    updateRequestColumn(QStringLiteral("STATION..tbNurseCommunicationFile"), IdNum, RequestNum, ColumnName, Value, ItemID);
}

void Update_NurseLogBook(const QString& IdNum, const QString& RequestNum, const QString& ColumnName, const QString& Value,
                         const QString& ItemID)
{
    updateRequestColumn(QStringLiteral("STATION..tbNurseLogBook"), IdNum, RequestNum, ColumnName, Value, ItemID);
}

// With the counter at 41, the row becomes 42 and the caller gets 41; a Null counter becomes 1 and
// gives 0.
qlonglong Draw_AssessmentCounter(Connection& c, const QString& column)
{
    // The name is placed in the statement's text, so just these two, in either letter case, are
    // let through.
    if (column.compare(QLatin1String("AssessmentNum"), Qt::CaseInsensitive) != 0
        && column.compare(QLatin1String("CMAdvisenum"), Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("BILLING..tbAssessmentNum has no counter '%1'.").arg(column));
    // One statement advances the counter and hands back the value it had, so
    // two workstations never draw the same number, in a transaction or not.
    const RecordSet rs = c.open(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET %1 = ISNULL(%1, 0) + 1 RETURNING %1 - 1 AS Drawn").arg(column));
    if (rs.Eof())
        throw DbError(QStringLiteral("The number counter (BILLING..tbAssessmentNum) has no row."));
    return rs.Fields(0).toLongLong();
}
