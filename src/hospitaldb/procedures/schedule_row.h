#pragma once
// How the schedule procedures read a booking with its doctors' names: the
// row keeps doctor codes, the names are the doctor master's.
#include "platform/db/connection.h"

#include <QHash>
#include <QString>

namespace schedulerow {

// The next booking number, a whole number from the schedule's own counter
// (an identity column, so two workstations never get the same one); a
// number an older row already holds is skipped.
inline QString nextTransNum(Connection& c)
{
    for (;;) {
        c.execute(QStringLiteral("INSERT INTO SCHEDULE..tbORScheduleNumbers (IssuedDate) VALUES (GETDATE())"));
        const QString number = QString::number(c.lastInsertId(QStringLiteral("SCHEDULE..tbORScheduleNumbers")));
        if (c.scalar(QStringLiteral("SELECT TransNum FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE TransNum = ?"), {number}).isNull())
            return number;
    }
}

// "LastName, FirstName" of the doctor joined as `alias`; "" when the code is
// empty or unknown.
inline QString doctorName(const char* alias)
{
    const QString a = QLatin1String(alias);
    return QStringLiteral("CASE WHEN %1.DoctorID IS NULL THEN '' ELSE ISNULL(%1.LastName, '')"
                          " || CASE WHEN ISNULL(%1.FirstName, '') = '' THEN '' ELSE ', ' || %1.FirstName END END")
        .arg(a);
}

// The schedule row as S with its five doctors joined as D1, D2, A1, A2, A3.
inline QString fromWithDoctors()
{
    return QStringLiteral(
        " FROM SCHEDULE..TBORSCHEDULEDETAILS S"
        " LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D1 ON D1.DoctorID = S.DoctorID1"
        " LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D2 ON D2.DoctorID = S.DoctorID2"
        " LEFT OUTER JOIN BUILD_FILE..tbCoDoctor A1 ON A1.DoctorID = S.AsstSurgeon1"
        " LEFT OUTER JOIN BUILD_FILE..tbCoDoctor A2 ON A2.DoctorID = S.AsstSurgeon2"
        " LEFT OUTER JOIN BUILD_FILE..tbCoDoctor A3 ON A3.DoctorID = S.AsstSurgeon3");
}

// The read of the board's rooms that roomNames takes.
inline Connection::Read roomsRead() { return {QStringLiteral("SELECT RoomID, RoomName FROM SCHEDULE..tbORRoom"), {}}; }

// The board's room names by RoomID, as schedule rows keep it (text).
inline QHash<QString, QString> roomNames(const RecordSet& rooms)
{
    QHash<QString, QString> names;
    for (const auto& row : rooms.rows())
        names.insert(row.at(0).toString().trimmed(), row.at(1).toString());
    return names;
}

// The columns the confirmed lists read by position: 0 admission, 1 patient,
// 2 procedure, 3 surgeon, 4 anesthesiologist, 5 schedule, 6 room, 7 hospital
// number, 8 admission, 9 TransNum, 10 remarks. The confirmed-list procedure
// turns column 6 into the room's name and adds its id as 11, RoomID.
inline QString confirmedListSelect()
{
    return QStringLiteral("SELECT S.IdNum AS \"Adm. No.\", S.PatientName AS \"Patient Name\","
                          " S.ProcedureDesc AS \"Procedure\", ")
        + doctorName("D1") + QStringLiteral(" AS \"Surgeon\", ") + doctorName("D2")
        + QStringLiteral(" AS \"Anesthesiologist\", S.StartTime AS \"Schedule\","
                         " S.RoomID AS \"Room\", S.HospNum, S.IdNum, S.TransNum, S.Remarks AS \"Remarks\"")
        + fromWithDoctors();
}

} // namespace schedulerow
