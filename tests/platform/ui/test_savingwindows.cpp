// Every window that saves, pressed as a user does, with the connection cut
// right after its save's COMMIT reached the server and the server out of
// reach while the connection asks what became of it: the user reads that it
// cannot be known yet, and nothing else; a second press once the server is
// back is refused in words and writes nothing; the window opened again
// posts. PostgreSQL only: a file on this machine has no lost answers.
//
// (The charge, return, credit memo and cash assessment windows go through
// the same in platform/db's commit-in-doubt test.)
#include "charges/charges_fixture.h"
#include "chart/chart_fixture.h"
#include "orders/orders_fixture.h"
#include "pharmacy/pharmacy_fixture.h"
#include "receivables/receivables_fixture.h"
#include "schedule/schedulefixture.h"

#include "chart/frmHtWt.h"
#include "chart/frmPostDiet.h"
#include "chart/frmPrecautions.h"
#include "chart/pgNursesNotes.h"
#include "chart/pgPatientProfile.h"
#include "chart/pgVitalSigns.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/pharmacyentry.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/scheduler/schedule.h"
#include "schedule/frmSchedule.h"
#include "schedule/schedulebooking.h"
#include "shared/clsSettings.h"
#include "shared/modReports.h"
#include "support/cutproxy.h"
#include "support/press.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimeEdit>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

const QString kInDoubt = QStringLiteral("it cannot be known yet whether the save reached the database");
const QString kRefused = QStringLiteral("It cannot be known yet whether the last save of this window reached the database");

// What the database holds, read beside the cut connection.
int ownerCount(const QString& sql)
{
    return testdb::owner().scalar(sql).toInt();
}

// One saving window: how its test opens it with one save entered, what the
// save asks before it writes, and what it writes.
class SavingWindow {
public:
    virtual ~SavingWindow() = default;
    // The database and the program's state, on the test database.
    virtual void setUp() = 0;
    // The user signed in again on the connection through the proxy.
    virtual void signIn() { rightsfixture::signIn(QStringLiteral("NURSE01")); }
    // Opens the window with one save entered (the `attempt`-th, so that a
    // second save differs where the first would stand in its way); answers
    // the button that saves.
    virtual QWidget* open(MessageScript& ms, int attempt) = 0;
    // What the save asks before its first write.
    virtual void asks(MessageScript& ms) = 0;
    // What a save that landed shows.
    virtual void landed(MessageScript& ms) { Q_UNUSED(ms); }
    // What a second save needs that the first one used up.
    virtual void again() { }
    // The window, to be opened again.
    virtual Form& window() = 0;
    // The saves in the database.
    virtual int posts() = 0;
    // The table the save writes into, which the COMMIT cut waits for.
    virtual QByteArray writes() = 0;
    // The window refuses before its questions, which would otherwise be
    // about the save in doubt.
    virtual bool refusesFirst() { return false; }
    // What the user does before pressing again where the window keeps the
    // button off after a failed save.
    virtual void beforePressingAgain() { }
};

// --- receivables --------------------------------------------------------------

class LateCharges : public SavingWindow {
public:
    void setUp() override { receivablesfixture::start(); }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(attempt);
        frmRecievable& f = receivablesfixture::openOnPatient(ms);
        chargesfixture::enter(f, QStringLiteral("OR"));
        chargesfixture::enter(f, QStringLiteral("OR004"));
        chargesfixture::enter(f, QStringLiteral("1"));
        return f.Command1(0);
    }
    void asks(MessageScript& ms) override { receivablesfixture::expectSave(ms); }
    // The save closed the account's late charges: Billing opens them again.
    void again() override
    {
        testdb::owner().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET LateCharges = 1 WHERE IdNum = ?"),
                                {chargesfixture::kIdNum});
    }
    Form& window() override { return form<frmRecievable>(); }
    // Each save draws a slip of its own.
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(DISTINCT ReferenceNum) FROM STATION..tbNurseLogBook")); }
    QByteArray writes() override { return "station.tborchargeslip"; }
};

// --- pharmacy and supply requests -------------------------------------------------

class PharmacyRequest : public SavingWindow {
public:
    void setUp() override { pharmacyfixture::start(); }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmPHEntry& f = form<frmPHEntry>();
        f.Show(vbModeless);
        pharmacyfixture::enter(f, attempt == 1 ? QStringLiteral("1001") : QStringLiteral("1003"));
        pharmacyfixture::enter(f, QStringLiteral("PRN"));
        pharmacyfixture::enter(f, QStringLiteral("1"));
        pharmacyfixture::enter(f, QString());
        pharmacyfixture::enter(f, QStringLiteral("N"));
        return f.cmdMedOption(0);
    }
    void asks(MessageScript& ms) override { pharmacyfixture::confirmUser(ms); }
    Form& window() override { return form<frmPHEntry>(); }
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE RevenueID = 'PH'")); }
    QByteArray writes() override { return "station.tbnursecommunicationfile"; }
};

class SupplyRequest : public SavingWindow {
public:
    void setUp() override { pharmacyfixture::start(); }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmCSREntry& f = form<frmCSREntry>();
        f.Show(vbModeless);
        pharmacyfixture::enter(f, attempt == 1 ? QStringLiteral("2001") : QStringLiteral("2002"));
        pharmacyfixture::enter(f, QStringLiteral("1"));
        pharmacyfixture::enter(f, QString());
        pharmacyfixture::enter(f, QStringLiteral("N"));
        return f.cmdMedOption(0);
    }
    void asks(MessageScript& ms) override { pharmacyfixture::confirmUser(ms); }
    Form& window() override { return form<frmCSREntry>(); }
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE RevenueID = 'CS'")); }
    QByteArray writes() override { return "station.tbnursecommunicationfile"; }
};

// --- the chart's order cart ------------------------------------------------------

class ExaminationRequest : public SavingWindow {
public:
    ordersfixture::ChartSession session;
    ~ExaminationRequest() override { session.tearDown(); }
    void setUp() override { session.setUp(); }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        frmFinal& chart = ordersfixture::openChart();
        chart.Show();
        session.chart = &chart;
        pgChartOrders& orders = *chart.Orders;
        if (attempt == 1) {
            // Four lines, two of them laboratory examinations, whose request
            // form follows the save.
            ordersfixture::order(ms, orders.lstListLaboratory, QStringLiteral("101"), QString());
            ordersfixture::order(ms, orders.lstListLaboratory, QStringLiteral("102"), QString());
            ordersfixture::order(ms, orders.lstListXray, QStringLiteral("201"), QString());
            ordersfixture::order(ms, orders.lstListUltra, QStringLiteral("301"), QString());
        } else {
            // The first ones are pending now, and are not asked for again.
            ordersfixture::order(ms, orders.lstListLaboratory, QStringLiteral("LB0105"), QString());
        }
        return orders.cmdSave;
    }
    void asks(MessageScript& ms) override { ordersfixture::expectSend(ms); }
    Form& window() override { return form<frmFinal>(); }
    // One line of each save.
    int posts() override
    {
        return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE ItemID IN ('101', 'LB0105')"));
    }
    QByteArray writes() override { return "station.tbnursecommunicationfile"; }
};

// --- the chart ------------------------------------------------------------------

// The chart, open and shown on an admitted patient (A1 of H1).
class ChartWindow : public SavingWindow {
public:
    ordersfixture::ChartSession session;
    ~ChartWindow() override { session.tearDown(); }
    void setUp() override { session.setUp(QStringLiteral("|1|2|3|4|5|6|9|11|19|18|21")); }
    frmFinal& chart()
    {
        frmFinal& c = ordersfixture::openChart();
        c.Show();
        session.chart = &c;
        return c;
    }
    Form& window() override { return form<frmFinal>(); }
};

class VitalSigns : public ChartWindow {
public:
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmFinal& c = chart();
        c.tabSSTab1->setCurrentIndex(3);
        pgVitalSigns* page = c.VitalSigns;
        const std::pair<const char*, QString> typed[] = {{"txtBloodPressure_0", attempt == 1 ? QStringLiteral("120") : QStringLiteral("130")},
                                                         {"txtBloodPressure_1", QStringLiteral("80")},
                                                         {"txtTemperature", QStringLiteral("37.5")},
                                                         {"txtRespiratoryrate", QStringLiteral("18")},
                                                         {"txtPulserate", QStringLiteral("82")},
                                                         {"txtO2Sat", QStringLiteral("98")}};
        for (const auto& [box, value] : typed) {
            ui::typeInto(page, QString::fromLatin1(box), value);
            QTest::keyClick(ui::control(page, QString::fromLatin1(box)), Qt::Key_Return);
        }
        return page->cmdSaveVitalSign;
    }
    void asks(MessageScript& ms) override { chartfixture::signAs(ms, QStringLiteral("NURSE01")); }
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..TBNURSEVITALSIGNS")); }
    QByteArray writes() override { return "station.tbnursevitalsigns"; }
};

class NursesNotes : public ChartWindow {
public:
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmFinal& c = chart();
        c.tabSSTab1->setCurrentIndex(4);
        pgNursesNotes* page = c.NursesNotes;
        ui::typeInto(page, QStringLiteral("txtNotesEntry"), QStringLiteral("Pain 3/10, note %1").arg(attempt));
        return page->cmdSaveNotes[0];
    }
    void asks(MessageScript& ms) override { chartfixture::signAs(ms, QStringLiteral("NURSE01")); }
    // The save keeps its button off until the note is changed.
    void beforePressingAgain() override { QTest::keyClicks(form<frmFinal>().NursesNotes->txtNotesEntry, QStringLiteral(".")); }
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseNotes")); }
    QByteArray writes() override { return "station.tbnursenotes"; }
};

// The profile is written over: a save shows as the text it stored.
class PatientProfile : public ChartWindow {
public:
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmFinal& c = chart();
        c.tabSSTab1->setCurrentIndex(5);
        pgPatientProfile* page = c.PatientProfile;
        ui::press(page, QStringLiteral("cmdUpdate"));
        ui::typeInto(page, QStringLiteral("txtSkin"), QStringLiteral("SAVE %1").arg(attempt));
        return page->cmdSaveprofile;
    }
    void asks(MessageScript& ms) override { chartfixture::signAs(ms, QStringLiteral("NURSE01")); }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Patient Profile Successfully Updated."), vbOK); }
    int posts() override
    {
        const QString skin = testdb::owner().scalar(QStringLiteral("SELECT PEskin FROM STATION..tbNurseProfile WHERE IDNum = 'A1'")).toString();
        return skin.startsWith(QLatin1String("SAVE ")) ? skin.mid(5).toInt() : 0;
    }
    QByteArray writes() override { return "patient_data.tbmasterallergies"; }
};

// A dialog of the chart that saves with an audit line.
class ChartDialog : public ChartWindow {
public:
    void asks(MessageScript& ms) override { chartfixture::signAs(ms, QStringLiteral("NURSE01")); }
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs")); }
    QByteArray writes() override { return "station.tbstationlogs"; }
};

class HeightAndWeight : public ChartDialog {
public:
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        chart();
        frmHtWt& f = form<frmHtWt>();
        f.Show();
        ui::typeInto(f.window(), f.txtHeight(1)->objectName(), attempt == 1 ? QStringLiteral("161") : QStringLiteral("162"));
        return ui::control(f.window(), QStringLiteral("cmdOption_0"));
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Height and Weight was succesfully updated."), vbOK); }
    Form& window() override { return form<frmHtWt>(); }
};

class Diet : public ChartDialog {
public:
    void setUp() override
    {
        ChartDialog::setUp();
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet) VALUES ('SOFT', 'SOFT DIET')"));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = 'SOFT' WHERE IDNum = 'A1'"));
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        chart();
        frmPostDiet& f = form<frmPostDiet>();
        f.Show();
        ui::typeInto(f.window(), QStringLiteral("txtRemarks"), QStringLiteral("LOW SALT %1").arg(attempt));
        return ui::control(f.window(), QStringLiteral("Command1_0"));
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Successfully updated patient's diet."), vbOK); }
    Form& window() override { return form<frmPostDiet>(); }
};

class Precautions : public ChartDialog {
public:
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        chart();
        frmPrecautions& f = form<frmPrecautions>();
        f.Show();
        ui::press(f.window(), QStringLiteral("cmdBtn_1"));
        ui::typeInto(f.window(), QStringLiteral("txtPrecautions"), QStringLiteral("FALL RISK %1").arg(attempt));
        return ui::control(f.window(), QStringLiteral("cmdBtn_1"));
    }
    void asks(MessageScript& ms) override
    {
        ms.expect(QStringLiteral("You are about to save the changes made. Do you want to continue?"), vbYes);
        ChartDialog::asks(ms);
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Successfully updated precautions for the patient."), vbOK); }
    Form& window() override { return form<frmPrecautions>(); }
};

// --- the schedule board --------------------------------------------------------

class NewBooking : public SavingWindow {
public:
    clsCodeSearch search;
    std::unique_ptr<clsPatientSearch> patients;
    QDate tomorrow;
    ~NewBooking() override
    {
        gCodeSearch = nullptr;
        gPatientSearch = nullptr;
    }
    void setUp() override
    {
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
        tomorrow = db().scalar(QStringLiteral("SELECT GETDATE()")).toDateTime().date().addDays(1);
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, Sex, BirthDate) "
                                    "VALUES ('00012', 'CRUZ', 'ANA', 'F', ?)"),
                     {QDateTime(QDate(1990, 1, 1), QTime(0, 0))});
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, RoomID) VALUES ('240301', '00012', '305')"));
    }
    void signIn() override
    {
        testuser::signIn();
        patients = std::make_unique<clsPatientSearch>();
        QString server;
        patients->InitConnection(db(), server);
        gPatientSearch = patients.get();
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        frmSchedule& f = form<frmSchedule>();
        f.SetHospNum(QStringLiteral("00012"));
        f.SetIDNum(QStringLiteral("240301"));
        f.SetPatientName(QStringLiteral("CRUZ, ANA"));
        f.Show();
        f.MonthView1->setSelectedDate(tomorrow);
        ScheduleBookingPanel* p = f.bookingPanel();
        p->cboRequestRoom->setCurrentIndex(p->cboRequestRoom->findText(QStringLiteral("OR-2")));
        p->dtpScheduleDate->setDate(tomorrow);
        p->dtpTime0->setTime(QTime(attempt == 1 ? 10 : 13, 0));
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
    Form& window() override { return form<frmSchedule>(); }
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..tbORScheduleDetails")); }
    QByteArray writes() override { return "schedule.tborscheduledetails"; }
    // Its room question would find the booking in doubt.
    bool refusesFirst() override { return true; }
};

// --- the table ----------------------------------------------------------------------

struct Row {
    const char* name;
    std::unique_ptr<SavingWindow> (*make)();
};

template <class T>
std::unique_ptr<SavingWindow> make()
{
    return std::make_unique<T>();
}

const std::vector<Row>& rows()
{
    static const std::vector<Row> all{
        {"late charges", make<LateCharges>},
        {"pharmacy request", make<PharmacyRequest>},
        {"supply request", make<SupplyRequest>},
        {"examination request", make<ExaminationRequest>},
        {"new booking", make<NewBooking>},
        {"vital signs", make<VitalSigns>},
        {"nurses' notes", make<NursesNotes>},
        {"patient profile", make<PatientProfile>},
        {"height and weight", make<HeightAndWeight>},
        {"diet", make<Diet>},
        {"precautions", make<Precautions>},
    };
    return all;
}

} // namespace

class TestSavingWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<SavingWindow> m_window;

private slots:
    void init()
    {
        if (!testdb::isPostgres())
            QSKIP("PostgreSQL only (set QUILLMERE_TEST_DATABASE)");
        // A server that is not back is given up on sooner than a user's would be.
        db().setLostCommitPatience(300);
    }
    void cleanup()
    {
        db().setLostCommitPatience(0);
        m_window.reset();
        Forms::destroyAll();
        gReport.reset();
        Clock::reset();
    }

    void secondPressAfterALostAnswer_data()
    {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < rows().size(); ++i)
            QTest::newRow(rows().at(i).name) << int(i);
    }
    void secondPressAfterALostAnswer()
    {
        QFETCH(int, row);
        m_window = rows().at(size_t(row)).make();
        SavingWindow& w = *m_window;
        w.setUp();
        CutProxy proxy;
        ThroughProxy via(proxy);
        w.signIn();
        MessageScript ms;
        QWidget* save = w.open(ms, 1);
        ms.verifyDone();
        const int before = w.posts();

        // The save's COMMIT reaches the server, its answer does not, and the
        // server cannot be asked: the user reads that, and nothing more.
        w.asks(ms);
        ms.expectContaining(kInDoubt);
        proxy.cutAtNextCommit(CutProxy::Cut::AfterCommitReached, true, w.writes());
        QTest::mouseClick(save, Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(proxy.cutDone());
        QCOMPARE(w.posts(), before + 1);

        // The server is back: pressed again, the window refuses in words and
        // writes nothing.
        proxy.refuseNewConnections(false);
        w.beforePressingAgain();
        QVERIFY2(save->isVisible() && save->isEnabled(), "the second press cannot be made");
        if (!w.refusesFirst())
            w.asks(ms);
        ms.expectContaining(kRefused);
        QTest::mouseClick(save, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(w.posts(), before + 1);

        // Opened again, it shows what the database holds and posts.
        QVERIFY(w.window().Unload());
        w.again();
        save = w.open(ms, 2);
        w.asks(ms);
        w.landed(ms);
        QTest::mouseClick(save, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(w.posts(), before + 2);
    }
};

QTEST_MAIN(TestSavingWindows)
#include "test_savingwindows.moc"
