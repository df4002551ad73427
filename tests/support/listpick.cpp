/*
 * Makes a patient from the database the list's patient for a test. The picks go through one read
 * that uses a temporary patient search and sets the list only when the row is found. A stay first
 * adds the rows it lacks, patient, doctor and company before the admission or visit that refers to
 * them, then goes through the same read, so it ends up with what the database holds.
 */
#include "support/listpick.h"

#include "components/clsPatientSearch.h"
#include "mainwindow/patientlistparts.h"
#include "platform/db/connection.h"
#include "shared/globals.h"
#include "shared/listpatient.h"

#include <QScopeGuard>
#include <QTest>
#include <QVariant>

namespace listpick {

namespace {

// Fills a local patient first, so a failed read cannot leave the list half changed. The failure is
// recorded with qFail, which does not leave the test function; the caller sees only the false.
bool pick(const QString& hospNum, const QString& idNum, bool inPatient)
{
    ListPatient p;
    bool found = false;
    {
        // The read goes through a patient search of its own, so that the one
        // a test installed keeps whatever patient it holds.
        clsPatientSearch lent;
        QString server;
        lent.InitConnection(db(), server);
        // The guard is declared after the temporary search and so runs before that search is
        // destroyed; gPatientSearch never points at a dead object, even if the read throws.
        clsPatientSearch* const installed = gPatientSearch;
        gPatientSearch = &lent;
        const auto restore = qScopeGuard([installed] { gPatientSearch = installed; });
        found = patientlist::readPatient(hospNum, idNum, inPatient, p);
    }
    if (found)
        setListPatient(p);
    else
        QTest::qFail(qPrintable(QStringLiteral("no %1 %2 of patient %3 to pick in the list")
                                    .arg(inPatient ? QStringLiteral("admission") : QStringLiteral("visit"), idNum, hospNum)),
                     __FILE__, __LINE__);
    return found;
}

bool has(const QString& sql, const QString& key) { return !db().open(sql, {key}).Eof(); }

} // namespace

bool admission(const QString& hospNum, const QString& idNum) { return pick(hospNum, idNum, true); }

bool visit(const QString& hospNum, const QString& idNum) { return pick(hospNum, idNum, false); }

void none() { setListPatient({}); }

bool stay(const Stay& s)
{
    // Optional text left empty is stored as NULL, through a null QVariant, not as an empty string.
    auto orNull = [](const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); };
    if (!has(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), s.hospNum))
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, HouseStreet)"
                                    " VALUES (?, ?, ?, ?, ?, ?)"),
                     {s.hospNum, s.lastName, s.firstName, orNull(s.middleName), s.sex, orNull(s.houseStreet)});
    // The last name decides whether there is a doctor: with idNum "77" the id becomes
    // "LIST-DR-77", while a first name alone adds no row and leaves the stay's doctor NULL.
    const QString doctorId = s.doctorLast.isEmpty() ? QString() : QStringLiteral("LIST-DR-") + s.idNum;
    if (!doctorId.isEmpty() && !has(QStringLiteral("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), doctorId))
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES (?, ?, ?)"),
                     {doctorId, s.doctorLast, orNull(s.doctorFirst)});
    if (!s.accountNum.isEmpty() && !has(QStringLiteral("SELECT AccountNum FROM BUILD_FILE..tbCoCompany WHERE AccountNum = ?"), s.accountNum))
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company) VALUES (?, ?)"), {s.accountNum, s.company});
    if (s.inPatient) {
        // Class "A" without a room id gives "LIST-A". Stays of one class therefore share that
        // room, and the rate of the first one stands.
        const QString roomId = s.roomId.isEmpty() ? QStringLiteral("LIST-") + s.roomClass : s.roomId;
        if (!has(QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"), roomId))
            db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, RoomRate) VALUES (?, ?, ?, ?)"),
                         {roomId, roomId, s.roomClass, s.roomRate});
        if (!has(QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), s.idNum))
            db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, AttendingDr1, AccountNum)"
                                        " VALUES (?, ?, ?, ?, ?, ?)"),
                         {s.idNum, s.hospNum, s.admitted, roomId, orNull(doctorId), orNull(s.accountNum)});
    } else if (!has(QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?"), s.idNum)) {
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, DoctorID2, AccountNum) VALUES (?, ?, ?, ?, ?)"),
                     {s.idNum, s.hospNum, s.admitted, orNull(doctorId), orNull(s.accountNum)});
    }
    return pick(s.hospNum, s.idNum, s.inPatient);
}

} // namespace listpick
