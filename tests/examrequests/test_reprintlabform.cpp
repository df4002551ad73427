// The laboratory request form reprint: the admission's laboratory requests
// at this station listed, one print group's form rebuilt under the
// re-validated user and rendered, and the refusal when nothing is chosen.
#include "orders/orders_fixture.h"

#include "examrequests/frmReprintLabForm.h"
#include "shared/modReports.h"
#include "support/listpick.h"

#include <QtTest>

using namespace ordersfixture;

namespace {

// Only the first three rows belong in the list. The fourth is from another station; the fifth is
// radiology, yet shares print group G1, so it would show up if the group were gathered without
// regard to the department.
void requests()
{
    const char* const rows[][6] = {
        // ItemID, RevenueID, StationID, PrintGroup, Stat, SpecimenID
        {"101", "LB", "OR", "G1", "Y", "S1"},
        {"102", "LB", "OR", "G1", "Y", ""},
        {"LB0105", "LB", "OR", "G2", "N", ""},
        {"102", "LB", "ER", "G9", "N", ""},
        {"201", "XR", "OR", "G1", "N", ""},
    };
    // One counter numbers both the request and its charge slip, so the second row is R2 with slip
    // CS2, the slip looked for on the printed form.
    int n = 0;
    for (const auto& r : rows)
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, ItemID, RevenueID, StationID, PrintGroup, "
                                    "Stat, SpecimenID, UserID, RequestDate, TransplantID, DialysisID, SectionID, ReferenceNum) "
                                    "VALUES (?, 'A1', ?, ?, ?, ?, ?, ?, 'NURSE01', '2024-03-02 13:05:09', '1', '2', 'HE', ?)"),
                     {QStringLiteral("R%1").arg(++n), QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]),
                      QString::fromLatin1(r[3]), QString::fromLatin1(r[4]), QString::fromLatin1(r[5]), QStringLiteral("CS%1").arg(n)});
}

frmReprintLabForm& reprint() { return form<frmReprintLabForm>(); }

} // namespace

class TestReprintLabForm : public QObject {
    Q_OBJECT

    ChartSession m_session;

    // `queued` adds what the driver will meet while the window is open.
    void open(MessageScript& ms, const QString& idNum, std::function<void()> driver, std::function<void()> queued)
    {
        // The window is queued ahead of what it raises, and both before Show, which returns only
        // after the driver has finished.
        ms.expectModal(QStringLiteral("frmReprintLabForm"), [driver](QDialog*) -> int {
            driver();
            return int(QDialog::Rejected);
        });
        queued();
        frmReprintLabForm& w = reprint();
        w.PxName = QStringLiteral("SANTOS, ANA CRUZ");
        w.SetIDNum = idNum;
        w.Show(vbModal);
    }

private slots:
    void init()
    {
        m_session.setUp();
        // The station is set before the admission is picked and the requests are stored, since the
        // list is limited to requests of the current station.
        gStationID = QStringLiteral("OR");
        QVERIFY(listpick::admission(QStringLiteral("H1"), QStringLiteral("A1")));
        requests();
    }
    void cleanup() { m_session.tearDown(); }

    void reprintsTheChosenGroup()
    {
        MessageScript ms;
        QString caption;
        int rows = 0;
        QString type1, type3, text;
        open(
            ms, QStringLiteral("A1"), [&] {
            // The driver first tries to reprint with nothing chosen, then with row 2, then leaves
            // by the second button. Column 6 holds the request type, where a stored "Y" reads STAT
            // and "N" reads ROUTINE.
            FlexGrid& g = *reprint().mshflexLabList;
            caption = reprint().window()->windowTitle();
            rows = g.Rows();
            type1 = g.TextMatrix(1, 6);
            type3 = g.TextMatrix(3, 6);
            // Reprint without a choice: the empty last row is current.
            QTest::mouseClick(reprint().cmdOption[0], Qt::LeftButton);
            // Row 2 is examination 102. Choosing it reprints its whole group, so 101, which shares
            // G1, must come out on the form too.
            g.setRow(2);
            QTest::mouseClick(reprint().cmdOption[0], Qt::LeftButton);
            QTest::mouseClick(reprint().cmdOption[1], Qt::LeftButton); }, [&] {
            // Queued in the order met: the refusal of the first click, the sign-in for the second,
            // and then the report viewer.
            ms.expect(QStringLiteral("No laboratory exams was selected."), QStringLiteral("Notification"), vbOKOnly + vbInformation, vbOK);
            chartfixture::signAs(ms, QStringLiteral("NURSE01"));
            ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&](QDialog*) {
                // The viewer releases the report when it closes.
                if (gReport)
                    text = gReport->toText();
                return int(QDialog::Rejected);
            }); });
        ms.verifyDone();

        QCOMPARE(caption, QStringLiteral("List of Requested Laboratory Exams - SANTOS, ANA CRUZ"));
        // The heading row makes up the count: 1 + 3 + 1 = 5.
        QCOMPARE(rows, 5); // three laboratory requests of this station and the empty row
        QCOMPARE(type1, QStringLiteral("STAT"));
        QCOMPARE(type3, QStringLiteral("ROUTINE"));
        // Two rows, for 101 and 102. LB0105 is in G2 and the radiology item 201 is not a
        // laboratory request, so neither may be added.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM LABORATORY..tbLabRequestForm WHERE UserID = 'NURSE01'")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM LABORATORY..tbLabRequestForm WHERE UserID = 'NURSE01' AND ExamID = 'LB0105'")), 0);
        QVERIFY2(text.contains(QStringLiteral("COMPLETE BLOOD COUNT")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("SODIUM")));
        QVERIFY(!text.contains(QStringLiteral("URIC ACID")));
        QVERIFY(text.contains(QStringLiteral("CS2"))); // the clicked row's charge slip
        QVERIFY(text.contains(QStringLiteral("Transplant")));
        QVERIFY(text.contains(QStringLiteral("Post-Dialysis")));
    }

    void noRequests()
    {
        MessageScript ms;
        // Starts as true, so the final check fails if the driver never ran.
        bool enabled = true;
        open(
            ms, QStringLiteral("A9"), [&] {
            // A9 has no stored requests. The grid is then disabled, but the reprint button still
            // answers, with the same refusal as for an empty row.
            enabled = reprint().mshflexLabList->isEnabled();
            QTest::mouseClick(reprint().cmdOption[0], Qt::LeftButton);
            QTest::mouseClick(reprint().cmdOption[1], Qt::LeftButton); }, [&] { ms.expect(QStringLiteral("No laboratory exams was selected.")); });
        ms.verifyDone();
        QVERIFY(!enabled);
    }
};

QTEST_MAIN(TestReprintLabForm)
#include "test_reprintlabform.moc"
