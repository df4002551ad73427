// The nursing records of the Close / Save / Print / Delete cycle (the
// pre-operative checklist, the pre-anesthetic evaluation, the surgical
// safety checklist and the labor room form), driven through their windows:
// typed entries and picked options are saved after the re-validation,
// reload unchanged, print from the stored row, and delete with an audit row.
#include "nursing_fixture.h"

#include "nursingdocs/frmLRForm.h"
#include "nursingdocs/frmNursePreopChecklist.h"
#include "nursingdocs/frmPreAnesthetic.h"
#include "nursingdocs/frmSSC.h"
#include "support/listpick.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTimeEdit>

using namespace nursingfixture;

namespace {

// A multi-value list of `count` values, `set` giving the values that are not `fill`.
QString list(int count, const QString& fill, const QMap<int, QString>& set = {})
{
    // Positions count from 0 and one missing from the map gets the fill value. With four places,
    // an empty fill and "7AM" at 3 the result is ":;:;:;:;7AM", so empty places keep their
    // separators.
    QString out;
    for (int i = 0; i < count; ++i)
        out += QStringLiteral(":;") + set.value(i, fill);
    return out;
}

// Expected wording and table of one record window. The refused question is only the second half of
// the message, and refusedRevalidation puts the common first line in front of it.
struct Kind {
    QString table;
    QString saved;
    QString savedTitle;
    QString refusedQuestion;
    QString deleteQuestion;
    QString deleted;
    QString audit;
    QString caption;
};

// Built once and shared by the tests. Texts and titles are matched as they are spelled here, and
// the windows do not agree among themselves on either, so each has its full set.
const QMap<QString, Kind>& kinds()
{
    static const QMap<QString, Kind> k{
        {QStringLiteral("preop"),
         {QStringLiteral("STATION..tbNursePreOp"), QStringLiteral("Nurse Pre-Operative Checklist successfully saved."),
          QStringLiteral("Notification"), QStringLiteral("Do you want to save Nurse Pre-Operative Checklist?"),
          QStringLiteral("Are you sure you want to delete Nurse's Pre-Operative Checklist record for this patient?"),
          QStringLiteral("Nurse's Pre-Operative Checklist record deleted."), QStringLiteral("DELETE NURSE PRE-OP"),
          QStringLiteral("Physician's Order Sheet")}},
        {QStringLiteral("preanes"),
         {QStringLiteral("STATION..tbNursePreAnesthetic"), QStringLiteral("Pre-Anesthetic evaluation successfully saved."),
          QStringLiteral("Notificatioin"), QStringLiteral("Do you want to save Pre-Anesthetic evaluation record?"),
          QStringLiteral("Are you sure you want to delete Preanesthetic Evaluation record for this patient?"),
          QStringLiteral("Pre-Anesthetic evaluation record successfully deleted."),
          QStringLiteral("Deleted Preanesthetic Evaluation"), QStringLiteral("Pre-Anesthetic Evaluation")}},
        {QStringLiteral("ssc"),
         {QStringLiteral("STATION..tbORSSC"), QStringLiteral("Surgical safety checklist successfully saved."),
          QStringLiteral("Notificatioin"), QStringLiteral("Do you want to save Surgical safety checklist record?"),
          QStringLiteral("Are you sure you want to delete Surgical safety checklist record for this patient?"),
          QStringLiteral("Surgical safety checklist record successfully deleted."),
          QStringLiteral("Deleted Surgical Safety Checklist"), QStringLiteral("Surgical Safety Checklist")}},
        {QStringLiteral("lr"),
         {QStringLiteral("STATION..tbLRForm"), QStringLiteral("Labor Room Form successfully saved."),
          QStringLiteral("Notificatioin"), QStringLiteral("Do you want to save Labor Room Form record?"),
          QStringLiteral("Are you sure you want to delete Labor Room Form record?"),
          QStringLiteral("Labor Room Form record successfully deleted."), QStringLiteral("Deleted Labor Room Form"),
          QStringLiteral("Labor Room Form")}},
    };
    return k;
}

// Opens the window for the admission as the main window's command does.
Form& open(const QString& kind, const QString& idNum = kAdmission)
{
    // The pick list gets the fixture's admission whatever idNum is passed. A test that opens a
    // window without a number therefore leaves only the window's own field empty.
    listpick::admission(kHospNum, kAdmission);
    if (kind == QLatin1String("preop")) {
        auto& w = form<frmNursePreopChecklist>();
        w.IdNum = idNum;
        w.PName = kName;
        w.Room = QStringLiteral("301");
        w.Load();
        showLoaded(w);
        return w;
    }
    if (kind == QLatin1String("preanes")) {
        auto& w = form<frmPreAnesthetic>();
        w.PName = kName;
        w.Room = QStringLiteral("301");
        w.IdNum = idNum;
        w.Sex = QStringLiteral("F");
        w.HospNo = kHospNum;
        w.Load();
        showLoaded(w);
        return w;
    }
    if (kind == QLatin1String("ssc")) {
        auto& w = form<frmSSC>();
        // A dummy name on purpose: the test expects kName in txtPx_0, so the checklist must find
        // the patient's name by the numbers and not take it from this field.
        w.PName = QStringLiteral("(not shown)");
        w.IdNum = idNum;
        w.HospNo = kHospNum;
        w.Load();
        showLoaded(w);
        return w;
    }
    // Whatever key is left opens the labor room form. It is given the physician and the room as
    // well, which its boxes txtPhysician and txtWard have to show.
    auto& w = form<frmLRForm>();
    w.PName = kName;
    w.IdNum = idNum;
    w.HospNo = kHospNum;
    w.Physician = QStringLiteral("SANTOS, ANA");
    w.Room = QStringLiteral("301");
    w.Load();
    showLoaded(w);
    return w;
}

// "name=value" pairs.
QList<QPair<QString, QString>> pairs(const QStringList& items)
{
    // The cut is made at the first equals sign, so the stored lists and any later equals sign stay
    // whole in the value.
    QList<QPair<QString, QString>> out;
    for (const QString& i : items)
        out.append({i.section(QLatin1Char('='), 0, 0), i.section(QLatin1Char('='), 1)});
    return out;
}

} // namespace

// The four windows share one set of button names: Command1_0 closes, _1 saves, _2 prints and _3
// deletes. That lets the same test code drive them all, with the differences kept in kinds() and
// in the data rows.
class TestRecordForms : public QObject {
    Q_OBJECT

    clsCodeSearch m_search;

private slots:
    // Runs before each data row, so a row finds no record left by an earlier one and the counts
    // below can be exact.
    void init() { freshStart(m_search); }
    // Also runs after a failed check, when a window may still be open with typed entries.
    void cleanup() { Forms::destroyAll(); }

    void saveReloadPrintDelete_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("typed"); // box=text
        QTest::addColumn<QStringList>("clicked"); // options and check boxes
        QTest::addColumn<QStringList>("shown"); // after reopening: box=text, or button=checked/unchecked
        QTest::addColumn<QStringList>("stored"); // column=value
        QTest::addColumn<QStringList>("printed"); // lines of the printout

        // Two options belong to each question, YES first: option 0 answers question 1 with YES and
        // option 3 answers question 2 with NO. Options 4 and 5 stay clear, so question 3 is
        // unanswered and stored as N twice. Remarks have a numbering of their own: remark 11 is
        // printed with item 8.
        QTest::newRow("pre-operative checklist")
            << "preop"
            << QStringList{"txtPx_1=reyes", "txtPx_4=8:00 am", "txtRemarks_1=by husband", "txtRemarks_11=cbc done",
                           "txtMeds_0=cefazolin", "txtDose_0=1 g", "txtTime_3=7am", "txtSigns_4=mgr cruz", "txtSpiritual=prayed"}
            << QStringList{"optYesNo_0", "optYesNo_3"}
            << QStringList{"txtPx_0=" + kName, "txtPx_3=301", "txtPx_1=REYES", "txtPx_4=8:00 AM", "txtRemarks_1=BY HUSBAND",
                           "txtRemarks_11=CBC DONE", "txtMeds_0=CEFAZOLIN", "txtTime_3=7AM", "txtSigns_4=MGR CRUZ",
                           "optYesNo_0=checked", "optYesNo_1=unchecked", "optYesNo_2=unchecked", "optYesNo_3=checked",
                           "optYesNo_4=unchecked", "optYesNo_5=unchecked"}
            << QStringList{"Surgeon=REYES", "TimeSched=8:00 AM", "YesNo=" + list(40, "N", {{0, "Y"}, {3, "Y"}}),
                           "Remarks=" + list(22, "", {{1, "BY HUSBAND"}, {11, "CBC DONE"}}), "Medicine=" + list(4, "", {{0, "CEFAZOLIN"}}),
                           "Dose=" + list(4, "", {{0, "1 G"}}), "Time=" + list(4, "", {{3, "7AM"}}),
                           "Signs=" + list(5, "", {{4, "MGR CRUZ"}}), "Spiritual=PRAYED", "UserID=NURSE01"}
            << QStringList{"Patient: " + kName + " | Room/Bed No.: 301 | Adm. No.: A1", "Surgeon: REYES | Anesthesiologist:",
                           "1. Consent for Operation Signed | YES", "2. Operative Area Prepared | NO",
                           "3. Cleaning Edema Done by", "8. Laboratory Reports | CBC DONE", "1. CEFAZOLIN | 1 G",
                           "Unit Manager: MGR CRUZ"};

        // Here the pair runs the other way round, NO first: option 1 prints YES for the first item
        // and option 66 prints NO for the last. The small boxes are numbered from 1 but stored
        // from 0, so txtSmall_8 is value 7. Operation, diagnosis and remarks are upper-cased,
        // while the other boxes keep their case.
        QTest::newRow("pre-anesthetic evaluation")
            << "preanes"
            << QStringList{"txtPx_1=Dr. Lim", "txtPx_5=march 3", "txtOperation=appendectomy", "txtPreOperative=acute appendicitis",
                           "txtRemarks_0=on losartan", "txtRemarks_33=two flights", "txtSmall_1=10", "txtSmall_8=20 m"}
            << QStringList{"optYesNo_1", "optYesNo_66"}
            << QStringList{"txtPx_1=Dr. Lim", "txtPx_5=march 3", "txtOperation=APPENDECTOMY", "txtRemarks_0=ON LOSARTAN",
                           "txtRemarks_33=TWO FLIGHTS", "txtSmall_1=10", "txtSmall_8=20 m", "optYesNo_0=unchecked",
                           "optYesNo_1=checked", "optYesNo_66=checked", "optYesNo_67=unchecked"}
            << QStringList{"Surgeon=Dr. Lim", "PreOperative=ACUTE APPENDICITIS", "YesNo=" + list(68, "N", {{1, "Y"}, {66, "Y"}}),
                           "Remarks=" + list(34, "", {{0, "ON LOSARTAN"}, {33, "TWO FLIGHTS"}}),
                           "OtherBoxes=" + list(8, "", {{0, "10"}, {7, "20 m"}}), "UserID=NURSE01"}
            << QStringList{"Patient: DELA CRUZ, JUANA SANTOS | Adm. No.: A1 | Room/Bed No.: 301", "Age: 33 | Sex: F",
                           "1 High Blood pressure | YES | ON LOSARTAN", "5 Effort Tolerance | NO | TWO FLIGHTS",
                           "Current: No. of yrs 10", "Stairs: 20 m (meters)", "Pre-operative Diagnosis: ACUTE APPENDICITIS"};

        // These are check boxes and not options, so "No" and "Yes" of one question can both be
        // checked, as 10 and 11 are. Number 29 is the last of the 30 values, which proves that the
        // list is stored to its end. Typed text keeps its case here.
        QTest::newRow("surgical safety checklist")
            << "ssc"
            << QStringList{"txtPx_1=Lap chole", "txtPx_6=Dr. Reyes", "txtPx_14=nurse Lim"}
            << QStringList{"Check1_10", "Check1_11", "Check1_29"}
            << QStringList{"txtPx_0=" + kName, "txtPx_2=A1", "txtPx_4=H1", "txtPx_1=Lap chole", "txtPx_6=Dr. Reyes",
                           "txtPx_14=nurse Lim", "Check1_10=checked", "Check1_11=checked", "Check1_12=unchecked", "Check1_29=checked"}
            << QStringList{"Operation=Lap chole", "SurgeonSignIn=Dr. Reyes", "NurseSignOut=nurse Lim",
                           "ChkBoxes=" + list(30, "0", {{10, "1"}, {11, "1"}, {29, "1"}}), "UserID=NURSE01"}
            << QStringList{"Patient: " + kName + " | Hospital No.: H1 | Adm. No.: A1", "Scheduled Procedure: Lap chole",
                           "[X] Known allergy? No", "[X] Known allergy? Yes", "[ ] Difficult Airways / Aspiration risk: No",
                           "[X] OPD / Ambulatory Home Instructions Form accomplished", "Surgeon: Dr. Reyes"};

        // The three boxes for name, ward and physician are filled from the fields set in open and
        // not typed. The moments of admission are left to laborRoomMoments.
        QTest::newRow("labor room form, admitted to the delivery room")
            << "lr"
            << QStringList{"txtGravida=G2", "txtPara=P1", "txtNotified=Nurse Ana", "txtReceived=Dr. Lim"}
            << QStringList{"Check1"}
            << QStringList{"txtPName=" + kName, "txtWard=301", "txtPhysician=SANTOS, ANA", "txtGravida=G2",
                           "txtNotified=Nurse Ana", "txtReceived=Dr. Lim", "Check1=checked"}
            << QStringList{"HospNum=H1", "Gravida=G2", "Para=P1", "NotifiedBy=Nurse Ana", "ReceivedBy=Dr. Lim", "UserID=NURSE01"}
            << QStringList{"Gravida: G2 | Para: P1", "Notified By: Nurse Ana | Received By: Dr. Lim"};
    }
    // One record goes through save, reopen, print and delete in that order. Each of the three
    // actions closes the window, so it is opened again before the next one, and w stays usable
    // because the same window object returns.
    void saveReloadPrintDelete()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, clicked);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, printed);
        const Kind k = kinds().value(kind);

        // Save.
        Form& w = open(kind);
        QVERIFY(w.isLoaded());
        // Text is typed before the buttons are clicked, and both go through the window's own
        // controls, so its handling of keys and clicks is tested along with the saving.
        for (const auto& [name, text] : pairs(typed))
            type(w, name, text);
        for (const QString& name : clicked)
            click(w, name);
        {
            // Each script lives in its own block, so it has ended before the next one begins and
            // cannot answer messages meant for another step.
            MessageScript ms;
            signAs(ms);
            ms.expect(k.saved, k.savedTitle, vbInformation, vbOK);
            click(w, QStringLiteral("Command1_1"));
            ms.verifyDone();
        }
        QVERIFY(!w.isLoaded());
        RecordSet row = db().open(QStringLiteral("SELECT * FROM %1 WHERE IDNum = ?").arg(k.table), {kAdmission});
        // Checked before the columns are read, since an empty result would have no row to read
        // them from.
        QCOMPARE(row.RecordCount(), 1);
        for (const auto& [column, value] : pairs(stored))
            QCOMPARE(row.Fields(column).toString(), value);

        // Reopen: everything as saved.
        open(kind);
        // The value decides the kind of check: "checked" or "unchecked" looks at a button,
        // anything else at a text box. A text box can therefore not be tested for holding one of
        // those two words.
        for (const auto& [name, value] : pairs(shown)) {
            if (value == QLatin1String("checked") || value == QLatin1String("unchecked")) {
                auto* b = control<QAbstractButton>(w, name);
                // The pointer is checked first, so a misspelt button name fails with that name in
                // the message and does not crash the test program.
                QVERIFY2(b, qPrintable(name));
                QVERIFY2(b->isChecked() == (value == QLatin1String("checked")), qPrintable(name));
            } else {
                QCOMPARE(boxText(w, name), value);
            }
        }

        // Print saves again, then shows the stored record.
        QString text;
        {
            // Printing signs and saves like the save button but without the notice of success: the
            // report follows the re-validation directly.
            MessageScript ms;
            signAs(ms);
            expectReport(ms, text);
            click(w, QStringLiteral("Command1_2"));
            ms.verifyDone();
        }
        QVERIFY(!w.isLoaded());
        for (const QString& line : printed)
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral("\n---\n") + text));
        QVERIFY2(text.endsWith(QStringLiteral("[caption] ") + k.caption), qPrintable(text));
        // The second save came from printing and must replace the row, not add another for the
        // same admission.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.table)).toInt(), 1);

        // Delete with its audit row.
        open(kind);
        {
            MessageScript ms;
            // The question comes before the re-validation, so a user who answers No would not be
            // asked to sign at all.
            ms.expect(k.deleteQuestion, QStringLiteral("Confirmation"), vbYesNo + vbQuestion, vbYes);
            signAs(ms);
            ms.expect(k.deleted, QStringLiteral("Notification"), vbInformation, vbOK);
            click(w, QStringLiteral("Command1_3"));
            ms.verifyDone();
        }
        QVERIFY(!w.isLoaded());
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.table)).toInt(), 0);
        // One row exactly: the two saves of this test may leave nothing in the audit list, and the
        // delete must be entered once.
        QCOMPARE(auditRows(), QStringList{"A1|" + k.audit + "|NURSE01|OR"});
    }

    // Refusing the re-validation asks whether to try again: No keeps the
    // window and its entries and writes nothing; Yes asks again.
    void refusedRevalidation_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("box");
        // The labor room form is tried with its box for gravida, as it has other box names than
        // the three windows with txtPx_1.
        for (const char* k : {"preop", "preanes", "ssc", "lr"})
            QTest::newRow(k) << k << (QLatin1String(k) == QLatin1String("lr") ? "txtGravida" : "txtPx_1");
    }
    void refusedRevalidation()
    {
        QFETCH(QString, kind);
        QFETCH(QString, box);
        const Kind k = kinds().value(kind);
        Form& w = open(kind);
        // Capitals and a digit read the same whether or not a window upper-cases its keys, so one
        // value serves all four windows. In the safety checklist it also fills the procedure,
        // which is needed before a save gets as far as signing.
        type(w, box, QStringLiteral("X1"));
        const QString question = QStringLiteral("Entered data will not be saved! \r\n") + k.refusedQuestion;
        {
            MessageScript ms;
            signAs(ms, false);
            // The answer No ends the save, so the script has no further step and the window must
            // still be there with the typed entry.
            ms.expect(question, QStringLiteral("Confirmation"), vbYesNo + vbQuestion, vbNo);
            click(w, QStringLiteral("Command1_1"));
            ms.verifyDone();
        }
        QVERIFY(w.isLoaded());
        QCOMPARE(boxText(w, box), QStringLiteral("X1"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.table)).toInt(), 0);
        {
            MessageScript ms;
            // The answer Yes starts the re-validation again inside the same click. The second one
            // is accepted and the save goes through with the entries that were kept from the first
            // attempt.
            signAs(ms, false);
            ms.expect(question, QStringLiteral("Confirmation"), vbYesNo + vbQuestion, vbYes);
            signAs(ms);
            ms.expect(k.saved, vbOK);
            click(w, QStringLiteral("Command1_1"));
            ms.verifyDone();
        }
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.table)).toInt(), 1);
        // A refused re-validation on delete ends it silently.
        open(kind);
        {
            // No question about trying again is scripted here: after a refused signature a delete
            // simply stops, unlike a save. The window stays open, the row stays in place and no
            // audit row is written.
            MessageScript ms;
            ms.expect(k.deleteQuestion, vbYes);
            signAs(ms, false);
            click(w, QStringLiteral("Command1_3"));
            ms.verifyDone();
        }
        QVERIFY(w.isLoaded());
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.table)).toInt(), 1);
        QVERIFY(auditRows().isEmpty());
    }

    // A failing save reports in the window's own way and leaves it open.
    void failureMessages_data()
    {
        // The windows report the same failure differently. The last column says whether the
        // message asks the user to notify the IT department, which the pre-operative checklist
        // leaves out.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("itNotice");
        QTest::newRow("pre-op: the description alone, as a warning") << "preop"
                                                                     << "Warning" << vbCritical << false;
        QTest::newRow("pre-anesthetic: the common message") << "preanes"
                                                            << "Notification" << vbInformation << true;
        QTest::newRow("safety checklist: the common message") << "ssc"
                                                              << "Notification" << vbInformation << true;
    }
    void failureMessages()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(bool, itNotice);
        // Without an admission number the record cannot be stored.
        Form& w = open(kind, QString());
        // The safety checklist stops at an empty procedure before anything is stored, so the box
        // is filled to let every window reach the failure under test.
        type(w, QStringLiteral("txtPx_1"), QStringLiteral("X1"));
        MessageScript ms;
        // The missing number is noticed after the user has signed, so the re-validation comes
        // first in the script.
        signAs(ms);
        ms.expectContaining(QStringLiteral("admission number is missing"), vbOK).withTitle(title).withButtons(icon);
        click(w, QStringLiteral("Command1_1"));
        ms.verifyDone();
        // Both outcomes are checked: the common message must have the sentence and the plain
        // description must not. The last call is the failure message, as nothing may follow it.
        QCOMPARE(ms.calls().last().text.contains(QLatin1String("Please notify your IT department.")), itNotice);
        QVERIFY(w.isLoaded());
    }

    void safetyChecklistNeedsProcedure()
    {
        Form& w = open(QStringLiteral("ssc"));
        type(w, QStringLiteral("txtPx_1"), QStringLiteral("   "));
        // Save and Print have to make the same check. The second button can be tried on the same
        // window because the first attempt leaves it open, and neither script has a re-validation,
        // so the check comes before signing.
        for (const char* button : {"Command1_1", "Command1_2"}) {
            MessageScript ms;
            ms.expect(QStringLiteral("Please provide name of procedure."), QStringLiteral("Notification"), vbInformation, vbOK);
            click(w, QString::fromLatin1(button));
            ms.verifyDone();
        }
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORSSC")).toInt(), 0);
    }

    // The three moments: the pickers as shown, the time out on the sign-in
    // date; a stored record reopens on its moments.
    void safetyChecklistMoments()
    {
        // The cast gives access to the pickers of this window and holds only because the key "ssc"
        // makes open return a frmSSC.
        auto& w = static_cast<frmSSC&>(open(QStringLiteral("ssc")));
        // A new record starts on the server's date, not on the clock of the workstation.
        QCOMPARE(w.dtpDateSignIn->date(), gServerDate.date());
        type(w, QStringLiteral("txtPx_1"), QStringLiteral("Lap chole"));
        // The time out has a time picker but no date of its own. With sign-in on 5 March and
        // 8:40:30 picked, the stored value must be 5 March 8:40:30, while the sign-out on 6 March
        // uses its own date.
        w.dtpDateSignIn->setDate(QDate(2024, 3, 5));
        w.dtpTimeSignIn->setTime(QTime(8, 15, 0));
        w.dtpTimeOut->setTime(QTime(8, 40, 30));
        w.dtpDateSignOut->setDate(QDate(2024, 3, 6));
        w.dtpTimeSignOut->setTime(QTime(13, 5, 0));
        {
            MessageScript ms;
            signAs(ms);
            ms.expect(kinds().value(QStringLiteral("ssc")).saved, vbOK);
            click(w, QStringLiteral("Command1_1"));
            ms.verifyDone();
        }
        RecordSet row = db().open(QStringLiteral("SELECT SignIn, TimeOut, SignOut FROM STATION..tbORSSC"));
        QCOMPARE(row.Fields(QStringLiteral("SignIn")).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(8, 15)));
        QCOMPARE(row.Fields(QStringLiteral("TimeOut")).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(8, 40, 30)));
        QCOMPARE(row.Fields(QStringLiteral("SignOut")).toDateTime(), QDateTime(QDate(2024, 3, 6), QTime(13, 5)));
        // Opening again refills the same window from the table. The seconds of the time out have
        // to come back as well, so they may not be lost in storing or showing.
        open(QStringLiteral("ssc"));
        QCOMPARE(w.dtpDateSignIn->date(), QDate(2024, 3, 5));
        QCOMPARE(w.dtpTimeOut->time(), QTime(8, 40, 30));
        QCOMPARE(w.dtpDateSignOut->date(), QDate(2024, 3, 6));
        QCOMPARE(w.dtpTimeSignOut->time(), QTime(13, 5));
    }

    // The check box chooses the moment: the other one is stored as "not
    // given" and reopens so.
    void laborRoomMoments_data()
    {
        QTest::addColumn<bool>("deliveryRoom");
        QTest::newRow("labor room") << false;
        QTest::newRow("delivery room") << true;
    }
    // Both pairs of pickers are set in both rows, so the test can tell that the moment not chosen
    // is really dropped and not just left at its default.
    void laborRoomMoments()
    {
        QFETCH(bool, deliveryRoom);
        auto& w = static_cast<frmLRForm&>(open(QStringLiteral("lr")));
        QVERIFY(!w.Check1->isChecked());
        w.dtpDateLR->setDate(QDate(2024, 3, 1));
        w.dtpTimeLR->setTime(QTime(22, 10));
        w.dtpDateDR->setDate(QDate(2024, 3, 2));
        w.dtpTimeDR->setTime(QTime(1, 30));
        // The check box enables the pickers of its choice.
        if (deliveryRoom) {
            click(w, QStringLiteral("Check1"));
            // With the box checked the delivery room's date can be edited and the labor room's
            // cannot, so the user can change only the moment that will be stored.
            QVERIFY(w.dtpDateDR->isEnabled());
            QVERIFY(!w.dtpDateLR->isEnabled());
        }
        {
            MessageScript ms;
            signAs(ms);
            ms.expect(kinds().value(QStringLiteral("lr")).saved, vbOK);
            click(w, QStringLiteral("Command1_1"));
            ms.verifyDone();
        }
        RecordSet row = db().open(QStringLiteral("SELECT DTAdmittedLR, DTAdmittedDR FROM STATION..tbLRForm"));
        const QDateTime lr = row.Fields(QStringLiteral("DTAdmittedLR")).toDateTime();
        const QDateTime dr = row.Fields(QStringLiteral("DTAdmittedDR")).toDateTime();
        // A year up to 1900 stands for "not given". The comparison with the flag covers both rows
        // at once: in the delivery room row the labor room's moment must be such a date, and in
        // the other row it must not. A null column would pass too, as an invalid date has the year
        // 0.
        QCOMPARE(lr.date().year() <= 1900, deliveryRoom);
        QCOMPARE(dr.date().year() <= 1900, !deliveryRoom);
        if (deliveryRoom)
            QCOMPARE(dr, QDateTime(QDate(2024, 3, 2), QTime(1, 30)));
        else
            QCOMPARE(lr, QDateTime(QDate(2024, 3, 1), QTime(22, 10)));
        open(QStringLiteral("lr"));
        // The state of the box has to follow from the stored moments when the window is opened
        // again, and the pickers must be enabled to match it.
        QCOMPARE(w.Check1->isChecked(), deliveryRoom);
        QVERIFY(w.dtpDateLR->isEnabled() != deliveryRoom);
        if (!deliveryRoom)
            QCOMPARE(w.dtpTimeLR->time(), QTime(22, 10));
    }

    // A stored record, opened and saved without a change, keeps every
    // column: the checklist's time out past midnight stays on its own day,
    // under the sign-in date it is shown beside.
    void reopenedAndSavedUnchanged_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("box");
        for (const char* k : {"preop", "preanes", "ssc", "lr"})
            QTest::newRow(k) << k << (QLatin1String(k) == QLatin1String("lr") ? "txtGravida" : "txtPx_1");
    }
    void reopenedAndSavedUnchanged()
    {
        // The first round creates the record, the second opens and saves it untouched. Between the
        // two the stored moments are set directly in the table to values that a window could
        // easily alter.
        QFETCH(QString, kind);
        QFETCH(QString, box);
        const Kind k = kinds().value(kind);
        auto saveOpened = [&](const QString& typed) {
            Form& w = open(kind);
            // An empty argument means that the window is saved just as it opened, which is the
            // case under test in the second call.
            if (!typed.isEmpty())
                type(w, box, typed);
            MessageScript ms;
            signAs(ms);
            ms.expect(k.saved, vbOK);
            click(w, QStringLiteral("Command1_1"));
            ms.verifyDone();
        };
        // The safety checklist cannot be saved without a procedure, so the text typed here has to
        // be there for the first save to succeed.
        saveOpened(QStringLiteral("Lap chole"));
        // Sign-in is at 23:50:15 on 5 March and the time out at 0:10:30 on the 6th. A save that
        // simply joined the time out with the sign-in date would move it back to the 5th, almost a
        // day before it happened. The odd seconds catch a picker that drops them.
        if (kind == QLatin1String("ssc"))
            db().execute(QStringLiteral("UPDATE STATION..tbORSSC SET SignIn = ?, TimeOut = ?, SignOut = ?"),
                         {QDateTime(QDate(2024, 3, 5), QTime(23, 50, 15)), QDateTime(QDate(2024, 3, 6), QTime(0, 10, 30)),
                          QDateTime(QDate(2024, 3, 6), QTime(1, 5))});
        // The 45 seconds are there for the same reason: saving only hours and minutes would turn
        // 22:10:45 into 22:10:00 and be reported as a changed column.
        if (kind == QLatin1String("lr"))
            db().execute(QStringLiteral("UPDATE STATION..tbLRForm SET DTAdmittedLR = ?"), {QDateTime(QDate(2024, 3, 1), QTime(22, 10, 45))});
        // Read after the update and before the second save, so the comparison covers the values
        // set by hand as well as the typed ones.
        const QMap<QString, QString> before = storedRow(k.table);
        saveOpened(QString());
        const QStringList changed = changedColumns(before, storedRow(k.table));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1Char('\n'))));
    }

    // The doctor pick fills "Last, First" (trimmed); no match leaves the box.
    void doctorPick_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The code is typed in small letters and must still find the doctor. The name replaces the
        // code and keeps its mixed case, although this window upper-cases what is typed.
        QTest::newRow("pre-op surgeon") << "preop"
                                        << "cmdReqDoc"
                                        << "txtPx_1"
                                        << "d1"
                                        << "Santos, Ana";
        // No doctor fits, so the typed text stays. It reads "ZZ" only because the box upper-cases
        // the keys, not because the pick changed it.
        QTest::newRow("pre-op anesthesiologist, no match") << "preop"
                                                           << "cmdRedAnes"
                                                           << "txtPx_2"
                                                           << "zz"
                                                           << "ZZ";
        QTest::newRow("pre-anesthetic anesthesiologist") << "preanes"
                                                         << "cmdRedAnes"
                                                         << "txtPx_2"
                                                         << "D1"
                                                         << "Santos, Ana";
    }
    // No script is set up, as the pick is expected to settle without a message, whether or not a
    // doctor is found.
    void doctorPick()
    {
        QFETCH(QString, kind);
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Form& w = open(kind);
        type(w, box, typed);
        click(w, button);
        QCOMPARE(boxText(w, box), shown);
    }

    // Closing throws the entries away without asking. The count shows that nothing was written on
    // the way out.
    void closeDiscards()
    {
        Form& w = open(QStringLiteral("preop"));
        type(w, QStringLiteral("txtPx_1"), QStringLiteral("X"));
        click(w, QStringLiteral("Command1_0"));
        QVERIFY(!w.isLoaded());
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNursePreOp")).toInt(), 0);
    }
};

// Provides main and the application object. The moc include must follow the class, because the
// generated code needs its full declaration.
QTEST_MAIN(TestRecordForms)
#include "test_recordforms.moc"
