// STATION: the verified results a station has yet to print on the ward,
// listed for the verified-results window by department, and the mark that
// takes a printed request off the lists and off the main window's alert.
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

namespace {

// Whole years from the birth date to the day of the result.
QString ageOn(const QDateTime& birth, const QDateTime& when)
{
    // A birth date that is missing or cannot be read gives a blank age, not 0, which stands for an
    // infant.
    if (!birth.isValid())
        return QString();
    // A result without a valid date is aged as of the present day. Only the dates are compared, so
    // the hour of either value has no effect.
    const QDate b = birth.date(), d = (when.isValid() ? when : Clock::now()).date();
    int years = d.year() - b.year();
    // The difference in years counts a birthday that may still lie ahead, so one is taken off
    // until it comes. Born 15 June 1980 with a result of 14 June 2020: 40 less 1 gives 39; on 15
    // June it is 40.
    if (d.month() < b.month() || (d.month() == b.month() && d.day() < b.day()))
        --years;
    // A birth date later than the result would give a negative age; it is left blank instead.
    return years < 0 ? QString() : QString::number(years);
}

// Joins the trimmed parts and drops blank ones together with their separator: "A", " " and "B"
// with ", " give "A, B". When every part is blank the result is empty.
QString joined(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(separator);
}

} // namespace

// The three procedures share STATION..tbNurseResultsAutoPrint. A row counts as waiting while its
// PrintedDate is null: both lists filter on that, and the last procedure fills it in.
REGISTER_PROCEDURES(station_autoprint)
{
    // The laboratory results waiting for the station, with the charge slip
    // the result was billed on (the viewer finds the result by it).
    procedures::add(QStringLiteral("STATION..sp_Nurse_Get_LabAutoPrint"), {QStringLiteral("@StationID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // MIN reduces the request's result rows to one reference, so each waiting
                        // row is listed once; without a result row the charge slip is null and the
                        // line still shows. AutoPrintID settles the order of results verified at
                        // the same moment.
                        return c.open(QStringLiteral(
                                          "SELECT A.PatientName AS \"PATIENT NAME\", A.ExamName AS \"EXAMINATION\","
                                          " A.VerifiedDate AS \"DATE VERIFIED\","
                                          " (SELECT MIN(R.Reference) FROM LABORATORY..tbLabResults R WHERE R.RequestNum = A.RequestNum)"
                                          " AS \"CHARGE SLIP\", A.RequestNum AS \"REQUEST NO.\", A.IdNum AS \"ADM. NO.\""
                                          " FROM STATION..tbNurseResultsAutoPrint A"
                                          " WHERE A.StationID = ? AND A.DepartmentID = 'LB' AND A.PrintedDate IS NULL"
                                          " ORDER BY A.VerifiedDate, A.AutoPrintID"),
                                      {procedures::text(a, 0).trimmed()});
                    });

    // The X-ray (kind 1), CT (2) or ultrasound (3) results waiting for the
    // station, with what the printed result shows of the patient: hospital
    // number, room, sex, age, address, civil status, attending doctor and
    // the reading radiologist.
    procedures::add(
        QStringLiteral("STATION..sp_Nurse_Get_RadiologyAutoPrint"), {QStringLiteral("@StationID"), QStringLiteral("@Kind")},
        [](Connection& c, QVariantList& a) -> RecordSet {
            const QString kind = procedures::text(a, 1).trimmed();
            const QString department = kind == QLatin1String("1") ? QStringLiteral("XR")
                : kind == QLatin1String("2")                      ? QStringLiteral("CT")
                : kind == QLatin1String("3")                      ? QStringLiteral("US")
                                                                  : QString();
            // The kind picks the table as well as the department, and the two choices must stay in
            // step. An unknown kind also lands on the last table here, but the check below throws
            // before any query is built.
            const QString results = kind == QLatin1String("1") ? QStringLiteral("RADIOLOGY..tbXRResult")
                : kind == QLatin1String("2")                   ? QStringLiteral("RADIOLOGY..tbCTResult")
                                                               : QStringLiteral("RADIOLOGY..tbUlResult");
            if (department.isEmpty())
                throw DbError(QStringLiteral("Unknown radiology result kind '%1'.").arg(kind));
            // The left joins keep a waiting result on the list even when its patient or doctor is
            // not found. COALESCE takes the tbPatient value first and the tbOutPatient one where
            // that is null; the room comes from tbPatient alone. The table name is put into the
            // text because a parameter cannot stand for one; it comes from the literals above,
            // never from the caller. The columns are read by position below, so their order
            // matters.
            const RecordSet rs = c.open(
                QStringLiteral("SELECT A.PatientName, A.ExamName, A.VerifiedDate, A.DepartmentID, A.RequestNum, A.IdNum,"
                               " M.HospNum, P.RoomID, M.Sex, M.BirthDate, M.HouseStreet, M.Barangay, M.Town, M.Province,"
                               " M.CivilStatus, D.LastName AS DrLast, D.FirstName AS DrFirst, D.MiddleName AS DrMiddle,"
                               " RD.LastName AS RadLast, RD.FirstName AS RadFirst, RD.MiddleName AS RadMiddle"
                               " FROM STATION..tbNurseResultsAutoPrint A"
                               " LEFT JOIN PATIENT_DATA..tbPatient P ON P.IdNum = A.IdNum"
                               " LEFT JOIN PATIENT_DATA..tbOutPatient O ON O.IdNum = A.IdNum"
                               " LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = COALESCE(P.HospNum, O.HospNum)"
                               " LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = COALESCE(P.AttendingDr1, O.DoctorID1)"
                               " LEFT JOIN BUILD_FILE..tbCoDoctor RD ON RD.DoctorID ="
                               " (SELECT MIN(X.RadCode) FROM %1 X WHERE X.RequestNum = A.RequestNum)"
                               " WHERE A.StationID = ? AND A.DepartmentID = ? AND A.PrintedDate IS NULL"
                               " ORDER BY A.VerifiedDate, A.AutoPrintID")
                    .arg(results),
                {procedures::text(a, 0).trimmed(), department});
            // Builds "Surname, First Middle" from three neighbouring columns, `last` being the
            // surname's position.
            auto name = [](const QVariantList& row, int last) {
                const QString surname = row.at(last).toString().trimmed();
                // Without a surname the whole name is blank, even if a first name is there.
                if (surname.isEmpty())
                    return QString();
                // The comma is attached to the surname beforehand, so a missing middle name leaves
                // no stray space: "Cruz,", "Ana" and "" give "Cruz, Ana".
                return joined({surname + QLatin1Char(','), row.at(last + 1).toString(), row.at(last + 2).toString()},
                              QStringLiteral(" "));
            };
            QVector<QVector<QVariant>> rows;
            for (const auto& r : rs.rows()) {
                const QVariantList row(r.cbegin(), r.cend());
                // Columns 0 to 8 pass through unchanged. Column 9, the birth date, becomes the age
                // on the verified date in column 2; 10 to 13 become one address line; 14 is the
                // civil status; the names start at 15 (attending doctor) and 18 (radiologist).
                rows.append({row.at(0), row.at(1), row.at(2), row.at(3), row.at(4), row.at(5), row.at(6), row.at(7), row.at(8),
                             ageOn(Field(QString(), row.at(9)).toDateTime(), Field(QString(), row.at(2)).toDateTime()),
                             joined({row.at(10).toString(), row.at(11).toString(), row.at(12).toString(), row.at(13).toString()},
                                    QStringLiteral(", ")),
                             row.at(14), name(row, 15), name(row, 18)});
            }
            // These 14 headings pair by position with the values appended above, so a column added
            // or moved in one place must change in the other.
            return RecordSet({QStringLiteral("PATIENT NAME"), QStringLiteral("EXAMINATION"), QStringLiteral("DATE VERIFIED"),
                              QStringLiteral("DEPT."), QStringLiteral("REQUEST NO."), QStringLiteral("ADM. NO."),
                              QStringLiteral("HOSPITAL NO."), QStringLiteral("ROOM"), QStringLiteral("SEX"), QStringLiteral("AGE"),
                              QStringLiteral("ADDRESS"), QStringLiteral("CIVIL STATUS"), QStringLiteral("ATTENDING DOCTOR"),
                              QStringLiteral("RADIOLOGIST")},
                             rows);
        });

    // A request's verified result of a department is printed on the ward.
    procedures::add(QStringLiteral("STATION..sp_Comm_UpdateMasterFile"), {QStringLiteral("@RequestNum"), QStringLiteral("@DepartmentID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // Rows already marked are left out, so a repeated call keeps the first
                        // printing time and raises no error. The match is on request and
                        // department, without the station.
                        c.execute(QStringLiteral("UPDATE STATION..tbNurseResultsAutoPrint SET PrintedDate = ?"
                                                 " WHERE RequestNum = ? AND DepartmentID = ? AND PrintedDate IS NULL"),
                                  {Clock::now(), procedures::text(a, 0).trimmed(), procedures::text(a, 1).trimmed()});
                        return {};
                    });
}
