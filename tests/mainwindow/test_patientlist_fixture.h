/*
 * Seeds the patient, admission, room, doctor and company tables through db() and frames one test
 * of the patient lists. The row helpers bind a small struct or a few strings to a fixed INSERT,
 * and fields sent through orNull reach the table as NULL when a test leaves them unset.
 * ListSession::start() must come first, since it makes the fresh database the rows go into and
 * sets gPatientSearch. The test then inserts its rows, opens its window, picks a row with clickRow
 * and ends with stop().
 */
#pragma once
// Small patient rows for the patient list, chart and admission look-up tests:
// each helper inserts one row with the columns a test cares about.
#include "components/clsPatientSearch.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/globals.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QDateTime>
#include <QString>
#include <QTest>
#include <QVariant>

#include <memory>

namespace fixture {

// A default-constructed QString is null and becomes NULL in the table, while an empty but non-null
// string is kept as it is, so a test can store either.
inline QVariant orNull(const QString& s) { return s.isNull() ? QVariant() : QVariant(s); }
inline QVariant orNull(const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// A date that does not exist, such as month 13, gives an invalid QDateTime, which orNull then
// stores as NULL.
inline QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

struct Patient {
    QString hospNum, lastName, firstName, middleName;
    QString sex = QStringLiteral("M");
    QDateTime birthDate;
    QString civilStatus, town, accountNum;
};

inline void patient(const Patient& p)
{
    // The placeholders are positional, so the values must keep the order of the column list.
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
    // Already a QVariant, so it is bound without orNull: left unset it is invalid, which stands
    // for NULL.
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
    // The room id is written twice, since it serves as the description too.
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID, RoomRate)"
                                " VALUES (?, ?, ?, ?, ?)"),
                 {roomId, roomId, roomClass, orNull(stationId), rate});
    // Without a station id no station row is added.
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

// Clicks the row's name with the mouse, as the nurse picks a patient.
inline void clickRow(FlexGrid* g, int row)
{
    // A failed QVERIFY returns from this helper but not from the test that called it; the test is
    // still marked as failed.
    QVERIFY(row >= 1);
    // Scrolled into view first, so that the click lands inside the viewport.
    g->scrollTo(g->cellIndex(row, 3));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->cellRect(row, 3).center());
    QCOMPARE(g->Row(), row);
}

// One test of the patient lists: a fresh database, no window or patient left
// from a test before, the patient search the lists read, and any message the
// test does not expect failing it.
class ListSession {
public:
    // The database comes first, because the search is connected to db() and has to find the fresh
    // one. Expects stop() to have run since the last start().
    void start()
    {
        testdb::fresh();
        Reset_Globals();
        Forms::destroyAll();
        m_messages = std::make_unique<MessageScript>();
        m_search = std::make_unique<clsPatientSearch>();
        QString server;
        m_search->InitConnection(db(), server);
        gPatientSearch = m_search.get();
    }
    // Windows go first, while the messages and the search they may use still exist. The global is
    // cleared before the search is deleted, so it does not point at a freed object.
    void stop()
    {
        Forms::destroyAll();
        m_messages.reset();
        gPatientSearch = nullptr;
        m_search.reset();
    }
    // Valid between start() and stop(); outside them there is no script to refer to.
    MessageScript& messages() { return *m_messages; }

private:
    // Owns the search; gPatientSearch merely borrows it.
    std::unique_ptr<clsPatientSearch> m_search;
    std::unique_ptr<MessageScript> m_messages;
};

inline void setup(const QString& field, const QString& value)
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES (?, ?)"), {field, value});
}

} // namespace fixture
