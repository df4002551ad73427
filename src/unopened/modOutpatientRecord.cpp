/*
 * Reads one visit with a single query and turns the row into an OutpatientDetails. The services,
 * doctors and diagnoses sit in numbered columns, five of each, so the column list and the joins
 * are built in a loop and read back by the same numbered aliases. The caller's structure is
 * assigned only after the whole row has been read.
 */
#include "unopened/modOutpatientRecord.h"

#include "components/clsCodeSearch.h"
#include "unopened/frmUpdateORRecord.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace {

// A null column and a blank one both come back as an empty string, so callers cannot tell them
// apart.
QString text(const RecordSet& rs, const QString& field)
{
    const QVariant v = rs.Fields(field);
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Missing parts leave no stray comma or space: "CRUZ", "ANA", "" gives "CRUZ, ANA", and an empty
// last name gives just the given names.
QString joinNames(const QString& last, const QString& first, const QString& middle)
{
    QString given = first;
    if (!middle.isEmpty())
        given += (given.isEmpty() ? QString() : QStringLiteral(" ")) + middle;
    if (last.isEmpty())
        return given;
    return given.isEmpty() ? last : last + QStringLiteral(", ") + given;
}

} // namespace

bool Read_OutpatientDetails(const QString& idNum, OutpatientDetails& details)
{
    QStringList columns{QStringLiteral("O.OPDType"), QStringLiteral("O.OPDStatus"), QStringLiteral("H.Findings"),
                        QStringLiteral("H.Medications"), QStringLiteral("H.ChiefComplaints")};
    QStringList joins;
    // Each pass puts its number into every alias, so pass 2 selects S2.Service AS Service2 from
    // the join named S2.
    for (int i = 1; i <= 5; ++i) {
        columns << QStringLiteral("O.ServiceID%1, S%1.Service AS Service%1").arg(i)
                << QStringLiteral("O.DoctorID%1, D%1.LastName AS DrLast%1, D%1.FirstName AS DrFirst%1, D%1.MiddleName AS DrMiddle%1").arg(i)
                << QStringLiteral("H.ICDCode%1, I%1.Description AS ICDDescription%1").arg(i);
        joins << QStringLiteral("LEFT JOIN BUILD_FILE..tbCoService S%1 ON S%1.ServiceID = O.ServiceID%1").arg(i)
              << QStringLiteral("LEFT JOIN BUILD_FILE..tbCoDoctor D%1 ON D%1.DoctorID = O.DoctorID%1").arg(i)
              << QStringLiteral("LEFT JOIN BUILD_FILE..tbICDDiagMain I%1 ON I%1.Code = H.ICDCode%1").arg(i);
    }
    // The left joins keep the visit's row when it has no history or a code is not in its
    // catalogue; those fields then read as empty.
    const RecordSet rs = db().open(QStringLiteral("SELECT %1 FROM PATIENT_DATA..tbOutPatient O "
                                                  "LEFT JOIN PATIENT_DATA..tbOutpatientHistory H ON H.IDNum = O.IdNum %2 "
                                                  "WHERE O.IdNum = ?")
                                       .arg(columns.join(QStringLiteral(", ")), joins.join(QLatin1Char(' '))),
                                   {idNum.trimmed()});
    if (rs.Eof())
        return false;
    OutpatientDetails d;
    d.opdType = text(rs, QStringLiteral("OPDType"));
    d.opdStatus = text(rs, QStringLiteral("OPDStatus"));
    d.findings = text(rs, QStringLiteral("Findings"));
    d.medications = text(rs, QStringLiteral("Medications"));
    d.chiefComplaint = text(rs, QStringLiteral("ChiefComplaints"));
    for (int i = 0; i < 5; ++i) {
        // Array slots count from 0 but the columns from 1, so slot 0 holds ServiceID1.
        const QString n = QString::number(i + 1);
        d.services[i] = {text(rs, QStringLiteral("ServiceID") + n), text(rs, QStringLiteral("Service") + n)};
        d.doctors[i] = {text(rs, QStringLiteral("DoctorID") + n),
                        joinNames(text(rs, QStringLiteral("DrLast") + n), text(rs, QStringLiteral("DrFirst") + n),
                                  text(rs, QStringLiteral("DrMiddle") + n))};
        d.diagnoses[i] = {text(rs, QStringLiteral("ICDCode") + n), text(rs, QStringLiteral("ICDDescription") + n)};
    }
    details = d;
    return true;
}
