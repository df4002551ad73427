// The discharge order's procedures, as both the plain and the case-rate
// order call them: save, send, read back, revoke, and the notice the
// operating room gets from a final order.
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "support/testdb.h"

#include <QDateTime>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The number as stored, without blanks. orderValues sends it with a leading blank and revoke with
// one on each side, so finding the order by kId shows that the procedures trim it.
const QString kId = QStringLiteral("0004501");

// The thirteen values of the plain order; the case-rate order appends Null
// and its notice option.
QVariantList orderValues(const QString& status, const QString& procedures)
{
    // Tests rely on the positions, counted from 0: 0 is the admission number, 1 the sender, 9 the
    // remarks, 10 the status. Positions 3, 4 and 5 come back as OrderedDate, BillUpTo and
    // OperationDate, whether sent as QDateTime or as text.
    return {QStringLiteral(" 0004501"), QStringLiteral("NURSE1"), QStringLiteral("03/15/2026 02:30:00 PM"),
            QDateTime(QDate(2026, 3, 15), QTime(9, 0)), QStringLiteral("03/16/2026 12:00:00 AM"),
            QStringLiteral("03/14/2026 10:15:00 AM"), QStringLiteral("ACUTE APPENDICITIS"), procedures,
            QStringLiteral("DR. SANTOS     15,000"), QStringLiteral("O'BRIEN'S WATCHER"), status,
            QStringLiteral("DELA CRUZ, JUAN S"), QStringLiteral("I")};
}

RecordSet order() { return db().call(QStringLiteral("STATION..Nurse_CheckDcrNotice"), {kId}); }

int waitingNotices()
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORDischargeNotice WHERE IdNum = ? AND ClearedDate IS NULL"),
                       {kId})
        .toInt();
}

} // namespace

class TestOrderProcedures : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Each test and each data row starts with one admission and no order, so the counts below
        // can be compared with exact numbers.
        testdb::fresh();
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID) VALUES (?, ?, ?, ?)"),
                     {kId, QStringLiteral("000101"), QDateTime(QDate(2026, 3, 10), QTime(8, 0)), QStringLiteral("301")});
    }

    // Thirteen or fifteen values store the same order; the status decides
    // whether the operating room gets a notice, and a repeated final send
    // does not give a second one.
    void send_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("caseRate");
        QTest::addColumn<QString>("procedures");
        QTest::addColumn<bool>("withOperation");
        QTest::newRow("final, plain, with operation") << "F" << false << "APPENDECTOMY" << true;
        QTest::newRow("final, case rate, NONE") << "F" << true << "NONE" << false;
        QTest::newRow("saved, plain, no operation") << "S" << false << "" << false;
        QTest::newRow("saved, case rate") << "S" << true << "LAPAROTOMY" << true;
    }
    void send()
    {
        QFETCH(QString, status);
        QFETCH(bool, caseRate);
        QFETCH(QString, procedures);
        QFETCH(bool, withOperation);
        QVariantList values = orderValues(status, procedures);
        // The Null takes position 13 and the 1 is the notice option, read back below as
        // NoticeOption; the plain order is expected to read 0.
        if (caseRate)
            values << QVariant() << 1;
        db().call(QStringLiteral("STATION..Nurse_SendDcrNotice"), values);
        // The second, identical call meets the stored order and has to update it: one record and,
        // for "F", one waiting notice are still expected.
        db().call(QStringLiteral("STATION..Nurse_SendDcrNotice"), values);

        RecordSet rs = order();
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.Fields(QStringLiteral("RecordStatus")).toString(), status);
        QCOMPARE(rs.Fields(QStringLiteral("OrderedDate")).toDateTime(), QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
        QCOMPARE(rs.Fields(QStringLiteral("BillUpTo")).toDateTime(), QDateTime(QDate(2026, 3, 16), QTime(0, 0)));
        // Each row sends the same operation time, 10:15 AM on March 14, but it is kept only when a
        // procedure is named: with "NONE" or an empty text OperationDate stays Null.
        QCOMPARE(rs.Fields(QStringLiteral("OperationDate")).isNull(), !withOperation);
        if (withOperation)
            QCOMPARE(rs.Fields(QStringLiteral("OperationDate")).toDateTime(), QDateTime(QDate(2026, 3, 14), QTime(10, 15)));
        QCOMPARE(rs.Fields(QStringLiteral("Remarks")).toString(), QStringLiteral("O'BRIEN'S WATCHER"));
        QCOMPARE(rs.Fields(QStringLiteral("MedicalFees")).toString(), QStringLiteral("DR. SANTOS     15,000"));
        // A saved order, "S", has no notice date yet; "F" sets it.
        QCOMPARE(rs.Fields(QStringLiteral("Noticedate")).isNull(), status != QLatin1String("F"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT NoticeOption FROM STATION..tbNurseDischargeNotice WHERE IdNum = ?"), {kId}).toInt(),
                 caseRate ? 1 : 0);
        QCOMPARE(waitingNotices(), status == QLatin1String("F") ? 1 : 0);
    }

    // Two workstations send the first order of one admission at the same
    // moment: the second waits for the first and then updates its order, so
    // the admission keeps one order and the operating room one notice.
    void firstSendsAtOnceMakeOneOrder()
    {
        const QString send = QStringLiteral("STATION..Nurse_SendDcrNotice");
        QVariantList first = orderValues(QStringLiteral("F"), QStringLiteral("APPENDECTOMY"));
        QVariantList second = first;
        // The second order differs only in sender and remarks, so those two columns tell whose
        // write stood last.
        second[1] = QStringLiteral("NURSE2");
        second[9] = QStringLiteral("SECOND REMARKS");

        // Keeps the first order uncommitted, so the locks it holds last until the commit below.
        Transaction t;
        db().call(send, first);
        std::atomic<bool> done{false};
        QString failure;
        std::thread other([&] {
            try {
                // A connection of its own stands for the second workstation; a call on the first
                // connection would run inside the open transaction and not wait for it.
                Connection c(QStringLiteral("second_station"));
                c.connect(testdb::spec());
                c.call(send, second);
                c.close();
            } catch (const std::exception& e) {
                // An exception leaving the thread function would end the program, so it is kept as
                // text. The main thread reads failure only after the join, when the other thread
                // no longer writes it.
                failure = QString::fromUtf8(e.what());
            }
            done = true;
        });
        // Gives the second send up to 30 times 50 ms, 1.5 seconds, and stops early if it finishes;
        // if it is still running then, it counts as waiting.
        for (int i = 0; i < 30 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Must be read before the commit, which lets the second send go on.
        const bool waited = !done;
        // Whatever happens here, the other workstation must be let go
        // before the test may end.
        try {
            t.commit();
        } catch (...) {
            // A failed commit can leave the transaction open with its locks, and the join would
            // then wait for a thread that waits for them. The join cannot be skipped: destroying a
            // joinable std::thread ends the program.
            if (db().transactionDepth() > 0)
                db().RollbackAfterFailure();
            other.join();
            throw;
        }
        // Joined before the checks, since a failed QVERIFY returns at once and would destroy a
        // thread not yet joined.
        other.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(waited, "the second send did not wait for the first");
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDischargeNotice WHERE IdNum = ?"), {kId}).toInt(), 1);
        RecordSet rs = order();
        QCOMPARE(rs.Fields(QStringLiteral("Remarks")).toString(), QStringLiteral("SECOND REMARKS"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT NoticeBy FROM STATION..tbNurseDischargeNotice WHERE IdNum = ?"), {kId}).toString(),
                 QStringLiteral("NURSE2"));
        QCOMPARE(waitingNotices(), 1);
    }

    // What the procedures refuse, leaving the order as it was.
    void refused_data()
    {
        QTest::addColumn<QString>("before"); // status already stored, "" for none
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("status");
        QTest::newRow("processed by Billing") << "P" << kId << "F";
        QTest::newRow("forwarded to Billing") << "Y" << kId << "S";
        QTest::newRow("unknown status") << "" << kId << "X";
        QTest::newRow("no admission number") << ""
                                             << "  "
                                             << "F";
    }
    void refused()
    {
        QFETCH(QString, before);
        QFETCH(QString, idNum);
        QFETCH(QString, status);
        // With an empty "before" no order is stored, so Eof is expected after the refusal;
        // otherwise the old status must still stand.
        if (!before.isEmpty())
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, RecordStatus) VALUES (?, ?)"),
                         {kId, before});
        QVariantList values = orderValues(status, QStringLiteral("X"));
        values[0] = idNum;
        QVERIFY_THROWS_EXCEPTION(DbError, db().call(QStringLiteral("STATION..Nurse_SendDcrNotice"), values));
        RecordSet rs = order();
        QCOMPARE(rs.Eof(), before.isEmpty());
        if (!rs.Eof())
            QCOMPARE(rs.Fields(QStringLiteral("RecordStatus")).toString(), before);
        QCOMPARE(waitingNotices(), 0);
    }

    // Revoking: "R" with who and why, the waiting notice and the
    // departments' clearances gone; a new final send gives a new notice.
    void revoke()
    {
        db().call(QStringLiteral("STATION..Nurse_SendDcrNotice"), orderValues(QStringLiteral("F"), QString()));
        // A clearance to lose: without this row the count of 0 below would hold even if the revoke
        // deleted nothing.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseClearedDepartment (IdNum, DeptCode, ClearDate) VALUES (?, 'LB', GETDATE())"),
                     {kId});
        db().call(QStringLiteral("BILLING..sp_Billing_RevokeHBPS"), {QStringLiteral(" 0004501 "), QStringLiteral("SUP1"), QStringLiteral("WRONG PATIENT")});
        QCOMPARE(order().Fields(QStringLiteral("RecordStatus")).toString(), QStringLiteral("R"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT RevokeReason FROM STATION..tbNurseDischargeNotice WHERE IdNum = ?"), {kId}).toString(),
                 QStringLiteral("WRONG PATIENT"));
        QCOMPARE(waitingNotices(), 0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseClearedDepartment WHERE IdNum = ?"), {kId}).toInt(), 0);

        // "R" does not block a new send, unlike "P" and "Y" in refused_data; the revoked order
        // goes back to "F".
        db().call(QStringLiteral("STATION..Nurse_SendDcrNotice"), orderValues(QStringLiteral("F"), QString()));
        QCOMPARE(order().Fields(QStringLiteral("RecordStatus")).toString(), QStringLiteral("F"));
        QCOMPARE(waitingNotices(), 1);
    }

    void revokeWithoutOrder()
    {
        // init stores the admission but no order, so there is nothing to revoke, and the procedure
        // must raise an error and not pass quietly.
        QVERIFY_THROWS_EXCEPTION(DbError, db().call(QStringLiteral("BILLING..sp_Billing_RevokeHBPS"), {kId, QStringLiteral("SUP1"), QString()}));
    }
};

QTEST_MAIN(TestOrderProcedures)
#include "test_orderprocedures.moc"
