#pragma once
// The set-up of the receivable tests: the charge tests' catalogue and nurse,
// with the admitted patient billed and reopened for late charges, and a
// second admission that the chart holds.
#include "charges/charges_fixture.h"
#include "components/drugmaster.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"

#include "support/testdb.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <tuple>

namespace receivablesfixture {

using namespace chargesfixture;

inline const QString kChartIdNum = QStringLiteral("240002");
// A billed out-patient visit of the chart's patient, with rate type "A".
inline const QString kVisitIdNum = QStringLiteral("240010B");

inline void billedPatient()
{
    Connection& c = db();
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES "
                             "(?, 'DELA CRUZ', 'JUAN', 'P', 'M'), ('H0002', 'SANTOS', 'ANA', 'R', 'F')"),
              {kHospNum});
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

// Another workstation's statement, on a connection of its own.
inline void fromAnotherWorkstation(const QString& sql, const QVariantList& values = {})
{
    Connection other(QStringLiteral("otherworkstation"));
    other.connect(testdb::spec());
    other.execute(sql, values);
    other.close();
}

// Another workstation's write under way: on a thread of its own it opens a
// transaction, locks the rows `lock` selects (FOR UPDATE is added), runs
// `write`, and commits a moment later. start() returns once the rows are
// locked and the write made; finish() waits for the commit and fails the
// test when the other workstation failed.
class WriteUnderWay {
public:
    WriteUnderWay(QString lock, QString write, QVariantList values)
        : m_lock(std::move(lock)), m_write(std::move(write)), m_values(std::move(values)) { }
    ~WriteUnderWay()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    void start()
    {
        m_thread = std::thread([this] {
            try {
                Connection c(QStringLiteral("underway"));
                c.connect(testdb::spec());
                c.BeginTrans();
                c.open(m_lock + QStringLiteral(" FOR UPDATE"), m_values);
                c.execute(m_write, m_values);
                m_started = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                c.CommitTrans();
                c.close();
            } catch (const std::exception& e) {
                m_failure = QString::fromUtf8(e.what());
                m_started = true;
            }
        });
        while (!m_started)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    void finish()
    {
        if (m_thread.joinable())
            m_thread.join();
        QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    }

private:
    QString m_lock, m_write;
    QVariantList m_values;
    std::thread m_thread;
    std::atomic<bool> m_started{false};
    QString m_failure;
};

// Signs the re-validation as `id` after `meanwhile` ran while the dialog was
// open: what the window read before it may have changed since.
inline void signAfter(MessageScript& ms, const QString& id, const std::function<void()>& meanwhile)
{
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [id, meanwhile](QDialog*) {
        meanwhile();
        auto& v = form<frmTransaction_UserValidation>();
        v.txtUserID->setText(id);
        v.txtAccessCode->setText(id.toLower());
        v.txtRemarks->setPlainText(QStringLiteral("CHARGED TO THE WRONG PATIENT"));
        v.cmdOK->click();
        return 0;
    });
}

inline void expectSave(MessageScript& ms)
{
    ms.expect(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department Code and the "
                             "Item Code of the Procedure/Item.\n\rDo you want to proceed in saving these charge(s)?"),
              vbYes);
    signAs(ms, QStringLiteral("NURSE01"));
}

} // namespace receivablesfixture
