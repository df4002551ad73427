// The four consent forms, driven through their windows: Save/Print replaces
// the stored consent and prints it at once, the window stays open, a
// reopened window shows the stored consent, Delete removes it with an audit
// row; the minor's age comes from the age on the day of signing; a failing
// insert leaves the earlier consent in place.
#include "nursing_fixture.h"
#include "support/testowner.h"

#include "nursingdocs/frmSpecialTreatment.h"
#include "nursingdocs/frmSterilization.h"
#include "nursingdocs/frmSurgicalTreatment.h"
#include "nursingdocs/frmTreatment.h"
#include "platform/db/clock.h"

#include <QDateEdit>
#include <QLabel>

using namespace nursingfixture;

namespace {

// Expected wording of one consent window, looked up by its short key. The test texts are compared
// letter for letter with the window's heading, questions and notices, so a change of wording in a
// window needs the same change here.
struct Kind {
    QString table;
    QString heading;
    QString caption;
    QString deleteQuestion;
    QString deleted;
    QString audit;
};

// The map is built on the first call and shared afterwards. A key that isn't in it makes value()
// return a Kind of empty strings, so the keys here must match the ones compared in consent().
const QMap<QString, Kind>& kinds()
{
    static const QMap<QString, Kind> k{
        {QStringLiteral("surgical"),
         {QStringLiteral("STATION..tbSurgicalAuthorization"), QStringLiteral("Consent for Surgical Treatment"),
          QStringLiteral("Authorization for Surgical Treatment"),
          QStringLiteral("Are you sure you want to delete Authorization record for this patient?"),
          QStringLiteral("Authorization for Surgical Treatment record deleted."), QStringLiteral("Deleted Surgical Treatment Consent")}},
        {QStringLiteral("treatment"),
         {QStringLiteral("STATION..tbConsentTreatment"), QStringLiteral("Consent for Treatment"), QStringLiteral("Consent for Treatment"),
          QStringLiteral("Are you sure you want to delete consent record for this patient?"),
          QStringLiteral("Consent for treatment record was deleted."), QStringLiteral("Deleted Treatment Consent")}},
        {QStringLiteral("sterilization"),
         {QStringLiteral("STATION..tbSterilizationConsent"), QStringLiteral("Consent for Sterilization Procedure"),
          QStringLiteral("Consent for Sterilization Procedure"),
          QStringLiteral("Are you sure you want to delete consent record for this patient?"),
          QStringLiteral("Consent for Sterilization Procedure record deleted."), QStringLiteral("Deleted Sterilization Consent")}},
        {QStringLiteral("special"),
         {QStringLiteral("STATION..tbSpecialTreatmentConsent"), QStringLiteral("Consent for Special Treatment"),
          QStringLiteral("Consent for Special Treatment"),
          QStringLiteral("Are you sure you want to delete consent record for this patient?"),
          QStringLiteral("Consent for Special Treatment record deleted."), QStringLiteral("Deleted Special Treatment Consent")}},
    };
    return k;
}

// Maps a test key to its window through the common base class. A key that matches none of the
// three comparisons ends up at the special treatment form, so a misspelt key shows up as a wrong
// heading and not as an error here.
ConsentForm& consent(const QString& kind)
{
    if (kind == QLatin1String("surgical"))
        return form<frmSurgicalTreatment>();
    if (kind == QLatin1String("treatment"))
        return form<frmTreatment>();
    if (kind == QLatin1String("sterilization"))
        return form<frmSterilization>();
    return form<frmSpecialTreatment>();
}

// Opens the consent as the main window's command does.
ConsentForm& open(const QString& kind, const QString& idNum = kAdmission)
{
    // The patient fields are filled before Load, since the name has to stand in txtPx as soon as
    // the window is up. Tests go on using an earlier reference after calling open again, which
    // relies on the same window object coming back for the same key.
    ConsentForm& w = consent(kind);
    w.PName = kName;
    // The special treatment window is opened without a sex, and its expected printout lines name
    // none, while the surgical and the treatment rows expect "Sex: F".
    w.Sex = kind == QLatin1String("special") ? QString() : QStringLiteral("F");
    w.Address = QStringLiteral("12 Rizal St., Quezon City");
    w.IdNum = idNum;
    w.HospNo = kHospNum;
    w.Load();
    showLoaded(w);
    return w;
}

// Splits each item at its first equals sign, so a value may itself contain one. "Witness=" gives
// the name "Witness" with an empty value, which is how a row asks for an empty column.
QList<QPair<QString, QString>> pairs(const QStringList& items)
{
    QList<QPair<QString, QString>> out;
    for (const QString& i : items)
        out.append({i.section(QLatin1Char('='), 0, 0), i.section(QLatin1Char('='), 1)});
    return out;
}

// Stores the birth date as midnight on the master row of the fixture's patient. The tests call it
// before they open the window, so that the age shown there is worked out from the new date.
void setBirthDate(const QDate& born)
{
    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BirthDate = ? WHERE HospNum = ?"),
                 {QDateTime(born, QTime(0, 0)), kHospNum});
}

} // namespace

// Every test function, and every data row of one, runs between its own init and cleanup, so no
// test may count on rows or windows left by another.
class TestConsents : public QObject {
    Q_OBJECT

    clsCodeSearch m_search;

    // Save/Print with the re-validation accepted; returns the printout.
    QString savePrint(ConsentForm& w)
    {
        // The script is set up before the click because the button runs the whole exchange: first
        // the re-validation, then the report, whose text lands in this variable. A consent with an
        // empty required box would bring up a message instead, so callers fill those boxes first.
        QString text;
        MessageScript ms;
        signAs(ms);
        expectReport(ms, text);
        click(w, QStringLiteral("cmdButton_0"));
        ms.verifyDone();
        return text;
    }

private slots:
    // Runs before each data row too, which is why the tests can count table rows from zero.
    void init() { freshStart(m_search); }
    // Windows are destroyed even after a failed check, so a row that stops halfway does not hand
    // its open window to the next one.
    void cleanup() { Forms::destroyAll(); }

    void saveReloadDelete_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("typed"); // box=text (typed keys are upper-cased)
        QTest::addColumn<QStringList>("stored"); // column=value
        QTest::addColumn<QStringList>("printed");

        // The apostrophe in the surgeon's name has to survive storing and printing. The printout
        // reads "Dr. DR. O'NEIL" because the form's sentence has its own "Dr." in front of the
        // stored text.
        QTest::newRow("surgical treatment")
            << "surgical"
            << QStringList{"txtSurgeon=dr. o'neil", "txtOperation=cholecystectomy", "txtException=no spinal",
                           "txtWitness=ana cruz", "txtReason=unconscious", "txtRepresentative=pedro", "txtRelation=husband"}
            << QStringList{"Surgeon=DR. O'NEIL", "Operation=CHOLECYSTECTOMY", "Exception=NO SPINAL", "Witness=ANA CRUZ",
                           "Reason=UNCONSCIOUS", "Representative=PEDRO", "Relation=HUSBAND", "UserID=NURSE01"}
            << QStringList{"Patient: " + kName + " | Hospital No.: H1", "I hereby authorize Dr. DR. O'NEIL",
                           "operation: CHOLECYSTECTOMY", "exceptions: NO SPINAL", "Witness: ANA CRUZ | Date Signed:",
                           "Representative: PEDRO | Relationship to Patient: HUSBAND", "Sex: F"};
        // Treatment has no required box, so an empty window can be saved. The stored values are
        // compared as text, where NULL and an empty string look the same, so this row does not
        // tell them apart.
        QTest::newRow("treatment, every box empty")
            << "treatment" << QStringList{} << QStringList{"Witness=", "Reason=", "UserID=NURSE01"}
            << QStringList{"Patient: " + kName + " | Hospital No.: H1", "Sex: F"};
        // Box and column names differ here: txtOperation is stored in Procedure and txtSpouse in
        // ConsentingSpouse. The typed list therefore uses box names and the stored list column
        // names.
        QTest::newRow("sterilization")
            << "sterilization"
            << QStringList{"txtOperation=bilateral tubal ligation", "txtSpouse=pedro dela cruz", "txtAuthorized=dr. lim",
                           "txtWitness=ana"}
            << QStringList{"Procedure=BILATERAL TUBAL LIGATION", "ConsentingSpouse=PEDRO DELA CRUZ", "Authorized=DR. LIM",
                           "Witness=ANA", "UserID=NURSE01"}
            << QStringList{"Address: 12 Rizal St., Quezon City", "sterilization procedure: BILATERAL TUBAL LIGATION",
                           "authorized assistant: DR. LIM", "Consenting Spouse: PEDRO DELA CRUZ | Witness: ANA"};
        // The surgeon box goes to the column Doctor in this table. MinorAge is expected empty
        // because the fixture's patient is of age.
        QTest::newRow("special treatment")
            << "special"
            << QStringList{"txtSurgeon=dr. reyes", "txtOperation=chemotherapy", "txtWitness=ana", "txtRelation=mother"}
            << QStringList{"Doctor=DR. REYES", "Procedure=CHEMOTHERAPY", "Witness=ANA", "Relation=MOTHER", "MinorAge=",
                           "UserID=NURSE01"}
            << QStringList{"I hereby authorize Dr. DR. REYES", "treatment or procedure: CHEMOTHERAPY", "Witness: ANA"};
    }
    // Takes one consent through its whole life: typed, saved twice, closed, reopened, deleted. The
    // order matters, since each stage checks what the stage before it left in the table.
    void saveReloadDelete()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, printed);
        const Kind k = kinds().value(kind);

        ConsentForm& w = open(kind);
        QCOMPARE(w.lblHeading->text(), k.heading);
        QCOMPARE(boxText(w, QStringLiteral("txtPx")), kName);
        for (const auto& [name, text] : pairs(typed))
            type(w, name, text);
        // Saved twice: one row, the latest values; the window stays open.
        const QString first = savePrint(w);
        QVERIFY(w.isLoaded());
        const QString text = savePrint(w);
        // Both printouts must agree to the letter, so nothing that differs from one save to the
        // next, such as a running time, may appear on the paper.
        QCOMPARE(text, first);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.table)).toInt(), 1);
        // No WHERE clause is needed, as the count just above has shown that the table holds a
        // single row.
        RecordSet row = db().open(QStringLiteral("SELECT * FROM %1").arg(k.table));
        QCOMPARE(row.Fields(QStringLiteral("IDNum")).toString(), kAdmission);
        for (const auto& [column, value] : pairs(stored))
            QCOMPARE(row.Fields(column).toString(), value);
        // The save time is not known to the test, so it is checked for being present and not for
        // its value.
        QVERIFY(!row.Fields(QStringLiteral("Transdate")).isNull());
        // On a failure the message shows the missing line followed by the whole printout, which
        // makes a changed label easy to spot.
        for (const QString& line : printed)
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral("\n---\n") + text));
        QVERIFY2(text.endsWith(QStringLiteral("[caption] ") + k.caption), qPrintable(text));

        // Reopened: the stored consent.
        click(w, QStringLiteral("cmdButton_1"));
        QVERIFY(!w.isLoaded());
        // The returned reference is dropped on purpose: w refers to the same window, now loaded
        // again from the table.
        open(kind);
        for (const auto& [name, value] : pairs(typed))
            QCOMPARE(boxText(w, name), value.toUpper());

        MessageScript ms;
        // The steps are scripted in the order they must come: the question, the re-validation,
        // then the notice. Deleting also closes the window, unlike saving.
        ms.expect(k.deleteQuestion, QStringLiteral("Confirmation"), vbYesNo + vbQuestion, vbYes);
        signAs(ms);
        ms.expect(k.deleted, QStringLiteral("Notification"), vbInformation, vbOK);
        click(w, QStringLiteral("cmdButton_2"));
        ms.verifyDone();
        QVERIFY(!w.isLoaded());
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.table)).toInt(), 0);
        // The list must hold this one row and nothing else, so the two saves before it may not add
        // anything that auditRows returns.
        QCOMPARE(auditRows(), QStringList{"A1|" + k.audit + "|NURSE01|OR"});
    }

    // A stored consent shows the day it was signed and, saved again without
    // a change, keeps every column.
    void storedConsentSavedUnchanged_data()
    {
        // The typed boxes include the ones the window insists on: surgeon and operation for
        // surgical and special, the procedure for sterilization. Without them the first save would
        // stop at a message and there would be no row to compare.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("typed");
        QTest::newRow("surgical treatment") << "surgical"
                                            << QStringList{"txtSurgeon=dr. lim", "txtOperation=appendectomy", "txtWitness=ana cruz"};
        QTest::newRow("treatment") << "treatment" << QStringList{"txtWitness=ana cruz"};
        QTest::newRow("sterilization") << "sterilization" << QStringList{"txtOperation=tubal ligation", "txtWitness=ana"};
        QTest::newRow("special treatment") << "special" << QStringList{"txtSurgeon=dr. reyes", "txtOperation=chemotherapy"};
    }
    void storedConsentSavedUnchanged()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, typed);
        const Kind k = kinds().value(kind);
        ConsentForm& w = open(kind);
        for (const auto& [name, text] : pairs(typed))
            type(w, name, text);
        savePrint(w);
        click(w, QStringLiteral("cmdButton_1"));
        // Two of the consents keep the day of signing.
        const bool dated = kind == QLatin1String("surgical") || kind == QLatin1String("treatment");
        // A fixed day in the past differs from the picker's default of today, so a window that put
        // today's date over the stored one would be caught.
        const QDate signedOn(2024, 3, 4);
        if (dated)
            db().execute(QStringLiteral("UPDATE %1 SET DateSigned = ?").arg(k.table), {QDateTime(signedOn, QTime(0, 0))});
        // The copy is taken after the date has been changed and while the window is closed, so it
        // holds exactly what the reopened window will read.
        const QMap<QString, QString> before = storedRow(k.table);

        open(kind);
        if (dated)
            QCOMPARE(w.dtpDate->date(), signedOn);
        savePrint(w);
        // A save deletes the row and inserts a new one. A column that the window does not load, or
        // that the insert leaves out, therefore shows up here as changed.
        const QStringList changed = changedColumns(before, storedRow(k.table));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1Char('\n'))));
    }

    void requiredBoxes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        // The operation is filled in, so the surgeon is the one thing missing. Three blanks have
        // to count as no name at all.
        QTest::newRow("surgical: surgeon of blanks") << "surgical" << QStringList{"txtSurgeon=   ", "txtOperation=X"}
                                                     << "Please provide name of surgeon.";
        QTest::newRow("surgical: operation") << "surgical" << QStringList{"txtSurgeon=X"} << "Please provide procedure details.";
        QTest::newRow("sterilization: procedure") << "sterilization" << QStringList{"txtWitness=X"}
                                                  << "Please specify name of procedure.";
        // With both boxes empty the surgeon is asked for first, and the procedure is not mentioned
        // until the surgeon is given, as the next row shows.
        QTest::newRow("special: surgeon first") << "special" << QStringList{} << "Please provide name of surgeon.";
        QTest::newRow("special: procedure") << "special" << QStringList{"txtSurgeon=X"} << "Please provide procedure details.";
    }
    // The script holds the message and no re-validation, so the boxes must be checked before the
    // user is asked to sign.
    void requiredBoxes()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        ConsentForm& w = open(kind);
        for (const auto& [name, text] : pairs(typed))
            type(w, name, text);
        MessageScript ms;
        ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        click(w, QStringLiteral("cmdButton_0"));
        ms.verifyDone();
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(kinds().value(kind).table)).toInt(), 0);
    }

    // The age text on the day of signing (today for a new consent) and the
    // minor's age it gives.
    void minorAge_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("born");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("minor");
        // Birth dates are counted back from the program's own clock, the day a new consent is
        // taken to be signed, so the rows hold on whatever day the tests run.
        const QDate today = Clock::today();
        QTest::newRow("days") << "surgical" << today.addDays(-10) << "10D"
                              << "10 days";
        // Three more days put the birth past the five-month mark but well short of six, so the
        // answer is five complete months.
        QTest::newRow("months") << "treatment" << today.addMonths(-5).addDays(-3) << "5M"
                                << "5 months";
        QTest::newRow("years") << "special" << today.addYears(-12) << "12"
                               << "12 years";
        // Eighteen years to the day is the limit: the age text still reads "18", but the box for a
        // minor's age is already empty.
        QTest::newRow("of age") << "surgical" << today.addYears(-18) << "18"
                                << "";
        QTest::newRow("no birth date") << "treatment" << QDate() << ""
                                       << "";
    }
    void minorAge()
    {
        QFETCH(QString, kind);
        QFETCH(QDate, born);
        QFETCH(QString, age);
        QFETCH(QString, minor);
        // An invalid date stands for a patient without one. The other branch has no WHERE clause
        // and clears the birth date of every patient in the table.
        if (born.isValid())
            setBirthDate(born);
        else
            db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BirthDate = NULL"));
        ConsentForm& w = open(kind);
        QCOMPARE(w.AgeText(), age);
        QCOMPARE(boxText(w, QStringLiteral("txtMinor")), minor);
    }

    // A stored consent gives the age on its own date: the stored date
    // signed, or for the special treatment the day it was saved.
    void ageOnTheStoredDay()
    {
        // From 15 June to 1 July 2010 is 16 days, hence "16D". From 15 June 2010 to 20 February
        // 2011 is eight full months and five days, hence "8M". Counting to today would give years
        // in both cases.
        setBirthDate(QDate(2010, 6, 15));
        db().execute(QStringLiteral("INSERT INTO STATION..tbSurgicalAuthorization (IDNum, DateSigned) VALUES ('A1', ?)"),
                     {QDateTime(QDate(2010, 7, 1), QTime(0, 0))});
        // The stored text "OLD" must not reach the box: the minor's age is worked out again from
        // the birth date and the save date. The literal V1B has to equal kVisit, which opens this
        // record below.
        db().execute(QStringLiteral("INSERT INTO STATION..tbSpecialTreatmentConsent (IDNum, Transdate, MinorAge) VALUES ('V1B', ?, 'OLD')"),
                     {QDateTime(QDate(2011, 2, 20), QTime(14, 0))});
        QCOMPARE(open(QStringLiteral("surgical")).AgeText(), QStringLiteral("16D"));
        ConsentForm& special = open(QStringLiteral("special"), kVisit);
        QCOMPARE(special.AgeText(), QStringLiteral("8M"));
        QCOMPARE(boxText(special, QStringLiteral("txtMinor")), QStringLiteral("8 months"));
    }

    // The delete and the insert of a save are one: an insert that fails
    // leaves the earlier consent as it was.
    void failingInsertKeepsEarlierConsent()
    {
        ConsentForm& w = open(QStringLiteral("treatment"));
        type(w, QStringLiteral("txtWitness"), QStringLiteral("first"));
        savePrint(w);
        // Renaming a column makes the insert fail while the delete before it still works, which is
        // the one case where the earlier consent could be lost.
        testdb::owner().execute(QStringLiteral("ALTER TABLE STATION..tbConsentTreatment RENAME COLUMN Relation TO Relation2"));
        type(w, QStringLiteral("txtWitness"), QStringLiteral("second"));
        {
            MessageScript ms;
            signAs(ms);
            ms.expectContaining(QStringLiteral("Please notify your IT department."), vbOK).withTitle(QStringLiteral("Notification"));
            click(w, QStringLiteral("cmdButton_0"));
            ms.verifyDone();
        }
        // The name is put back before the checks below, because a failing QVERIFY or QCOMPARE
        // leaves the function at once and later tests would meet the renamed column.
        testdb::owner().execute(QStringLiteral("ALTER TABLE STATION..tbConsentTreatment RENAME COLUMN Relation2 TO Relation"));
        QVERIFY(w.isLoaded());
        // The window keeps what was typed, so the user can save again, while the table still has
        // the first witness.
        QCOMPARE(boxText(w, QStringLiteral("txtWitness")), QStringLiteral("SECOND"));
        RecordSet row = db().open(QStringLiteral("SELECT Witness FROM STATION..tbConsentTreatment"));
        QCOMPARE(row.RecordCount(), 1);
        QCOMPARE(row.Fields(QStringLiteral("Witness")).toString(), QStringLiteral("FIRST"));
    }

    void refusedRevalidationKeepsConsent()
    {
        ConsentForm& w = open(QStringLiteral("treatment"));
        type(w, QStringLiteral("txtWitness"), QStringLiteral("x"));
        MessageScript ms;
        // A refused re-validation leads to a question of its own, and answering No ends the save
        // with the window still open and no row written.
        signAs(ms, false);
        ms.expect(QStringLiteral("Invalid user information! \r\nDo you really want to save this transaction?"),
                  QStringLiteral("Confirmation"), vbYesNo + vbQuestion, vbNo);
        click(w, QStringLiteral("cmdButton_0"));
        ms.verifyDone();
        QVERIFY(w.isLoaded());
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbConsentTreatment")).toInt(), 0);
    }

    // Without an admission number nothing is saved or deleted.
    void specialTreatmentWithoutPatient()
    {
        ConsentForm& w = open(QStringLiteral("special"), QString());
        // Both required boxes are filled so that the missing admission number is what stops the
        // save, and not the message about an empty box.
        type(w, QStringLiteral("txtSurgeon"), QStringLiteral("x"));
        type(w, QStringLiteral("txtOperation"), QStringLiteral("y"));
        // The script stays empty: neither Save/Print nor Delete may ask, sign or report anything
        // in this state.
        MessageScript ms;
        click(w, QStringLiteral("cmdButton_0"));
        click(w, QStringLiteral("cmdButton_2"));
        ms.verifyDone();
        QVERIFY(auditRows().isEmpty());
    }

    // Enter in the surgeon box picks the doctor, as the button does.
    void surgeonPick_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("surgical, button") << "surgical" << false;
        QTest::newRow("special, Enter") << "special" << true;
    }
    // A doctor's code is typed and replaced by the name. The name arrives in mixed case, so the
    // upper-casing of typed keys does not touch text that the pick fills in.
    void surgeonPick()
    {
        QFETCH(QString, kind);
        QFETCH(bool, byEnter);
        ConsentForm& w = open(kind);
        type(w, QStringLiteral("txtSurgeon"), QStringLiteral("d1"));
        if (byEnter)
            QTest::keyClick(control<QLineEdit>(w, QStringLiteral("txtSurgeon")), Qt::Key_Return);
        else
            click(w, QStringLiteral("cmdReqDoc"));
        QCOMPARE(boxText(w, QStringLiteral("txtSurgeon")), QStringLiteral("Santos, Ana"));
    }
};

// Supplies main with a QApplication, which the windows need. The moc include after it is required
// because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestConsents)
#include "test_consents.moc"
