// Every window that saves, pressed as a user does, with the connection cut
// right after its save's COMMIT reached the server and the server out of
// reach while the connection asks what became of it: the user reads that it
// cannot be known yet, and nothing else; a second press once the server is
// back is refused in words and writes nothing; the window opened again
// posts. PostgreSQL only: a file on this machine has no lost answers.
//
// (The charge, return, credit memo and cash assessment windows go through
// the same in platform/db's commit-in-doubt test.)
#include "assessments/assessments_fixture.h"
#include "caserate/caserate_fixture.h"
#include "charges/charges_fixture.h"
#include "chart/chart_fixture.h"
#include "nursingdocs/nursing_fixture.h"
#include "operationrecord/or_fixture.h"
#include "orders/orders_fixture.h"
#include "pharmacy/pharmacy_fixture.h"
#include "receivables/receivables_fixture.h"
#include "results/results_fixture.h"
#include "schedule/schedulefixture.h"

#include "assessments/frmCashAssessment.h"
#include "caserate/frmHBPSCaseRate.h"
#include "charges/frmPipe.h"
#include "clientrecords/frmChart_XQ.h"
#include "clientrecords/frmUpdateCVOR.h"
#include "charges/frmTagORProcedures.h"
#include "chart/frmHtWt.h"
#include "components/drugmaster.h"
#include "discharge/frmDCRInstructionMedicationSheetNew.h"
#include "discharge/frmDischargeMenu.h"
#include "discharge/frmHBPS.h"
#include "examrequests/frmNotificationforHemodialysis.h"
#include "chart/frmPostDiet.h"
#include "chart/frmPrecautions.h"
#include "chart/pgNursesNotes.h"
#include "chart/pgPatientProfile.h"
#include "chart/pgVitalSigns.h"
#include "nursingdocs/frmFluid.h"
#include "nursingdocs/frmHourlyMonitor.h"
#include "nursingdocs/frmNursePreopChecklist.h"
#include "nursingdocs/frmSurgicalTreatment.h"
#include "operationrecord/frmChart.h"
#include "orders/pgRequestStatus.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmTranscription.h"
#include "pharmacy/pharmacyentry.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/scheduler/schedule.h"
#include "results/frmForLabRelease.h"
#include "schedule/frmBuildORRooms.h"
#include "schedule/frmCommunicationSchedule.h"
#include "schedule/frmEditORSchedule.h"
#include "schedule/frmSchedule.h"
#include "schedule/frmScheduleRequestStatus.h"
#include "schedule/schedulebooking.h"
#include "shared/clsSettings.h"
#include "shared/frmStaff.h"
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
    // Presses what open() answered (a button; a list's double-click where
    // the window saves from its list).
    virtual void press(QWidget* save) { QTest::mouseClick(save, Qt::LeftButton); }
    // What a second press says: the guard's refusal, after the questions
    // the window asks first.
    virtual void refused(MessageScript& ms)
    {
        if (!refusesFirst())
            asks(ms);
        ms.expectContaining(kRefused);
    }
};

// Clicks the line of a posted list that holds the item (not its revocation).
void pickListLine(FlexGrid& list, const QString& item)
{
    for (int r = 1; r < list.Rows(); ++r) {
        if (list.TextMatrix(r, pstItem) == item && !list.TextMatrix(r, pstQty).startsWith(QLatin1Char('-'))) {
            list.setRow(r);
            list.setCol(pstDesc);
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellRect(r, pstDesc).center());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no posted line of ") + item));
}

// --- the charge screen -------------------------------------------------------

// A stock line (two vials) and a service line posted under C1234O, as the
// charge screen's revocation tests have them.
void postTwoLines()
{
    StockCardEntry e;
    e.HospNum = chargesfixture::kHospNum;
    e.IdNum = chargesfixture::kIdNum;
    e.ItemID = QStringLiteral("1001");
    e.RefNum = QStringLiteral("C1234O");
    e.Quantity = entry::Decimal::whole(2);
    e.Amount = entry::Money::fromCents(70000);
    e.UserID = QStringLiteral("NURSE01");
    e.LocationID = QStringLiteral("PH1");
    e.RevenueID = QStringLiteral("PH");
    DrugItem().AppendStockCard(e);
    db().call(QStringLiteral("STATION..Nurse_AppendCharging"),
              {chargesfixture::kHospNum, chargesfixture::kIdNum, QStringLiteral("OR004"), 8000, 1, QVariant(), QStringLiteral("OR"),
               QStringLiteral("X"), QStringLiteral("NURSE01"), QStringLiteral("APPENDECTOMY"), QStringLiteral("I"), QStringLiteral("D"),
               QStringLiteral("301"), QStringLiteral("OR"), QString(), QStringLiteral("C1234O")});
}

// The service line revoked, then the stock line.
class ChargeRevoked : public SavingWindow {
public:
    void setUp() override
    {
        chargesfixture::start();
        postTwoLines();
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmCharge& f = chargesfixture::open();
        f.Show();
        f.Load_PostedCharges();
        pickListLine(*f.MSHFlexList, attempt == 1 ? QStringLiteral("OR004") : QStringLiteral("1001"));
        return f.cmdOption(1);
    }
    void asks(MessageScript& ms) override
    {
        ms.expect(QStringLiteral("Are you sure you want to revoke this charge?"), vbYes);
        chargesfixture::signAs(ms, QStringLiteral("NURSE01"));
    }
    // The line is revoked, and the window's own check says so.
    void refused(MessageScript& ms) override
    {
        ms.expect(QStringLiteral("Can't revoke this charge. The Total Amount is already Zero(0)."), vbOK);
    }
    Form& window() override { return form<frmCharge>(); }
    int posts() override
    {
        return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE Quantity < 0"))
            + ownerCount(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE Quantity < 0"));
    }
    QByteArray writes() override { return "station.tbnurselogbook"; }
};

// With several lines revoked at once: both checked lines, then none left.
class ChargesRevokedTogether : public ChargeRevoked {
public:
    void setUp() override
    {
        ChargeRevoked::setUp();
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('MultiCancel', '1')"));
        // A line for the second revocation.
        db().call(QStringLiteral("STATION..Nurse_AppendCharging"),
                  {chargesfixture::kHospNum, chargesfixture::kIdNum, QStringLiteral("OX001"), 500, 1, QVariant(), QStringLiteral("OX"),
                   QStringLiteral("X"), QStringLiteral("NURSE01"), QStringLiteral("OXYGEN TANK"), QStringLiteral("I"), QStringLiteral("D"),
                   QStringLiteral("301"), QStringLiteral("OR"), QString(), QStringLiteral("C1235O")});
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmCharge& f = chargesfixture::open();
        f.Show();
        f.Load_PostedCharges();
        FlexGrid& L = *f.MSHFlexList;
        const QStringList items = attempt == 1 ? QStringList{QStringLiteral("OR004"), QStringLiteral("1001")} : QStringList{QStringLiteral("OX001")};
        for (int r = 1; r < L.Rows(); ++r)
            if (items.contains(L.TextMatrix(r, pstItem)) && !L.TextMatrix(r, pstQty).startsWith(QLatin1Char('-')))
                QTest::mouseClick(L.viewport(), Qt::LeftButton, {}, L.cellRect(r, pstCheck).center());
        return f.cmdOption(1);
    }
    void asks(MessageScript& ms) override { chargesfixture::signAs(ms, QStringLiteral("NURSE01")); }
    // Asked after the signing, the guard refuses before the lines are looked at.
    void refused(MessageScript& ms) override { SavingWindow::refused(ms); }
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(DISTINCT ReferenceNum) FROM STATION..tbNurseLogBook WHERE Quantity < 0")); }
};

class OxygenPipe : public SavingWindow {
public:
    void setUp() override
    {
        chargesfixture::start();
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                    "RateA, IsOpenCLose) VALUES ('OX002', 'OXYGEN PIPED', 'OX', '', 50, '1')"));
        Clock::set(QDateTime(QDate(2026, 3, 2), QTime(8, 30)));
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmPipe& f = form<frmPipe>();
        f.Code = QStringLiteral("OX002");
        f.Description = QStringLiteral("OXYGEN PIPED");
        f.IdNum = chargesfixture::kIdNum;
        f.HospNum = chargesfixture::kHospNum;
        f.Show();
        (attempt == 1 ? f.optOn : f.optOff)->setChecked(true);
        return f.lblSave;
    }
    void asks(MessageScript& ms) override { Q_UNUSED(ms); }
    // The pipe opened: it is stopped three hours later.
    void again() override { Clock::set(QDateTime(QDate(2026, 3, 2), QTime(11, 10))); }
    Form& window() override { return form<frmPipe>(); }
    int posts() override
    {
        return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbOpenCloseTank"))
            + ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbOpenCloseTank WHERE Status = 0"));
    }
    QByteArray writes() override { return "station.tbopenclosetank"; }
};

class NewProcedure : public SavingWindow {
public:
    void setUp() override { chargesfixture::start(); }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmTagORProcedures& f = form<frmTagORProcedures>();
        f.blnCreateNew = true;
        f.Show();
        QTest::keyClicks(f.txtNewProcedureDescription, QStringLiteral("hernia repair %1").arg(attempt));
        QTest::keyClicks(f.txtRate, QStringLiteral("12000"));
        return f.cmdSaveNewPRC;
    }
    void asks(MessageScript& ms) override
    {
        ms.expect(QStringLiteral("Are you sure you want to save new/edited operation procedure details?"), vbYes);
    }
    void landed(MessageScript& ms) override
    {
        ms.expectContaining(QStringLiteral("New procedure saved and entered by '"));
        ms.expect(QStringLiteral("PLEASE CONTACT IT STAFF AND OTHER CONCERNED IF THERE WERE CHANGES. Thank you. "));
    }
    void again() override { form<frmTagORProcedures>().blnCreateNew = true; }
    Form& window() override { return form<frmTagORProcedures>(); }
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoORProcedures")); }
    QByteArray writes() override { return "build_file.tbcoorprocedures"; }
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

// The receivable window's posted list: the oxygen tank posted late under
// C0200O, revoked.
class LateChargeRevoked : public SavingWindow {
public:
    void setUp() override
    {
        receivablesfixture::start();
        for (const char* item : {"OX001", "OR004"})
            db().call(QStringLiteral("STATION..Nurse_AppendCharging"),
                      {chargesfixture::kHospNum, chargesfixture::kIdNum, QString::fromLatin1(item), 500, 1,
                       QDateTime(QDate(2020, 1, 15), QTime(14, 30)), QString::fromLatin1(item).left(2), QStringLiteral("X"),
                       QStringLiteral("NURSE01"), QStringLiteral("LINE"), QStringLiteral("I"), QStringLiteral("D"), QStringLiteral("301"),
                       QStringLiteral("OR"), QString(), QStringLiteral("C0200O")});
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        frmRecievable& f = receivablesfixture::openOnPatient(ms);
        pickListLine(*f.MSHFlexList, attempt == 1 ? QStringLiteral("OX001") : QStringLiteral("OR004"));
        return f.cmdOption(1);
    }
    void asks(MessageScript& ms) override
    {
        ms.expect(QStringLiteral("Are you sure you want to revoke this charge?"), vbYes);
        chargesfixture::signAs(ms, QStringLiteral("NURSE01"));
    }
    // The line is revoked, and the window's own check says so.
    void refused(MessageScript& ms) override
    {
        ms.expect(QStringLiteral("Can't revoke this charge! The Total Amount is already zero(0)."), vbOK);
    }
    Form& window() override { return form<frmRecievable>(); }
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE Quantity < 0")); }
    QByteArray writes() override { return "station.tbnurselogbook"; }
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

// A window whose list takes a double-click on a line: the line's cell.
class ListWindow : public SavingWindow {
public:
    QPoint cell;
    QWidget* onLine(FlexGrid& list, int row, int col)
    {
        list.setRow(row);
        cell = list.cellRect(row, col).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell);
        return list.viewport();
    }
    void press(QWidget* save) override { QTest::mouseDClick(save, Qt::LeftButton, {}, cell); }
};

// --- assessments and transcriptions -------------------------------------------------

// A pending line of the cash assessment revoked from the window's list.
class AssessmentRevoked : public ListWindow {
public:
    void setUp() override { assessfixture::start(); }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(attempt);
        Show_CashAssessment(assessfixture::patient());
        frmCashAssessment& f = form<frmCashAssessment>();
        assessfixture::typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        ms.expect(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department Code and "
                                 "the Item Code of the Procedure/Item.\n\rDo you want to proceed in saving these charge(s)?"),
                  vbYes);
        chargesfixture::signAs(ms, QStringLiteral("NURSE01"));
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        // The line just saved.
        FlexGrid& L = *f.MSHFlexList;
        for (int r = 1; r < L.Rows(); ++r)
            if (L.TextMatrix(r, alStatus) == QLatin1String("PENDING"))
                return onLine(L, r, alItem);
        return nullptr;
    }
    void asks(MessageScript& ms) override
    {
        ms.expect(QStringLiteral("Are you sure you want to revoke 700?"), vbYes);
        chargesfixture::signAs(ms, QStringLiteral("NURSE01"));
    }
    Form& window() override { return form<frmCashAssessment>(); }
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE RecordStatus = 'R'")); }
    QByteArray writes() override { return "billing.tbcashassessment"; }
};

class Transcription : public SavingWindow {
public:
    void setUp() override
    {
        pharmacyfixture::start();
        db().execute(QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (100, 1)"));
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmTranscription& f = form<frmTranscription>();
        f.Show(vbModeless);
        pharmacyfixture::enter(f, attempt == 1 ? QStringLiteral("1001") : QStringLiteral("1003"));
        pharmacyfixture::enter(f, QStringLiteral("TID"));
        pharmacyfixture::enter(f, QStringLiteral("2"));
        pharmacyfixture::enter(f, QString());
        return f.cmdMedOption(0);
    }
    void asks(MessageScript& ms) override { Q_UNUSED(ms); }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Transcription successfully saved."), vbOK); }
    Form& window() override { return form<frmTranscription>(); }
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(DISTINCT AssessNum) FROM STATION..tbNurseTranscriptionNotes")); }
    QByteArray writes() override { return "billing.tbassessmentnum"; }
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

// A pending request revoked from the chart's request status list.
class RequestRevoked : public ChartWindow {
public:
    QPoint cell;
    void setUp() override
    {
        ChartWindow::setUp();
        for (const char* number : {"R3", "R4"})
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, RevenueID, ItemID, "
                                        "Description, Quantity, StationID, UserID, RequestDate) "
                                        "VALUES (?, 'H1', 'A1', 'US', ?, ?, 1, 'OR', 'NURSE01', GETDATE())"),
                         {QString::fromLatin1(number), QString::fromLatin1(number), QStringLiteral("EXAM %1").arg(QString::fromLatin1(number))});
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        Q_UNUSED(attempt);
        frmFinal& c = chart();
        c.tabSSTab1->setCurrentIndex(1);
        FlexGrid& list = *c.Orders->status->mshflexProcessed[pgRequestStatus::Pending];
        list.setRow(1);
        cell = list.cellRect(1, 1).center();
        m_description = list.TextMatrix(1, 1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell);
        return list.viewport();
    }
    void press(QWidget* save) override { QTest::mouseDClick(save, Qt::LeftButton, {}, cell); }
    void asks(MessageScript& ms) override
    {
        ms.expect(QStringLiteral("Are you sure you want to revoke %1?").arg(m_description), vbYes);
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) {
            auto& f = form<frmTransaction_UserValidation>();
            f.txtUserID->setText(QStringLiteral("NURSE01"));
            f.txtAccessCode->setText(QStringLiteral("nurse01"));
            f.txtRemarks->setPlainText(QStringLiteral("WRONG PATIENT"));
            f.cmdOK->click();
            return 0;
        });
    }
    // The request is revoked, and the window's own look at it says so.
    void refused(MessageScript& ms) override { ms.expectContaining(QStringLiteral("requested has been revoked By: NURSE01 at ")); }
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE RecordStatus = 'R'")); }
    QByteArray writes() override { return "station.tbnursecommunicationfile"; }

private:
    QString m_description;
};

// --- discharge ----------------------------------------------------------------------

// The discharge order sent to Billing, then revoked.
class DischargeOrder : public ChartWindow {
public:
    int attempt = 1;
    void setUp() override
    {
        ChartWindow::setUp();
        Clock::set(QDateTime(QDate(2024, 3, 5), QTime(14, 20, 5)));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'ACUTE APPENDICITIS',"
                                    " Procedures = 'APPENDECTOMY' WHERE IDNum = 'A1'"));
    }
    QWidget* open(MessageScript& ms, int a) override
    {
        Q_UNUSED(ms);
        attempt = a;
        chart();
        frmHBPS& f = form<frmHBPS>();
        f.Show();
        return ui::control(f.window(), attempt == 1 ? QStringLiteral("Command1_1") : QStringLiteral("cmdRevoke"));
    }
    void asks(MessageScript& ms) override
    {
        if (attempt == 1) {
            chartfixture::signAs(ms, QStringLiteral("NURSE01"));
            return;
        }
        ms.expect(QStringLiteral("Are you sure you want to revoke the discharge order?"), vbYes);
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
    Form& window() override { return form<frmHBPS>(); }
    // Sent, then revoked.
    int posts() override
    {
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
    QString room;
    void setUp() override
    {
        ChartWindow::setUp();
        Clock::set(QDateTime(QDate(2024, 3, 5), QTime(14, 20)));
        fixture::room(QStringLiteral("ICU2"), QStringLiteral("A"), 6500.5, QStringLiteral("ICU"), QStringLiteral("INTENSIVE CARE UNIT"));
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        chart();
        frmDischargeMenu& f = form<frmDischargeMenu>();
        f.Show();
        room = attempt == 1 ? QStringLiteral("ICU2") : QStringLiteral("301");
        ui::typeInto(f.window(), QStringLiteral("txtNewRoom"), room);
        QTest::keyClick(f.txtNewRoom, Qt::Key_Return);
        return ui::control(f.window(), QStringLiteral("cmdTransfer_0"));
    }
    void asks(MessageScript& ms) override
    {
        ms.expect(QStringLiteral("Are you sure you want to Transfer this patient  to Room %1?").arg(room), vbYes);
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Patient Successfully Transfered to %1.").arg(room), vbOK); }
    Form& window() override { return form<frmDischargeMenu>(); }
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
        gDischargeInstructionsDue = true;
        auto& f = form<frmDCRInstructionMedicationSheetNew>();
        f.Show();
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
        const QString text = testdb::owner()
                                 .scalar(QStringLiteral("SELECT Instructions FROM STATION..tbNurseDischargeInstructions WHERE IdNum = 'A1' "
                                                        "ORDER BY TransNum DESC"))
                                 .toString();
        return text.startsWith(QLatin1String("SAVE ")) ? text.mid(5).toInt() : 0;
    }
    QByteArray writes() override { return "station.tbnursedischargeinstructions"; }
};

// --- the case-rate discharge order ------------------------------------------------------

class CaseRateWindow : public SavingWindow {
public:
    caseratefixture::Session session;
    int attempt = 1;
    ~CaseRateWindow() override { session.tearDown(); }
    void setUp() override { session.setUp(); }
    Form& window() override { return form<frmHBPSCaseRate>(); }
    QString notice(const QString& column)
    {
        return testdb::owner().scalar(QStringLiteral("SELECT %1 FROM STATION..tbNurseDischargeNotice WHERE IdNum = 'A1'").arg(column)).toString();
    }
    int saved(const QString& text) { return text.startsWith(QLatin1String("SAVE ")) ? text.mid(5).toInt() : 0; }
};

// The order of a hospital without the case-rate grids, saved with its
// diagnosis typed.
class CaseRateSaved : public CaseRateWindow {
public:
    void setUp() override
    {
        CaseRateWindow::setUp();
        caseratefixture::allSwitches(false);
        gHBPSShowSave = true;
    }
    QWidget* open(MessageScript& ms, int a) override
    {
        Q_UNUSED(ms);
        frmHBPSCaseRate& f = caseratefixture::openOrder();
        f.txtMedDiagnosis->clear();
        QTest::keyClicks(f.txtMedDiagnosis, QStringLiteral("save %1").arg(a));
        return f.cmdSave;
    }
    void asks(MessageScript& ms) override { chartfixture::signAs(ms, QStringLiteral("NURSE01")); }
    void landed(MessageScript& ms) override
    {
        caseratefixture::expectCustom(ms, QStringLiteral("Discharge order information successfully updated. \r\n\r\n"
                                                         "Please click 'Send Final Discharge Order to Billing' when ready."));
    }
    int posts() override { return saved(notice(QStringLiteral("FinalDiagnosis"))); }
    QByteArray writes() override { return "station.tbnursedischargenotice"; }
};

// An order sent to Billing, revoked with the reason typed at the signing.
class CaseRateRevoked : public CaseRateWindow {
public:
    void setUp() override
    {
        CaseRateWindow::setUp();
        db().call(QStringLiteral("STATION..Nurse_SendDcrNotice"),
                  {QStringLiteral("A1"), QStringLiteral("NURSE01"), QStringLiteral("03/05/2024 09:00:00 AM"),
                   QStringLiteral("03/05/2024 08:00:00 AM"), QStringLiteral("03/05/2024 12:00:00 AM"), QString(),
                   QStringLiteral("APPENDICITIS"), QStringLiteral("NONE"), QString(), QString(), QStringLiteral("S"),
                   caseratefixture::kPatient, QStringLiteral("I"), QVariant(), 0});
        sent();
    }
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
    int posts() override { return saved(notice(QStringLiteral("RevokeReason"))); }
    QByteArray writes() override { return "station.tbnursedischargenotice"; }
};

// --- the operation record ------------------------------------------------------------

// A new operation record saved, then opened from its number and saved again.
class OperationRecord : public SavingWindow {
public:
    void setUp() override { orfixture::hospitalWithPatient(); }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        gHospNum = orfixture::kHospNum;
        gIdNum = orfixture::kIdNum;
        gOperatingNum = attempt == 1 ? QStringLiteral("0") : number();
        frmChart& chart = form<frmChart>();
        if (attempt != 1) {
            chart.ProcedureID = QStringLiteral("OR004");
            chart.ProcedureName = QStringLiteral("APPENDECTOMY");
            chart.RefNum = QStringLiteral("OR7001");
        }
        chart.Show();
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
        return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbOrMasterFile"))
            + (testdb::owner().scalar(QStringLiteral("SELECT Remarks FROM STATION..tbOrMasterFile")).toString() == QLatin1String("SAVE 2"));
    }
    QByteArray writes() override { return "station.tbormasterfile"; }

private:
    static QString number() { return testdb::owner().scalar(QStringLiteral("SELECT OperatingNum FROM STATION..tbOrMasterFile")).toString(); }
    // The team, the times, the room and the scale code a record needs.
    static void fill(frmChart& chart, MessageScript& ms)
    {
        auto enter = [](QWidget* box, const QString& text) {
            QTest::keyClicks(box, text);
            QTest::keyClick(box, Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        enter(chart.txtSurgeon(0), QStringLiteral("D001"));
        enter(chart.txtAnesthesiologist, QStringLiteral("D004"));
        chart.txtAnesthesia->setText(QStringLiteral("SPINAL ANESTHESIA"));
        for (const auto& [box, code] : {std::pair{chart.txtCNurse(0), QStringLiteral("NURSE01")}, std::pair{chart.txtSNurse(0), QStringLiteral("NURSE02")}}) {
            ms.expectModal([code](QDialog*) {
                frmStaff& s = form<frmStaff>();
                FlexGrid* g = s.MSHFlexGrid1;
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
        orfixture::hospital(QStringLiteral("XQ"));
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        gHospNum = orfixture::kHospNum;
        gIdNum = orfixture::kIdNum;
        gOperatingNum = attempt == 1
            ? QStringLiteral("0")
            : testdb::owner().scalar(QStringLiteral("SELECT OperatingNum FROM STATION..tbOrMasterFile")).toString();
        frmChart_XQ& w = form<frmChart_XQ>();
        w.ProcedureID = QStringLiteral("OR004");
        w.ProcedureName = QStringLiteral("APPENDECTOMY");
        w.RefNum = QStringLiteral("OR7001");
        w.Show();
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
        u.PName = QStringLiteral("DELA CRUZ, JUAN");
        u.PNo = orfixture::kHospNum;
        u.ID = orfixture::kIdNum;
        u.Procedure = QStringLiteral("APPENDECTOMY");
        u.RefNo = QStringLiteral("OR7001");
        u.ItemID = QStringLiteral("OR004");
        u.Show();
        u.txtPerfutionist->clear();
        QTest::keyClicks(u.txtPerfutionist, QStringLiteral("Reyes %1").arg(attempt));
        return u.cmdSave;
    }
    void asks(MessageScript& ms) override { chartfixture::signAs(ms, QStringLiteral("NURSE01")); }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("You have successfully updated CVOR info."), vbOK); }
    Form& window() override { return form<frmUpdateCVOR>(); }
    int posts() override
    {
        return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Remarks = 'Modified CVOR Info'"));
    }
    QByteArray writes() override { return "station.tbstationlogs"; }
};

// --- nursing records ------------------------------------------------------------------

// A nursing record of the admission (the records are written over: a save
// shows as the text it stored).
class NursingRecord : public SavingWindow {
public:
    clsCodeSearch search;
    ~NursingRecord() override { gCodeSearch = nullptr; }
    void setUp() override { nursingfixture::freshStart(search); }
    void asks(MessageScript& ms) override { nursingfixture::signAs(ms); }
    // The text the last save stored in a column of the record's table.
    int saved(const QString& sql)
    {
        const QString text = testdb::owner().scalar(sql).toString();
        return text.startsWith(QLatin1String("SAVE ")) ? text.mid(5).toInt() : 0;
    }
};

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
        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [](QDialog*) { return 0; });
    }
    Form& window() override { return form<frmSurgicalTreatment>(); }
    int posts() override { return saved(QStringLiteral("SELECT Witness FROM STATION..tbSurgicalAuthorization")); }
    QByteArray writes() override { return "station.tbsurgicalauthorization"; }
};

class PreOperativeChecklist : public NursingRecord {
public:
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        gPatientName = nursingfixture::kName;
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
    int posts() override { return saved(QStringLiteral("SELECT Spiritual FROM STATION..tbNursePreOp")); }
    QByteArray writes() override { return "station.tbnursepreop"; }
};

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
        g->setRow(5);
        g->setCol(frmHourlyMonitor::colRemarks);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(5, frmHourlyMonitor::colRemarks).center());
        QLineEdit* editor = w.cellEditor()->lineEdit();
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("SAVE %1").arg(attempt));
        QTest::keyClick(editor, Qt::Key_Return);
        return w.cmdSave;
    }
    void landed(MessageScript& ms) override
    {
        ms.expect(QStringLiteral("Successfully saved record."), vbOK);
        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [](QDialog*) { return 0; });
    }
    Form& window() override { return form<frmHourlyMonitor>(); }
    int posts() override
    {
        return saved(QStringLiteral("SELECT MAX(Remarks) FROM STATION..tbHourlyMonitoringSheet WHERE Remarks LIKE 'SAVE %'"));
    }
    QByteArray writes() override { return "station.tbhourlymonitoringsheet"; }
};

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
    int posts() override { return saved(QStringLiteral("SELECT OutputTotal FROM STATION..tbNurseFluid WHERE Shift = '1'")); }
    QByteArray writes() override { return "station.tbnursefluid"; }
};

// A hemodialysis notice sent for the admission, then for the visit.
class HemodialysisNotice : public ChartWindow {
public:
    void setUp() override
    {
        ChartWindow::setUp();
        gStationID = QStringLiteral("OR");
        gPatientType = QStringLiteral("I");
        db().execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemoDialyzer (DialyzerID, Description, Status) VALUES "
                                    "('DZ1', 'HIGH-FLUX 1.8 M2', 1)"));
        db().execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemoAccess (AccessID, Description, STATUS) VALUES "
                                    "('1', 'ARTERIOVENOUS FISTULA', 1)"));
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        chart();
        frmNotificationforHemodialysis& w = form<frmNotificationforHemodialysis>();
        w.setIdNum(attempt == 1 ? QStringLiteral("A1") : QStringLiteral("V1B"));
        w.setHospNum(QStringLiteral("H1"));
        w.Show();
        QWidget* win = w.window();
        ui::typeInto(win, QStringLiteral("cboDuration"), QStringLiteral("4"));
        w.cboAccessType->setCurrentIndex(w.cboAccessType->findText(QStringLiteral("ARTERIOVENOUS FISTULA")));
        w.txtDialyzer[0]->setFocus();
        QTest::keyClick(w.txtDialyzer[0], Qt::Key_Return);
        QCoreApplication::processEvents();
        FlexGrid& dialyzers = *w.mshflexDialyzer;
        QTest::mouseClick(dialyzers.viewport(), Qt::LeftButton, {}, dialyzers.cellRect(1, 2).center());
        ui::typeInto(win, QStringLiteral("txtDiagnosis"), QStringLiteral("ESRD"));
        for (const char* box : {"cboDialyzate", "cboHeparin", "txtPS", "cboBFR", "cboDFR"})
            ui::typeInto(win, QString::fromLatin1(box), QStringLiteral("300"));
        for (const char* option : {"optTreatment_1", "optLevel_2", "optTransaction_1"})
            ui::press(win, QString::fromLatin1(option));
        return ui::control(win, QStringLiteral("cmdOption_0"));
    }
    void asks(MessageScript& ms) override { chartfixture::signAs(ms, QStringLiteral("NURSE01")); }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Notification for Hemodialysis saved."), vbOK); }
    // The notice is there, and the window's own look for a pending one says so.
    void refused(MessageScript& ms) override { ms.expectContaining(QStringLiteral("A notification was previously sent to HEMODIALYSIS")); }
    Form& window() override { return form<frmNotificationforHemodialysis>(); }
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemo_Communication")); }
    QByteArray writes() override { return "hemodialysis.tbhemo_communication"; }
};

// A released laboratory result received by the station, one patient after
// the other.
class LabResultReceived : public SavingWindow {
public:
    void setUp() override
    {
        chartfixture::freshStart();
        chartfixture::signInNurse();
        resultsfixture::hospital();
        for (const auto& [idNum, hospNum, name] : {std::tuple{"A1", "H1", "SANTOS, ANA"}, std::tuple{"A2", "H2", "REYES, LINA"}})
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLabResultRelease (StationID, IdNum, HospNum, PatientName, RequestNum,"
                                        " ExamName, ReleaseDate, ReleasedBy) VALUES ('OR', ?, ?, ?, ?, 'POTASSIUM', ?, 'MEDTECH1')"),
                         {QString::fromLatin1(idNum), QString::fromLatin1(hospNum), QString::fromLatin1(name),
                          QStringLiteral("L-") + QString::fromLatin1(idNum), fixture::at(2024, 3, 2, 9)});
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        Q_UNUSED(attempt);
        auto& f = form<frmForLabRelease>();
        f.Show();
        resultsfixture::clickCell(f.grdNewPx, 1, 1);
        m_name = f.grdNewPx->TextMatrix(1, 2);
        return ui::control(f.window(), QStringLiteral("cmdAcknowledge"));
    }
    void asks(MessageScript& ms) override { chartfixture::signAs(ms, QStringLiteral("NURSE01")); }
    void landed(MessageScript& ms) override
    {
        ms.expect(QStringLiteral("Results of patient %1 received  by OR station .").arg(m_name), vbOK);
        ms.expectContaining(QStringLiteral("There are no new patients as of this moment."), vbOK);
    }
    Form& window() override { return form<frmForLabRelease>(); }
    int posts() override
    {
        return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLabResultRelease WHERE ReceivedDate IS NOT NULL"));
    }
    QByteArray writes() override { return "station.tbstationlogs"; }

private:
    QString m_name;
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

// The schedule's windows: a nurse of the operating room with its rooms,
// doctors and procedures.
class ScheduleWindow : public SavingWindow {
public:
    clsCodeSearch search;
    QDate tomorrow;
    ~ScheduleWindow() override { gCodeSearch = nullptr; }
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
        tomorrow = db().scalar(QStringLiteral("SELECT GETDATE()")).toDateTime().date().addDays(1);
    }
    void signIn() override { testuser::signIn(); }
    void asks(MessageScript& ms) override { schedfx::revalidate(ms); }
    int count(const QString& where) { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE ") + where); }
};

// Two requests of the stations, confirmed one at a time.
class RequestConfirmed : public ScheduleWindow {
public:
    void setUp() override
    {
        ScheduleWindow::setUp();
        for (const char* number : {"101", "102"}) {
            schedfx::Booking request;
            request.transNum = QString::fromLatin1(number);
            request.status = QStringLiteral("R");
            request.roomId = QString();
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
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, 1).center());
        QTest::mouseClick(f.cmdPending0, Qt::LeftButton);
        f.cboRequestRoom->setCurrentIndex(f.cboRequestRoom->findText(QStringLiteral("OR-2")));
        return f.cmdRequestOption0;
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Schedule confirmed."), vbOK); }
    // Its room question would find the confirmation in doubt.
    bool refusesFirst() override { return true; }
    Form& window() override { return form<frmCommunicationSchedule>(); }
    int posts() override { return count(QStringLiteral("RecordStatus = 'C'")); }
    QByteArray writes() override { return "schedule.tborscheduledetails"; }
};

// The same requests, revoked.
class RequestRevokedFromSchedule : public RequestConfirmed {
public:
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
        ms.expect(QStringLiteral("Are you sure you want to revoke this operation schedule?"), vbYes);
        schedfx::revalidate(ms);
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Schedule was successfully revoked."), vbOK); }
    bool refusesFirst() override { return false; }
    // The failed revocation leaves no row chosen: the user chooses it again.
    void beforePressingAgain() override
    {
        FlexGrid* g = form<frmCommunicationSchedule>().mshflexPending;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, 1).center());
    }
    int posts() override { return count(QStringLiteral("RecordStatus = 'X'")); }
};

// Two confirmed operations of today, revoked from the list of confirmed ones.
class ConfirmedRevoked : public ScheduleWindow {
public:
    void setUp() override
    {
        ScheduleWindow::setUp();
        const QDate today = tomorrow.addDays(-1);
        for (const char* number : {"T1", "T2"}) {
            schedfx::Booking b;
            b.transNum = QString::fromLatin1(number);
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
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, 1).center());
        m_patient = g->TextMatrix(1, 2);
        return f.cmdPending1;
    }
    void asks(MessageScript& ms) override
    {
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
    QDateTime nine;
    void setUp() override
    {
        ScheduleWindow::setUp();
        nine = QDateTime(tomorrow, QTime(9, 0));
        schedfx::Booking b;
        b.transNum = QStringLiteral("900");
        b.start = nine;
        schedfx::addBooking(b);
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmEditORSchedule& f = form<frmEditORSchedule>();
        f.Show();
        f.lblRequest(0)->setText(nine.toString(QStringLiteral("MM/dd/yyyy")));
        f.dtpTime(0)->setDateTime(nine);
        f.dtpTime(1)->setDateTime(nine);
        f.lblRequest(2)->setText(QStringLiteral("APPENDECTOMY"));
        f.LoadData(QStringLiteral("900"), QStringLiteral("DELA CRUZ, JUAN"));
        f.cboRequestRoom->setCurrentIndex(f.cboRequestRoom->findText(QStringLiteral("OR-2")));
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
        QTest::keyClicks(f.txtRoomName, QStringLiteral("OR-%1").arg(attempt + 4));
        QTest::mouseClick(f.chkActive, Qt::LeftButton);
        return f.cmdAdd;
    }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Room successfully added."), vbOK); }
    // The room is there, and the window's own look at the names says so.
    void refused(MessageScript& ms) override { ms.expect(QStringLiteral("New room was not saved. Room name already exists."), vbOK); }
    Form& window() override { return form<frmBuildORRooms>(); }
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..tbORRoom")) - 3; }
    QByteArray writes() override { return "schedule.tborroom"; }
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
        {"charge revoked", make<ChargeRevoked>},
        {"charges revoked together", make<ChargesRevokedTogether>},
        {"oxygen pipe", make<OxygenPipe>},
        {"new procedure", make<NewProcedure>},
        {"assessment revoked", make<AssessmentRevoked>},
        {"transcription", make<Transcription>},
        {"request revoked", make<RequestRevoked>},
        {"late charges", make<LateCharges>},
        {"late charge revoked", make<LateChargeRevoked>},
        {"pharmacy request", make<PharmacyRequest>},
        {"supply request", make<SupplyRequest>},
        {"examination request", make<ExaminationRequest>},
        {"new booking", make<NewBooking>},
        {"schedule request confirmed", make<RequestConfirmed>},
        {"schedule request revoked", make<RequestRevokedFromSchedule>},
        {"confirmed operation revoked", make<ConfirmedRevoked>},
        {"booking changed", make<ScheduleEdited>},
        {"operating room added", make<RoomAdded>},
        {"vital signs", make<VitalSigns>},
        {"nurses' notes", make<NursesNotes>},
        {"patient profile", make<PatientProfile>},
        {"height and weight", make<HeightAndWeight>},
        {"diet", make<Diet>},
        {"precautions", make<Precautions>},
        {"case-rate order saved", make<CaseRateSaved>},
        {"case-rate order revoked", make<CaseRateRevoked>},
        {"operation record", make<OperationRecord>},
        {"client operation record", make<ClientOperationRecord>},
        {"cardiovascular case", make<CardiovascularCase>},
        {"surgical consent", make<SurgicalConsent>},
        {"pre-operative checklist", make<PreOperativeChecklist>},
        {"hourly monitoring", make<HourlyMonitoring>},
        {"fluid intake and output", make<FluidIntake>},
        {"hemodialysis notice", make<HemodialysisNotice>},
        {"laboratory result received", make<LabResultReceived>},
        {"discharge order", make<DischargeOrder>},
        {"room transfer", make<RoomTransfer>},
        {"discharge instructions", make<DischargeInstructions>},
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
        QVERIFY2(save && save->isVisible() && save->isEnabled(), "the first press cannot be made");
        const int before = w.posts();

        // The save's COMMIT reaches the server, its answer does not, and the
        // server cannot be asked: the user reads that, and nothing more.
        w.asks(ms);
        ms.expectContaining(kInDoubt);
        proxy.cutAtNextCommit(CutProxy::Cut::AfterCommitReached, true, w.writes());
        w.press(save);
        ms.verifyDone();
        QVERIFY(proxy.cutDone());
        QCOMPARE(w.posts(), before + 1);

        // The server is back: pressed again, the window refuses in words and
        // writes nothing.
        proxy.refuseNewConnections(false);
        w.beforePressingAgain();
        QVERIFY2(save->isVisible() && save->isEnabled(), "the second press cannot be made");
        w.refused(ms);
        w.press(save);
        ms.verifyDone();
        QCOMPARE(w.posts(), before + 1);

        // Opened again, it shows what the database holds and posts.
        QVERIFY(w.window().Unload());
        w.again();
        save = w.open(ms, 2);
        w.asks(ms);
        w.landed(ms);
        w.press(save);
        ms.verifyDone();
        QCOMPARE(w.posts(), before + 2);
    }
};

QTEST_MAIN(TestSavingWindows)
#include "test_savingwindows.moc"
