// Nurses' notes: the shift lists and the shift proposed for a time, a note
// saved under it (a pasted apostrophe stored as a backquote), the list in order, correction and deletion by
// the author only with the audit line, and the two printed reports.
#include "chart/modNursesNotes.h"
#include "chart/pgNursesNotes.h"
#include "components/clsCurrentuser.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "chart/chart_fixture.h"
#include "shared/test_rights_fixture.h"
#include "support/listpick.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using chartfixture::signAs;

namespace {

// Admission number of the stay picked in init, and the default in addNote, so a note added without
// a number belongs to the patient the page shows. The printed report is searched for the same
// number.
const QString kIdNum = QStringLiteral("240301");
const QString kNotification = QStringLiteral("Notification");

// Writes the note straight to the table, past the page, so that a test can choose its time, author
// and admission freely and its text is stored unchanged, apostrophes included. The number is read
// back as the highest TransNum, which is the new row's as long as numbers grow and nothing else is
// inserted in between.
qlonglong addNote(const QDateTime& when, const QString& shift, const QString& text, const QString& user,
                  const QString& idNum = kIdNum)
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseNotes (IdNum, Transdate, Dayshift, Notes, UserID, StationID) "
                                "VALUES (?, ?, ?, ?, ?, 'OR')"),
                 {idNum, when, shift, text, user});
    return db().scalar(QStringLiteral("SELECT MAX(TransNum) FROM STATION..tbNurseNotes")).toLongLong();
}

// Gives the entries in list order and keeps repeats, so comparing with an expected list also shows
// a shift listed twice.
QStringList items(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

// Each test gets a fresh database state, a signed-in nurse, one picked stay and a new page from
// init. Notes come either from the page itself or from addNote, which the page sees only at the
// next Get_NurseNotes. Messages and signatures are scripted in the order they must appear, before
// the click that raises them, and verifyDone closes the script before the tables and the page are
// compared.
class TestNotes : public QObject {
    Q_OBJECT

private:
    // Made anew in init and released in cleanup, so no test sees the lists, buttons or text left
    // by another.
    std::unique_ptr<pgNursesNotes> page;

    // Finds the grid row of a note by its number, which column 5 holds as text. Row 0 carries the
    // headings, so the search starts at 1; an empty list has one blank row there, which matches no
    // number. The result is -1 when the note is not listed.
    int rowOf(qlonglong transNum) const
    {
        for (int r = 1; r < page->mshflexPrevNotes->Rows(); ++r)
            if (page->mshflexPrevNotes->TextMatrix(r, 5) == QString::number(transNum))
                return r;
        return -1;
    }

    // Chooses a note as a click on its row does: the current row is set first, because the
    // handler, called here without a mouse event, is given no row. The note must already be
    // listed, so Get_NurseNotes has to run before.
    void select(qlonglong transNum)
    {
        page->mshflexPrevNotes->setRow(rowOf(transNum));
        page->mshflexPrevNotes_Click();
    }

private slots:

    // The page comes last, when the user is signed in and the stay is picked, since it is built on
    // the chart that globalsChart() gives.
    void init()
    {
        chartfixture::freshStart();
        chartfixture::signInNurseWithColleague();
        // The report test expects these three names joined as "DELA CRUZ, JUAN SANTOS", so a
        // change here must be made there too.
        QVERIFY(listpick::stay({.hospNum = QStringLiteral("000101"), .idNum = kIdNum, .lastName = QStringLiteral("DELA CRUZ"), .firstName = QStringLiteral("JUAN"), .middleName = QStringLiteral("SANTOS")}));
        page = std::make_unique<pgNursesNotes>(chartfixture::globalsChart());
    }

    // QtTest runs this after a failed test as well. The page is released before the forms are
    // destroyed.
    void cleanup()
    {
        page.reset();
        Forms::destroyAll();
    }

    // Each shift takes its own hours: a 14:00 note is an afternoon note.
    void proposedShift_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("shift");
        QTest::newRow("06:00") << QTime(6, 0) << "6AM-2PM";
        // 13:59 and 14:00 stand on either side of a change of shift, as do 21:59 and 22:00: the
        // starting minute belongs to the new shift, the last minute before it to the old one.
        QTest::newRow("13:59") << QTime(13, 59) << "6AM-2PM";
        QTest::newRow("14:00") << QTime(14, 0) << "2PM-10PM";
        QTest::newRow("21:59") << QTime(21, 59) << "2PM-10PM";
        // The night shift runs over midnight, so 22:00 and 03:00 must both give it, though one is
        // later and the other earlier than every hour of the two day shifts.
        QTest::newRow("22:00") << QTime(22, 0) << "10PM-6AM";
        QTest::newRow("03:00") << QTime(3, 0) << "10PM-6AM";
    }

    void proposedShift()
    {
        QFETCH(QTime, time);
        QFETCH(QString, shift);
        QCOMPARE(Propose_NurseShift(time), shift);
    }

    void shiftLists_data()
    {
        QTest::addColumn<QStringList>("table"); // rows in use, in order
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("fromTable");
        QTest::newRow("standard") << QStringList() << "ABC" << QStringList{"6AM-2PM", "2PM-10PM", "10PM-6AM"} << false;
        // With no table rows in use, the client code decides: this one gets the standard three
        // followed by three more, in that order.
        QTest::newRow("client XQ") << QStringList() << "XQ"
                                   << QStringList{"6AM-2PM", "2PM-10PM", "10PM-6AM", "7AM-3PM", "3PM-11PM", "11PM-7PM"} << false;
        // Rows in use outrank the client code, so none of the built-in shifts appear although the
        // client is XQ. DAY is entered twice and must be listed once, at its first place.
        QTest::newRow("table") << QStringList{"DAY", "NIGHT", "DAY"} << "XQ" << QStringList{"DAY", "NIGHT"} << true;
    }

    void shiftLists()
    {
        QFETCH(QStringList, table);
        QFETCH(QString, client);
        QFETCH(QStringList, listed);
        QFETCH(bool, fromTable);
        for (const QString& s : table)
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseShifts (Shift, Status) VALUES (?, '1')"), {s});
        // Added in every case, also where no other row exists. There it shows that a table holding
        // only a row of Status '0' counts as empty: the built-in shifts are listed and
        // ShiftsFromTable stays false.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseShifts (Shift, Status) VALUES ('RETIRED', '0')"));
        gHospitalCode = client;
        page->Load_NurseShifts();
        page->Load_NurseShifts(); // loading again lists nothing twice
        QCOMPARE(page->ShiftsFromTable, fromTable);
        // Box 0 belongs to the new note and box 1 to the note being corrected; both must offer the
        // same shifts.
        QCOMPARE(items(page->cboShift[0]), listed);
        QCOMPARE(items(page->cboShift[1]), listed);
        QCOMPARE(page->cboShift[0]->currentText(), listed.first());
    }

    // A note is saved under the shift proposed for the time, its text as
    // typed and pasted but for an apostrophe, which only pasting brings and
    // which is stored as a backquote.
    void savedUnderProposedShift()
    {
        page->Load_NurseShifts();
        page->Get_NurseNotes();
        // The expected shift is worked out from gServerDate, the same time the page must go by, so
        // the test holds at whatever hour it runs.
        const QString proposed = Propose_NurseShift(gServerDate.time());
        QCOMPARE(page->cboShift[0]->currentText(), proposed);
        // Typed, then a line pasted (letters a keyboard may not have, and
        // apostrophes).
        ui::typeInto(page.get(), QStringLiteral("txtNotesEntry"), QStringLiteral("Pain 3/10; O2 at 2 L/min"));
        page->txtNotesEntry->insertPlainText(QStringLiteral(" – patient's \"comfortable\".\nSeen by Dr. Peña's resident."));
        // Only the two apostrophes differ from what was entered: the dash, the double quotes, the
        // ñ and the line break must come back unchanged.
        const QString text = QStringLiteral("Pain 3/10; O2 at 2 L/min – patient`s \"comfortable\".\nSeen by Dr. Peña`s resident.");
        MessageScript ms;
        // An empty user refuses the validation. The page then asks whether to go on, "Yes" brings
        // the validation back, and NURSE01 is accepted the second time; the note must survive the
        // first refusal and be stored once.
        signAs(ms, QString());
        ms.expect(QStringLiteral("Unable to continue this transaction! \r\nAre you sure you want to save Nurses Notes?"),
                  kNotification, vbYesNo + vbInformation, vbYes);
        signAs(ms, QStringLiteral("NURSE01"));
        ui::press(page.get(), QStringLiteral("cmdSaveNotes_0"));
        ms.verifyDone();

        const RecordSet rs = db().open(QStringLiteral("SELECT IdNum, Dayshift, Notes, UserID, StationID FROM STATION..tbNurseNotes"));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.Fields("Notes").toString(), text);
        QCOMPARE(rs.Fields("Dayshift").toString(), proposed);
        QCOMPARE(rs.Fields("UserID").toString(), QStringLiteral("NURSE01"));
        QCOMPARE(rs.Fields("StationID").toString(), QStringLiteral("OR"));
        // After a save the entry box is empty and the list is already read again: the new note
        // stands in row 1, with the author's full name in column 3 where the table holds only the
        // user code.
        QCOMPARE(page->txtNotesEntry->toPlainText(), QString());
        QCOMPARE(page->mshflexPrevNotes->TextMatrix(1, 2), proposed);
        QCOMPARE(page->mshflexPrevNotes->TextMatrix(1, 3), QStringLiteral("SANTOS, MARIA LUNA"));
    }

    void emptyNoteRefused()
    {
        page->Get_NurseNotes();
        // Switched on by hand while the entry box is empty, so that the check after the click
        // shows the refusal itself switching the button off.
        page->cmdSaveNotes[0]->setEnabled(true);
        MessageScript ms;
        ms.expect(QStringLiteral("No data to save."), kNotification, vbInformation, vbOK);
        page->cmdSaveNotes_Click(0);
        ms.verifyDone();
        QVERIFY(!page->cmdSaveNotes[0]->isEnabled());
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseNotes")).toInt(), 0);
    }

    void listInOrder()
    {
        page->Get_NurseNotes();
        QVERIFY(!page->mshflexPrevNotes->isEnabled()); // no notes yet
        // An empty list still has two rows, the headings and a blank one, so the row count alone
        // does not tell no notes from one note; the disabled grid does.
        QCOMPARE(page->mshflexPrevNotes->Rows(), 2);
        // The later note is entered first and so gets the lower number. The list must go by the
        // note's time: the one of March 14, 23:00 belongs in row 1, although it was entered
        // second.
        const qlonglong late = addNote(QDateTime(QDate(2026, 3, 15), QTime(9, 0)), QStringLiteral("6AM-2PM"),
                                       QStringLiteral("second"), QStringLiteral("NURSE02"));
        const qlonglong early = addNote(QDateTime(QDate(2026, 3, 14), QTime(23, 0)), QStringLiteral("10PM-6AM"),
                                        QStringLiteral("first"), QStringLiteral("NURSE01"));
        // A note of another admission, which must stay out: three rows below are the headings and
        // the patient's two notes.
        addNote(QDateTime(QDate(2026, 3, 14), QTime(10, 0)), QStringLiteral("6AM-2PM"), QStringLiteral("other"),
                QStringLiteral("NURSE01"), QStringLiteral("999999"));
        page->Get_NurseNotes();
        FlexGrid* g = page->mshflexPrevNotes;
        QVERIFY(g->isEnabled());
        QCOMPARE(g->Rows(), 3);
        QCOMPARE(g->TextMatrix(0, 1), QStringLiteral("Date / Time"));
        QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("3/14/2026 11:00:00 PM"));
        QCOMPARE(g->TextMatrix(1, 5), QString::number(early));
        QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("6AM-2PM"));
        QCOMPARE(g->TextMatrix(2, 3), QStringLiteral("RAMOS, JOSEFINA CRUZ"));
        QCOMPARE(g->TextMatrix(2, 4), QStringLiteral("NURSE02"));
        QCOMPARE(g->TextMatrix(2, 5), QString::number(late));
        // Choosing a note shows its text and author and enables "Edit" (button 1) and the print
        // button.
        select(late);
        QCOMPARE(page->txtPrevNotes->toPlainText(), QStringLiteral("second"));
        QCOMPARE(page->lblInfo13->text(), QStringLiteral(" RAMOS, JOSEFINA CRUZ"));
        QVERIFY(page->cmdSaveNotes[1]->isEnabled());
        QVERIFY(page->cmdNotesPrint->isEnabled());
    }

    // Only the author corrects a note; "Update" checks the user accepted at
    // "Edit" again. A pasted apostrophe in the correction is stored as a
    // backquote, as in a new note.
    void correction_data()
    {
        QTest::addColumn<QString>("signer");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("author") << "NURSE01" << true;
        QTest::newRow("other user") << "NURSE02" << false;
    }

    // Button 1 asks for a signature and, for the author, opens the text and enables button 2,
    // which saves. No second signature is scripted for button 2, so one asked there would not
    // match the script. The one script serves both clicks and is checked after each.
    void correction()
    {
        QFETCH(QString, signer);
        QFETCH(bool, allowed);
        const qlonglong id = addNote(QDateTime(QDate(2026, 3, 14), QTime(9, 0)), QStringLiteral("6AM-2PM"),
                                     QStringLiteral("Dressing dry."), QStringLiteral("NURSE01"));
        page->Load_NurseShifts();
        page->Get_NurseNotes();
        select(id);
        MessageScript ms;
        signAs(ms, signer);
        if (!allowed)
            ms.expect(QStringLiteral("You are not allowed to edit this notes entered by: SANTOS, MARIA LUNA"), kNotification,
                      vbCritical, vbOK);
        page->cmdSaveNotes_Click(1);
        ms.verifyDone();
        QCOMPARE(page->cmdSaveNotes[2]->isEnabled(), allowed);
        QCOMPARE(page->txtPrevNotes->isReadOnly(), !allowed);
        if (!allowed) {
            // A refusal also switches "Edit" off, and the text stays read-only, so the test ends
            // here for the other user.
            QVERIFY(!page->cmdSaveNotes[1]->isEnabled());
            return;
        }
        page->txtPrevNotes->setPlainText(QStringLiteral("Dressing dry and intact; patient's pain relieved."));
        page->cboShift[1]->setCurrentText(QStringLiteral("2PM-10PM"));
        // Only the time is changed. The stored moment must keep the note's own date: March 14,
        // 9:00 becomes March 14, 15:30.
        page->dtpNotes[3]->setTime(QTime(15, 30));
        ms.expect(QStringLiteral("Nurses notes successfully updated."), kNotification, vbInformation, vbOK);
        page->cmdSaveNotes_Click(2);
        ms.verifyDone();
        const RecordSet rs = db().open(QStringLiteral("SELECT Notes, Dayshift, Transdate FROM STATION..tbNurseNotes"));
        QCOMPARE(rs.Fields("Notes").toString(), QStringLiteral("Dressing dry and intact; patient`s pain relieved."));
        QCOMPARE(rs.Fields("Dayshift").toString(), QStringLiteral("2PM-10PM"));
        QCOMPARE(rs.Fields("Transdate").toDateTime(), QDateTime(QDate(2026, 3, 14), QTime(15, 30)));
        QVERIFY(!page->cmdSaveNotes[2]->isEnabled());
    }

    // Deleting asks first, follows the author rule and logs the note's own
    // text in the same transaction.
    void deletion_data()
    {
        QTest::addColumn<int>("confirm");
        QTest::addColumn<QString>("signer"); // "" refuses the re-validation
        // Empty when no refusal message is expected, which covers the deletion that goes through
        // as well as the two that stop silently.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("author") << vbYes << "NURSE01"
                                << "" << true;
        QTest::newRow("other user") << vbYes << "NURSE02"
                                    << "You are not allowed to delete this notes entered by: SANTOS, MARIA LUNA" << false;
        // "No" ends the deletion before any signature is asked, so the signer is left empty and
        // never scripted.
        QTest::newRow("not confirmed") << vbNo << ""
                                       << "" << false;
        QTest::newRow("re-validation refused") << vbYes << ""
                                               << "" << false;
    }

    void deletion()
    {
        QFETCH(int, confirm);
        QFETCH(QString, signer);
        QFETCH(QString, refusal);
        QFETCH(bool, deleted);
        // A second note of the same patient and author, which must outlive the deletion: the total
        // falls from 2 to 1, not to 0.
        addNote(QDateTime(QDate(2026, 3, 14), QTime(8, 0)), QStringLiteral("6AM-2PM"), QStringLiteral("kept"),
                QStringLiteral("NURSE01"));
        const qlonglong id = addNote(QDateTime(QDate(2026, 3, 14), QTime(9, 0)), QStringLiteral("6AM-2PM"),
                                     QStringLiteral("Patient's IV line removed."), QStringLiteral("NURSE01"));
        page->Get_NurseNotes();
        page->mshflexPrevNotes->setRow(rowOf(id)); // chosen without showing it
        MessageScript ms;
        ms.expect(QStringLiteral("Are you sure you want to delete this Nurses Notes?"), QStringLiteral("Confirmation"),
                  vbYesNo + vbQuestion, confirm);
        if (confirm == vbYes)
            signAs(ms, signer);
        if (!refusal.isEmpty())
            ms.expect(refusal, kNotification, vbCritical, vbOK);
        page->cmdDeleteNote_Click();
        ms.verifyDone();
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseNotes WHERE TransNum = ?"), {id}).toInt(),
                 deleted ? 0 : 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseNotes")).toInt(), deleted ? 1 : 2);
        const RecordSet log = db().open(QStringLiteral("SELECT Idnum, Remarks, UserID, StationID FROM STATION..tbStationLogs"));
        // One log line for a deletion and none for a refused or abandoned one, so a line written
        // before the checks are passed would show here.
        QCOMPARE(log.RecordCount(), deleted ? 1 : 0);
        if (deleted) {
            // The apostrophe stays as it is, because addNote stored it that way and the log
            // repeats the stored text; the change to a backquote belongs to saving through the
            // page.
            QCOMPARE(log.Fields("Remarks").toString(), QStringLiteral("DELETED NURSE NOTES: Patient's IV line removed."));
            QCOMPARE(log.Fields("Idnum").toString(), kIdNum);
            QCOMPARE(log.Fields("UserID").toString(), signer);
            QCOMPARE(log.Fields("StationID").toString(), QStringLiteral("OR"));
            QCOMPARE(page->mshflexPrevNotes->Rows(), 2);
        }
    }

    // On an empty list the refusal comes at once: neither the confirmation nor a signature is
    // scripted.
    void nothingToDelete()
    {
        page->Get_NurseNotes();
        MessageScript ms;
        ms.expect(QStringLiteral("Sorry, no data to delete."), kNotification, vbInformation, vbOK);
        page->cmdDeleteNote_Click();
        ms.verifyDone();
    }

    // The two printed reports, from the page's print buttons.
    void reports()
    {
        gHospitalName = QStringLiteral("ST. BRIGID GENERAL HOSPITAL");
        gHospitalAddress = QStringLiteral("12 MABINI ST., MALOLOS");
        addNote(QDateTime(QDate(2026, 3, 14), QTime(23, 0)), QStringLiteral("10PM-6AM"), QStringLiteral("Slept well."),
                QStringLiteral("NURSE02"));
        const qlonglong id = addNote(QDateTime(QDate(2026, 3, 15), QTime(9, 15)), QStringLiteral("6AM-2PM"),
                                     QStringLiteral("Ambulated with assistance."), QStringLiteral("NURSE01"));
        page->Get_NurseNotes();
        // The single-note report prints the chosen note, so the selection has to come before the
        // print button.
        select(id);

        page->cmdNotesPrint_Click();
        // Checked first because gReport is used on the next line.
        QVERIFY(gReport);
        QString text = gReport->toText();
        // The report writes the time with leading zeros and no seconds, "03/15/2026 09:15 AM",
        // unlike the list, which shows "3/14/2026 11:00:00 PM" for a note. The author appears with
        // full name and user code.
        for (const char* part : {"ST. BRIGID GENERAL HOSPITAL", "12 MABINI ST., MALOLOS", "NURSES NOTES",
                                 "Patient: DELA CRUZ, JUAN SANTOS", "Adm. No.: 240301", "03/15/2026 09:15 AM",
                                 "Shift: 6AM-2PM", "Ambulated with assistance.", "Entered by: SANTOS, MARIA LUNA (NURSE01)"})
            QVERIFY2(text.contains(QString::fromLatin1(part)), qPrintable(text));
        // The other note of the same patient must not slip into the report of one note.
        QVERIFY(!text.contains(QStringLiteral("Slept well.")));

        page->cmdPrintAll_Click();
        text = gReport->toText();
        // The full report holds both notes, their count and the name of the user who prints,
        // written first name first, unlike the authors' names.
        for (const char* part : {"Slept well.", "Ambulated with assistance.", "RAMOS, JOSEFINA CRUZ", "Notes: 2",
                                 "Printed by MARIA L. SANTOS"})
            QVERIFY2(text.contains(QString::fromLatin1(part)), qPrintable(text));
        // Notes print in order of time: that of March 14, 23:00 before that of March 15, 9:15.
        QVERIFY(text.indexOf(QStringLiteral("Slept well.")) < text.indexOf(QStringLiteral("Ambulated")));
        Forms::destroyAll();
    }
};

QTEST_MAIN(TestNotes)
#include "test_notes.moc"
