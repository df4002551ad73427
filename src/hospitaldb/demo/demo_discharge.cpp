// The demo hospital's discharge look-ups: the ICD-10 codes its wards use
// most, a few of them not accepted on an insurance claim; the operating
// room's home care plan templates; the chart's room transfer in use.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

namespace hospitaldb {

// Runs three groups of plain INSERTs in one transaction: diagnosis codes, home care plans, then
// one chart setting. No statement looks for rows already present, so a second run would add the
// same rows again or fail where a table has a unique key. Each group binds its values by position,
// so the struct, the column list and the bound list must be changed together.
void loadDemoDischarge(Connection& c)
{
    // Covers all three groups. The only commit is the last statement, so an insert added after
    // that call would fall outside it.
    Transaction t(c);
    const struct {
        // The code and description are converted with fromLatin1, which takes each byte as one
        // character. A letter outside plain ASCII, saved as UTF-8 in this source, would come out
        // as two wrong characters.
        const char* code;
        const char* description;
        // Written unchanged to ForClaims. The four symptom and aftercare codes R50.9, R10.4, Z30.2
        // and Z48.0 carry 0, and the others carry 1.
        int forClaims;
    } codes[] = {
        {"A09", "DIARRHOEA AND GASTROENTERITIS OF PRESUMED INFECTIOUS ORIGIN", 1},
        {"A90", "DENGUE FEVER [CLASSICAL DENGUE]", 1},
        {"A91", "DENGUE HAEMORRHAGIC FEVER", 1},
        {"C50.9", "MALIGNANT NEOPLASM OF BREAST, UNSPECIFIED", 1},
        {"D25.9", "LEIOMYOMA OF UTERUS, UNSPECIFIED", 1},
        {"E11.9", "TYPE 2 DIABETES MELLITUS WITHOUT COMPLICATIONS", 1},
        {"I10", "ESSENTIAL (PRIMARY) HYPERTENSION", 1},
        {"I21.9", "ACUTE MYOCARDIAL INFARCTION, UNSPECIFIED", 1},
        {"I63.9", "CEREBRAL INFARCTION, UNSPECIFIED", 1},
        {"J18.9", "PNEUMONIA, UNSPECIFIED", 1},
        {"J45.9", "ASTHMA, UNSPECIFIED", 1},
        {"K35.8", "ACUTE APPENDICITIS, OTHER AND UNSPECIFIED", 1},
        {"K40.9", "UNILATERAL OR UNSPECIFIED INGUINAL HERNIA, WITHOUT OBSTRUCTION OR GANGRENE", 1},
        {"K80.2", "CALCULUS OF GALLBLADDER WITHOUT CHOLECYSTITIS", 1},
        {"K81.0", "ACUTE CHOLECYSTITIS", 1},
        {"N18.5", "CHRONIC KIDNEY DISEASE, STAGE 5", 1},
        {"N20.0", "CALCULUS OF KIDNEY", 1},
        {"N39.0", "URINARY TRACT INFECTION, SITE NOT SPECIFIED", 1},
        {"O80.0", "SPONTANEOUS VERTEX DELIVERY", 1},
        {"O82.0", "DELIVERY BY ELECTIVE CAESAREAN SECTION", 1},
        {"S72.0", "FRACTURE OF NECK OF FEMUR", 1},
        {"S82.2", "FRACTURE OF SHAFT OF TIBIA", 1},
        {"R50.9", "FEVER, UNSPECIFIED", 0},
        {"R10.4", "OTHER AND UNSPECIFIED ABDOMINAL PAIN", 0},
        {"Z30.2", "STERILIZATION", 0},
        {"Z48.0", "ATTENTION TO SURGICAL DRESSINGS AND SUTURES", 0},
    };
    // One INSERT runs per table entry, so a new diagnosis needs only a new entry above; the loop
    // takes its length from the array.
    for (const auto& d : codes)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbICDDiagMain (Code, Description, ForClaims) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(d.code), QString::fromLatin1(d.description), d.forClaims});

    // The operating room's home care plan templates.
    const struct {
        // Five texts follow the code and description. They are stored in ActivityLevel,
        // DietInstruction, Treatment, WhatToObserve and Consideration, in the order of the fields
        // here.
        const char* code;
        const char* description;
        const char* activity;
        const char* diet;
        const char* treatment;
        const char* observe;
        const char* consideration;
    } plans[] = {
        {"HCP01", "POST APPENDECTOMY", "Walk short distances several times a day. No lifting over 5 kg for 4 weeks.",
         "Soft diet for 3 days, then as tolerated. Plenty of fluids.", "Clean the wound daily with saline; keep the dressing dry.",
         "Fever, redness, swelling or discharge at the wound, severe abdominal pain, vomiting.",
         "Return to work after 2 weeks for office work."},
        {"HCP02", "POST CESAREAN SECTION", "Early walking. No strenuous activity or driving for 6 weeks.",
         "Regular diet rich in protein and fibre. Continue breastfeeding.", "Keep the incision clean and dry; shower, no tub bath.",
         "Heavy bleeding, foul-smelling discharge, fever, pain or redness at the incision.", "Postpartum check-up in 1 week."},
        {"HCP03", "POST CHOLECYSTECTOMY", "Resume light activity as tolerated.", "Low-fat diet for 4 weeks, small frequent meals.",
         "Remove the outer dressing after 48 hours.", "Yellowing of the skin or eyes, fever, persistent pain.",
         "Avoid alcohol while on pain medicines."},
        {"HCP04", "POST ORTHOPEDIC SURGERY (LOWER LIMB)", "No weight bearing on the operated leg; use crutches.",
         "Regular diet with calcium and vitamin D.", "Elevate the leg; keep the cast dry.",
         "Numbness, coldness or bluish toes, increasing pain, a cast that feels tight.", "Physical therapy as scheduled."},
    };
    // The statement names nine columns but binds seven values, because Status 1 and StationID 'OR'
    // are written in the SQL itself. A plan for another station or with another status would need
    // those two turned into bound values.
    for (const auto& p : plans)
        c.execute(QStringLiteral("INSERT INTO STATION..tbHCPInterpretation (Code, Description, Status, StationID, ActivityLevel,"
                                 " DietInstruction, Treatment, WhatToObserve, Consideration) VALUES (?, ?, 1, 'OR', ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(p.code), QString::fromLatin1(p.description), QString::fromLatin1(p.activity),
                   QString::fromLatin1(p.diet), QString::fromLatin1(p.treatment), QString::fromLatin1(p.observe),
                   QString::fromLatin1(p.consideration)});

    // The chart offers "Discharge Patient / Room Transfer": the supervisor
    // moves patients between rooms from there.
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, Description) VALUES ('ORShowRoomTransfer', '1', ?)"),
              {QStringLiteral("The chart's room transfer is in use")});
    // Reached only when every insert above has returned normally, so the codes, the plans and the
    // setting are committed together.
    t.commit();
}

} // namespace hospitaldb
