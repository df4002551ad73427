// The schedule editor: a confirmed operation moved to another room and
// time, checked against the room's other operations, signed and saved.
#include "components/clsCodeSearch.h"
#include "schedule/frmEditORSchedule.h"
#include "schedulefixture.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QTest>

using namespace schedfx;

namespace {

const QString kMessage = QStringLiteral("Message");

} // namespace

// Qt Test runs init before and cleanup after each test function, and again for each row of a _data
// function, so no test sees another's bookings or forms. The tests fill the editor as a user
// would, click Save (Command1) and then read the stored row of operation 900 back from the
// database.
class TestEditSchedule : public QObject {
    Q_OBJECT
    clsCodeSearch m_search;
    // Tomorrow at 09:00 by the database server's clock: the start of operation 900, from which the
    // tests count their offsets.
    QDateTime nine;

    // Opens the editor on operation 900. The date, the start and the procedure are put into the
    // controls first, and LoadData then gets only the transaction number and the patient's name.
    frmEditORSchedule& openEditor()
    {
        auto& f = form<frmEditORSchedule>();
        f.Load();
        f.lblRequest(0)->setText(nine.toString(QStringLiteral("MM/dd/yyyy")));
        f.dtpTime(0)->setDateTime(nine);
        // The end is set equal to the start on purpose: when loadsTheRow later finds 10:00 here,
        // that value can only have come from loading the row.
        f.dtpTime(1)->setDateTime(nine);
        f.lblRequest(2)->setText(QStringLiteral("APPENDECTOMY"));
        f.LoadData(QStringLiteral("900"), QStringLiteral("DELA CRUZ, JUAN"));
        return f;
    }

private slots:
    void init()
    {
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
        testuser::signIn();
        gSettings.reset();
        gSettings->LoadParameters();
        // The code pickers reach the search object through this global pointer. The object belongs
        // to the test class, so cleanup clears the pointer and deletes nothing.
        gCodeSearch = &m_search;
        addCatalogue();
        // The day is taken from the server, not from the workstation, so the booking lies one day
        // ahead by the clock of the database even if the two clocks differ.
        nine = QDateTime(db().scalar(QStringLiteral("SELECT GETDATE()")).toDateTime().date().addDays(1), QTime(9, 0));
        // Room, surgeon and anesthesiologist are left as the fixture gives them. The tests count
        // on room OR-1 (RoomID 1) and surgeon D1, so changing those defaults breaks them.
        Booking b;
        b.transNum = QStringLiteral("900");
        b.start = nine;
        b.length = 60;
        addBooking(b);
    }

    void cleanup()
    {
        // The forms go first, while gCodeSearch still points to a live object.
        Forms::destroyAll();
        gCodeSearch = nullptr;
    }

    void loadsTheRow()
    {
        auto& f = openEditor();
        QCOMPARE(f.Label1->text(), QStringLiteral("DELA CRUZ, JUAN"));
        QCOMPARE(f.cboRequestRoom->currentText(), QStringLiteral("OR-1"));
        QCOMPARE(f.txtSurgeonID->text(), QStringLiteral("D1"));
        QVERIFY(f.lblRequest(3)->text().startsWith(QStringLiteral("REYES, JOSE")));
        // The end is not set by openEditor but derived from the row: 09:00 plus the stored length
        // of 60 minutes gives 10:00.
        QCOMPARE(f.dtpTime(1)->dateTime(), nine.addSecs(3600));
        QCOMPARE(f.lblRequest(1)->text(), QStringLiteral("60"));
        // The start is locked here; startWrittenWhenEditable turns the switch on and finds the
        // same control enabled.
        QVERIFY(!f.dtpTime(0)->isEnabled());
    }

    // Another room, a later end and a co-surgeon: the row takes them, with
    // the real number of minutes as its length.
    void saveMovesTheOperation()
    {
        auto& f = openEditor();
        f.cboRequestRoom->setCurrentIndex(f.cboRequestRoom->findText(QStringLiteral("OR-2")));
        // 105 minutes give an end of 10:45, a length that is no whole number of hours, so rounding
        // to hours would show in the stored Length.
        f.dtpTime(1)->setDateTime(nine.addSecs(105 * 60));
        MessageScript ms;
        // The answers are queued before the click, because a modal dialog keeps the click from
        // returning until it is closed. They are queued in the order in which the dialogs appear:
        // picker, signature, final message.
        pickInCodeSearch(ms, QStringLiteral("D3"));
        QTest::mouseClick(f.cmdCoSurgeon1, Qt::LeftButton);
        QCOMPARE(f.lblRequest(5)->text(), QStringLiteral("O'BRIEN, LIAM"));
        revalidate(ms);
        ms.expect(QStringLiteral("Schedule updated."), kMessage, vbExclamation, vbOK);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(column(QStringLiteral("900"), QStringLiteral("RoomID")).toString(), QStringLiteral("2"));
        QCOMPARE(column(QStringLiteral("900"), QStringLiteral("Length")).toInt(), 105);
        QCOMPARE(column(QStringLiteral("900"), QStringLiteral("AsstSurgeon1")).toString(), QStringLiteral("D3"));
        QCOMPARE(column(QStringLiteral("900"), QStringLiteral("StartTime")).toDateTime(), nine);
        // Only the beginning is compared. The parts stand on one line with a space between them,
        // where the requests window separates them by line breaks.
        QVERIFY(column(QStringLiteral("900"), QStringLiteral("Description")).toString().startsWith(QStringLiteral("Patient Name :DELA CRUZ, JUAN Procedure :APPENDECTOMY")));
        // A successful save closes the editor; a refused one leaves it open, as saveRefused
        // checks.
        QVERIFY(!f.isLoaded());
    }

    void saveRefused_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("anesthesiologist");
        QTest::addColumn<QString>("message");
        QTest::newRow("no room") << "" << 60 << true << "Please provide OR Room.";
        // The shortest wrong interval: the end is 09:00, the same as the start, so a length of 0
        // is refused and not just a negative one.
        QTest::newRow("end at the start") << "OR-1" << 0 << true << "Invalid time.";
        QTest::newRow("no anesthesiologist") << "OR-1" << 60 << false << "Please enter Anesthesiologist.";
    }

    void saveRefused()
    {
        QFETCH(QString, room);
        QFETCH(int, minutes);
        QFETCH(bool, anesthesiologist);
        QFETCH(QString, message);
        auto& f = openEditor();
        f.cboRequestRoom->setCurrentIndex(f.cboRequestRoom->findText(room));
        f.dtpTime(1)->setDateTime(nine.addSecs(minutes * 60));
        if (!anesthesiologist)
            f.txtAnesthesiologistID->clear();
        MessageScript ms;
        // Only the refusal is scripted and no signature, since these checks come before the user
        // is asked to sign.
        ms.expect(message, kMessage, vbCritical, vbOK);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(column(QStringLiteral("900"), QStringLiteral("Length")).toInt(), 60);
        QVERIFY(f.isLoaded());
    }

    // Overlaps in the new room, on full date-times: the enclosing case and
    // one across midnight ask the ER question; touching ends do not.
    void overlapInNewRoom_data()
    {
        QTest::addColumn<int>("otherStartMinutes"); // from 09:00 of the operation's day
        QTest::addColumn<int>("otherLength");
        QTest::addColumn<int>("newEndMinutes");
        QTest::addColumn<bool>("asked");
        // The other operation runs 09:15 to 09:45 and the new interval 09:00 to 11:00, so neither
        // end of the new one falls inside the other.
        QTest::newRow("enclosed by the new interval") << 15 << 30 << 120 << true;
        // The reverse: the other runs 08:00 to 13:00 around the new 09:00 to 10:00.
        QTest::newRow("encloses the new interval") << -60 << 300 << 60 << true;
        // The other starts at 10:00, the minute at which the new one ends. The ends do not count
        // as shared time, so rooms can be booked back to back.
        QTest::newRow("touching end to start") << 60 << 60 << 60 << false;
        // The other starts 870 minutes after 09:00, at 23:30, and ends at 01:30; the new one ends
        // at 01:00 the next day. Compared by time of day alone, the new end would lie before its
        // own start.
        QTest::newRow("across midnight") << 14 * 60 + 30 << 120 << 16 * 60 << true;
    }

    void overlapInNewRoom()
    {
        QFETCH(int, otherStartMinutes);
        QFETCH(int, otherLength);
        QFETCH(int, newEndMinutes);
        QFETCH(bool, asked);
        Booking other;
        other.transNum = QStringLiteral("901");
        other.roomId = QStringLiteral("2");
        other.start = nine.addSecs(otherStartMinutes * 60);
        other.length = otherLength;
        addBooking(other);
        auto& f = openEditor();
        f.cboRequestRoom->setCurrentIndex(f.cboRequestRoom->findText(QStringLiteral("OR-2")));
        f.dtpTime(1)->setDateTime(nine.addSecs(newEndMinutes * 60));
        MessageScript ms;
        // The answer No ends the save before any signature, so none is scripted here.
        if (asked)
            ms.expectContaining(QStringLiteral("Would you like to continue for an ER case?"), vbNo);
        else {
            revalidate(ms);
            ms.expect(QStringLiteral("Schedule updated."));
        }
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        ms.verifyDone();
        // RoomID 1 is the room as booked, so a declined question must leave the row in OR-1
        // although OR-2 is still chosen on the screen.
        QCOMPARE(column(QStringLiteral("900"), QStringLiteral("RoomID")).toString(), asked ? QStringLiteral("1") : QStringLiteral("2"));
    }

    // Another workstation revoked or changed the operation after the editor
    // opened: the update is refused in words, nothing of it is written over
    // the other's change, and the editor closes for the list to show it anew.
    void changedElsewhereIsNotWrittenOver_data()
    {
        // A piece of an UPDATE's SET clause, run on the other connection. Status X must be
        // reported as revoked, any of the other changes as changed.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("what");
        QTest::newRow("revoked") << "RecordStatus = 'X'"
                                 << "was revoked";
        QTest::newRow("longer") << "Length = 150"
                                << "was changed";
        QTest::newRow("another surgeon") << "DoctorID1 = 'D4'"
                                         << "was changed";
        QTest::newRow("another room") << "RoomID = '2'"
                                      << "was changed";
    }

    void changedElsewhereIsNotWrittenOver()
    {
        QFETCH(QString, change);
        QFETCH(QString, what);
        auto& f = openEditor();
        f.dtpTime(1)->setDateTime(nine.addSecs(120 * 60));
        MessageScript ms;
        pickInCodeSearch(ms, QStringLiteral("D3"));
        QTest::mouseClick(f.cmdCoSurgeon1, Qt::LeftButton);
        // This comes after the editor has read the row and before Save, which is the gap the test
        // is about. It runs on a connection of its own, like a second user.
        atOtherWorkstation([&](Connection& other) {
            other.execute(QStringLiteral("UPDATE SCHEDULE..TBORSCHEDULEDETAILS SET ") + change + QStringLiteral(" WHERE TransNum = '900'"));
        });
        // Taken after the other's change, so that the comparison below shows what this editor's
        // Save did and nothing else.
        const RecordSet before = db().open(QStringLiteral("SELECT * FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE TransNum = '900'"));
        // The user still signs before being refused: the row is found changed only after the
        // signature.
        revalidate(ms);
        ms.expect(QStringLiteral("The schedule of DELA CRUZ, JUAN ") + what
                      + QStringLiteral(" at another workstation after this window opened, so your changes were not saved.\r\n"
                                       "Please open it again from the list to see it as it is now."),
                  kMessage, vbExclamation, vbOK);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(!ms.messages().contains(QStringLiteral("Schedule updated.")));
        const RecordSet after = db().open(QStringLiteral("SELECT * FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE TransNum = '900'"));
        // Whole rows are compared, so a write to a column that the test does not name would be
        // noticed too.
        QCOMPARE(after.rows(), before.rows());
        QVERIFY(column(QStringLiteral("900"), QStringLiteral("AsstSurgeon1")).isNull());
        QVERIFY(!f.isLoaded());
    }

    // With the switch on, a changed start is written with its seconds at 00.
    void startWrittenWhenEditable()
    {
        gORAllowEditScheduleDateTime = true;
        auto& f = openEditor();
        QVERIFY(f.dtpTime(0)->isEnabled());
        // 2 hours less 5 minutes and 40 seconds is 6860 seconds, and 09:00 less that is 07:05:40.
        f.dtpTime(0)->setDateTime(nine.addSecs(-(2 * 3600 - 5 * 60 - 40))); // 07:05:40
        MessageScript ms;
        revalidate(ms);
        ms.expect(QStringLiteral("Schedule updated."));
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        ms.verifyDone();
        gORAllowEditScheduleDateTime = false;
        QCOMPARE(column(QStringLiteral("900"), QStringLiteral("StartTime")).toDateTime(), QDateTime(nine.date(), QTime(7, 5)));
        QCOMPARE(column(QStringLiteral("900"), QStringLiteral("ScheduleDate")).toDateTime(), QDateTime(nine.date(), QTime(7, 5)));
        // The length is counted from the start as entered: 07:05:40 to 10:00 is 174 minutes and 20
        // seconds, cut to 174. Counted from the stored 07:05 it would be 175.
        QCOMPARE(column(QStringLiteral("900"), QStringLiteral("Length")).toInt(), 174); // to the end at 10:00
    }
};

// Defines main, so these tests form a program of their own. The moc output has to be included
// below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestEditSchedule)
#include "test_editschedule.moc"
