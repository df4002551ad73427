// The class library's problem list: what the patient has been diagnosed
// with at the emergency room and the out-patient clinics.
#include "components/clsCurrentuser.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"

#include <QStringList>

void HalvoraClasses::SetPatient(const QString& hospNum, const QString& idNum, const QString& station, bool readOnly)
{
    Q_UNUSED(station);
    Q_UNUSED(readOnly);
    // patientproblems works on this stored number, so SetPatient has to run first; a blank number
    // leaves it with no patient selected.
    m_problemHospNum = hospNum.trimmed();
    m_problemIdNum = idNum.trimmed();
}

void HalvoraClasses::patientproblems()
{
    const QString title = QStringLiteral("Patient Problems");
    if (m_problemHospNum.isEmpty()) {
        MsgBox(QStringLiteral("No patient is selected."), vbInformation, title);
        return;
    }
    // Visits come newest first and each row gives its five codes in column order, so the final
    // list starts with the latest diagnoses. The inner join leaves out visits that have no history
    // row.
    const RecordSet rs = db().open(QStringLiteral("SELECT H.ICDCode1, H.ICDCode2, H.ICDCode3, H.ICDCode4, H.ICDCode5 "
                                                  "FROM PATIENT_DATA..tbOutPatient O "
                                                  "JOIN PATIENT_DATA..tbOutpatientHistory H ON H.IDNum = O.IdNum "
                                                  "WHERE O.HospNum = ? ORDER BY O.AdmDate DESC, O.IdNum DESC"),
                                   {m_problemHospNum});
    QStringList codes;
    for (const auto& row : rs.rows())
        for (const QVariant& v : row) {
            const QString code = v.isNull() ? QString() : v.toString().trimmed();
            // Keeps the first spelling of a code met in several visits: "J18.9" followed by "j18.9
            // " gives one entry, "J18.9". NULL and blank columns are skipped.
            if (!code.isEmpty() && !codes.contains(code, Qt::CaseInsensitive))
                codes << code;
        }
    if (codes.isEmpty()) {
        MsgBox(QStringLiteral("No problems are recorded for patient %1.").arg(m_problemHospNum), vbInformation, title);
        return;
    }
    QStringList lines;
    for (const QString& code : codes) {
        // A code without a description in the table is still listed, by the code alone.
        const QVariant description = db().scalar(QStringLiteral("SELECT Description FROM BUILD_FILE..tbICDDiagMain WHERE Code = ?"), {code});
        lines << (description.isNull() ? code : code + QStringLiteral("  ") + description.toString().trimmed());
    }
    MsgBox(QStringLiteral("Problems recorded for patient %1:").arg(m_problemHospNum) + vbCrLf + vbCrLf + lines.join(vbCrLf),
           vbInformation, title);
}
