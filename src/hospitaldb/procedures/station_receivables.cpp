// Receivables: the accounts that may take late charges, and the cash-basis
// test of the receivable patient search.
#include "hospitaldb/procedures/datetimearg.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/likepattern.h"

namespace {

using procedures::text;

// A null field of any type comes back as a plain QVariant without a type; other values pass
// unchanged.
QVariant orNull(const RecordSet& rs, const char* field)
{
    const QVariant v = rs.Fields(QString::fromLatin1(field)).Value();
    return v.isNull() ? QVariant() : v;
}

// In-patients ('A') or out-patients ('O') by last-name beginning, hospital
// number or admission number (an empty criterion matches all), with their
// accounts billed or not yet billed.
RecordSet receivableSearch(Connection& c, const QVariantList& a, bool billed)
{
    // Just "O", in either case and with blanks around it ignored, selects the out-patients;
    // anything else, an empty type included, searches the in-patients.
    const bool out = text(a, 0).trimmed().compare(QLatin1String("O"), Qt::CaseInsensitive) == 0;
    const QString table = out ? QStringLiteral("PATIENT_DATA..tbOutPatient") : QStringLiteral("PATIENT_DATA..tbPatient");
    const QString name = text(a, 1).trimmed();
    const QString hosp = text(a, 2).trimmed();
    const QString id = text(a, 3).trimmed();
    // The billing condition is always present, so each criterion below can simply start with AND.
    QString where = billed ? QStringLiteral(" WHERE P.BillingDate IS NOT NULL") : QStringLiteral(" WHERE P.BillingDate IS NULL");
    // Each criterion adds its placeholder and its value together, which keeps the two in step.
    // With no name, hospital number 123 and admission 45, the clause gains "AND P.HospNum = ? AND
    // P.IdNum = ?" and the values are 123, 45.
    QVariantList values;
    if (!name.isEmpty()) {
        where += QStringLiteral(" AND M.LastName LIKE ? ESCAPE '\\'");
        // The ESCAPE clause names the backslash, so it has to agree with the escape character used
        // in the pattern from likeBeginsWith.
        values << likeBeginsWith(name);
    }
    if (!hosp.isEmpty()) {
        where += QStringLiteral(" AND P.HospNum = ?");
        values << hosp;
    }
    if (!id.isEmpty()) {
        where += QStringLiteral(" AND P.IdNum = ?");
        values << id;
    }
    // Only the table name and the clause built above are put into the text; what the user typed is
    // bound. The inner join leaves out an account whose hospital number has no tbMaster row.
    RecordSet rs = c.open(QStringLiteral("SELECT P.HospNum, P.IdNum, M.LastName, M.FirstName, M.MiddleName, "
                                         "P.AdmDate, P.DcrDate, P.BillingDate FROM %1 P "
                                         "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum%2 "
                                         "ORDER BY M.LastName, M.FirstName, P.IdNum")
                              .arg(table, where),
                          values);
    QList<QVariantList> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        // Last name "Cruz" and first name "Ana" without a middle name give "Cruz, Ana " here, and
        // the trim below removes the trailing blank. If all three are blank, a lone comma remains.
        const QString full = rs.Fields(QStringLiteral("LastName")).toString().trimmed() + QStringLiteral(", ") + rs.Fields(QStringLiteral("FirstName")).toString().trimmed() + QStringLiteral(" ") + rs.Fields(QStringLiteral("MiddleName")).toString().trimmed();
        rows.append({rs.Fields(QStringLiteral("HospNum")).Value(), rs.Fields(QStringLiteral("IdNum")).Value(),
                     full.trimmed(), orNull(rs, "AdmDate"), orNull(rs, "DcrDate"), orNull(rs, "BillingDate")});
    }
    // Headings and row values are matched by position, so both lists must change together. A
    // search that finds nothing still returns the six headings.
    return RecordSet({QStringLiteral("Hospital #"), QStringLiteral("Admission #"), QStringLiteral("Patient Name"),
                      QStringLiteral("Admission Date"), QStringLiteral("Discharged Date"), QStringLiteral("Billing Date")},
                     rows);
}

} // namespace

// The two searches differ only in the billed flag, so for the same criteria an account appears in
// one or the other, depending on whether its BillingDate is filled.
REGISTER_PROCEDURES(station_receivables)
{
    // receivableSearch reads its arguments by position, 0 to 3, so this order must stay as it is.
    const QStringList searchParams{QStringLiteral("@Type"), QStringLiteral("@LastName"), QStringLiteral("@HospNum"),
                                   QStringLiteral("@IdNum")};
    // The accounts that may take late charges: billed ones.
    procedures::add(QStringLiteral("STATION..sp_Get_Recievable_DRPatient"), searchParams,
                    [](Connection& c, QVariantList& a) -> RecordSet { return receivableSearch(c, a, true); });
    // The same search's patients whose accounts are not billed yet, so that
    // the receivable search can say why it lists none of them.
    procedures::add(QStringLiteral("STATION..sp_Get_Recievable_UnbilledPatient"), searchParams,
                    [](Connection& c, QVariantList& a) -> RecordSet { return receivableSearch(c, a, false); });

    // One row when the account was put on cash basis for the operating room.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Check_Patient_If_CashBasis"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@PatientType")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // At most the first row found is looked at.
                        RecordSet rs = c.open(QStringLiteral("SELECT IDNum, OkeyOR FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"),
                                              {text(a, 0).trimmed()});
                        QList<QVariantList> rows;
                        // The end-of-set test comes first because the fields belong to a current
                        // row. An OkeyOR of 0 gives a row; 1, null or an unknown admission gives
                        // none.
                        if (!rs.Eof() && !rs.Fields(QStringLiteral("OkeyOR")).isNull() && !rs.Fields(QStringLiteral("OkeyOR")).toBool())
                            rows.append(QVariantList{rs.Fields(QStringLiteral("IDNum")).Value()});
                        // The answer lies in whether a row is present; the heading is returned
                        // either way.
                        return RecordSet({QStringLiteral("IDNum")}, rows);
                    });

    // One returned line of a credit memo for the department that issued it.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Save_CreditMemo_CommunicationFile"),
                    {QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@RevenueID"), QStringLiteral("@ItemID"),
                     QStringLiteral("@QtyIssued"), QStringLiteral("@QtyReturned"), QStringLiteral("@Amount"),
                     QStringLiteral("@ChargeSlip"), QStringLiteral("@CreditMemoNum"), QStringLiteral("@Remarks"),
                     QStringLiteral("@UserID"), QStringLiteral("@StationID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // Converts the two quantities and the amount, arguments 4 to 6; the
                        // remaining arguments are bound as text.
                        auto number = [&](int i) { return procedures::numberArg(a, i); };
                        // Every call adds a new line and none is replaced. TransDate comes from
                        // the server's clock, so twelve values are bound for thirteen columns. The
                        // remarks alone keep their surrounding blanks.
                        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseCreditMemoCommunication (HospNum, IdNum, RevenueID, "
                                                 "ItemID, QtyIssued, QtyReturned, Amount, ChargeSlip, CreditMemoNum, Remarks, UserID, "
                                                 "StationID, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE())"),
                                  {text(a, 0).trimmed(), text(a, 1).trimmed(), text(a, 2).trimmed(), text(a, 3).trimmed(), number(4),
                                   number(5), number(6), text(a, 7).trimmed(), text(a, 8).trimmed(), text(a, 9), text(a, 10).trimmed(),
                                   text(a, 11).trimmed()});
                        return RecordSet();
                    });
}
