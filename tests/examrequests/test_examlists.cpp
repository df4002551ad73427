// The departmental examination lists driven over the real chart: each
// department's tick puts one priced row with its remarks into the order
// cart; the refusals untick without touching the cart; unticking, the
// chart's delete and a cancelled remarks dialog keep list and cart in step;
// and the price look-up's special-rate and international paths.
#include "orders/orders_fixture.h"

#include "examrequests/frmExamLists.h"
#include "platform/ui/flexgrid.h"
#include "shared/clsSettings.h"
#include "support/testdb.h"

#include <QtTest>

using namespace ordersfixture;

namespace {

// One examination of each department, code <dept>01, class C priced
// 1000 + the department's number, special rate (class F) 500.
const struct {
    const char* dept;
    const char* table;
    const char* key;
    // Goes into RateC. The cart shows it with a leading blank, so 1001 is expected there as "
    // 1001".
    int price;
} kCatalogues[] = {
    {"CT", "BUILD_FILE..tbCoCTExam", "CTExamID", 1001},
    {"HS", "BUILD_FILE..tbCoHSExam", "HSExamID", 1002},
    {"NU", "BUILD_FILE..tbCoNucExam", "NucExamID", 1003},
    {"PT", "BUILD_FILE..tbCoPTExam", "PTExamID", 1004},
    {"PA", "BUILD_FILE..tbCoRtsExam", "RtsExamID", 1005},
};

// Must run after the session's setUp and before its open, as init does, so that the rows exist
// when the chart and its lists are loaded.
void catalogues()
{
    for (const auto& c : kCatalogues) {
        const QString dept = QString::fromLatin1(c.dept);
        // Two rows for each department: <dept>01 is active and <dept>99 has status I, so a list
        // that shows one entry has left the retired one out. The values are bound in the order
        // code, description, RateC, Unrestricted, retired code. CT01 alone gets Unrestricted '0',
        // for the cash basis refusal; the other departments get '1'.
        db().execute(QStringLiteral("INSERT INTO %1 (%2, Description, Status, RateC, RateF, Unrestricted) VALUES (?, ?, 'A', ?, 500, ?), "
                                    "(?, 'RETIRED EXAM', 'I', 1, 1, '1')")
                         .arg(QLatin1String(c.table), QLatin1String(c.key)),
                     {dept + QStringLiteral("01"), QStringLiteral("FIRST ") + dept + QStringLiteral(" EXAM"), c.price,
                      dept == QLatin1String("CT") ? QStringLiteral("0") : QStringLiteral("1"), dept + QStringLiteral("99")});
    }
    // Audiometry and neurology are other-revenue sections.
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, RateC, RateF) VALUES "
                                "('AU01', 'FIRST AU EXAM', 'AU', 1006, 500), ('NE01', 'FIRST NE EXAM', 'NE', 1007, 500)"));
    // PT, HS, NU, PA, AU and NE are entered here as other departments of the station, before the
    // chart opens.
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseOtherDepartments (RevenueID, ItemName) VALUES ('PT', 'PHYSICAL THERAPY'), "
                                "('HS', 'HEART STATION'), ('NU', 'NUCLEAR MEDICINE'), ('PA', 'PULMONARY'), ('AU', 'AUDIOMETRY'), "
                                "('NE', 'NEUROLOGY')"));
}

QListWidgetItem* entry(frmExamList& dialog, const QString& code) { return examItem(dialog.List, code); }

} // namespace

// Each test changes the check state of a list entry and then reads the chart's order cart, which
// the dialogs share. The change runs the whole chain before it returns: refusals, remarks dialog,
// price, cart line. That is why the expected messages and dialogs are scripted in a MessageScript
// beforehand, in the order they come up, and verifyDone follows the tick. Settings, client code
// and remarks are globals, so a test sets or clears those it depends on, and init builds a new
// session for each data row.
class TestExamLists : public QObject {
    Q_OBJECT

    ChartSession m_session;

    pgChartOrders& orders() { return *m_session.chart->Orders; }
    FlexGrid& cart() { return *orders().mshflexOrders; }

    // Ticks the examination, answering its remarks.
    void tick(MessageScript& ms, frmExamList& dialog, const QString& code, const QString& remarks)
    {
        // Scripted before the tick, because setCheckState opens the remarks dialog and returns
        // only once it has been answered.
        expectRemarks(ms, remarks);
        QListWidgetItem* item = entry(dialog, code);
        // A code that is not listed ends the helper here with its name in the failure, before the
        // null item is used.
        QVERIFY2(item, qPrintable(code));
        item->setCheckState(Qt::Checked);
    }

private slots:
    void init()
    {
        m_session.setUp();
        catalogues();
        m_session.open();
    }
    void cleanup()
    {
        // A global that outlives the session. Cleared here, it is reset after a failed test too,
        // and a client set by one data row does not reach the next.
        gHospitalCode.clear();
        m_session.tearDown();
    }

    void tickPutsThePricedRowInTheCart_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("stat");
        QTest::newRow("CT") << "CT"
                            << "lstListCT"
                            << " 1001"
                            << "N";
        QTest::newRow("heart station") << "HS"
                                       << "lstListHS"
                                       << " 1002"
                                       << "N";
        QTest::newRow("nuclear") << "NU"
                                 << "lstListNuclear"
                                 << " 1003"
                                 << "N";
        QTest::newRow("physical therapy") << "PT"
                                          << "lstListPT"
                                          << " 1004"
                                          << "N";
        QTest::newRow("pulmonary") << "PA"
                                   << "lstListRTS"
                                   << " 1005"
                                   << "N";
        // AU01 has a RateC of 1006 in the catalogue, yet its line is expected with AMOUNT and STAT
        // both empty. Neurology, stored in the same table, does get its price.
        QTest::newRow("audiometry: no price, no STAT") << "AU"
                                                       << "lstListAudio"
                                                       << ""
                                                       << "";
        QTest::newRow("neurology") << "NE"
                                   << "lstListNeuro"
                                   << " 1007"
                                   << "N";
    }

    void tickPutsThePricedRowInTheCart()
    {
        QFETCH(QString, dept);
        QFETCH(QString, listName);
        QFETCH(QString, amount);
        QFETCH(QString, stat);
        frmExamList& dialog = *ExamList_OfDept(dept);
        // Only active examinations are listed.
        QCOMPARE(dialog.List->count(), 1);
        QCOMPARE(dialog.List->objectName(), listName);
        // The cart line carries these two globals in its requesting doctor and on-call columns.
        // They are emptied first so that the checks on those columns do not depend on an earlier
        // answer.
        gRemarkReqDoctor.clear();
        gRemarkOnCall.clear();

        MessageScript ms;
        tick(ms, dialog, dept + QStringLiteral("01"), QStringLiteral("BRING OLD FILMS"));
        ms.verifyDone();
        const QString text = entry(dialog, dept + QStringLiteral("01"))->text();
        // The heading row and one line.
        QCOMPARE(cart().Rows(), 2);
        QCOMPARE(cart().TextMatrix(1, cart::Dept), dept);
        QCOMPARE(cart().TextMatrix(1, cart::Code), dept + QStringLiteral("01"));
        // The catalogue's capitals are changed on the way: FIRST CT EXAM becomes First ct exam.
        QCOMPARE(cart().TextMatrix(1, cart::Description), QStringLiteral("First ") + dept.toLower() + QStringLiteral(" exam"));
        QCOMPARE(cart().TextMatrix(1, cart::Qty), QStringLiteral("1"));
        QCOMPARE(cart().TextMatrix(1, cart::Amount), amount);
        QCOMPARE(cart().TextMatrix(1, cart::Stat), stat);
        QCOMPARE(cart().TextMatrix(1, cart::Remarks), QStringLiteral("BRING OLD FILMS"));
        QCOMPARE(cart().TextMatrix(1, cart::List), listName);
        // STRING holds the list entry's full text and INDEX its position, 0 here because the list
        // has a single entry. With LIST they tie the line to the entry it came from.
        QCOMPARE(cart().TextMatrix(1, cart::String), text);
        QCOMPARE(cart().TextMatrix(1, cart::Index), QStringLiteral("0"));
        QCOMPARE(cart().TextMatrix(1, cart::Specimen), QStringLiteral("0"));
        QCOMPARE(cart().TextMatrix(1, cart::AMPickUp), QStringLiteral("0"));
        QVERIFY(cart().TextMatrix(1, cart::ReqDoctor).isEmpty());
        QVERIFY(cart().TextMatrix(1, cart::OnCall).isEmpty());

        // The same entry ticked again (its row is in the cart) adds nothing
        // and asks nothing.
        QListWidgetItem* item = entry(dialog, dept + QStringLiteral("01"));
        // No answer is scripted for this step: taking a line out opens no dialog.
        item->setCheckState(Qt::Unchecked);
        QVERIFY(Cart_IsEmpty(cart()));
        QCOMPARE(cart().Rows(), 2); // the only row is blanked, not removed
    }

    // The chart's list of other departments opens the department's dialog
    // and takes its own tick off again when it closes.
    void chartOpensTheDialog()
    {
        QListWidgetItem* ct = nullptr;
        for (int i = 0; i < orders().lstListOthers->count(); ++i)
            if (orders().lstListOthers->item(i)->text().endsWith(QLatin1String("CT")))
                ct = orders().lstListOthers->item(i);
        QVERIFY(ct);
        MessageScript ms;
        QString title, deptEntry;
        ms.expectModal(QStringLiteral("frmCTfile"), [&](QDialog* dlg) -> int {
            title = dlg->windowTitle();
            deptEntry = form<frmCTfile>().DeptEntry();
            // The dialog is left through its own Exit button, so the form's closing code runs.
            // Title and department entry are read before that, while it is still open.
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdCTExit")), Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        ct->setCheckState(Qt::Checked);
        ms.verifyDone();
        QCOMPARE(title, QStringLiteral("CT Scan Examinations"));
        QCOMPARE(deptEntry, ct->text());
        // The tick above returned only after the dialog had closed, so the chart has already taken
        // it off by now.
        QCOMPARE(ct->checkState(), Qt::Unchecked);
        QVERIFY(form<frmCTfile>().isLoaded()); // closing only hides it
    }

    void refusalsUntickAndKeepTheCart_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("answer");
        // The request date is a fixed day in the past, so a pending request refuses the
        // examination whatever today's date is.
        QTest::newRow("pending") << ""
                                 << "INSERT INTO STATION..tbNurseCommunicationFile (IDNum, ItemID, RevenueID, RequestDate) "
                                    "VALUES ('A1', 'CT01', 'CT', '2024-03-02 10:00:00')"
                                 << "The same exam had been requested at" << int(vbOK);
        // GETDATE() keeps the processing on the day the test runs, which this question depends on.
        // Answering No refuses the examination; processedTodayRepeatedGoesOn covers Yes.
        QTest::newRow("processed today, not repeated")
            << ""
            << "INSERT INTO STATION..tbNurseLogBook (IDNum, ItemID, RevenueID, RecordStatus, ProcessDate) VALUES ('A1', 'CT01', 'CT', 'X', GETDATE())"
            << "This Request has been PROCCESSED TODAY AT" << int(vbNo);
        // Needs the client code as well as OkeyCT = 0, which is why the client is a column of its
        // own.
        QTest::newRow("cash basis, restricted CT") << "ZUB"
                                                   << "UPDATE PATIENT_DATA..tbPatient2 SET OkeyCT = 0"
                                                   << "Item/Exam is restricted for Cash Basis Patients! " << int(vbOK);
    }

    void refusalsUntickAndKeepTheCart()
    {
        QFETCH(QString, client);
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(int, answer);
        db().execute(setup);
        gHospitalCode = client;
        QString idNum = QStringLiteral("A1");
        // Comes after the setup statement and the client code, so that the admission is validated
        // with both in place.
        m_session.search->ValidateAdmission(idNum);
        frmExamList& dialog = form<frmCTfile>();
        MessageScript ms;
        // The one thing scripted. No remarks dialog is expected, since a refusal ends the tick
        // before remarks are asked for.
        ms.expectContaining(message, answer);
        entry(dialog, QStringLiteral("CT01"))->setCheckState(Qt::Checked);
        ms.verifyDone();
        QCOMPARE(entry(dialog, QStringLiteral("CT01"))->checkState(), Qt::Unchecked);
        QVERIFY(Cart_IsEmpty(cart()));
    }

    void processedTodayRepeatedGoesOn()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, ItemID, RevenueID, RecordStatus, ProcessDate) "
                                    "VALUES ('A1', 'PT01', 'PT', 'X', GETDATE())"));
        MessageScript ms;
        // Scripted ahead of the remarks that tick adds, because the question comes first and Yes
        // leads on to the remarks dialog.
        ms.expectContaining(QStringLiteral("PROCCESSED TODAY"), vbYes);
        tick(ms, form<frmPTFile>(), QStringLiteral("PT01"), QString());
        ms.verifyDone();
        QCOMPARE(cart().TextMatrix(1, cart::Code), QStringLiteral("PT01"));
    }

    // Escape in the remarks dialog: no row, the entry stays ticked, and the
    // cancel does not reach the next examination.
    void cancelledRemarksAddNothing()
    {
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmRemarks"), [](QDialog*) {
            // The key goes to the remarks box, where the user's cursor would be, so the cancel
            // takes the form's own path.
            QTest::keyClick(form<frmRemarks>().txtRemarks, Qt::Key_Escape);
            return int(QDialog::Rejected);
        });
        entry(form<frmHeart>(), QStringLiteral("HS01"))->setCheckState(Qt::Checked);
        ms.verifyDone();
        QVERIFY(Cart_IsEmpty(cart()));
        QCOMPARE(entry(form<frmHeart>(), QStringLiteral("HS01"))->checkState(), Qt::Checked);
        // The cancel flag is global. If it stayed set, the NU01 tick below would be taken for a
        // cancelled one and add no line.
        QVERIFY(!gRemarkCancel);
        // Unticking an entry without a row changes nothing.
        entry(form<frmHeart>(), QStringLiteral("HS01"))->setCheckState(Qt::Unchecked);
        QVERIFY(Cart_IsEmpty(cart()));
        tick(ms, form<frmNuclear>(), QStringLiteral("NU01"), QString());
        ms.verifyDone();
        QCOMPARE(cart().TextMatrix(1, cart::Code), QStringLiteral("NU01"));
    }

    // Rows of two dialogs; the chart's delete of the first gives its tick back.
    void chartDeleteUnticksTheDialogEntry()
    {
        MessageScript ms;
        tick(ms, form<frmCTfile>(), QStringLiteral("CT01"), QString());
        tick(ms, form<frmRTfile>(), QStringLiteral("PA01"), QString());
        ms.verifyDone();
        QCOMPARE(cart().Rows(), 3);
        // The delete button works on the grid's current row, so the CT line is selected first.
        // PA01 then moves up from row 2 to row 1; a line is removed outright here because another
        // one remains.
        cart().setRow(1);
        QTest::mouseClick(orders().cmdDelete, Qt::LeftButton);
        QCOMPARE(cart().Rows(), 2);
        QCOMPARE(cart().TextMatrix(1, cart::Code), QStringLiteral("PA01"));
        QCOMPARE(entry(form<frmCTfile>(), QStringLiteral("CT01"))->checkState(), Qt::Unchecked);
        QCOMPARE(entry(form<frmRTfile>(), QStringLiteral("PA01"))->checkState(), Qt::Checked);
    }

    void price_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<int>("isSpecial");
        QTest::addColumn<bool>("international");
        QTest::addColumn<QString>("rate"); // the station's rate for the room class, when not the catalogue's own
        QTest::addColumn<QString>("amount");
        // Rate F, 500, replaces CT01's class C price of 1001.
        QTest::newRow("special patient: catalogue rate F") << "CT" << 1 << false << ""
                                                           << " 500";
        QTest::newRow("special 9 as well") << "HS" << 9 << false << ""
                                           << " 500";
        // NE01 also has a rate F of 500, but the class C price of 1007 is expected even for a
        // special patient.
        QTest::newRow("neurology ignores the special rate") << "NE" << 1 << false << ""
                                                            << " 1007";
        QTest::newRow("cents kept") << "PT" << 0 << false << "220.5"
                                    << " 220.5";
        // 350 times 1.1 is 385. This path gives the amount without the leading blank the other
        // prices have.
        QTest::newRow("international: times 1.1, no blank") << "PT" << 0 << true << "350"
                                                            << "385";
        // 123.45 times 1.1 is 135.795, and the third decimal has to survive.
        QTest::newRow("international: nothing rounded away") << "PT" << 0 << true << "123.45"
                                                             << "135.795";
    }

    void price()
    {
        QFETCH(QString, dept);
        QFETCH(int, isSpecial);
        QFETCH(bool, international);
        QFETCH(QString, rate);
        QFETCH(QString, amount);
        // Changes PT01 only, so a data row that gives a rate must be for PT.
        if (!rate.isEmpty())
            db().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoPTExam SET RateC = ? WHERE PTExamID = 'PT01'"), {rate.toDouble()});
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET isSpecial = ?, isInternational = ? WHERE IDNum = 'A1'"),
                     {isSpecial, international ? QStringLiteral("Y") : QStringLiteral("N")});
        // Switched on for each data row, the non-international ones too: 220.5 stays 220.5 there,
        // so the setting alone does not raise a price. LoadParameters must follow the insert, as
        // the session was opened in init before this row existed.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORAllowInternationalRate', '1')"));
        gSettings->LoadParameters();
        MessageScript ms;
        tick(ms, *ExamList_OfDept(dept), dept + QStringLiteral("01"), QString());
        ms.verifyDone();
        QCOMPARE(cart().TextMatrix(1, cart::Amount), amount);
    }
};

QTEST_MAIN(TestExamLists)
#include "test_examlists.moc"
