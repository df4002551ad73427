// The three report prompts: a period, one date, a month with a starting number.
#include "shared/frmReport.h"
#include "shared/frmReportDate.h"
#include "shared/frmReportMonth.h"
#include "shared/globals.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/testdb.h"

#include <QtTest>

namespace {
// The tests run as if on this day: init puts it in gServerDate, so the expected results do not
// depend on the machine's clock.
const QDate kToday(2024, 3, 15);
}

// Each test takes a prompt from form<T>(), sets its pickers, clicks a cmdOption button and reads
// the answer from gReportDateFrom and gReportDateTo. Button 0 accepts and button 1 cancels; after
// a cancel or a refusal both texts must be empty, which is how a caller can tell that there is no
// period. Qt Test runs a slot whose name ends in _data first and then calls the test of the same
// name once for each row.
class TestReportPrompts : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        testdb::fresh();
        Reset_Globals();
        Forms::destroyAll();
        // Set after Reset_Globals, so that the reset cannot undo it.
        gServerDate = QDateTime(kToday, QTime(10, 45));
        // The answers start as junk and not as empty text. A later isEmpty check then proves that
        // the prompt cleared them itself.
        gReportDateFrom = gReportDateTo = QStringLiteral("stale");
    }
    // Qt Test calls this after a failed test too, so a prompt left open does not reach the next
    // one.
    void cleanup() { Forms::destroyAll(); }

    // --- frmReport --------------------------------------------------------------------

    void periodOpensOnTodayWithEmptyAnswers()
    {
        // There is no Load call here. Once the caption is set, the pickers must already hold today
        // and the stale answers must be gone.
        auto& f = form<frmReport>();
        f.setCaption(QStringLiteral("Enter Report Date for Income Report"));
        QCOMPARE(f.dtpFrom->date(), kToday);
        QCOMPARE(f.dtpTo->date(), kToday);
        QVERIFY(gReportDateFrom.isEmpty() && gReportDateTo.isEmpty());
        QCOMPARE(f.Caption(), QStringLiteral("Enter Report Date for Income Report"));
        QCOMPARE(f.cmdOption(0)->text(), QStringLiteral("&View"));
    }

    void periodView_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("expectFrom");
        QTest::addColumn<QString>("expectTo");
        // This prompt answers without leading zeros, 2/1/2024, while the month prompt gives
        // 02/01/2024.
        QTest::newRow("range") << QDate(2024, 2, 1) << QDate(2024, 2, 29) << "2/1/2024"
                               << "2/29/2024";
        QTest::newRow("same day") << QDate(2024, 3, 5) << QDate(2024, 3, 5) << "3/5/2024"
                                  << "3/5/2024";
        // An empty expected text marks the row that must be refused: 6 March lies after 5 March.
        // The row before it shows that equal dates are a valid period.
        QTest::newRow("from after to") << QDate(2024, 3, 6) << QDate(2024, 3, 5) << ""
                                       << "";
    }
    void periodView()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, expectFrom);
        QFETCH(QString, expectTo);
        auto& f = form<frmReport>();
        f.Load();
        f.dtpFrom->setDate(from);
        f.dtpTo->setDate(to);
        MessageScript ms;
        if (expectFrom.isEmpty())
            ms.expect(QStringLiteral("Invalid dates."), QStringLiteral("Notification"), vbInformation, vbOK);
        // The box opens during this press, so its expected text and answer have to be scripted
        // before it.
        ui::press(f.window(), QStringLiteral("cmdOption_0"));
        ms.verifyDone();
        QCOMPARE(gReportDateFrom, expectFrom);
        QCOMPARE(gReportDateTo, expectTo);
        QCOMPARE(f.isLoaded(), expectFrom.isEmpty()); // stays open only on the error
    }

    void periodClosedReturnsNothing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Close button") << false;
        QTest::newRow("window's close box") << true;
    }
    void periodClosedReturnsNothing()
    {
        QFETCH(bool, closeBox);
        auto& f = form<frmReport>();
        f.Load();
        // Changes a picker first, so that the test also shows that an edited date is not handed
        // over when the prompt is closed.
        f.dtpFrom->setDate(QDate(2024, 3, 1));
        if (closeBox)
            f.window()->close();
        else
            f.cmdOption(1)->click();
        QVERIFY(!f.isLoaded());
        QVERIFY(gReportDateFrom.isEmpty() && gReportDateTo.isEmpty());
    }

    void futureDates_data()
    {
        // The flag is a number: 0 keeps later dates out, while 1 and -1 both let them in.
        QTest::addColumn<short>("allow");
        QTest::addColumn<QDate>("wanted");
        QTest::addColumn<QDate>("kept");
        // Asking for 4/1/2024 on 3/15/2024 must leave the picker on 3/15/2024, and that is also
        // the answer the View button gives.
        QTest::newRow("not allowed") << short(0) << QDate(2024, 4, 1) << kToday;
        QTest::newRow("allowed") << short(1) << QDate(2024, 4, 1) << QDate(2024, 4, 1);
        QTest::newRow("allowed far") << short(-1) << QDate(9999, 12, 31) << QDate(9999, 12, 31);
        QTest::newRow("past always") << short(0) << QDate(1990, 1, 1) << QDate(1990, 1, 1);
    }
    void futureDates()
    {
        QFETCH(short, allow);
        QFETCH(QDate, wanted);
        QFETCH(QDate, kept);
        auto& f = form<frmReport>();
        // Set before the caption and the dates, so that the flag is in place when the first date
        // arrives.
        f.AllowFutureDate = allow;
        f.setCaption(QStringLiteral("Enter Report Date "));
        f.dtpFrom->setDate(wanted);
        f.dtpTo->setDate(wanted);
        QCOMPARE(f.dtpTo->date(), kept);
        f.cmdOption(0)->click();
        // Builds the expected text from plain numbers, which gives no leading zeros: 1 January
        // 1990 becomes 1/1/1990.
        QCOMPARE(gReportDateTo, QStringLiteral("%1/%2/%3").arg(kept.month()).arg(kept.day()).arg(kept.year()));
        // A failed check returns before this line; the form is then still destroyed in cleanup,
        // flag and all.
        f.AllowFutureDate = 0;
    }

    // --- frmReportDate ------------------------------------------------------------------

    void oneDate_data()
    {
        // The mode changes only what the picker displays. All three rows expect the same full date
        // as the answer.
        QTest::addColumn<short>("mode");
        QTest::addColumn<QString>("display");
        QTest::newRow("full date") << short(0) << "MM/dd/yyyy";
        QTest::newRow("month") << short(1) << "MM/yyyy";
        QTest::newRow("year") << short(2) << "yyyy";
    }
    void oneDate()
    {
        QFETCH(short, mode);
        QFETCH(QString, display);
        auto& f = form<frmReportDate>();
        // The mode has to be there before Load, after which the display format is checked.
        f.SetMode = mode;
        f.Load();
        QCOMPARE(f.dtpDate->displayFormat(), display);
        QVERIFY(gReportDateFrom.isEmpty());
        // The picker starts on the server's today (read again on load).
        QCOMPARE(f.dtpDate->date(), gServerDate.date());
        // A day in mid-month shows that the month and year displays do not cut the date down to
        // the first: the answer is still 7/19/2023.
        f.dtpDate->setDate(QDate(2023, 7, 19));
        ui::press(f.window(), QStringLiteral("cmdOption_0"));
        QCOMPARE(gReportDateFrom, QStringLiteral("7/19/2023"));
        // One date fills both ends of the period.
        QCOMPARE(gReportDateTo, QStringLiteral("7/19/2023"));
        QVERIFY(!f.isLoaded());
    }

    void oneDateCancelled()
    {
        auto& f = form<frmReportDate>();
        f.Load();
        f.cmdOption(1)->click();
        QVERIFY(gReportDateFrom.isEmpty() && gReportDateTo.isEmpty());
        QVERIFY(!f.isLoaded());
    }

    // --- frmReportMonth --------------------------------------------------------------------

    void monthGivesFirstAndLastDay_data()
    {
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Whatever day is picked, the answer runs from the first to the last day of its month. 17
        // February 2024 gives 02/01 to 02/29, as 2024 is a leap year; in 2023 the end is 02/28.
        QTest::newRow("February 2024") << QDate(2024, 2, 17) << "1"
                                       << "02/01/2024"
                                       << "02/29/2024";
        QTest::newRow("February 2023") << QDate(2023, 2, 3) << "25"
                                       << "02/01/2023"
                                       << "02/28/2023";
        // The end of December must not slip into the next year: 12/31/2023 gives 12/01/2023 to
        // 12/31/2023.
        QTest::newRow("December") << QDate(2023, 12, 31) << "7"
                                  << "12/01/2023"
                                  << "12/31/2023";
        // The starting number is passed on as text, so 1.5 reaches gReportStartNo neither rounded
        // nor reformatted.
        QTest::newRow("fraction as typed") << QDate(2024, 1, 9) << "1.5"
                                           << "01/01/2024"
                                           << "01/31/2024";
    }
    void monthGivesFirstAndLastDay()
    {
        QFETCH(QDate, picked);
        QFETCH(QString, typed);
        QFETCH(QString, from);
        QFETCH(QString, to);
        auto& f = form<frmReportMonth>();
        f.setCaption(QStringLiteral("Enter Report Date for Statistical Report"));
        QCOMPARE(f.txtCase->text(), QStringLiteral("1"));
        // The month picker opens on the first day of the current month, not on today: 1 March for
        // 15 March.
        QCOMPARE(f.dtpMonth->date(), QDate(2024, 3, 1));
        f.dtpMonth->setDate(picked);
        // The typed text has to replace the initial 1; otherwise the December row would give 17
        // and not 7.
        ui::typeInto(f.window(), QStringLiteral("txtCase"), typed);
        ui::press(f.window(), QStringLiteral("cmdOption_0"));
        QCOMPARE(gReportDateFrom, from);
        QCOMPARE(gReportDateTo, to);
        QCOMPARE(gReportStartNo, typed);
        QVERIFY(!f.isLoaded());
    }

    void monthRefusesALaterMonth()
    {
        auto& f = form<frmReportMonth>();
        f.Load();
        f.dtpMonth->setDate(QDate(2024, 5, 1));
        QVERIFY(f.dtpMonth->date() <= kToday);
    }

    void monthNeedsAStartingNumberAboveZero_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("lone point") << ".";
        QTest::newRow("negative") << "-3";
        // The slash gets through the key filter, so only the check behind the button can refuse
        // this text.
        QTest::newRow("not a number") << "1/2";
    }
    void monthNeedsAStartingNumberAboveZero()
    {
        QFETCH(QString, typed);
        auto& f = form<frmReportMonth>();
        f.Load();
        // setText sends no key events and so goes past the key filter. That is how -3, whose minus
        // sign cannot be typed, reaches the check behind the button.
        f.txtCase->setText(typed);
        MessageScript ms;
        ms.expect(QStringLiteral("Starting no. should be > 0"), QStringLiteral("Notification"), vbCritical, vbOK);
        f.cmdOption(0)->click();
        ms.verifyDone();
        // A refusal keeps the prompt open, so the number can be corrected.
        QVERIFY(f.isLoaded());
        QVERIFY(gReportDateFrom.isEmpty() && gReportDateTo.isEmpty());
    }

    void monthKeyFilterLetsOnlyNumberCharactersThrough()
    {
        auto& f = form<frmReportMonth>();
        f.Load();
        f.txtCase->clear();
        // Of these nine keys 1, 2, the point, 5 and the slash stay, while a, the minus, the
        // apostrophe and x are dropped.
        QTest::keyClicks(f.txtCase, QStringLiteral("1a2-'.5/x"));
        QCOMPARE(f.txtCase->text(), QStringLiteral("12.5/"));
        // Backspace is a key press as well, and the filter must let it through or typing errors
        // could not be removed.
        QTest::keyClick(f.txtCase, Qt::Key_Backspace);
        QCOMPARE(f.txtCase->text(), QStringLiteral("12.5"));
    }

    void monthCancelled()
    {
        auto& f = form<frmReportMonth>();
        f.Load();
        f.cmdOption(1)->click();
        QVERIFY(!f.isLoaded());
        QVERIFY(gReportDateFrom.isEmpty() && gReportDateTo.isEmpty());
    }
};

QTEST_MAIN(TestReportPrompts)
#include "test_reportprompts.moc"
