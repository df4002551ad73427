// Booking a listed patient on the day board: the panel's pickers and times,
// the room checked before and inside the save, and the board reloaded.
#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "platform/scheduler/schedule.h"
#include "schedule/frmSchedule.h"
#include "schedule/schedulebooking.h"
#include "schedule/scheduleentry.h"
#include "schedulefixture.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/windowlinks.h"
#include "platform/db/clock.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

using namespace schedfx;

// Covers two panels: the booking panel for a patient already listed, and the entry panel client XQ
// uses for a patient still to be admitted. A typical test opens a panel, fills it through its
// pickers, presses save, and reads the stored row back by the panel's LastTransNum. Scripted
// answers are registered in the order in which their windows come up.
class TestBooking : public QObject {
    Q_OBJECT
    clsCodeSearch m_search;
    // Made anew for each test on the fresh database. gPatientSearch points at the object owned
    // here.
    std::unique_ptr<clsPatientSearch> m_patients;
    // Counted from the database's date, so that a booking on it lies in the future by the same
    // clock the application checks against.
    QDate tomorrow;

    // One row in the master under the hospital number and one stay under idNum. The 305 is the
    // patient's own room, not an operating room. The birth date is a QVariant so that a test can
    // leave it null.
    void addPatient(const QString& hospNum, const QString& idNum, const QVariant& birthDate)
    {
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, Sex, BirthDate) "
                                    "VALUES (?, 'CRUZ', 'ANA', 'F', ?)"),
                     {hospNum, birthDate});
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, RoomID) VALUES (?, ?, '305')"),
                     {idNum, hospNum});
    }

    ScheduleBookingPanel* openFor(const QString& hospNum, const QString& idNum)
    {
        frmSchedule& f = form<frmSchedule>();
        // The patient is set before Load, because loading the board with a patient chosen is what
        // opens the booking panel.
        f.SetHospNum(hospNum);
        f.SetIDNum(idNum);
        f.SetPatientName(QStringLiteral("CRUZ, ANA"));
        f.Load();
        // Puts the board on the day the tests book for, so that the reload after a save finds the
        // new operation.
        f.MonthView1->setSelectedDate(tomorrow);
        return f.bookingPanel();
    }

    // Room, tomorrow at the hour, surgeon, anesthesiologist and procedure
    // picked through the panel's buttons.
    void fill(ScheduleBookingPanel* p, MessageScript& ms, const QString& room, const QTime& start)
    {
        // findText gives -1 for a room that is not listed, which would leave the box without a
        // choice.
        p->cboRequestRoom->setCurrentIndex(p->cboRequestRoom->findText(room));
        p->dtpScheduleDate->setDate(tomorrow);
        // Setting the start also moves the end by the client's usual length: 10:00 gives 11:00 for
        // a one-hour client and 12:00 for XQ.
        p->dtpTime0->setTime(start);
        // Each pick is registered before its button is clicked, since the click does not return
        // until the list has closed.
        pickInCodeSearch(ms, QStringLiteral("D1"));
        QTest::mouseClick(p->cmdSurgeon, Qt::LeftButton);
        pickInCodeSearch(ms, QStringLiteral("D2"));
        QTest::mouseClick(p->cmdAnesthesiologist, Qt::LeftButton);
        pickInCodeSearch(ms, QStringLiteral("P2"));
        QTest::mouseClick(p->cmdProcedure, Qt::LeftButton);
    }

    // The hours of a time picker stepped with the arrow keys, as a user does.
    static void stepHours(QTimeEdit* picker, int hours)
    {
        // The keys act on the section that is current, so the hours are chosen first. Each key
        // press is a change of its own: stepping down two hours passes through the hour between,
        // and each stop may raise a message. Zero hours press no key.
        picker->setFocus();
        picker->setCurrentSection(QDateTimeEdit::HourSection);
        for (int i = 0; i < qAbs(hours); ++i)
            QTest::keyClick(picker, hours > 0 ? Qt::Key_Up : Qt::Key_Down);
    }

private slots:
    void init()
    {
        // Comes first, so that the settings loaded further down are those of an empty database and
        // not of the test before.
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
        testuser::signIn();
        gSettings.reset();
        // The settings are read here once. A test that adds a row to tbNurseSetup has to call this
        // again, before it opens the panel.
        gSettings->LoadParameters();
        gCodeSearch = &m_search;
        m_patients = std::make_unique<clsPatientSearch>();
        QString server;
        m_patients->InitConnection(db(), server);
        gPatientSearch = m_patients.get();
        gHospitalCode = QStringLiteral("AB");
        gORHidePatientClass = true;
        addCatalogue();
        // The board's day runs from 07:00 for twelve hours in steps of 30 minutes.
        db().execute(QStringLiteral("INSERT INTO SCHEDULE..tbORApplication (StartTime, DayLength, ScheduleIncrement) VALUES (?, 12, 30)"),
                     {QDateTime(QDate(1900, 1, 1), QTime(7, 0))});
        tomorrow = db().scalar(QStringLiteral("SELECT GETDATE()")).toDateTime().date().addDays(1);
        addPatient(QStringLiteral("00012"), QStringLiteral("240301"), QDateTime(QDate(1990, 1, 1), QTime(0, 0)));
    }

    void cleanup()
    {
        // The forms go first, while the search objects they use still exist. The global pointers
        // are cleared before m_patients is freed, so that at no moment do they point at a freed
        // object.
        Forms::destroyAll();
        gCodeSearch = nullptr;
        gPatientSearch = nullptr;
        m_patients.reset();
    }

    void bookListedPatient()
    {
        ScheduleBookingPanel* p = openFor(QStringLiteral("00012"), QStringLiteral("240301"));
        QVERIFY(!p->isHidden());
        // Label 8 holds the patient's name, label 1 the length in minutes and label 3 the
        // surgeon's name.
        QCOMPARE(p->lblRequest[8]->text(), QStringLiteral("CRUZ, ANA"));
        MessageScript ms;
        fill(p, ms, QStringLiteral("OR-2"), QTime(10, 0));
        // Client AB has the usual length of one hour, so a start at 10:00 gives an end at 11:00.
        QCOMPARE(p->dtpTime1->time(), QTime(11, 0));
        QCOMPARE(p->lblRequest[1]->text(), QStringLiteral("60"));
        QCOMPARE(p->lblRequest[3]->text(), QStringLiteral("REYES, JOSE"));
        // The signing dialog comes before the success message, and both are registered before the
        // save is clicked.
        revalidate(ms);
        ms.expect(QStringLiteral("Operation successfully scheduled."), QStringLiteral("Notification"), vbExclamation, vbOK);
        QTest::mouseClick(p->cmdRequestOption0, Qt::LeftButton);
        ms.verifyDone();

        // The number can still be read after the panel has hidden itself, and it leads to the
        // stored row.
        const QString t = p->LastTransNum();
        QVERIFY(!t.isEmpty());
        QCOMPARE(column(t, QStringLiteral("RecordStatus")).toString(), QStringLiteral("C"));
        // The box shows OR-2, but the room's number is what gets stored.
        QCOMPARE(column(t, QStringLiteral("RoomID")).toString(), QStringLiteral("2"));
        QCOMPARE(column(t, QStringLiteral("StartTime")).toDateTime(), QDateTime(tomorrow, QTime(10, 0)));
        QCOMPARE(column(t, QStringLiteral("Length")).toInt(), 60);
        QCOMPARE(column(t, QStringLiteral("DoctorID1")).toString(), QStringLiteral("D1"));
        QCOMPARE(column(t, QStringLiteral("DoctorID2")).toString(), QStringLiteral("D2"));
        QCOMPARE(column(t, QStringLiteral("ProcedureCode")).toString(), QStringLiteral("P2"));
        QCOMPARE(column(t, QStringLiteral("IdNum")).toString(), QStringLiteral("240301"));
        // Sex, age and room were not entered on the panel; they come from the patient's rows.
        QCOMPARE(column(t, QStringLiteral("Sex")).toString(), QStringLiteral("F"));
        // Born on 1 January 1990, the patient is 36 from 2026 on. The test asks for at least that,
        // so it goes on holding in later years.
        QVERIFY(column(t, QStringLiteral("Age")).toInt() >= 36);
        QCOMPARE(column(t, QStringLiteral("Room")).toString(), QStringLiteral("305"));
        QVERIFY(column(t, QStringLiteral("Description")).toString().contains(QStringLiteral("\r\nGender :Female\r\n")));
        QVERIFY(p->isHidden());
        // The board was left on tomorrow, so its reload after the save has to show the new
        // operation without a date click.
        QCOMPARE(form<frmSchedule>().Schedule1->entryCount(), 1);
    }

    // Where the department names them, the scrub and circulating nurses are
    // stored with the booking by staff code, and named in its description.
    void nursesAreStoredInTheirColumns()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORShowSCNurseinSchedule', '1')"));
        // The setting was added after init had read the settings, so they are read again before
        // the panel is opened.
        gSettings->LoadParameters();
        gHospitalName = QStringLiteral("St. Quillmere's Hospital");
        // The staff rows are written through the owner's connection rather than through db().
        testdb::owner().execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, FirstName, OriginalDepartment)"
                                               " VALUES ('SN01', 'LIM', 'ROSA', '29'), ('CN01', 'TAN', 'LEA', '29')"));
        ScheduleBookingPanel* p = openFor(QStringLiteral("00012"), QStringLiteral("240301"));
        MessageScript ms;
        fill(p, ms, QStringLiteral("OR-2"), QTime(10, 0));
        // Command2 picks the scrub nurse and Command3 the circulating nurse.
        pickStaff(ms, QStringLiteral("SN01"), gHospitalName);
        QTest::mouseClick(p->Command2, Qt::LeftButton);
        pickStaff(ms, QStringLiteral("CN01"), gHospitalName);
        QTest::mouseClick(p->Command3, Qt::LeftButton);
        // The blank after the first name belongs to the stored text as well, so it is part of the
        // comparisons here and below.
        QCOMPARE(p->lblRequest[0]->text(), QStringLiteral("LIM, ROSA "));
        revalidate(ms);
        ms.expect(QStringLiteral("Operation successfully scheduled."));
        QTest::mouseClick(p->cmdRequestOption0, Qt::LeftButton);
        ms.verifyDone();
        const QString t = p->LastTransNum();
        QCOMPARE(column(t, QStringLiteral("ScrubNurse")).toString(), QStringLiteral("SN01"));
        QCOMPARE(column(t, QStringLiteral("CirculatingNurse")).toString(), QStringLiteral("CN01"));
        // endsWith also proves that nothing follows the nurses: they are the last two lines of the
        // description, blanks included.
        QVERIFY(column(t, QStringLiteral("Description")).toString().endsWith(QStringLiteral("\r\nS.Nurse:LIM, ROSA \r\nC.Nurse:TAN, LEA  ")));

        // A nurse left out of the next booking is not carried into it.
        frmSchedule& f = form<frmSchedule>();
        // Opens the same panel again for the same patient, with a second booking in another room
        // at another hour so that no overlap question comes up.
        f.Show_BookingPanel();
        fill(p, ms, QStringLiteral("OR-1"), QTime(14, 0));
        revalidate(ms);
        ms.expect(QStringLiteral("Operation successfully scheduled."));
        QTest::mouseClick(p->cmdRequestOption0, Qt::LeftButton);
        ms.verifyDone();
        // A null column, not merely an empty code, shows that the first booking's nurse was not
        // kept.
        QVERIFY(column(p->LastTransNum(), QStringLiteral("ScrubNurse")).isNull());
        QVERIFY(column(p->LastTransNum(), QStringLiteral("CirculatingNurse")).isNull());
    }

    // An operation already in the room: the ER question; across midnight
    // and enclosing cases count. No books nothing, Yes books over it.
    void overlap_data()
    {
        QTest::addColumn<int>("otherHour");
        QTest::addColumn<int>("otherLength");
        QTest::addColumn<int>("startHour");
        QTest::addColumn<int>("answer");
        // The booking tried lasts one hour. Against 10:00 to 10:30 it overlaps at its beginning;
        // from 09:00, 240 minutes reach to 13:00 and enclose it; from 23:30 the evening before,
        // 120 minutes reach to 01:30 and cover a start at midnight.
        QTest::newRow("inside, declined") << 10 << 30 << 10 << int(vbNo);
        QTest::newRow("enclosing, accepted as ER case") << 9 << 240 << 10 << int(vbYes);
        QTest::newRow("across midnight, declined") << 23 << 120 << 0 << int(vbNo);
    }

    void overlap()
    {
        QFETCH(int, otherHour);
        QFETCH(int, otherLength);
        QFETCH(int, startHour);
        QFETCH(int, answer);
        Booking other;
        other.transNum = QStringLiteral("77");
        other.roomId = QStringLiteral("2");
        // The operation across midnight starts the evening before.
        other.start = otherHour == 23 ? QDateTime(tomorrow.addDays(-1), QTime(23, 30)) : QDateTime(tomorrow, QTime(otherHour, 0));
        other.length = otherLength;
        addBooking(other);
        ScheduleBookingPanel* p = openFor(QStringLiteral("00012"), QStringLiteral("240301"));
        MessageScript ms;
        fill(p, ms, QStringLiteral("OR-2"), QTime(startHour, 0));
        ms.expectContaining(QStringLiteral("Would you like to continue for an ER case?"), answer);
        // The signing dialog is expected after a Yes only. After a No the save ends at the
        // question.
        if (answer == vbYes) {
            revalidate(ms);
            ms.expect(QStringLiteral("Operation successfully scheduled."));
        }
        QTest::mouseClick(p->cmdRequestOption0, Qt::LeftButton);
        ms.verifyDone();
        // The other operation is one row already, so a booking made over it gives two.
        QCOMPARE(count(QStringLiteral("SCHEDULE..TBORSCHEDULEDETAILS")), answer == vbYes ? 2 : 1);
        // Declined, the panel stays open with its entries so that another time or room can be
        // chosen.
        QCOMPARE(!p->isHidden(), answer != vbYes);
    }

    // The next booking starts from an empty panel, co-surgeons included; a
    // patient without a birth date is booked with an empty age.
    void nextBookingStartsEmpty()
    {
        // A null QVariant stores no birth date at all.
        addPatient(QStringLiteral("00013"), QStringLiteral("240302"), QVariant());
        ScheduleBookingPanel* p = openFor(QStringLiteral("00012"), QStringLiteral("240301"));
        MessageScript ms;
        fill(p, ms, QStringLiteral("OR-1"), QTime(8, 0));
        pickInCodeSearch(ms, QStringLiteral("D3"));
        QTest::mouseClick(p->cmdCoSurgeon1, Qt::LeftButton);
        revalidate(ms);
        ms.expect(QStringLiteral("Operation successfully scheduled."));
        QTest::mouseClick(p->cmdRequestOption0, Qt::LeftButton);
        QCOMPARE(column(p->LastTransNum(), QStringLiteral("AsstSurgeon1")).toString(), QStringLiteral("D3"));

        frmSchedule& f = form<frmSchedule>();
        // The next patient has to be set before the panel is shown again, because the panel is
        // filled for the patient held by the form.
        f.SetHospNum(QStringLiteral("00013"));
        f.SetIDNum(QStringLiteral("240302"));
        f.Show_BookingPanel();
        QVERIFY(!p->isHidden());
        QVERIFY(p->txtSurgeonID1->text().isEmpty());
        // The name beside the co-surgeon's button must go together with the code, or a name would
        // stand there with no doctor behind it.
        QVERIFY(p->lblRequest[5]->text().isEmpty());
        QVERIFY(p->txtSurgeonID->text().isEmpty());
        QVERIFY(p->cboRequestRoom->currentText().isEmpty());
        // Saving the empty panel stops at the room, and this one message is all that comes up.
        ms.expect(QStringLiteral("Please select OR Room for the schedule."));
        QTest::mouseClick(p->cmdRequestOption0, Qt::LeftButton);
        fill(p, ms, QStringLiteral("OR-1"), QTime(12, 0));
        revalidate(ms);
        ms.expect(QStringLiteral("Operation successfully scheduled."));
        QTest::mouseClick(p->cmdRequestOption0, Qt::LeftButton);
        ms.verifyDone();
        // An empty and a null QString compare equal, so this holds whether the age is stored as
        // empty text or as null.
        QCOMPARE(column(p->LastTransNum(), QStringLiteral("Age")).toString(), QString());
        QVERIFY(column(p->LastTransNum(), QStringLiteral("AsstSurgeon1")).isNull());
    }

    // Enter in a box never reaches the window's buttons: in the end time it
    // moves on; on a picker's button it opens that picker; the patient list
    // is not reopened and the entries stay.
    void enterKeepsTheForm()
    {
        int listOpened = 0;
        // Stands in for the patient list of the main window and counts how often it would have
        // been opened.
        mainWindowLink().searchAdmitted = [&] { ++listOpened; };
        ScheduleBookingPanel* p = openFor(QStringLiteral("00012"), QStringLiteral("240301"));
        // The window is shown so that focus and keys work as they do for the user, a default
        // button included.
        form<frmSchedule>().window()->show();
        MessageScript ms;
        fill(p, ms, QStringLiteral("OR-2"), QTime(10, 0));
        p->dtpTime1->setFocus();
        // Both Enter keys are tried: Return on the main keyboard here, and Enter on the keypad in
        // the date box below.
        QTest::keyClick(p->dtpTime1, Qt::Key_Return);
        QTest::keyClick(p->dtpScheduleDate, Qt::Key_Enter);
        // D4 and P1 differ from the D1 and P2 that fill has picked, so the new values below prove
        // that Enter opened the pickers.
        pickInCodeSearch(ms, QStringLiteral("D4"));
        p->cmdSurgeon->setFocus();
        QTest::keyClick(p->cmdSurgeon, Qt::Key_Return);
        pickInCodeSearch(ms, QStringLiteral("P1"));
        p->cmdProcedure->setFocus();
        QTest::keyClick(p->cmdProcedure, Qt::Key_Return);
        ms.verifyDone();
        // A key that reached the window's own button would have opened the patient list.
        QCOMPARE(listOpened, 0);
        QVERIFY(!p->isHidden());
        QCOMPARE(p->cboRequestRoom->currentText(), QStringLiteral("OR-2"));
        QCOMPARE(p->dtpScheduleDate->date(), tomorrow);
        QCOMPARE(p->dtpTime1->time(), QTime(11, 0));
        QCOMPARE(p->txtSurgeonID->text(), QStringLiteral("D4"));
        QCOMPARE(p->lblRequest[3]->text(), QStringLiteral("LIM, TESS"));
        QCOMPARE(p->txtProcedureCode->text(), QStringLiteral("P1"));
        QCOMPARE(p->txtAnesthesiologistID->text(), QStringLiteral("D2"));
        // The link holds a lambda that refers to the local counter, so it is taken away before the
        // counter goes out of scope.
        mainWindowLink().searchAdmitted = nullptr;
    }

    // "Schedule Admitted Patients" over a filled form asks before it clears
    // it: No keeps every entry, Yes opens the patient list.
    void anotherPatientAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("keep the entries") << vbNo;
        QTest::newRow("choose another patient") << vbYes;
    }
    void anotherPatientAsksFirst()
    {
        QFETCH(int, answer);
        int listOpened = 0;
        mainWindowLink().searchAdmitted = [&] { ++listOpened; };
        ScheduleBookingPanel* p = openFor(QStringLiteral("00012"), QStringLiteral("240301"));
        frmSchedule& f = form<frmSchedule>();
        f.window()->show();
        MessageScript ms;
        fill(p, ms, QStringLiteral("OR-2"), QTime(10, 0));
        // The second button, No, is the default, so pressing Enter without reading keeps the
        // entries.
        ms.expect(QStringLiteral("The operation schedule being entered for CRUZ, ANA was not saved and will be cleared.\r\n"
                                 "Do you want to choose another patient?"),
                  QStringLiteral("Confirmation"), vbYesNo | vbQuestion | vbDefaultButton2, answer);
        QTest::mouseClick(f.cmdSchedAdmitted, Qt::LeftButton);
        ms.verifyDone();
        // The list opens after a Yes only; a No ends the click without it.
        QCOMPARE(listOpened, answer == vbYes ? 1 : 0);
        if (answer == vbNo) {
            QVERIFY(!p->isHidden());
            QCOMPARE(p->txtSurgeonID->text(), QStringLiteral("D1"));
            QCOMPARE(p->txtProcedureCode->text(), QStringLiteral("P2"));
        }
        // An untouched form goes without a question.
        if (answer == vbYes) {
            // After the Yes the form was cleared, so the patient is set again and the panel shown
            // without filling it.
            f.SetIDNum(QStringLiteral("240301"));
            f.Show_BookingPanel();
            // No question is registered here. The second opening of the list, which makes the
            // count 2, has to come without one.
            QTest::mouseClick(f.cmdSchedAdmitted, Qt::LeftButton);
            ms.verifyDone();
            QCOMPARE(listOpened, 2);
        }
        mainWindowLink().searchAdmitted = nullptr;
    }

    // The form opens on the server's date, whatever day the board shows;
    // without late bookings its start is the next full hour and no earlier
    // date can be picked.
    void opensOnTheServersDate_data()
    {
        QTest::addColumn<int>("boardDay"); // days from today
        QTest::addColumn<bool>("late");
        QTest::newRow("a later day") << 3 << false;
        QTest::newRow("today") << 0 << false;
        QTest::newRow("an earlier day, late bookings allowed") << -2 << true;
    }
    void opensOnTheServersDate()
    {
        QFETCH(int, boardDay);
        QFETCH(bool, late);
        // Without the row in tbNurseSetup late bookings are not allowed, which is the case the
        // other data rows rely on.
        if (late) {
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORAllowLateSchedule', '1')"));
            gSettings->LoadParameters();
        }
        const QDateTime now = db().scalar(QStringLiteral("SELECT GETDATE()")).toDateTime();
        const QDate today = now.date();
        frmSchedule& f = form<frmSchedule>();
        f.Load();
        f.window()->show();
        f.MonthView1->setSelectedDate(today.addDays(boardDay));
        // Plays the user choosing a patient in the list. The click that opens the list then goes
        // on to show the panel for the patient set here.
        mainWindowLink().searchAdmitted = [&] {
            f.SetHospNum(QStringLiteral("00012"));
            f.SetIDNum(QStringLiteral("240301"));
        };
        QTest::mouseClick(f.cmdSchedAdmitted, Qt::LeftButton);
        mainWindowLink().searchAdmitted = nullptr;
        ScheduleBookingPanel* p = f.bookingPanel();
        QVERIFY(!p->isHidden());
        // Compared with the server's date and not with the day picked on the board, which in two
        // of the rows is another day.
        QCOMPARE(p->dtpScheduleDate->date(), today);
        if (!late) {
            QCOMPARE(p->dtpScheduleDate->minimumDate(), today);
            // The minutes are dropped and an hour is added: 10:00 as well as 10:20 gives 11:00.
            // QTime wraps at midnight, so an hour of 23 gives 00:00.
            QCOMPARE(p->dtpTime0->time(), QTime(now.time().hour(), 0).addSecs(3600));
        }
    }

    // The end follows the start by the client's usual length of an
    // operation. Without late bookings the end proposed on opening is the
    // earliest one of that date, set once: an earlier end is put back to it;
    // after the start has moved an hour later the end may come back to it
    // (refused in words where that leaves no time at all); on a later date
    // an end in the morning is taken.
    void earliestEndSetOnOpening_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QTime>("start"); // offered on opening
        QTest::addColumn<QTime>("end");
        // Opened at 10:00 exactly, the start offered is 11:00 and not 10:00: the full hour must
        // still lie ahead. XQ then adds two hours where the other client adds one. In the last row
        // 20:35 goes up to 21:00.
        QTest::newRow("one hour") << "SBQ" << QTime(10, 0) << QTime(11, 0) << QTime(12, 0);
        QTest::newRow("two hours") << "XQ" << QTime(10, 0) << QTime(11, 0) << QTime(13, 0);
        QTest::newRow("one hour, ending before midnight") << "SBQ" << QTime(20, 35) << QTime(21, 0) << QTime(22, 0);
    }
    void earliestEndSetOnOpening()
    {
        QFETCH(QString, client);
        QFETCH(QTime, now);
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        gHospitalCode = client;
        // The clock has to be set before the panel is opened, since the times offered are worked
        // out from it at that moment.
        Clock::set(QDateTime(Clock::today(), now));
        ScheduleBookingPanel* p = openFor(QStringLiteral("00012"), QStringLiteral("240301"));
        form<frmSchedule>().window()->show();
        // In minutes: 120 for XQ and 60 for the other client.
        const int usual = (client == QLatin1String("XQ") ? 2 : 1) * 60;
        // A failed comparison returns from the lambda only: each call is
        // followed by a look at the test's state, so the test ends there.
        auto times = [&](const QTime& from, const QTime& to, int minutes) {
            QCOMPARE(p->dtpTime0->time(), from);
            QCOMPARE(p->dtpTime1->time(), to);
            QCOMPARE(p->lblRequest[1]->text(), QString::number(minutes));
        };
        MessageScript ms;
        times(start, end, usual);
        if (QTest::currentTestFailed())
            return;
        // One hour before the proposed end, for example 11:00 where 12:00 was offered. It is put
        // back to 12:00 without a message.
        p->dtpTime1->setTime(end.addSecs(-3600));
        times(start, end, usual);
        if (QTest::currentTestFailed())
            return;
        // Moves the start from 11:00 to 12:00 in the first row, and the end follows to 13:00. The
        // earliest end stays at 12:00, as it was set on opening.
        stepHours(p->dtpTime0, 1);
        times(start.addSecs(3600), end.addSecs(3600), usual);
        if (QTest::currentTestFailed())
            return;
        // For the one-hour client the earliest end now equals the moved start, 12:00 and 12:00, so
        // no time is left and the change is refused in words. For XQ it is 13:00 against 12:00,
        // which leaves an hour and raises no message.
        if (usual == 60)
            ms.expect(QStringLiteral("Invalid Ending Time."), QStringLiteral("Notification"), vbCritical, vbOK);
        p->dtpTime1->setTime(end);
        ms.verifyDone();
        // Both clients show 60 here for different reasons: the one-hour client keeps the caption
        // it had before the refusal, while for XQ the length has really shrunk from 120.
        times(start.addSecs(3600), end, 60);
        if (QTest::currentTestFailed())
            return;
        // The earliest end belongs to the day of opening. On the next day an end at 09:00, or
        // 10:00 for XQ, lies before it on the clock and is accepted.
        p->dtpScheduleDate->setDate(Clock::today().addDays(1));
        p->dtpTime0->setTime(QTime(8, 0));
        times(QTime(8, 0), QTime(8, 0).addSecs(usual * 60), usual);
        ms.verifyDone();
    }

    // An ending time at or before the start, reached with the arrow keys, is
    // refused in words each time it is set, and the times stay as they are:
    // an operation is booked within its schedule date, so an end on the
    // clock before the start (the usual length from a late start included)
    // is no end on the next day. The save refuses such times and books
    // nothing; an end late on the same day is booked at its length.
    void endBeforeStartRefused_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("late"); // AllowLateSchedule
        QTest::addColumn<int>("startSteps"); // hours the start is stepped from 10:00
        QTest::addColumn<int>("endSteps"); // hours the end is stepped after that
        QTest::addColumn<int>("refusals"); // "Invalid Ending Time." said
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QString>("length"); // the caption beside the times
        // Two steps down from 11:00 stop at 10:00, equal to the start, and at 09:00, before it, so
        // the refusal comes twice. The caption keeps the last good length of 60.
        QTest::newRow("end stepped below the start, late bookings allowed")
            << "SBQ" << true << 0 << -2 << 2 << QTime(10, 0) << QTime(9, 0) << "60";
        QTest::newRow("end stepped below the start") << "SBQ" << false << 0 << -2 << 2 << QTime(10, 0) << QTime(9, 0) << "60";
        // Thirteen steps take the start from 10:00 to 23:00. At 22:00 the end is still 23:00; the
        // last step puts it at 00:00, which the clock places before the start, so there is one
        // refusal.
        QTest::newRow("start at 23:00, the usual hour ends at midnight")
            << "SBQ" << false << 13 << 0 << 1 << QTime(23, 0) << QTime(0, 0) << "60";
        // With two hours the end reaches midnight one step sooner, at a start of 22:00. The last
        // good length, from 21:00 to 23:00, was 120.
        QTest::newRow("start at 22:00, two usual hours end at midnight")
            << "XQ" << false << 12 << 0 << 1 << QTime(22, 0) << QTime(0, 0) << "120";
        // Twelve steps up take the end from 11:00 to 23:00, which is thirteen hours or 780 minutes
        // after the start.
        QTest::newRow("end late on the same day") << "SBQ" << true << 0 << 12 << 0 << QTime(10, 0) << QTime(23, 0) << "780";
    }
    void endBeforeStartRefused()
    {
        QFETCH(QString, client);
        QFETCH(bool, late);
        QFETCH(int, startSteps);
        QFETCH(int, endSteps);
        QFETCH(int, refusals);
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QString, length);
        if (late) {
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORAllowLateSchedule', '1')"));
            gSettings->LoadParameters();
        }
        gHospitalCode = client;
        ScheduleBookingPanel* p = openFor(QStringLiteral("00012"), QStringLiteral("240301"));
        form<frmSchedule>().window()->show();
        MessageScript ms;
        fill(p, ms, QStringLiteral("OR-2"), QTime(10, 0));
        ms.verifyDone();
        // One message is registered for each refusal in the row, so one too few or too many shows
        // up at verifyDone.
        for (int i = 0; i < refusals; ++i)
            ms.expect(QStringLiteral("Invalid Ending Time."), QStringLiteral("Notification"), vbCritical, vbOK);
        // The start is stepped before the end, because moving the start puts the end back to the
        // usual length.
        stepHours(p->dtpTime0, startSteps);
        stepHours(p->dtpTime1, endSteps);
        ms.verifyDone();
        QCOMPARE(p->dtpTime0->time(), start);
        QCOMPARE(p->dtpTime1->time(), end);
        QCOMPARE(p->lblRequest[1]->text(), length);
        if (refusals > 0) {
            // The save checks the times again and words its refusal differently from the message
            // given while they are being changed.
            ms.expect(QStringLiteral("Please provide a valid ending time."), QStringLiteral("Notification"), vbCritical, vbOK);
        } else {
            revalidate(ms);
            ms.expect(QStringLiteral("Operation successfully scheduled."));
        }
        QTest::mouseClick(p->cmdRequestOption0, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SCHEDULE..TBORSCHEDULEDETAILS")), refusals > 0 ? 0 : 1);
        QCOMPARE(p->isHidden(), refusals == 0);
        if (refusals == 0) {
            QCOMPARE(column(p->LastTransNum(), QStringLiteral("StartTime")).toDateTime(), QDateTime(tomorrow, start));
            QCOMPARE(column(p->LastTransNum(), QStringLiteral("Length")).toString(), length);
        } else {
            // A refused save leaves the panel open with the times the user had entered.
            QCOMPARE(p->dtpTime0->time(), start);
            QCOMPARE(p->dtpTime1->time(), end);
        }
    }

    // A panel opened late in the evening proposes the usual length past
    // midnight: it shows no length and sets no earliest end, so an end
    // before midnight can be chosen; an end after midnight is refused.
    void openedLateInTheEvening()
    {
        gHospitalCode = QStringLiteral("XQ");
        Clock::set(QDateTime(Clock::today(), QTime(21, 35)));
        ScheduleBookingPanel* p = openFor(QStringLiteral("00012"), QStringLiteral("240301"));
        form<frmSchedule>().window()->show();
        // At 21:35 the next full hour is 22:00, and XQ's two hours from there end at 00:00. That
        // lies before the start on the clock, so the length caption stays empty.
        QCOMPARE(p->dtpTime0->time(), QTime(22, 0));
        QCOMPARE(p->dtpTime1->time(), QTime(0, 0));
        QCOMPARE(p->lblRequest[1]->text(), QString());
        MessageScript ms;
        // Had midnight or an earlier clock time been taken as the earliest end, this choice might
        // have been changed; it has to stay at 23:00 and show 60 minutes.
        p->dtpTime1->setTime(QTime(23, 0));
        ms.verifyDone();
        QCOMPARE(p->dtpTime1->time(), QTime(23, 0));
        QCOMPARE(p->lblRequest[1]->text(), QStringLiteral("60"));
        ms.expect(QStringLiteral("Invalid Ending Time."), QStringLiteral("Notification"), vbCritical, vbOK);
        // The start goes to 23:00 and the end follows by two hours to 01:00. That is refused once,
        // both times stay as they are, and the caption keeps the 60 from before.
        stepHours(p->dtpTime0, 1);
        ms.verifyDone();
        QCOMPARE(p->dtpTime0->time(), QTime(23, 0));
        QCOMPARE(p->dtpTime1->time(), QTime(1, 0));
        QCOMPARE(p->lblRequest[1]->text(), QStringLiteral("60"));
    }

    // Where late bookings are allowed the panel keeps its times and sets no
    // earliest end: the start still moves the end, and an end moved back to
    // the start is refused on the change and at the save.
    void lateBookingEndIsChecked()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORAllowLateSchedule', '1')"));
        gSettings->LoadParameters();
        gHospitalCode = QStringLiteral("XQ");
        ScheduleBookingPanel* p = openFor(QStringLiteral("00012"), QStringLiteral("240301"));
        form<frmSchedule>().window()->show();
        MessageScript ms;
        fill(p, ms, QStringLiteral("OR-2"), QTime(10, 0));
        // XQ's two hours from a start at 10:00.
        QCOMPARE(p->dtpTime1->time(), QTime(12, 0));
        // Midnight as the smallest time means that the box itself holds no lower limit, so the
        // checks below come from the panel.
        QCOMPARE(p->dtpTime1->minimumTime(), QTime(0, 0));
        // One step takes the end from 12:00 to 11:00, still after the start, so the length is
        // simply worked out again.
        stepHours(p->dtpTime1, -1);
        QCOMPARE(p->lblRequest[1]->text(), QStringLiteral("60"));
        ms.expect(QStringLiteral("Invalid Ending Time."), QStringLiteral("Notification"), vbCritical, vbOK);
        // The next step reaches 10:00. An end equal to the start is refused just like one before
        // it, but the box keeps the 10:00.
        stepHours(p->dtpTime1, -1);
        ms.verifyDone();
        QCOMPARE(p->dtpTime1->time(), QTime(10, 0));
        // The panel does not rely on the earlier message: the same times are refused once more at
        // the save, and no row is written.
        ms.expect(QStringLiteral("Please provide a valid ending time."), QStringLiteral("Notification"), vbCritical, vbOK);
        QTest::mouseClick(p->cmdRequestOption0, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SCHEDULE..TBORSCHEDULEDETAILS")), 0);
    }

    // The doctors are booked as picked: the panel shows no box of codes to
    // type into, and the doctor chosen in the picker is the one stored.
    void pickedDoctorIsBooked()
    {
        ScheduleBookingPanel* p = openFor(QStringLiteral("00012"), QStringLiteral("240301"));
        form<frmSchedule>().window()->show();
        // The boxes still exist and hold the codes the save uses. Hidden and out of reach of the
        // keyboard, they can be changed through the pickers alone.
        for (QLineEdit* box : {p->txtSurgeonID, p->txtAnesthesiologistID, p->txtSurgeonID1, p->txtSurgeonID2, p->txtSurgeonID3,
                               p->txtProcedureCode})
            QVERIFY2(!box->isVisible() && box->focusPolicy() == Qt::NoFocus, qPrintable(box->objectName()));
        MessageScript ms;
        fill(p, ms, QStringLiteral("OR-2"), QTime(10, 0));
        // A second pick has to replace the D1 chosen by fill in the code, the name and the
        // description together.
        pickInCodeSearch(ms, QStringLiteral("D4"));
        QTest::mouseClick(p->cmdSurgeon, Qt::LeftButton);
        pickInCodeSearch(ms, QStringLiteral("D3"));
        // The second co-surgeon is picked while the first is left out; the code has to land in
        // AsstSurgeon2 and not move up.
        QTest::mouseClick(p->cmdCoSurgeon2, Qt::LeftButton);
        QCOMPARE(p->lblRequest[3]->text(), QStringLiteral("LIM, TESS"));
        revalidate(ms);
        ms.expect(QStringLiteral("Operation successfully scheduled."));
        QTest::mouseClick(p->cmdRequestOption0, Qt::LeftButton);
        ms.verifyDone();
        const QString t = p->LastTransNum();
        QCOMPARE(column(t, QStringLiteral("DoctorID1")).toString(), QStringLiteral("D4"));
        QCOMPARE(column(t, QStringLiteral("AsstSurgeon2")).toString(), QStringLiteral("D3"));
        QVERIFY(column(t, QStringLiteral("Description")).toString().contains(QStringLiteral("\r\nSurgeon:LIM, TESS\r\n")));
    }

    // A room that is no longer active refuses the booking.
    void removedRoomRefused()
    {
        ScheduleBookingPanel* p = openFor(QStringLiteral("00012"), QStringLiteral("240301"));
        MessageScript ms;
        fill(p, ms, QStringLiteral("OR-1"), QTime(8, 0));
        // The room is made inactive after it was chosen. The box still offers it, so only a fresh
        // look at the rooms on saving can notice.
        db().execute(QStringLiteral("UPDATE SCHEDULE..tbORRoom SET Status = 'X' WHERE RoomID = 1"));
        // No signing dialog is registered: the refusal has to come before the user is asked to
        // sign.
        ms.expect(QStringLiteral("Invalid OR Room. Please check build file of rooms."));
        QTest::mouseClick(p->cmdRequestOption0, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SCHEDULE..TBORSCHEDULEDETAILS")), 0);
    }

    // Client XQ: a patient still to be admitted, found in the patient
    // master and put on the board.
    void bookPatientToBeAdmitted()
    {
        gHospitalCode = QStringLiteral("XQ");
        frmSchedule& f = form<frmSchedule>();
        f.Load();
        QVERIFY(!f.cmdRequestPatient->isHidden());
        // This is the entry panel, a different one from the booking panel used above, with times
        // held as text in combo boxes.
        ScheduleEntryPanel* p = f.entryPanel();
        QTest::mouseClick(f.cmdRequestPatient, Qt::LeftButton);
        QVERIFY(!p->isHidden());
        // Opened at 10:00: the next full hour, and the client's two hours.
        QCOMPARE(p->cboStartTime[0]->currentText(), QStringLiteral("11:00:00 AM"));
        QCOMPARE(p->cboStartTime[1]->currentText(), QStringLiteral("01:00:00 PM"));
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmPatientPicker"), [](QDialog* dlg) {
            auto* grid = dlg->findChild<FlexGrid*>(QStringLiteral("mshflexPatients"));
            // Row 0 is the heading, so row 1 is the one patient that init has added.
            grid->setRow(1);
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(p->Command1, Qt::LeftButton);
        QCOMPARE(p->AdmittedHospNum(), QStringLiteral("00012"));
        // The first box holds the name as the picker gives it, with a blank at its end.
        QCOMPARE(p->txtAdmitted[0]->text(), QStringLiteral("CRUZ, ANA "));
        // Option 1 stands for female here: the patient's sex is F, and F is what the save writes.
        QVERIFY(p->optSex[1]->isChecked());
        p->cboAdmitted->setCurrentIndex(p->cboAdmitted->findText(QStringLiteral("OR-1")));
        p->dtpAdmitted0->setDate(tomorrow);
        // Setting the text in code does not count as leaving the box, so the check that moves the
        // end is called by hand. From 10:00 it gives 12:00 and a length of 120 minutes.
        p->cboStartTime[0]->setEditText(QStringLiteral("10:00:00 AM"));
        p->cboStartTime_Validate(0);
        QCOMPARE(p->cboStartTime[1]->currentText(), QStringLiteral("12:00:00 PM"));
        QCOMPARE(p->lblSchedule35->text(), QStringLiteral("120"));
        pickInCodeSearch(ms, QStringLiteral("P1"));
        QTest::mouseClick(p->cmdProc, Qt::LeftButton);
        pickInCodeSearch(ms, QStringLiteral("D1"));
        QTest::mouseClick(p->cmdDoctor1, Qt::LeftButton);
        pickInCodeSearch(ms, QStringLiteral("D2"));
        QTest::mouseClick(p->cmdDoctor2, Qt::LeftButton);
        QCOMPARE(p->txtAdmitted[4]->text(), QStringLiteral("REYES, JOSE"));
        revalidate(ms);
        ms.expect(QStringLiteral("Schedule successfully saved."), QStringLiteral("Notification"), vbOKOnly, vbOK);
        QTest::mouseClick(p->cmdAdmittedOption[0], Qt::LeftButton);
        ms.verifyDone();
        const QString t = p->LastTransNum();
        QCOMPARE(column(t, QStringLiteral("HospNum")).toString(), QStringLiteral("00012"));
        // The patient has a hospital number but is booked without a stay, so IdNum stays null
        // although a stay for that number is in the tables.
        QVERIFY(column(t, QStringLiteral("IdNum")).isNull());
        QCOMPARE(column(t, QStringLiteral("RoomID")).toString(), QStringLiteral("1"));
        QCOMPARE(column(t, QStringLiteral("StartTime")).toDateTime(), QDateTime(tomorrow, QTime(10, 0)));
        QCOMPARE(column(t, QStringLiteral("Length")).toInt(), 120);
        QCOMPARE(column(t, QStringLiteral("ProcedureCode")).toString(), QStringLiteral("P1"));
        QCOMPARE(column(t, QStringLiteral("Sex")).toString(), QStringLiteral("F"));
        QCOMPARE(column(t, QStringLiteral("RecordStatus")).toString(), QStringLiteral("C"));
        QVERIFY(p->isHidden());
        // The panel must forget the patient after the save, or the next entry could be stored
        // under the hospital number of this one.
        QVERIFY(p->AdmittedHospNum().isEmpty());
    }

    // The entry's doctor is the one picked: typing over a picked name drops
    // the pick's code, so no code is stored under another name; the
    // surgeon's code is required, the anesthesiologist's name only where the
    // hospital requires one; Enter in a name box searches for what was typed.
    void entryDoctorAsPicked_data()
    {
        QTest::addColumn<int>("box"); // 4 surgeon, 6 anesthesiologist
        QTest::addColumn<bool>("required"); // RequireAnestSchedule
        QTest::addColumn<QString>("typed"); // empty: the name box emptied
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("surgeon");
        QTest::addColumn<QString>("anesthesiologist");
        const QString noAnesthesiologist = QStringLiteral("Incomplete data. Please enter Anesthesiologist.");
        // Typing a name drops the code D1. The surgeon's code is required, so the entry is refused
        // whatever name stands in the box.
        QTest::newRow("surgeon typed over the pick") << 4 << true << "lim" << false << "Incomplete data. Please enter Surgeon."
                                                     << ""
                                                     << "";
        // For the anesthesiologist the typed name is enough even where one is required: the entry
        // is saved with an empty DoctorID2 and not with the D2 picked before.
        QTest::newRow("anesthesiologist typed over the pick, required") << 6 << true << "lim" << false << ""
                                                                        << "D1"
                                                                        << "";
        QTest::newRow("anesthesiologist typed over the pick, not required") << 6 << false << "lim" << false << ""
                                                                            << "D1"
                                                                            << "";
        // With the name gone as well nothing is left to meet the requirement, so this row is
        // refused, while the same entry in the next row is saved.
        QTest::newRow("anesthesiologist emptied, required") << 6 << true << "" << false << noAnesthesiologist << ""
                                                            << "";
        QTest::newRow("anesthesiologist emptied, not required") << 6 << false << "" << false << ""
                                                                << "D1"
                                                                << "";
        // Enter searches for the typed text, and the pick of D4 sets code and name together again,
        // so the entry can be saved.
        QTest::newRow("surgeon searched with Enter") << 4 << true << "lim" << true << ""
                                                     << "D4"
                                                     << "D2";
        QTest::newRow("anesthesiologist searched with Enter") << 6 << true << "lim" << true << ""
                                                              << "D1"
                                                              << "D4";
    }
    void entryDoctorAsPicked()
    {
        QFETCH(int, box);
        QFETCH(bool, required);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, message);
        QFETCH(QString, surgeon);
        QFETCH(QString, anesthesiologist);
        // Without a row in tbNurseSetup the anesthesiologist is required, so the setting is
        // written for the other case only.
        if (!required) {
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORRequireAnestSchedule', '0')"));
            gSettings->LoadParameters();
        }
        gHospitalCode = QStringLiteral("XQ");
        frmSchedule& f = form<frmSchedule>();
        f.Load();
        f.window()->show();
        ScheduleEntryPanel* p = f.entryPanel();
        QTest::mouseClick(f.cmdRequestPatient, Qt::LeftButton);
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmPatientPicker"), [](QDialog* dlg) {
            dlg->findChild<FlexGrid*>(QStringLiteral("mshflexPatients"))->setRow(1);
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(p->Command1, Qt::LeftButton);
        p->cboAdmitted->setCurrentIndex(p->cboAdmitted->findText(QStringLiteral("OR-1")));
        // The times are left as the panel offered them. Moved to tomorrow, they lie in the future.
        p->dtpAdmitted0->setDate(tomorrow);
        pickInCodeSearch(ms, QStringLiteral("P1"));
        QTest::mouseClick(p->cmdProc, Qt::LeftButton);
        pickInCodeSearch(ms, QStringLiteral("D1"));
        QTest::mouseClick(p->cmdDoctor1, Qt::LeftButton);
        pickInCodeSearch(ms, QStringLiteral("D2"));
        QTest::mouseClick(p->cmdDoctor2, Qt::LeftButton);
        ms.verifyDone();

        // Box 4 is the surgeon's name and box 6 the anesthesiologist's. At this point both hold
        // the names of D1 and D2.
        QLineEdit* name = p->txtAdmitted[box];
        name->setFocus();
        name->selectAll();
        // The whole name is selected, so one Backspace empties the box and typing replaces the
        // name. Real keys are used because it is the typing that has to drop the code.
        if (typed.isEmpty())
            QTest::keyClick(name, Qt::Key_Backspace);
        else
            QTest::keyClicks(name, typed);
        // The box turns what is typed into capitals, so lim stands there as LIM.
        QCOMPARE(name->text(), typed.toUpper());
        if (enter) {
            pickInCodeSearch(ms, QStringLiteral("D4"));
            QTest::keyClick(name, Qt::Key_Return);
            QCOMPARE(name->text(), QStringLiteral("LIM, TESS"));
        }
        if (message.isEmpty()) {
            revalidate(ms);
            ms.expect(QStringLiteral("Schedule successfully saved."));
        } else {
            ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        }
        // Read before the save, because a save that goes through hides the panel and resets its
        // patient.
        const QString anesthesiologistName = p->txtAdmitted[6]->text();
        QTest::mouseClick(p->cmdAdmittedOption[0], Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SCHEDULE..TBORSCHEDULEDETAILS")), message.isEmpty() ? 1 : 0);
        if (message.isEmpty()) {
            QCOMPARE(column(p->LastTransNum(), QStringLiteral("DoctorID1")).toString(), surgeon);
            // A dropped code compares equal to the empty text whether it was stored as empty or as
            // null.
            QCOMPARE(column(p->LastTransNum(), QStringLiteral("DoctorID2")).toString(), anesthesiologist);
            const QString description = column(p->LastTransNum(), QStringLiteral("Description")).toString();
            // The description carries the name as it stood in the box, so a typed LIM is kept in
            // words although no code goes with it.
            QVERIFY2(description.contains(QStringLiteral("Anesthesiologist :") + anesthesiologistName + QStringLiteral("\r\n")),
                     qPrintable(description));
        }
    }

    void entryRefused_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("today");
        QTest::addColumn<QString>("message");
        QTest::newRow("end equal to start") << "10:00:00 AM"
                                            << "10:00:00 AM" << false
                                            << "Invalid Ending Time! Ending Time must not be equal or earlier than the Starting Time. ";
        QTest::newRow("no patient") << "10:00:00 AM"
                                    << "11:00:00 AM" << false << "Incomplete data. Please enter patient name.";
        // One o'clock in the morning of the current day has passed by the clock the tests run on,
        // while the end lies properly after the start, so the date and time check alone can refuse
        // it.
        QTest::newRow("start already past") << "01:00:00 AM"
                                            << "02:00:00 AM" << true
                                            << "Invalid Schedule Date and Time.\r\n\r\nIt must not be the same or earlier than the current date and time.";
    }

    void entryRefused()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, today);
        QFETCH(QString, message);
        gHospitalCode = QStringLiteral("XQ");
        frmSchedule& f = form<frmSchedule>();
        f.Load();
        ScheduleEntryPanel* p = f.entryPanel();
        QTest::mouseClick(f.cmdRequestPatient, Qt::LeftButton);
        // The name is left out in the one row that expects the message about it, so each row has a
        // single thing wrong.
        if (!message.contains(QStringLiteral("patient name")))
            p->txtAdmitted[0]->setText(QStringLiteral("CRUZ, ANA"));
        p->cboAdmitted->setCurrentIndex(0);
        // The boxes are filled directly, without the pickers: 2 is the procedure, 3 the surgeon's
        // code, 5 and 6 the anesthesiologist's code and name.
        p->txtAdmitted[2]->setText(QStringLiteral("APPENDECTOMY"));
        p->txtAdmitted[3]->setText(QStringLiteral("D1"));
        p->txtAdmitted[5]->setText(QStringLiteral("D2"));
        p->txtAdmitted[6]->setText(QStringLiteral("SANTOS, ANA"));
        p->dtpAdmitted0->setDate(today ? tomorrow.addDays(-1) : tomorrow);
        // The start is not validated here, so the end is not moved along and the pair of times
        // reaches the save exactly as the row gives it.
        p->cboStartTime[0]->setEditText(start);
        p->cboStartTime[1]->setEditText(end);
        MessageScript ms;
        // The message is the whole answer to the save: no signing dialog is registered, nothing is
        // stored and the panel stays open.
        ms.expect(message);
        QTest::mouseClick(p->cmdAdmittedOption[0], Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SCHEDULE..TBORSCHEDULEDETAILS")), 0);
        QVERIFY(!p->isHidden());
    }
};

// As the test class is declared in this source file, the generated moc code is included after it.
QTEST_MAIN(TestBooking)
#include "test_booking.moc"
