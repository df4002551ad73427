// The patient-search component: patients, admissions and visits found and
// read, what stays current when a look-up fails, and the patient picker.
#include "components/clsPatientSearch.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "platform/db/clock.h"

#include <QDialog>
#include <QPushButton>
#include <QtTest>

namespace {

// Without a time it gives midnight, which suits birth dates; seconds are always zero, so values
// compare equal after a round trip through the database.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// Lays down two patients who differ on purpose. 000777 has everything, with admission 777001 and
// visit 888001B; 000778 has mostly nulls and the bare admission 777002. The tests use these
// numbers literally, so a change here has to be followed there.
void addFixture()
{
    Connection& c = db();
    c.execute("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES ('3P', '3RD FLOOR PRIVATE WING')");
    // The rate has a half in it, so reading it as a whole number would show.
    c.execute("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID, RoomRate) VALUES (?, ?, ?, ?, ?)",
              {"305", "ROOM 305", "C", "3P", 2800.5});
    // One doctor with a middle name and one without: the names must come out as "REYES, ANA CRUZ"
    // and "LIM, PAUL", the latter with nothing trailing.
    c.execute("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES (?, ?, ?, ?)",
              {"D1", "REYES", "ANA", "CRUZ"});
    c.execute("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES (?, ?, ?, ?)",
              {"D2", "LIM", "PAUL", QVariant()});
    // The apostrophe, comma and ampersand must come back unchanged. C9 is the only company on
    // file, so an account with another number has no company name.
    c.execute("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company) VALUES (?, ?)", {"C9", "O'BRIEN & SONS, INC."});

    const QString insertPatient = "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
                                  "CivilStatus, Religion, HouseStreet, Barangay, Town, Province, SpouseName, AccountNum) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // His account number is his own hospital number, which is not in the company table: he pays
    // for himself and Company stays empty.
    c.execute(insertPatient, {"000777", "O'NEIL", QString::fromUtf8("JOSÉ"), "DE LA PAZ", "M", at(1980, 5, 20), "MARRIED", "ROMAN CATHOLIC", "12 MABINI ST.", "SAN ROQUE", "MALOLOS", "BULACAN", "ELENA O'NEIL", "000777"});
    // O'NEIL and ONEAL both begin with "O" but part at the second letter, which the name searches
    // and the picker rely on. Her account is C9, so the company name can be read through the
    // patient.
    c.execute(insertPatient, {"000778", "ONEAL", "MARIA", QVariant(), "F", QVariant(), "SINGLE", QVariant(), QVariant(), QVariant(), "TAGUIG", QVariant(), QVariant(), "C9"});

    // D404 is in no doctor row, for the case of a code without a name. DcrDate is left out, so the
    // patient counts as still admitted.
    c.execute("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, BillingDate, RoomID, AttendingDr1, AttendingDr2, "
              "AdmittingDr, AccountNum, HowAdmitted, AdmType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {"777001", "000777", at(2024, 3, 1, 8, 30), at(2024, 3, 5, 10, 0), "305", "D1", "D2", "D404", "C9",
               "EMERGENCY ROOM", "PHIC"});
    c.execute("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, Height, Weight) VALUES (?, ?, ?, ?, ?)",
              {"777001", "ACUTE APPENDICITIS", "ABDOMINAL PAIN; FEVER", "165", "62"});
    // An admission with nothing but its keys.
    c.execute("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate) VALUES (?, ?, ?)", {"777002", "000778", at(2024, 4, 2, 14, 0)});

    // The visit number is in the out-patient table alone, which lets the tests show that
    // admissions and visits are not mistaken for each other.
    c.execute("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, DoctorID1, DoctorID2, AccountNum, ERNum) "
              "VALUES (?, ?, ?, ?, ?, ?, ?)",
              {"888001B", "000777", at(2024, 5, 6, 9, 15), "D1", "D2", "000777", "ER-1"});
    c.execute("INSERT INTO PATIENT_DATA..tbOutpatientHistory (IDNum, ChiefComplaints, HowAdmitted, Diagnosis1) VALUES (?, ?, ?, ?)",
              {"888001B", "FEVER", "WALK-IN", "DENGUE FEVER"});
}

} // namespace

// Each test gets the full fixture and a search object of its own from init(). The tests read back
// through the record objects that the search object holds, not through the database.
class TestPatientSearch : public QObject {
    Q_OBJECT
private slots:
    void init();

    void initConnection();
    void validatePatient_data();
    void validatePatient();
    void admissionRead();
    void admissionWithoutDetails();
    void admissionAge_data();
    void admissionAge();
    void failedLookupKeepsCurrent();
    void refreshRereads();
    void openOutPatient_data();
    void openOutPatient();
    void nameSearch_data();
    void nameSearch();
    void pickerChoosesPatient();

private:
    // Made anew in init() for each test and data row, so no patient, admission or visit stays
    // current from the one before.
    std::unique_ptr<clsPatientSearch> m_ps;
};

void TestPatientSearch::init()
{
    testdb::fresh();
    addFixture();
    m_ps = std::make_unique<clsPatientSearch>();
    // InitConnection() can write to this argument, as initConnection() below shows, so it has to
    // be a variable.
    QString server = QStringLiteral("MTS");
    QVERIFY(m_ps->InitConnection(db(), server));
}

// The server name goes both ways: an empty one is filled in from the connection, while one that
// was given is left alone.
void TestPatientSearch::initConnection()
{
    clsPatientSearch ps;
    QString server;
    QVERIFY(ps.InitConnection(db(), server));
    QCOMPARE(server, db().serverName());
    QString given = QStringLiteral("MTS01");
    QVERIFY(ps.InitConnection(db(), given));
    QCOMPARE(given, QStringLiteral("MTS01"));
    // This connection has a name but was never opened, and InitConnection() must refuse it instead
    // of failing later at the first query.
    Connection closed(QStringLiteral("closed_for_test"));
    QVERIFY(!ps.InitConnection(closed, given));
}

void TestPatientSearch::validatePatient_data()
{
    QTest::addColumn<QString>("hospNum");
    QTest::addColumn<bool>("found");
    QTest::newRow("found") << "000777" << true;
    // Blanks around the number are dropped before the look-up, and the record then holds the
    // number without them.
    QTest::newRow("blanks around") << " 000777 " << true;
    QTest::newRow("not found") << "999999" << false;
    QTest::newRow("empty") << "" << false;
    // Taken as part of the SQL, this would match each patient; as a value it matches none.
    QTest::newRow("quote") << "000777' OR '1'='1" << false;
}

void TestPatientSearch::validatePatient()
{
    QFETCH(QString, hospNum);
    QFETCH(bool, found);
    // Makes another patient current first. Without that, a failed look-up that wiped the record
    // could not be told from one that left it alone.
    QVERIFY(m_ps->ValidatePatient(QStringLiteral("000778")));
    QCOMPARE(m_ps->ValidatePatient(hospNum), found);
    const PatientRecord& p = m_ps->PatientMaster();
    if (!found) {
        QCOMPARE(p.HospitalNumber, QStringLiteral("000778")); // the previous patient stays
        return;
    }
    QCOMPARE(p.HospitalNumber, QStringLiteral("000777"));
    QCOMPARE(p.LastName, QStringLiteral("O'NEIL"));
    QCOMPARE(p.FirstName, QString::fromUtf8("JOSÉ"));
    QCOMPARE(p.MiddleName, QStringLiteral("DE LA PAZ"));
    QCOMPARE(p.Sex, QStringLiteral("M"));
    QCOMPARE(p.BirthDate.date(), QDate(1980, 5, 20));
    QCOMPARE(p.CivilStatus.Description, QStringLiteral("MARRIED"));
    QCOMPARE(p.Religion.Description, QStringLiteral("ROMAN CATHOLIC"));
    // Street, barangay, town and province are joined with a comma and a blank, in that order.
    QCOMPARE(p.Address.CompleteAddress, QStringLiteral("12 MABINI ST., SAN ROQUE, MALOLOS, BULACAN"));
    QCOMPARE(p.Spouse.SpouseName, QStringLiteral("ELENA O'NEIL"));
    QCOMPARE(p.Account.AccountNumber, QStringLiteral("000777"));
    // 000777 is an account number but no company, so the number is kept and the name is empty.
    QCOMPARE(p.Account.Company, QString());
    // The age depends on the day the test runs, so only its presence is checked here;
    // admissionAge() checks the figures.
    QVERIFY(!p.Age.isEmpty());
}

void TestPatientSearch::admissionRead()
{
    QString id = QStringLiteral("777001");
    QVERIFY(m_ps->ValidateAdmission(id));
    const AdmissionRecord& a = m_ps->Admission();
    QCOMPARE(a.IDNumber, QStringLiteral("777001"));
    QCOMPARE(a.HospitalNumber, QStringLiteral("000777"));
    QCOMPARE(a.AdmissionDate, at(2024, 3, 1, 8, 30));
    // No discharge date was stored, and a null in the database must come out as an invalid date,
    // not as some early day.
    QVERIFY(!a.DischargeDate.isValid());
    QCOMPARE(a.BillingDate, at(2024, 3, 5, 10, 0));
    // The room also turns into a text by itself, and that text is its RoomID.
    QCOMPARE(QString(a.Room), QStringLiteral("305"));
    QCOMPARE(a.Room.RoomID, QStringLiteral("305"));
    QCOMPARE(a.Room.RoomClassID, QStringLiteral("C"));
    QCOMPARE(a.Room.RoomRate, 2800.5);
    // The station is reached through the room: the admission row holds only 305, room 305 names
    // 3P, and 3P has the description.
    QCOMPARE(a.Room.Station.Code, QStringLiteral("3P"));
    QCOMPARE(a.Room.Station.Description, QStringLiteral("3RD FLOOR PRIVATE WING"));
    QCOMPARE(a.AttendingDoctor1.Code, QStringLiteral("D1"));
    QCOMPARE(a.AttendingDoctor1.CompleteName, QStringLiteral("REYES, ANA CRUZ"));
    QCOMPARE(a.AttendingDoctor2.CompleteName, QStringLiteral("LIM, PAUL"));
    // A code that is not in the doctor master keeps its code and has no name.
    QCOMPARE(a.AdmittingDoctor.Code, QStringLiteral("D404"));
    QCOMPARE(a.AdmittingDoctor.CompleteName, QString());
    QCOMPARE(a.Account.AccountNumber, QStringLiteral("C9"));
    // The admission's account is C9 although the patient's own is 000777, so the two must be read
    // separately.
    QCOMPARE(a.Account.Company, QStringLiteral("O'BRIEN & SONS, INC."));
    QCOMPARE(a.HowAdmitted.Description, QStringLiteral("EMERGENCY ROOM"));
    QCOMPARE(a.History.AdmittingDiagnosis, QStringLiteral("ACUTE APPENDICITIS"));
    QCOMPARE(a.History.ChiefComplaint, QStringLiteral("ABDOMINAL PAIN; FEVER"));
    QCOMPARE(a.History.Height, QStringLiteral("165"));
    QCOMPARE(a.Patient.LastName, QStringLiteral("O'NEIL"));
    // The admission's patient is the current patient.
    QCOMPARE(m_ps->PatientMaster().HospitalNumber, QStringLiteral("000777"));
}

// Births are reckoned from today so that the rows hold on any day. On 15 June 2024, "birthday
// tomorrow" means born on 16 June 2002, and the age is still 21.
void TestPatientSearch::admissionAge_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<int>("dischargedDaysAgo"); // -1: still admitted
    QTest::addColumn<QString>("age");
    const QDate today = Clock::today();
    // Admitted ten days ago, before the birthday.
    QTest::newRow("birthday today") << today.addYears(-22) << -1 << "22";
    QTest::newRow("birthday tomorrow") << today.addYears(-22).addDays(1) << -1 << "21";
    QTest::newRow("birthday yesterday") << today.addYears(-22).addDays(-1) << -1 << "22";
    // The age stops at discharge: he left two days before turning 22, so it stays 21. For a
    // patient still admitted it runs on to today, which is why the first row gives 22 and not the
    // 21 of the admission day.
    QTest::newRow("discharged before the birthday") << today.addYears(-22) << 2 << "21";
}

void TestPatientSearch::admissionAge()
{
    QFETCH(QDate, birth);
    QFETCH(int, dischargedDaysAgo);
    QFETCH(QString, age);
    const QDateTime now = Clock::now();
    db().execute("UPDATE PATIENT_DATA..tbMaster SET BirthDate = ? WHERE HospNum = '000777'", {QDateTime(birth, QTime(0, 0))});
    // A negative number of days stores a null discharge date, which means still admitted;
    // otherwise he was discharged that many days ago.
    db().execute("UPDATE PATIENT_DATA..tbPatient SET AdmDate = ?, DcrDate = ? WHERE IdNum = '777001'",
                 {now.addDays(-10), dischargedDaysAgo < 0 ? QVariant() : QVariant(now.addDays(-dischargedDaysAgo))});
    QString id = QStringLiteral("777001");
    QVERIFY(m_ps->ValidateAdmission(id));
    QCOMPARE(m_ps->Admission().Age, age);
}

// Reads an admission that has only its keys. Each missing detail must come out empty, zero or
// invalid, and the look-up must still succeed.
void TestPatientSearch::admissionWithoutDetails()
{
    // The blanks are dropped here too, as the IDNumber below shows.
    QString id = QStringLiteral(" 777002 ");
    QVERIFY(m_ps->ValidateAdmission(id));
    const AdmissionRecord& a = m_ps->Admission();
    QCOMPARE(a.IDNumber, QStringLiteral("777002"));
    QVERIFY(!a.DischargeDate.isValid());
    QVERIFY(!a.BillingDate.isValid());
    QCOMPARE(a.Room.RoomID, QString());
    QCOMPARE(a.Room.RoomRate, 0.0);
    QCOMPARE(a.AttendingDoctor1.Code, QString());
    QCOMPARE(a.AttendingDoctor1.CompleteName, QString());
    QCOMPARE(a.Account.AccountNumber, QString());
    QCOMPARE(a.History.AdmittingDiagnosis, QString());
    QCOMPARE(a.Age, QString()); // no birth date on record
    // The company belongs to the patient's own account. The admission has none, and the one must
    // not be copied into the other.
    QCOMPARE(a.Patient.Account.Company, QStringLiteral("O'BRIEN & SONS, INC."));
}

void TestPatientSearch::failedLookupKeepsCurrent()
{
    QString id = QStringLiteral("777001");
    QVERIFY(m_ps->ValidateAdmission(id));
    // An unknown number, the number of an out-patient visit, and an empty one. The loop copies
    // each because the look-up takes a variable, while the elements of the list are constant.
    for (QString other : {QStringLiteral("NOPE"), QStringLiteral("888001B"), QString()}) {
        QVERIFY(!m_ps->ValidateAdmission(other));
        QCOMPARE(m_ps->Admission().IDNumber, QStringLiteral("777001"));
        // The doctor's name is checked along with the number, to show that the record was not
        // partly overwritten before the look-up failed.
        QCOMPARE(m_ps->Admission().AttendingDoctor1.CompleteName, QStringLiteral("REYES, ANA CRUZ"));
    }
    QString visit = QStringLiteral("888001B"), hosp = QStringLiteral("000777");
    QVERIFY(m_ps->PatientClass().clsOutPatient().OpenOutPatient(visit, hosp));
    QString missing = QStringLiteral("999999B");
    // The same rule for visits: the hospital number is right and only the visit is unknown, and
    // the visit read before stays.
    QVERIFY(!m_ps->PatientClass().clsOutPatient().OpenOutPatient(missing, hosp));
    QCOMPARE(m_ps->PatientClass().clsOutPatient().IDNumber, QStringLiteral("888001B"));
}

void TestPatientSearch::refreshRereads()
{
    QString id = QStringLiteral("777001");
    QVERIFY(m_ps->ValidateAdmission(id));
    // The new room has a class but no station, so the patient moves to a room with less on record
    // than the old one.
    db().execute("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, RoomRate) VALUES ('401', 'E', 6000)");
    db().execute("UPDATE PATIENT_DATA..tbPatient SET DcrDate = ?, RoomID = '401' WHERE IdNum = '777001'", {at(2024, 3, 6, 11, 0)});
    QCOMPARE(m_ps->Admission().Room.RoomID, QStringLiteral("305")); // what was read stays until asked
    // Refresh() takes no number: it reads the current admission again, together with what hangs on
    // it, such as the class of the new room.
    m_ps->Admission().Refresh();
    QCOMPARE(m_ps->Admission().Room.RoomID, QStringLiteral("401"));
    QCOMPARE(m_ps->Admission().Room.RoomClassID, QStringLiteral("E"));
    QCOMPARE(m_ps->Admission().DischargeDate, at(2024, 3, 6, 11, 0));

    QString visit = QStringLiteral("888001B"), hosp;
    QVERIFY(m_ps->PatientClass().clsOutPatient().OpenOutPatient(visit, hosp));
    db().execute("UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = 'C9', BillingDate = ? WHERE IdNum = '888001B'", {at(2024, 5, 6, 12, 0)});
    m_ps->PatientClass().clsOutPatient().Refresh();
    // The account went from 000777, which has no company, to C9, so Refresh() has to look up the
    // name anew and not just reread the visit's row.
    QCOMPARE(m_ps->PatientClass().clsOutPatient().Account.Company, QStringLiteral("O'BRIEN & SONS, INC."));
    QCOMPARE(m_ps->PatientClass().clsOutPatient().BillingDate, at(2024, 5, 6, 12, 0));
}

// A visit is found by its own number, and a hospital number, if given, must be that of its
// patient. An admission's number is not accepted as a visit.
void TestPatientSearch::openOutPatient_data()
{
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<QString>("hospNum");
    QTest::addColumn<bool>("found");
    QTest::newRow("visit of the patient") << "888001B"
                                          << "000777" << true;
    QTest::newRow("no hospital number given") << "888001B"
                                              << "" << true;
    QTest::newRow("visit of another patient") << "888001B"
                                              << "000778" << false;
    QTest::newRow("admission number") << "777001"
                                      << "000777" << false;
    QTest::newRow("empty") << ""
                           << "" << false;
}

void TestPatientSearch::openOutPatient()
{
    QFETCH(QString, idNum);
    QFETCH(QString, hospNum);
    QFETCH(bool, found);
    // A reference, since the visit lives inside the search object; a copy would leave the one the
    // program reads unchanged.
    OutPatientVisit& v = m_ps->PatientClass().clsOutPatient();
    QCOMPARE(v.OpenOutPatient(idNum, hospNum), found);
    if (!found) {
        // Holds because m_ps is new for each row: nothing was loaded before, so a refused look-up
        // must leave it so.
        QVERIFY(!v.isLoaded());
        return;
    }
    QCOMPARE(hospNum, QStringLiteral("000777")); // an empty one receives the visit's patient
    QCOMPARE(v.IDNumber, QStringLiteral("888001B"));
    QCOMPARE(v.AdmissionDate, at(2024, 5, 6, 9, 15));
    QVERIFY(!v.DischargeDate.isValid());
    QVERIFY(!v.BillingDate.isValid());
    QCOMPARE(v.ERNum, QStringLiteral("ER-1"));
    QCOMPARE(v.Doctor1.CompleteName, QStringLiteral("REYES, ANA CRUZ"));
    QCOMPARE(v.Doctor2.Code, QStringLiteral("D2"));
    QCOMPARE(v.Doctor2.CompleteName, QStringLiteral("LIM, PAUL"));
    // No third doctor was stored, and this must read as empty, not as a repeat of the second.
    QCOMPARE(v.Doctor3.CompleteName, QString());
    QCOMPARE(v.Account.AccountNumber, QStringLiteral("000777"));
    QCOMPARE(v.Account.Company, QString());
    QCOMPARE(v.OPDHistory.ChiefComplaint, QStringLiteral("FEVER"));
    QCOMPARE(v.OPDHistory.HowAdmitted.Description, QStringLiteral("WALK-IN"));
    QCOMPARE(v.OPDHistory.Diagnosis1.Description, QStringLiteral("DENGUE FEVER"));
    QCOMPARE(v.Patient.LastName, QStringLiteral("O'NEIL"));
    // The patient in the visit can be switched to another one by hospital number alone.
    QVERIFY(v.Patient.LoadPatient(QStringLiteral("000778")));
    QCOMPARE(v.Patient.FirstName, QStringLiteral("MARIA"));
}

void TestPatientSearch::nameSearch_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("found"); // hospital number made current, "" for none
    // A hospital number typed in the field for the last name is recognised as such.
    QTest::newRow("hospital number") << "000778"
                                     << ""
                                     << "000778";
    QTest::newRow("one last name") << "O'NEIL"
                                   << ""
                                   << "000777";
    // Matches from the beginning and without regard to case: "onea" fits ONEAL, but not O'NEIL,
    // whose second character is the apostrophe.
    QTest::newRow("beginning, small letters") << "onea"
                                              << ""
                                              << "000778";
    // "O" alone fits both patients and would bring up the picker; "JOS" leaves only JOSÉ.
    QTest::newRow("last and first name") << "O"
                                         << "JOS"
                                         << "000777";
    QTest::newRow("nobody") << "ZUBIRI"
                            << ""
                            << "";
    // As a wildcard this would find both patients. Taken literally it finds none, as no name
    // contains a percent sign.
    QTest::newRow("percent taken literally") << "O%"
                                             << ""
                                             << "";
    // The underscore would stand for one character in a LIKE pattern, and so would match the
    // apostrophe of O'NEIL.
    QTest::newRow("underscore taken literally") << "O_NEIL"
                                                << ""
                                                << "";
}

void TestPatientSearch::nameSearch()
{
    QFETCH(QString, last);
    QFETCH(QString, first);
    QFETCH(QString, found);
    MessageScript ms; // no picker: each of these finds one patient or none
    QString middle;
    QCOMPARE(m_ps->ValidatePatient(last, first, middle), !found.isEmpty());
    if (!found.isEmpty())
        QCOMPARE(m_ps->PatientMaster().HospitalNumber, found);
    ms.verifyDone();
}

void TestPatientSearch::pickerChoosesPatient()
{
    // Sets a current patient, so that cancelling the first picker can be seen to leave him in
    // place.
    QVERIFY(m_ps->ValidatePatient(QStringLiteral("000777")));
    MessageScript ms;
    int rows = 0;
    ms.expectModal(QStringLiteral("frmPatientPicker"), [&](QDialog* dlg) {
        auto* grid = dlg->findChild<FlexGrid*>(QStringLiteral("mshflexPatients"));
        // Row 0 is the heading, so the patients number one less than the rows.
        rows = grid->Rows() - 1;
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    ms.expectModal(QStringLiteral("frmPatientPicker"), [&](QDialog* dlg) {
        auto* grid = dlg->findChild<FlexGrid*>(QStringLiteral("mshflexPatients"));
        // The second patient in the list, counted after the heading. The comparison with 000778
        // below depends on the order in which the picker lists them.
        grid->setRow(2);
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    QString a = QStringLiteral("O"), b, c;
    QVERIFY(!m_ps->ValidatePatient(a, b, c)); // cancelled: nothing changes
    QCOMPARE(rows, 2);
    QCOMPARE(m_ps->PatientMaster().HospitalNumber, QStringLiteral("000777"));
    // New variables, because a still holds "O" and this call must start with all three parts
    // empty.
    QString none1, none2, none3; // three empty parts list everybody
    QVERIFY(m_ps->ValidatePatient(none1, none2, none3));
    QCOMPARE(m_ps->PatientMaster().HospitalNumber, QStringLiteral("000778"));
    ms.verifyDone();
}

// The picker is a real dialog, so the test needs the QApplication that this macro sets up.
QTEST_MAIN(TestPatientSearch)
#include "test_patientsearch.moc"
