// The pharmacy and supply request reprint: the chart's patient's requests
// listed per transaction, the items of the chosen one, and its request form
// shown again as a duplicate copy under the user who re-validated; the
// refusals before anything is printed.
#include "pharmacy/pharmacy_fixture.h"

#include "examrequests/frmRequestReprint.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "shared/modHospitalInfo.h"
#include "shared/modReports.h"
#include "support/press.h"

#include <QtTest>

using namespace pharmacyfixture;

namespace {

// Two pharmacy saves of A1 (the first with a revoked line, the second
// already processed), one supply save, and a pharmacy line of another visit.
void requests()
{
    // The fields stand in the order of the placeholders in the INSERT below, so a field moved here
    // must move in the value list too. A status of "R" marks a revoked line, "P" a processed one,
    // and an empty one neither.
    struct Row {
        const char* request;
        const char* id;
        const char* revenue;
        const char* item;
        const char* name;
        const char* dosage;
        double qty;
        const char* remarks;
        const char* status;
        QDateTime sent;
    };
    // R11, R12 and R13 share one time and are expected as one listed transaction although their
    // request numbers differ. The supply time falls between the two pharmacy times, so a list that
    // mixed the departments would show it in the middle.
    const QDateTime first(QDate(2024, 3, 1), QTime(8, 0)), second(QDate(2024, 3, 1), QTime(14, 30)), supply(QDate(2024, 3, 1), QTime(9, 0));
    const Row rows[] = {
        {"R11", "A1", "PH", "1001", "CEFAZOLIN 1 G VIAL", "TID", 2, "FOR SURGERY", "", first},
        {"R12", "A1", "PH", "1003", "PARACETAMOL 500 MG TAB", "PRN", 10, "", "", first},
        {"R13", "A1", "PH", "1004", "NO STOCK AMPULE", "PRN", 1, "", "R", first},
        {"R21", "A1", "PH", "1001", "CEFAZOLIN 1 G VIAL", "TID", 1, "", "P", second},
        {"R31", "A1", "CS", "2001", "SURGICAL GLOVES PAIR", "", 4, "SIZE 7", "", supply},
        {"R41", "V1B", "PH", "1003", "PARACETAMOL 500 MG TAB", "PRN", 5, "", "", second},
    };
    // Patient H1, user NURSE01, station OR and the amount are the same for each row. The tests
    // later look for that user as "Requested by".
    for (const Row& r : rows)
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, RevenueID, ItemID, Description, "
                                    "Dosage, Quantity, Amount, Remarks, RecordStatus, UserID, StationID, RequestDate, Stat) "
                                    "VALUES (?, 'H1', ?, ?, ?, ?, ?, ?, 100, ?, ?, 'NURSE01', 'OR', ?, 'N')"),
                     {QString::fromLatin1(r.request), QString::fromLatin1(r.id), QString::fromLatin1(r.revenue), QString::fromLatin1(r.item),
                      QString::fromLatin1(r.name), QString::fromLatin1(r.dosage), r.qty, QString::fromLatin1(r.remarks),
                      QString::fromLatin1(r.status), r.sent});
}

// Turns the grid into one string per row, with the cells of columns 1 to lastCol joined by " | ".
// An empty cell still gets its separator, so a line without remarks ends in "| ".
QStringList lines(const FlexGrid& g, int lastCol)
{
    QStringList out;
    // Row 0 holds the headings, so reading starts at row 1.
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= lastCol; ++c)
            cells << g.TextMatrix(r, c);
        out << cells.join(QLatin1String(" | "));
    }
    return out;
}

void clickRow(FlexGrid& g, int row)
{
    // The click goes to the viewport because the cell's rectangle is taken in its coordinates. It
    // is a real mouse event, so the window reacts as it does to a user.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.cellRect(row, 1).center());
}

// The tests count on each call reaching the same window object: open() sets the department through
// one call and shows the window through the next.
frmRequestReprint& reprint() { return form<frmRequestReprint>(); }

// Answers the re-validation as a user whose password is the ID in lower
// case; "" closes it unsigned.
void signAs(MessageScript& ms, const QString& id)
{
    // This must be queued before the click on Print that brings up the dialog. The ID is captured
    // by value because the handler runs after signAs() has returned.
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [id](QDialog*) {
        // Both ways out return 0, so the return value does not tell a signature from a refusal;
        // only the click on OK does.
        if (id.isEmpty())
            return 0;
        auto& v = form<frmTransaction_UserValidation>();
        v.txtUserID->setText(id);
        v.txtAccessCode->setText(id.toLower());
        v.cmdOK->click();
        return 0;
    });
}

// Shows the window for the department as the menu does, and drives it.
void open(MessageScript& ms, const QString& revenue, std::function<void()> driver)
{
    // Queued before Show, since a modal Show returns only once the window is closed; the driver
    // runs in between.
    ms.expectModal(QStringLiteral("frmRequestReprint"), [driver](QDialog*) -> int {
        driver();
        return int(QDialog::Rejected);
    });
    reprint().setRevenueID(revenue);
    reprint().Show(vbModal);
}

} // namespace

class TestRequestReprint : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The order matters: the fixture is started before anything is written, and the settings
        // row is in place before Load_HospitalInfo runs. NURSE02 is added as a second signer, with
        // the lower-case password that signAs() types.
        start();
        rightsfixture::addEmployee(QStringLiteral("NURSE02"), QStringLiteral("nurse02"), QStringLiteral("29"), QStringLiteral("RAMOS"),
                                   QStringLiteral("JOSEFINA"), QStringLiteral("CRUZ"));
        db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (PrintPHCSRequest) VALUES (1)"));
        Load_HospitalInfo();
        requests();
    }
    // Forms outlive their closing, so they are destroyed here to keep a selection or department
    // from reaching the next test.
    void cleanup() { Forms::destroyAll(); }

    // From the pharmacy menu: the transactions newest first, the items of
    // the one chosen by mouse and then by keyboard, and two reprints by
    // two users, each of the transaction on show.
    void reprintsTheChosenTransaction()
    {
        MessageScript ms;
        QStringList transactions, clicked, moved;
        QString title, frequency, firstForm, secondForm, firstCaption, secondCaption;
        int frequencyWidth = 0, detailRowsBefore = 0;
        // The handlers nest as the windows do: the reprint window is expected from inside the
        // menu's handler, before the presses that lead to it. Values are copied out by reference
        // and compared after both windows have closed; QCOMPARE returns nothing on failure, which
        // a handler returning int cannot do.
        ms.expectModal(QStringLiteral("frmPharmacyRequest"), [&](QDialog* menu) -> int {
            ms.expectModal(QStringLiteral("frmRequestReprint"), [&](QDialog*) -> int {
                frmRequestReprint& w = reprint();
                title = w.window()->windowTitle();
                transactions = lines(*w.mshPerTransaction, 3);
                detailRowsBefore = w.mshDetailed->Rows();
                frequency = w.mshDetailed->TextMatrix(0, 3).trimmed();
                frequencyWidth = w.mshDetailed->ColWidth(3);
                // The newest transaction comes first, so row 2 is the 08:00 one.
                clickRow(*w.mshPerTransaction, 2);
                clicked = lines(*w.mshDetailed, 5);
                // Moves the current row from 2 to 1, the 02:30 PM transaction; the items must
                // follow the keyboard as well as the mouse.
                QTest::keyClick(w.mshPerTransaction, Qt::Key_Up);
                moved = lines(*w.mshDetailed, 5);
                // Queued in the order the windows appear: the re-validation first, then the
                // printed form.
                signAs(ms, QStringLiteral("NURSE02"));
                expectForm(ms, firstForm, firstCaption);
                QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
                // Going back to row 2 between the prints shows that the second form is built from
                // the current choice and not left over from the first.
                clickRow(*w.mshPerTransaction, 2);
                signAs(ms, QStringLiteral("NURSE01"));
                expectForm(ms, secondForm, secondCaption);
                QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
                QTest::mouseClick(w.cmdClose, Qt::LeftButton);
                return int(QDialog::Rejected);
            });
            ui::press(menu, QStringLiteral("cmdRequest_4"));
            ui::press(menu, QStringLiteral("cmdRequest_2"));
            return int(QDialog::Rejected);
        });
        frmPharmacyRequest& menu = form<frmPharmacyRequest>();
        menu.SetRevenue(QStringLiteral("PH"));
        menu.Show(vbModal);
        ms.verifyDone();
        // The closed window is unloaded, yet its object still answers with the department the menu
        // handed on.
        QVERIFY(!reprint().isLoaded());
        QCOMPARE(reprint().RevenueID(), QStringLiteral("PH"));

        QCOMPARE(title, QStringLiteral("REQUEST FORM REPRINTING"));
        // The last column counts the lines left after revocation: three were saved at 08:00, R13
        // is revoked, so 2 are shown. The processed R21 is still listed.
        QCOMPARE(transactions, (QStringList{"03/01/2024 02:30:00 PM | Cruz, Maria | 1", "03/01/2024 08:00:00 AM | Cruz, Maria | 2"}));
        // Before a choice the item grid has its heading and one blank row.
        QCOMPARE(detailRowsBefore, 2);
        QCOMPARE(frequency, QStringLiteral("Frequency"));
        QVERIFY(frequencyWidth > 0);
        // The stored dosage codes are shown in words: TID as THREE TIMES A DAY and PRN as AS
        // NEEDED.
        QCOMPARE(clicked, (QStringList{"1001 | CEFAZOLIN 1 G VIAL | THREE TIMES A DAY | 2 | FOR SURGERY", "1003 | PARACETAMOL 500 MG TAB | AS NEEDED | 10 | "}));
        QCOMPARE(moved, (QStringList{"1001 | CEFAZOLIN 1 G VIAL | THREE TIMES A DAY | 1 | "}));

        QCOMPARE(firstCaption, QStringLiteral("PHARMACY REQUEST FORM"));
        QVERIFY2(firstForm.contains(QLatin1String("DUPLICATE COPY")), qPrintable(firstForm));
        QVERIFY(firstForm.contains(QLatin1String("PHARMACY REQUEST FORM")));
        QVERIFY(firstForm.contains(QLatin1String("CEFAZOLIN")));
        // Paracetamol was saved only at 08:00, so its absence shows that the form holds the 02:30
        // PM transaction alone.
        QVERIFY(!firstForm.contains(QLatin1String("PARACETAMOL")));
        QVERIFY(firstForm.contains(QLatin1String("Age/Sex: 44/F")));
        QVERIFY(firstForm.contains(QLatin1String("Requested by: NURSE01 on 03/01/2024 02:30 PM")));
        // The signer differs from the requester here, which tells the two names on the form apart.
        QVERIFY(firstForm.contains(QLatin1String("Reprinted by: RAMOS, JOSEFINA CRUZ (NURSE02)")));

        QCOMPARE(secondCaption, QStringLiteral("PHARMACY REQUEST FORM"));
        QVERIFY2(secondForm.contains(QLatin1String("CEFAZOLIN")), qPrintable(secondForm));
        QVERIFY(secondForm.contains(QLatin1String("PARACETAMOL")));
        QVERIFY(!secondForm.contains(QLatin1String("NO STOCK AMPULE"))); // revoked
        QVERIFY(secondForm.contains(QLatin1String("FOR SURGERY")));
        QVERIFY(secondForm.contains(QLatin1String("Reprinted by: Cruz, Maria Santos (NURSE01)")));
    }

    void supplies()
    {
        MessageScript ms;
        // Starts at -1 because 0 is the expected width: a driver that never ran cannot pass for a
        // hidden column.
        int frequencyWidth = -1;
        QStringList transactions, items;
        QString text, caption;
        open(ms, QStringLiteral("CS"), [&] {
            frmRequestReprint& w = reprint();
            frequencyWidth = w.mshDetailed->ColWidth(3);
            transactions = lines(*w.mshPerTransaction, 3);
            clickRow(*w.mshPerTransaction, 1);
            items = lines(*w.mshDetailed, 5);
            signAs(ms, QStringLiteral("NURSE01"));
            expectForm(ms, text, caption);
            QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
            QTest::mouseClick(w.cmdClose, Qt::LeftButton);
        });
        ms.verifyDone();
        QCOMPARE(frequencyWidth, 0);
        QCOMPARE(transactions, QStringList{"03/01/2024 09:00:00 AM | Cruz, Maria | 1"});
        // The frequency column is hidden by its width but keeps its place, hence the empty cell
        // between name and quantity.
        QCOMPARE(items, QStringList{"2001 | SURGICAL GLOVES PAIR |  | 4 | SIZE 7"});
        // The window's caption says SUPPLIES while the heading inside the form says SUPPLY; each
        // is checked in its own wording.
        QCOMPARE(caption, QStringLiteral("CENTRAL SUPPLIES REQUEST FORM"));
        QVERIFY2(text.contains(QLatin1String("CENTRAL SUPPLY REQUEST FORM")), qPrintable(text));
        QVERIFY(text.contains(QLatin1String("SURGICAL GLOVES")));
        QVERIFY(!text.contains(QLatin1String("CEFAZOLIN")));
    }

    // Nothing is printed without an item on show and a re-validated user.
    void refusals_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<int>("clickRow"); // 0: no click
        QTest::addColumn<QString>("signer"); // re-validation asked: who signs ("" closes it); "-" not asked
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing clicked yet") << "A1" << 0 << "-"
                                             << "Please select request transaction to reprint.";
        QTest::newRow("no requests, the empty row clicked") << "V9B" << 1 << "-"
                                                            << "Please select request transaction to reprint.";
        // Row 2 is a real transaction, so this case gets past the check for a choice and stops at
        // the signature, with no message.
        QTest::newRow("re-validation abandoned") << "A1" << 2 << ""
                                                 << "";
    }
    void refusals()
    {
        QFETCH(QString, idNum);
        QFETCH(int, clickRow);
        QFETCH(QString, signer);
        QFETCH(QString, message);
        if (idNum == QLatin1String("V9B")) // a visit of the patient's own with no request
            db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate) VALUES ('V9B', 'H1', ?)"),
                         {QDateTime(QDate(2020, 1, 7), QTime(9, 0))});
        // The patient is chosen after the visit row exists and before the window is opened for it.
        patient(idNum);
        MessageScript ms;
        open(ms, QStringLiteral("PH"), [&] {
            frmRequestReprint& w = reprint();
            // The fetched value hides the helper of the same name, so the helper is called with a
            // leading "::".
            if (clickRow > 0)
                ::clickRow(*w.mshPerTransaction, clickRow);
            if (!message.isEmpty())
                ms.expect(message, QStringLiteral("Notification"), vbOKOnly + vbInformation, vbOK);
            if (signer != QLatin1String("-"))
                signAs(ms, signer);
            QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
            // A refusal leaves the window open for another try. A failing QVERIFY leaves only this
            // lambda, not the test function.
            QVERIFY(w.isLoaded());
            QTest::mouseClick(w.cmdClose, Qt::LeftButton);
        });
        // Fails the case if an expected message or re-validation never came.
        ms.verifyDone();
        QVERIFY(!gReport);
    }
};

QTEST_MAIN(TestRequestReprint)
#include "test_requestreprint.moc"
