#pragma once
// The set-up of the receivable tests: the charge tests' catalogue and nurse,
// with the admitted patient billed and reopened for late charges, and a
// second admission that the chart holds.
#include "charges/charges_fixture.h"
#include "components/drugmaster.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"

#include "support/testdb.h"

#include <tuple>

namespace receivablesfixture {

using namespace chargesfixture;

inline const QString kChartIdNum = QStringLiteral("240002");
// A billed out-patient visit of the chart's patient, with rate type "A".
inline const QString kVisitIdNum = QStringLiteral("240010B");

inline void billedPatient()
{
    Connection& c = db();
    // The charge screen's patient is on file already, as the list picked him.
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = 'DELA CRUZ', FirstName = 'JUAN', MiddleName = 'P', Sex = 'M' "
                             "WHERE HospNum = ?"),
              {kHospNum});
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES "
                             "('H0002', 'SANTOS', 'ANA', 'R', 'F')"));
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ?, AdmDate = ?, LateCharges = 1, AccountNum = ? "
                             "WHERE IdNum = ?"),
              {QDateTime(QDate(2026, 12, 10), QTime(9, 0)), QDateTime(QDate(2026, 12, 1), QTime(8, 0)), kHospNum, kIdNum});
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, RoomID, AdmDate) VALUES (?, 'H0002', '301', ?)"),
              {kChartIdNum, QDateTime(QDate(2026, 12, 11), QTime(8, 0))});
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, BillingDate, LateCharges) "
                             "VALUES (?, 'H0002', ?, ?, 1)"),
              {kVisitIdNum, QDateTime(QDate(2026, 12, 5), QTime(10, 0)), QDateTime(QDate(2026, 12, 5), QTime(15, 0))});
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOPDClassification (IdNum, RateType) VALUES (?, 'A')"), {kVisitIdNum});
}

inline void start()
{
    chargesfixture::start();
    billedPatient();
}

// Four vials of the pharmacy item and ten pairs of gloves issued to the
// billed patient under charge slip C0100O, on the stock card as a posting
// writes them.
inline void issueUnderC0100O()
{
    for (const auto& [item, qty, amount, location, revenue] :
         {std::tuple{"1001", 4, 140000, "PH1", "PH"}, std::tuple{"2001", 10, 45000, "CS1", "CS"}}) {
        StockCardEntry e;
        e.HospNum = kHospNum;
        e.IdNum = kIdNum;
        e.ItemID = QString::fromLatin1(item);
        e.RefNum = QStringLiteral("C0100O");
        e.Quantity = entry::Decimal::whole(qty);
        e.Amount = entry::Money::fromCents(amount);
        e.UserID = QStringLiteral("NURSE01");
        e.LocationID = QString::fromLatin1(location);
        e.RevenueID = QString::fromLatin1(revenue);
        DrugItem().AppendStockCard(e);
    }
}

// Opens the window and picks a billed account through its search, as a
// user does: the kind of patient, last name, Search, double-click on the row.
inline frmRecievable& openOn(MessageScript& ms, bool visit, const QString& lastName)
{
    frmRecievable& f = form<frmRecievable>();
    f.Show();
    ms.expectModal(QStringLiteral("frmSearchRecievable"), [visit, lastName](QDialog*) {
        frmSearchRecievable& s = form<frmSearchRecievable>();
        if (visit)
            QTest::mouseClick(s.optPatientType1, Qt::LeftButton);
        QTest::keyClicks(s.txtSearch0, lastName);
        QTest::mouseClick(s.Command1, Qt::LeftButton);
        s.MSHFlexList->setRow(1);
        s.MSHFlexList->setCol(3);
        const QPoint at = s.MSHFlexList->cellRect(1, 3).center();
        QTest::mouseClick(s.MSHFlexList->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(s.MSHFlexList->viewport(), Qt::LeftButton, {}, at);
        return 0;
    });
    QTest::mouseClick(f.Command1(3), Qt::LeftButton);
    return f;
}

// The billed admission.
inline frmRecievable& openOnPatient(MessageScript& ms)
{
    return openOn(ms, false, QStringLiteral("dela"));
}

// The billed visit.
inline frmRecievable& openOnVisit(MessageScript& ms)
{
    return openOn(ms, true, QStringLiteral("santos"));
}

inline void expectSave(MessageScript& ms)
{
    ms.expect(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department Code and the "
                             "Item Code of the Procedure/Item.\n\rDo you want to proceed in saving these charge(s)?"),
              vbYes);
    signAs(ms, QStringLiteral("NURSE01"));
}

} // namespace receivablesfixture
