// The patient list: which rows each list type and criterion brings, how rows
// are coloured, what a chosen row makes the current patient, and the search
// boxes' keys.
#include "components/clsPatientSearch.h"
#include "mainwindow/frmInfo.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/test_patientlist_fixture.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/procedureoverride.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include <memory>

using namespace fixture;

namespace {

// Three admitted patients (one billed and cash basis, one cash basis), one
// discharged, two visits and an ER visit, and one revoked visit.
void hospital()
{
    // SANTOS and SANTIAGO share the beginning "SANT", which the last-name search relies on. H5 has
    // no admission or visit at all.
    patient({"H1", "SANTOS", "ANA", "CRUZ", "F", at(1980, 5, 1), "MARRIED", "PASIG", "H1"});
    patient({"H2", "SANTIAGO", "JOSE", "", "M", at(1975, 1, 2)});
    patient({"H3", "REYES", "LINA", "", "F", at(1990, 7, 3)});
    patient({"H4", "DELA CRUZ", "PEDRO", "", "M", at(1960, 3, 4)});
    patient({"H5", "O'BRIEN", "SEAN", "", "M", at(1970, 3, 4)});
    room("301", "C", 2800, "3P", "THIRD FLOOR PRIVATE");
    doctor("D1", "VILLA", "RAMON");
    doctor("D2", "LUNA", "ROSA");
    company("C1", "ACME INSURANCE");
    // The last value is the precaution: 2 for A1, 4 for A2 and 9 for A3, each leading to a
    // different case in precautionColours. A2 carries a billing date without a discharge date, so
    // it is still listed as admitted; A4 is the discharged one.
    admission({"A1", "H1", at(2024, 3, 1, 8, 30), {}, {}, "301", "H1", {}, "D1", "D2", "PHIC", 2});
    admission({"A2", "H2", at(2024, 3, 2, 9), {}, at(2024, 3, 6, 10), "301", "C1", {}, "D2", {}, {}, 4});
    admission({"A3", "H3", at(2024, 3, 3, 10), {}, {}, "301", "", {}, "D1", {}, {}, 9});
    admission({"A4", "H4", at(2024, 2, 1, 11), at(2024, 2, 5, 12), {}, "301", "H4"});
    // A2 is both billed and on cash basis, which lets rowColours check which of the two decides
    // the colour.
    cashBasis("A2", "DEPOSIT NOT SETTLED");
    cashBasis("A3", "OR CHARGES CASH ONLY");
    // The empty account of V1B makes the patient pay personally, V2B is told apart by its ER
    // number, and V3B is the revoked visit.
    visit({"V1B", "H1", at(2024, 3, 4, 8), {}, {}, "", {}, {}, {}, "PAY", "D1", "D2"});
    visit({"V2B", "H3", at(2024, 3, 4, 9), {}, {}, "C1", "ER-1"});
    visit({"V3B", "H2", at(2024, 3, 4, 10), {}, {}, "H2", {}, "R", "R"});
}

// Showing the window already lists the admitted patients, so tests can read the grid straight
// away. Rows and settings that the first listing should reflect must be in place before this call.
frmSearch& list()
{
    frmSearch& f = form<frmSearch>();
    f.Show();
    return f;
}

// Gives the admission numbers in the order shown, so a comparison checks the sorting too. Row 0 is
// the heading, and an empty list still keeps one blank row, which is skipped so that nobody listed
// gives an empty result.
QStringList listedAdmissions()
{
    FlexGrid* g = form<frmSearch>().MSHFlexList;
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        if (!g->TextMatrix(r, 2).isEmpty())
            out << g->TextMatrix(r, 2);
    return out;
}

// Looks the row up by admission number, since positions change with each search. The result is -1
// when it is not listed; row 0, the heading, is never returned.
int rowOf(const QString& idNum)
{
    FlexGrid* g = form<frmSearch>().MSHFlexList;
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 2) == idNum)
            return r;
    return -1;
}

void clickRow(int row)
{
    // The namespace must be written out: inside this function the plain name finds the
    // one-argument version and hides the fixture's.
    fixture::clickRow(form<frmSearch>().MSHFlexList, row);
}

} // namespace

// The session is started and stopped around each test function and data row, so tests may delete
// admissions or switch settings without affecting later ones.
class TestPatientList : public QObject {
    Q_OBJECT

    ListSession m_session;

private slots:
    void init()
    {
        m_session.start();
        hospital();
    }
    void cleanup() { m_session.stop(); }

    // "type" is the index of the patient type option: 0 in-patients, 1 out-patients, 2 ER. "box"
    // is the index of the search box: 0 last name, 1 hospital number, 2 admission number, or -1
    // for no search.
    void listTypesAndCriteria_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QStringList>("expected");
        // Sorted by name, REYES comes before SANTIAGO and SANTOS, hence A3, A2, A1. The discharged
        // A4 is left out.
        QTest::newRow("in-patients still admitted, by name") << 0 << -1 << "" << QStringList{"A3", "A2", "A1"};
        QTest::newRow("last name is a beginning, any case") << 0 << 0 << "sant" << QStringList{"A2", "A1"};
        // Taken as a wildcard, "SA%" would bring both SANTIAGO and SANTOS; as plain text it begins
        // no name.
        QTest::newRow("last name % is a letter") << 0 << 0 << "SA%" << QStringList{};
        // A search by hospital number also reaches discharged admissions, unlike the plain list.
        QTest::newRow("hospital number finds a discharged admission") << 0 << 1 << "H4" << QStringList{"A4"};
        QTest::newRow("admission number") << 0 << 2 << "A3" << QStringList{"A3"};
        QTest::newRow("out-patients: no ER, no revoked") << 1 << -1 << "" << QStringList{"V1B"};
        QTest::newRow("ER patients") << 2 << -1 << "" << QStringList{"V2B"};
        QTest::newRow("apostrophe in a name is just a letter") << 0 << 1 << "H5" << QStringList{};
    }
    void listTypesAndCriteria()
    {
        QFETCH(int, type);
        QFETCH(int, box);
        QFETCH(QString, criterion);
        QFETCH(QStringList, expected);
        gHospitalCode = QStringLiteral("TAVO"); // shows the ER option
        frmSearch& f = list();
        MessageScript script;
        // In-patients are already chosen when the window opens, so type 0 needs no press.
        if (type != 0)
            ui::press(f.window(), f.optPatientType(type)->objectName());
        // Without a criterion the list is the one shown on choosing the type
        // (Search stays disabled until something is typed).
        if (box >= 0) {
            ui::typeInto(f.window(), f.txtSearch(box)->objectName(), criterion);
            ui::press(f.window(), QStringLiteral("Command1"));
        }
        QCOMPARE(listedAdmissions(), expected);
        // The first row listed is the patient; a list of nobody has none.
        QCOMPARE(gPatientType, expected.isEmpty() ? QString() : QString(type == 0 ? "I" : "O"));
        script.verifyDone();
    }

    // Both days belong to the range, and being discharged does not exclude an admission.
    void admissionDateRange_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one day, discharged included") << QDate(2024, 2, 1) << QDate(2024, 2, 1) << QStringList{"A4"};
        // A3 was admitted on the end day at 10:00, so a range that stopped at that day's midnight
        // would lose it. A1, admitted on March 1, falls just before the range.
        QTest::newRow("end day included") << QDate(2024, 3, 2) << QDate(2024, 3, 3) << QStringList{"A3", "A2"};
        QTest::newRow("no admissions") << QDate(2024, 1, 1) << QDate(2024, 1, 31) << QStringList{};
    }
    void admissionDateRange()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, expected);
        frmSearch& f = list();
        f.cmdAdmDate_Click();
        // isVisibleTo() asks whether the frame would show inside its window, so the answer does
        // not depend on the window being on screen.
        QVERIFY(f.frmDateEntry->isVisibleTo(f.window()));
        f.dtpStartDate->setDate(from);
        f.dtpEndDate->setDate(to);
        // Index 0 accepts the dates and index 1 cancels them.
        f.cmdOKClose_Click(0);
        QCOMPARE(listedAdmissions(), expected);
        // Refresh repeats the date search until Cancel.
        f.Command2_Click();
        QCOMPARE(listedAdmissions(), expected);
        f.cmdOKClose_Click(1);
        f.Command2_Click();
        // After Cancel the next refresh goes back to the plain list of admitted patients, for all
        // three date ranges.
        QCOMPARE(listedAdmissions(), (QStringList{"A3", "A2", "A1"}));
    }

    // The list order fixes the rows: A3 is row 1, A2 row 2 and A1 row 3, so A2 alone gets the even
    // row's light blue. A null remark means that the label is hidden, which is different from an
    // empty text.
    void rowColours_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("back");
        QTest::addColumn<QString>("cashFlag");
        QTest::addColumn<QString>("remark"); // null: the remark label is hidden
        QTest::newRow("cash basis, odd row: red on white") << "A3" << frmSearch::cashBasisRed << frmSearch::rowWhite << "1"
                                                           << "OR CHARGES CASH ONLY";
        // Billing outranks cash basis: A2 has a cash basis entry, yet its text is blue, its flag
        // is 0 and its remark is not shown.
        QTest::newRow("billed and cash basis, even row: blue, flag 0") << "A2" << frmSearch::billedBlue << frmSearch::rowLightBlue
                                                                       << "0" << QString();
        QTest::newRow("plain, odd row") << "A1" << frmSearch::windowText() << frmSearch::rowWhite << "0" << QString();
    }
    void rowColours()
    {
        QFETCH(QString, idNum);
        QFETCH(QColor, text);
        QFETCH(QColor, back);
        QFETCH(QString, cashFlag);
        QFETCH(QString, remark);
        frmSearch& f = list();
        FlexGrid* g = f.MSHFlexList;
        const int r = rowOf(idNum);
        // rowOf() gives -1 for an admission that is not listed; stopping here keeps that out of
        // the cell reads below.
        QVERIFY(r > 0);
        // Column 0 is left out because it carries the precaution colour, which has its own test.
        for (int c = 1; c < 9; ++c) {
            QCOMPARE(g->CellForeColor(r, c), text);
            QCOMPARE(g->CellBackColor(r, c), back);
        }
        QCOMPARE(g->TextMatrix(r, 7), cashFlag);
        // Moving the current row is enough to update the remark and the record counter; no click
        // is needed. For A2 the counter reads "2  out of  3".
        g->setRow(r);
        QCOMPARE(f.lblLegend1->isVisibleTo(f.window()), !remark.isNull());
        if (!remark.isNull())
            QCOMPARE(f.lblLegend1->text(), remark);
        QCOMPARE(f.lblRecNum->text(), QStringLiteral("%1  out of  3").arg(r));
    }

    // Every case runs twice, with the precaution in the listed rows and with it missing there, and
    // the colour must be the same. An invalid expected colour means that the cell keeps the grid's
    // own background.
    void precautionColours_data()
    {
        QTest::addColumn<bool>("catalogue");
        QTest::addColumn<bool>("listGivesPrecaution");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QColor>("expected");
        // The hospital's own list procedure may not give the precaution with
        // the rows: the list then asks the admissions for them.
        for (const bool withList : {true, false}) {
            const char* how = withList ? "" : ", asked apart";
            QTest::addRow("fixed: 2 blue%s", how) << false << withList << "A1" << QColor(0, 0, 255);
            QTest::addRow("fixed: 4 red%s", how) << false << withList << "A2" << QColor(255, 0, 0);
            QTest::addRow("fixed: 9 unchanged%s", how) << false << withList << "A3" << QColor();
            QTest::addRow("catalogue colour%s", how) << true << withList << "A1" << QColor(0x11, 0x22, 0x33);
            // Precaution 9 has no catalogue row, so A3 gets dark cyan here, while with the fixed
            // colours the same precaution leaves the cell unchanged.
            QTest::addRow("catalogue without the row: dark cyan%s", how) << true << withList << "A3" << QColor(0, 128, 128);
        }
    }
    void precautionColours()
    {
        QFETCH(bool, catalogue);
        QFETCH(bool, listGivesPrecaution);
        QFETCH(QString, idNum);
        QFETCH(QColor, expected);
        // Declared outside the block below so that the replaced procedure stays in force until the
        // test ends.
        std::unique_ptr<ProcedureOverride> withoutPrecautions;
        if (!listGivesPrecaution) {
            const QString name = QStringLiteral("STATION..sp_Get_OR_PatientList");
            // The original body is copied into the lambda before the override is made, so calling
            // it runs the real procedure and not the replacement again.
            withoutPrecautions = std::make_unique<ProcedureOverride>(
                name, [real = procedures::find(name)->body](Connection& c, QVariantList& a) -> RecordSet {
                    // The same rows without their last column, the precaution.
                    const RecordSet full = real(c, a);
                    // The field name and the value in each row are removed together, so names and
                    // values still line up by position.
                    QStringList names = full.FieldNames();
                    names.removeLast();
                    QVector<QVector<QVariant>> rows = full.rows();
                    for (auto& row : rows)
                        row.removeLast();
                    return RecordSet(names, rows);
                });
        }
        setup(QStringLiteral("OREnableNewPrecaution"), QStringLiteral("1"));
        if (catalogue)
            setup(QStringLiteral("UseBuildPrecaution"), QStringLiteral("1"));
        // The settings just stored take effect only once they are loaded again, and this has to
        // happen before the list is shown.
        gSettings->LoadParameters();
        // The lowest byte is red, so 0x332211 becomes QColor(0x11, 0x22, 0x33). The row is added
        // even for the fixed colours: A1 must then still be blue, which shows that the catalogue
        // is used only when its setting is on.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoPrecautions (PrecautionID, Color) VALUES ('2', ?)"), {0x332211});
        frmSearch& f = list();
        FlexGrid* g = f.MSHFlexList;
        const QColor before = g->palette().base().color();
        // Column 0 alone shows the precaution. Where no colour is expected, the cell must report
        // the grid's base colour.
        QCOMPARE(g->CellBackColor(rowOf(idNum), 0), expected.isValid() ? expected : before);
    }

    // "&Refresh" colours every row from one read of the catalogue, however
    // many precautions the list holds (a read per precaution or per row
    // would slow a ward's list); a read that fails is said once, and each
    // precaution then shows dark cyan.
    void precautionCatalogueReadOncePerRefresh_data()
    {
        QTest::addColumn<bool>("catalogueFails");
        QTest::newRow("catalogue read") << false;
        QTest::newRow("catalogue read fails") << true;
    }
    void precautionCatalogueReadOncePerRefresh()
    {
        QFETCH(bool, catalogueFails);
        setup(QStringLiteral("OREnableNewPrecaution"), QStringLiteral("1"));
        setup(QStringLiteral("UseBuildPrecaution"), QStringLiteral("1"));
        gSettings->LoadParameters();
        // All three listed precautions are in the catalogue, so one read per precaution would cost
        // three trips where one is allowed.
        for (const char* id : {"2", "4", "9"})
            db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoPrecautions (PrecautionID, Color) VALUES (?, ?)"),
                         {QString::fromLatin1(id), 0x332211});
        frmSearch& f = list();
        FlexGrid* g = f.MSHFlexList;
        // Counts the database round trips of a single press of Refresh, as the difference of the
        // running counter before and after.
        auto refreshTrips = [&f] {
            const qint64 before = db().roundTrips();
            ui::press(f.window(), QStringLiteral("Command2"));
            return db().roundTrips() - before;
        };
        MessageScript script;
        // Held outside the block so that the table stays away through the refresh and the colour
        // checks.
        std::unique_ptr<testdb::DroppedTable> dropped;
        if (catalogueFails) {
            // The table is dropped only after the list has been shown, so the one expected message
            // belongs to the refresh. Three rows need a colour, yet the failure may be reported
            // just once.
            dropped = std::make_unique<testdb::DroppedTable>(QStringLiteral("BUILD_FILE..tbCoPrecautions"));
            script.expectContaining(QStringLiteral("Please notify your IT department."));
        }
        const qint64 coloured = refreshTrips();
        script.verifyDone();
        for (const char* id : {"A1", "A2", "A3"})
            QCOMPARE(g->CellBackColor(rowOf(QString::fromLatin1(id)), 0), catalogueFails ? QColor(0, 128, 128) : QColor(0x11, 0x22, 0x33));
        if (catalogueFails || db().engine() != Engine::PostgreSQL)
            return; // SQLite makes no round trips to count
        // With the catalogue switched off, the same refresh runs again as the yardstick. Whatever
        // else it costs cancels out, so the difference must be exactly the one catalogue read.
        db().execute(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = '0' WHERE Field = 'UseBuildPrecaution'"));
        gSettings->LoadParameters();
        QCOMPARE(coloured - refreshTrips(), qint64(1));
    }

    void inPatientRowIsTheCurrentPatient()
    {
        frmSearch& f = list();
        MessageScript script;
        // A2 is the second row. The first row is the patient as soon as the list opens, so these
        // values can only come from the click.
        clickRow(rowOf(QStringLiteral("A2")));
        QCOMPARE(gHospNum, QStringLiteral("H2"));
        QCOMPARE(gIdNum, QStringLiteral("A2"));
        // The name is built as last name, comma, first name, space and middle name; without a
        // middle name the space at the end remains.
        QCOMPARE(gPatientName, QStringLiteral("SANTIAGO, JOSE "));
        QCOMPARE(gPatientSex, QStringLiteral("M"));
        QCOMPARE(gPatientType, QStringLiteral("I"));
        QCOMPARE(gRoomClass, QStringLiteral("C"));
        QCOMPARE(gRoomID, QStringLiteral("301"));
        QCOMPARE(gRoomRate, QStringLiteral("2800"));
        QCOMPARE(gAttendingDoctorName, QStringLiteral("LUNA, ROSA"));
        QCOMPARE(gAdmissionDate, QStringLiteral("3/2/2024 9:00:00 AM"));
        // A2 is billed but not discharged, so the discharge date stays empty.
        QCOMPARE(gDischargeDate, QString());
        QCOMPARE(gAccountNum, QStringLiteral("C1"));
        QCOMPARE(gCompanyName, QStringLiteral("ACME INSURANCE"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(f.lblProcedures(i)->isEnabled());
        // Every name shows whole; the key columns do not show.
        FlexGrid* g = f.MSHFlexList;
        // Starts at row 1 because only the patients' names matter here, not the heading.
        for (int r = 1; r < g->Rows(); ++r)
            QVERIFY2(g->columnWidth(3) >= g->fontMetrics().horizontalAdvance(g->TextMatrix(r, 3)), qPrintable(g->TextMatrix(r, 3)));
        QVERIFY(g->isColumnHidden(7) && g->isColumnHidden(8));
        script.verifyDone();
    }

    void outPatientVisitWithEmptyAccount()
    {
        frmSearch& f = list();
        f.optPatientType(1)->click();
        MessageScript script;
        clickRow(rowOf(QStringLiteral("V1B")));
        QCOMPARE(gHospNum, QStringLiteral("H1"));
        QCOMPARE(gIdNum, QStringLiteral("V1B"));
        QCOMPARE(gPatientName, QStringLiteral("SANTOS, ANA CRUZ"));
        QCOMPARE(gPatientAddress, QStringLiteral("PASIG"));
        QCOMPARE(gPatientType, QStringLiteral("O"));
        // A visit has no room of its own: class "A" and room "OPD" are put in its place, and the
        // rate is empty.
        QCOMPARE(gRoomClass, QStringLiteral("A"));
        QCOMPARE(gRoomID, QStringLiteral("OPD"));
        QCOMPARE(gRoomRate, QString());
        QCOMPARE(gAttendingDoctorName, QStringLiteral("LUNA, ROSA"));
        // V1B has an empty account, so the patient's own hospital number serves as the account and
        // the company reads PERSONAL.
        QCOMPARE(gAccountNum, QStringLiteral("H1"));
        QCOMPARE(gCompanyName, QStringLiteral("PERSONAL"));
        script.verifyDone();
    }

    // A row can fail in two ways: its admission was deleted after the list was read, or it is the
    // blank row of an empty list.
    void failedValidationLeavesNoPatient_data()
    {
        QTest::addColumn<bool>("emptyList");
        QTest::newRow("admission gone since listed") << false;
        QTest::newRow("blank row of an empty list") << true;
    }
    void failedValidationLeavesNoPatient()
    {
        QFETCH(bool, emptyList);
        frmSearch& f = list();
        // A valid patient is chosen first, so that the globals and the procedure labels hold
        // something that the failed choice has to clear.
        clickRow(rowOf(QStringLiteral("A1")));
        QVERIFY(f.lblProcedures(0)->isEnabled());
        if (emptyList) {
            f.txtSearch(2)->setText(QStringLiteral("NOBODY"));
            f.Command1_Click();
            // Two rows means the heading and one blank row, and that blank row can still be
            // clicked.
            QCOMPARE(f.MSHFlexList->Rows(), 2);
        } else {
            db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IdNum = 'A2'"));
        }
        MessageScript script;
        script.expect(QStringLiteral("No records found."), QStringLiteral("Notification"), vbInformation, vbOK);
        // The grid is not refreshed after the delete, so A2 still has a row although its admission
        // is gone.
        clickRow(emptyList ? 1 : rowOf(QStringLiteral("A2")));
        script.verifyDone();
        // Keeping the earlier patient would be the dangerous outcome: later work would go to A1
        // while another row is marked.
        for (const QString* g : {&gHospNum, &gIdNum, &gPatientName, &gPatientType, &gRoomID, &gAccountNum, &gCompanyName})
            QCOMPARE(*g, QString());
        for (int i = 0; i < 3; ++i)
            QVERIFY(!f.lblProcedures(i)->isEnabled());
    }

    // Moving by keyboard must fill the same globals as a click, down to the account number, or the
    // marked row and the current patient would differ.
    void arrowKeysMakeTheRowCurrentInFull()
    {
        frmSearch& f = list();
        clickRow(1); // REYES
        QCOMPARE(gPatientName, QStringLiteral("REYES, LINA "));
        QTest::keyClick(f.MSHFlexList, Qt::Key_Down);
        QCOMPARE(f.MSHFlexList->Row(), 2);
        QCOMPARE(gIdNum, QStringLiteral("A2"));
        QCOMPARE(gPatientName, QStringLiteral("SANTIAGO, JOSE "));
        QCOMPARE(gAccountNum, QStringLiteral("C1"));
    }

    void searchBoxKeys()
    {
        frmSearch& f = list();
        // Entering a box (the window need not be active for the test).
        auto enter = [](QLineEdit* box) {
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(box, &in);
        };
        QLineEdit* name = f.txtSearch(0);
        enter(name);
        QTest::keyClicks(name, QStringLiteral("o'br1ien"));
        // Of "o'br1ien" the apostrophe and the digit are dropped and the rest becomes capitals.
        QCOMPARE(name->text(), QStringLiteral("OBRIEN"));
        QVERIFY(f.Command1->isEnabled());
        QLineEdit* number = f.txtSearch(1);
        enter(number);
        // Entering another box empties the one used before, so only one criterion is in force at a
        // time.
        QCOMPARE(name->text(), QString());
        QTest::keyClicks(number, QStringLiteral("h'1"));
        // The number box drops the apostrophe but keeps digits and small letters.
        QCOMPARE(number->text(), QStringLiteral("h1"));
        QTest::keyClick(number, Qt::Key_Return);
        // Enter searches just as the button does, and "h1" finds hospital number H1 whatever the
        // case.
        QCOMPARE(listedAdmissions(), QStringList{"A1"});
    }

    void infoWindowShowsTheChosenPatient()
    {
        frmSearch& f = list();
        clickRow(rowOf(QStringLiteral("A2")));
        // A new search lists other patients; the chosen one is still A2's row
        // only as long as it holds A2.
        f.txtSearch(0)->setText(QStringLiteral("SANTOS"));
        f.Command1_Click();
        frmInfo& info = form<frmInfo>();
        info.Load();
        // The search made its first row, A1, the current patient, so the window must show A1 and
        // no longer the A2 clicked earlier.
        QCOMPARE(info.lblInfo(1)->text(), gIdNum);
        QCOMPARE(info.lblInfo(0)->text(), QStringLiteral("H1"));
        QCOMPARE(info.lblPatient->text(), QStringLiteral("SANTOS, ANA CRUZ"));
        QCOMPARE(info.lblInfo(2)->text(), QStringLiteral("03/01/2024 08:30:00 AM"));
        QCOMPARE(info.lblInfo(3)->text(), QStringLiteral("301"));
        // Unloaded first so that the next Load() fills the labels anew for the out-patient.
        info.Unload();
        f.optPatientType(1)->click();
        info.Load();
        QCOMPARE(info.lblInfo(1)->text(), QStringLiteral("V1B"));
        // For a visit the room label reads "ER/OPD", not the "OPD" held in gRoomID.
        QCOMPARE(info.lblInfo(3)->text(), QStringLiteral("ER/OPD"));
    }
};

QTEST_MAIN(TestPatientList)
#include "test_patientlist.moc"
