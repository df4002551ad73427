// Vital signs: the Enter checks and the save checks with their exact
// messages, a new entry with its protocol, edit and delete under the author
// rule with their audit rows, the all-or-nothing save and the printed report.
#include "chart/modVitalSigns.h"
#include "chart/pgVitalSigns.h"
#include "components/clsCurrentuser.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/ui/conventions.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/clsSettings.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "chart/chart_fixture.h"
#include "shared/test_rights_fixture.h"
#include "support/listpick.h"
#include "support/testowner.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest>

// QTest::addColumn and QFETCH carry values through QVariant, so both enums must be registered as
// metatypes. The macro belongs at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(VSBox)
Q_DECLARE_METATYPE(VSOutcome)

using chartfixture::signAs;

namespace {

// The admission the tests work on unless they choose another. init selects it, addEntry writes
// under it, and the report test expects it printed as "Adm. No.: 240301", so these have to change
// together.
const QString kIdNum = QStringLiteral("240301");
const QString kConfirmation = QStringLiteral("Confirmation");
const QString kNotification = QStringLiteral("Notification");
// Asked after a signature that names no user. Yes brings the signature up again, as in
// newEntryStoredWithProtocol; No gives up the save and leaves the boxes filled, as in
// refusedRevalidationWritesNothing.
const QString kRetry = QStringLiteral("Unable to continue this transaction. \r\nAre you sure you want to SAVE VITAL SIGNS?");

// One entry written the way the list reads it back.
qlonglong addEntry(const QDateTime& taken, const QString& bp, const QString& user, const QString& code = QString(),
                   const QString& protocol = QString())
{
    // Temperature 36.5, pulse 80, respiration 18 and saturation 98 are fixed here, and the audit
    // text and the delete question in later tests spell out these same numbers. The bound values
    // follow the column list, so protocol goes before code although the parameters come in the
    // other order.
    db().execute(QStringLiteral("INSERT INTO STATION..TBNURSEVITALSIGNS (IDNUM, TRANSDATE, BP, TEMPERATURE, PULSERATE, "
                                "RESPRATE, NInitial, O2Sat, Protocol, ProcItemID, Remarks) "
                                "VALUES (?, ?, ?, '36.5', '80', '18', ?, '98', ?, ?, 'DONE')"),
                 {kIdNum, taken, bp, user, protocol, code});
    // The highest number belongs to the row just inserted as long as numbers grow and nothing else
    // writes to the table in between. Callers use it to find the grid row and to check the audit
    // text.
    return db().scalar(QStringLiteral("SELECT MAX(TransNum) FROM STATION..TBNURSEVITALSIGNS")).toLongLong();
}

// Returns the first value of the result as an int, which suits the COUNT queries used to prove
// that a row was stored, removed or never written.
int countOf(const QString& sql, const QVariantList& values = {})
{
    return db().scalar(sql, values).toInt();
}

} // namespace

// Qt Test runs the private slots as tests and pairs each with the slot of the same name ending in
// _data, which supplies its rows. init and cleanup run around each row, so a row starts with a
// fresh page and must add the entries it needs itself. The tests either call the check functions
// directly or drive the page and then read the tables back.
class TestVitalSigns : public QObject {
    Q_OBJECT

private:
    // Built by init and released by cleanup, so no selection, remembered protocol or edit in
    // progress passes from one test to the next through the page.
    std::unique_ptr<pgVitalSigns> page;

    // The grid row that holds an entry, -1 when none does.
    int rowOf(qlonglong transNum) const
    {
        // Row 0 holds the headings, so the search starts at 1. Column 13 holds the transaction
        // number as text, but it stays empty while gAllowEditDeleteVitalSigns is off, and then no
        // entry can be found this way.
        for (int r = 1; r < page->mshflexProcessed3->Rows(); ++r)
            if (page->mshflexProcessed3->TextMatrix(r, 13) == QString::number(transNum))
                return r;
        // deleteUnderAuthorRule relies on this value to show that a deleted entry has also left
        // the list.
        return -1;
    }

    // Respiratory rate comes before pulse here, as in VSEntry, while the table insert and the
    // stored procedure take pulse first. setText sends no key events, so neither the key filter
    // nor the Enter checks run; a save after fill has to do its own checking.
    void fill(const QString& sys, const QString& dia, const QString& temp, const QString& rr, const QString& pr,
              const QString& o2)
    {
        page->txtBloodPressure[0]->setText(sys);
        page->txtBloodPressure[1]->setText(dia);
        page->txtTemperature->setText(temp);
        page->txtRespiratoryrate->setText(rr);
        page->txtPulserate->setText(pr);
        page->txtO2Sat->setText(o2);
    }

private slots:

    // The order matters: the database and settings come first, then the signed-in nurse and the
    // selected stay, and the page last, so that its constructor already finds them in place.
    void init()
    {
        chartfixture::freshStart();
        gSettings->LoadParameters();
        chartfixture::signInNurseWithColleague();
        QVERIFY(listpick::stay({.hospNum = QStringLiteral("000101"), .idNum = kIdNum, .lastName = QStringLiteral("DELA CRUZ"), .firstName = QStringLiteral("JUAN"), .middleName = QStringLiteral("SANTOS"), .roomId = QStringLiteral("301")}));
        // Without this switch the list leaves out the transaction numbers and hides Edit and
        // Delete, and rowOf would find nothing. It is set after LoadParameters so that it holds
        // whatever the loaded settings say.
        gAllowEditDeleteVitalSigns = true;
        page = std::make_unique<pgVitalSigns>(chartfixture::globalsChart());
    }

    void cleanup()
    {
        // cleanup also runs when a test has failed halfway, so a form left open there does not
        // reach the next test. The page goes first, through its owner, and the remaining forms
        // after it.
        page.reset();
        Forms::destroyAll();
    }

    // --- Enter checks --------------------------------------------------------

    void enterChecks_data()
    {
        // The systolic column gives the other half of the pressure and is filled for the diastolic
        // rows, which are compared with it. Title, buttons and answer count only when there is a
        // message.
        QTest::addColumn<VSBox>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("systolic");
        QTest::addColumn<QString>("message"); // "" for none
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("answer");
        QTest::addColumn<VSOutcome>("outcome");

        // Button set and icon are added into one number, the form in which the script compares
        // them. The column is declared int and Qt Test insists on the exact type, which is why
        // vbCritical is cast in the rows below.
        const int ask = vbYesNo + vbQuestion;
        const QString correct = QStringLiteral("Is this entry correct?");
        const QString temp = QStringLiteral("Temperature value is unusual, is this entry correct?");
        const QString rr = QStringLiteral("Respiratory rate value is unusual,is this entry correct?");
        const QString pr = QStringLiteral("Pulse rate  value is unusual, is this entry correct?");
        const QString o2 = QStringLiteral("Please enter valid Oxygen Saturation Value Range 0 - 100.");
        using O = VSOutcome;
        // The limit is inclusive: 300 passes without a question and 301 asks. The two 301 rows
        // differ only in the answer, Yes letting the value stand and No keeping the cursor in the
        // box.
        QTest::newRow("systolic 300") << VSBox::Systolic << "300"
                                      << ""
                                      << ""
                                      << "" << 0 << 0 << O::GoOn;
        QTest::newRow("systolic 301 yes") << VSBox::Systolic << "301"
                                          << "" << correct << kConfirmation << ask << vbYes << O::GoOn;
        QTest::newRow("systolic 301 no") << VSBox::Systolic << "301"
                                         << "" << correct << kConfirmation << ask << vbNo << O::Stay;
        // The text 12/ is no number, yet it gets the same question as a value out of range rather
        // than a refusal of its own.
        QTest::newRow("systolic 12/ asks") << VSBox::Systolic << "12/"
                                           << "" << correct << kConfirmation << ask << vbNo << O::Stay;
        // Equal halves are accepted: 80 over 80 passes in silence, and only from 81 over 80 does
        // the entry count as invalid.
        QTest::newRow("diastolic equal") << VSBox::Diastolic << "80"
                                         << "80"
                                         << ""
                                         << "" << 0 << 0 << O::GoOn;
        // This one cannot be confirmed: the message has a single OK button, and the outcome leads
        // back to the systolic box, the first of the pair, instead of staying in the diastolic
        // one.
        QTest::newRow("diastolic above systolic") << VSBox::Diastolic << "81"
                                                  << "80"
                                                  << "Invalid entry."
                                                  << "Warning"
                                                  << int(vbCritical) << vbOK << O::BackToSystolic;
        // Systolic is 400 so that 301 does not fall under the "Invalid entry." rule first and the
        // range question is reached. Unlike the other boxes, a No here leads back to systolic
        // instead of staying.
        QTest::newRow("diastolic 301 no") << VSBox::Diastolic << "301"
                                          << "400" << correct << kConfirmation << ask << vbNo
                                          << O::BackToSystolic;
        // Both ends of the temperature range are accepted, 28 here and 42 in the next row. A tenth
        // beyond either end, 27.9 or 42.1, raises the question.
        QTest::newRow("temperature 28") << VSBox::Temperature << "28"
                                        << ""
                                        << ""
                                        << "" << 0 << 0 << O::GoOn;
        QTest::newRow("temperature 42") << VSBox::Temperature << "42"
                                        << ""
                                        << ""
                                        << "" << 0 << 0 << O::GoOn;
        QTest::newRow("temperature 27.9 yes") << VSBox::Temperature << "27.9"
                                              << "" << temp << kNotification << ask << vbYes << O::GoOn;
        QTest::newRow("temperature 42.1 no") << VSBox::Temperature << "42.1"
                                             << "" << temp << kNotification << ask << vbNo << O::Stay;
        // Two decimal points pass the key filter one by one but do not make a number, so the check
        // has to ask here as it does for 42.1.
        QTest::newRow("temperature 37..5 asks") << VSBox::Temperature << "37..5"
                                                << "" << temp << kNotification << ask << vbNo << O::Stay;
        // Zero is a legitimate reading for this box and must not be taken for an empty or
        // unreadable one; 201 in the next row is asked about.
        QTest::newRow("respiratory 0") << VSBox::RespiratoryRate << "0"
                                       << ""
                                       << ""
                                       << "" << 0 << 0 << O::GoOn;
        QTest::newRow("respiratory 201") << VSBox::RespiratoryRate << "201"
                                         << "" << rr << kConfirmation << ask << vbNo << O::Stay;
        QTest::newRow("pulse 200") << VSBox::PulseRate << "200"
                                   << ""
                                   << ""
                                   << "" << 0 << 0 << O::GoOn;
        QTest::newRow("pulse 201") << VSBox::PulseRate << "201"
                                   << "" << pr << kConfirmation << ask << vbYes << O::GoOn;
        QTest::newRow("o2 100") << VSBox::OxygenSaturation << "100"
                                << ""
                                << ""
                                << "" << 0 << 0 << O::GoOn;
        // An empty saturation is accepted, because the reading is optional. The save checks also
        // let it through empty when incomplete entries are not allowed.
        QTest::newRow("o2 empty") << VSBox::OxygenSaturation << ""
                                  << ""
                                  << ""
                                  << "" << 0 << 0 << O::GoOn;
        // Saturation has a hard limit: there is no question to answer Yes to, and the outcome
        // Emptied tells the page to clear the box. enterInThePage follows that through to the
        // empty box.
        QTest::newRow("o2 101") << VSBox::OxygenSaturation << "101"
                                << "" << o2 << kNotification << int(vbCritical) << vbOK
                                << O::Emptied;
    }

    void enterChecks()
    {
        QFETCH(VSBox, box);
        QFETCH(QString, text);
        QFETCH(QString, systolic);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, buttons);
        QFETCH(int, answer);
        QFETCH(VSOutcome, outcome);
        // The expected message must be scripted before the check is called, since it opens and is
        // answered inside the call. verifyDone afterwards fails the row if a scripted message
        // never came.
        MessageScript ms;
        if (!message.isEmpty())
            ms.expect(message, title, buttons, answer);
        QCOMPARE(Check_VitalSignEntry(box, text, systolic), outcome);
        ms.verifyDone();
    }

    // Enter in the page's boxes: the filter keeps letters out, Enter is not
    // typed, and an accepted pulse rate enables Save.
    void enterInThePage()
    {
        page->show();
        // Save is switched off by hand so that its being enabled at the end can be put down to
        // Enter in the pulse box.
        page->cmdSaveVitalSign->setEnabled(false);
        // Of the eight keys only 3, 7, the point and 5 get through; the letter, the minus sign,
        // the comma and the slash are dropped, which leaves 37.5.
        QTest::keyClicks(page->txtTemperature, QStringLiteral("3a7-.,5/"));
        QCOMPARE(page->txtTemperature->text(), QStringLiteral("37.5"));
        // An out-of-range value must not count as accepted: Enter shows the refusal, the page
        // empties the box in answer to the Emptied outcome, and Save stays disabled.
        page->txtO2Sat->setText(QStringLiteral("101"));
        MessageScript ms;
        ms.expect(QStringLiteral("Please enter valid Oxygen Saturation Value Range 0 - 100."), vbOK);
        QTest::keyClick(page->txtO2Sat, Qt::Key_Return);
        QCOMPARE(page->txtO2Sat->text(), QString());
        QVERIFY(!page->cmdSaveVitalSign->isEnabled());
        // 80 is within range, so no message is scripted, and the text has to come through Enter
        // unchanged.
        page->txtPulserate->setText(QStringLiteral("80"));
        QTest::keyClick(page->txtPulserate, Qt::Key_Return);
        QCOMPARE(page->txtPulserate->text(), QStringLiteral("80"));
        QVERIFY(page->cmdSaveVitalSign->isEnabled());
        ms.verifyDone();
    }

    // A date or time typed into the tab's boxes that they cannot take is
    // refused under the title of the tab's other refusals, and the box keeps
    // its value.
    void typedTimeTakenRefused_data()
    {
        // The box column holds the object name by which findChild looks up the widget. The dates
        // are reckoned from Clock::today, so the rows stay one day outside the allowed span
        // whatever day the test runs.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a day before the admission") << "dtpVSDate" << Clock::today().addDays(-4).toString(QStringLiteral("MM/dd/yyyy"))
                                                    << "is earlier than";
        QTest::newRow("a day after today") << "dtpVSDate" << Clock::today().addDays(1).toString(QStringLiteral("MM/dd/yyyy"))
                                           << "is later than";
        QTest::newRow("no such time") << "dtpVSTime"
                                      << "2:75 PM"
                                      << "is not a time";
    }
    void typedTimeTakenRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        installWidgetConventions();
        // Admission is moved to the start of the day three days ago, which puts the row typed as
        // four days ago just outside. The stay is then selected again and the page refreshed,
        // because init picked it before this date was written.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = ? WHERE IdNum = ?"),
                     {Clock::today().addDays(-3).startOfDay(), kIdNum});
        QVERIFY(listpick::admission(QStringLiteral("000101"), kIdNum));
        page->Get_VitalSigns();
        page->show();
        page->activateWindow();
        // Keyboard focus takes effect only in an active window. Without the wait, setFocus and the
        // Tab that ends the typing might not reach the box.
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        auto* edit = page->findChild<QDateTimeEdit*>(box);
        QVERIFY(edit);
        // Kept for the comparison at the end, which shows that the refused text left no trace in
        // the box's value.
        const QDateTime before = edit->dateTime();
        edit->setFocus(Qt::TabFocusReason);
        MessageScript ms;
        // Only a fragment of the message is compared, together with the title, so the row does not
        // depend on the rest of the wording.
        ms.expectContaining(refusal, vbOK).withTitle(kNotification);
        ui::typeKeys(edit, typed);
        // Leaving the box is what ends the entry, so the refusal must have been shown and answered
        // by the time this call returns.
        QTest::keyClick(edit, Qt::Key_Tab);
        ms.verifyDone();
        QCOMPARE(edit->dateTime(), before);
    }

    // --- save checks ----------------------------------------------------------

    void saveChecks_data()
    {
        QTest::addColumn<QStringList>("boxes"); // systolic, diastolic, temperature, rr, pr, o2
        QTest::addColumn<int>("protocol");
        QTest::addColumn<bool>("allowIncomplete");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("answer");
        QTest::addColumn<VSBox>("focus");
        // This column also decides whether a row is meant to pass: saveChecks takes an empty
        // string as a refusal. An entry with nothing filled in still passes with "/", which is not
        // empty.
        QTest::addColumn<QString>("bp"); // when the checks pass
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("protocolText");

        const QString temp = QStringLiteral("Temperature value is unusual, is this entry correct?");
        // newRow returns a reference, and a plain auto return type would copy the row instead.
        // Handing out its address and dereferencing it at each use keeps the streamed values in
        // the real row.
        auto row = [](const char* name) { return &QTest::newRow(name); };
        *row("diastolic missing") << QStringList{"120", "", "37", "18", "", ""} << -1 << false
                                  << "Please enter blood pressure." << vbOK << VSBox::None << ""
                                  << ""
                                  << "";
        *row("temperature missing") << QStringList{"120", "80", "", "18", "", ""} << -1 << false
                                    << "Please enter body temperature." << vbOK << VSBox::Temperature << ""
                                    << ""
                                    << "";
        *row("respiratory missing") << QStringList{"120", "80", "37", "", "", ""} << -1 << false
                                    << "Please enter respiratory rate." << vbOK << VSBox::RespiratoryRate << ""
                                    << ""
                                    << "";
        *row("systolic 301") << QStringList{"301", "80", "37", "18", "", ""} << -1 << false
                             << "Please verify the Systolic. It must be equal or lesser than 300." << vbOK << VSBox::Systolic
                             << ""
                             << ""
                             << "";
        *row("systolic 300") << QStringList{"300", "80", "37", "18", "", ""} << 3 << false << "" << 0 << VSBox::None
                             << "300/80"
                             << "4"
                             << "Every 4 hours";
        *row("diastolic of blanks") << QStringList{"120", "  ", "37", "18", "", ""} << -1 << false
                                    << "Please verify the Diastolic. It must be equal or greater than 50." << vbOK
                                    << VSBox::Diastolic << ""
                                    << ""
                                    << "";
        *row("incomplete allowed, all empty") << QStringList{"", "", "", "", "", ""} << -1 << true << "" << 0 << VSBox::None
                                              << "/"
                                              << ""
                                              << "";
        *row("incomplete allowed, bp only") << QStringList{" 120", "80 ", "", "", "", ""} << -1 << true << "" << 0
                                            << VSBox::None << "120/80"
                                            << ""
                                            << "";
        // The Enter checks again, for values never confirmed with Enter.
        *row("o2 150 skipped Enter") << QStringList{"120", "80", "37", "18", "80", "150"} << -1 << false
                                     << "Please enter valid Oxygen Saturation Value Range 0 - 100." << vbOK
                                     << VSBox::OxygenSaturation << ""
                                     << ""
                                     << "";
        *row("temperature 45 no") << QStringList{"120", "80", "45", "18", "", ""} << -1 << false << temp << vbNo
                                  << VSBox::Temperature << ""
                                  << ""
                                  << "";
        *row("temperature 45 yes") << QStringList{"120", "80", "45", "18", "", ""} << 0 << false << temp << vbYes
                                   << VSBox::None << "120/80"
                                   << "1"
                                   << "Once Every Shift";
        *row("temperature 3/7") << QStringList{"120", "80", "3/7", "18", "", ""} << -1 << false << temp << vbNo
                                << VSBox::Temperature << ""
                                << ""
                                << "";
        *row("diastolic above systolic") << QStringList{"80", "90", "37", "18", "", ""} << -1 << false
                                         << "Invalid entry." << vbOK << VSBox::Systolic << ""
                                         << ""
                                         << "";
    }

    // Runs Check_VitalSignSave without a page, so the order of its rules shows: missing values,
    // limits, and the Enter checks for values never confirmed. A refused row must name the box to
    // return to, except for the missing diastolic, which names none.
    void saveChecks()
    {
        QFETCH(QStringList, boxes);
        QFETCH(int, protocol);
        QFETCH(bool, allowIncomplete);
        QFETCH(QString, message);
        QFETCH(int, answer);
        QFETCH(VSBox, focus);
        QFETCH(QString, bp);
        QFETCH(QString, code);
        QFETCH(QString, protocolText);
        // The check reads this switch from a global, not from an argument, so each row sets it
        // both ways and no row inherits it from the one before.
        gVSAllowINC = allowIncomplete;
        // The texts go in untrimmed. " 120" and "80 " come out as 120/80, while a diastolic of two
        // blanks is not treated as missing: it gets past "Please enter blood pressure." and is
        // stopped by the lower limit of 50.
        VSEntry e{boxes[0], boxes[1], boxes[2], boxes[3], boxes[4], boxes[5], protocol};
        MessageScript ms;
        if (!message.isEmpty())
            ms.expect(message, answer);
        // Starts empty on each row, so a row without a selection, protocol -1, has no earlier text
        // to fall back on and must give an empty protocol text.
        QString remembered;
        VSValues out;
        // Starts as a real box, not None, so rows that expect None prove that the check wrote the
        // value itself.
        VSBox where = VSBox::Systolic;
        const bool passed = Check_VitalSignSave(e, remembered, out, where);
        ms.verifyDone();
        QCOMPARE(passed, !bp.isEmpty());
        QCOMPARE(where, focus);
        // The collected values are compared only after a pass; what a refused check leaves in them
        // is not laid down here.
        if (passed) {
            QCOMPARE(out.bloodPressure, bp);
            QCOMPARE(out.protocolCode, code);
            QCOMPARE(out.protocolText, protocolText);
        }
    }

    // Without a selection a new entry takes the protocol text of the last
    // save that had one, but no code.
    void protocolRemembered()
    {
        QString remembered;
        VSValues out;
        VSBox focus;
        // The same remembered string goes through both calls by reference. Index 2 makes the first
        // call store "Every 2 hours" in it, and the second call, with -1, reads it back.
        QVERIFY(Check_VitalSignSave({"120", "80", "37", "18", "", "", 2}, remembered, out, focus));
        QVERIFY(Check_VitalSignSave({"120", "80", "37", "18", "", "", -1}, remembered, out, focus));
        QCOMPARE(out.protocolText, QStringLiteral("Every 2 hours"));
        // out is reused from the first call, which had filled in a code. An empty code here
        // therefore shows that the second call cleared it and did not merely leave it alone.
        QCOMPARE(out.protocolCode, QString());
    }

    // --- the page's writes ------------------------------------------------------

    // Typed box by box with Enter, as a nurse does, and saved with the button.
    void newEntryStoredWithProtocol()
    {
        page->show();
        page->Get_VitalSigns();
        // Systolic has to be typed before diastolic, because Enter in the diastolic box compares
        // the two: 80 is checked against the 120 already there.
        const std::pair<const char*, const char*> typed[] = {{"txtBloodPressure_0", "120"}, {"txtBloodPressure_1", "80"}, {"txtTemperature", "37.5"}, {"txtRespiratoryrate", "18"}, {"txtPulserate", "82"}, {"txtO2Sat", "98"}};
        for (const auto& [box, value] : typed) {
            ui::typeInto(page.get(), QString::fromLatin1(box), QString::fromLatin1(value));
            // Enter runs the check of that box. The six values are all within range, so no message
            // is scripted for this part.
            QTest::keyClick(ui::control(page.get(), QString::fromLatin1(box)), Qt::Key_Return);
        }
        // The list position and the stored code differ by one: index 3 is stored as code 4, "Every
        // 4 hours", just as index 0 gives code 1 in saveChecks_data.
        page->cmbProfile->setCurrentIndex(3);
        MessageScript ms;
        // The script follows the order on screen: a signature that names no one, the question
        // answered with Yes, then a second signature by NURSE01. The single row found afterwards
        // shows that the repeated signature does not store the entry twice.
        signAs(ms, QString());
        ms.expect(kRetry, kConfirmation, vbYesNo, vbYes);
        signAs(ms, QStringLiteral("NURSE01"));
        ui::press(page.get(), QStringLiteral("cmdSaveVitalSign"));
        ms.verifyDone();

        const RecordSet rs = db().open(QStringLiteral("SELECT * FROM STATION..TBNURSEVITALSIGNS"));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.Fields("BP").toString(), QStringLiteral("120/80"));
        QCOMPARE(rs.Fields("TEMPERATURE").toString(), QStringLiteral("37.5"));
        QCOMPARE(rs.Fields("PULSERATE").toString(), QStringLiteral("82"));
        QCOMPARE(rs.Fields("RESPRATE").toString(), QStringLiteral("18"));
        QCOMPARE(rs.Fields("O2Sat").toString(), QStringLiteral("98"));
        QCOMPARE(rs.Fields("NInitial").toString(), QStringLiteral("NURSE01"));
        QCOMPARE(rs.Fields("Protocol").toString(), QStringLiteral("Every 4 hours"));
        QCOMPARE(rs.Fields("ProcItemID").toString(), QStringLiteral("4"));
        QCOMPARE(rs.Fields("Remarks").toString(), QStringLiteral("DONE"));
        // Saving writes to a second table as well, where the monitor finds the protocol by
        // admission and code. failedSecondStatementLeavesNoEntry covers the case where that second
        // step fails.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseVitalSignsMonitor WHERE IdNum = ? AND ProcItemID = '4'"),
                         {kIdNum}),
                 1);
        // The list shows it, the boxes are empty again.
        const int r = rowOf(rs.Fields("TransNum").toLongLong());
        // Being the only entry, it stands directly under the heading row. Its number is visible to
        // rowOf because init turned the edit switch on.
        QCOMPARE(r, 1);
        QCOMPARE(page->mshflexProcessed3->TextMatrix(r, 2), QStringLiteral("120/80"));
        // The table stores the user ID NURSE01, but the list shows the nurse's name, so loading
        // the list has to look the name up.
        QCOMPARE(page->mshflexProcessed3->TextMatrix(r, 7), QStringLiteral("SANTOS, MARIA"));
        QCOMPARE(page->mshflexProcessed3->Rows(), 3); // header, the entry, one empty row
        QCOMPARE(page->txtBloodPressure[0]->text(), QString());
        // The time taken and the nurse's name show whole; the transaction
        // number and the unlabelled columns do not show.
        FlexGrid* g = page->mshflexProcessed3;
        // Each text is measured in the grid's own font and must fit the column width; on a failure
        // the text that was cut off is printed.
        for (int c : {1, 7})
            QVERIFY2(g->columnWidth(c) >= g->fontMetrics().horizontalAdvance(g->TextMatrix(r, c)),
                     qPrintable(g->TextMatrix(r, c)));
        for (int c : {0, 8, 9, 10, 11, 13})
            QVERIFY2(g->isColumnHidden(c), qPrintable(QString::number(c)));
        // A value box is as wide as a few characters, not the window.
        QVERIFY(page->txtTemperature->width() < 5 * page->txtTemperature->fontMetrics().horizontalAdvance(QLatin1Char('M')) + 40);
    }

    void refusedRevalidationWritesNothing()
    {
        page->Get_VitalSigns();
        // Pulse and saturation are left empty on purpose: a save demands pressure, temperature and
        // respiratory rate but not these two, so the test gets as far as the signature.
        fill(QStringLiteral("120"), QStringLiteral("80"), QStringLiteral("37"), QStringLiteral("18"), QString(), QString());
        MessageScript ms;
        signAs(ms, QString());
        // No ends the attempt without asking for another signature; a further dialog would not be
        // in the script.
        ms.expect(kRetry, vbNo);
        page->cmdSaveVitalSign_Click();
        ms.verifyDone();
        // The readings stay in the boxes, so the nurse can press Save again without retyping them.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM STATION..TBNURSEVITALSIGNS")), 0);
        QCOMPARE(page->txtBloodPressure[0]->text(), QStringLiteral("120"));
    }

    // The entry and the monitoring marker are one transaction.
    void failedSecondStatementLeavesNoEntry()
    {
        // Makes the procedure that sets the monitoring marker fail with this text. The entry
        // itself has nothing wrong with it, so the failure comes from the marker step.
        chartfixture::FailingProcedure marker(QStringLiteral("STATION..sp_Update_MarkerForMonitor"),
                                              QStringLiteral("The monitor is offline."));
        page->Get_VitalSigns();
        fill(QStringLiteral("120"), QStringLiteral("80"), QStringLiteral("37"), QStringLiteral("18"), QString(), QString());
        MessageScript ms;
        signAs(ms, QStringLiteral("NURSE01"));
        // The page shows the database's own error text, adds a blank line and the request to
        // notify IT, and uses its usual notification title.
        ms.expect(QStringLiteral("The monitor is offline.\r\n\r\nPlease notify your IT department."), kNotification,
                  vbInformation, vbOK);
        page->cmdSaveVitalSign_Click();
        // Put back before the checks below, because a failing check leaves the test at once.
        marker.restore();
        ms.verifyDone();
        // An insert that had been kept would show up as 1 here. Zero means it was undone together
        // with the failed marker.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM STATION..TBNURSEVITALSIGNS")), 0);
        QCOMPARE(page->txtBloodPressure[0]->text(), QStringLiteral("120")); // kept for another try
    }

    // The procedure judges what reaches it, whoever calls it: words and
    // impossible readings are refused and nothing is stored; a complete
    // set and an incomplete one are kept.
    void procedureJudgesReadings_data()
    {
        // Each refused row differs from the "usual" one in a single reading, so the refusal can
        // come only from that reading. The refusal text must also quote the offending value,
        // except for the pressure without a slash, where it names the missing form.
        QTest::addColumn<QString>("bp");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("pulse");
        QTest::addColumn<QString>("oxygen");
        QTest::addColumn<QString>("refusal"); // "" when stored
        QTest::newRow("usual") << "120/80"
                               << "36.8"
                               << "72"
                               << "98"
                               << "";
        // A bare slash is what the save check produces when the pressure boxes are empty and
        // incomplete entries are allowed, so the procedure has to accept it along with the empty
        // readings.
        QTest::newRow("incomplete") << "/"
                                    << ""
                                    << ""
                                    << ""
                                    << "";
        QTest::newRow("words for pressure") << "abc/def"
                                            << "36.8"
                                            << "72"
                                            << "98"
                                            << "systolic pressure 'abc'";
        QTest::newRow("no slash") << "12080"
                                  << "36.8"
                                  << "72"
                                  << "98"
                                  << "not written systolic/diastolic";
        QTest::newRow("words for temperature") << "120/80"
                                               << "fast"
                                               << "72"
                                               << "98"
                                               << "temperature 'fast'";
        QTest::newRow("impossible temperature") << "120/80"
                                                << "370"
                                                << "72"
                                                << "98"
                                                << "temperature '370'";
        QTest::newRow("negative pulse") << "120/80"
                                        << "36.8"
                                        << "-5"
                                        << "98"
                                        << "pulse rate '-5'";
        QTest::newRow("saturation over 100") << "120/80"
                                             << "36.8"
                                             << "72"
                                             << "101"
                                             << "oxygen saturation '101'";
    }
    void procedureJudgesReadings()
    {
        QFETCH(QString, bp);
        QFETCH(QString, temperature);
        QFETCH(QString, pulse);
        QFETCH(QString, oxygen);
        QFETCH(QString, refusal);
        QString failure;
        // The refusal arrives as a DbError. It is caught and its text kept, so that one set of
        // checks serves both the stored and the refused rows.
        try {
            // Calling the procedure directly passes by the page and its checks. The arguments are
            // positional: pulse comes before the respiratory rate, which is fixed at 18, and the
            // signing user stands between that and the saturation.
            db().call(QStringLiteral("STATION..Nurse_UpdateVitalSigns"),
                      {kIdNum, QDateTime(Clock::today(), QTime(9, 0)), bp, temperature, pulse, QStringLiteral("18"),
                       QStringLiteral("NURSE01"), oxygen, QString(), QString(), QString(), QString()});
        } catch (const DbError& e) {
            failure = e.Description();
        }
        if (refusal.isEmpty())
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        else
            QVERIFY2(failure.contains(refusal), qPrintable(failure));
        // The message alone is not enough: a refused reading must leave the table empty, and an
        // accepted one must add exactly one row.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM STATION..TBNURSEVITALSIGNS")), refusal.isEmpty() ? 1 : 0);
    }

    // Edit under the author rule: "Edit" checks the logged-in user, the save
    // the user who signs it.
    void editUnderAuthorRule_data()
    {
        QTest::addColumn<bool>("authorOnly");
        QTest::addColumn<QString>("loggedIn");
        QTest::addColumn<QString>("signer"); // "" when Edit is refused
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("updated");
        // Edit, save and delete refuse with this same sentence. The name in it is that of the
        // entry's author, NURSE01, not of the user being refused.
        const QString refusal = QStringLiteral("Sorry, only Mr./Ms. SANTOS, MARIA may delete this patient's vital signs.");
        QTest::newRow("author") << true << "NURSE01"
                                << "NURSE01"
                                << "" << true;
        QTest::newRow("other user at Edit") << true << "NURSE02"
                                            << "" << refusal << false;
        QTest::newRow("other user signs the save") << true << "NURSE01"
                                                   << "NURSE02" << refusal << false;
        QTest::newRow("rule off") << false << "NURSE02"
                                  << "NURSE02"
                                  << "" << true;
    }

    void editUnderAuthorRule()
    {
        QFETCH(bool, authorOnly);
        QFETCH(QString, loggedIn);
        QFETCH(QString, signer);
        QFETCH(QString, refusal);
        QFETCH(bool, updated);
        gEditVSByAuthor = authorOnly;
        // The user changes after the page has been built, so Edit has to look up who is logged in
        // at the moment it is pressed.
        rightsfixture::signIn(loggedIn);
        const qlonglong id = addEntry(QDateTime(QDate(2026, 3, 14), QTime(8, 30)), QStringLiteral("120/80"),
                                      QStringLiteral("NURSE01"), QStringLiteral("2"), QStringLiteral("Every Hour"));
        page->Get_VitalSigns();
        page->mshflexProcessed3->setRow(rowOf(id));

        MessageScript ms;
        // An empty signer means Edit itself refuses. No transaction number may then be held as
        // being edited, and the test ends here because there is nothing to save.
        if (signer.isEmpty()) {
            ms.expect(refusal, kNotification, vbInformation, vbOK);
            page->cmdEditVitalSigns_Click();
            ms.verifyDone();
            QVERIFY(page->editedTransNum().isEmpty());
            return;
        }
        page->cmdEditVitalSigns_Click();
        QCOMPARE(page->editedTransNum(), QString::number(id));
        // The page is never shown in this test, so isVisible would be false for any button.
        // isVisibleTo tells whether the button would appear if the page were shown.
        QVERIFY(page->cmdCancelEditVitalSigns->isVisibleTo(page.get()));
        QCOMPARE(page->txtBloodPressure[0]->text(), QStringLiteral("120"));
        QCOMPARE(page->txtBloodPressure[1]->text(), QStringLiteral("80"));
        QCOMPARE(page->dtpVSDate->date(), QDate(2026, 3, 14));
        // Only the systolic changes. The other readings must come back from the loaded entry,
        // which the audit text below confirms value by value.
        page->txtBloodPressure[0]->setText(QStringLiteral("130"));
        // The signature comes first and the author rule is applied to the user it names, so with
        // NURSE02 signing, the refusal follows the signature although NURSE01 opened the edit.
        signAs(ms, signer);
        if (!refusal.isEmpty())
            ms.expect(refusal, kNotification, vbInformation, vbOK);
        page->cmdSaveVitalSign_Click();
        ms.verifyDone();

        const RecordSet rs = db().open(QStringLiteral("SELECT BP, NInitial, ProcItemID FROM STATION..TBNURSEVITALSIGNS"));
        QCOMPARE(rs.Fields("BP").toString(), updated ? QStringLiteral("130/80") : QStringLiteral("120/80"));
        // A successful edit records the signer as the entry's nurse. With the rule off, NURSE02
        // thereby replaces NURSE01; after a refusal the old nurse and the old pressure remain.
        QCOMPARE(rs.Fields("NInitial").toString(), updated ? signer : QStringLiteral("NURSE01"));
        QCOMPARE(rs.Fields("ProcItemID").toString(), QStringLiteral("2"));
        const RecordSet log = db().open(QStringLiteral("SELECT Remarks, UserID, StationID FROM STATION..tbStationLogs"));
        QCOMPARE(log.RecordCount(), updated ? 1 : 0);
        if (updated) {
            // The audit text lists number, time, pressure, temperature, pulse, respiration,
            // saturation, protocol and code, separated by semicolons. It holds the new pressure,
            // 130/80, and pulse 80 stands before respiration 18.
            QCOMPARE(log.Fields("Remarks").toString(),
                     QStringLiteral("UPDATE VITAL SIGNS: %1;03/14/2026 08:30:00 AM;130/80;36.5;80;18;98;Every Hour;2").arg(id));
            QCOMPARE(log.Fields("UserID").toString(), signer);
            QCOMPARE(log.Fields("StationID").toString(), QStringLiteral("OR"));
            QVERIFY(page->editedTransNum().isEmpty()); // back to new entries
        }
    }

    // An edit keeps the entry's own protocol, whatever the list showed
    // before, unless the nurse picks another.
    void editKeepsItsOwnProtocol_data()
    {
        // The code is what the table stores and shownIndex where the list must stand after Edit:
        // code 5 is at index 4, and an entry without a protocol must show no selection, -1.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("shownIndex");
        QTest::newRow("every 15 minutes") << "5"
                                          << "Every 15 minutes" << 4;
        QTest::newRow("no protocol") << ""
                                     << "" << -1;
    }

    void editKeepsItsOwnProtocol()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(int, shownIndex);
        const qlonglong id = addEntry(QDateTime(QDate(2026, 3, 14), QTime(8, 30)), QStringLiteral("120/80"),
                                      QStringLiteral("NURSE01"), code, text);
        page->Get_VitalSigns();
        // Index 1 belongs to code 2, which neither row uses. If Edit left the selection alone, the
        // save would write that code into the entry and the comparison at the end would fail.
        page->cmbProfile->setCurrentIndex(1); // left from an earlier new entry
        page->mshflexProcessed3->setRow(rowOf(id));
        page->cmdEditVitalSigns_Click();
        QCOMPARE(page->cmbProfile->currentIndex(), shownIndex);
        MessageScript ms;
        signAs(ms, QStringLiteral("NURSE01"));
        // Saved without touching the list, so the stored protocol has to be the one Edit loaded,
        // including an empty one that must stay empty.
        page->cmdSaveVitalSign_Click();
        ms.verifyDone();
        const RecordSet rs = db().open(QStringLiteral("SELECT Protocol, ProcItemID FROM STATION..TBNURSEVITALSIGNS"));
        QCOMPARE(rs.Fields("ProcItemID").toString(), code);
        QCOMPARE(rs.Fields("Protocol").toString(), text);
    }

    void editSplitsBloodPressure_data()
    {
        QTest::addColumn<QString>("bp");
        QTest::addColumn<QString>("systolic");
        QTest::addColumn<QString>("diastolic");
        QTest::newRow("120/80") << "120/80"
                                << "120"
                                << "80";
        // Without a slash there is nothing to split: the whole text goes into the diastolic box
        // and the systolic box stays empty, so 120 appears on the right.
        QTest::newRow("no slash") << "120"
                                  << ""
                                  << "120";
    }

    void editSplitsBloodPressure()
    {
        QFETCH(QString, bp);
        QFETCH(QString, systolic);
        QFETCH(QString, diastolic);
        const qlonglong id = addEntry(QDateTime(QDate(2026, 3, 14), QTime(8, 30)), bp, QStringLiteral("NURSE01"));
        page->Get_VitalSigns();
        page->mshflexProcessed3->setRow(rowOf(id));
        page->cmdEditVitalSigns_Click();
        QCOMPARE(page->txtBloodPressure[0]->text(), systolic);
        QCOMPARE(page->txtBloodPressure[1]->text(), diastolic);
    }

    void deleteUnderAuthorRule_data()
    {
        QTest::addColumn<QString>("signer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("author") << "NURSE01" << true;
        QTest::newRow("other user") << "NURSE02" << false;
    }

    void deleteUnderAuthorRule()
    {
        QFETCH(QString, signer);
        QFETCH(bool, deleted);
        gEditVSByAuthor = true;
        // A second entry of the same patient and nurse. It must survive, which shows that the
        // delete goes by transaction number and not by admission or author.
        const qlonglong keep = addEntry(QDateTime(QDate(2026, 3, 14), QTime(6, 0)), QStringLiteral("110/70"), QStringLiteral("NURSE01"));
        const qlonglong id = addEntry(QDateTime(QDate(2026, 3, 14), QTime(8, 30)), QStringLiteral("120/80"),
                                      QStringLiteral("NURSE01"), QStringLiteral("2"), QStringLiteral("Every Hour"));
        page->Get_VitalSigns();
        page->mshflexProcessed3->setRow(rowOf(id));
        MessageScript ms;
        // The question repeats the entry so the nurse can see which one will go. Its date is
        // written without leading zeros, 3/14/2026 8:30:00 AM, unlike the audit text of an edit,
        // and respiration comes before pulse.
        ms.expect(QStringLiteral("Are you sure to delete this patient's vital signs? Click Yes to  permanently delete this record."
                                 "\r\n\r\nDetails of the vital signs you are about to delete: \r\n\r\n"
                                 "Date/Time Entered: 3/14/2026 8:30:00 AM\r\nBlood Pressure: 120/80\r\nTemperature: 36.5\r\n"
                                 "Respiratory Rate: 18\r\nPulse Rate: 80\r\nOxygen Saturation: 98\r\n"
                                 "Monitoring Protocol: Every Hour\r\n"),
                  kConfirmation, vbYesNo, vbYes);
        signAs(ms, signer);
        // The rule is judged on the user who signs, after the Yes and the signature. NURSE02 can
        // therefore get through both dialogs and is refused only then.
        if (!deleted)
            ms.expect(QStringLiteral("Sorry, only Mr./Ms. SANTOS, MARIA may delete this patient's vital signs."), vbOK);
        page->cmdDeleteVitalSign_Click();
        ms.verifyDone();

        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM STATION..TBNURSEVITALSIGNS WHERE TransNum = ?"), {id}), deleted ? 0 : 1);
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM STATION..TBNURSEVITALSIGNS WHERE TransNum = ?"), {keep}), 1);
        const RecordSet log = db().open(QStringLiteral("SELECT Remarks, UserID FROM STATION..tbStationLogs"));
        // A refused delete leaves no audit row, and a completed one leaves exactly one, under the
        // ID of the user who signed.
        QCOMPARE(log.RecordCount(), deleted ? 1 : 0);
        if (deleted) {
            QCOMPARE(log.Fields("Remarks").toString(), QStringLiteral("DELETE VITAL SIGNS: %1").arg(id));
            QCOMPARE(log.Fields("UserID").toString(), signer);
            QCOMPARE(rowOf(id), -1);
        }
    }

    // The list: oldest first, one empty row at the end; without the switch
    // the numbers stay hidden and so do Edit and Delete.
    void listInOrder()
    {
        // Switched off after the page was built, so it has to take effect when Get_VitalSigns
        // loads the list.
        gAllowEditDeleteVitalSigns = false;
        // The later entry is inserted first. Listing the 14th before the 15th therefore has to
        // come from sorting by time, not from the order of insertion.
        addEntry(QDateTime(QDate(2026, 3, 15), QTime(8, 0)), QStringLiteral("130/85"), QStringLiteral("NURSE02"));
        addEntry(QDateTime(QDate(2026, 3, 14), QTime(20, 0)), QStringLiteral("120/80"), QStringLiteral("NURSE01"));
        // An entry of another admission, timed earlier than both. If the list did not filter by
        // admission it would take row 1, and the row count would be 5.
        db().execute(QStringLiteral("INSERT INTO STATION..TBNURSEVITALSIGNS (IDNUM, TRANSDATE, BP) VALUES ('999999', ?, '1/1')"),
                     {QDateTime(QDate(2026, 3, 14), QTime(9, 0))});
        page->Get_VitalSigns();
        FlexGrid* g = page->mshflexProcessed3;
        // Heading, two entries and the empty last row.
        QCOMPARE(g->Rows(), 4);
        QCOMPARE(g->TextMatrix(0, 1), QStringLiteral("Date / Time         "));
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("120/80"));
        QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("130/85"));
        QCOMPARE(g->TextMatrix(2, 7), QStringLiteral("RAMOS, JOSEFINA"));
        QCOMPARE(g->TextMatrix(3, 1), QString());
        QCOMPARE(g->TextMatrix(1, 13), QString());
        QVERIFY(!page->cmdEditVitalSigns->isVisibleTo(page.get()));
        QVERIFY(!page->cmdDeleteVitalSign->isVisibleTo(page.get()));
    }

    // The demo hospital's entries load and list.
    void demoRows()
    {
        testdb::reset(); // the demo hospital brings its own nurses
        hospitaldb::loadDemoData(testdb::owner());
        // Starting from an admission found in the vital signs table guarantees that there is at
        // least one entry to list, without tying the test to a particular demo patient.
        const QString idNum = db().scalar(QStringLiteral("SELECT MIN(IDNUM) FROM STATION..TBNURSEVITALSIGNS")).toString();
        // The hospital number is looked up from the admission because selecting a stay needs both.
        QVERIFY(listpick::admission(db().scalar(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {idNum}).toString(),
                                    idNum));
        QVERIFY(!gIdNum.isEmpty());
        page->Get_VitalSigns();
        // At least the heading, one entry and the empty last row; the exact number is left open
        // because it depends on the demo data.
        QVERIFY(page->mshflexProcessed3->Rows() >= 3);
        // A name in column 7 means that the nurse recorded on the demo entry was found among the
        // demo hospital's own nurses.
        QVERIFY(!page->mshflexProcessed3->TextMatrix(1, 7).isEmpty());
        QVERIFY(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseNotes WHERE IdNum = ?"), {gIdNum}).toInt() > 0);
    }

    // The printed report: the patient's particulars and the entries.
    void report()
    {
        // Set after init has loaded the settings, so the heading printed on the report is known
        // whatever the settings contain.
        gHospitalName = QStringLiteral("ST. BRIGID GENERAL HOSPITAL");
        gHospitalAddress = QStringLiteral("12 MABINI ST., MALOLOS");
        // Again the later entry goes in first, so the order checked at the end has to come from
        // the report's own sorting. Code and text form a matching pair, 3 for "Every 2 hours".
        addEntry(QDateTime(QDate(2026, 3, 15), QTime(8, 0)), QStringLiteral("130/85"), QStringLiteral("NURSE02"),
                 QStringLiteral("3"), QStringLiteral("Every 2 hours"));
        addEntry(QDateTime(QDate(2026, 3, 14), QTime(20, 0)), QStringLiteral("120/80"), QStringLiteral("NURSE01"));
        page->cmdPrintVitalSigns_Click();
        // Printing leaves its result in this global; without the check, a report that was never
        // made would crash the next line instead of failing the test.
        QVERIFY(gReport);
        const QString text = gReport->toText();
        // The parts are looked for one at a time, so the layout between them may change. On a
        // failure the whole report text is printed.
        for (const char* part : {"ST. BRIGID GENERAL HOSPITAL", "VITAL SIGNS", "Patient: DELA CRUZ, JUAN SANTOS",
                                 "Hospital No.: 000101", "Adm. No.: 240301", "Room: 301", "03/15/2026 08:00 AM",
                                 "Every 2 hours", "RAMOS, JOSEFINA", "Entries: 2"})
            QVERIFY2(text.contains(QString::fromLatin1(part)), qPrintable(text));
        // The entry of the 14th must be printed above that of the 15th, oldest first as in the
        // list on the page.
        QVERIFY(text.indexOf(QStringLiteral("120/80")) < text.indexOf(QStringLiteral("130/85")));
        Forms::destroyAll();
    }
};

// Supplies main with an application object that can show widgets, which the page needs. The class
// is declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestVitalSigns)
#include "test_vitalsigns.moc"
