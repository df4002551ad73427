/*
 * Fills the header fields from one admission or visit row. The form of the number decides which of
 * two queries runs; both return the same column names, so one block of code copies either result.
 * The doctor's name comes from a second query by the code in that row.
 */
#include "components/clsPatientHeader.h"

#include "hospitaldb/visitnumber.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"

bool clsPatientHeader::LoadInfo(const QString& IdNum)
{
    // Emptied before any check, so a failed load cannot show the previous patient's values.
    AdmissionNumber.clear();
    HospitalNumber.clear();
    PatientName.clear();
    Doctor.clear();
    RoomNumber.clear();
    Room.clear();
    Station.clear();
    StationID.clear();
    Age.clear();
    Sex.clear();
    const QString id = IdNum.trimmed();
    if (id.isEmpty())
        return false;
    const bool visit = isVisitNumber(id);
    // A visit has no room or station to join, so fixed texts stand in for them. The plain JOIN to
    // tbMaster means a number whose patient has no master row counts as not found.
    const QString sql = visit
        ? QStringLiteral("SELECT P.IdNum, P.HospNum, M.LastName, M.FirstName, M.MiddleName, M.Sex, M.BirthDate, "
                         "'OPD/ER' AS RoomID, '' AS Room, P.DoctorID1 AS DoctorID, 'ER/OPD' AS StationID, 'ER/OP Department' AS Station "
                         "FROM PATIENT_DATA..tbOutPatient P JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum WHERE P.IdNum = ?")
        : QStringLiteral("SELECT P.IdNum, P.HospNum, M.LastName, M.FirstName, M.MiddleName, M.Sex, M.BirthDate, P.RoomID, "
                         "ISNULL(R.Description, '') AS Room, P.AttendingDr1 AS DoctorID, R.StationID, ISNULL(S.Station, '') AS Station "
                         "FROM PATIENT_DATA..tbPatient P JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                         "LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                         "LEFT JOIN BUILD_FILE..tbCoStation S ON S.StationID = R.StationID WHERE P.IdNum = ?");
    RecordSet rs = db().open(sql, {id});
    if (rs.Eof())
        return false;
    auto f = [&](const char* name) { return rs.Fields(QString::fromLatin1(name)).toString().trimmed(); };
    AdmissionNumber = f("IdNum");
    HospitalNumber = f("HospNum");
    PatientName = f("LastName") + QStringLiteral(", ") + f("FirstName") + QStringLiteral(" ") + f("MiddleName");
    Sex = f("Sex");
    RoomNumber = f("RoomID");
    Room = f("Room");
    StationID = f("StationID");
    Station = f("Station");
    const QDate birth = rs.Fields(QStringLiteral("BirthDate")).Value().toDate();
    if (birth.isValid()) {
        const QDate today = Clock::today();
        int years = today.year() - birth.year();
        // The birthday has not come yet this year: born 15 June 2000, on 14 June 2024 the
        // difference 24 becomes 23.
        if (today < birth.addYears(years))
            --years;
        Age = QString::number(years);
    }
    const QString doctor = f("DoctorID");
    // A blank or unlisted doctor code leaves Doctor empty and the load still succeeds.
    if (!doctor.isEmpty()) {
        RecordSet d = db().open(QStringLiteral("SELECT LastName, FirstName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), {doctor});
        if (!d.Eof())
            Doctor = d.Fields(QStringLiteral("LastName")).toString().trimmed() + QStringLiteral(", ") + d.Fields(QStringLiteral("FirstName")).toString().trimmed();
    }
    return true;
}
