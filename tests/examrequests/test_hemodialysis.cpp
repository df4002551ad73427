// The hemodialysis notification: a notice filled in and sent from the
// chart's action bar and found in the station's list, then revoked with its
// audit row; every refusal of the save; a save that fails or is abandoned
// leaving the database as it was and the entries on screen; the patient
// block for admissions and visits; the dialyzer box and its list; the
// proposed time late at night; and the revocations that must not happen.
#include "orders/orders_fixture.h"

#include "examrequests/frmNotificationforHemodialysis.h"
#include "platform/db/clock.h"
#include "support/listpick.h"
#include "support/press.h"
#include "support/testowner.h"

#include <QtTest>

using namespace ordersfixture;

namespace {

// The same form object is asked for again after its window has closed: the tests call isLoaded()
// on it after a save. So test code goes through this function instead of keeping a window pointer.
frmNotificationforHemodialysis& hemo() { return form<frmNotificationforHemodialysis>(); }
// The top-level widget that holds the form's controls. ui::press and ui::typeInto look up a
// control in it by object name, such as "cmdOption_0".
QWidget* win() { return hemo().window(); }

// The tests address these rows by position, so adding or renaming one shifts them: in the
// unfiltered dialyzer list DZ1 is row 1 and DZ2 row 2, and in the access box index 1 is the graft.
void catalogues()
{
    // DZ9 is inactive but shares the HIGH-FLUX beginning, so a list that filtered by name alone
    // would show it and fail the comparison in dialyzerBox().
    db().execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemoDialyzer (DialyzerID, Description, Status) VALUES "
                                "('DZ1', 'HIGH-FLUX 1.8 M2', 1), ('DZ2', 'HIGH-FLUX 2.1 M2', 1), ('DZ3', 'LOW-FLUX 1.3 M2', 1), "
                                "('DZ9', 'HIGH-FLUX OLD', 0)"));
    // Ordered by number: 2 before 10; null and 0 are not offered.
    db().execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemoAccess (AccessID, Description, STATUS) VALUES "
                                "('10', 'OTHERS', 1), ('2', 'ARTERIOVENOUS GRAFT', 1), ('1', 'ARTERIOVENOUS FISTULA', 1), "
                                "('3', 'RETIRED ACCESS', 0), ('4', 'UNSET ACCESS', NULL)"));
    // D2 is reached in two ways: by its code typed in the consultant's box, and by the letters REY
    // through the doctors' pick list.
    fixture::doctor(QStringLiteral("D2"), QStringLiteral("REYES"), QStringLiteral("LINDA"));
}

// A notice already in the unit's database.
void notice(const QString& idNum, const QString& station, const QString& status, const QDateTime& sent)
{
    // The hospital number is H1 whatever the admission, and the treatment is set one day after the
    // sending time. Callers pass a null QString as status for a pending notice and 'P' for one the
    // unit has processed.
    db().execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemo_Communication (HospNum, IdNum, Transdate, StationID, HemoDate, "
                                "AccessType, Duration, RoomNo, RequestedBy, PriorityLevel, RecordStatus) "
                                "VALUES ('H1', ?, ?, ?, ?, 'ARTERIOVENOUS GRAFT', '3', '301', 'NURSE02', '1', ?)"),
                 {idNum, sent, station, sent.addDays(1), status});
}

// With no argument the condition is 1 = 1 and the whole table is counted. The condition is joined
// to the SQL as text, so it must be a complete expression with its own quotes.
int notices(const QString& where = QStringLiteral("1 = 1"))
{
    return count(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemo_Communication WHERE ") + where);
}

// Counts revocations of whatever request, user or station, which suits the check that none was
// logged. The main test uses a narrower query of its own.
int audits() { return count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Remarks = 'Revoked Hemo Notification'")); }

// The indexes follow the window's labels: 0 to 2 the last, first and middle name, 3 the birth
// date, 4 the age, 5 the sex, 6 the ward, 7 the room and 8 the class.
QString data(int index) { return hemo().lblData[index]->text(); }

// Lets a part just shown take its place before it is clicked.
void settle() { QCoreApplication::processEvents(); }

// Double-clicks a row of the station's list.
void doubleClickListRow(int row)
{
    // cellRect() depends on the grid's current layout, so pending events are handled first;
    // otherwise the click could land where the row is not yet drawn.
    settle();
    FlexGrid& g = *hemo().mshflexLsitHemodialysis;
    const QPoint at = g.cellRect(row, 3).center();
    // A plain click goes before the double-click, as it does with a real mouse. Both go to the
    // viewport, because that is the widget whose coordinates cellRect() uses. On a disabled grid
    // neither has an effect, and listFoldsAndRereads() relies on that.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
}

// Picks the dialyzer on this row of the list the box's Enter brings up.
void pickDialyzer(int row)
{
    // Rows count from 1, as row 0 is the heading, and column 2 holds the name. One click is enough
    // to take the dialyzer and close the list, so the list must be open when this is called.
    settle();
    FlexGrid& g = *hemo().mshflexDialyzer;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(row, 2).center());
}

// Everything a complete notice needs, typed and pressed as a nurse would;
// `skip` names the one entry left out.
void fillAll(const QString& skip = QString())
{
    using ui::press;
    using ui::typeInto;
    frmNotificationforHemodialysis& w = hemo();
    // True when the entry is to be filled in. A word that matches none of the names below leaves
    // nothing out, so fillAll("all") would fill in the whole notice; refusals() therefore does not
    // call it for that row.
    auto unless = [&skip](const char* name) { return skip != QLatin1String(name); };
    if (unless("duration"))
        typeInto(win(), QStringLiteral("cboDuration"), QStringLiteral("4"));
    // Index 1 is the second access by number, ARTERIOVENOUS GRAFT, which the main test expects in
    // the saved row.
    if (unless("access"))
        w.cboAccessType->setCurrentIndex(1);
    // The box ignores typed letters, so the dialyzer has to come from the list. Enter on the empty
    // box lists the active ones, and row 1 is DZ1.
    if (unless("dialyzer")) {
        w.txtDialyzer[0]->setFocus();
        QTest::keyClick(w.txtDialyzer[0], Qt::Key_Return);
        pickDialyzer(1);
    }
    // The semicolon and the apostrophe are there to show that the text reaches the database
    // unchanged. For an admission the box already holds a diagnosis, which this text replaces.
    if (unless("diagnosis"))
        typeInto(win(), QStringLiteral("txtDiagnosis"), QStringLiteral("ESRD; patient's fistula clotted"));
    if (unless("dialyzate"))
        typeInto(win(), QStringLiteral("cboDialyzate"), QStringLiteral("Bicarb"));
    if (unless("heparin"))
        typeInto(win(), QStringLiteral("cboHeparin"), QStringLiteral("LMWH/dose"));
    if (unless("ps"))
        typeInto(win(), QStringLiteral("txtPS"), QStringLiteral("None"));
    if (unless("bfr"))
        typeInto(win(), QStringLiteral("cboBFR"), QStringLiteral("300"));
    if (unless("dfr"))
        typeInto(win(), QStringLiteral("cboDFR"), QStringLiteral("500"));
    // The number at the end of an option button's name is the value stored: optTreatment_1 gives
    // Treatment 1, optLevel_2 gives PriorityLevel 2 and optTransaction_1 gives TransactionType 1.
    if (unless("treatment"))
        press(win(), QStringLiteral("optTreatment_1"));
    if (unless("level"))
        press(win(), QStringLiteral("optLevel_2"));
    if (unless("transaction"))
        press(win(), QStringLiteral("optTransaction_1"));
}

} // namespace

// Tests script the expected windows and messages first, act inside the modal window and copy what
// they see into locals. The comparisons follow once the window has closed, because QCOMPARE and
// QVERIFY return only from the function they stand in, and inside a driver that would be the
// lambda and not the test.
class TestHemodialysis : public QObject {
    Q_OBJECT

    ChartSession m_session;

    // Opens the window on a patient as the chart does, runs `driver` while
    // it is open and closes it afterwards if the driver did not.
    void open(MessageScript& ms, const QString& idNum, const std::function<void()>& driver)
    {
        // The driver is registered before Show(), because a modal Show() does not return until the
        // window is done. The value returned, Rejected, is 0, the same as the plain 0 other
        // drivers return.
        ms.expectModal(QStringLiteral("frmNotificationforHemodialysis"), [driver](QDialog*) -> int {
            driver();
            return int(QDialog::Rejected);
        });
        frmNotificationforHemodialysis& w = hemo();
        // The patient is set before Show(), since the patient block is filled by the time the
        // driver runs.
        w.setIdNum(idNum);
        w.setHospNum(QStringLiteral("H1"));
        w.Show(vbModal);
        // A refused or failed save leaves the form loaded, so it is unloaded here and the next
        // test starts from a fresh window.
        w.Unload();
    }

private slots:
    void init()
    {
        // The order matters: the session comes first, because the steps after it write to its
        // database. The station has to be set before a window opens, as it is stored in the notice
        // and in the audit row and decides which notices are listed.
        m_session.setUp();
        gStationID = QStringLiteral("OR");
        // If this fails, Qt Test does not run the test function itself, so no test works on a
        // patient that was not selected.
        QVERIFY(listpick::admission(QStringLiteral("H1"), QStringLiteral("A1")));
        catalogues();
    }
    void cleanup()
    {
        // Qt Test calls this after a failed test too, so the fixed time set by proposedTime()
        // cannot carry over into the next test.
        Clock::reset();
        m_session.tearDown();
    }

    // The main road: from the chart's action bar, a notice typed in, signed
    // and sent, written whole; then listed in the station's list and revoked.
    void sentThenListedAndRevoked()
    {
        // A pending notice of another station, sent a minute earlier. It must not appear in the
        // list of OR, and at the end it must still be pending, which shows that the revocation
        // touched one request only.
        notice(QStringLiteral("X7"), QStringLiteral("ER"), QString(), Clock::now().addSecs(-60));
        frmFinal& chart = m_session.open();
        MessageScript ms;
        QStringList block, access;
        QString diagnosis, consultantName, dialyzerName;
        // The flags start at the values that fail, so the test cannot pass if the driver stops
        // before setting them.
        bool pickerShown = false, pickerAfter = true;
        ms.expectModal(QStringLiteral("frmNotificationforHemodialysis"), [&](QDialog*) -> int {
            frmNotificationforHemodialysis& w = hemo();
            // The patient block and the proposed diagnosis are read before fillAll(), which
            // overwrites the diagnosis.
            for (int i = 0; i < frmNotificationforHemodialysis::kPatientValues; ++i)
                block << data(i);
            diagnosis = w.txtDiagnosis->toPlainText();
            for (int i = 0; i < w.cboAccessType->count(); ++i)
                access << w.cboAccessType->itemText(i);

            // The dialyzer is left out here and picked by hand from row 2, so the saved code is
            // DZ2 and not the DZ1 that fillAll() would choose. That shows the code follows the row
            // clicked.
            fillAll(QStringLiteral("dialyzer"));
            w.txtDialyzer[0]->setFocus();
            QTest::keyClick(w.txtDialyzer[0], Qt::Key_Return);
            pickerShown = w.Picture6->isVisible();
            pickDialyzer(2);
            pickerAfter = w.Picture6->isVisible();
            dialyzerName = w.txtDialyzer[0]->text();
            // The question mark and the percent sign have meanings of their own in SQL, as a
            // parameter and as a wildcard. The text must come back from the table exactly as
            // typed.
            ui::typeInto(win(), QStringLiteral("txtOthers"), QStringLiteral("No heparin: 6 h post-op; O2 at 2 L/min, 100% on ventilator? no"));
            // The consultant by code and Enter, then the name edited by hand:
            // the code picked stays.
            ui::typeInto(win(), QStringLiteral("txtConsultant_0"), QStringLiteral("D2"));
            // Enter looks the code up and puts the doctor's name in its place: D2 becomes "REYES,
            // LINDA". The code itself is kept apart from the visible name.
            QTest::keyClick(w.txtConsultant[0], Qt::Key_Return);
            consultantName = w.txtConsultant[0]->text();
            QTest::keyClicks(w.txtConsultant[0], QStringLiteral(" MD"));
            // A fellow's name typed without a look-up sends no code.
            ui::typeInto(win(), QStringLiteral("txtResident_0"), QStringLiteral("RAMOS"));
            // Both the signature and the closing message are scripted before the button is
            // pressed, because the press does not return until the save has run through them. The
            // user who signs is stored as RequestedBy.
            chartfixture::signAs(ms, QStringLiteral("NURSE01"));
            ms.expect(QStringLiteral("Notification for Hemodialysis saved."), QStringLiteral("Notification"), vbInformation, vbOK);
            ui::press(win(), QStringLiteral("cmdOption_0"));
            return int(QDialog::Rejected);
        });
        // The click returns only after the modal window has closed. That is why the driver may
        // capture locals by reference and why the script can be checked on the next line.
        QTest::mouseClick(chart.cmdNextPatient(10), Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(!hemo().isLoaded()); // closed after the save

        // The age changes with the day the test is run, so this entry is compared with itself, and
        // the next line only requires that it is not empty.
        QCOMPARE(block, (QStringList{"SANTOS", "ANA", "CRUZ", "05/01/1980", block.at(4), "FEMALE", "3P", "301", "S-ervice Patient"}));
        QVERIFY(!block.at(4).isEmpty());
        QCOMPARE(diagnosis, QStringLiteral("APPENDICITIS"));
        QCOMPARE(access, (QStringList{"ARTERIOVENOUS FISTULA", "ARTERIOVENOUS GRAFT", "OTHERS"}));
        QVERIFY(pickerShown);
        QVERIFY(!pickerAfter);
        QCOMPARE(dialyzerName, QStringLiteral("HIGH-FLUX 2.1 M2"));
        QCOMPARE(consultantName, QStringLiteral("REYES, LINDA"));

        // Filtering on A1 keeps the other station's notice, X7, out of the count.
        const RecordSet rs = db().open(QStringLiteral("SELECT * FROM HEMODIALYSIS..tbHemo_Communication WHERE IdNum = 'A1'"));
        QCOMPARE(rs.RecordCount(), 1);
        auto f = [&rs](const char* name) { return rs.Fields(QString::fromLatin1(name)).toString(); };
        // The two lists run in the same field order, so a field added to one has to be added at
        // the same place in the other. Of "S-ervice Patient" only the S is stored. The resident's
        // code is empty because the name was typed without a look-up, and the empty last value is
        // the status of a pending notice.
        const QStringList expected{"H1", "OR", "3P", "301", "S", "4", "ARTERIOVENOUS GRAFT", "DZ2", "D2", "", "ESRD; patient's fistula clotted",
                                   "Bicarb", "LMWH/dose", "No heparin: 6 h post-op; O2 at 2 L/min, 100% on ventilator? no", "None",
                                   "1", "I", "1", "2", "300", "500", "NURSE01", ""};
        const QStringList got{f("HospNum"), f("StationID"), f("WardNo"), f("RoomNo"), f("Classification"), f("Duration"),
                              f("AccessType"), f("DialyzerID"), f("ConsultantID"), f("ResidentID"), f("Diagnosis"), f("Dialyzate"),
                              f("Heparin"), f("Others"), f("ProtamineSulfate"), f("TransactionType"), f("PatientType"),
                              f("Treatment"), f("PriorityLevel"), f("BFR"), f("DFR"), f("RequestedBy"), f("RecordStatus")};
        QCOMPARE(got, expected);
        const QDateTime hemoDate = rs.Fields(QStringLiteral("HemoDate")).toDateTime();
        QVERIFY(hemoDate > rs.Fields(QStringLiteral("Transdate")).toDateTime()); // an hour after the request, as proposed
        // Kept as text because the request number is compared with a grid cell and with the Idnum
        // of the audit row.
        const QString key = QString::number(rs.Fields(QStringLiteral("RequestID")).toLongLong());

        // Listed in the station's list (not the other station's), and revoked from it.
        QStringList row;
        bool enabledAfter = true;
        ms.expectModal(QStringLiteral("frmNotificationforHemodialysis"), [&](QDialog*) -> int {
            frmNotificationforHemodialysis& w = hemo();
            ui::press(win(), QStringLiteral("cmdList"));
            FlexGrid& g = *w.mshflexLsitHemodialysis;
            // Two rows are the heading and the one notice of this station. With another count the
            // driver leaves early, before any question is scripted; row then stays empty and the
            // size check below fails, and no wrong notice is revoked.
            if (g.Rows() != 2)
                return 0;
            // Column 0 is skipped, so row.at(n) is grid column n + 1: the request number at index
            // 1 stands in column 2, the name at index 2 in column 3.
            for (int c = 1; c < g.Cols(); ++c)
                row << g.TextMatrix(1, c);
            // The order of a revocation is question, signature, confirmation. The three are queued
            // before the double-click, which does not return until they have been answered.
            ms.expect(QStringLiteral("Are you sure you want to revoke this request?"), QStringLiteral("Confirmation"), vbYesNo + vbQuestion,
                      vbYes);
            chartfixture::signAs(ms, QStringLiteral("NURSE01"));
            ms.expect(QStringLiteral("Request successfully revoked."), QStringLiteral("Notification"), vbInformation, vbOK);
            doubleClickListRow(1);
            enabledAfter = g.isEnabled();
            return 0;
        });
        QTest::mouseClick(chart.cmdNextPatient(10), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(row.size(), 10);
        QCOMPARE(row.at(0), QStringLiteral("H1"));
        QCOMPARE(row.at(1), key);
        QCOMPARE(row.at(2), QStringLiteral("SANTOS, ANA CRUZ"));
        QCOMPARE(row.at(4), QStringLiteral("ARTERIOVENOUS GRAFT"));
        QCOMPARE(row.at(9), QStringLiteral("C"));
        QVERIFY(!enabledAfter); // the list is empty again
        // Revoking keeps the row: its status becomes R and the date is filled in.
        QCOMPARE(notices(QStringLiteral("IdNum = 'A1' AND RecordStatus = 'R' AND RevokeDate IS NOT NULL")), 1);
        // In the audit row Idnum holds the number of the request, not the admission.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Idnum = ? AND Remarks = 'Revoked Hemo Notification' "
                                      "AND UserID = 'NURSE01' AND StationID = 'OR'"),
                       {key}),
                 1);
        QCOMPARE(notices(QStringLiteral("IdNum = 'X7' AND ISNULL(RecordStatus,'') = ''")), 1);
    }

    // Each refusal names what is missing, writes nothing and keeps the window.
    void refusals_data()
    {
        QTest::addColumn<QString>("skip"); // the entry left out ("all": nothing entered)
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("pending"); // a pending notice of the admission exists
        QTest::addColumn<QString>("message");
        const QString nl = QStringLiteral("\r\n");
        // Each missing entry except the transaction type adds a line break and then its sentence,
        // so a single omission gives a message that starts with "\r\n".
        QTest::newRow("duration") << "duration"
                                  << "A1" << false << nl + "Please enter Duration.";
        QTest::newRow("access") << "access"
                                << "A1" << false << nl + "Please enter Type of Access.";
        // This row uses a visit because an admission's diagnosis is filled in when the window
        // opens; leaving it out there would not be refused.
        QTest::newRow("diagnosis") << "diagnosis"
                                   << "V1B" << false << nl + "Please enter Diagnosis.";
        QTest::newRow("dialyzate") << "dialyzate"
                                   << "A1" << false << nl + "Please enter Dialyzate.";
        QTest::newRow("protamine") << "ps"
                                   << "A1" << false << nl + "Please enter Protamine Sulfate.";
        QTest::newRow("blood flow") << "bfr"
                                    << "A1" << false << nl + "Please enter Blood Flow Rate/BFR.";
        QTest::newRow("dialysate flow") << "dfr"
                                        << "A1" << false << nl + "Please enter Dialysis Flow Rate/DFR.";
        QTest::newRow("priority") << "level"
                                  << "A1" << false << nl + "Please enter Priority Level.";
        QTest::newRow("treatment") << "treatment"
                                   << "A1" << false << nl + "Please enter Type of Treatment.";
        QTest::newRow("dialyzer") << "dialyzer"
                                  << "A1" << false << nl + "Please choose Dialyzer.";
        QTest::newRow("heparin: the message starts with a line break") << "heparin"
                                                                       << "A1" << false << nl + "Please enter Heparin.";
        QTest::newRow("transaction type: first, without a line break") << "transaction"
                                                                       << "A1" << false
                                                                       << "Please enter Transaction Type.";
        // The sentences stand in the order in which the window reports them, which is not the
        // order in which fillAll() enters them. The transaction type comes first and so has no
        // line break before it.
        const QString all = QStringLiteral("Please enter Transaction Type.") + nl + "Please enter Duration." + nl
            + "Please enter Type of Access." + nl + "Please enter Diagnosis." + nl + "Please enter Dialyzate." + nl
            + "Please enter Protamine Sulfate." + nl + "Please enter Blood Flow Rate/BFR." + nl
            + "Please enter Dialysis Flow Rate/DFR." + nl + "Please enter Priority Level." + nl
            + "Please enter Type of Treatment." + nl + "Please choose Dialyzer." + nl + "Please enter Heparin.";
        QTest::newRow("nothing entered, visit: twelve lines") << "all"
                                                              << "V1B" << false << all;
        // The line break is removed together with the sentence, which leaves eleven lines and no
        // blank one between them.
        QString withDiagnosis = all;
        withDiagnosis.remove(nl + QStringLiteral("Please enter Diagnosis."));
        QTest::newRow("nothing entered, admission: its diagnosis is filled in") << "all"
                                                                                << "A1" << false << withDiagnosis;
        // Nothing is entered here either, yet none of the twelve sentences is expected: the
        // pending notice is reported alone. The time is written the American way without leading
        // zeros, so 14:05:09 on 4 March 2024 reads "3/4/2024 2:05:09 PM".
        QTest::newRow("pending notice: only that is said")
            << "all"
            << "A1" << true << "A notification was previously sent to HEMODIALYSIS at 3/4/2024 2:05:09 PM  and it is Pending.";
    }
    void refusals()
    {
        QFETCH(QString, skip);
        QFETCH(QString, idNum);
        QFETCH(bool, pending);
        QFETCH(QString, message);
        // In these tables a number ending in B is a visit. It has to be selected in the patient
        // list before the window opens, replacing the admission that init() selected.
        if (idNum.endsWith(QLatin1Char('B')))
            QVERIFY(listpick::visit(QStringLiteral("H1"), QStringLiteral("V1B")));
        // The sending time must be the one written out in the expected message.
        if (pending)
            notice(idNum, QStringLiteral("OR"), QString(), QDateTime(QDate(2024, 3, 4), QTime(14, 5, 9)));
        // Counted after the pending notice is inserted, so that row compares 1 with 1 and the
        // others 0 with 0.
        const int before = notices();
        MessageScript ms;
        bool stillOpen = false;
        QString typed;
        open(ms, idNum, [&] {
            if (skip != QLatin1String("all"))
                fillAll(skip);
            // A pending notice is announced under another title and with a question icon, but OK
            // is still the only button.
            ms.expect(message, pending ? QStringLiteral("Confirmation") : QStringLiteral("Notification"),
                      (pending ? vbQuestion : vbInformation) + vbOKOnly, vbOK);
            ui::press(win(), QStringLiteral("cmdOption_0"));
            stillOpen = hemo().isLoaded() && win()->isVisible();
            // The blood flow stands for the entries as a whole. It is compared below only where
            // fillAll() typed it, which leaves out the rows "all" and "bfr".
            typed = hemo().cboBFR->currentText();
        });
        ms.verifyDone();
        QVERIFY(stillOpen);
        QCOMPARE(notices(), before);
        if (skip != QLatin1String("all") && skip != QLatin1String("bfr"))
            QCOMPARE(typed, QStringLiteral("300")); // the entries stay
    }

    // A dialyzer picked and its name then erased keeps its code, and still
    // refuses: both the name and the code are needed.
    void dialyzerNameErased()
    {
        MessageScript ms;
        QString code;
        open(ms, QStringLiteral("A1"), [&] {
            fillAll();
            frmNotificationforHemodialysis& w = hemo();
            w.txtDialyzer[0]->setFocus();
            // end(false) puts the cursor after the last character without selecting anything, so
            // each Backspace removes one character. "HIGH-FLUX 1.8 M2" has 16, so 20 presses empty
            // the box and the last four find nothing to delete.
            w.txtDialyzer[0]->end(false);
            for (int i = 0; i < 20; ++i)
                QTest::keyClick(w.txtDialyzer[0], Qt::Key_Backspace);
            // Element 0 of txtDialyzer is the visible name and element 1 the code that goes with
            // it.
            code = w.txtDialyzer[1]->text();
            ms.expect(QStringLiteral("\r\nPlease choose Dialyzer."), QStringLiteral("Notification"), vbInformation, vbOK);
            ui::press(win(), QStringLiteral("cmdOption_0"));
        });
        ms.verifyDone();
        QCOMPARE(code, QStringLiteral("DZ1"));
        QCOMPARE(notices(), 0);
    }

    // A save that does not go through leaves the database as it was and the
    // window open with what was typed. Another workstation moving the
    // patient while this user fills the notice in has the save refuse in the
    // room check's words.
    void failedSaveLeavesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message"); // "" for none
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("buttons");
        const QString notification = QStringLiteral("Notification");
        // No message is expected when the signature is cancelled, so the title and buttons of this
        // row are not used.
        QTest::newRow("re-validation cancelled") << "cancel"
                                                 << "" << notification << vbInformation;
        QTest::newRow("the server fails") << "fail"
                                          << "The hemodialysis unit's database is offline.\r\n\r\nPlease notify your IT department."
                                          << notification << vbInformation;
        // The text ends with the advice to notify the IT department and has the title
        // "Notification", unlike the pending refusal in refusals_data(). There the notice existed
        // before the button was pressed; here it appears only during the signature, so the save
        // itself has to find it.
        QTest::newRow("another workstation sent one meanwhile")
            << "race"
            << "A notification was previously sent to HEMODIALYSIS at 3/4/2024 2:05:09 PM  and it is Pending.\r\n\r\n"
               "Please notify your IT department."
            << notification << vbInformation;
        QTest::newRow("the patient moved to another room") << "moved"
                                                           << "Patient is transfered to room 302  -ICU" << vbAppTitle << vbOKOnly;
    }
    void failedSaveLeavesNothing()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, buttons);
        // Set up for each row but told to fail only in the row "fail". It is declared outside the
        // driver so that it still exists when the save runs.
        chartfixture::FailingProcedure failing(QStringLiteral("HEMODIALYSIS..sp_Save_Hemodialysis_Request"),
                                               QStringLiteral("The hemodialysis unit's database is offline."), how == QLatin1String("fail"));
        // The room must exist before the patient is moved into it, and the refusal quotes both its
        // number and its ICU code.
        if (how == QLatin1String("moved"))
            fixture::room("302", "I", 6500, "ICU", "INTENSIVE CARE UNIT");
        MessageScript ms;
        bool stillOpen = false;
        QString diagnosis;
        open(ms, QStringLiteral("A1"), [&] {
            fillAll();
            // The move comes after the window has opened and been filled in, so the window still
            // shows room 301 while the database already says 302.
            if (how == QLatin1String("moved"))
                testdb::owner().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '302' WHERE IdNum = 'A1'"));
            // Signing with a null user stands for cancelling the re-validation.
            if (how == QLatin1String("cancel"))
                chartfixture::signAs(ms, QString());
            else
                ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [how](QDialog*) {
                    // The other workstation's notice arrives while this user signs.
                    if (how == QLatin1String("race"))
                        notice(QStringLiteral("A1"), QStringLiteral("OR"), QString(), QDateTime(QDate(2024, 3, 4), QTime(14, 5, 9)));
                    // The signature is written out here, not left to signAs(), because the race
                    // row has to insert its notice while this dialog is open, between the press of
                    // the button and the save.
                    auto& f = form<frmTransaction_UserValidation>();
                    f.txtUserID->setText(QStringLiteral("NURSE01"));
                    f.txtAccessCode->setText(QStringLiteral("nurse01"));
                    f.cmdOK->click();
                    return 0;
                });
            if (!message.isEmpty())
                ms.expect(message, title, buttons, vbOK);
            ui::press(win(), QStringLiteral("cmdOption_0"));
            stillOpen = hemo().isLoaded() && win()->isVisible();
            diagnosis = hemo().txtDiagnosis->toPlainText();
        });
        ms.verifyDone();
        QVERIFY(stillOpen);
        QCOMPARE(diagnosis, QStringLiteral("ESRD; patient's fistula clotted"));
        // In the race row the one notice left is the other workstation's; this user's was not
        // added to it.
        QCOMPARE(notices(), how == QLatin1String("race") ? 1 : 0);
    }

    // An admission takes its class from tbPatient2. A visit shows ward OR and room ER/OPD and
    // takes its class from PatientType, whatever the case of the letters: "service" gives S-ervice
    // and "HMO" gives none. An emergency visit goes by tbERMaster instead, so V1B, a pay visit
    // otherwise, reads S-ervice Patient with the class X there.
    void patientBlock_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("setUp"); // SQL run first ("" none)
        QTest::addColumn<QString>("ward");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("classification");
        QTest::addColumn<QString>("message"); // "" none
        QTest::addColumn<QString>("listed"); // the kind of patient the patient list lists meanwhile
        QTest::newRow("admission of a pay patient") << "A1"
                                                    << "UPDATE PATIENT_DATA..tbPatient2 SET PatientClass = 'P' WHERE IdNum = 'A1'"
                                                    << "3P"
                                                    << "301"
                                                    << "P-ay Patient"
                                                    << ""
                                                    << "I";
        QTest::newRow("admission without a class row") << "A1"
                                                       << "DELETE FROM PATIENT_DATA..tbPatient2 WHERE IdNum = 'A1'"
                                                       << "3P"
                                                       << "301"
                                                       << ""
                                                       << ""
                                                       << "I";
        QTest::newRow("visit of a pay out-patient") << "V1B"
                                                    << ""
                                                    << "OR"
                                                    << "ER/OPD"
                                                    << "P-ay Patient"
                                                    << ""
                                                    << "O";
        QTest::newRow("visit, type written in small letters") << "V1B"
                                                              << "UPDATE PATIENT_DATA..tbOutPatient SET PatientType = 'service' WHERE IdNum = 'V1B'"
                                                              << "OR"
                                                              << "ER/OPD"
                                                              << "S-ervice Patient"
                                                              << ""
                                                              << "O";
        QTest::newRow("visit of another type: no class") << "V1B"
                                                         << "UPDATE PATIENT_DATA..tbOutPatient SET PatientType = 'HMO' WHERE IdNum = 'V1B'"
                                                         << "OR"
                                                         << "ER/OPD"
                                                         << ""
                                                         << ""
                                                         << "O";
        QTest::newRow("emergency visit: its own class") << "V1B"
                                                        << "UPDATE PATIENT_DATA..tbOutPatient SET ERNum = 'ER-1' WHERE IdNum = 'V1B'; "
                                                           "INSERT INTO PATIENT_DATA..tbERMaster (IdNum, HospNum, ERNum, PatientClassification) "
                                                           "VALUES ('V1B', 'H1', 'ER-1', 'X')"
                                                        << "OR"
                                                        << "ER/OPD"
                                                        << "S-ervice Patient"
                                                        << ""
                                                        << "O";
        // With no registration the ward, room, class and age stay empty, but the name and sex
        // still appear, as they come from the patient master by hospital number.
        QTest::newRow("visit not registered") << "V9B"
                                              << ""
                                              << ""
                                              << ""
                                              << ""
                                              << "No record found."
                                              << "O";
        // This row and the next set the patient list to the other kind of patient. The block must
        // follow the number given to the window, not what the list happens to show.
        QTest::newRow("admission, the list on out-patients") << "A1"
                                                             << "UPDATE PATIENT_DATA..tbPatient2 SET PatientClass = 'P' WHERE IdNum = 'A1'"
                                                             << "3P"
                                                             << "301"
                                                             << "P-ay Patient"
                                                             << ""
                                                             << "O";
        QTest::newRow("visit, the list on in-patients") << "V1B"
                                                        << ""
                                                        << "OR"
                                                        << "ER/OPD"
                                                        << "P-ay Patient"
                                                        << ""
                                                        << "I";
    }
    void patientBlock()
    {
        QFETCH(QString, idNum);
        QFETCH(QString, setUp);
        QFETCH(QString, ward);
        QFETCH(QString, room);
        QFETCH(QString, classification);
        QFETCH(QString, message);
        QFETCH(QString, listed);
        // Statements are separated by a semicolon and a space and run one at a time, so that pair
        // must not occur inside a value. An empty text runs nothing.
        for (const QString& sql : setUp.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            db().execute(sql);
        if (listed == QLatin1String("O"))
            QVERIFY(listpick::visit(QStringLiteral("H1"), QStringLiteral("V1B")));
        else
            QVERIFY(listpick::admission(QStringLiteral("H1"), QStringLiteral("A1")));
        MessageScript ms;
        if (!message.isEmpty())
            ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        QStringList got;
        QString age;
        open(ms, idNum, [&] {
            // The order is that of the expected list below: ward, room, class, last name, sex.
            got << data(6) << data(7) << data(8) << data(0) << data(5);
            age = data(4);
        });
        ms.verifyDone();
        // The patient master is read first, whatever the registration.
        QCOMPARE(got, (QStringList{ward, room, classification, "SANTOS", "FEMALE"}));
        // Checks both directions at once: the age is empty when the "No record found." message is
        // expected and filled in when it is not.
        QCOMPARE(age.isEmpty(), !message.isEmpty());
    }

    // Only a picked name goes into the dialyzer box: letters are ignored,
    // Backspace shortens it, Enter lists the active dialyzers that begin
    // with what is left.
    void dialyzerBox()
    {
        MessageScript ms;
        QString afterLetters, afterPick;
        QStringList listed, listedAgain;
        bool hiddenWhenNone = false;
        // Reads the names from column 2 of the open list, leaving out the heading in row 0.
        auto names = [] {
            QStringList out;
            FlexGrid& g = *hemo().mshflexDialyzer;
            for (int r = 1; r < g.Rows(); ++r)
                out << g.TextMatrix(r, 2);
            return out;
        };
        open(ms, QStringLiteral("A1"), [&] {
            frmNotificationforHemodialysis& w = hemo();
            w.txtDialyzer[0]->setFocus();
            // Had these letters been taken, Enter would list only LOW-FLUX 1.3 M2. All three
            // active dialyzers are expected, which shows that the box was still empty.
            QTest::keyClicks(w.txtDialyzer[0], QStringLiteral("LOW"));
            afterLetters = w.txtDialyzer[0]->text();
            QTest::keyClick(w.txtDialyzer[0], Qt::Key_Return);
            listed = names();
            pickDialyzer(1);
            afterPick = w.txtDialyzer[0]->text();
            w.txtDialyzer[0]->setFocus();
            w.txtDialyzer[0]->end(false);
            // Six of the 16 characters go and ten remain, "HIGH-FLUX ". This drops the LOW-FLUX
            // dialyzer from the list, and DZ9, which also begins this way, stays out because it is
            // inactive.
            for (int i = 0; i < 6; ++i) // "HIGH-FLUX 1.8 M2" -> "HIGH-FLUX "
                QTest::keyClick(w.txtDialyzer[0], Qt::Key_Backspace);
            QTest::keyClick(w.txtDialyzer[0], Qt::Key_Return);
            listedAgain = names();
            // The button closes the open list.
            const bool open = w.Picture6->isVisible();
            QTest::mouseClick(w.cmdDialyzer, Qt::LeftButton);
            const bool closed = !w.Picture6->isVisible();
            // Set from code because typing is ignored. No dialyzer begins with this text, so the
            // button must show the message and leave the list closed.
            w.txtDialyzer[0]->setText(QStringLiteral("NONE SUCH"));
            ms.expect(QStringLiteral("Please check build file of dialyzers."), QStringLiteral("Notification"), vbInformation, vbOK);
            QTest::mouseClick(w.cmdDialyzer, Qt::LeftButton);
            // Three facts in one flag: Enter had opened the list, the first press of the button
            // closed it, and the press that found nothing did not open it.
            hiddenWhenNone = open && closed && !w.Picture6->isVisible();
        });
        ms.verifyDone();
        QCOMPARE(afterLetters, QString());
        QCOMPARE(listed, (QStringList{"HIGH-FLUX 1.8 M2", "HIGH-FLUX 2.1 M2", "LOW-FLUX 1.3 M2"}));
        QCOMPARE(afterPick, QStringLiteral("HIGH-FLUX 1.8 M2"));
        QCOMPARE(listedAgain, (QStringList{"HIGH-FLUX 1.8 M2", "HIGH-FLUX 2.1 M2"}));
        QVERIFY(hiddenWhenNone);
    }

    // The fellow found through the doctors' pick list; nothing changes when
    // the list is closed without a pick.
    void doctorPickList()
    {
        // This flag belongs to a shared object and outlives the window, so the test has to put it
        // back itself.
        gCodeSearch->SearchMode = true;
        MessageScript ms;
        QString name, code, nameAfterCancel;
        open(ms, QStringLiteral("A1"), [&] {
            frmNotificationforHemodialysis& w = hemo();
            ui::typeInto(win(), QStringLiteral("txtResident_0"), QStringLiteral("REY"));
            // Select is pressed without choosing a row first, so the pick is the row the list
            // itself has current for REY.
            ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* dlg) {
                QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
                return 0;
            });
            ui::press(win(), QStringLiteral("cmdResident"));
            name = w.txtResident[0]->text();
            code = w.txtResident[1]->text();
            // The second look-up starts with the picked name already in the box; rejecting the
            // dialog must leave that name there.
            ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* dlg) {
                dlg->reject();
                return 0;
            });
            ui::press(win(), QStringLiteral("cmdResident"));
            nameAfterCancel = w.txtResident[0]->text();
        });
        // Put back before the checks: a failing one returns at once, and the flag would then stay
        // set for the tests that follow.
        gCodeSearch->SearchMode = false;
        ms.verifyDone();
        QCOMPARE(name, QStringLiteral("REYES, LINDA"));
        QCOMPARE(code, QStringLiteral("D2"));
        QCOMPARE(nameAfterCancel, name);
    }

    // Late in the evening the proposed hour falls on the next day; earlier
    // days cannot be chosen.
    void proposedTime_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("days"); // the proposed date, from today
        QTest::addColumn<QTime>("proposed");
        // The proposal is the current time plus one hour with the seconds kept: 14:20:05 gives
        // 15:20:05 on the same day. In the next row 23:30 gives 00:30, and the date must move on
        // by one day with it.
        QTest::newRow("afternoon") << QTime(14, 20, 5) << 0 << QTime(15, 20, 5);
        QTest::newRow("half past eleven at night") << QTime(23, 30) << 1 << QTime(0, 30);
    }
    void proposedTime()
    {
        QFETCH(QTime, now);
        QFETCH(int, days);
        QFETCH(QTime, proposed);
        const QDate today(2026, 12, 10);
        // The clock is fixed before the window opens, because the date and time are already
        // proposed when the driver reads them.
        Clock::set(QDateTime(today, now));
        MessageScript ms;
        QDate date, earliest;
        QTime time;
        open(ms, QStringLiteral("A1"), [&] {
            date = hemo().dtpHemoDate->date();
            // The earliest date allowed stays today even when the proposal falls on tomorrow, so
            // the user can still go back to the present day.
            earliest = hemo().dtpHemoDate->minimumDate();
            time = hemo().dtpHemoTime->time();
        });
        ms.verifyDone();
        QCOMPARE(date, today.addDays(days));
        QCOMPARE(earliest, today);
        QCOMPARE(time, proposed);
    }

    // The list button unfolds and folds, reading the list each time; an
    // empty list shows one blank row and cannot be double-clicked.
    void listFoldsAndRereads()
    {
        MessageScript ms;
        bool shown = false, hiddenAgain = false, emptyDisabled = false;
        int rowsAfter = 0;
        open(ms, QStringLiteral("A1"), [&] {
            frmNotificationforHemodialysis& w = hemo();
            FlexGrid& g = *w.mshflexLsitHemodialysis;
            ui::press(win(), QStringLiteral("cmdList"));
            shown = w.ListShown();
            // An empty list also has two rows, the heading and a blank one, so the row count alone
            // does not tell it from a list with one notice. The empty request number in column 2
            // and the disabled grid do.
            emptyDisabled = g.Rows() == 2 && g.TextMatrix(1, 2).isEmpty() && !g.isEnabled();
            // No question is in the script at this point, so none may come up.
            doubleClickListRow(1); // nothing is asked
            // Both notices arrive while the list is unfolded. The second press folds it and must
            // read it again all the same; A3 is already processed and stays out, which leaves the
            // heading and A2.
            notice(QStringLiteral("A2"), QStringLiteral("OR"), QString(), Clock::now());
            notice(QStringLiteral("A3"), QStringLiteral("OR"), QStringLiteral("P"), Clock::now());
            ui::press(win(), QStringLiteral("cmdList"));
            hiddenAgain = !w.ListShown();
            rowsAfter = g.Rows();
        });
        ms.verifyDone();
        QVERIFY(shown);
        QVERIFY(emptyDisabled);
        QVERIFY(hiddenAgain);
        QCOMPARE(rowsAfter, 2); // the pending one only, read on the second press too
    }

    // A revocation answered No, abandoned at the re-validation, or of a
    // notice the unit processed meanwhile: nothing is revoked, no audit row,
    // no success message.
    void revocationNotMade_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("answered No") << "no";
        QTest::newRow("re-validation cancelled") << "cancel";
        QTest::newRow("processed meanwhile") << "processed";
    }
    void revocationNotMade()
    {
        QFETCH(QString, how);
        notice(QStringLiteral("A2"), QStringLiteral("OR"), QString(), Clock::now());
        // The table holds just the notice inserted above, so the query needs no condition. That
        // notice belongs to A2 while the window is opened on A1: the list covers the station, not
        // the patient on screen.
        const QString key = db().scalar(QStringLiteral("SELECT RequestID FROM HEMODIALYSIS..tbHemo_Communication")).toString();
        MessageScript ms;
        open(ms, QStringLiteral("A1"), [&] {
            ui::press(win(), QStringLiteral("cmdList"));
            // After No the script expects nothing more, not even the signature. With Yes the
            // signature dialog follows, to be cancelled or signed.
            ms.expect(QStringLiteral("Are you sure you want to revoke this request?"), how == QLatin1String("no") ? vbNo : vbYes);
            if (how == QLatin1String("cancel"))
                chartfixture::signAs(ms, QString());
            if (how == QLatin1String("processed")) {
                // The status changes after the list was read, so the grid still offers the notice
                // as pending. The revocation has to check the database again, and it refuses with
                // the request number in its message.
                db().execute(QStringLiteral("UPDATE HEMODIALYSIS..tbHemo_Communication SET RecordStatus = 'P'"));
                chartfixture::signAs(ms, QStringLiteral("NURSE01"));
                ms.expect(QStringLiteral("The hemodialysis notification %1 is no longer pending.\r\n\r\nPlease notify your IT department.")
                              .arg(key),
                          QStringLiteral("Notification"), vbInformation, vbOK);
            }
            doubleClickListRow(1);
        });
        ms.verifyDone();
        // In the processed case the status must also stay P; turning it into R would undo what the
        // unit has already done.
        QCOMPARE(notices(QStringLiteral("RecordStatus = 'R'")), 0);
        QCOMPARE(audits(), 0);
    }
};

// QTEST_MAIN supplies a main() that creates the application object the widgets need. The moc file
// is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestHemodialysis)
#include "test_hemodialysis.moc"
