/*
 * Finds the price of one examination and leaves it as text in gExamPrice. Get_ExamPrice chooses
 * between a department catalogue's rateF and the station's procedure, and amountText turns either
 * result into text. The international raise comes last and works on that text through whole
 * decimal units, not floating point.
 */
#include "examrequests/modExamPrice.h"

#include "platform/db/connection.h"
#include "platform/vb/money.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modRates.h"

namespace {

// The catalogue holding the special rate of a department's examinations.
struct RateFCatalogue {
    const char* dept;
    const char* table;
    const char* key;
};
// Table and key names are joined into the SQL text, since a placeholder can stand only for a
// value; they must stay fixed literals.
const RateFCatalogue kRateF[] = {
    {"CT", "Build_FIle..tbCoCTExam", "CtExamID"},
    {"HS", "Build_FIle..tbCoHSExam", "HSExamID"},
    {"NU", "Build_FIle..tbCoNucExam", "NucExamID"},
    {"PT", "Build_FIle..tbCoPTExam", "PtExamID"},
    {"PA", "Build_FIle..tbCoRtsExam", "RtsExamID"},
};

// No row and a null amount both give blank text, which means no price; a zero amount is still a
// price.
QString amountText(const RecordSet& rs)
{
    if (rs.Eof() || rs.Fields(QStringLiteral("Amount")).isNull())
        return QString();
    return Exam_PriceText(rs.Fields(QStringLiteral("Amount")).toDouble(), true);
}

} // namespace

QString Exam_PriceText(double amount, bool signPlace)
{
    const std::optional<entry::Decimal> value = entry::Decimal::fromDouble(amount);
    if (!value)
        return QString();
    const QString text = value->plain();
    return signPlace && value->units() >= 0 ? QStringLiteral(" ") + text : text;
}

QString Raise_InternationalPrice(const QString& price)
{
    if (price.trimmed().isEmpty())
        return price;
    // Eleven tenths, rounded half away from zero at the fourth decimal.
    const qint64 units = entry::Decimal::cell(price).units() * 11;
    // In units of a ten-thousandth, 350 is 3500000; times 11, plus 5, divided by 10 gives 3850000,
    // or "385". Integer division cuts toward zero, so the 5 takes the sign of the amount.
    return entry::Decimal::fromUnits((units + (units < 0 ? -5 : 5)) / 10).plain();
}

void Get_ExamPrice(const QString& DeptCode, const QString& ExamCode, const QString& IdNum, const QString& RoomID,
                   const QString& RoomClass, const QString& PatientType)
{
    const QString dept = DeptCode.trimmed();
    const QString code = ExamCode.trimmed();
    // Cleared before any query, so a failure cannot leave the previous examination's price behind.
    gExamPrice.clear();
    const RateFCatalogue* rateF = nullptr;
    for (const RateFCatalogue& c : kRateF)
        if (dept == QLatin1String(c.dept))
            rateF = &c;
    // Neurology has no special rate: its price always comes from the station.
    const bool special = dept != QLatin1String("NE") && Get_PatientType(IdNum, PatientType, RoomID) == QLatin1String("F");
    // A class F patient in a department without an entry in kRateF also gets the station's amount.
    if (special && rateF) {
        gExamPrice = amountText(db().open(QStringLiteral("Select %1 as Code, rateF as Amount From %2 where %1 = ?")
                                              .arg(QLatin1String(rateF->key), QLatin1String(rateF->table)),
                                          {code}));
    } else {
        gExamPrice = amountText(db().call(QStringLiteral("STATION..Nurse_GetExamAmount"), {dept, RoomClass, code}));
    }
    // A blank price stays blank: there is nothing to raise.
    if (gSettings->AllowInternationalRate() && !gExamPrice.isEmpty() && Check_International(IdNum))
        gExamPrice = Raise_InternationalPrice(gExamPrice);
}
