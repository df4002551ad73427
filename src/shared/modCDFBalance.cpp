/*
 * Works out what a patient's CDF leaves against the hospital bill. Get_CDFBalance reads the bill
 * lines and lets classify sort each into charges, deductions or neither, then reads the patient's
 * CDF rows and the CDF used outside the bill. The results go to the shared frmCdfViewing form and
 * are kept there for later display. That form is written only after the last read, so a failing
 * query cannot leave it half filled.
 */
#include "shared/modCDFBalance.h"

#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "platform/vb/vb.h"
#include "shared/frmCdfViewing.h"

#include <QSet>

namespace {

// None keeps a line out of both totals.
enum class Side { Charge,
                  Deduction,
                  None };

// Expects a code already trimmed and upper-cased, as codeOf returns it.
bool isSeniorItem(const QString& itemCode)
{
    return itemCode == QLatin1String("SS1") || itemCode == QLatin1String("SS2") || itemCode == QLatin1String("SS3")
        || itemCode == QLatin1String("SS4");
}

QString codeOf(const RecordSet& rs, const char* column)
{
    // Null reads as empty text before it is compared.
    return Upper_Trim(rs.Fields(QString::fromLatin1(column)).toString());
}

// Which total a bill line counts in, by its revenue code.
Side classify(const RecordSet& line)
{
    // Both sets are static, so they are built on the first call and shared by every later line.
    static const QSet<QString> charges = {
        QStringLiteral("X1"), QStringLiteral("RA"), QStringLiteral("X2"), QStringLiteral("PH"), QStringLiteral("PC"),
        QStringLiteral("X3"), QStringLiteral("CS"), QStringLiteral("CC"), QStringLiteral("NS"), QStringLiteral("X4"),
        QStringLiteral("OR"), QStringLiteral("OS"), QStringLiteral("RM"), QStringLiteral("X5"), QStringLiteral("X6"),
        QStringLiteral("X7"), QStringLiteral("DI"), QStringLiteral("KS"), QStringLiteral("X8"), QStringLiteral("XR"),
        QStringLiteral("US"), QStringLiteral("CT"), QStringLiteral("X9"), QStringLiteral("NU"), QStringLiteral("Y1"),
        QStringLiteral("LB"), QStringLiteral("Y2"), QStringLiteral("PT"), QStringLiteral("Y3"), QStringLiteral("NE"),
        QStringLiteral("Y4"), QStringLiteral("EL"), QStringLiteral("HS"), QStringLiteral("Y5"), QStringLiteral("PA"),
        QStringLiteral("Y6"), QStringLiteral("PN"), QStringLiteral("MD")};
    static const QSet<QString> deductions = {
        QStringLiteral("Z1"), QStringLiteral("Z2"), QStringLiteral("Z3"), QStringLiteral("Z4"), QStringLiteral("Z5"),
        QStringLiteral("PY"), QStringLiteral("Z6"), QStringLiteral("CD"), QStringLiteral("Z7"), QStringLiteral("PP"),
        QStringLiteral("Z8"), QStringLiteral("QF")};

    // The tests run from strongest to weakest: revenue code, then item code, then DrCr, then LGRP.
    // The first that fits decides, so changing their order moves lines between the totals.
    const QString revenue = codeOf(line, "RevenueID");
    if (revenue == QLatin1String("CP") || deductions.contains(revenue))
        return Side::Deduction;
    // A charge code outranks the item code: a line with revenue "PH" and item "SS1" is still a
    // charge.
    if (charges.contains(revenue))
        return Side::Charge;
    // Senior-citizen discounts count only under their own item codes.
    if (revenue == QLatin1String("SS"))
        return isSeniorItem(codeOf(line, "ItemID")) ? Side::Deduction : Side::None;
    // Reached only by revenue codes that none of the tests above know.
    if (isSeniorItem(codeOf(line, "ItemID")))
        return Side::Deduction;
    // Tested before LGRP, so a line with DrCr "P" and LGRP "D" is a charge.
    if (codeOf(line, "DrCr") == QLatin1String("P"))
        return Side::Charge;
    if (codeOf(line, "LGRP") == QLatin1String("D"))
        return Side::Deduction;
    // A line that nothing identifies counts as a charge, so a new revenue code raises the bill
    // until it is listed above.
    return Side::Charge;
}

} // namespace

QString Upper_Trim(const QString& text)
{
    return vb::UCase(vb::Trim(text));
}

bool Get_CDFBalance(const QString& IdNum, const QString& HospNum)
{
    double chargeTotal = 0;
    double deductionTotal = 0;
    double hospitalBill = 0;
    double cdfPaid = 0;

    // The number goes to the procedure as it stands, blanks included; only
    // the test for a visit number looks past them.
    const bool visit = isVisitNumber(IdNum);
    // The two procedures take the number in different places: second for a visit, first for an
    // admission.
    RecordSet lines = visit
        ? db().call(QStringLiteral("billing..sp_billing_search_for_patient_transactions_Fenlow_Consolidated"), {QString(""), IdNum})
        : db().call(QStringLiteral("billing..sp_billing_search_for_patient_transactions_Fenlow"), {IdNum, QString("")});
    if (lines.RecordCount() > 0) {
        for (; !lines.Eof(); lines.MoveNext()) {
            const Side side = classify(lines);
            // Skipped before the amount is converted, so the amount of an ignored line is never
            // read.
            if (side == Side::None)
                continue;
            const double amount = vb::CDbl(lines.Fields(QStringLiteral("Amount")).Value());
            if (side == Side::Charge) {
                chargeTotal += amount;
            } else {
                // The sign is dealt with on the sum, not line by line: charges of 1000 with
                // deductions summing to 200 or to -200 both give a bill of 800, while lines of 200
                // and -50 count as 150.
                deductionTotal += amount;
                // A "CP" line counts twice over: in the deductions that lower the bill, and in the
                // CDF already paid.
                if (codeOf(lines, "RevenueID") == QLatin1String("CP"))
                    cdfPaid += amount;
            }
        }
        // Payments and discounts reduce the bill whatever sign billing gives them.
        hospitalBill = deductionTotal >= 0 ? chargeTotal - deductionTotal : chargeTotal - (deductionTotal * -1);
    }

    bool hasCDF = false;
    double totalCDF = 0;
    RecordSet cdf = db().open(QStringLiteral("Select Amount from Billing..tbParsCDFTransaction where hospnum = ?"), {HospNum});
    if (cdf.RecordCount() > 0) {
        // Set by the presence of rows, not by their total, so rows that cancel out still count as
        // having CDF.
        hasCDF = true;
        // A single row already holds the total; the summing query is needed only for several.
        if (cdf.RecordCount() == 1) {
            totalCDF = vb::CDbl(cdf.Fields(QStringLiteral("Amount")).Value());
        } else {
            RecordSet sum = db().open(QStringLiteral("Select sum(amount) as amount from Billing..tbParsCDFTransaction "
                                                     "where hospnum = ?"),
                                      {HospNum});
            totalCDF = vb::CDbl(sum.Fields(QStringLiteral("amount")).Value());
        }
    }

    // CDF used outside the bill moves the amount paid away from zero.
    RecordSet used = db().call(QStringLiteral("Billing..sp_Pars_Get_UtilizedCDF"), {HospNum});
    const QVariant usedAmount = used.Fields(QStringLiteral("Amount")).Value();
    // Null, zero and negative amounts change nothing. With 50 used, 300 paid becomes 350 and -300
    // becomes -350.
    if (!usedAmount.isNull() && vb::CDbl(usedAmount) > 0)
        cdfPaid = cdfPaid >= 0 ? cdfPaid + vb::CDbl(usedAmount) : cdfPaid - vb::CDbl(usedAmount);

    const double cdfBalance = totalCDF - cdfPaid;

    frmCdfViewing& viewer = form<frmCdfViewing>();
    viewer.setHospBill(hospitalBill);
    viewer.setTotalCDF(totalCDF);
    viewer.setPaidCDF(cdfPaid);
    viewer.setCDFBalance(cdfBalance);
    viewer.setNetHospBill(hospitalBill - totalCDF - cdfPaid);

    // The form is already filled here, even when the answer is false. Only an exact zero stops: a
    // total of 500 with 600 paid leaves -100 and still answers true for a patient with CDF rows.
    if (cdfBalance == 0)
        return false;
    return hasCDF;
}
