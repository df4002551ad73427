// The demo hospital's discharge look-ups: the ICD-10 codes its wards use
// most, a few of them not accepted on an insurance claim.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

namespace hospitaldb {

void loadDemoDischarge(Connection& c)
{
    Transaction t(c);
    const struct {
        const char* code;
        const char* description;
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
    for (const auto& d : codes)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbICDDiagMain (Code, Description, ForClaims) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(d.code), QString::fromLatin1(d.description), d.forClaims});
    t.commit();
}

} // namespace hospitaldb
