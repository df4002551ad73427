#pragma once
// The list's patient as a test picks it: a whole patient read from the
// database by the routine the patient lists run when a row becomes current,
// or none. A test cannot build a patient the lists could not make.
#include <QDateTime>
#include <QString>

namespace listpick {

// The patient `hospNum` with the admission (`inPatient`) or visit `idNum`
// the database holds, as the list's patient. False, and the list left as it
// was, when the admission or visit is not found; the test fails then too.
bool admission(const QString& hospNum, const QString& idNum);
bool visit(const QString& hospNum, const QString& idNum);

// The list has no patient.
void none();

// A patient the test needs as the list's and has not put in the database:
// its rows (the patient, the admission in its room, or the visit) are added
// where missing, then it is picked as above. Rows the test made stay as
// they are.
struct Stay {
    QString hospNum;
    QString idNum;
    bool inPatient = true;
    QString lastName = QStringLiteral("LISTED");
    QString firstName = QStringLiteral("PATIENT");
    QString middleName;
    QString sex = QStringLiteral("M");
    QString houseStreet;
    QString roomId; // admissions only; "LIST-" and the class when empty
    QString roomClass = QStringLiteral("A");
    double roomRate = 1000;
    QString doctorLast, doctorFirst; // the attending doctor, when given
    QString accountNum, company; // a company's account, when given
    QDateTime admitted = QDateTime(QDate(2020, 1, 6), QTime(8, 0));
};
bool stay(const Stay& s);

} // namespace listpick
