// PATIENT_DATA: the result of an emergency-room or out-patient visit as the
// operating room records it, the revoke of a visit's admitting request, and
// the patient's past consultations.
#include "hospitaldb/procedures/datetimearg.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"

namespace {

// A code box left empty stores no code.
QVariant codeOrNull(const QVariantList& a, int i)
{
    const QString code = procedures::text(a, i).trimmed();
    return code.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(code);
}

QStringList names(const char* prefix, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("@%1%2").arg(QString::fromLatin1(prefix)).arg(i);
    return out;
}

} // namespace

REGISTER_PROCEDURES(patient_data_outpatientrecord)
{
    // The visit's services, doctors, coded diagnoses, findings, medications,
    // chief complaints, admission and discharge moments and referral. The
    // patient category and the classification are the operating room's fixed
    // ones; the visit keeps the emergency room's own. A visit that is not the
    // patient's is refused, so nothing is written for it.
    QStringList parameters{QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@PatientCategory")};
    parameters << names("ServiceID", 5) << names("DoctorID", 5) << names("ICDCode", 5);
    parameters << QStringLiteral("@Findings") << QStringLiteral("@Medications") << QStringLiteral("@ChiefComplaints")
               << QStringLiteral("@AdmDate") << QStringLiteral("@DcrDate") << QStringLiteral("@ORClassification")
               << QStringLiteral("@ReasonofReferral") << QStringLiteral("@ReferredTo") << QStringLiteral("@UserID");
    procedures::add(QStringLiteral("PATIENT_DATA..sp_OR_UpdateOPDHistory"), parameters, [](Connection& c, QVariantList& a) -> RecordSet {
        const QString hospNum = procedures::text(a, 0).trimmed();
        const QString idNum = procedures::text(a, 1).trimmed();
        QVariantList visit;
        for (int i = 3; i < 13; ++i)
            visit << codeOrNull(a, i);
        visit << procedures::dateTimeArg(a, 21) << procedures::dateTimeArg(a, 22) << idNum << hospNum;
        const int found = c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET ServiceID1 = ?, ServiceID2 = ?, ServiceID3 = ?, "
                                                   "ServiceID4 = ?, ServiceID5 = ?, DoctorID1 = ?, DoctorID2 = ?, DoctorID3 = ?, "
                                                   "DoctorID4 = ?, DoctorID5 = ?, AdmDate = ?, DcrDate = ? "
                                                   "WHERE IdNum = ? AND HospNum = ?"),
                                    visit);
        if (found == 0)
            throw DbError(QStringLiteral("Visit %1 of patient %2 was not found.").arg(idNum, hospNum));
        QVariantList history;
        for (int i = 13; i < 18; ++i)
            history << codeOrNull(a, i);
        history << procedures::text(a, 18) << procedures::text(a, 19) << procedures::text(a, 20) << idNum;
        const QString set = QStringLiteral("ICDCode1 = ?, ICDCode2 = ?, ICDCode3 = ?, ICDCode4 = ?, ICDCode5 = ?, Findings = ?, "
                                           "Medications = ?, ChiefComplaints = ?");
        if (c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutpatientHistory SET ") + set + QStringLiteral(" WHERE IDNum = ?"),
                      history)
            == 0)
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutpatientHistory (ICDCode1, ICDCode2, ICDCode3, ICDCode4, ICDCode5, "
                                     "Findings, Medications, ChiefComplaints, IDNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      history);
        c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbERMaster SET ReasonofReferral = ?, ReferredTo = ? WHERE IdNum = ?"),
                  {procedures::text(a, 24), procedures::text(a, 25), idNum});
        return RecordSet();
    });

    // The admitting request of the visit was withdrawn: the visit is no
    // longer waiting for admission, and the audit keeps who withdrew it, when
    // and why.
    procedures::add(QStringLiteral("Patient_Data..sp_ER_UpdateProfile"),
                    {QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@UserID"), QStringLiteral("@Remarks"),
                     QStringLiteral("@TransDate")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString idNum = procedures::text(a, 1).trimmed();
                        c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET OPDStatus = NULL "
                                                 "WHERE IdNum = ? AND HospNum = ? AND OPDStatus = 'A'"),
                                  {idNum, procedures::text(a, 0).trimmed()});
                        c.execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                                                 "VALUES (?, ?, ?, ?, HOST_NAME(), 'OR')"),
                                  {idNum, procedures::dateTimeArg(a, 4), procedures::text(a, 3), procedures::text(a, 2).trimmed()});
                        return RecordSet();
                    });

    // The patient's emergency-room and out-patient visits, latest first:
    // visit number, ER number, date, first service and first doctor.
    procedures::add(QStringLiteral("PATIENT_DATA..sp_Get_ERPastConsultation"), {QStringLiteral("@HospNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT O.IdNum, O.ERNum, O.AdmDate, S.Service, "
                                                     "CASE WHEN D.DoctorID IS NULL THEN O.DoctorID1 "
                                                     "ELSE ISNULL(D.LastName, '') || ', ' || ISNULL(D.FirstName, '') END AS DoctorName "
                                                     "FROM PATIENT_DATA..tbOutPatient O "
                                                     "LEFT JOIN BUILD_FILE..tbCoService S ON S.ServiceID = O.ServiceID1 "
                                                     "LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = O.DoctorID1 "
                                                     "WHERE O.HospNum = ? AND ISNULL(O.RecordStatus, '') <> 'R' "
                                                     "ORDER BY O.AdmDate DESC, O.IdNum DESC"),
                                      {procedures::text(a, 0).trimmed()});
                    });
}
