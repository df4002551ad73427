// Lines typed into Post Charges on the demo hospital while the ward moves
// the patient at another workstation: the save is refused, the screen takes
// the new room and prices the lines again, and the next save posts each line
// at what a screen opened in the new room charges for it: a flat mark-up its
// 500, a percentage one on the rate worked out to the last decimal, a typed
// price as typed.
#include "support/messagescript.h"
#include "support/scenario.h"
#include "support/testdb.h"

#include "assessments/frmCashAssessment.h"
#include "charges/frmCharge.h"
#include "chart/frmFinal.h"
#include "entry/chargedialogs.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include "shared/frmRequestingDoctor.h"

#include <QDateTime>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The other workstation's room transfer, as its transfer window posts it.
void transferElsewhere(const QString& idNum, const QString& room)
{
    Connection other(QStringLiteral("wardworkstation"));
    other.connect(testdb::spec());
    other.call(QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer"),
               {idNum, room, QDateTime::currentDateTime(), QStringLiteral("SUPER01"), 3800, QStringLiteral("0")});
    other.close();
}

// The questions of an operating-room procedure: the mark-up of the table
// (none when not named), not a second operation, not a major one.
void procedureQuestions(MessageScript& ms, const QString& markUp)
{
    scenario::pickMarkUp(ms, markUp);
    // Not asked once a second operation of the admission is posted.
    ms.allowContaining(QStringLiteral("second operation"), vbNo);
    ms.expect(QStringLiteral("Is it a major operation?"), vbNo);
    ms.expectModal(QStringLiteral("frmListProcedures"), [](QDialog*) {
        QTest::mouseClick(form<frmListProcedures>().cmdCancel.data(), Qt::LeftButton);
        return 0;
    });
}

void requestingDoctor(MessageScript& ms)
{
    ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog*) {
        QTest::mouseClick(form<frmRequestingDoctor>().cmdOK.data(), Qt::LeftButton);
        return 0;
    });
}

} // namespace

class TestMovedLinePrice : public QObject {
    Q_OBJECT

private slots:
    void init() { scenario::makeDemoHospital(); }
    void cleanup() { Forms::destroyAll(); }

    void postedAtTheNewRoomsPrice_data()
    {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("moved"); // the refusal's words
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("procedure");
        QTest::addColumn<QString>("markUp");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price"); // typed over the looked-up one; empty: Enter on it unchanged
        QTest::addColumn<QString>("posted"); // what a screen opened in the new room posts, where the row names it
        QTest::addColumn<QString>("setup");
        QTest::newRow("HERNIORRHAPHY and an instrument set, 201 to 304")
            << "DELA CRUZ"
            << "240301"
            << "304"
            << "Patient is transfered to room 304  -3P"
            << "OR007" << true
            << "ADDITIONAL INSTRUMENT SET"
            << "1"
            << ""
            << "26600.00"
            << "";
        QTest::newRow("APPENDECTOMY and an instrument set, 201 to 304")
            << "LACSON"
            << "240319"
            << "304"
            << "Patient is transfered to room 304  -3P"
            << "OR004" << true
            << "ADDITIONAL INSTRUMENT SET"
            << "1"
            << ""
            << ""
            << "";
        QTest::newRow("HERNIORRHAPHY on a holiday, 2.5, 203 to 305")
            << "MERCADO"
            << "240305"
            << "305"
            << "Patient is transfered to room 305  -3P"
            << "OR007" << true << "HOLIDAY / SUNDAY"
            << "2.5"
            << ""
            << "84825.81"
            // A rate past the centavo once marked up: 1.3 x 26,100.25 x 2.5 = 84,825.8125.
            << "UPDATE BUILD_FILE..tbCoOtherRevenue SET RateA = 18000.15, RateD = 26100.25 WHERE OtherRevenueID = 'OR007'";
        QTest::newRow("the electrocautery machine at a typed price, 202 to 304")
            << "AQUINO"
            << "240312"
            << "304"
            << "Patient is transfered to room 304  -3P"
            << "OR010" << false << ""
            << "1"
            << "1000"
            << "1000.00"
            << "";
    }
    void postedAtTheNewRoomsPrice()
    {
        QFETCH(QString, patient);
        QFETCH(QString, idNum);
        QFETCH(QString, room);
        QFETCH(QString, moved);
        QFETCH(QString, item);
        QFETCH(bool, procedure);
        QFETCH(QString, markUp);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, posted);
        QFETCH(QString, setup);
        if (!setup.isEmpty())
            scenario::scalar(setup);
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        frmFinal& chart = ws.openLoadedChart(patient);
        const QString id = chart.Charge_Patient().txtId.trimmed();
        QCOMPARE(id, idNum);
        MessageScript ms;
        QTest::mouseClick(chart.cmdNextPatient(5), Qt::LeftButton);
        ms.verifyDone();
        frmCharge& f = form<frmCharge>();
        QVERIFY(f.isLoaded());
        FlexGrid& g = *f.mshflexEntry;
        // The line as the nurse types it, her answers the same each time.
        const auto typeLine = [&] {
            if (procedure)
                procedureQuestions(ms, markUp);
            ms.allowContaining(QStringLiteral("POSTED TODAY"), vbYes);
            scenario::enterInCell(f.Editor(), QStringLiteral("OR"));
            scenario::enterInCell(f.Editor(), item);
            scenario::enterInCell(f.Editor(), quantity);
            if (f.Editor()->isEditing() && f.Editor()->col() == chgPrice)
                scenario::enterInCell(f.Editor(), price.isEmpty() ? g.TextMatrix(1, chgPrice) : price);
            ms.verifyDone();
            QCOMPARE(g.TextMatrix(1, chgItem), item);
        };
        typeLine();

        transferElsewhere(id, room);
        ms.expectContaining(QStringLiteral("Do you want to proceed in saving these charges?"), vbYes);
        scenario::signAs(ms, QStringLiteral("NURSE01"));
        requestingDoctor(ms);
        ms.expect(moved, vbAppTitle, vbOKOnly, vbOK);
        ms.expectContaining(QStringLiteral("The patient is now in room ") + room);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(g.TextMatrix(1, chgItem), item);

        ms.expectContaining(QStringLiteral("Do you want to proceed in saving these charges?"), vbYes);
        scenario::signAs(ms, QStringLiteral("NURSE01"));
        requestingDoctor(ms);
        ms.allowContaining(QStringLiteral("Print Charge Slip"), vbNo);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        const QVariant amount = scenario::scalar(QStringLiteral("SELECT Amount FROM STATION..tbNurseLogBook WHERE IDNum = ? AND ItemID = ? "
                                                                "AND RoomID = ? ORDER BY LineID DESC"),
                                                 {id, item, room});
        QVERIFY2(!amount.isNull(), "the line was not posted in the new room");
        const entry::Money stored = entry::Money::cell(amount.toString());
        if (!posted.isEmpty())
            QCOMPARE(stored.toString(), entry::Money::cell(posted).toString());
        // The same line typed again in the screen, which now prices for the new room.
        typeLine();
        QCOMPARE(stored.toString(), entry::Money::cell(g.TextMatrix(1, chgAmount)).toString());
    }

    // The cash assessment of REYES (301, class C): an appendectomy with an
    // instrument set, STAT. The ward moves her to 304 at another
    // workstation; the save is refused, the window prices the line for 304
    // and the next save records it at what a line typed there comes to.
    void cashAssessmentAtTheNewRoomsPrice()
    {
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        frmFinal& chart = ws.openLoadedChart(QStringLiteral("REYES"));
        const QString id = chart.Charge_Patient().txtId.trimmed();
        MessageScript ms;
        QTest::mouseClick(chart.cmdNextPatient(7), Qt::LeftButton);
        ms.verifyDone();
        AssessmentWindow& w = form<frmCashAssessment>();
        QVERIFY(w.isLoaded());
        FlexGrid& g = *w.mshflexEntry;
        const auto typeLine = [&] {
            scenario::pickMarkUp(ms, QStringLiteral("ADDITIONAL INSTRUMENT SET"));
            ms.expect(QStringLiteral("Is it Stat/Holiday?"), vbYes);
            scenario::enterInCell(w.Editor(), QStringLiteral("OR"));
            scenario::enterInCell(w.Editor(), QStringLiteral("OR004"));
            scenario::enterInCell(w.Editor(), QStringLiteral("1"));
            if (w.Editor()->isEditing() && w.Editor()->col() == asPrice)
                scenario::enterInCell(w.Editor(), g.TextMatrix(1, asPrice));
            ms.verifyDone();
            QCOMPARE(g.TextMatrix(1, asItem), QStringLiteral("OR004"));
        };
        typeLine();
        transferElsewhere(id, QStringLiteral("304"));
        ms.expectContaining(QStringLiteral("Do you want to proceed in saving these charge(s)?"), vbYes);
        scenario::signAs(ms, QStringLiteral("NURSE01"));
        requestingDoctor(ms);
        ms.expect(QStringLiteral("Patient is transfered to room 304  -3P"), vbAppTitle, vbOKOnly, vbOK);
        ms.expectContaining(QStringLiteral("The patient is now in room 304"));
        QTest::mouseClick(w.Command1(0), Qt::LeftButton);
        ms.verifyDone();

        ms.expectContaining(QStringLiteral("Do you want to proceed in saving these charge(s)?"), vbYes);
        scenario::signAs(ms, QStringLiteral("NURSE01"));
        requestingDoctor(ms);
        QTest::mouseClick(w.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        const QString number = w.Last_AssessmentNumber();
        QVERIFY(!number.isEmpty());
        const entry::Money stored = entry::Money::cell(
            scenario::scalar(QStringLiteral("SELECT Amount FROM BILLING..tbCashAssessment WHERE RefNum = ? AND ItemID = 'OR004'"), {number})
                .toString());
        typeLine();
        QCOMPARE(stored.toString(), entry::Money::cell(g.TextMatrix(1, asAmount)).toString());
    }
};

QTEST_MAIN(TestMovedLinePrice)
#include "test_movedlineprice.moc"
