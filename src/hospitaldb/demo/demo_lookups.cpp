/*
 * Fills the demo catalogues and their prices, then gives every admission and visit already loaded
 * a coverage row. Most prices start from one base amount that rates() spreads over nine pricing
 * classes; insertExams() writes the examination tables this way, and a lambda in loadDemoLookups()
 * does the same for operating room and endoscopy items. Codes such as LB001 or OR004 are repeated
 * as literals in the specimen, profile, unit value and HMO lists, so a changed code must be
 * changed in each. Everything runs in one transaction, and patients must be loaded first because
 * the last loop reads them.
 */
#include "hospitaldb/hospitaldb.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QDateTime>

#include <cmath>

namespace hospitaldb {

namespace {

// One row of an examination catalogue, shared by laboratory, X-ray and ultrasound. The tables
// below fill it by position, so a new field in the middle would shift every value after it.
struct Exam {
    const char* id;
    const char* description;
    const char* section; // laboratory section; unused for X-ray and ultrasound
    const char* stat; // "Y", "N" or "" (either)
    int isProcedure;
    // Set to 1 only for the items charged per unit or per hour: LB006, XR007 and US006.
    int openQuantity;
    // 1 for ordinary examinations; only the entries with isProcedure set allow more, such as 4
    // units of crossmatching.
    double maxQty;
    // The class A price. The other eight class prices are worked out from it when the row is
    // inserted.
    double rateA;
    // Stored in FixRate as it stands. It does not affect the calculation: a "Y" item still gets
    // nine class prices.
    const char* fixedRate;
};

// Each of these codes also has at least one row in examSpecimens, and some appear in profileExams
// and hmoItems.
const Exam kLabExams[] = {
    {"LB001", "COMPLETE BLOOD COUNT", "HEMA", "", 0, 0, 1, 250, "N"},
    {"LB002", "PLATELET COUNT", "HEMA", "", 0, 0, 1, 150, "N"},
    {"LB003", "PROTHROMBIN TIME", "HEMA", "N", 0, 0, 1, 450, "N"},
    {"LB004", "PARTIAL THROMBOPLASTIN TIME", "HEMA", "N", 0, 0, 1, 500, "N"},
    {"LB005", "BLOOD TYPING", "BB", "", 0, 0, 1, 180, "Y"},
    {"LB006", "BLOOD CROSSMATCHING (PER UNIT)", "BB", "Y", 1, 1, 4, 650, "N"},
    {"LB007", "URINALYSIS", "CM", "", 0, 0, 1, 120, "Y"},
    {"LB008", "FASTING BLOOD SUGAR", "CHEM", "N", 0, 0, 1, 160, "N"},
    {"LB009", "CREATININE", "CHEM", "", 0, 0, 1, 200, "N"},
    {"LB010", "SODIUM", "CHEM", "Y", 0, 0, 1, 280, "N"},
    {"LB011", "POTASSIUM", "CHEM", "Y", 0, 0, 1, 280, "N"},
    {"LB012", "TOTAL CHOLESTEROL", "CHEM", "N", 0, 0, 1, 220, "N"},
    {"LB013", "TRIGLYCERIDES", "CHEM", "N", 0, 0, 1, 260, "N"},
    {"LB014", "HDL CHOLESTEROL", "CHEM", "N", 0, 0, 1, 260, "N"},
    {"LB015", "LDL CHOLESTEROL", "CHEM", "N", 0, 0, 1, 260, "N"},
    {"LB016", "CULTURE AND SENSITIVITY", "MICRO", "", 0, 0, 1, 1200, "N"},
    {"LB017", "ARTERIAL BLOOD GAS", "CHEM", "Y", 1, 0, 3, 1500, "N"},
};

// Section and stat are left empty because insertExams() writes those two columns only for the
// laboratory.
const Exam kXrayExams[] = {
    {"XR001", "CHEST PA", "", "", 0, 0, 1, 450, "N"},
    {"XR002", "CHEST PA-LATERAL", "", "", 0, 0, 1, 650, "N"},
    {"XR003", "ABDOMEN SUPINE AND UPRIGHT", "", "", 0, 0, 1, 750, "N"},
    {"XR004", "KUB", "", "", 0, 0, 1, 500, "N"},
    {"XR005", "PELVIS AP", "", "", 0, 0, 1, 550, "N"},
    {"XR006", "FEMUR AP-LATERAL, RIGHT", "", "", 0, 0, 1, 700, "N"},
    {"XR007", "C-ARM FLUOROSCOPY (PER HOUR)", "", "", 1, 1, 6, 2500, "Y"},
};

// Same layout as the X-ray list, again without a section or stat value.
const Exam kUltraExams[] = {
    {"US001", "WHOLE ABDOMEN", "", "", 0, 0, 1, 2200, "N"},
    {"US002", "PELVIC", "", "", 0, 0, 1, 1200, "N"},
    {"US003", "KUB AND PROSTATE", "", "", 0, 0, 1, 1600, "N"},
    {"US004", "HEPATOBILIARY TREE", "", "", 0, 0, 1, 1400, "N"},
    {"US005", "TRANSVAGINAL", "", "", 0, 0, 1, 1300, "N"},
    {"US006", "INTRA-OPERATIVE GUIDANCE (PER HOUR)", "", "", 1, 1, 3, 3000, "Y"},
};

// Prices by class: A is the base; the better rooms pay more, F (special
// patients) less, H (out-patient rate H) and I (emergency) a little more.
const double kClassFactor[9] = {1.00, 1.15, 1.30, 1.45, 1.60, 0.80, 1.20, 1.10, 1.25};

// Returns nine prices in the order A to I, which callers match to the columns RateA to RateI by
// position. A base of 3500 gives 3500, 4025, 4550, 5075, 5600, 2800, 4200, 3850 and 4375.
QVariantList rates(double base)
{
    QVariantList out;
    // Each price is rounded to a whole amount, with halves going away from zero, so no class price
    // carries centavos.
    for (double f : kClassFactor)
        out << std::round(base * f);
    return out;
}

// Builds the column list and the value list side by side, because the key column differs by table
// and the laboratory has two columns more. The table and key names go into the SQL text itself,
// since identifiers cannot be bound, so they must be constants from the code. The count must not
// exceed the length of the array, which arrives here as a bare pointer.
void insertExams(Connection& c, const QString& table, const QString& key, const Exam* exams, int count, bool laboratory)
{
    for (int i = 0; i < count; ++i) {
        const Exam& e = exams[i];
        QVariantList values{QString::fromLatin1(e.id), QString::fromLatin1(e.description)};
        QString columns = key + QStringLiteral(", Description, ");
        // Both lists grow in the same branch; adding to only one of them would shift every later
        // value to the wrong column.
        if (laboratory) {
            columns += QStringLiteral("LabSectionID, Stat, ");
            values << QString::fromLatin1(e.section) << QString::fromLatin1(e.stat);
        }
        columns += QStringLiteral("Isprocedure, Openquantity, MaxQty, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, FixRate");
        values << e.isProcedure << e.openQuantity << e.maxQty;
        // Appends the nine prices as separate values, in line with RateA to RateI just named.
        values += rates(e.rateA);
        values << QString::fromLatin1(e.fixedRate);
        QStringList marks;
        // One placeholder per value, so the count follows the branch above: 17 for a laboratory
        // row, 15 for the others.
        for (int k = 0; k < values.size(); ++k)
            marks << QStringLiteral("?");
        c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks.join(QStringLiteral(", "))), values);
    }
}

// An item of the operating room or endoscopy catalogue. It holds two different sections: one for
// the kind of item, one for the room that posts it.
struct OtherRevenue {
    const char* id;
    const char* description;
    // More than a label: "PRC" also makes insertItem add the item to the procedure list.
    const char* section; // "PRC" for a procedure
    const char* orSection; // the room section that posts it
    double rateA;
};

// The PRC codes from OR004 to OR008 come back in the ruv list, and OR002 in the HMO prices.
const OtherRevenue kORItems[] = {
    {"OR001", "OPERATING ROOM FEE, MINOR", "FEE", "MAJOR OR", 3500},
    {"OR002", "OPERATING ROOM FEE, MAJOR", "FEE", "MAJOR OR", 9500},
    {"OR003", "RECOVERY ROOM FEE", "FEE", "RECOVERY", 1800},
    {"OR004", "APPENDECTOMY", "PRC", "MAJOR OR", 15000},
    {"OR005", "LAPAROSCOPIC CHOLECYSTECTOMY", "PRC", "MAJOR OR", 35000},
    {"OR006", "LOW TRANSVERSE CESAREAN SECTION", "PRC", "DELIVERY ROOM", 28000},
    {"OR007", "HERNIORRHAPHY", "PRC", "MAJOR OR", 18000},
    {"OR008", "EXCISION OF SKIN MASS", "PRC", "MINOR OR", 4500},
    {"OR009", "ANESTHESIA MACHINE USE (PER HOUR)", "EQP", "MAJOR OR", 1200},
    {"OR010", "ELECTROCAUTERY MACHINE USE", "EQP", "MAJOR OR", 900},
    {"OR011", "CORONARY ARTERY BYPASS GRAFT", "PRC", "MAJOR OR", 250000},
};

// The endoscopy room (OR-4) books from its own revenue section, "EY".
const OtherRevenue kEndoscopyItems[] = {
    {"EY001", "ESOPHAGOGASTRODUODENOSCOPY, DIAGNOSTIC", "PRC", "ENDOSCOPY", 6500},
    {"EY002", "ESOPHAGOGASTRODUODENOSCOPY WITH BIOPSY", "PRC", "ENDOSCOPY", 8500},
    {"EY003", "COLONOSCOPY, DIAGNOSTIC", "PRC", "ENDOSCOPY", 9500},
    {"EY004", "COLONOSCOPY WITH POLYPECTOMY", "PRC", "ENDOSCOPY", 14000},
    {"EY005", "ENDOSCOPIC RETROGRADE CHOLANGIOPANCREATOGRAPHY", "PRC", "ENDOSCOPY", 28000},
};

} // namespace

// Inserts without looking for existing rows, so it expects empty catalogue tables. The tables for
// patients and visits must already be filled; if they are empty, the catalogues are still loaded
// but no coverage is written.
void loadDemoLookups(Connection& c)
{
    // Read once, so all consultation dates below are counted back from the same moment.
    const QDateTime now = Clock::now();
    Transaction t(c);

    // Each pair deduces to const char* and int, which gives the braced list the single element
    // type it needs. The last class has status 0, so the list also holds a closed one.
    for (const auto& [name, status] : {std::pair{"Charity", 1}, std::pair{"Company", 1}, std::pair{"Insurer member", 1},
                                       std::pair{"Private", 1}, std::pair{"Service (closed)", 0}})
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbcoPatientClass (Classification, Status) VALUES (?, ?)"),
                  {QString::fromUtf8(name), status});

    // The sizeof division works only because kLabExams is an array here and not a pointer. The
    // final true adds the section and stat columns.
    insertExams(c, QStringLiteral("BUILD_FILE..tbCoLabExam"), QStringLiteral("LabExamID"), kLabExams,
                int(sizeof(kLabExams) / sizeof(kLabExams[0])), true);
    insertExams(c, QStringLiteral("BUILD_FILE..tbCoXrayExam"), QStringLiteral("XrayExamID"), kXrayExams,
                int(sizeof(kXrayExams) / sizeof(kXrayExams[0])), false);
    insertExams(c, QStringLiteral("BUILD_FILE..tbCoUltraExam"), QStringLiteral("UltraExamID"), kUltraExams,
                int(sizeof(kUltraExams) / sizeof(kUltraExams[0])), false);

    const char* const specimens[][2] = {{"BLD", "WHOLE BLOOD"}, {"SER", "SERUM"}, {"PLS", "PLASMA"}, {"URN", "URINE"}, {"WND", "WOUND SWAB"}};
    for (const auto& s : specimens)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoSpecimen (SpecimenID, Description) VALUES (?, ?)"),
                  {QString::fromLatin1(s[0]), QString::fromLatin1(s[1])});
    // Links examinations to specimens, one row per accepted pair. LB016, the culture, has three
    // rows, and the other examinations have one each.
    const char* const examSpecimens[][2] = {{"LB001", "BLD"}, {"LB002", "BLD"}, {"LB003", "PLS"}, {"LB004", "PLS"}, {"LB005", "BLD"}, {"LB006", "BLD"}, {"LB007", "URN"}, {"LB008", "SER"}, {"LB009", "SER"}, {"LB010", "SER"}, {"LB011", "SER"}, {"LB012", "SER"}, {"LB013", "SER"}, {"LB014", "SER"}, {"LB015", "SER"}, {"LB016", "BLD"}, {"LB016", "URN"}, {"LB016", "WND"}, {"LB017", "BLD"}};
    for (const auto& s : examSpecimens)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExamSpecimen (LabExamID, SpecimenID) VALUES (?, ?)"),
                  {QString::fromLatin1(s[0]), QString::fromLatin1(s[1])});

    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabProfile (ProfileID, ProfileName) VALUES ('PF001', 'PRE-OPERATIVE PROFILE')"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabProfile (ProfileID, ProfileName) VALUES ('PF002', 'LIPID PROFILE')"));
    // The order of the entries matters, because SortOrder is taken from their position.
    const char* const profileExams[][2] = {{"PF001", "LB001"}, {"PF001", "LB003"}, {"PF001", "LB004"}, {"PF001", "LB005"}, {"PF001", "LB007"}, {"PF002", "LB012"}, {"PF002", "LB013"}, {"PF002", "LB014"}, {"PF002", "LB015"}};
    // SortOrder runs on across profiles instead of starting again: PF001 gets 1 to 5 and PF002
    // gets 6 to 9. The order within each profile is still right.
    for (int i = 0; i < int(sizeof(profileExams) / sizeof(profileExams[0])); ++i)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabProfileExam (ProfileID, LabExamID, SortOrder) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(profileExams[i][0]), QString::fromLatin1(profileExams[i][1]), i + 1});

    // Writes one item with its nine prices, and a second row in the procedure list when it is a
    // procedure. The revenue section is passed in because the item itself does not hold it.
    const auto insertItem = [&c](const OtherRevenue& o, const QString& otherSection) {
        // OtherSectionID takes the argument, "OR" or "EY", while SectionID takes the item's own
        // kind, such as "FEE" or "PRC". The five values here and the nine prices fill the fourteen
        // placeholders.
        QVariantList values{QString::fromLatin1(o.id), QString::fromLatin1(o.description), otherSection,
                            QString::fromLatin1(o.section), QString::fromLatin1(o.orSection)};
        values += rates(o.rateA);
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                 "ORSection, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, FixRate) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
                  values);
        // The procedures are also the list a procedure line is picked from.
        if (qstrcmp(o.section, "PRC") == 0)
            c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoORProcedures (ItemID, ItemName) VALUES (?, ?)"),
                      {QString::fromLatin1(o.id), QString::fromLatin1(o.description)});
    };
    for (const OtherRevenue& o : kORItems)
        insertItem(o, QStringLiteral("OR"));
    // Goes into the same table as the operating room items; only the "EY" section tells the two
    // catalogues apart.
    for (const OtherRevenue& o : kEndoscopyItems)
        insertItem(o, QStringLiteral("EY"));
    // Holds every PRC item of the two catalogues except OR011. The descriptions are repeated here,
    // so a renamed procedure must be renamed in both places.
    const char* const ruv[][3] = {{"OR004", "APPENDECTOMY", "150"}, {"OR005", "LAPAROSCOPIC CHOLECYSTECTOMY", "300"}, {"OR006", "LOW TRANSVERSE CESAREAN SECTION", "250"}, {"OR007", "HERNIORRHAPHY", "160"}, {"OR008", "EXCISION OF SKIN MASS", "40"}, {"EY001", "ESOPHAGOGASTRODUODENOSCOPY, DIAGNOSTIC", "60"}, {"EY002", "ESOPHAGOGASTRODUODENOSCOPY WITH BIOPSY", "70"}, {"EY003", "COLONOSCOPY, DIAGNOSTIC", "80"}, {"EY004", "COLONOSCOPY WITH POLYPECTOMY", "100"}, {"EY005", "ENDOSCOPIC RETROGRADE CHOLANGIOPANCREATOGRAPHY", "180"}};
    for (const auto& r : ruv)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoProcedureRUV (ProcedureCode, Description, RUV) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]).toDouble()});

    // Revenue codes and where their stock is kept.
    const char* const revenue[][4] = {{"LB", "LABORATORY", "", "LB"}, {"XR", "X-RAY", "", "XR"}, {"US", "ULTRASOUND", "", "US"}, {"OR", "OPERATING ROOM", "ORS", "OR"}, {"PH", "PHARMACY", "PH1", "PH"}, {"CS", "CENTRAL SUPPLY", "CS1", "CS"}};
    // The third value is a stock location and must match one in the list below. It is empty for
    // laboratory, X-ray and ultrasound.
    for (const auto& r : revenue)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, Description, LocationID, StockCardRevenueID) VALUES (?, ?, ?, ?)"),
                  {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]), QString::fromLatin1(r[3])});
    const char* const locations[][3] = {{"PH1", "MAIN PHARMACY", "M"}, {"CS1", "CENTRAL SUPPLY ROOM", "S"}, {"ORS", "OR STOCK ROOM", "S"}};
    for (const auto& l : locations)
        c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvLocation (LocationID, Description, InventoryType) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(l[0]), QString::fromLatin1(l[1]), QString::fromLatin1(l[2])});
    // Stock is counted per location and item together: CS001 has 500 in CS1 and another 60 in ORS.
    // PH003 is present with 0, which differs from having no row.
    const char* const onHand[][3] = {{"PH1", "PH001", "240"}, {"PH1", "PH002", "85"}, {"PH1", "PH003", "0"}, {"CS1", "CS001", "500"}, {"CS1", "CS002", "120"}, {"ORS", "CS001", "60"}};
    for (const auto& o : onHand)
        c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(o[0]), QString::fromLatin1(o[1]), QString::fromLatin1(o[2]).toInt()});
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvPNF (ItemID, Description) VALUES ('PH001', 'CEFAZOLIN 1 G VIAL')"));
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvPNF (ItemID, Description) VALUES ('PH002', 'TRAMADOL 50 MG/ML AMPULE')"));
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvSwitch (IDKey, Description, KeyValue) VALUES ('89', 'POST STOCK ON CHARGE ENTRY', '1')"));
    c.execute(QStringLiteral("INSERT INTO CAPD..tbCAPDWare_Invent (ItemID, Description, TransType) VALUES ('CS002', 'PERITONEAL DIALYSIS SET', 'ZPACKAGE AND CASERATE')"));

    // Packages.
    const char* const packages[][2] = {{"PK001", "NORMAL DELIVERY PACKAGE"}, {"PK002", "CESAREAN SECTION PACKAGE"}, {"PK003", "LAPAROSCOPIC CHOLECYSTECTOMY PACKAGE"}};
    // Matched to packages by position, so both arrays need the same order and length.
    const double packageBase[] = {18000, 45000, 65000};
    // The limit of 3 is written out, so a new package also needs this number raised.
    for (int i = 0; i < 3; ++i) {
        QVariantList values{QString::fromLatin1(packages[i][0]), QString::fromLatin1(packages[i][1])};
        // The package table has only RateA to RateE, so the last four class prices are cut off. A
        // base of 18000 gives 18000, 20700, 23400, 26100 and 28800.
        values += rates(packageBase[i]).mid(0, 5);
        c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvPackage (PackageID, Description, RateA, RateB, RateC, RateD, RateE) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  values);
        // The same code and name go to a second table, so that the package is known in both.
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoADmPackage (PackageID, Package) VALUES (?, ?)"),
                  {QString::fromLatin1(packages[i][0]), QString::fromLatin1(packages[i][1])});
    }
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbExecPackageCode (PackageID, Description) VALUES ('EX01', 'EXECUTIVE CHECK-UP GOLD')"));

    // HMO prices of a few common items, a little below the catalogue.
    const char* const hmoItems[][3] = {{"LB", "LB001", "230"}, {"LB", "LB007", "110"}, {"XR", "XR001", "400"}, {"US", "US001", "2000"}, {"OR", "OR002", "9000"}};
    // Writes classes A to E only, by adding k to the letter A and using the factor at the same
    // index. US001 at 2000 becomes 2000, 2300, 2600, 2900 and 3200.
    for (const auto& h : hmoItems)
        for (int k = 0; k < 5; ++k)
            c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoHMORate (RevenueID, ItemID, RateClass, HMORate) VALUES (?, ?, ?, ?)"),
                      {QString::fromLatin1(h[0]), QString::fromLatin1(h[1]), QString(QChar(u'A' + k)),
                       std::round(QString::fromLatin1(h[2]).toDouble() * kClassFactor[k])});

    // Doctors' professional-fee rates by class and their fee items.
    for (int d = 1; d <= 12; ++d) {
        // Padded to three digits, so the loop gives D001 to D012.
        const QString doctor = QStringLiteral("D%1").arg(d, 3, 10, QLatin1Char('0'));
        // All nine classes, A to I. The base depends on d % 4 and lies between 3000 and 4500:
        // doctor 3 gets 4500 and doctor 4 gets 3000, each before the class factor.
        for (int k = 0; k < 9; ++k)
            c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctorRate (DoctorID, RateClass, Amount) VALUES (?, ?, ?)"),
                      {doctor, QString(QChar(u'A' + k)), std::round((3000 + 500 * (d % 4)) * kClassFactor[k])});
        // Doctor 12 gets status 0, and doctors 5 and 10 get an amount of 0. The others rise by 250
        // each, from 2750 for doctor 1.
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctorBill (DoctorID, Description, Status, Amount) VALUES (?, ?, ?, ?)"),
                  {doctor, QStringLiteral("PROFESSIONAL FEE"), d == 12 ? 0 : 1, d % 5 == 0 ? 0 : 2500 + 250 * d});
    }

    // Receivable codes: posting, revocation and late charges of the department.
    const char* const arCodes[][3] = {{"OR", "1", "AR-OR-01"}, {"OR", "2", "AR-OR-02"}, {"OR", "3", "AR-OR-03"}, {"ERM", "1", "AR-ER-01"}};
    // ItemID is an empty text in each row, so a code is told apart by its revenue section and
    // flag. OR has flags 1 to 3, ERM only flag 1.
    for (const auto& a : arCodes)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoARCode (RevenueID, ItemID, Flag, ARCode) VALUES (?, '', ?, ?)"),
                  {QString::fromLatin1(a[0]), QString::fromLatin1(a[1]), QString::fromLatin1(a[2])});

    // The consultations below pick from this list with i % 5, so it must keep at least five
    // entries.
    const char* const complaints[][2] = {{"CC01", "ABDOMINAL PAIN"}, {"CC02", "FEVER"}, {"CC03", "CHEST PAIN"}, {"CC04", "DIFFICULTY OF BREATHING"}, {"CC05", "LABOR PAINS"}};
    for (const auto& cc : complaints)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoChiefComplaint (ChiefComplaintID, ChiefComplaint) VALUES (?, ?)"),
                  {QString::fromLatin1(cc[0]), QString::fromLatin1(cc[1])});

    c.execute(QStringLiteral("INSERT INTO STATION..tbORChargeSlip (Chargeslip) VALUES (100001)"));

    // Coverage of the demo admissions and visits.
    const RecordSet admissions = c.open(QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbPatient UNION ALL "
                                                       "SELECT IdNum FROM PATIENT_DATA..tbOutPatient ORDER BY 1"));
    // The position i in the sorted list decides what each patient gets, so the ORDER BY is needed
    // for the same patients to get the same traits on each run. Inpatients and outpatients are
    // mixed, ordered by IdNum alone.
    for (int i = 0; i < admissions.RecordCount(); ++i) {
        const QString id = admissions.value(i, 0).toString();
        // Positions 2, 11, 20 and so on get a package; the rest get a null, not an empty text.
        const QVariant package = i % 9 == 2 ? QVariant(QStringLiteral("PK00%1").arg(1 + i % 3)) : QVariant();
        // The different remainders spread the traits so that they overlap in places. Position 12,
        // for example, has a credit line of 50000 and the number PH-10095028, but is neither VIP
        // nor special. Transplant, dialysis and international each fall on a single position, 4, 7
        // and 22, so a short list may lack them.
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, transplantID, dialysisID, PackageId, VIP, PatientsMed, "
                                 "CreditLine, isSpecial, isInternational, PHICNum, OkeyOR, PatientClass) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"),
                  {id, i == 4 ? QStringLiteral("1") : QStringLiteral("0"), i == 7 ? QStringLiteral("2") : QStringLiteral("0"), package,
                   i % 11 == 3 ? 1 : 0, i % 6 == 1 ? 1 : 0, i % 4 == 0 ? 50000 : 0, i % 13 == 5 ? 1 : 0,
                   i == 22 ? QStringLiteral("Y") : QStringLiteral("N"),
                   i % 3 == 0 ? QVariant(QStringLiteral("PH-%1").arg(10000000 + i * 7919)) : QVariant(),
                   i % 5 == 0 ? QStringLiteral("S") : QStringLiteral("P")});
        // Every fourth patient gets a consultation. Position 8 gives doctor D009, the complaint
        // DIFFICULTY OF BREATHING and a date 1 day back. The complaint is stored as its text, not
        // its ID.
        if (i % 4 == 0)
            c.execute(QStringLiteral("INSERT INTO DOCTORS..Consultation (IdNum, DoctorID, ChiefComplaint, ConsultDate) VALUES (?, ?, ?, ?)"),
                      {id, QStringLiteral("D%1").arg(1 + i % 12, 3, 10, QLatin1Char('0')), QString::fromLatin1(complaints[i % 5][1]),
                       now.addDays(-(i % 7))});
    }

    // The single commit for catalogues and coverage alike; anything added to this function must
    // come before it.
    t.commit();
}

} // namespace hospitaldb
