// The pharmacy request entry in its three forms, driven through its grid:
// the menu choosing the form, row validation and pricing, the save with its
// request lines and the printed form, and a save that fails part-way.
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "pharmacy/pharmacyentry.h"
#include "pharmacy_fixture.h"
#include "shared/modHospitalInfo.h"
#include "support/scenario.h"
#include "platform/db/clock.h"
#include "support/concurrentdraw.h"

#include <QLabel>

using namespace pharmacyfixture;

namespace {

// Opens a pharmacy entry window, types request rows into its grid key by key and checks both the
// screen and the tables behind it. Most tests follow one path: settings and patient first, then
// openForm(), then enter() for the cells in the order the editor visits them, then a click on Save
// with its dialogs scripted beforehand. Column positions differ between the forms, so tests
// covering several forms take them from columns(), while those tied to one form use plain numbers.
// The database, the signed-in user and the chart's patient are shared state that start() sets up
// anew before every data row.
PharmacyEntryForm& openForm(const QString& name)
{
    PharmacyEntryForm* f = nullptr;
    // A name that matches neither of the first two opens the plain form, so a misspelt window name
    // in a data row would quietly test frmPHEntry.
    if (name == QLatin1String("frmPHEntrywithDosage"))
        f = &form<frmPHEntrywithDosage>();
    else if (name == QLatin1String("frmPHEntrywithRouting"))
        f = &form<frmPHEntrywithRouting>();
    else
        f = &form<frmPHEntry>();
    // Shown modeless so that control returns to the test, which then types into the open window.
    f->Show(vbModeless);
    return *f;
}

} // namespace

// The tests share no members. What passes between them and the windows goes through the database
// and the program's globals, so the order of the set-up calls inside a test matters.
class TestPharmacyEntry : public QObject {
    Q_OBJECT

private slots:
    void init() { start(); }
    // Several tests, such as the refusals, end with the entry window still loaded, so the windows
    // are destroyed here.
    void cleanup() { Forms::destroyAll(); }

    void menuOpensTheFormTheSwitchesChoose_data()
    {
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<QString>("window");
        QTest::newRow("neither") << QStringList() << "frmPHEntry";
        QTest::newRow("dosage") << QStringList{"NurseShowDosage"} << "frmPHEntrywithDosage";
        QTest::newRow("route") << QStringList{"NurseShowRoute"} << "frmPHEntrywithRouting";
        // With both switches stored the dosage form must open, which fixes the precedence between
        // them and not just the effect of one switch alone.
        QTest::newRow("both: dosage wins") << QStringList{"NurseShowDosage", "NurseShowRoute"} << "frmPHEntrywithDosage";
    }
    void menuOpensTheFormTheSwitchesChoose()
    {
        QFETCH(QStringList, switches);
        QFETCH(QString, window);
        // An empty list stores nothing, which is the case that leads to the plain form.
        for (const QString& s : switches)
            setting(s);
        patient(QStringLiteral("V1B")); // a visit passes the cash-basis gate
        frmPharmacyRequest& menu = form<frmPharmacyRequest>();
        menu.SetRevenue(QStringLiteral("PH"));
        menu.Show(vbModeless);
        QCOMPARE(menu.lblPharmacy->text(), QStringLiteral("Pharmacy Menu"));
        QVERIFY(!menu.cmdRequest0->isVisible());
        MessageScript ms;
        // The window name is the real check: the script waits for a dialog of that name and
        // rejects it at once, so nothing is typed or saved.
        ms.expectModal(window, [](QDialog*) { return int(QDialog::Rejected); });
        QTest::mouseClick(menu.cmdRequest1, Qt::LeftButton);
        ms.verifyDone();
    }

    void menuRefusesACashBasisAdmission()
    {
        // The patient is still the admission A1 that start() handed over. The menu test above has
        // to switch to the visit V1B to get past this refusal.
        frmPharmacyRequest& menu = form<frmPharmacyRequest>();
        menu.SetRevenue(QStringLiteral("PH"));
        menu.Show(vbModeless);
        MessageScript ms;
        // Only a part of the message is matched, and no entry window is scripted, because the
        // refusal has to come in its place.
        ms.expectContaining(QStringLiteral("for ( Pharmacy Charges ) by the Billing Officer. "));
        QTest::mouseClick(menu.cmdRequest1, Qt::LeftButton);
        ms.verifyDone();
    }

    // A request typed, saved and printed in each form: one request line and
    // one log-book line, the dose in both Frequency columns on the dosage
    // form, the route shown on the route form.
    void requestSavedAndPrinted_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("plain") << "frmPHEntry";
        QTest::newRow("dosage") << "frmPHEntrywithDosage";
        QTest::newRow("route") << "frmPHEntrywithRouting";
    }
    void requestSavedAndPrinted()
    {
        QFETCH(QString, window);
        // The setting is stored before Load_HospitalInfo() and the form is opened after both. The
        // button caption checked below shows that printing is on.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (PrintPHCSRequest) VALUES (1)"));
        Load_HospitalInfo(); // as the program's start-up does
        PharmacyEntryForm& f = openForm(window);
        // The forms do not share one layout. A negative dose or route position means that the form
        // has no such column, and the steps for it are skipped.
        const auto& C = f.columns();
        QCOMPARE(f.cmdMedOption(0)->text(), QStringLiteral("Save/&Print"));
        QCOMPARE(f.Editor()->col(), 1);

        // The code alone completes the row with defaults. The dosage is PRN, whose frequency in
        // the fixture is 1, so the quantity is 1 and the amount is the in-patient price, 1 x 350 =
        // 350.
        enter(f, QStringLiteral("1001"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, C.desc), QStringLiteral("CEFAZOLIN"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, C.dosage), QStringLiteral("PRN"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, C.qty), QStringLiteral("1"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, C.amount), QStringLiteral("350"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, C.remarks), QStringLiteral("PRN/REPLACEMENT"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, C.stat), QStringLiteral("N"));
        if (C.route >= 0)
            QCOMPARE(f.mshflexEntry->TextMatrix(1, C.route), QStringLiteral("IV"));
        // Three rows are the header, the completed row and the new empty one.
        QCOMPARE(f.mshflexEntry->Rows(), 3); // the complete row got a numbered row below it
        QCOMPARE(f.mshflexEntry->TextMatrix(2, 0), QStringLiteral("2"));
        QCOMPARE(f.Editor()->col(), C.dosage);

        // TID has frequency 3 in the fixture, so the quantity follows it from 1 to 3. The remark
        // that came with PRN has to go as well.
        enter(f, QStringLiteral("TID"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, C.qty), QStringLiteral("3"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, C.remarks), QString());
        // The dose is typed between dosage and quantity, and only on the dosage form. Skipping it
        // there would put the next text into the wrong cell.
        if (C.dose >= 0) {
            QCOMPARE(f.Editor()->col(), C.dose);
            enter(f, QStringLiteral("1 g iv"));
            QCOMPARE(f.mshflexEntry->TextMatrix(1, C.dose), QStringLiteral("1 g iv"));
        }
        // The route form stops at its route cell before the quantity, so Enter is needed there
        // even though IV was already filled in from the item.
        if (C.route >= 0)
            enter(f, QStringLiteral("IV"));
        QCOMPARE(f.Editor()->col(), C.qty);
        // A typed quantity overrides the 3 that came from the dosage, and the amount is worked out
        // again as 2 x 350 = 700.
        enter(f, QStringLiteral("2"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, C.amount), QStringLiteral("700"));
        // Remarks and the STAT flag are turned into capitals. After STAT, the last cell of the
        // row, the editor moves to the code cell of row 2.
        enter(f, QStringLiteral("for surgery"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, C.remarks), QStringLiteral("FOR SURGERY"));
        enter(f, QStringLiteral("y"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, C.stat), QStringLiteral("Y"));
        QCOMPARE(f.Editor()->row(), 2);
        QCOMPARE(f.Editor()->col(), 1);

        // All three dialogs open inside the click on Save, so they are scripted first: the doctor,
        // the signature, then the printed form. text and caption are filled during the click and
        // may be read only after it.
        MessageScript ms;
        confirmUser(ms);
        QString text, caption;
        expectForm(ms, text, caption);
        QTest::mouseClick(f.cmdMedOption(0), Qt::LeftButton);
        ms.verifyDone();
        // A successful save unloads the window. The failing saves further down check the opposite.
        QVERIFY(!f.isLoaded());

        RecordSet line = db().open(QStringLiteral("SELECT RequestNum, ItemID, Quantity, Amount, Dosage, Stat, Remarks, RevenueID, UserID, "
                                                  "Frequency, LineFlag FROM STATION..tbNurseCommunicationFile"));
        // The empty row 2 must not be written as a line of its own.
        QCOMPARE(line.RecordCount(), 1);
        QCOMPARE(line.Fields("ItemID").toString(), QStringLiteral("1001"));
        QCOMPARE(line.Fields("Quantity").toDouble(), 2.0);
        QCOMPARE(line.Fields("Amount").toDouble(), 700.0);
        QCOMPARE(line.Fields("Dosage").toString(), QStringLiteral("TID"));
        QCOMPARE(line.Fields("Stat").toString(), QStringLiteral("Y"));
        QCOMPARE(line.Fields("RevenueID").toString(), QStringLiteral("PH"));
        QCOMPARE(line.Fields("UserID").toString(), QStringLiteral("NURSE01"));
        QCOMPARE(line.Fields("LineFlag").toString(), QStringLiteral("0"));
        const QString requestNum = line.Fields("RequestNum").toString();
        // Frequency takes the typed dose, not the 3 that belongs to TID. The forms without a dose
        // column leave it empty.
        const QString frequency = C.dose >= 0 ? QStringLiteral("1 g iv") : QString();
        QCOMPARE(line.Fields("Frequency").toString(), frequency);
        // ISNULL makes a null and an empty Frequency compare alike. Looking the entry up by
        // RequestNum also proves that the log book carries the same number as the request line.
        QCOMPARE(db().scalar(QStringLiteral("SELECT ISNULL(Frequency, '') FROM STATION..tbNurseLogBook WHERE RequestNum = ?"), {requestNum})
                     .toString(),
                 frequency);

        QCOMPARE(caption, QStringLiteral("PHARMACY REQUEST FORM"));
        QVERIFY2(text.contains(QLatin1String("PHARMACY REQUEST FORM")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("CEFAZOLIN")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("ORIGINAL COPY")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("700.00")), qPrintable(text));
    }

    // The request is written and printed under the nurse who signed it,
    // even when another window's sign-in replaces the shared user between
    // her OK and the write.
    void signerOfTheRequest_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("typed");
        // Medicines take five entries: code, dosage, quantity, remarks and STAT. Supplies have no
        // dosage and take four. The empty string clears the remarks cell and presses Enter on it.
        QTest::newRow("medicines") << "frmPHEntry" << QStringList{"1001", "PRN", "1", "", "N"};
        QTest::newRow("supplies") << "frmCSREntry" << QStringList{"2001", "1", "", "N"};
    }
    void signerOfTheRequest()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, typed);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (PrintPHCSRequest) VALUES (1)"));
        Load_HospitalInfo();
        // The base class is enough here, since both windows are typed into and saved through what
        // RequestEntryForm offers.
        RequestEntryForm* f = nullptr;
        if (window == QLatin1String("frmCSREntry")) {
            f = &form<frmCSREntry>();
            f->Show(vbModeless);
        } else {
            f = &openForm(window);
        }
        for (const QString& text : typed)
            enter(*f, text);

        MessageScript ms;
        // confirmUser() is not used because it would also script an ordinary signature. The doctor
        // is answered here by hand so that signAsThenReplaced() can take over the signing step.
        ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog*) {
            auto& d = form<frmRequestingDoctor>();
            d.txtRequestingDoctor[1]->setText(QStringLiteral("0"));
            d.txtRequestingDoctor[0]->setText(QStringLiteral("DR. REYES"));
            d.cmdOK->click();
            return 0;
        });
        scenario::signAsThenReplaced(ms, QStringLiteral("NURSE01"));
        QString text, caption;
        expectForm(ms, text, caption);
        QTest::mouseClick(f->cmdMedOption(0), Qt::LeftButton);
        ms.verifyDone();

        // No WHERE is needed, because the database is fresh and one row was typed.
        QCOMPARE(db().scalar(QStringLiteral("SELECT UserID FROM STATION..tbNurseCommunicationFile")).toString(), QStringLiteral("NURSE01"));
        QVERIFY2(text.contains(QLatin1String("Requested by: Cruz, Maria Santos (NURSE01)")), qPrintable(text));
        // The right name in the heading is not enough, since the form could still come out without
        // its request lines.
        QVERIFY2(!text.contains(QLatin1String("No pending request lines")), qPrintable(text));
    }

    // Each refusal of the row validation, with the cell it leaves.
    void rowRefusals_data()
    {
        // The last entry in this list is the one that must be refused. The ones before it bring
        // the grid to that point without a message.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("stockHeld"); // requests held against the stock on hand
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("cell");
        // An empty last column means the refused cell ends up cleared, and a value there means
        // that the old content stays or comes back.
        QTest::newRow("unknown code") << QStringList{"9999"} << false << "Code does not exist." << 1 << 1 << "";
        QTest::newRow("inactive item") << QStringList{"1002"} << false << "Item is inactive. Please check build file of items." << 1 << 2 << "";
        // Five entries finish row 1, so the second 1001 is typed in row 2 and the refusal concerns
        // that row.
        QTest::newRow("same medicine twice") << QStringList{"1001", "PRN", "1", "", "N", "1001"} << false
                                             << "Can't request the same medicine! Please check previous requests." << 2 << 2 << "";
        QTest::newRow("no stock") << QStringList{"1004"} << true
                                  << "There is no stock left for NO STOCK AMPULE. The system can't process the specified item." << 1 << 2 << "";
        // The default PRN stays in the cell when the dosage typed over it is unknown.
        QTest::newRow("unknown dosage") << QStringList{"1001", "XYZ"} << false << "Dosage code does not exist." << 1 << 3 << "PRN";
        // The row's own stock (2) decides, not that of the item looked up last (100).
        QTest::newRow("frequency above the row's stock")
            << QStringList{"1001", "PRN", "1", "", "N", "1003", "<Up>", "TID"} << true
            << "There is no enough stock left for CEFAZOLIN. Remaining stock is 2. The system can't process the specified item." << 1 << 3 << "";
        QTest::newRow("quantity zero") << QStringList{"1001", "PRN", "0"} << false << "Quantity should be greater than zero(0)." << 1 << 4 << "1";
        // Decimals are refused here because ORDecimalQty is not stored. typedQuantity() stores it
        // and has 2.5 accepted.
        QTest::newRow("not a whole number") << QStringList{"1001", "PRN", "2.5"} << false
                                            << "You are only allowed to enter whole number for quantity." << 1 << 4 << "1";
        // With 10 on hand a request for 20 fails and the cell is emptied, unlike the two quantity
        // refusals above, which leave the 1 in place.
        QTest::newRow("quantity above stock") << QStringList{"1001", "PRN", "20"} << true
                                              << "Stock is not enough for the quantity entered. Remaining stock is: 10" << 1 << 4 << "";
        QTest::newRow("STAT not Y or N") << QStringList{"1001", "PRN", "1", "", "X"} << false
                                         << "Invalid entry! Please enter <Y> STAT and <N> Non STAT." << 1 << 9 << "N";
    }
    void rowRefusals()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, stockHeld);
        QFETCH(QString, message);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, cell);
        // The stock refusals appear with this setting stored. Without it item 1004, which has
        // nothing on hand, is accepted, as failureAtTheLastLineKeepsNothing() relies on.
        if (stockHeld)
            setting(QStringLiteral("ORAllowZeroOnHand"));
        // Only the data row whose message names CEFAZOLIN lowers the stock from 10 to 2. TID then
        // asks for 3, which is more than 2 but far below the 100 of PARACETAMOL, so the message
        // shows whose stock was used.
        if (message.contains(QLatin1String("CEFAZOLIN")))
            db().execute(QStringLiteral("UPDATE INVENTORY..tbInvOnHand SET OnHand = 2 WHERE ItemID = '1001'"));
        PharmacyEntryForm& f = openForm(QStringLiteral("frmPHEntry"));
        MessageScript ms;
        // Stops one short of the end, because the last entry is typed after its message has been
        // scripted. A list of one entry skips the loop altogether.
        for (int i = 0; i < typed.size() - 1; ++i) {
            // A marker for the arrow key, not text: it takes the editor from the dosage cell of
            // row 2 back to that of row 1.
            if (typed.at(i) == QLatin1String("<Up>"))
                QTest::keyClick(f.txtEntry, Qt::Key_Up);
            else
                enter(f, typed.at(i));
        }
        ms.expect(message, vbOK);
        enter(f, typed.last());
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(row, col), cell);
    }

    // The price of a brand row: the visit's out-patient price, the company
    // price of an admission billed to a company, and the ordinary price when
    // the item has no company price. A visit's medicines keep the
    // out-patient price though its visit record is billed to a company: the
    // medicines go by the in-patient record (visitInThePatientRecord).
    void pricing_data() { priceRows("350", "385", "299.5", "385"); }
    void pricing()
    {
        QFETCH(QString, idNum);
        QFETCH(bool, company);
        QFETCH(bool, companyPrice);
        QFETCH(QString, amount);
        // Without this record, 1001 has to fall back to 350 on a company account, even though 1003
        // in the row above it was priced at 10.
        if (companyPrice)
            db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvCompanyPrice (ItemID, LocationID, CompanyPrice) VALUES ('1001', 'PH1', 299.5)"));
        // An earlier item's company price must not carry over.
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvCompanyPrice (ItemID, LocationID, CompanyPrice) VALUES ('1003', 'PH1', 10)"));
        // Comes before the form is opened, because it switches company prices on and hands the
        // patient over again with the account under test.
        billedTo(idNum, company);
        PharmacyEntryForm& f = openForm(QStringLiteral("frmPHEntry"));
        enter(f, QStringLiteral("1003"));
        // A company account counts only for the admission here. The visit pays the out-patient
        // price of 15 for 1003 whether or not its visit record is billed to a company.
        const bool companyPriced = company && idNum == QLatin1String("A1");
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 5), companyPriced ? QStringLiteral("10") : idNum == QLatin1String("V1B") ? QStringLiteral("15")
                                                                                                                        : QStringLiteral("12.5"));
        // The first four entries finish row 1 and the last one puts 1001 into row 2, so the price
        // is looked up right after that of another item.
        for (const QString& t : {QStringLiteral("PRN"), QStringLiteral("1"), QString(), QStringLiteral("N"), QStringLiteral("1001")})
            enter(f, t);
        // Row 2 still has its default quantity of 1, so both columns are expected to show the same
        // figure.
        QCOMPARE(f.mshflexEntry->TextMatrix(2, 5), amount);
        QCOMPARE(f.mshflexEntry->TextMatrix(2, 8), amount);
    }

    // A visit number that has an in-patient record billed to a company
    // takes the company price for its medicines, as an admission does; its
    // visit record alone billed to a company does not.
    void visitInThePatientRecord_data()
    {
        QTest::addColumn<QString>("patientRecord");
        QTest::addColumn<QString>("visitRecord");
        QTest::addColumn<QString>("amount");
        QTest::newRow("in-patient record billed to a company") << "C100"
                                                               << "H1"
                                                               << "299.5";
        QTest::newRow("only the visit record billed to a company") << "H1"
                                                                   << "C100"
                                                                   << "385";
    }
    void visitInThePatientRecord()
    {
        QFETCH(QString, patientRecord);
        QFETCH(QString, visitRecord);
        QFETCH(QString, amount);
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvCompanyPrice (ItemID, LocationID, CompanyPrice) VALUES ('1001', 'PH1', 299.5)"));
        // This call sets the account of every patient and visit to H1, so it has to run before the
        // two statements below or it would overwrite the accounts under test.
        billedTo(QStringLiteral("V1B"), false);
        // V1B now exists in both tables with different accounts, which lets the test tell which of
        // the two records decides the price.
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AccountNum) VALUES ('V1B', 'H1', ?)"), {patientRecord});
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = ? WHERE IdNum = 'V1B'"), {visitRecord});
        PharmacyEntryForm& f = openForm(QStringLiteral("frmPHEntry"));
        enter(f, QStringLiteral("1001"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 5), amount);
    }

    // A failure at the last line rolls the whole request back; the rows stay
    // on screen for another try.
    void failureAtTheLastLineKeepsNothing()
    {
        PharmacyEntryForm& f = openForm(QStringLiteral("frmPHEntry"));
        // Item 1004 has no stock but is accepted, because the setting that holds requests against
        // stock is not stored here.
        for (const QString& code : {QStringLiteral("1001"), QStringLiteral("1003"), QStringLiteral("1004")}) {
            enter(f, code);
            enter(f, QStringLiteral("PRN"));
            enter(f, QStringLiteral("1"));
            enter(f, QString());
            enter(f, QStringLiteral("N"));
        }
        // The header, three completed rows and the empty row below them.
        QCOMPARE(f.mshflexEntry->Rows(), 5);
        // Written straight into the grid, past the checks of the editor. Row 3 is the last line,
        // so the two lines before it have something to lose when the save fails.
        f.mshflexEntry->setTextMatrix(3, 5, QStringLiteral("12,5x")); // an amount the request file refuses
        MessageScript ms;
        // The doctor and the signature still go through, and the error comes only after them,
        // during the write.
        confirmUser(ms);
        ms.expectContaining(QStringLiteral("Error While Saving Pharmacy Requests  "));
        QTest::mouseClick(f.cmdMedOption(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile")), 0);
        // The log book is written in the same save, so it must be rolled back together with the
        // request lines.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")), 0);
        QVERIFY(f.isLoaded());
        // The first and last rows are checked to show that the grid was not cleared, in whole or
        // in part.
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 1), QStringLiteral("1001"));
        QCOMPARE(f.mshflexEntry->TextMatrix(3, 1), QStringLiteral("1004"));
    }

    // Closing the requesting-doctor dialog without a doctor stops the save.
    // A supervisor override left by a charge screen is that screen's: these
    // lines get no billing-adjustment note from it.
    void requestingDoctorAndSupervisor()
    {
        PharmacyEntryForm& f = openForm(QStringLiteral("frmPHEntry"));
        enter(f, QStringLiteral("1001"));
        enter(f, QStringLiteral("PRN"));
        enter(f, QStringLiteral("1"));
        enter(f, QString());
        enter(f, QStringLiteral("N"));
        // Set before both save attempts, so the override is present when the second one really
        // writes the line.
        gSupervisorID = QStringLiteral("SUPER01");
        // The second save below starts from the same rows, which also shows that a stopped save
        // can simply be repeated.
        saveWithoutDoctor(f);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 1), QStringLiteral("1001"));

        MessageScript ms;
        confirmUser(ms);
        // Messages beyond the two scripted dialogs are let through, because this test judges the
        // outcome by the tables alone.
        ms.allowAny();
        QTest::mouseClick(f.cmdMedOption(0), Qt::LeftButton);
        // Code 0 is what confirmUser() types for a doctor named by hand.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE DoctorID = '0'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo")), 0);
        // The override is a global, so it is taken back once the checks are done.
        gSupervisorID.clear();
    }

    // Two workstations sending the first requests of a new database at once
    // (no running number yet): every line gets a number of its own.
    void twoWorkstationsNeverShareARequestNumber()
    {
        // Removes the counter row itself, so that both stations meet the case where it has yet to
        // be created.
        db().execute(QStringLiteral("DELETE FROM STATION..tbNurseCounters"));
        constexpr int perStation = 20;
        // The call uses the connection it is handed and not the shared db(), so that the two
        // stations do not draw through one connection.
        const QStringList all = testdb::drawFromTwoStations(perStation, [](Connection& c) {
            // The arguments are matched by position, so the empty strings and blanks have to stay
            // where they are.
            const RecordSet rs = c.call(QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                                        {QStringLiteral("H1"), QStringLiteral("A1"), QStringLiteral("I"), QStringLiteral("1001"), 350, 1,
                                         QString(), QStringLiteral(" "), QDateTime(Clock::today(), QTime(9, 0)), QStringLiteral("PH"),
                                         QString(), QStringLiteral(" "), QStringLiteral("NURSE01"), QString(), QStringLiteral("CEFAZOLIN"),
                                         QStringLiteral("OR"), QString(), QString(), QStringLiteral("0"), QStringLiteral("0"),
                                         QStringLiteral("0"), 0, QString()});
            return rs.Fields(QStringLiteral("RequestNum")).toString();
        });
        // Two stations with 20 draws make 40 numbers, and a number given out twice would lower the
        // distinct count.
        QCOMPARE(testdb::distinct(all), 2 * perStation);
        // The counter must end at 40 as well, so numbering began at 1 and no draw was lost or
        // counted twice.
        QCOMPARE(db().scalar(QStringLiteral("SELECT LastValue FROM STATION..tbNurseCounters WHERE CounterName = 'REQUEST'")).toInt(),
                 2 * perStation);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing typed") << QStringList() << "Please enter medicines to request.";
        // The code fills in dosage, quantity and STAT but not the dose, and the dosage form does
        // not save a row without one.
        QTest::newRow("dose missing") << QStringList{"1001"} << "Dosage cannot be empty!";
    }
    void saveRefusals()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        PharmacyEntryForm& f = openForm(QStringLiteral("frmPHEntrywithDosage"));
        for (const QString& t : typed)
            enter(f, t);
        // Neither the doctor nor the signature dialog is scripted, since the refusal has to come
        // before them.
        MessageScript ms;
        ms.expect(message, vbOK);
        QTest::mouseClick(f.cmdMedOption(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile")), 0);
    }

    void typedQuantity_data() { typedQuantityRows(); }
    void typedQuantity()
    {
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(QString, shown);
        // Stored before the form is opened. Without it the 2.5 of the last data row would be
        // refused as not being a whole number.
        setting(QStringLiteral("ORDecimalQty"));
        PharmacyEntryForm& f = openForm(QStringLiteral("frmPHEntry"));
        enter(f, QStringLiteral("1001"));
        enter(f, QStringLiteral("PRN"));
        // Column 4 is the quantity on the plain form. typeQuantity() first checks that the editor
        // stands there, which is why the code and the dosage are entered beforehand.
        typeQuantity(f, 4, typed, box, shown);
    }

    void keysOfTheEditor()
    {
        PharmacyEntryForm& f = openForm(QStringLiteral("frmPHEntrywithDosage"));
        enter(f, QStringLiteral("1001"));
        enter(f, QStringLiteral("PRN"));
        // The dose keeps its case and turns an apostrophe into a back-quote;
        // Quantity takes no letters.
        QTest::keyClicks(f.txtEntry, QStringLiteral("a'b"));
        // Read from the box before Enter, so the change happens as the keys are typed and not when
        // the cell is committed.
        QCOMPARE(f.txtEntry->text(), QStringLiteral("a`b"));
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
        QTest::keyClicks(f.txtEntry, QStringLiteral("x2"));
        // The letter is dropped and the 2 replaces the 1 that the cell held, so the box shows
        // neither x2 nor 12.
        QCOMPARE(f.txtEntry->text(), QStringLiteral("2"));
        // Home goes back over the locked description to the dose, End on.
        QTest::keyClick(f.txtEntry, Qt::Key_Home);
        // On this form the dose takes column 4 and moves the quantity to column 5, one further
        // than on the plain form.
        QCOMPARE(f.Editor()->col(), 4);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 5), QStringLiteral("1")); // "2" was not committed
    }
};

QTEST_MAIN(TestPharmacyEntry)
#include "test_pharmacyentry.moc"
