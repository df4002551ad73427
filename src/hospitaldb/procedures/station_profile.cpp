// The nursing admission profile: a patient's allergies and an admission's
// profile, each stored as one row that a save replaces.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/vb/vb.h"

#include <QDateTime>

namespace {

// A date and time passed as a value or as text ("03/15/2024 02:30:00 PM").
QVariant dateTimeArg(const QVariantList& a, int i)
{
    const QVariant v = procedures::arg(a, i);
    // A null argument or blank text becomes a null that still carries the QDateTime type, so blank
    // text never reaches the conversion below.
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
        return QVariant(QMetaType(QMetaType::QDateTime));
    // A value that is already a date and time passes through unchanged; any other type goes to
    // CDate.
    if (v.typeId() == QMetaType::QDateTime)
        return v;
    // Nothing here catches a failed conversion, so an exception from CDate leaves the save before
    // either of its statements has run.
    return vb::CDate(v);
}

} // namespace

// Both saves work alike: they check the key, build one list of values, try an UPDATE, and INSERT
// only when the UPDATE changed no row. One list can serve both statements because each names its
// columns in the same order, with the key columns last.
REGISTER_PROCEDURES(station_profile)
{
    // The patient's five allergy codes and the other allergies.
    procedures::add(QStringLiteral("STATION..Nurse_Save_Allergy"),
                    {QStringLiteral("@Hospnum"), QStringLiteral("@AllergyID1"), QStringLiteral("@AllergyID2"),
                     QStringLiteral("@AllergyID3"), QStringLiteral("@AllergyID4"), QStringLiteral("@AllergyID5"),
                     QStringLiteral("@Others")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        using procedures::text;
                        // The key is trimmed so that a padded number still finds its row; the
                        // codes and the other allergies are bound as text() returns them.
                        const QString hospNum = text(a, 0).trimmed();
                        if (hospNum.isEmpty())
                            throw DbError(QStringLiteral("Nurse_Save_Allergy: the hospital number is missing."));
                        // The hospital number comes last because the WHERE clause holds the last
                        // placeholder of the UPDATE; the INSERT lists Hospnum last to match.
                        const QVariantList values{text(a, 1), text(a, 2), text(a, 3), text(a, 4), text(a, 5), text(a, 6), hospNum};
                        // A count of 0 is taken to mean that the patient has no row yet. An
                        // existing row has all six columns overwritten, so a code left out of this
                        // save does not survive from the one before.
                        if (c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbMasterAllergies SET AllergyID1 = ?, AllergyID2 = ?, "
                                                     "AllergyID3 = ?, AllergyID4 = ?, AllergyID5 = ?, Others = ? WHERE Hospnum = ?"),
                                      values)
                            == 0)
                            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMasterAllergies (AllergyID1, AllergyID2, AllergyID3, "
                                                     "AllergyID4, AllergyID5, Others, Hospnum) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                      values);
                        return {};
                    });

    // The admission's profile: brief history, the nine body regions, the
    // check-list codes, when and by whom, family-history text and other
    // physical examination.
    procedures::add(QStringLiteral("STATION..Nurse_Save_Profile"),
                    {QStringLiteral("@Hospnum"), QStringLiteral("@IDNum"), QStringLiteral("@BriefHistory"),
                     QStringLiteral("@PEskin"), QStringLiteral("@PEheadneck"), QStringLiteral("@PEthorax"),
                     QStringLiteral("@PEabdomen"), QStringLiteral("@PEextremeties"), QStringLiteral("@PElympnodes"),
                     QStringLiteral("@PEgenitalia"), QStringLiteral("@PErectal"), QStringLiteral("@PEneurological"),
                     QStringLiteral("@PH1"), QStringLiteral("@PH2"), QStringLiteral("@PH3"), QStringLiteral("@PH4"),
                     QStringLiteral("@KXV1"), QStringLiteral("@KXV2"), QStringLiteral("@KXV3"), QStringLiteral("@FH1"),
                     QStringLiteral("@FH2"), QStringLiteral("@FH3"), QStringLiteral("@FH4"), QStringLiteral("@TransDate"),
                     QStringLiteral("@UserID"), QStringLiteral("@Others"), QStringLiteral("@PEOthers")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        using procedures::text;
                        const QString hospNum = text(a, 0).trimmed();
                        const QString idNum = text(a, 1).trimmed();
                        // The row is found by both numbers together, so a save lacking either is
                        // refused before anything is written.
                        if (hospNum.isEmpty() || idNum.isEmpty())
                            throw DbError(QStringLiteral("Nurse_Save_Profile: the hospital or admission number is missing."));
                        // The order must follow the parameter list after its two keys, since
                        // columns[i] is filled from argument i + 2: columns[0], BriefHistory, from
                        // argument 2 and columns[24], PEOthers, from argument 26.
                        static const char* const columns[] = {
                            "BriefHistory", "PEskin", "PEheadneck", "PEthorax", "PEabdomen", "PEextremeties", "PElympnodes",
                            "PEgenitalia", "PErectal", "PEneurological", "PH1", "PH2", "PH3", "PH4", "KXV1", "KXV2", "KXV3",
                            "FH1", "FH2", "FH3", "FH4", "TransDate", "UserID", "Others", "PEOthers"};
                        QVariantList values;
                        QStringList sets;
                        QStringList names;
                        // The bound is the length of the columns array. A new column also needs a
                        // parameter at the matching position and one more placeholder in the
                        // INSERT, whose 27 are these 25 and the two keys.
                        for (int i = 0; i < 25; ++i) {
                            const int arg = i + 2;
                            // Argument 23 is @TransDate (columns[21]), the one value bound as a
                            // date and time; the others are bound as text.
                            values << (arg == 23 ? dateTimeArg(a, arg) : QVariant(text(a, arg)));
                            sets << QString::fromLatin1(columns[i]) + QStringLiteral(" = ?");
                            names << QString::fromLatin1(columns[i]);
                        }
                        // The keys follow the 25 column values, in the order of the WHERE clause
                        // and of the end of the INSERT's column list.
                        values << hospNum << idNum;
                        if (c.execute(QStringLiteral("UPDATE STATION..tbNurseProfile SET ") + sets.join(QStringLiteral(", "))
                                          + QStringLiteral(" WHERE Hospnum = ? AND IDNum = ?"),
                                      values)
                            == 0)
                            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseProfile (") + names.join(QStringLiteral(", "))
                                          + QStringLiteral(", Hospnum, IDNum) VALUES (")
                                          + QStringList(27, QStringLiteral("?")).join(QStringLiteral(", ")) + QStringLiteral(")"),
                                      values);
                        return {};
                    });
}
