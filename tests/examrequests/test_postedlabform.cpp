// The laboratory request form of a charge slip printed again from the
// examinations posted under it: the chart's posted-examinations reprint
// (straight to the printer) and the request-form printing window (shown in
// the viewer). Both rebuild the logged-in user's form rows from one slip.
#include "orders/orders_fixture.h"

#include "unopened/frmPrintRequestForm.h"
#include "examrequests/frmReprintLabFormTAVO.h"
#include "shared/frmReportViewer.h"
#include "shared/modReports.h"
#include "support/directprint.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QFile>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QtTest>

using namespace ordersfixture;

namespace {

const QDateTime kCharged(QDate(2024, 2, 3), QTime(13, 5, 9));
// The form row a test leaves beforehand, as formRows() shows it.
const QString kOld = QStringLiteral("OLD") + QString(7, QLatin1Char(' '));

// Two slips posted for A1 at this station (LB1: two examinations of two
// sections, the first marked STAT with a blank after the flag; LB2: one
// routine examination), and what must not be listed: a revoked line of
// LB1, a request not charged yet, another station's slip, an X-ray slip.
void posted()
{
    struct Row {
        const char* request;
        const char* id;
        const char* item;
        const char* revenue;
        const char* station;
        const char* slip;
        const char* stat;
        const char* section;
        const char* specimen;
        const char* status;
    };
    const Row rows[] = {
        {"R1", "A1", "101", "LB", "OR", "LB1", "Y", "HE", "S1", "X"},
        {"R2", "A1", "102", "LB", "OR", "LB1", "N", "CH", "", "X"},
        {"R3", "A1", "LB0105", "LB", "OR", "LB2", "N", "CHEM", "", "X"},
        {"R4", "A1", "104", "LB", "OR", "LB1", "N", "CH", "", "R"},
        {"R5", "A1", "103", "LB", "OR", "", "N", "CH", "", ""},
        {"R6", "A1", "102", "LB", "ER", "LB9", "N", "CH", "", "X"},
        {"R7", "A1", "201", "XR", "OR", "XR1", "N", "", "", "X"},
    };
    for (const Row& r : rows) {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, ItemID, RevenueID, StationID, "
                                    "ReferenceNum, Stat, SectionID, SpecimenID, RecordStatus, UserID, RequestDate, TransplantID, DialysisID) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'NURSE01', ?, '1', '2')"),
                     {QString::fromLatin1(r.request), QString::fromLatin1(r.id), QString::fromLatin1(r.item), QString::fromLatin1(r.revenue),
                      QString::fromLatin1(r.station), QString::fromLatin1(r.slip), QString::fromLatin1(r.stat), QString::fromLatin1(r.section),
                      QString::fromLatin1(r.specimen), QString::fromLatin1(r.status), kCharged.addDays(-1)});
        if (*r.slip)
            db().execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID) "
                                        "VALUES (?, ?, ?, ?, 1, 100, ?, 'LAB01')"),
                         {QString::fromLatin1(r.id), QString::fromLatin1(r.slip), QString::fromLatin1(r.revenue), QString::fromLatin1(r.item),
                          kCharged});
    }
}

QStringList formRows(const QString& user)
{
    QStringList out;
    RecordSet rs = db().open(QStringLiteral("SELECT ExamID, SectionID, Stat, EncodedBy, AccountNum, DoctorID, RequestNum, RequestDate "
                                            "FROM LABORATORY..tbLabRequestForm WHERE UserID = ? ORDER BY LineID"),
                             {user});
    for (; !rs.Eof(); rs.MoveNext())
        out << QStringList{rs.Fields("ExamID").toString(), rs.Fields("SectionID").toString(), rs.Fields("Stat").toString(),
                           rs.Fields("EncodedBy").toString(), rs.Fields("AccountNum").toString(), rs.Fields("DoctorID").toString(),
                           rs.Fields("RequestNum").toString(),
                           rs.Fields("RequestDate").toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}
                   .join(QLatin1Char(' '));
    return out;
}

void clickRow(FlexGrid& g, int row)
{
    g.scrollTo(g.cellIndex(row, 1));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.cellRect(row, 1).center());
}

frmReprintLabFormTAVO& reprint() { return form<frmReprintLabFormTAVO>(); }

} // namespace

class TestPostedLabForm : public QObject {
    Q_OBJECT

    ChartSession m_session;

    // The chart of the client that offers the reprint, and its button.
    void pressChartReprint(MessageScript& ms, std::function<void()> driver)
    {
        ms.expectModal(QStringLiteral("frmReprintLabFormTAVO"), [driver](QDialog*) -> int {
            driver();
            return int(QDialog::Rejected);
        });
        QPushButton* b = m_session.chart->cmdNextPatient(8);
        QVERIFY(!b->isHidden());
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void init()
    {
        m_session.setUp();
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET clientname = 'TAVO'"));
        gStationID = QStringLiteral("OR");
        posted();
    }
    void cleanup() { m_session.tearDown(); }

    void reprintsTheChosenChargeSlip()
    {
        m_session.open();
        MessageScript ms;
        QStringList lines;
        bool enabled = false;
        int currentAfterLoad = -1, currentAfterPrint = -1;
        QString first, second;
        pressChartReprint(ms, [&] {
            FlexGrid& g = *reprint().mshflexLabList;
            enabled = g.isEnabled();
            currentAfterLoad = g.Row();
            for (int r = 1; r < g.Rows(); ++r)
                lines << QStringList{g.TextMatrix(r, 1), g.TextMatrix(r, 3), g.TextMatrix(r, 4), g.TextMatrix(r, 5), g.TextMatrix(r, 11)}
                             .join(QLatin1Char(' '));
            clickRow(g, 3);
            expectDirectPrint(ms);
            QTest::mouseClick(reprint().cmdOption[0], Qt::LeftButton);
            first = reprint().PrintedForm() ? reprint().PrintedForm()->toText() : QString();
            clickRow(g, 2); // the second examination of LB1: the whole slip prints
            expectDirectPrint(ms);
            QTest::mouseClick(reprint().cmdOption[0], Qt::LeftButton);
            second = reprint().PrintedForm() ? reprint().PrintedForm()->toText() : QString();
            currentAfterPrint = g.Row();
            QVERIFY(reprint().isLoaded()); // the window stays for the next slip
            QTest::mouseClick(reprint().cmdOption[1], Qt::LeftButton);
        });
        ms.verifyDone();
        removePrintedFiles(ms);
        QVERIFY(!reprint().isLoaded());

        QVERIFY(enabled);
        QCOMPARE(currentAfterLoad, 1);
        QCOMPARE(currentAfterPrint, 2);
        QCOMPARE(lines, (QStringList{"101 LB1 02/03/2024 01:05:09 PM HE LAB01", "102 LB1 02/03/2024 01:05:09 PM CH LAB01", "LB0105 LB2 02/03/2024 01:05:09 PM CHEM LAB01"}));

        QVERIFY2(first.contains(QLatin1String("URIC ACID")), qPrintable(first));
        QVERIFY(first.contains(QLatin1String("REPRINT - ROUTINE")));
        QVERIFY(first.contains(QLatin1String("Charge Slip: LB2")));

        // The slip's first examination decides the priority of every row and
        // of the form, its blank notwithstanding; the last one's section heads it.
        QCOMPARE(formRows(QStringLiteral("NURSE01")),
                 (QStringList{"101 HE Y LAB01 H1 D1 R1 2024-02-03 13:05:09", "102 CH Y LAB01 H1 D1 R2 2024-02-03 13:05:09"}));
        QVERIFY2(second.contains(QLatin1String("REPRINT - STAT")), qPrintable(second));
        QVERIFY(second.contains(QLatin1String("COMPLETE BLOOD COUNT")));
        QVERIFY(second.contains(QLatin1String("SODIUM")));
        QVERIFY(!second.contains(QLatin1String("URIC ACID")));
        QVERIFY(!second.contains(QLatin1String("INACTIVE EXAM"))); // revoked
        QVERIFY(second.contains(QLatin1String("Charge Slip: LB1")));
        QVERIFY2(second.contains(QLatin1String("Section: CH")), qPrintable(second));
        QVERIFY(second.contains(QLatin1String("Transplant: Transplant")));
        QVERIFY(second.contains(QLatin1String("Dialysis: Post-Dialysis")));
        QVERIFY(second.contains(QLatin1String("Patient: SANTOS, ANA")));
        QVERIFY(second.contains(QLatin1String("Sex: F")));
        QVERIFY(second.contains(QLatin1String("In-Patient")));
        QVERIFY(second.contains(QLatin1String("VILLA")));
        QVERIFY(second.contains(QLatin1String("02/03/2024 01:05 PM")));
    }

    // A visit with nothing posted: the list is one empty, disabled row, and
    // "Reprint" leaves the user's earlier form as it was, silently.
    void nothingPosted()
    {
        db().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabRequestForm (ExamID, UserID) VALUES ('OLD', 'NURSE01')"));
        m_session.open(QStringLiteral("V1B"));
        MessageScript ms;
        bool enabled = true;
        int rows = 0;
        pressChartReprint(ms, [&] {
            enabled = reprint().mshflexLabList->isEnabled();
            rows = reprint().mshflexLabList->Rows();
            QTest::mouseClick(reprint().cmdOption[0], Qt::LeftButton);
            QVERIFY(reprint().isLoaded());
            QTest::mouseClick(reprint().cmdOption[1], Qt::LeftButton);
        });
        ms.verifyDone();
        QVERIFY(!enabled);
        QCOMPARE(rows, 2);
        QCOMPARE(formRows(QStringLiteral("NURSE01")).size(), 1);
        QVERIFY(!reprint().PrintedForm());
    }

    // A slip that cannot be read says so, closes the window and leaves the
    // user's earlier form rows whole.
    void failedRebuildKeepsTheEarlierForm()
    {
        db().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabRequestForm (ExamID, UserID) VALUES ('OLD', 'NURSE01')"));
        m_session.open();
        MessageScript ms;
        pressChartReprint(ms, [&] {
            testdb::dropTable(QStringLiteral("BILLING..tbBillDailyBill"));
            ms.expectContaining(QStringLiteral("Please notify your IT department."), vbOK).withTitle(QStringLiteral("Notification"));
            QTest::mouseClick(reprint().cmdOption[0], Qt::LeftButton);
            QVERIFY(!reprint().isLoaded());
        });
        ms.verifyDone();
        testdb::restoreSchema();
        QCOMPARE(formRows(QStringLiteral("NURSE01")).size(), 1);
    }

    // A form row the laboratory refuses part way through the slip: the
    // failure is reported and the user's earlier form stays whole.
    void refusedRowKeepsTheEarlierForm()
    {
        SKIP_UNLESS_SQLITE();
        db().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabRequestForm (ExamID, UserID) VALUES ('OLD', 'NURSE01')"));
        m_session.open();
        testdb::owner().execute(QStringLiteral("CREATE TRIGGER refuse_sodium BEFORE INSERT ON LABORATORY..tbLabRequestForm "
                                               "WHEN NEW.ExamID = '102' BEGIN SELECT RAISE(ABORT, 'form row refused'); END"));
        const auto dropTrigger = qScopeGuard([] { testdb::owner().execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_sodium")); });
        gPrintRequestNum = QStringLiteral("LB1");
        MessageScript ms;
        ms.expectContaining(QStringLiteral("form row refused"), vbOK);
        frmPrintRequestForm& w = form<frmPrintRequestForm>();
        w.Show();
        QTest::mouseClick(w.cmdOption[1], Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(formRows(QStringLiteral("NURSE01")), QStringList{kOld});
        QVERIFY(frmReportViewer::openViewers().isEmpty());
    }

    // The printing window's REPRINT: the form of the chart's last charge
    // slip in the viewer, or nothing for a slip without posted examinations;
    // the window closes either way. OK closes it without printing.
    void printingWindow_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("slip");
        QTest::addColumn<QStringList>("rows"); // the user's form rows afterwards
        QTest::addColumn<QStringList>("shown"); // what the viewer's form says ({} no viewer)
        QTest::newRow("reprint a slip of two sections")
            << 1 << " LB1 " << QStringList{"101 HE Y LAB01 H1 D1 R1 2024-02-03 13:05:09", "102 CH Y LAB01 H1 D1 R2 2024-02-03 13:05:09"}
            << QStringList{"COMPLETE BLOOD COUNT", "SODIUM", "Reference No.: LB1", "Section: CH", "STAT", "Sex: F"};
        QTest::newRow("reprint a routine slip") << 1 << "LB2" << QStringList{"LB0105 CHEM N LAB01 H1 D1 R3 2024-02-03 13:05:09"}
                                                << QStringList{"URIC ACID", "ROUTINE", "Reference No.: LB2"};
        QTest::newRow("reprint a slip without posts") << 1 << "LB7" << QStringList{kOld} << QStringList{};
        QTest::newRow("ok") << 0 << "LB1" << QStringList{kOld} << QStringList{};
    }
    void printingWindow()
    {
        QFETCH(int, button);
        QFETCH(QString, slip);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, shown);
        db().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabRequestForm (ExamID, UserID) VALUES ('OLD', 'NURSE01')"));
        m_session.open();
        gPrintRequestNum = slip;
        MessageScript ms;
        frmPrintRequestForm& w = form<frmPrintRequestForm>();
        w.Show();
        QCOMPARE(w.window()->windowTitle(), QStringLiteral("Printing of Request Form"));
        QTest::mouseClick(w.cmdOption[button], Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(!w.isLoaded());
        QCOMPARE(formRows(QStringLiteral("NURSE01")), rows);
        const QList<frmReportViewer*> viewers = frmReportViewer::openViewers();
        QCOMPARE(viewers.size(), shown.isEmpty() ? 0 : 1);
        if (!shown.isEmpty()) {
            QCOMPARE(viewers.first()->window()->windowTitle(), QStringLiteral("REPRINT LABORATORY REQUEST FORM"));
            const QString text = viewers.first()->CRViewer1->report()->toText();
            for (const QString& s : shown)
                QVERIFY2(text.contains(s), qPrintable(s + QLatin1String("\n") + text));
            viewers.first()->Unload();
        }
    }
};

QTEST_MAIN(TestPostedLabForm)
#include "test_postedlabform.moc"
