// The demo hospital's operation records: the insurer's procedure list and
// relative value scale, procedures posted to the first admitted patients,
// a saved operation record with its sponge count sheet, the delivery
// procedure lists and the anesthesia types.
#include "hospitaldb/demo/demotime.h"
#include "hospitaldb/hospitaldb.h"

#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QByteArray>
#include <QDateTime>

namespace hospitaldb {

void loadDemoOperationRecord(Connection& c)
{
    Transaction t(c);

    struct Rvs {
        const char* code;
        const char* procedure; // the insurer's description, "" for a scale-only code
        const char* scale; // the scale's own description
        const char* unit; // "" for a procedure outside the scale
        const char* package;
    };
    const Rvs rvs[] = {
        {"44950", "Appendectomy", "APPENDECTOMY", "80", "P-44950"},
        {"47562", "Laparoscopic cholecystectomy", "LAPAROSCOPY, SURGICAL; CHOLECYSTECTOMY", "160", "P-47562"},
        {"59514", "Cesarean delivery only", "CESAREAN DELIVERY", "100", "P-59514"},
        {"49505", "Repair initial inguinal hernia", "INGUINAL HERNIORRHAPHY", "60", "P-49505"},
        {"11400", "Excision, benign lesion, trunk", "EXCISION OF SKIN LESION", "20", "P-11400"},
        {"33533", "Coronary artery bypass, arterial", "CABG, SINGLE ARTERIAL GRAFT", "450", "P-33533"},
        {"59400", "Routine obstetric care, vaginal delivery", "", "", "P-59400"},
        {"99999", "", "UNLISTED PROCEDURE", "10", ""},
    };
    for (const Rvs& r : rvs) {
        if (*r.procedure)
            c.execute(QStringLiteral("INSERT INTO MEDICARE..TBMED_PROCEDURES (RVSCODE, DESCRIPTION, PACKAGEID) VALUES (?, ?, ?)"),
                      {QString::fromLatin1(r.code), QString::fromLatin1(r.procedure), QString::fromLatin1(r.package)});
        if (*r.scale)
            c.execute(QStringLiteral("INSERT INTO MEDICARE..TBMEDRVS (NODE_KEY, DESCRIPTION, UNIT) VALUES (?, ?, ?)"),
                      {QString::fromLatin1(r.code), QString::fromLatin1(r.scale), QString::fromLatin1(r.unit)});
    }

    // The operating team's electronic signatures, kept under their user IDs.
    const QByteArray signature = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=");
    for (const char* user : {"DOC01", "DOC02", "NURSE01", "NURSE02"})
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbDBImage (TableName, FieldName, IDKey, Picture)"
                                 " VALUES ('tbCoDoctor', 'Signature', ?, ?)"),
                  {QString::fromLatin1(user), signature});

    c.execute(QStringLiteral("INSERT INTO STATION..tbIsCesareanPRC (PrcID) VALUES ('OR006')"));
    c.execute(QStringLiteral("INSERT INTO STATION..tbIsForPostPartum (PrcID) VALUES ('OR006')"));

    // Anesthesia types are other-revenue items of section "EA".
    const char* const anesthesia[][2] = {{"EA001", "GENERAL ENDOTRACHEAL ANESTHESIA"}, {"EA002", "SPINAL ANESTHESIA"}, {"EA003", "EPIDURAL ANESTHESIA"}, {"EA004", "LOCAL ANESTHESIA WITH SEDATION"}};
    for (const auto& a : anesthesia)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                 "FixRate) VALUES (?, ?, 'EA', 'ANE', 'N')"),
                  {QString::fromLatin1(a[0]), QString::fromLatin1(a[1])});

    // Procedures posted to the first admitted patients, one of them twice:
    // the first patient's today, the others' yesterday. Today is the
    // workstation's, as everywhere else in the demo hospital and in the
    // reports that list them.
    const QDateTime now = Clock::now();
    RecordSet admissions = c.open(QStringLiteral("SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                                 "ORDER BY IdNum LIMIT 4"));
    const char* const items[][2] = {{"OR004", "APPENDECTOMY"}, {"OR005", "LAPAROSCOPIC CHOLECYSTECTOMY"}, {"OR006", "LOW TRANSVERSE CESAREAN SECTION"}, {"OR007", "HERNIORRHAPHY"}};
    const auto postedAt = [&](int n, int k) {
        if (n == 0)
            return demotime::todayAt(now, QTime(2 - k, 0));
        return QDateTime(now.date().addDays(-1), QTime(26 - 5 * n, 0));
    };
    int n = 0;
    QString firstId, firstHosp;
    while (!admissions.Eof()) {
        const QString idNum = admissions.Fields(QStringLiteral("IdNum")).toString();
        const QString hospNum = admissions.Fields(QStringLiteral("HospNum")).toString();
        if (n == 0) {
            firstId = idNum;
            firstHosp = hospNum;
        }
        for (int k = 0; k < (n == 0 ? 2 : 1); ++k) {
            const auto& item = items[(n + k) % 4];
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, HospNum, RevenueID, ItemID, Description, Quantity, "
                                     "Amount, ReferenceNum, StationID, UserID, TransDate, RecordStatus) "
                                     "VALUES (?, ?, 'OR', ?, ?, 1, 15000, ?, 'OR', 'BILLING01', ?, 'X')"),
                      {idNum, hospNum, QString::fromLatin1(item[0]), QString::fromLatin1(item[1]),
                       QStringLiteral("OR%1").arg(7001 + n * 2 + k), postedAt(n, k)});
        }
        admissions.MoveNext();
        ++n;
    }
    if (firstId.isEmpty()) {
        t.commit();
        return;
    }

    // The first patient's appendectomy already has its record: operated on
    // last night, charged after midnight.
    const QDateTime in(now.date().addDays(-1), QTime(21, 0));
    QVariantList v{firstHosp, firstId, now, QStringLiteral("NURSE01"), QStringLiteral("D001"), QString(), QString(),
                   QStringLiteral("NURSE02"), QString(), QStringLiteral("NURSE01"), QString(), QStringLiteral("D004"),
                   QStringLiteral("SPINAL ANESTHESIA"), in, in.addSecs(1800), in.addSecs(5400), QStringLiteral("OR004"),
                   QStringLiteral("3"), QStringLiteral("Y"), QStringLiteral("ACUTE APPENDICITIS"),
                   QStringLiteral("ACUTE APPENDICITIS, SUPPURATIVE"), QString(), QString(), QStringLiteral("CEFAZOLIN 1 G IV"),
                   QString(), QString(), QStringLiteral("McBurney incision, appendix ligated and removed."), QStringLiteral("I"),
                   QStringLiteral("OR"), QStringLiteral("OR7001"), 0, in, in.addSecs(900), QString(), QString(),
                   QStringLiteral("44950"), in, in.addSecs(7200), QStringLiteral("OR-1"), QStringLiteral("Inflamed appendix."),
                   QString(), QString(), QString(), QString(), QString(), QStringLiteral("80"), QString()};
    c.call(QStringLiteral("STATION..sp_Save_ORDiagnosis"), v);
    // The specimen went out during the operation, and anesthesia was done
    // between the closing and the patient's leaving. The record keeps its
    // moments in the time columns only, as records saved before the
    // separate date columns do.
    c.execute(QStringLiteral("UPDATE STATION..tbOrMasterFile SET SpecimenInTime = ?, SpecimenOutTime = ?, AnesthesiaEndTime = ? "
                             "WHERE IDNUM = ?"),
              {in.addSecs(2400), in.addSecs(3000), in.addSecs(6300), firstId});
    // Its sponge count sheet, kept by the hospital that counts on a sheet.
    const QVariant operatingNum = c.scalar(QStringLiteral("SELECT MAX(OperatingNum) FROM STATION..tbOrMasterFile WHERE IDNUM = ?"), {firstId});
    const struct {
        int entry;
        const char* sponge;
        int initial, firstTable, firstFloor, secondTable, secondFloor;
    } sponges[] = {{1, "4X4", 10, 8, 2, 9, 1}, {2, "LAP PACK", 5, 5, 0, 4, 1}};
    for (const auto& s : sponges)
        c.call(QStringLiteral("STATION..sp_OR_SaveSpongeCount"),
               {firstHosp, firstId, QStringLiteral("OR7001"), QString::fromLatin1(s.sponge), s.initial, s.firstTable, s.firstFloor,
                s.firstTable + s.firstFloor, s.secondTable, s.secondFloor, s.secondTable + s.secondFloor, QStringLiteral("Santos"),
                QStringLiteral("Ramos"), QStringLiteral("OR004"), s.entry, operatingNum});
    t.commit();
}

} // namespace hospitaldb
