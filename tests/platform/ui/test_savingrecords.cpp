// The windows that keep records, through a lost commit answer
// (savingwindow.h): the schedule's booking, requests, confirmed operations,
// changes and rooms, the operation records and cardiovascular cases, the
// nursing records, the case-rate order, the discharge order, room transfer
// and discharge instructions.
#include "platform/ui/savingwindow.h"

#include "caserate/caserate_fixture.h"
#include "nursingdocs/nursing_fixture.h"
#include "operationrecord/or_fixture.h"
#include "schedule/schedulefixture.h"

#include "caserate/frmHBPSCaseRate.h"
#include "clientrecords/frmChart_XQ.h"
#include "clientrecords/frmUpdateCVOR.h"
#include "unopened/frmDCRInstructionMedicationSheetNew.h"
#include "discharge/frmDischargeMenu.h"
#include "discharge/frmHBPS.h"
#include "nursingdocs/frmFluid.h"
#include "nursingdocs/frmHourlyMonitor.h"
#include "nursingdocs/frmNursePreopChecklist.h"
#include "nursingdocs/frmSurgicalTreatment.h"
#include "operationrecord/frmChart.h"
#include "platform/scheduler/schedule.h"
#include "schedule/frmBuildORRooms.h"
#include "schedule/frmCommunicationSchedule.h"
#include "schedule/frmEditORSchedule.h"
#include "schedule/frmSchedule.h"
#include "schedule/frmScheduleRequestStatus.h"
#include "schedule/schedulebooking.h"
#include "shared/clsSettings.h"
#include "shared/frmStaff.h"
#include "support/listpick.h"
#include "support/press.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>

namespace {

using namespace savingwindow;

// --- the schedule board --------------------------------------------------------

class NewBooking : public SavingWindow {
public:
    // gCodeSearch and gPatientSearch are plain pointers into these two members, so the objects
    // must live as long as any window that looks something up through the globals.
    clsCodeSearch search;
    std::unique_ptr<clsPatientSearch> patients;
    QDate tomorrow;
    ~NewBooking() override
    {
        // The destructor's body runs before the members are destroyed, so both globals are null by
        // the time the objects they pointed to go away. Without this the next row would start with
        // dangling pointers.
        gCodeSearch = nullptr;
        gPatientSearch = nullptr;
    }
    void setUp() override
    {
        // The order matters: the database is renewed and the old forms and globals are cleared
        // first, then the user signs in and the settings load from the new database. The global
        // pointers and switches below are assigned after Reset_Globals, so the reset can't undo
        // them.
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
        testuser::signIn();
        gSettings.reset();
        gSettings->LoadParameters();
        gCodeSearch = &search;
        gHospitalCode = QStringLiteral("AB");
        gORHidePatientClass = true;
        schedfx::addCatalogue();
        db().execute(QStringLiteral("INSERT INTO SCHEDULE..tbORApplication (StartTime, DayLength, ScheduleIncrement) VALUES (?, 12, 30)"),
                     {QDateTime(QDate(1900, 1, 1), QTime(7, 0))});
        // The day comes from the database server's clock, not the test machine's, so the booking
        // stays a day ahead of what the server calls today even when the two clocks disagree.
        tomorrow = db().scalar(QStringLiteral("SELECT GETDATE()")).toDateTime().date().addDays(1);
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, Sex, BirthDate) "
                                    "VALUES ('00012', 'CRUZ', 'ANA', 'F', ?)"),
                     {QDateTime(QDate(1990, 1, 1), QTime(0, 0))});
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, RoomID) VALUES ('240301', '00012', '305')"));
    }
    void signIn() override
    {
        testuser::signIn();
        // Each signing in makes a new patient search on the current connection. Assigning the new
        // object destroys the one before it, so gPatientSearch has to be pointed at the
        // replacement here as well; leaving out the last line would keep the old address.
        patients = std::make_unique<clsPatientSearch>();
        QString server;
        patients->InitConnection(db(), server);
        gPatientSearch = patients.get();
    }
    // Fills the booking panel as a user would and returns the button that saves, without pressing
    // it. Everything the save needs must be in place by the return.
    QWidget* open(MessageScript& ms, int attempt) override
    {
        frmSchedule& f = form<frmSchedule>();
        f.SetHospNum(QStringLiteral("00012"));
        f.SetIDNum(QStringLiteral("240301"));
        f.SetPatientName(QStringLiteral("CRUZ, ANA"));
        f.Show();
        f.MonthView1->setSelectedDate(tomorrow);
        ScheduleBookingPanel* p = f.bookingPanel();
        // findText gives -1 when no such room is listed, and setting index -1 leaves the combo
        // with nothing chosen. The catalogue added in setUp therefore has to hold OR-2.
        p->cboRequestRoom->setCurrentIndex(p->cboRequestRoom->findText(QStringLiteral("OR-2")));
        p->dtpScheduleDate->setDate(tomorrow);
        // The first attempt books 10:00 and a later one 13:00, so the second booking is a separate
        // one in the same room and doesn't start on top of the first.
        p->dtpTime0->setTime(QTime(attempt == 1 ? 10 : 13, 0));
        // Each pick is scripted before the click that needs it, because the click doesn't return
        // until the search it opened has been answered. Scripts and clicks go in pairs: D1 for the
        // surgeon, D2 for the anesthesiologist, P2 for the procedure.
        schedfx::pickInCodeSearch(ms, QStringLiteral("D1"));
        QTest::mouseClick(p->cmdSurgeon, Qt::LeftButton);
        schedfx::pickInCodeSearch(ms, QStringLiteral("D2"));
        QTest::mouseClick(p->cmdAnesthesiologist, Qt::LeftButton);
        schedfx::pickInCodeSearch(ms, QStringLiteral("P2"));
        QTest::mouseClick(p->cmdProcedure, Qt::LeftButton);
        return p->cmdRequestOption0;
    }
    void asks(MessageScript& ms) override { schedfx::revalidate(ms); }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Operation successfully scheduled."), vbOK); }
    // Asks for the form by type again instead of keeping a pointer from open(), so it relies on
    // form<frmSchedule>() handing back the same window that open() filled.
    Form& window() override { return form<frmSchedule>(); }
    // Counts the whole table with no condition, so a booking added to this setup would shift the
    // result by one.
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..tbORScheduleDetails")); }
    // The table that posts() reads, written in lower case with a single dot, where the SQL has two
    // dots and mixed case. The other windows here follow the same spelling.
    QByteArray writes() override { return "schedule.tborscheduledetails"; }
    // Its room question would find the booking in doubt.
    bool refusesFirst() override { return true; }
};

// The schedule's windows: a nurse of the operating room with its rooms,
// doctors and procedures.
class ScheduleWindow : public SavingWindow {
public:
    // gCodeSearch points at this member from setUp until the destructor sets it back to null,
    // which happens before the member itself is destroyed.
    clsCodeSearch search;
    QDate tomorrow;
    ~ScheduleWindow() override { gCodeSearch = nullptr; }
    // Subclasses that add bookings call this first: it empties the database, fills in the
    // catalogue and works out tomorrow, and their bookings depend on all three.
    void setUp() override
    {
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
        testuser::signIn();
        gSettings.reset();
        gSettings->LoadParameters();
        gCodeSearch = &search;
        gHospitalCode = QStringLiteral("ABC");
        schedfx::addCatalogue();
        // Taken from the server's clock. A subclass that needs today takes one day off this value
        // instead of asking the local clock, so both days agree.
        tomorrow = db().scalar(QStringLiteral("SELECT GETDATE()")).toDateTime().date().addDays(1);
    }
    void signIn() override { testuser::signIn(); }
    void asks(MessageScript& ms) override { schedfx::revalidate(ms); }
    // The condition is appended to the SQL as it stands, so callers pass a complete expression
    // with its own quotes, such as RecordStatus = 'C'. The subclasses use it to count the bookings
    // that have reached the status their save gives.
    int count(const QString& where) { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE ") + where); }
};

// Two requests of the stations, confirmed one at a time.
class RequestConfirmed : public ScheduleWindow {
public:
    void setUp() override
    {
        ScheduleWindow::setUp();
        // Two requests are needed because a confirmed one can't be confirmed again: the first
        // attempt uses up one and the second takes the other.
        for (const char* number : {"101", "102"}) {
            schedfx::Booking request;
            request.transNum = QString::fromLatin1(number);
            request.status = QStringLiteral("R");
            // A request has no room yet. The room is chosen in open(), when the request is
            // confirmed.
            request.roomId = QString();
            // The third character sets the hour: 101 ends in 1 and starts at 8:00, 102 starts at
            // 13:00. The two never share a start, so both can be confirmed into OR-2.
            request.start = QDateTime(tomorrow, QTime(number[2] == '1' ? 8 : 13, 0));
            schedfx::addBooking(request);
        }
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        Q_UNUSED(attempt);
        frmCommunicationSchedule& f = form<frmCommunicationSchedule>();
        f.Show();
        FlexGrid* g = f.mshflexPending;
        // Row 1 is the first row under the header. cellRect gives viewport coordinates, so the
        // click must go to the viewport and not to the grid itself. Both attempts click row 1,
        // which counts on the first request having left the pending list once it is confirmed.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, 1).center());
        // This press only takes up the chosen request. The press that saves is the one on the
        // button returned below, after the room is set.
        QTest::mouseClick(f.cmdPending0, Qt::LeftButton);
        f.cboRequestRoom->setCurrentIndex(f.cboRequestRoom->findText(QStringLiteral("OR-2")));
        return f.cmdRequestOption0;
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Schedule confirmed."), vbOK); }
    // Its room question would find the confirmation in doubt.
    bool refusesFirst() override { return true; }
    Form& window() override { return form<frmCommunicationSchedule>(); }
    // Both requests start with status R, so the number of C rows is the number of confirmations
    // stored.
    int posts() override { return count(QStringLiteral("RecordStatus = 'C'")); }
    QByteArray writes() override { return "schedule.tborscheduledetails"; }
};

// The same requests, revoked.
class RequestRevokedFromSchedule : public RequestConfirmed {
public:
    // A revocation needs no room, so choosing the row is enough and the revoke button is returned
    // at once. The two requests, the window and the table name come from RequestConfirmed.
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        Q_UNUSED(attempt);
        frmCommunicationSchedule& f = form<frmCommunicationSchedule>();
        f.Show();
        FlexGrid* g = f.mshflexPending;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, 1).center());
        return f.cmdPending1;
    }
    void asks(MessageScript& ms) override
    {
        // The question comes before the user is validated again, and the script lists the two in
        // that order.
        ms.expect(QStringLiteral("Are you sure you want to revoke this operation schedule?"), vbYes);
        schedfx::revalidate(ms);
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Schedule was successfully revoked."), vbOK); }
    // Undoes the answer inherited from RequestConfirmed: there is no room question here that could
    // meet the record in doubt.
    bool refusesFirst() override { return false; }
    // The failed revocation leaves no row chosen: the user chooses it again.
    void beforePressingAgain() override
    {
        FlexGrid* g = form<frmCommunicationSchedule>().mshflexPending;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, 1).center());
    }
    // The base class counts C rows, which a revocation never produces, so the count is replaced
    // with one of X rows.
    int posts() override { return count(QStringLiteral("RecordStatus = 'X'")); }
};

// Two confirmed operations of today, revoked from the list of confirmed ones.
class ConfirmedRevoked : public ScheduleWindow {
public:
    void setUp() override
    {
        ScheduleWindow::setUp();
        // Tomorrow less one day is the server's own today.
        const QDate today = tomorrow.addDays(-1);
        for (const char* number : {"T1", "T2"}) {
            schedfx::Booking b;
            b.transNum = QString::fromLatin1(number);
            // The second character sets the hour: T1 starts at 8:00 and T2 at 13:00. As with the
            // requests, there are two so that the second attempt still finds an operation to
            // revoke.
            b.start = QDateTime(today, QTime(number[1] == '1' ? 8 : 13, 0));
            schedfx::addBooking(b);
        }
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        Q_UNUSED(attempt);
        frmScheduleRequestStatus& f = form<frmScheduleRequestStatus>();
        f.Show();
        FlexGrid* g = f.mshflexPending;
        // Chooses the first row under the header on both attempts, so the second one relies on the
        // revoked operation no longer being listed there.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, 1).center());
        m_patient = g->TextMatrix(1, 2);
        return f.cmdPending1;
    }
    void asks(MessageScript& ms) override
    {
        // Only the opening of the question is matched. What follows it names the operation and
        // differs between the two rows.
        ms.expectContaining(QStringLiteral("Are you sure you want to revoke this confirmed schedule for "), vbYes);
        schedfx::revalidate(ms);
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Schedule successfully revoked."), vbOK); }
    Form& window() override { return form<frmScheduleRequestStatus>(); }
    int posts() override { return count(QStringLiteral("RecordStatus = 'X'")); }
    QByteArray writes() override { return "schedule.tborscheduledetails"; }

private:
    QString m_patient;
};

// A booking moved to another room and a later end.
class ScheduleEdited : public ScheduleWindow {
public:
    // The start of the booking, kept as a member because setUp stores it and open() measures the
    // new end from it.
    QDateTime nine;
    void setUp() override
    {
        ScheduleWindow::setUp();
        nine = QDateTime(tomorrow, QTime(9, 0));
        schedfx::Booking b;
        // This number ties the steps together: open() loads the booking by it and posts() reads
        // the length back by it.
        b.transNum = QStringLiteral("900");
        b.start = nine;
        schedfx::addBooking(b);
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmEditORSchedule& f = form<frmEditORSchedule>();
        f.Show();
        // The window is first given the booking's present date, start and procedure, as its caller
        // would supply them, with both time boxes at nine.
        f.lblRequest(0)->setText(nine.toString(QStringLiteral("MM/dd/yyyy")));
        f.dtpTime(0)->setDateTime(nine);
        f.dtpTime(1)->setDateTime(nine);
        f.lblRequest(2)->setText(QStringLiteral("APPENDECTOMY"));
        f.LoadData(QStringLiteral("900"), QStringLiteral("DELA CRUZ, JUAN"));
        // The room and the end are changed after LoadData, so that loading the booking can't write
        // over them.
        f.cboRequestRoom->setCurrentIndex(f.cboRequestRoom->findText(QStringLiteral("OR-2")));
        // The end depends on the attempt: 90 + 15 * 1 = 105 minutes gives 10:45, and 90 + 15 * 2 =
        // 120 minutes gives 11:00. Different lengths are what let posts() tell the two saves
        // apart.
        f.dtpTime(1)->setDateTime(nine.addSecs((90 + 15 * attempt) * 60));
        return f.Command1;
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Schedule updated."), vbOK); }
    // Its room question would find the change in doubt.
    bool refusesFirst() override { return true; }
    Form& window() override { return form<frmEditORSchedule>(); }
    // The length each save gives the operation.
    int posts() override
    {
        // There is a single booking, updated in place, so rows can't be counted and the stored
        // length shows which save landed. Read through the owner's connection, 105 gives (105 -
        // 90) / 15 = 1 and 120 gives 2. A length of 60 or less counts as unsaved; without that
        // test, 60 would give -2. A change to the formula in open() must be made here too.
        const int length = testdb::owner().scalar(QStringLiteral("SELECT Length FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE TransNum = '900'")).toInt();
        return length > 60 ? (length - 90) / 15 : 0;
    }
    QByteArray writes() override { return "schedule.tborscheduledetails"; }
};

// A room added to the operating rooms.
class RoomAdded : public ScheduleWindow {
public:
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmBuildORRooms& f = form<frmBuildORRooms>();
        f.Show();
        // The names are OR-5 on the first attempt and OR-6 on the second. They must differ from
        // each other and from the catalogue's rooms, because the window turns down a name that
        // already exists.
        QTest::keyClicks(f.txtRoomName, QStringLiteral("OR-%1").arg(attempt + 4));
        // A click toggles the box, so the outcome depends on how the window sets it when it opens.
        QTest::mouseClick(f.chkActive, Qt::LeftButton);
        return f.cmdAdd;
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Room successfully added."), vbOK); }
    // The room is there, and the window's own look at the names says so.
    void refused(MessageScript& ms) override { ms.expect(QStringLiteral("New room was not saved. Room name already exists."), vbOK); }
    Form& window() override { return form<frmBuildORRooms>(); }
    // Takes off the three rooms that are there before the test adds its own. Adding or removing a
    // room in the catalogue means changing this number.
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..tbORRoom")) - 3; }
    QByteArray writes() override { return "schedule.tborroom"; }
};

// --- the operation record ------------------------------------------------------------

// A new operation record saved, then opened from its number and saved again.
class OperationRecord : public SavingWindow {
public:
    void setUp() override { orfixture::hospitalWithPatient(); }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        frmChart& chart = form<frmChart>();
        // A record number of 0 stands for a record not yet saved. The second attempt passes the
        // number the first save was given, so the window opens that record and writes over it.
        chart.RecordNum = attempt == 1 ? QStringLiteral("0") : number();
        chart.HospNum = orfixture::kHospNum;
        chart.IdNum = orfixture::kIdNum;
        // For an existing record the procedure and its reference are handed over by the caller. A
        // new record has its procedure code entered in the window below instead.
        if (attempt != 1) {
            chart.ProcedureID = QStringLiteral("OR004");
            chart.ProcedureName = QStringLiteral("APPENDECTOMY");
            chart.RefNum = QStringLiteral("OR7001");
        }
        chart.Show();
        // Only the new record is filled in. The second save changes nothing but the remarks, which
        // is how posts() recognises it.
        if (attempt == 1) {
            chart.txtOPerformed->setText(QStringLiteral("OR004"));
            fill(chart, ms);
        }
        chart.txtRemarks->setPlainText(QStringLiteral("SAVE %1").arg(attempt));
        return chart.cmdOption(0);
    }
    void asks(MessageScript& ms) override { chartfixture::signAs(ms, QStringLiteral("NURSE01")); }
    void landed(MessageScript& ms) override { ms.expect(orfixture::kSaved, vbOK); }
    Form& window() override { return form<frmChart>(); }
    // The records, and the second save written over the first.
    int posts() override
    {
        // The comparison adds 1 when true. After the first save there is one record with SAVE 1,
        // giving 1 + 0 = 1; after the second the same record holds SAVE 2, giving 1 + 1 = 2. With
        // no record the count is 0 and the empty remark doesn't match.
        return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbOrMasterFile"))
            + (testdb::owner().scalar(QStringLiteral("SELECT Remarks FROM STATION..tbOrMasterFile")).toString() == QLatin1String("SAVE 2"));
    }
    QByteArray writes() override { return "station.tbormasterfile"; }

private:
    // The query has no condition, so it is only meaningful while the table holds a single record,
    // and only after the first save.
    static QString number() { return testdb::owner().scalar(QStringLiteral("SELECT OperatingNum FROM STATION..tbOrMasterFile")).toString(); }
    // The team, the times, the room and the scale code a record needs.
    static void fill(frmChart& chart, MessageScript& ms)
    {
        // Types a code and presses Return, as a user does to have it looked up, then lets pending
        // events run so that the result is in before the next box is filled.
        auto enter = [](QWidget* box, const QString& text) {
            QTest::keyClicks(box, text);
            QTest::keyClick(box, Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        enter(chart.txtSurgeon(0), QStringLiteral("D001"));
        enter(chart.txtAnesthesiologist, QStringLiteral("D004"));
        chart.txtAnesthesia->setText(QStringLiteral("SPINAL ANESTHESIA"));
        // Return in an empty nurse box opens the staff list, a modal window, so its answer is
        // scripted before the key is pressed. The code is captured by value because the handler
        // runs later, from inside the window's own event loop.
        for (const auto& [box, code] : {std::pair{chart.txtCNurse(0), QStringLiteral("NURSE01")}, std::pair{chart.txtSNurse(0), QStringLiteral("NURSE02")}}) {
            ms.expectModal([code](QDialog*) {
                frmStaff& s = form<frmStaff>();
                FlexGrid* g = s.MSHFlexGrid1;
                // Starts at row 1 to pass over the header and compares the code in column 1 with
                // its padding trimmed. The row has to be made current before the double-click
                // handler is called, since the handler is given no row. If no row matches, nothing
                // is picked and the box stays without a nurse.
                for (int r = 1; r < g->Rows(); ++r)
                    if (g->TextMatrix(r, 1).trimmed() == code) {
                        g->setRow(r);
                        s.MSHFlexGrid1_DblClick();
                    }
                return 1;
            });
            QTest::keyClick(box, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        chart.cboORRoom->setCurrentText(QStringLiteral("OR-1"));
        // The times run in the order of an operation: in at 8:00, anesthesia at 8:10, cutting at
        // 8:30, closing at 9:30 and out at 10:00. Keep them ascending when changing one.
        chart.dtpTimeIn->setTime(QTime(8, 0));
        chart.dtpAnesTime->setTime(QTime(8, 10));
        chart.dtpCuttingTime->setTime(QTime(8, 30));
        chart.dtpClosingTime->setTime(QTime(9, 30));
        chart.dtpTimeOut->setTime(QTime(10, 0));
        enter(chart.txtPhicCode, QStringLiteral("44950"));
        chart.cboCategory->setCurrentText(QStringLiteral("Major"));
        QTest::keyClicks(chart.txtEntry(0), QStringLiteral("ACUTE APPENDICITIS"));
    }
};

// The client's operation record, new then opened from its number.
class ClientOperationRecord : public SavingWindow {
public:
    void setUp() override
    {
        orfixture::hospitalWithPatient();
        // Runs after hospitalWithPatient, so this hospital code is the one in force when the
        // window opens.
        orfixture::hospital(QStringLiteral("XQ"));
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmChart_XQ& w = form<frmChart_XQ>();
        // The same scheme as OperationRecord: 0 for a new record, then the number the first save
        // was given.
        w.RecordNum = attempt == 1
            ? QStringLiteral("0")
            : testdb::owner().scalar(QStringLiteral("SELECT OperatingNum FROM STATION..tbOrMasterFile")).toString();
        w.HospNum = orfixture::kHospNum;
        w.IdNum = orfixture::kIdNum;
        w.ProcedureID = QStringLiteral("OR004");
        w.ProcedureName = QStringLiteral("APPENDECTOMY");
        w.RefNum = QStringLiteral("OR7001");
        w.Show();
        // Unlike in OperationRecord, both attempts fill in everything. The codes are set directly
        // without pressing Return, so no staff list opens and none has to be scripted.
        w.txtSurgeon(0)->setText(QStringLiteral("D001"));
        w.txtAnesthesiologist->setText(QStringLiteral("D004"));
        w.txtAnesthesia->setText(QStringLiteral("SPINAL ANESTHESIA"));
        w.txtCNurse(0)->setText(QStringLiteral("NURSE01"));
        w.txtSNurse(0)->setText(QStringLiteral("NURSE02"));
        w.txtORNumber->setText(QStringLiteral("OR-1"));
        w.txtDescription->setPlainText(QStringLiteral("SAVE %1").arg(attempt));
        return w.cmdOption(0);
    }
    void asks(MessageScript& ms) override { chartfixture::signAs(ms, QStringLiteral("NURSE02")); }
    void landed(MessageScript& ms) override { ms.expect(orfixture::kSaved, vbOK); }
    Form& window() override { return form<frmChart_XQ>(); }
    // One record with SAVE 1 gives 1, and the same record rewritten with SAVE 2 gives 1 + 1 = 2.
    // The marker is in the operation's description here, not in the remarks.
    int posts() override
    {
        return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbOrMasterFile"))
            + (testdb::owner().scalar(QStringLiteral("SELECT OperationDescription FROM STATION..tbOrMasterFile")).toString()
               == QLatin1String("SAVE 2"));
    }
    QByteArray writes() override { return "station.tbormasterfile"; }
};

// The staff of a cardiovascular case, as the case list hands it over.
class CardiovascularCase : public SavingWindow {
public:
    void setUp() override
    {
        orfixture::hospitalWithPatient();
        orfixture::hospital(QStringLiteral("XQ"));
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmUpdateCVOR& u = form<frmUpdateCVOR>();
        // The case is identified through these fields, which are set before Show so that the
        // window has them when it loads.
        u.PName = QStringLiteral("DELA CRUZ, JUAN");
        u.PNo = orfixture::kHospNum;
        u.ID = orfixture::kIdNum;
        u.Procedure = QStringLiteral("APPENDECTOMY");
        u.RefNo = QStringLiteral("OR7001");
        u.ItemID = QStringLiteral("OR004");
        u.Show();
        // Empties whatever the window loaded. Otherwise the second attempt could type onto the end
        // of the name saved by the first, leaving both in the box.
        u.txtPerfutionist->clear();
        QTest::keyClicks(u.txtPerfutionist, QStringLiteral("Reyes %1").arg(attempt));
        return u.cmdSave;
    }
    void asks(MessageScript& ms) override { chartfixture::signAs(ms, QStringLiteral("NURSE01")); }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("You have successfully updated CVOR info."), vbOK); }
    Form& window() override { return form<frmUpdateCVOR>(); }
    int posts() override
    {
        // A save writes over the case's staff, so the case itself doesn't show how many saves
        // there were. The log gains a row with this remark for each one, and those rows are
        // counted.
        return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Remarks = 'Modified CVOR Info'"));
    }
    QByteArray writes() override { return "station.tbstationlogs"; }
};

// --- nursing records ------------------------------------------------------------------

// A nursing record of the admission (the records are written over: a save
// shows as the text it stored).
class NursingRecord : public SavingWindow {
public:
    // Handed to freshStart by reference in setUp, so it has to outlive the windows that search
    // through it. The destructor clears the global before this member is destroyed.
    clsCodeSearch search;
    ~NursingRecord() override { gCodeSearch = nullptr; }
    void setUp() override { nursingfixture::freshStart(search); }
    void asks(MessageScript& ms) override { nursingfixture::signAs(ms); }
};

// The attempt's number is carried in the witness, since a second save writes over the first. The
// surgeon and the operation are the same both times and only make the form complete.
class SurgicalConsent : public NursingRecord {
public:
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmSurgicalTreatment& w = form<frmSurgicalTreatment>();
        w.PName = nursingfixture::kName;
        w.Sex = QStringLiteral("F");
        w.IdNum = nursingfixture::kAdmission;
        w.HospNo = nursingfixture::kHospNum;
        w.Show();
        nursingfixture::type(w, QStringLiteral("txtSurgeon"), QStringLiteral("dr. lim"));
        nursingfixture::type(w, QStringLiteral("txtOperation"), QStringLiteral("appendectomy"));
        nursingfixture::type(w, QStringLiteral("txtWitness"), QStringLiteral("save %1").arg(attempt));
        return nursingfixture::control(w, QStringLiteral("cmdButton_0"));
    }
    void landed(MessageScript& ms) override
    {
        // No message reports this save. The sign that it landed is the report window opening, and
        // the handler closes it at once with result 0.
        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [](QDialog*) { return 0; });
    }
    Form& window() override { return form<frmSurgicalTreatment>(); }
    int posts() override { return savedAttempt(QStringLiteral("SELECT Witness FROM STATION..tbSurgicalAuthorization")); }
    QByteArray writes() override { return "station.tbsurgicalauthorization"; }
};

// The attempt's number is typed into the spiritual needs box and read back from the Spiritual
// column, so the box and the query in posts() must be changed together.
class PreOperativeChecklist : public NursingRecord {
public:
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        // The pick of the admission is arranged before the form is created, so that it is ready
        // whenever the form asks for it.
        listpick::admission(nursingfixture::kHospNum, nursingfixture::kAdmission);
        auto& w = form<frmNursePreopChecklist>();
        w.IdNum = nursingfixture::kAdmission;
        w.PName = nursingfixture::kName;
        w.Room = QStringLiteral("301");
        w.Show();
        nursingfixture::type(w, QStringLiteral("txtSpiritual"), QStringLiteral("save %1").arg(attempt));
        return nursingfixture::control(w, QStringLiteral("Command1_1"));
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Nurse Pre-Operative Checklist successfully saved."), vbOK); }
    Form& window() override { return form<frmNursePreopChecklist>(); }
    int posts() override { return savedAttempt(QStringLiteral("SELECT Spiritual FROM STATION..tbNursePreOp")); }
    QByteArray writes() override { return "station.tbnursepreop"; }
};

// The remark is entered through the grid's cell editor, the way a user types it, and not set in
// the grid directly. This way the editor's own commit is exercised before the save.
class HourlyMonitoring : public NursingRecord {
public:
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        auto& w = form<frmHourlyMonitor>();
        w.PName = nursingfixture::kName;
        w.HospNo = nursingfixture::kHospNum;
        w.AdmNo = nursingfixture::kAdmission;
        w.RoomNo = QStringLiteral("301");
        w.Physician = QStringLiteral("SANTOS, ANA");
        w.Show();
        FlexGrid* g = w.grdEntry;
        // The current cell and the click are on the same cell, row 5 of the remarks column. Only
        // then does cellEditor() stand over the cell that is meant to change.
        g->setRow(5);
        g->setCol(frmHourlyMonitor::colRemarks);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(5, frmHourlyMonitor::colRemarks).center());
        QLineEdit* editor = w.cellEditor()->lineEdit();
        // Selecting everything first makes the typed text replace what the cell holds, so the
        // second attempt leaves SAVE 2 and not SAVE 1 with more text behind it.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("SAVE %1").arg(attempt));
        // Return puts the editor's text into the grid. Without it the button could be pressed
        // while the text is still only in the editor.
        QTest::keyClick(editor, Qt::Key_Return);
        return w.cmdSave;
    }
    void landed(MessageScript& ms) override
    {
        // The message comes first and the printed sheet's window second, so the script expects
        // them in that order.
        ms.expect(QStringLiteral("Successfully saved record."), vbOK);
        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [](QDialog*) { return 0; });
    }
    Form& window() override { return form<frmHourlyMonitor>(); }
    int posts() override
    {
        // The sheet has many rows and only one carries the marker, so the others are filtered out.
        // MAX compares as text, which puts SAVE 2 above SAVE 1 but would put SAVE 10 below SAVE 2:
        // the scheme holds for single digits.
        return savedAttempt(QStringLiteral("SELECT MAX(Remarks) FROM STATION..tbHourlyMonitoringSheet WHERE Remarks LIKE 'SAVE %'"));
    }
    QByteArray writes() override { return "station.tbhourlymonitoringsheet"; }
};

// The output total box takes free text, so it can carry the attempt's marker. The box and the
// button ending in _1 belong to the first shift, which is why posts() reads the row with Shift =
// '1'.
class FluidIntake : public NursingRecord {
public:
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        auto& w = form<frmFluid>();
        w.IdNum = nursingfixture::kAdmission;
        w.PName = nursingfixture::kName;
        w.Show();
        nursingfixture::type(w, QStringLiteral("txtOutputTotal_1"), QStringLiteral("SAVE %1").arg(attempt));
        return nursingfixture::control(w, QStringLiteral("cmdSave_1"));
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Record updated."), vbOK); }
    Form& window() override { return form<frmFluid>(); }
    int posts() override { return savedAttempt(QStringLiteral("SELECT OutputTotal FROM STATION..tbNurseFluid WHERE Shift = '1'")); }
    QByteArray writes() override { return "station.tbnursefluid"; }
};

// --- the case-rate discharge order ------------------------------------------------------

class CaseRateWindow : public SavingWindow {
public:
    caseratefixture::Session session;
    // asks() isn't told which attempt it serves, so subclasses whose questions differ between
    // attempts store the number here in open().
    int attempt = 1;
    // The session is ended in the destructor, so it is also torn down when a row stops halfway
    // through.
    ~CaseRateWindow() override { session.tearDown(); }
    void setUp() override { session.setUp(); }
    Form& window() override { return form<frmHBPSCaseRate>(); }
    // The attempt whose save the order's column holds.
    static int saved(const char* column)
    {
        // The column's name is put into the SQL text itself, since a column can't be passed as a
        // parameter. It must be a literal from this file, such as FinalDiagnosis.
        return savedAttempt(QStringLiteral("SELECT %1 FROM STATION..tbNurseDischargeNotice WHERE IdNum = 'A1'").arg(QLatin1String(column)));
    }
};

// The order of a hospital without the case-rate grids, saved with its
// diagnosis typed.
class CaseRateSaved : public CaseRateWindow {
public:
    void setUp() override
    {
        CaseRateWindow::setUp();
        caseratefixture::allSwitches(false);
        // Set after the switches are turned off, so that the save button's switch is the one left
        // on.
        gHBPSShowSave = true;
    }
    QWidget* open(MessageScript& ms, int a) override
    {
        Q_UNUSED(ms);
        frmHBPSCaseRate& f = caseratefixture::openOrder();
        // The diagnosis may already hold text from the order or from the first save. Clearing it
        // leaves only this attempt's marker for posts() to read back.
        f.txtMedDiagnosis->clear();
        QTest::keyClicks(f.txtMedDiagnosis, QStringLiteral("save %1").arg(a));
        return f.cmdSave;
    }
    void asks(MessageScript& ms) override { chartfixture::signAs(ms, QStringLiteral("NURSE01")); }
    void landed(MessageScript& ms) override
    {
        // The text is matched with its line breaks and the space before them, so a change in the
        // window's wording has to be repeated here.
        caseratefixture::expectCustom(ms, QStringLiteral("Discharge order information successfully updated. \r\n\r\n"
                                                         "Please click 'Send Final Discharge Order to Billing' when ready."));
    }
    int posts() override { return saved("FinalDiagnosis"); }
    QByteArray writes() override { return "station.tbnursedischargenotice"; }
};

// The order sent to Billing, then revoked: the send closes the window, so
// the window opened again posts the revocation.
class CaseRateSent : public CaseRateWindow {
public:
    void setUp() override
    {
        CaseRateWindow::setUp();
        // All the switches stay off, the save button's included: this row uses only the send and
        // revoke buttons.
        caseratefixture::allSwitches(false);
    }
    QWidget* open(MessageScript& ms, int a) override
    {
        Q_UNUSED(ms);
        attempt = a;
        frmHBPSCaseRate& f = caseratefixture::openOrder();
        // The attempts are two different steps on the same order. The second depends on the first
        // having landed, because there must be a sent order to revoke.
        return attempt == 1 ? f.cmdSend : f.cmdRevoke;
    }
    void asks(MessageScript& ms) override
    {
        // open() has already stored the attempt, so the question matches the button it returned.
        // Both ways end with the same signing.
        if (attempt == 1)
            ms.expect(QStringLiteral("Are you sure you want to send final discharge order to the Billing department?"), vbYes);
        else
            ms.expectContaining(QStringLiteral("Are you sure you want to revoke the discharge order?"), vbYes);
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Discharge order was successfully revoked."), vbOK); }
    // The send says so later, on the window's timer.
    void firstLanded(MessageScript& ms) override { Q_UNUSED(ms); }
    int posts() override
    {
        // The status shows how far the order has come: F, sent, counts 1 and R, revoked, counts 2.
        // A missing order or an empty status reads as an empty string and counts 0.
        const QString status =
            testdb::owner().scalar(QStringLiteral("SELECT RecordStatus FROM STATION..tbNurseDischargeNotice WHERE IdNum = 'A1'")).toString();
        return status == QLatin1String("F") ? 1 : status == QLatin1String("R") ? 2
                                                                               : 0;
    }
    QByteArray writes() override { return "station.tbnursedischargenotice"; }
};

// An order sent to Billing, revoked with the reason typed at the signing.
class CaseRateRevoked : public CaseRateWindow {
public:
    void setUp() override
    {
        CaseRateWindow::setUp();
        // Puts an order in for admission A1 through the stored procedure, so that there is a row
        // to revoke. sent() then gives it the status the revocation starts from.
        db().call(QStringLiteral("STATION..Nurse_SendDcrNotice"),
                  {QStringLiteral("A1"), QStringLiteral("NURSE01"), QStringLiteral("03/05/2024 09:00:00 AM"),
                   QStringLiteral("03/05/2024 08:00:00 AM"), QStringLiteral("03/05/2024 12:00:00 AM"), QString(),
                   QStringLiteral("APPENDICITIS"), QStringLiteral("NONE"), QString(), QString(), QStringLiteral("S"),
                   caseratefixture::kPatient, QStringLiteral("I"), QVariant(), 0});
        sent();
    }
    // Writes the status directly through the owner's connection, with no window involved. again()
    // calls it too, because the first revocation takes the order out of F and the second needs it
    // back.
    void sent() { testdb::owner().execute(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'F' WHERE IdNum = 'A1'")); }
    QWidget* open(MessageScript& ms, int a) override
    {
        Q_UNUSED(ms);
        attempt = a;
        return caseratefixture::openOrder().cmdRevoke;
    }
    void asks(MessageScript& ms) override
    {
        ms.expectContaining(QStringLiteral("Are you sure you want to revoke the discharge order?"), vbYes);
        // The signing is filled in by hand here because it also has to carry a reason. The handler
        // captures this and reads attempt when the window opens, so the reason is that of the
        // attempt being pressed.
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [this](QDialog*) {
            auto& v = form<frmTransaction_UserValidation>();
            v.txtUserID->setText(QStringLiteral("NURSE01"));
            v.txtAccessCode->setText(QStringLiteral("nurse01"));
            v.txtRemarks->setPlainText(QStringLiteral("SAVE %1").arg(attempt));
            v.cmdOK->click();
            return 0;
        });
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Discharge order was successfully revoked."), vbOK); }
    // Billing sends the order back.
    void again() override { sent(); }
    // The status is R after either revocation and can't tell them apart. The reason can: SAVE 1
    // after the first and SAVE 2 after the second.
    int posts() override { return saved("RevokeReason"); }
    QByteArray writes() override { return "station.tbnursedischargenotice"; }
};

// --- discharge ----------------------------------------------------------------------

// The discharge order sent to Billing, then revoked.
class DischargeOrder : public ChartWindow {
public:
    // Kept from open() because asks() depends on it and isn't passed the number.
    int attempt = 1;
    void setUp() override
    {
        ChartWindow::setUp();
        // The clock is fixed so that the times written with the order are the same on every run.
        Clock::set(QDateTime(QDate(2024, 3, 5), QTime(14, 20, 5)));
        // The final diagnosis and the procedure are on the admission before the discharge window
        // opens, so the test doesn't have to type them.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'ACUTE APPENDICITIS',"
                                    " Procedures = 'APPENDECTOMY' WHERE IDNum = 'A1'"));
    }
    QWidget* open(MessageScript& ms, int a) override
    {
        Q_UNUSED(ms);
        attempt = a;
        // The chart is opened before the discharge window, as in the other chart windows below.
        chart();
        frmHBPS& f = form<frmHBPS>();
        f.Show();
        // The first attempt returns the send button and the second the revoke button, so the
        // second needs the first to have landed.
        return ui::control(f.window(), attempt == 1 ? QStringLiteral("Command1_1") : QStringLiteral("cmdRevoke"));
    }
    void asks(MessageScript& ms) override
    {
        // Sending asks for a signature and nothing else. Revoking asks a question first and then
        // wants a signature with a reason, which is why the two paths part here.
        if (attempt == 1) {
            chartfixture::signAs(ms, QStringLiteral("NURSE01"));
            return;
        }
        ms.expect(QStringLiteral("Are you sure you want to revoke the discharge order?"), vbYes);
        // The reason is the same each time, since posts() goes by the order's status and not by
        // this text. The remarks box is checked for null before it is used.
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) {
            auto& v = form<frmTransaction_UserValidation>();
            v.txtUserID->setText(QStringLiteral("NURSE01"));
            v.txtAccessCode->setText(QStringLiteral("nurse01"));
            if (v.txtRemarks)
                v.txtRemarks->setPlainText(QStringLiteral("WRONG BILL UP TO"));
            v.cmdOK->click();
            return 0;
        });
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Discharge order successfully revoked."), vbOK); }
    // The send says so later, on the window's timer.
    void firstLanded(MessageScript& ms) override { Q_UNUSED(ms); }
    Form& window() override { return form<frmHBPS>(); }
    // Sent, then revoked.
    int posts() override
    {
        // F counts 1 and R counts 2, so the number rises by one with each step. No order, or a
        // status other than these, counts 0.
        const QString status =
            testdb::owner().scalar(QStringLiteral("SELECT RecordStatus FROM STATION..tbNurseDischargeNotice WHERE IdNum = 'A1'")).toString();
        return status == QLatin1String("F") ? 1 : status == QLatin1String("R") ? 2
                                                                               : 0;
    }
    QByteArray writes() override { return "station.tbnursedischargenotice"; }
};

// The patient moved to another room, and back.
class RoomTransfer : public ChartWindow {
public:
    // The room asked for by the current attempt. open() sets it, and asks() and landed() build
    // their messages from it, so open() has to run first.
    QString room;
    void setUp() override
    {
        ChartWindow::setUp();
        Clock::set(QDateTime(QDate(2024, 3, 5), QTime(14, 20)));
        // Adds the room the first attempt moves to, since a transfer needs a room that exists.
        fixture::room(QStringLiteral("ICU2"), QStringLiteral("A"), 6500.5, QStringLiteral("ICU"), QStringLiteral("INTENSIVE CARE UNIT"));
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        chart();
        frmDischargeMenu& f = form<frmDischargeMenu>();
        f.Show();
        // The first attempt goes to ICU2 and the second back to 301, so each is a real move and
        // neither asks for the room the patient is already in.
        room = attempt == 1 ? QStringLiteral("ICU2") : QStringLiteral("301");
        ui::typeInto(f.window(), QStringLiteral("txtNewRoom"), room);
        // Return confirms the typed room, so the window has taken it before the transfer button is
        // pressed.
        QTest::keyClick(f.txtNewRoom, Qt::Key_Return);
        return ui::control(f.window(), QStringLiteral("cmdTransfer_0"));
    }
    void asks(MessageScript& ms) override
    {
        // The wording has to match the window's exactly, including the two spaces after "patient".
        ms.expect(QStringLiteral("Are you sure you want to Transfer this patient  to Room %1?").arg(room), vbYes);
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Patient Successfully Transfered to %1.").arg(room), vbOK); }
    Form& window() override { return form<frmDischargeMenu>(); }
    // Counts the moves and not the patient's present room: after the second transfer the patient
    // is back in 301, as if nothing had happened.
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbRoomTransfer")); }
    QByteArray writes() override { return "patient_data.tbroomtransfer"; }
};

// The discharge instructions written over: a save shows as its text.
class DischargeInstructions : public ChartWindow {
public:
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        chart();
        // Set before the form is created, so that the window finds it on opening. It is set again
        // for each attempt.
        gDischargeInstructionsDue = true;
        auto& f = form<frmDCRInstructionMedicationSheetNew>();
        f.Show();
        // Removes what the window loaded, so that the second attempt's text doesn't follow the
        // first's.
        f.txtDCRInstructions->clear();
        QTest::keyClicks(f.txtDCRInstructions, QStringLiteral("SAVE %1").arg(attempt));
        // Save and print where drafts are printed, Save otherwise.
        return f.lblExit(1)->isHidden() ? f.lblExit(2) : f.lblExit(1);
    }
    void asks(MessageScript& ms) override { chartfixture::signAs(ms, QStringLiteral("NURSE01")); }
    void landed(MessageScript& ms) override
    {
        ms.expect(QStringLiteral("Discharge Instructions and Medications successfully saved."), vbOK);
    }
    Form& window() override { return form<frmDCRInstructionMedicationSheetNew>(); }
    int posts() override
    {
        // There can be more than one row for the admission, so the newest, with the highest
        // TransNum, comes first and is the one read.
        return savedAttempt(QStringLiteral("SELECT Instructions FROM STATION..tbNurseDischargeInstructions WHERE IdNum = 'A1' "
                                           "ORDER BY TransNum DESC"));
    }
    QByteArray writes() override { return "station.tbnursedischargeinstructions"; }
};

// Pairs the name of each case with a function that makes its window. The windows themselves aren't
// built here, which matters because their setups share one database and the same globals. A new
// window class isn't run until it has a row here. The list is static, so the reference returned
// stays valid.
const std::vector<Row>& rows()
{
    static const std::vector<Row> all{
        {"new booking", make<NewBooking>},
        {"schedule request confirmed", make<RequestConfirmed>},
        {"schedule request revoked", make<RequestRevokedFromSchedule>},
        {"confirmed operation revoked", make<ConfirmedRevoked>},
        {"booking changed", make<ScheduleEdited>},
        {"operating room added", make<RoomAdded>},
        {"operation record", make<OperationRecord>},
        {"client operation record", make<ClientOperationRecord>},
        {"cardiovascular case", make<CardiovascularCase>},
        {"surgical consent", make<SurgicalConsent>},
        {"pre-operative checklist", make<PreOperativeChecklist>},
        {"hourly monitoring", make<HourlyMonitoring>},
        {"fluid intake and output", make<FluidIntake>},
        {"case-rate order saved", make<CaseRateSaved>},
        {"case-rate order sent", make<CaseRateSent>},
        {"case-rate order revoked", make<CaseRateRevoked>},
        {"discharge order", make<DischargeOrder>},
        {"room transfer", make<RoomTransfer>},
        {"discharge instructions", make<DischargeInstructions>},
    };
    return all;
}

} // namespace

// Both tests go through the same rows, and each row gets its own setup and cleanup from the table.
// One test presses a second time after the commit's answer was lost; the other runs the table's
// half-open cut.
class TestSavingRecords : public QObject {
    Q_OBJECT
    Table m_table{rows()};

private slots:
    // Qt Test calls init before every row of every test and cleanup after it, even when the row
    // failed, so one window's state isn't carried into the next.
    void init() { m_table.init(); }
    void cleanup() { m_table.cleanup(); }
    // Qt Test finds a test's data by name, the test's own name with _data added. Renaming one
    // without the other would leave the test without its rows.
    void secondPressAfterALostAnswer_data() { m_table.data(); }
    void secondPressAfterALostAnswer() { m_table.run(); }
    void nothingSavedAfterAHalfOpenCut_data() { m_table.data(); }
    void nothingSavedAfterAHalfOpenCut() { m_table.runHalfOpen(); }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because a class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestSavingRecords)
#include "test_savingrecords.moc"
