#pragma once
// Small patient rows for the patient list, chart and admission look-up tests:
// each helper inserts one row with the columns a test cares about.
#include "platform/db/connection.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace fixture {

inline QVariant orNull(const QString& s) { return s.isNull() ? QVariant() : QVariant(s); }
inline QVariant orNull(const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); }

inline QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

struct Patient {
    QString hospNum, lastName, firstName, middleName;
    QString sex = QStringLiteral("M");
    QDateTime birthDate;
    QString civilStatus, town, accountNum;
};

inline void patient(const Patient& p)
{
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate,"
                                " CivilStatus, Town, AccountNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {p.hospNum, p.lastName, p.firstName, orNull(p.middleName), p.sex, orNull(p.birthDate), orNull(p.civilStatus),
                  orNull(p.town), orNull(p.accountNum)});
}

struct Admission {
    QString idNum, hospNum;
    QDateTime admDate, dcrDate, billingDate;
    QString roomId, accountNum, accountNumII, attending1, admitting;
    QString admType;
    QVariant precautionId;
};

inline void admission(const Admission& a)
{
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID,"
                                " AccountNum, AccountNumII, AttendingDr1, AdmittingDr, AdmType, PrecautionID)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {a.idNum, a.hospNum, orNull(a.admDate), orNull(a.dcrDate), orNull(a.billingDate), orNull(a.roomId),
                  orNull(a.accountNum), orNull(a.accountNumII), orNull(a.attending1), orNull(a.admitting), orNull(a.admType),
                  a.precautionId});
}

struct Visit {
    QString idNum, hospNum;
    QDateTime admDate, dcrDate, billingDate;
    QString accountNum, erNum, opdStatus, recordStatus, patientType, doctor1, doctor2;
};

inline void visit(const Visit& v)
{
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum,"
                                " ERNum, OPDStatus, RecordStatus, PatientType, DoctorID1, DoctorID2)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {v.idNum, v.hospNum, orNull(v.admDate), orNull(v.dcrDate), orNull(v.billingDate), orNull(v.accountNum),
                  orNull(v.erNum), orNull(v.opdStatus), orNull(v.recordStatus), orNull(v.patientType), orNull(v.doctor1),
                  orNull(v.doctor2)});
}

inline void cashBasis(const QString& idNum, const QString& remarks, const QString& status = QString())
{
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientCashBasis (IdNum, Remarks, Status) VALUES (?, ?, ?)"),
                 {idNum, orNull(remarks), orNull(status)});
}

inline void room(const QString& roomId, const QString& roomClass, double rate, const QString& stationId = QString(),
                 const QString& stationName = QString())
{
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID, RoomRate)"
                                " VALUES (?, ?, ?, ?, ?)"),
                 {roomId, roomId, roomClass, orNull(stationId), rate});
    if (!stationId.isEmpty())
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES (?, ?)"), {stationId, stationName});
}

inline void doctor(const QString& id, const QString& last, const QString& first)
{
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES (?, ?, ?)"),
                 {id, last, first});
}

inline void company(const QString& accountNum, const QString& name)
{
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company) VALUES (?, ?)"), {accountNum, name});
}

inline void setup(const QString& field, const QString& value)
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES (?, ?)"), {field, value});
}

} // namespace fixture
