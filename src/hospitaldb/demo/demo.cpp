// The demo hospital: a small believable operating-room department with its
// users, wards, rooms, doctors, paying companies, in-patients and
// out-patient/ER visits, dated around today so every list has something to show.
#include "hospitaldb/passwords.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QDateTime>
#include <QStringList>

namespace hospitaldb {
namespace {

// Fills an empty set of hospital tables with linked sample records built from the constant tables
// below. One routine walks these tables inside a single transaction: users, then stations, room
// classes, rooms, doctors and companies, then patients, and last the admissions and visits that
// point back to them. Variety comes from arithmetic on the loop index rather than from random
// numbers, so two runs differ just in what depends on the clock. Rows are tied together by
// position in the arrays and by text keys, so reordering or resizing a table changes who gets
// which doctor, room or company.
struct Person {
    const char* last;
    const char* first;
    const char* middle;
    char sex;
};

// Patients (hospital numbers 000101 upwards, in this order).
const Person kPatients[] = {
    {"DELA CRUZ", "JUAN", "SANTOS", 'M'},
    {"REYES", "MARIA CRISTINA", "LOPEZ", 'F'},
    {"BAUTISTA", "ROGELIO", "MENDOZA", 'M'},
    {"GARCIA", "ANA LIZA", "TORRES", 'F'},
    {"MERCADO", "FERDINAND", "AQUINO", 'M'},
    {"VILLANUEVA", "ROSARIO", "DIAZ", 'F'},
    {"CASTILLO", "EDGARDO", "RAMOS", 'M'},
    {"NAVARRO", "LOURDES", "PASCUAL", 'F'},
    {"SALAZAR", "BENJAMIN", "CRUZ", 'M'},
    {"FERNANDEZ", "TERESITA", "GOMEZ", 'F'},
    {"DOMINGO", "ARNEL", "SORIANO", 'M'},
    {"AQUINO", "MARICEL", "VALDEZ", 'F'},
    {"PANGANIBAN", "ERNESTO", "LIM", 'M'},
    {"SANTIAGO", "JOCELYN", "ROXAS", 'F'},
    {"MANALO", "REYNALDO", "DE GUZMAN", 'M'},
    {"DE LEON", "CORAZON", "MAGNO", 'F'},
    {"CABRERA", "VIRGILIO", "TAN", 'M'},
    {"ESPIRITU", "MA. LUISA", "OCAMPO", 'F'},
    {"LACSON", "DANILO", "RIVERA", 'M'},
    {"ROSALES", "GLORIA", "VELASCO", 'F'},
    {"TOLENTINO", "ALFREDO", "IGNACIO", 'M'},
    {"DIZON", "MYRNA", "SALVADOR", 'F'},
    {"GATCHALIAN", "RICARDO", "YU", 'M'},
    {"MALLARI", "JOSEPHINE", "BELTRAN", 'F'},
    {"SISON", "NESTOR", "CORPUZ", 'M'},
    {"ALCANTARA", "EVELYN", "BUENAVENTURA", 'F'},
    {"ZAMORA", "LEONARDO", "FLORES", 'M'},
    {"PINEDA", "AURORA", "MACARAEG", 'F'},
    {"ESTRADA", "ROMEO", "GUEVARRA", 'M'},
    {"OCAMPO", "CRISTINA", "LAUREL", 'F'},
    {"QUIZON", "ARTURO", "DE VERA", 'M'},
    {"TAMAYO", "REMEDIOS", "ABAD", 'F'},
    {"VALENZUELA", "MARIO", "PAREDES", 'M'},
    {"SORIANO", "ANGELICA", "MIRANDA", 'F'},
    {"ILAGAN", "PATRICK JOHN", "SANTOS", 'M'},
    {"BERNARDO", "KRISTINE", "ALONZO", 'F'},
    {"CAYABYAB", "JOSE MARI", "DUMLAO", 'M'},
    {"FAJARDO", "LIGAYA", "ORTEGA", 'F'},
    {"MACAPAGAL", "ROLANDO", "VIRAY", 'M'},
    {"LUCERO", "DIANA ROSE", "PUNO", 'F'},
    {"ARELLANO", "EMMANUEL", "QUIAMBAO", 'M'},
    {"GONZAGA", "FELICIDAD", "LAGMAN", 'F'},
};
// Comes to 42 with the list above, so the hospital numbers run from 000101 to 000142.
constexpr int kPatientCount = int(sizeof(kPatients) / sizeof(kPatients[0]));
constexpr int kInPatients = 32; // the first 32 patients are admitted
// Together with kInPatients this adds up to the 42 patients, so nobody is both admitted and on a
// visit. Adding a person to kPatients without raising one of the two leaves a patient in the
// middle with a master record alone.
constexpr int kVisits = 10; // the last 10 have out-patient or ER visits

// Each row is barangay, town, province. The patient loop picks a row with a literal 8, so a row
// added here stays unused until that number changes too.
const char* const kTowns[][3] = {
    {"SAN ROQUE", "MALOLOS", "BULACAN"},
    {"POBLACION", "STA. ROSA", "LAGUNA"},
    {"SAN ISIDRO", "ANGONO", "RIZAL"},
    {"BAGUMBAYAN", "TAGUIG", "METRO MANILA"},
    {"MABINI", "BATANGAS CITY", "BATANGAS"},
    {"STO. NINO", "MARIKINA", "METRO MANILA"},
    {"BALIBAGO", "ANGELES", "PAMPANGA"},
    {"SAN JUAN", "CAINTA", "RIZAL"},
};
// Ten entries, matching the literal 10 in the patient loop.
const char* const kStreets[] = {"MABINI ST.", "RIZAL AVE.", "BONIFACIO ST.", "LUNA ST.", "DEL PILAR ST.",
                                "BURGOS ST.", "QUEZON BLVD.", "SAMPAGUITA ST.", "ACACIA LANE", "NARRA ST."};
// The repeated entry is a weight: the list is read with i % 7, so three of every seven patients in
// a row get it.
const char* const kReligions[] = {"ROMAN CATHOLIC", "ROMAN CATHOLIC", "ROMAN CATHOLIC", "IGLESIA NI CRISTO",
                                  "BORN AGAIN CHRISTIAN", "ISLAM", "SEVENTH-DAY ADVENTIST"};
// Six entries, matching the literal 6 in the patient loop.
const char* const kBlood[] = {"O+", "A+", "B+", "AB+", "O-", "A-"};

// The id is the text key that users, admissions and visits store. Code in this file finds a doctor
// by array index instead.
struct Doctor {
    const char* id;
    const char* last;
    const char* first;
    const char* middle;
    const char* specialization;
};
// The order matters. kSurgeonOf holds indexes into this list, the admissions take indexes 3 and 10
// as anesthesiologists, the visits take 11 as the first doctor, and several places wrap with a
// literal 12. Insert a doctor in the middle and these all shift to other people.
const Doctor kDoctors[] = {
    {"D001", "ALVAREZ", "RAMON", "SANTOS", "GENERAL SURGERY"},
    {"D002", "BUENDIA", "CARMELITA", "REYES", "OBSTETRICS AND GYNECOLOGY"},
    {"D003", "CORTEZ", "VICENTE", "LAUREL", "ORTHOPEDIC SURGERY"},
    {"D004", "DIMAANO", "LORNA", "CASTRO", "ANESTHESIOLOGY"},
    {"D005", "ESGUERRA", "PAOLO", "VILLAR", "INTERNAL MEDICINE"},
    {"D006", "FRANCISCO", "HELEN", "MARQUEZ", "PEDIATRICS"},
    {"D007", "GUTIERREZ", "ANTONIO", "BAYLON", "UROLOGY"},
    {"D008", "HERRERA", "ISABEL", "NATIVIDAD", "OPHTHALMOLOGY"},
    {"D009", "IBARRA", "JOSE", "MAGSAYSAY", "CARDIOVASCULAR SURGERY"},
    {"D010", "JAVIER", "KATRINA", "SEVILLA", "OTORHINOLARYNGOLOGY"},
    {"D011", "LEGASPI", "MANUEL", "ESPINOSA", "ANESTHESIOLOGY"},
    {"D012", "MONTEMAYOR", "NORMA", "AGUILAR", "FAMILY MEDICINE"},
};

// The account is what an admission or visit stores in AccountNum when a company pays. Otherwise
// that column holds the patient's own hospital number.
struct Company {
    const char* account;
    const char* name;
    const char* type;
};
const Company kCompanies[] = {
    {"C1001", "LAKANDULA HEALTH PLAN, INC.", "HMO"},
    {"C1002", "PACIFIC SHIELD HMO CORPORATION", "HMO"},
    {"C1003", "BAYANIHAN MUTUAL ASSURANCE", "INS"},
    {"C1004", "ILAYA POWER AND LIGHT COMPANY", "CO"},
    {"C1005", "SAMPAGUITA FOODS, INC.", "CO"},
};

struct Station {
    const char* id;
    const char* name;
};
const Station kStations[] = {
    {"2W", "2ND FLOOR WARD"},
    {"3P", "3RD FLOOR PRIVATE WING"},
    {"4S", "4TH FLOOR SUITES"},
    {"ICU", "INTENSIVE CARE UNIT"},
    {"PED", "PEDIATRIC WARD"},
};

// The rate is not written with the class. It is copied into RoomRate of each room that belongs to
// the class.
struct RoomClass {
    const char* id;
    const char* name;
    double rate;
};
const RoomClass kRoomClasses[] = {
    {"A", "WARD", 900},
    {"B", "SEMI-PRIVATE", 1800},
    {"C", "PRIVATE", 2800},
    {"D", "DELUXE", 3800},
    {"E", "SUITE", 6000},
};

// classId must match an id in kRoomClasses. Without a match the room would be stored with an empty
// class name and a base rate of 0.
struct Room {
    const char* id;
    const char* classId;
    const char* station;
    int beds;
};
const Room kRooms[] = {
    {"201", "A", "2W", 6},
    {"202", "A", "2W", 6},
    {"203", "A", "2W", 6},
    {"204", "B", "2W", 2},
    {"205", "B", "2W", 2},
    {"301", "C", "3P", 1},
    {"302", "C", "3P", 1},
    {"303", "C", "3P", 1},
    {"304", "D", "3P", 1},
    {"305", "D", "3P", 1},
    {"401", "E", "4S", 1},
    {"402", "E", "4S", 1},
    {"403", "D", "4S", 1},
    {"ICU-1", "C", "ICU", 1},
    {"ICU-2", "C", "ICU", 1},
    {"ICU-3", "C", "ICU", 1},
    {"PED-1", "A", "PED", 4},
    {"PED-2", "B", "PED", 2},
};
// 18 rooms. Admissions step through them five at a time, which reaches every room because 5 and 18
// share no factor. With a count divisible by 5 just one room in five would be used.
constexpr int kRoomCount = int(sizeof(kRooms) / sizeof(kRooms[0]));

// doctorId is empty for users who are not doctors. Otherwise it names an entry of kDoctors, and
// the doctor's row is then linked back to this user. The first, middle and last names must not be
// empty, since the initials take the first letter of each.
struct User {
    const char* id;
    const char* last;
    const char* first;
    const char* middle;
    const char* department;
    const char* position;
    const char* doctorId;
};
// The password of each demo user is its ID in small letters (the log-in
// dialog says so on the demo database).
const User kUsers[] = {
    {"NURSE01", "SANTOS", "MARIA", "LUNA", "29", "OR STAFF NURSE", ""},
    {"NURSE02", "RAMOS", "JOSEFINA", "DE CASTRO", "29", "OR SCRUB NURSE", ""},
    {"SUPER01", "VILLAREAL", "TERESA", "MANALANG", "29", "OR NURSE SUPERVISOR", ""},
    {"BILLING01", "PADILLA", "RODEL", "ANGELES", "29", "OR BILLING CLERK", ""},
    {"DOC01", "ALVAREZ", "RAMON", "SANTOS", "29", "SURGEON", "D001"},
    {"DOC02", "DIMAANO", "LORNA", "CASTRO", "29", "ANESTHESIOLOGIST", "D004"},
    {"LAB01", "CRUZ", "ELMER", "BAUTISTA", "12", "MEDICAL TECHNOLOGIST", ""},
};

// Each pair is the diagnosis and the chief complaint that goes with it. Index 9 is also tested by
// number in the admissions to set isCVOR, so keep the coronary case there or change both.
const char* const kDiagnoses[][2] = {
    {"ACUTE APPENDICITIS", "RIGHT LOWER QUADRANT PAIN, FEVER"},
    {"CHOLELITHIASIS", "RIGHT UPPER QUADRANT PAIN AFTER MEALS"},
    {"G2P1 PREGNANCY UTERINE 39 WEEKS, CEPHALIC, IN LABOR", "LABOR PAINS"},
    {"CLOSED FRACTURE, RIGHT FEMUR", "RIGHT THIGH PAIN AFTER A FALL"},
    {"INGUINAL HERNIA, LEFT", "GROIN MASS"},
    {"UTERINE MYOMA", "HEAVY MENSTRUAL BLEEDING"},
    {"BENIGN PROSTATIC HYPERPLASIA", "DIFFICULTY OF URINATION"},
    {"CATARACT, LEFT EYE", "BLURRED VISION"},
    {"CHRONIC TONSILLITIS", "RECURRENT SORE THROAT"},
    {"CORONARY ARTERY DISEASE, 3-VESSEL", "CHEST PAIN ON EXERTION"},
    {"DIABETIC FOOT ULCER, LEFT", "NON-HEALING WOUND"},
    {"COMMUNITY-ACQUIRED PNEUMONIA", "COUGH AND FEVER"},
};
// kSurgeonOf must have exactly this many entries, because admissions index it with the same
// number. A diagnosis added without a surgeon would read past the end of that array.
constexpr int kDiagnosisCount = int(sizeof(kDiagnoses) / sizeof(kDiagnoses[0]));
// The surgeon of each diagnosis above (index into kDoctors).
const int kSurgeonOf[] = {0, 0, 1, 2, 0, 1, 6, 7, 9, 8, 0, 4};

// Turns a zero-based patient index into a six-digit, zero-padded hospital number: 0 gives 000101
// and 31 gives 000132. Master records, admissions and visits all get their number here, which is
// what keeps them pointing at the same person.
QString hospNum(int i) { return QStringLiteral("%1").arg(101 + i, 6, 10, QLatin1Char('0')); }

// A null or empty string becomes an empty QVariant rather than an empty text, so a user without a
// doctor ID has no value there instead of a blank one.
QVariant text(const char* s) { return (s && *s) ? QVariant(QString::fromUtf8(s)) : QVariant(); }

} // namespace

// Uses plain inserts with fixed keys and does not look for earlier rows, so it expects tables that
// do not hold this data yet.
void loadDemoHospital(Connection& c)
{
    // The clock is read once, so all dates are offsets from the same moment even if loading runs
    // past midnight. Whole-day offsets start from today at 00:00, recent discharges and bills from
    // the current time.
    const QDateTime now = Clock::now();
    const QDateTime today = now.date().startOfDay();
    Transaction t(c);

    for (const User& u : kUsers) {
        const QString id = QString::fromLatin1(u.id);
        // First, middle, last: MARIA LUNA SANTOS gives MLS.
        const QString initials = QString(QChar::fromLatin1(u.first[0])) + QChar::fromLatin1(u.middle[0]) + QChar::fromLatin1(u.last[0]);
        c.execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, FirstName, MiddleName, Initial, "
                                 "OriginalDepartment, DoctorID, Position, PasswordHash, PasswordChanged) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {id, text(u.last), text(u.first), text(u.middle), initials, text(u.department), text(u.doctorId),
                   text(u.position), hashPublishedPassword(id.toLower()), today.addDays(-30)});
        c.execute(QStringLiteral("INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, DateCreated) VALUES (?, ?)"),
                  {id, today.addDays(-400)});
    }

    for (const Station& s : kStations)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status) VALUES (?, ?, 'A')"),
                  {text(s.id), text(s.name)});
    for (const RoomClass& rc : kRoomClasses)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoomClass (RoomClassID, RoomClass) VALUES (?, ?)"),
                  {text(rc.id), text(rc.name)});
    for (const Room& r : kRooms) {
        double rate = 0;
        QString className;
        for (const RoomClass& rc : kRoomClasses)
            if (qstrcmp(rc.id, r.classId) == 0) {
                rate = rc.rate;
                className = QString::fromLatin1(rc.name);
            }
        // The surcharge goes on top of the class rate, so an ICU room of class C costs 2800 + 2500
        // = 5300. It depends on the station ID, not on the room number.
        if (QString::fromLatin1(r.station) == QLatin1String("ICU"))
            rate += 2500; // intensive care costs more than its class
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID, RoomRate, Beds, Status) "
                                 "VALUES (?, ?, ?, ?, ?, ?, 'A')"),
                  {text(r.id), QStringLiteral("ROOM %1 (%2)").arg(QString::fromLatin1(r.id), className), text(r.classId),
                   text(r.station), rate, r.beds});
    }
    for (int i = 0; i < int(sizeof(kDoctors) / sizeof(kDoctors[0])); ++i) {
        const Doctor& d = kDoctors[i];
        // The doctors who log in are linked to their user.
        QVariant userId;
        // Doctors without a user keep an empty userId. The loop does not stop at a match, so if
        // two users named the same doctor the later one would win. Here D001 gets DOC01 and D004
        // gets DOC02.
        for (const User& u : kUsers)
            if (qstrcmp(u.doctorId, d.id) == 0)
                userId = QString::fromLatin1(u.id);
        // The number is put together from the index: the first doctor gets 1001-4000-0 and the
        // twelfth 1012-4407-1. The lapsed ones are indexes 4 and 9, that is D005 and D010. The
        // others expire a year or more from today, each 11 days later per index.
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Specialization, "
                                 "UserID, PhilHealthNum, PHICExpireDate, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'A')"),
                  {text(d.id), text(d.last), text(d.first), text(d.middle), text(d.specialization),
                   userId,
                   QStringLiteral("1%1-%2-%3").arg(i + 1, 3, 10, QLatin1Char('0')).arg(4000 + 37 * i).arg(i % 10),
                   // Two doctors' accreditation has lapsed.
                   i % 5 == 4 ? today.addDays(-20) : today.addYears(1).addDays(i * 11)});
    }
    for (const Company& co : kCompanies)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Address, CompanyType, Status) "
                                 "VALUES (?, ?, ?, ?, 'A')"),
                  {text(co.account), text(co.name), QStringLiteral("AYALA AVE., MAKATI CITY"), text(co.type)});

    // Patients.
    for (int i = 0; i < kPatientCount; ++i) {
        const Person& p = kPatients[i];
        const auto& town = kTowns[i % 8];
        // Seven years per step, wrapped at 70, gives a cycle of ten ages from 8 to 71: patient 0
        // is 22, patient 1 is 29, patient 7 is 71. The admissions repeat this formula for the
        // senior flag, so change both together.
        const int age = (i * 7 + 19) % 70 + 3;
        // Going back fewer than 300 days beyond the full years keeps the age exact: the last
        // birthday has passed and the next is still ahead. Patient 1 turned 29 37 days ago.
        const QDate birth = now.date().addYears(-age).addDays(-((i * 37) % 300));
        // From 28 up, two of every three are married. Of the rest, those of 65 or more with an odd
        // index are widowed: patient 27, aged 71, is one, since 27 divides by 3.
        const bool married = age >= 28 && i % 3 != 0;
        const QString last = QString::fromUtf8(p.last);
        const QString spouse = married ? (p.sex == 'F' ? QStringLiteral("RODRIGO %1").arg(last) : QStringLiteral("ELENA %1").arg(last))
                                       : QString();
        // AccountNum starts as the patient's own hospital number. A paying company appears only on
        // the admission or visit. The registration date falls 1 to 900 days back.
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
                                 "BirthPlace, CivilStatus, Nationality, Religion, Occupation, BloodType, HouseStreet, Barangay, "
                                 "Town, Province, ZipCode, TelNum, FatherName, MotherName, SpouseName, AccountNum, DateRegistered) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {hospNum(i), last, text(p.first), text(p.middle), QString(QChar::fromLatin1(p.sex)),
                   i == 17 ? QVariant() : QVariant(birth.startOfDay()), // one patient without a recorded birth date
                   text(town[1]), married ? QStringLiteral("MARRIED") : (age >= 65 && i % 2 ? QStringLiteral("WIDOWED") : QStringLiteral("SINGLE")),
                   i == 22 ? QStringLiteral("CHINESE") : QStringLiteral("FILIPINO"), text(kReligions[i % 7]),
                   age < 18 ? QStringLiteral("STUDENT") : (age >= 62 ? QStringLiteral("RETIRED") : QStringLiteral("EMPLOYED")),
                   text(kBlood[i % 6]), QStringLiteral("%1 %2").arg(10 + i * 3).arg(QString::fromLatin1(kStreets[i % 10])),
                   text(town[0]), text(town[1]), text(town[2]), QStringLiteral("%1").arg(1000 + i * 97 % 3000),
                   QStringLiteral("0917-555-%1").arg(1000 + i * 13), QStringLiteral("PEDRO %1").arg(last),
                   QStringLiteral("LUZ %1").arg(QString::fromUtf8(p.middle)), spouse.isEmpty() ? QVariant() : QVariant(spouse),
                   hospNum(i), today.addDays(-((i * 53) % 900) - 1)});
    }

    // In-patient admissions: admitted over the last three weeks, a few billed,
    // a few with their discharge date set (discharge notice sent), some paid
    // by a company or HMO.
    for (int i = 0; i < kInPatients; ++i) {
        // Admissions run from 240301 to 240332. Visits use their own range and a trailing B, so
        // the two kinds of number cannot collide.
        const QString idNum = QStringLiteral("%1").arg(240301 + i);
        const Room& room = kRooms[(i * 5) % kRoomCount];
        // The diagnosis drives the rest of the case: complaint, surgeon and the isCVOR flag all
        // follow from this index.
        const int dx = i % kDiagnosisCount;
        const Doctor& surgeon = kDoctors[kSurgeonOf[dx]];
        // Four places further on, wrapped at the twelve doctors, so it is never the surgeon. Index
        // 9 gives 13 % 12 = 1, D002.
        const Doctor& second = kDoctors[(kSurgeonOf[dx] + 4) % 12];
        // Both are anesthesiologists: odd admissions get D004, even ones D011.
        const Doctor& anesthesiologist = kDoctors[i % 2 ? 3 : 10];
        // Between 1 and 21 days back, at an hour from 7 to 20, so an admission always lies before
        // today and before its own discharge. Admission 3 is four days ago at 08:51.
        const QDateTime admitted = today.addDays(-(i % 21) - 1).addSecs(3600 * (7 + (i * 5) % 14) + 60 * ((i * 17) % 60));
        // Admissions 5, 13, 21 and 29 are billed. Being billed implies a discharge date, so eight
        // have one in all: these four and 6, 14, 22 and 30.
        const bool billed = i % 8 == 5;
        const bool discharged = i % 8 == 6 || billed;
        // One admission in four is paid by a company, taking the five in turn: 1 gets C1001, 5
        // gets C1002, 13 gets C1004. An index with i % 8 == 5 also has i % 4 == 1, so every billed
        // admission is a company account.
        const QString account = i % 4 == 1 ? QString::fromLatin1(kCompanies[(i / 4) % 5].account) : hospNum(i);
        // The discharge date is up to four hours ago and the billing date half an hour ago.
        // Admission type and way of admission both hang on i % 3, so the PHIC cases are the direct
        // admissions. The last value is 1 when the age from the patient loop is 60 or more.
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, "
                                 "AdmType, HowAdmitted, AccountNum, AdmittingDr, AttendingDr1, AttendingDr2, AttendingDr3, "
                                 "PrecautionID, isCVOR, LateCharges, PharmaSeniorDiscounted, RecordStatus) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 'A')"),
                  {idNum, hospNum(i), admitted, discharged ? QVariant(now.addSecs(-3600 * (i % 5))) : QVariant(),
                   billed ? QVariant(now.addSecs(-1800)) : QVariant(), text(room.id),
                   i % 3 == 0 ? QStringLiteral("PHIC") : QStringLiteral("NON-PHIC"),
                   i % 3 == 2 ? QStringLiteral("EMERGENCY ROOM") : (i % 3 == 1 ? QStringLiteral("OUT-PATIENT DEPARTMENT") : QStringLiteral("DIRECT ADMISSION")),
                   account, text(kDoctors[(i + 4) % 12].id), text(surgeon.id), text(second.id), text(anesthesiologist.id),
                   i % 7 == 3 ? QVariant(2) : QVariant(1), dx == 9 ? 1 : 0, (i * 7 + 19) % 70 + 3 >= 60 ? 1 : 0});
        // The final diagnosis stays empty until there is a discharge date, and then repeats the
        // admitting one. Height and weight are passed as text.
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, "
                                 "AdmittingImpression, FinalDiagnosis, BriefHistory, PhysicalExamination, Height, Weight) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {idNum, text(kDiagnoses[dx][0]), text(kDiagnoses[dx][1]), text(kDiagnoses[dx][0]),
                   discharged ? QVariant(QString::fromLatin1(kDiagnoses[dx][0])) : QVariant(),
                   QStringLiteral("%1 DAY(S) PRIOR TO ADMISSION, %2.").arg(1 + i % 6).arg(QString::fromLatin1(kDiagnoses[dx][1]).toLower()),
                   QStringLiteral("CONSCIOUS, COHERENT, NOT IN CARDIORESPIRATORY DISTRESS"),
                   QString::number(150 + (i * 7) % 30), QString::number(48 + (i * 11) % 40)});
    }

    // Out-patient and ER visits of the last ten patients, numbered with "B".
    for (int k = 0; k < kVisits; ++k) {
        // Counts from the end of the patient list: visit 0 belongs to index 32, the first patient
        // who was not admitted.
        const int i = kPatientCount - kVisits + k;
        const QString idNum = QStringLiteral("%1B").arg(500201 + k);
        // Even visits are ER cases. The flag decides the ER number, the third doctor, the way of
        // admission and whether a tbERMaster row follows.
        const bool er = k % 2 == 0;
        const QDateTime arrived = today.addDays(-(k % 4)).addSecs(3600 * (8 + k) + 60 * (k * 7 % 60));
        // Visits 3 and 7 are finished. Both arrived three days ago, so an end three hours after
        // arrival and a bill ten minutes later lie in the past. Both are odd, so the ER visits all
        // stay open.
        const bool done = k % 4 == 3;
        // Visit 3 is paid by C1004 and visit 6, an ER case, by C1002 since 6 % 5 = 1.
        const QString account = k == 3 || k == 6 ? QString::fromLatin1(kCompanies[k % 5].account) : hospNum(i);
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, PatientType, "
                                 "ERNum, OPDStatus, RecordStatus, AccountNum, DoctorID1, DoctorID2, DoctorID3, PrecautionID, isCVOR, LateCharges) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, 'A', 'A', ?, ?, ?, ?, 1, 0, 0)"),
                  {idNum, hospNum(i), arrived, done ? QVariant(arrived.addSecs(3 * 3600)) : QVariant(),
                   done ? QVariant(arrived.addSecs(3 * 3600 + 600)) : QVariant(),
                   k % 3 == 0 ? QStringLiteral("SERVICE") : QStringLiteral("PAY"),
                   er ? QVariant(QStringLiteral("ER-%1").arg(7001 + k)) : QVariant(), account,
                   text(kDoctors[11].id), text(kDoctors[k % 12].id), er ? text(kDoctors[3].id) : QVariant()});
        // Steps of five through twelve diagnoses do not repeat within ten visits: 0, 5, 10, 3, 8
        // and so on.
        const int dx = (k * 5) % kDiagnosisCount;
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutpatientHistory (IDNum, ChiefComplaints, HowAdmitted, Diagnosis1, "
                                 "BriefHistory, Height, Weight) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {idNum, text(kDiagnoses[dx][1]), er ? QStringLiteral("WALK-IN, EMERGENCY") : QStringLiteral("SCHEDULED CONSULTATION"),
                   text(kDiagnoses[dx][0]), QStringLiteral("SEEN FOR %1.").arg(QString::fromLatin1(kDiagnoses[dx][1]).toLower()),
                   QString::number(155 + k * 2), QString::number(55 + k * 3)});
        // The ER number is built again with the same expression as in tbOutPatient and must stay
        // equal to it, for instance ER-7003 for visit 2. S and P likewise follow the k % 3 test
        // that chose SERVICE or PAY there.
        if (er)
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbERMaster (IdNum, HospNum, ERNum, ERClassification, "
                                     "PatientClassification) VALUES (?, ?, ?, ?, ?)"),
                      {idNum, hospNum(i), QStringLiteral("ER-%1").arg(7001 + k), QString::number(k % 4),
                       k % 3 == 0 ? QStringLiteral("S") : QStringLiteral("P")});
    }

    // Must stay after the last insert, so that the whole hospital is committed as one unit.
    t.commit();
}

} // namespace hospitaldb
