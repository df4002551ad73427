// The windows that post money, requests and the chart's entries, through
// a lost commit answer (savingwindow.h): the charge screen's revocations,
// the oxygen pipe and new procedures, late charges and their revocation,
// pharmacy, supply and examination requests, the assessment revocation and
// transcriptions, the chart's pages and dialogs, the request revocation,
// hemodialysis notices and laboratory receipts. (The charge, return,
// credit memo and cash assessment windows go through the same in
// platform/db's commit-in-doubt test.)
#include "platform/ui/savingwindow.h"

#include "assessments/assessments_fixture.h"
#include "charges/charges_fixture.h"
#include "pharmacy/pharmacy_fixture.h"
#include "receivables/receivables_fixture.h"
#include "results/results_fixture.h"

#include "assessments/frmCashAssessment.h"
#include "charges/frmPipe.h"
#include "charges/frmTagORProcedures.h"
#include "chart/frmHtWt.h"
#include "chart/frmPostDiet.h"
#include "chart/frmPrecautions.h"
#include "chart/pgNursesNotes.h"
#include "chart/pgPatientProfile.h"
#include "chart/pgVitalSigns.h"
#include "components/drugmaster.h"
#include "examrequests/frmNotificationforHemodialysis.h"
#include "mainwindow/frmCheckData.h"
#include "orders/pgRequestStatus.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmTranscription.h"
#include "pharmacy/pharmacyentry.h"
#include "results/frmForLabRelease.h"
#include "support/listpick.h"
#include "support/press.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

using namespace savingwindow;

// Clicks the line of a posted list that holds the item (not its revocation).
void pickListLine(FlexGrid& list, const QString& item)
{
    // Row 0 is skipped as the heading. A revocation stands in the list under the same item code
    // with a negative quantity, so a line reading "-1" is passed over and the original is clicked.
    // QFAIL returns from this helper alone: the calling open() still goes on and hands back its
    // button.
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

// The service line revoked, then the stock line.
class ChargeRevoked : public SavingWindow {
public:
    // Two lines are posted because each attempt uses one up: a line revoked by the first attempt
    // can't serve the second.
    void setUp() override
    {
        chargesfixture::start();
        chargesfixture::postTwoLines();
    }
    // Picks the line and returns the revoke button without pressing it, so that the messages can
    // be scripted and the cut prepared between the two. The posted charges are loaded after Show,
    // as the pick needs the filled list. Attempt 1 takes OR004, a later one 1001.
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmCharge& f = chargesfixture::open();
        f.Show();
        f.Load_PostedCharges();
        pickListLine(*f.MSHFlexList, attempt == 1 ? QStringLiteral("OR004") : QStringLiteral("1001"));
        return f.cmdOption(1);
    }
    // The script follows the order of the window: first the question, then the signature.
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
    // A revocation is looked for in both the log book and the stock card, and each negative row
    // counts one. One such row in either table gives 1, and a further one in either gives 2.
    int posts() override
    {
        return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE Quantity < 0"))
            + ownerCount(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE Quantity < 0"));
    }
    // The table the save writes, as database and table in lower case. It goes to the proxy along
    // with the order to cut at the commit, so it must name a table that this save really touches.
    QByteArray writes() override { return "station.tbnurselogbook"; }
};

// With several lines revoked at once: both checked lines, then none left.
class ChargesRevokedTogether : public ChargeRevoked {
public:
    // The base class posts OR004 and 1001, and the first attempt here revokes both together. The
    // second attempt would have nothing to check without the third line, OX001.
    void setUp() override
    {
        ChargeRevoked::setUp();
        // The setting is stored before the window is opened, and it is what separates this case
        // from the base: lines are checked in a column of their own, and one press revokes them
        // all.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('MultiCancel', '1')"));
        // A line for the second revocation.
        db().call(QStringLiteral("STATION..Nurse_AppendCharging"),
                  {chargesfixture::kHospNum, chargesfixture::kIdNum, QStringLiteral("OX001"), 500, 1, QVariant(), QStringLiteral("OX"),
                   QStringLiteral("X"), QStringLiteral("NURSE01"), QStringLiteral("OXYGEN TANK"), QStringLiteral("I"), QStringLiteral("D"),
                   QStringLiteral("301"), QStringLiteral("OR"), QString(), QStringLiteral("C1235O")});
    }
    // Checks lines instead of selecting one: OR004 and 1001 on the first attempt, OX001 on the
    // second. The same button as in the base class then revokes whatever is checked.
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmCharge& f = chargesfixture::open();
        f.Show();
        f.Load_PostedCharges();
        FlexGrid& L = *f.MSHFlexList;
        const QStringList items = attempt == 1 ? QStringList{QStringLiteral("OR004"), QStringLiteral("1001")} : QStringList{QStringLiteral("OX001")};
        // The click goes into the check column, not the description. Negative lines are left out
        // because they carry the item code of the line they revoke. Unlike pickListLine, this loop
        // doesn't fail when an item is missing.
        for (int r = 1; r < L.Rows(); ++r)
            if (items.contains(L.TextMatrix(r, pstItem)) && !L.TextMatrix(r, pstQty).startsWith(QLatin1Char('-')))
                QTest::mouseClick(L.viewport(), Qt::LeftButton, {}, L.cellRect(r, pstCheck).center());
        return f.cmdOption(1);
    }
    // No question comes before the signature here, so the base's version would leave an expected
    // message unanswered.
    void asks(MessageScript& ms) override { chargesfixture::signAs(ms, QStringLiteral("NURSE01")); }
    // After the signing the lines are read again: the first revocation
    // landed, and the window's own check says so of each line, writing nothing.
    void refused(MessageScript& ms) override
    {
        // The refusal comes only after the signature, so that is scripted again first. The two
        // messages stand for the two lines checked on the first attempt; a change in the number of
        // lines there has to be followed here.
        asks(ms);
        for (int line = 0; line < 2; ++line)
            ms.expect(QStringLiteral("Can't revoke this charge. The Total Amount is already zero(0)."), vbOK);
    }
    // Lines revoked under one reference number count as one save. A plain row count could take two
    // lines revoked by a single press for two presses.
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(DISTINCT ReferenceNum) FROM STATION..tbNurseLogBook WHERE Quantity < 0")); }
};

class OxygenPipe : public SavingWindow {
public:
    // The second attempt doesn't repeat the first but completes it: the pipe is opened, then
    // stopped. The pipe needs a catalogue entry marked as open and close, which is added here.
    void setUp() override
    {
        chargesfixture::start();
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                    "RateA, IsOpenCLose) VALUES ('OX002', 'OXYGEN PIPED', 'OX', '', 50, '1')"));
        // The clock is fixed so that the opening and the stop are a known time apart: from 8:30 to
        // the 11:10 set in again() is 2 hours 40 minutes.
        Clock::set(QDateTime(QDate(2026, 3, 2), QTime(8, 30)));
    }
    // The code, description and patient are given to the form before it is shown. The attempt then
    // decides between on and off, and the same label saves either.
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
    // Neither opening nor stopping the pipe asks anything, so any message that appears is
    // unexpected.
    void asks(MessageScript& ms) override { Q_UNUSED(ms); }
    // The pipe opened: it is stopped three hours later.
    void again() override { Clock::set(QDateTime(QDate(2026, 3, 2), QTime(11, 10))); }
    Form& window() override { return form<frmPipe>(); }
    // Adds all the tank rows to those with status 0, so that closing a row counts as a save too.
    // An open pipe gives 1 + 0 = 1; the same row closed gives 1 + 1 = 2, where a count of rows
    // alone would stay at 1.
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
    // The attempt number goes into the description, so the saves are "hernia repair 1" and "hernia
    // repair 2" and not the same procedure twice. The flag for a new procedure is set before the
    // window is shown.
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
    // Two messages follow a save, in this order. The first is matched by its beginning only, as
    // the name of the user comes after the quotation mark; the second is given whole, with its
    // trailing space.
    void landed(MessageScript& ms) override
    {
        ms.expectContaining(QStringLiteral("New procedure saved and entered by '"));
        ms.expect(QStringLiteral("PLEASE CONTACT IT STAFF AND OTHER CONCERNED IF THERE WERE CHANGES. Thank you. "));
    }
    // Marks the next save as a new procedure again, so that it adds a row that posts() can count.
    void again() override { form<frmTagORProcedures>().blnCreateNew = true; }
    Form& window() override { return form<frmTagORProcedures>(); }
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoORProcedures")); }
    QByteArray writes() override { return "build_file.tbcoorprocedures"; }
};

// --- receivables --------------------------------------------------------------

class LateCharges : public SavingWindow {
public:
    void setUp() override { receivablesfixture::start(); }
    // Both attempts enter the same line: OR, then item OR004, then 1. The order matters, since the
    // helper is told the text but not the field it belongs to. The script is passed on because
    // opening the window on a patient may need it.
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
        // The flag is set through the owner's connection and for this one admission only. Without
        // it the second attempt would meet an account that is closed to late charges.
        testdb::owner().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET LateCharges = 1 WHERE IdNum = ?"),
                                {chargesfixture::kIdNum});
    }
    Form& window() override { return form<frmRecievable>(); }
    // Each save draws a slip of its own.
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(DISTINCT ReferenceNum) FROM STATION..tbNurseLogBook")); }
    // Not the table that posts() counts: the cut is tied to the charge slip, while the result is
    // read from the log book.
    QByteArray writes() override { return "station.tborchargeslip"; }
};

// The receivable window's posted list: the oxygen tank posted late under
// C0200O, revoked.
class LateChargeRevoked : public SavingWindow {
public:
    // One line for each attempt, both on slip C0200O and dated 15 January 2020, 14:30. The section
    // is taken from the first two letters of the item, so OX001 goes under OX and OR004 under OR;
    // an item whose code doesn't begin with its section would be posted wrongly here.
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
    // The window is opened on the patient anew for each attempt, and the line is picked from the
    // list it then shows. Attempt 1 revokes OX001, a later one OR004.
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
        // The sentence differs from the one in the charge window by an exclamation mark and a
        // small z. The texts are given as each window writes them, so they can't be merged into
        // one constant.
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
    // Enters one complete line: item, PRN, quantity 1, an empty entry, then N. The empty one must
    // stay, since it takes up its place in the sequence and the N would otherwise arrive one entry
    // too early. The second attempt requests another item, 1003, so it is a new request and not a
    // repeat of the first.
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
    // Pharmacy and supply requests are stored in the same table, so the revenue code tells them
    // apart: PH here, CS for supplies.
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE RevenueID = 'PH'")); }
    QByteArray writes() override { return "station.tbnursecommunicationfile"; }
};

class SupplyRequest : public SavingWindow {
public:
    void setUp() override { pharmacyfixture::start(); }
    // The same course as for the pharmacy, but with four entries instead of five: there is no PRN
    // between the item and the quantity.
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
    // Open to the tests, because noteSavesAfterAnExamRequestInDoubt() sets the session up itself
    // with an argument of its own.
    ordersfixture::ChartSession session;
    // The session is taken down in the destructor, so this also happens when a failed check leaves
    // the test function early.
    ~ExaminationRequest() override { session.tearDown(); }
    void setUp() override { session.setUp(); }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        frmFinal& chart = ordersfixture::openChart();
        chart.Show();
        // The session is told which chart is open, as it is the session that clears up at the end.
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
        // The orders lie in the cart until this button is pressed, so the four lines of the first
        // attempt go out in a single save.
        return orders.cmdSave;
    }
    void asks(MessageScript& ms) override { ordersfixture::expectSend(ms); }
    // The orders are a page of the chart and not a window of their own, so the form here is the
    // whole chart.
    Form& window() override { return form<frmFinal>(); }
    // One line of each save.
    int posts() override
    {
        // The first save writes several lines, so one item stands for each save: 101 for the first
        // and LB0105 for the second. That gives 1 and then 2, where counting every line would give
        // 4 after the first save.
        return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE ItemID IN ('101', 'LB0105')"));
    }
    QByteArray writes() override { return "station.tbnursecommunicationfile"; }
};

// --- assessments and transcriptions -------------------------------------------------

// A pending line of the cash assessment revoked from the window's list.
class AssessmentRevoked : public ListWindow {
public:
    void setUp() override { assessfixture::start(); }
    // Each attempt first saves an assessment line of its own and then picks it for revocation, so
    // the attempt number isn't needed. This first save is a complete one with its own messages;
    // only the revocation is left for the caller to press.
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(attempt);
        Show_CashAssessment(assessfixture::patient());
        frmCashAssessment& f = form<frmCashAssessment>();
        assessfixture::typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        // The text is given to the character, with the line feed before the carriage return.
        ms.expect(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department Code and "
                                 "the Item Code of the Procedure/Item.\n\rDo you want to proceed in saving these charge(s)?"),
                  vbYes);
        chargesfixture::signAs(ms, QStringLiteral("NURSE01"));
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        // The messages of the saving must all be used up here, before those of the revocation are
        // added to the same script.
        ms.verifyDone();
        // The line just saved.
        FlexGrid& L = *f.MSHFlexList;
        // The status decides, not the position: a line revoked by the earlier attempt may still be
        // in the list, but it is no longer pending. If no pending line is found, the caller gets a
        // null pointer in place of a cell to press.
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
    // A revoked assessment stays in the table and is marked R, so the rows saved by open() don't
    // count until they are revoked.
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE RecordStatus = 'R'")); }
    QByteArray writes() override { return "billing.tbcashassessment"; }
};

class Transcription : public SavingWindow {
public:
    // The save writes to the table of assessment numbers, as writes() says, so a row has to be
    // there for it to work on.
    void setUp() override
    {
        pharmacyfixture::start();
        db().execute(QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (100, 1)"));
    }
    // Four entries make the line: item, TID, quantity 2 and an empty one. The second attempt
    // transcribes another item, so the two saves differ.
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
    // Counts the assessment numbers and not the rows, so a transcription with several lines would
    // still be one save. Two saves show as 2 only if each drew a number of its own.
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(DISTINCT AssessNum) FROM STATION..tbNurseTranscriptionNotes")); }
    QByteArray writes() override { return "billing.tbassessmentnum"; }
};

// --- the chart ------------------------------------------------------------------

class VitalSigns : public ChartWindow {
public:
    // Only the first blood pressure figure changes, from 120 to 130; the other readings are the
    // same on both attempts. This is enough to make the second set a different one.
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        frmFinal& c = chart();
        // The pages are reached by their position in the tab: 3 is vital signs, 4 the notes, 5 the
        // profile and 1 the orders. Moving a page in the chart means changing these numbers too.
        c.tabSSTab1->setCurrentIndex(3);
        pgVitalSigns* page = c.VitalSigns;
        const std::pair<const char*, QString> typed[] = {{"txtBloodPressure_0", attempt == 1 ? QStringLiteral("120") : QStringLiteral("130")},
                                                         {"txtBloodPressure_1", QStringLiteral("80")},
                                                         {"txtTemperature", QStringLiteral("37.5")},
                                                         {"txtRespiratoryrate", QStringLiteral("18")},
                                                         {"txtPulserate", QStringLiteral("82")},
                                                         {"txtO2Sat", QStringLiteral("98")}};
        for (const auto& [box, value] : typed) {
            // Each value is followed by Return in its own box, as at the keyboard, so whatever the
            // page does on Return has happened before the save button is handed back.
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
        // The number in the text makes the note of the second attempt a different one from the
        // first.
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
        // Update is pressed before the typing, and the save button is returned only after both.
        ui::press(page, QStringLiteral("cmdUpdate"));
        ui::typeInto(page, QStringLiteral("txtSkin"), QStringLiteral("SAVE %1").arg(attempt));
        return page->cmdSaveprofile;
    }
    void asks(MessageScript& ms) override { chartfixture::signAs(ms, QStringLiteral("NURSE01")); }
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Patient Profile Successfully Updated."), vbOK); }
    // There is one profile row for the admission however often it is saved, so counting rows would
    // show nothing. The attempt is read back from the stored text instead, which is why open() has
    // to type it in that form.
    int posts() override { return savedAttempt(QStringLiteral("SELECT PEskin FROM STATION..tbNurseProfile WHERE IDNum = 'A1'")); }
    // The cut is tied to the allergies table, although posts() reads the nurse's profile: the save
    // writes both.
    QByteArray writes() override { return "patient_data.tbmasterallergies"; }
};

// A dialog of the chart that saves with an audit line.
class ChartDialog : public ChartWindow {
public:
    // What the chart's dialogs share: the nurse's signature, and one audit line for each save.
    // Counting the audit lines works even where a dialog writes over the same patient data, so the
    // derived classes add just the opening, the messages and the form.
    void asks(MessageScript& ms) override { chartfixture::signAs(ms, QStringLiteral("NURSE01")); }
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs")); }
    QByteArray writes() override { return "station.tbstationlogs"; }
};

class HeightAndWeight : public ChartDialog {
public:
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        // Called for its effect and not its result: the dialog belongs to a chart, which has to be
        // open first.
        chart();
        frmHtWt& f = form<frmHtWt>();
        f.Show();
        // The height changes from 161 to 162, so the second save has something new to store. The
        // box is found by its object name because the typing helper looks controls up by name.
        ui::typeInto(f.window(), f.txtHeight(1)->objectName(), attempt == 1 ? QStringLiteral("161") : QStringLiteral("162"));
        return ui::control(f.window(), QStringLiteral("cmdOption_0"));
    }
    // The misspelling is the window's own text, so correcting it here alone would break the match.
    void landed(MessageScript& ms) override { ms.expect(QStringLiteral("Height and Weight was succesfully updated."), vbOK); }
    Form& window() override { return form<frmHtWt>(); }
};

// The patient has no diet yet: each save needs a diet picked from the
// catalogue through the code search.
class Diet : public ChartDialog {
public:
    // The base class prepares the database first, and the catalogue rows are added to that. There
    // are two diets so that each attempt can pick a different one.
    void setUp() override
    {
        ChartDialog::setUp();
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet) VALUES ('NPO', 'NOTHING PER OREM'), "
                                    "('SOFT', 'SOFT DIET')"));
    }
    QWidget* open(MessageScript& ms, int attempt) override
    {
        chart();
        frmPostDiet& f = form<frmPostDiet>();
        f.Show();
        // The answer to the code search is scripted before the button is pressed: the dialog is
        // modal, so the press doesn't return until the dialog is closed. The attempt is captured
        // by value and decides between NPO and SOFT.
        ms.expectModal(QStringLiteral("frmCodeSearch"), [attempt](QDialog* dlg) {
            ui::typeInto(dlg, QStringLiteral("txtSearch"), attempt == 1 ? QStringLiteral("NPO") : QStringLiteral("SOFT"));
            ui::press(dlg, QStringLiteral("cmdSelect"));
            return dlg->result();
        });
        ui::press(f.window(), QStringLiteral("cmdSearchDiet"));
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
        // The same button is used twice: this press comes before the typing, and the one returned
        // below is the press that saves.
        ui::press(f.window(), QStringLiteral("cmdBtn_1"));
        ui::typeInto(f.window(), QStringLiteral("txtPrecautions"), QStringLiteral("FALL RISK %1").arg(attempt));
        return ui::control(f.window(), QStringLiteral("cmdBtn_1"));
    }
    // The question comes before the signature, so the base's part is added last.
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
    // Where the row was clicked, kept by open() for the double click in press(). It is valid only
    // after open() has run.
    QPoint cell;
    void setUp() override
    {
        ChartWindow::setUp();
        // Two pending requests, R3 and R4, so that one is left for the second attempt. The number
        // serves as the item too, and gives the descriptions "EXAM R3" and "EXAM R4", by which the
        // question names the request.
        for (const char* number : {"R3", "R4"})
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, RevenueID, ItemID, "
                                        "Description, Quantity, StationID, UserID, RequestDate) "
                                        "VALUES (?, 'H1', 'A1', 'US', ?, ?, 1, 'OR', 'NURSE01', GETDATE())"),
                         {QString::fromLatin1(number), QString::fromLatin1(number), QStringLiteral("EXAM %1").arg(QString::fromLatin1(number))});
    }
    // Takes whatever request stands in the first row of the pending list, so the attempt number
    // isn't needed. Its description is kept for the question, which means that open() has to run
    // before asks(). The grid's viewport is returned in place of a button.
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
    // A request is revoked by a double click on its row and not by a button, so the usual press is
    // replaced. It must hit the same cell that open() selected.
    void press(QWidget* save) override { QTest::mouseDClick(save, Qt::LeftButton, {}, cell); }
    void asks(MessageScript& ms) override
    {
        ms.expect(QStringLiteral("Are you sure you want to revoke %1?").arg(m_description), vbYes);
        // This signature needs a reason in addition to the user and the code, so the dialog is
        // filled in here and not by the shared signing helper.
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
    // A revoked request isn't deleted but marked R, so R3 and R4 count only once they are revoked.
    int posts() override { return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE RecordStatus = 'R'")); }
    QByteArray writes() override { return "station.tbnursecommunicationfile"; }

private:
    QString m_description;
};

// The missing information of the chart's admission, typed into its dialog.
class MissingInformation : public ChartWindow {
public:
    // The attempt number goes into the complaint, the field that posts() reads back; the diet is
    // the same both times. As with the profile, the history is written over, so the text and not
    // the number of rows shows which save was stored.
    QWidget* open(MessageScript& ms, int attempt) override
    {
        Q_UNUSED(ms);
        chart();
        frmCheckData& d = form<frmCheckData>();
        d.Show();
        d.txtEntry(1)->setText(QStringLiteral("SAVE %1").arg(attempt));
        d.txtDiet(0)->setText(QStringLiteral("SOFT DIET"));
        return d.cmdOption0;
    }
    void asks(MessageScript& ms) override { Q_UNUSED(ms); }
    Form& window() override { return form<frmCheckData>(); }
    // The complaint each save stored.
    int posts() override { return savedAttempt(QStringLiteral("SELECT ChiefComplaint FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = 'A1'")); }
    QByteArray writes() override { return "patient_data.tbpatienthistory"; }
};

// --- hemodialysis and laboratory results ---------------------------------------------

// A hemodialysis notice sent for the admission, then for the visit.
class HemodialysisNotice : public ChartWindow {
public:
    // The notice can be completed only if the catalogues have something to choose from, so one
    // dialyzer and one kind of access are added, both with status 1. The station and the admission
    // are set before open() shows the chart.
    void setUp() override
    {
        ChartWindow::setUp();
        gStationID = QStringLiteral("OR");
        listpick::admission(QStringLiteral("H1"), QStringLiteral("A1"));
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
        // The same patient, H1, but first the admission A1 and then the visit V1B. A second notice
        // for A1 would meet the one already sent, which is the case that refused() describes. Both
        // numbers are set before the window is shown.
        w.setIdNum(attempt == 1 ? QStringLiteral("A1") : QStringLiteral("V1B"));
        w.setHospNum(QStringLiteral("H1"));
        w.Show();
        QWidget* win = w.window();
        ui::typeInto(win, QStringLiteral("cboDuration"), QStringLiteral("4"));
        // The text must equal the description added in setUp(). If it didn't, findText would give
        // -1 and leave the box with nothing chosen.
        w.cboAccessType->setCurrentIndex(w.cboAccessType->findText(QStringLiteral("ARTERIOVENOUS FISTULA")));
        w.txtDialyzer[0]->setFocus();
        // Return in the dialyzer box brings up the list to choose from. Pending events are worked
        // off before the click, so that the list is filled and laid out when the position of its
        // first row is asked for.
        QTest::keyClick(w.txtDialyzer[0], Qt::Key_Return);
        QCoreApplication::processEvents();
        FlexGrid& dialyzers = *w.mshflexDialyzer;
        QTest::mouseClick(dialyzers.viewport(), Qt::LeftButton, {}, dialyzers.cellRect(1, 2).center());
        ui::typeInto(win, QStringLiteral("txtDiagnosis"), QStringLiteral("ESRD"));
        // One figure, 300, serves all five boxes, as the test checks that the notice is stored and
        // not what is in it.
        for (const char* box : {"cboDialyzate", "cboHeparin", "txtPS", "cboBFR", "cboDFR"})
            ui::typeInto(win, QString::fromLatin1(box), QStringLiteral("300"));
        // One option is pressed in each of the three groups: treatment, level and transaction.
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
    // Two released results wait for the station, L-A1 and L-A2, one for each attempt. The database
    // is emptied before the nurse signs in and before the rows are added.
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
    // The first row is taken each time: a patient whose result was received leaves the list, and
    // the next one moves up. The name is read from the row before the save, because the messages
    // afterwards need it and the row is gone by then.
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
    // The messages once the last patient is received: the receipt, then the notice that the list
    // is empty. The double space and the space before the full stop belong to the window's text.
    void landed(MessageScript& ms) override
    {
        ms.expect(QStringLiteral("Results of patient %1 received  by OR station .").arg(m_name), vbOK);
        ms.expectContaining(QStringLiteral("There are no new patients as of this moment."), vbOK);
    }
    // The other patient is still to be received.
    void firstLanded(MessageScript& ms) override
    {
        // After the first receipt one patient is still in the list, so the notice about an empty
        // list must not appear, and only the receipt is expected.
        ms.expect(QStringLiteral("Results of patient %1 received  by OR station .").arg(m_name), vbOK);
    }
    Form& window() override { return form<frmForLabRelease>(); }
    int posts() override
    {
        // The rows are there from the start, so what counts is the date of receipt: none at first,
        // then 1, then 2.
        return ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLabResultRelease WHERE ReceivedDate IS NOT NULL"));
    }
    // The cut is tied to the audit log, while posts() looks at the release table.
    QByteArray writes() override { return "station.tbstationlogs"; }

private:
    QString m_name;
};

// The name in a row is the label of the test case, and make<> builds the window for it. A new
// class above isn't tested until it has a row here. The list is built once, on the first call, and
// shared from then on.
const std::vector<Row>& rows()
{
    static const std::vector<Row> all{
        {"charge revoked", make<ChargeRevoked>},
        {"charges revoked together", make<ChargesRevokedTogether>},
        {"oxygen pipe", make<OxygenPipe>},
        {"new procedure", make<NewProcedure>},
        {"late charges", make<LateCharges>},
        {"late charge revoked", make<LateChargeRevoked>},
        {"pharmacy request", make<PharmacyRequest>},
        {"supply request", make<SupplyRequest>},
        {"examination request", make<ExaminationRequest>},
        {"assessment revoked", make<AssessmentRevoked>},
        {"transcription", make<Transcription>},
        {"vital signs", make<VitalSigns>},
        {"nurses' notes", make<NursesNotes>},
        {"patient profile", make<PatientProfile>},
        {"height and weight", make<HeightAndWeight>},
        {"diet", make<Diet>},
        {"precautions", make<Precautions>},
        {"request revoked", make<RequestRevoked>},
        {"missing information", make<MissingInformation>},
        {"hemodialysis notice", make<HemodialysisNotice>},
        {"laboratory result received", make<LabResultReceived>},
    };
    return all;
}

} // namespace

class TestSavingWindows : public QObject {
    Q_OBJECT
    Table m_table{rows()};

private slots:
    // Qt Test calls init() before and cleanup() after each row of the data, not once for the whole
    // table, so every window starts afresh.
    void init() { m_table.init(); }
    void cleanup() { m_table.cleanup(); }
    // Qt Test finds the data for a test by its name with _data added, so the two must be renamed
    // together. Both tests go through the same rows and differ only in the kind of cut: run() or
    // runHalfOpen().
    void secondPressAfterALostAnswer_data() { m_table.data(); }
    void secondPressAfterALostAnswer() { m_table.run(); }
    void nothingSavedAfterAHalfOpenCut_data() { m_table.data(); }
    void nothingSavedAfterAHalfOpenCut() { m_table.runHalfOpen(); }

    // An examination request left in doubt holds back its own Save, not a
    // nurses' note typed afterwards on another page of the same chart.
    void noteSavesAfterAnExamRequestInDoubt()
    {
        // This test doesn't use the table, so it goes through the steps itself. The request is
        // declared first and is therefore destroyed last: its session is taken down after the
        // proxy and the route through it are gone.
        ExaminationRequest request;
        request.session.setUp(QStringLiteral("|1|2|3|4|5|6|9|11|19|18|21"));
        CutProxy proxy;
        ThroughProxy via(proxy);
        // The sign-in comes after the route is set, so that the session it starts already runs
        // through the proxy and can be cut.
        request.signIn();
        MessageScript ms;
        QWidget* save = request.open(ms, 1);
        ms.verifyDone();
        request.asks(ms);
        ms.expectContaining(kInDoubt);
        // Ordered as late as possible, directly before the press, so that no commit made while the
        // orders were entered can use it up. The commit reaches the server and only the answer is
        // lost.
        proxy.cutAtNextCommit(CutProxy::Cut::AfterCommitReached, true, request.writes());
        request.press(save);
        ms.verifyDone();
        QVERIFY(proxy.cutDone());
        // The window has just reported the save as in doubt, but the request is stored. This is
        // read while the proxy is still refusing connections, so the count has to go by another
        // way.
        QCOMPARE(request.posts(), 1);
        // From here on the chart can connect again. The note's save needs this, and so does the
        // later look at the request.
        proxy.refuseNewConnections(false);

        frmFinal& chart = form<frmFinal>();
        // The page is remembered so that the test can return to it: the save button belongs to the
        // orders page and has to be showing for the second press.
        const int ordersPage = chart.tabSSTab1->currentIndex();
        chart.tabSSTab1->setCurrentIndex(4);
        ui::typeInto(chart.NursesNotes, QStringLiteral("txtNotesEntry"), QStringLiteral("Pain 3/10; rests"));
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        QTest::mouseClick(chart.NursesNotes->cmdSaveNotes[0], Qt::LeftButton);
        ms.verifyDone();
        // The note is searched for by its text with anything before or after it, and must be there
        // exactly once: saved, and not held back by the request in doubt.
        QCOMPARE(ownerCount(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseNotes WHERE Notes LIKE '%Pain 3/10; rests%'")), 1);

        chart.tabSSTab1->setCurrentIndex(ordersPage);
        // The same button is pressed again with the request still in doubt. The window must answer
        // with its refusal, and the count below must stay at 1: neither the saved note nor the
        // second press may send the request twice.
        request.refused(ms);
        request.press(save);
        ms.verifyDone();
        QCOMPARE(request.posts(), 1);
    }
};

// Provides main() with an application object, which the windows need. The moc file is included
// because the test class, with its Q_OBJECT, is declared in a source file and not in a header.
QTEST_MAIN(TestSavingWindows)
#include "test_savingwindows.moc"
