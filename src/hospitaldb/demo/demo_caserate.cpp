// The demo hospital's case-rate discharge order: the insurer's packages and
// medical case rates, specific descriptions, doctor roles, the billing
// checklist's items, an additional doctor of the first admitted patient,
// and the switches that put every panel of the order in use.
#include "hospitaldb/hospitaldb.h"

#include "platform/db/connection.h"

namespace hospitaldb {

// Fills the tables behind the case-rate discharge order in one transaction: the packages, the
// diagnosis codes that point to them, finer descriptions, doctor roles, checklist items and setup
// switches. The rows are tied together by plain text keys, such as package IDs and role numbers,
// which have to be kept equal by hand. Doctors and the hospital information row are only updated
// here, and admissions are only looked up, so they have to be loaded beforehand. The inserts do
// not look for existing rows, so a second run would add the same rows again or fail on a key.
void loadDemoCaseRate(Connection& c)
{
    Transaction t(c);

    // The member order is the order of the initializers below and of the bound values. amount and
    // pf are sums of money, while hci, pfShare and caseRate are whole percentages, so 60 means 60
    // percent and not 0.6.
    struct Package {
        const char* id;
        const char* name;
        double amount;
        double pf;
        double hci;
        double pfShare;
        double caseRate;
        int secondAllowed;
    };
    // In each row hci and pfShare add up to 100, and pf is 30 percent of amount: 24000 gives 7200.
    // pf therefore does not follow from pfShare, which is 40 in that same row. Keep both relations
    // when adding a package.
    const Package packages[] = {
        {"P-44950", "Appendectomy", 24000, 7200, 60, 40, 50, 1},
        {"P-47562", "Laparoscopic Cholecystectomy", 31000, 9300, 60, 40, 50, 1},
        {"P-59514", "Cesarean Section", 19000, 5700, 60, 40, 50, 0},
        {"P-49505", "Herniorrhaphy", 21000, 6300, 60, 40, 50, 1},
        {"P-11400", "Excision of Skin Lesion", 3600, 1080, 60, 40, 50, 1},
        {"P-33533", "Coronary Artery Bypass", 550000, 165000, 70, 30, 100, 0},
        {"P-59400", "Normal Spontaneous Delivery", 6500, 1950, 60, 40, 50, 0},
        {"M-K35", "Acute Appendicitis", 12000, 3600, 70, 30, 50, 1},
        {"M-J18", "Pneumonia, Moderate Risk", 15000, 4500, 70, 30, 50, 1},
        {"M-I10", "Hypertension Stage II", 9000, 2700, 70, 30, 50, 1},
        {"M-E11", "Diabetes Mellitus Type 2", 11000, 3300, 70, 30, 100, 0},
        {"M-K80", "Cholelithiasis", 10000, 3000, 70, 30, 50, 1},
    };
    for (const Package& p : packages)
        c.execute(QStringLiteral("INSERT INTO MEDICARE..tbMedPackage (PackageID, Package, Amount, PF, HCIPercentage, PFPercentage, "
                                 "CaseRatePercentage, isAllowSecondCR) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(p.id), QString::fromLatin1(p.name), p.amount, p.pf, p.hci, p.pfShare, p.caseRate, p.secondAllowed});

    // The second column must repeat a package ID from the list above. Only the five M- packages
    // are reached by a diagnosis code here. Two of the descriptions hold two texts parted by a
    // semicolon.
    const char* const caseRates[][3] = {
        {"K35.8", "M-K35", "Acute appendicitis, other and unspecified"},
        {"J18.9", "M-J18", "Pneumonia, unspecified; Community-acquired pneumonia, moderate risk"},
        {"I10", "M-I10", "Essential (primary) hypertension"},
        {"E11.9", "M-E11", "Type 2 diabetes mellitus without complications"},
        {"K80.2", "M-K80", "Calculus of gallbladder without cholecystitis; Cholelithiasis"},
    };
    for (const auto& r : caseRates)
        c.execute(QStringLiteral("INSERT INTO MEDICARE..tbMed_MedicalCaseRates (ICDCode, PackageID, Description) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2])});

    const char* const subDescriptions[][2] = {
        {"K35.8", "ACUTE APPENDICITIS WITHOUT PERITONITIS"},
        {"K35.8", "ACUTE APPENDICITIS WITH LOCALIZED PERITONITIS"},
        {"K35.8", "ACUTE SUPPURATIVE APPENDICITIS"},
    };
    // The number runs through the whole list and does not restart per code. The three rows of
    // K35.8 get 1, 2 and 3, and a row of another code added after them would get 4.
    int order = 1;
    for (const auto& s : subDescriptions)
        c.execute(QStringLiteral("INSERT INTO STATION..TBPHICSUBDESC (CODE, SubDesc, [order]) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(s[0]), QString::fromLatin1(s[1]), order++});

    const char* const roles[][3] = {{"1", "Anesthesiologist", "32768"}, {"2", "Physician", "16711680"}, {"3", "Surgeon", "255"}, {"4", "Cardiologist", "8388736"}, {"5", "Referral", "32896"}};
    for (const auto& r : roles)
        c.execute(QStringLiteral("INSERT INTO STATION..tbPHICDxRole (RoleID, Role, RoleColor, Status) VALUES (?, ?, ?, 'Y')"),
                  {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2])});
    // The role is stored on the doctor as the text of a RoleID from the list above, here 3 for
    // Surgeon. A doctor ID that is not in the table is passed over without an error.
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoDoctor SET PHICRole = '3' WHERE DoctorID IN ('D001', 'D003', 'D009')"));
    // Role 1 is Anesthesiologist. D004 is also the additional doctor inserted further down, so
    // that patient shows a doctor of this role.
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoDoctor SET PHICRole = '1' WHERE DoctorID IN ('D004', 'D011')"));

    // The item number is turned into an integer when bound, while the initial state stays text.
    // Items 1, 2 and 4 start with state 1, the others with 0.
    const char* const items[][3] = {
        {"1", "PHILHEALTH MEMBER DATA RECORD", "1"},
        {"2", "PHILHEALTH CLAIM FORM 2 SIGNED BY THE ATTENDING DOCTOR", "1"},
        {"3", "COPY OF OPERATIVE TECHNIQUE", "0"},
        {"4", "RETURN OF UNUSED MEDICINES", "1"},
        {"5", "RETURN OF BORROWED EQUIPMENT", "0"},
        {"6", "DISCHARGE SUMMARY", "0"},
    };
    for (const auto& i : items)
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurse_BillingCheckListItems (ItemNum, Description, InitialState, Status) "
                                 "VALUES (?, ?, ?, 'Y')"),
                  {QString::fromLatin1(i[0]).toInt(), QString::fromLatin1(i[1]), QString::fromLatin1(i[2])});
    // There is no WHERE clause, so the entry is switched on in every row of the table.
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowBillingCheckListEntry = 1"));

    // The first admitted patient was also seen by the anesthesiologist.
    const QVariant first = c.scalar(QStringLiteral("SELECT MIN(IdNum) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL"));
    // MIN over no rows still returns one row holding NULL. Without this test an empty ward would
    // lead to an insert with no admission number.
    if (!first.isNull())
        c.execute(QStringLiteral("INSERT INTO STATION..tbPatientAdditionalDoctors (IDNum, DoctorID) VALUES (?, 'D004')"), {first});

    // The first column is the setup field's key and the second only its description. The value is
    // the fixed '1' in the statement, so a switch that should start off needs a row of its own.
    const char* const switches[][2] = {
        {"ORCaseRateOrder", "The chart's discharge order is the case-rate order"},
        {"HBPSDiagnosisGrid", "Final diagnoses by ICD and RVS code"},
        {"HBPSFeeGrids", "Professional fees by doctor and case rate"},
        {"HBPSMultiCaseRateDoctors", "Several doctors per case rate"},
        {"HBPSRequireDiagnosis", "A final diagnosis is required before sending"},
        {"HBPSRequireFirstCaseRate", "A first case rate is required before sending"},
        {"HBPSRequireFees", "Professional fees are required before sending"},
        {"HBPSCheckOneDayStay", "The 24-hour stay is checked before sending"},
        {"HBPSShowSave", "The discharge order can be saved before it is sent"},
        {"HBPSNoticeOption", "The order date and time are the server's"},
    };
    for (const auto& s : switches)
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, Description) VALUES (?, '1', ?)"),
                  {QString::fromLatin1(s[0]), QString::fromLatin1(s[1])});
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, Description) VALUES ('HBPSICDRule', '1', ?)"),
              {QStringLiteral("Diagnosis and fee requirements apply to every patient")});
    t.commit();
}

} // namespace hospitaldb
