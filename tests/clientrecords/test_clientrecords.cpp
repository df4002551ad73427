// The single-client operation record (its counts saved and reloaded with
// the record, the checks before the save, the index opening it) and the
// cardiovascular cases: search, staff update and census report.
#include "clientrecords/frmCVORPatients.h"
#include "clientrecords/frmChart_XQ.h"
#include "clientrecords/frmUpdateCVOR.h"
#include "hospitaldb/procedures/recordargs.h"
#include "operationrecord/frmPatientIndex.h"
#include "operationrecord/or_fixture.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "shared/clsSettings.h"
#include "shared/frmStaff.h"
#include "support/codesearchpick.h"
#include "support/scenario.h"
#include "support/testowner.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTimeEdit>
#include <QtTest>

using namespace orfixture;
using chartfixture::signAs;

namespace {

// Opens the single-client record window on one operation. The number "0" stands for an operation
// not saved yet: the first save replaces it with a real number, and passing that number here
// brings the stored record back.
frmChart_XQ& openClient(const QString& operatingNum)
{
    frmChart_XQ& w = form<frmChart_XQ>();
    w.RecordNum = operatingNum;
    w.HospNum = kHospNum;
    w.IdNum = kIdNum;
    w.ProcedureID = QStringLiteral("OR004");
    w.ProcedureName = QStringLiteral("APPENDECTOMY");
    w.RefNum = QStringLiteral("OR7001");
    // The identifying fields are set before this call because the load works from them; with a
    // stored number it also fills the boxes and the count grids from the database.
    w.Load();
    return w;
}

// Puts in enough for the save to pass its checks; the cases of checks() each spoil one of these
// values. The procedure is not filled in here because openClient has already given it as OR004.
void fill(frmChart_XQ& w)
{
    w.txtSurgeon(0)->setText(QStringLiteral("D001"));
    w.txtAnesthesiologist->setText(QStringLiteral("D004"));
    w.txtAnesthesia->setText(QStringLiteral("SPINAL ANESTHESIA"));
    w.txtCNurse(0)->setText(QStringLiteral("NURSE01"));
    w.txtSNurse(0)->setText(QStringLiteral("NURSE02"));
    w.txtORNumber->setText(QStringLiteral("OR-1"));
    // The apostrophe is deliberate: it is stored as a backquote, so saveAndReloadWithCounts
    // expects "stump`s" both in the column and in the reopened window.
    w.txtDescription->setPlainText(QStringLiteral("Appendix removed; stump's closure intact"));
}

// Enters a count as a user would, key by key, so the editor's filter of characters takes part;
// writing the cell directly would pass it by. A failed QVERIFY returns from this helper only: the
// test is marked as failed, but its caller goes on with the next line.
void typeCount(FlexGrid* grid, int row, int col, const QString& text)
{
    auto* editor = grid->findChild<CellEditor*>();
    QVERIFY(editor);
    QVERIFY(editor->edit(row, col));
    // With the old text selected, the first key replaces it, so a default label such as "8x4" is
    // not left in front of the new one.
    editor->lineEdit()->selectAll();
    QTest::keyClicks(editor->lineEdit(), text);
    QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
}

// Saves the window and expects success. The signer is NURSE02 while the logged-in user is NURSE01,
// so the tests can tell which of the two a column holds. The caller still has to call
// verifyDone().
void save(frmChart_XQ& w, MessageScript& ms)
{
    // The answers are queued before the click, in the order the save asks for them: first the
    // signature, then the message that the record is saved.
    signAs(ms, QStringLiteral("NURSE02"));
    ms.expect(kSaved, vbOK);
    w.cmdOption(0)->click();
}

// Counts the stored rows of both count grids together, since it does not filter on TYPE, the
// column that tells the grids apart.
int countRows(const QString& operatingNum)
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..TBSPONGECOUNT WHERE OPERATINGNUM = ?"), {operatingNum}).toInt();
}

// A moment written "y 21:00" (yesterday) or "t 00:45" (today); "" for none.
QVariant moment(const QString& spec)
{
    // An empty text gives a null that still has the date-time type, so it can be bound to a date
    // column as a missing moment.
    if (spec.isEmpty())
        return QVariant(QMetaType(QMetaType::QDateTime));
    // Today is taken from the database server and not from this machine, so the days a test writes
    // and the days it expects come from one clock.
    const QDate today = db().scalar(QStringLiteral("SELECT GETDATE()")).toDateTime().date();
    // The first letter picks the day and the text from position 2 on is the time: "y 21:30" is
    // yesterday at 21:30. A letter other than "y" means today.
    return QDateTime(spec.startsWith(QLatin1Char('y')) ? today.addDays(-1) : today,
                     QTime::fromString(spec.mid(2), QStringLiteral("HH:mm")));
}

// Gives a moment in the text form in which storedRecord() values are compared, so "t 10:45"
// becomes today's date followed by 10:45:00. An empty text gives an empty string.
QString momentText(const QString& spec)
{
    return moment(spec).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a function of the same name ending
// in _data supplies a table. init() and cleanup() surround every such run, so a row never depends
// on the records or windows of the one before. Inside a test, expected messages and dialogs are
// queued on a MessageScript before the action that raises them, and verifyDone() then checks that
// they came.
class TestClientRecords : public QObject {
    Q_OBJECT
    std::unique_ptr<MessageScript> guard;

private slots:
    // The message script is in place before anything else is set up, and the hospital code XQ, the
    // client these windows belong to, is set after the common patient data.
    void init()
    {
        guard = std::make_unique<MessageScript>();
        hospitalWithPatient();
        hospital(QStringLiteral("XQ"));
    }
    void cleanup()
    {
        // The windows go first, while the message script still exists, so that a window being
        // destroyed does not outlive it.
        Forms::destroyAll();
        guard.reset();
    }

    // For this client the index opens the client record window.
    void indexOpensClientWindow()
    {
        // Sets the global hospital code that makes the index choose this client's window.
        Load_HospitalInfoForTest();
        frmPatientIndex& index = form<frmPatientIndex>();
        index.Load();
        index.txtHospNum->setText(kHospNum);
        bool cancel = false;
        // The validation is called directly because setText() does not make the focus leave the
        // box. It brings up the patient's admissions, which the double click below needs.
        index.txtHospNum_Validate(cancel);
        MessageScript ms;
        // The function given here runs while the dialog is open, so it has to be queued before the
        // double click that opens it.
        ms.expectModal([](QDialog* dlg) {
            // On failure QCOMPARE runs a plain return, which does not compile in a function
            // returning int. The checks therefore sit in an inner function without a result,
            // called on the spot; the other dialog handlers do the same.
            [&] {
                QCOMPARE(dlg->windowTitle(), QStringLiteral("Operation Room Nurses Record"));
                QCOMPARE(form<frmChart_XQ>().txtOPerformed->text(), QStringLiteral("OR004"));
                QCOMPARE(form<frmChart_XQ>().RefNum, QStringLiteral("OR7001"));
            }();
            return 0;
        });
        index.grdAdmissionList->setRow(1);
        index.grdAdmissionList_DblClick();
        ms.verifyDone();
    }

    // Saved with its counts, reopened unchanged; a second save keeps one set.
    void saveAndReloadWithCounts()
    {
        MessageScript ms;
        frmChart_XQ& w = openClient(QStringLiteral("0"));
        QCOMPARE(w.mshSponge->TextMatrix(1, 0), QStringLiteral("8x4"));
        QCOMPARE(w.mshOtherCount->TextMatrix(2, 0), QStringLiteral("NEEDLE COUNT"));
        // A new record starts with the first sponge option chosen; everyFieldSavedInItsColumn
        // picks the second one to see a value other than this default.
        QVERIFY(w.optSponge(0)->isChecked());
        fill(w);
        typeCount(w.mshSponge, 1, 1, QStringLiteral("10"));
        typeCount(w.mshSponge, 2, 0, QStringLiteral("lap pads"));
        // The stray letter is dropped while typing, so "5a/1" ends as "5/1"; likewise "lap pads"
        // above loses its blank and turns into capitals.
        typeCount(w.mshSponge, 2, 1, QStringLiteral("5a/1"));
        typeCount(w.mshOtherCount, 1, 1, QStringLiteral("40"));
        QCOMPARE(w.mshSponge->TextMatrix(2, 0), QStringLiteral("LAPPADS"));
        QCOMPARE(w.mshSponge->TextMatrix(2, 1), QStringLiteral("5/1"));
        save(w, ms);
        ms.verifyDone();
        // The record names the logged-in user without taking the place of
        // the one who signed, which the next window that reads it sees.
        QCOMPARE(gValidatedUserID, QStringLiteral("NURSE02"));
        // The number is read from the window after the save, which has replaced the "0" it was
        // opened with. The rest of the test uses it to find the record and its count rows.
        const QString number = form<frmChart_XQ>().RecordNum;
        QVERIFY(number != QLatin1String("0"));
        QCOMPARE(recordCount(), 1);
        // Only three grid rows were typed into, two for sponges and one for the other counts, yet
        // nine are stored: rows that hold just their default label are kept too.
        QCOMPARE(countRows(number), 9);
        // The logged-in user is recorded as the one who saved.
        QCOMPARE(db().scalar(QStringLiteral("SELECT USERID FROM STATION..tbOrMasterFile")).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT OperationDescription FROM STATION..tbOrMasterFile")).toString(),
                 QStringLiteral("Appendix removed; stump`s closure intact"));
        // The window now carries the stored number, so this save has to update the same record. If
        // it added instead, there would be two records, or 18 count rows.
        save(w, ms);
        ms.verifyDone();
        QCOMPARE(recordCount(), 1);
        QCOMPARE(countRows(number), 9);
        // The window is unloaded before reopening, so the values checked below come from the
        // database and not from boxes that were still filled.
        w.Unload();

        frmChart_XQ& again = openClient(number);
        QCOMPARE(again.txtSurgeon(0)->text(), QStringLiteral("D001"));
        // The surgeon's name is not sent by the test: the window looks it up from the code D001
        // when it loads.
        QCOMPARE(again.lblInfo(0)->text(), QStringLiteral("ALVAREZ, RAMON"));
        QCOMPARE(again.txtORNumber->text(), QStringLiteral("OR-1"));
        QCOMPARE(again.mshSponge->TextMatrix(1, 1), QStringLiteral("10"));
        QCOMPARE(again.mshSponge->TextMatrix(2, 0), QStringLiteral("LAPPADS"));
        QCOMPARE(again.mshOtherCount->TextMatrix(1, 1), QStringLiteral("40"));
        QCOMPARE(again.txtDescription->toPlainText(), QStringLiteral("Appendix removed; stump`s closure intact"));

        Printed printed;
        // The viewer is expected before the print button is clicked, and what it shows is
        // collected in printed. The report has to find the same nine count rows that countRows()
        // found.
        expectViewer(ms, printed);
        again.cmdOption(3)->click();
        ms.verifyDone();
        QVERIFY2(printed.text.contains(QStringLiteral("RECORD OF OPERATION")), qPrintable(printed.text));
        QVERIFY2(printed.text.contains(QStringLiteral("Count rows kept: 9")), qPrintable(printed.text));
    }

    // Each count grid's editor drops, as they are typed, the characters a
    // count does not take: a count takes digits, the point and the slash; a
    // label also letters, in capitals, and the characters after the
    // digits; neither the blank nor the punctuation from "!" to "-" (an
    // apostrophe is a backquote, which a count does not take either). What
    // is typed is in the cell at once, and Enter closes the editor there.
    void countKeys_data()
    {
        // The grid is given by its object name because the test finds it with findChild(). The
        // typed text goes in as key strokes and shown is what must remain of it.
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        // The letter a, the blank and the x are dropped, while the digits, the slash and the point
        // stay: "5a /1.5x" becomes "5/1.5".
        QTest::newRow("sponge count") << "mshSponge" << 1 << "5a /1.5x"
                                      << "5/1.5";
        QTest::newRow("other count") << "mshOtherCount" << 2 << "4-0 b"
                                     << "40";
        QTest::newRow("count with an apostrophe") << "mshSponge" << 3 << "1'2"
                                                  << "12";
        QTest::newRow("sponge label") << "mshSponge" << 0 << "lap pads"
                                      << "LAPPADS";
        QTest::newRow("other label") << "mshOtherCount" << 0 << "suture 2-0"
                                     << "SUTURE20";
        // Everything from "!" to "-" except the apostrophe is typed here and vanishes, while the
        // point, slash, colon, at sign and brackets after that range stay. The letters turn into
        // capitals, which leaves "AB.C/D:E@[F]".
        QTest::newRow("label punctuation") << "mshSponge" << 0 << "a!\"#$%&()*+,-b.c/d:e@[f]"
                                           << "AB.C/D:E@[F]";
        // The apostrophe lies inside the dropped range but is turned into a backquote instead, so
        // it has a row of its own. In a count, where the backquote is not taken either, it
        // disappears: "1'2" gives "12".
        QTest::newRow("label with an apostrophe") << "mshOtherCount" << 0 << "o'neil"
                                                  << "O`NEIL";
    }

    void countKeys()
    {
        QFETCH(QString, grid);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, shown);

        frmChart_XQ& w = openClient(QStringLiteral("0"));
        auto* g = w.window()->findChild<FlexGrid*>(grid);
        QVERIFY(g);
        auto* editor = g->findChild<CellEditor*>();
        QVERIFY(editor && editor->edit(2, col));
        // Row 2 may already hold a default label, such as "NEEDLE COUNT" in the other grid, so the
        // editor is emptied before typing.
        editor->lineEdit()->clear();
        QTest::keyClicks(editor->lineEdit(), typed);
        QCOMPARE(editor->lineEdit()->text(), shown);
        // The cell is compared before Enter is pressed, to show that it follows the typing; the
        // same comparison after Enter shows that closing the editor does not alter it again.
        QCOMPARE(g->TextMatrix(2, col), shown);
        QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
        QVERIFY(!editor->isEditing());
        QCOMPARE(g->TextMatrix(2, col), shown);
    }

    // The labels the window writes itself keep their blanks: typing on at
    // the end of one adds only what the editor takes, and the record stores
    // the label so.
    void writtenLabelsKeepTheirText()
    {
        MessageScript ms;
        frmChart_XQ& w = openClient(QStringLiteral("0"));
        fill(w);
        auto* editor = w.mshSponge->findChild<CellEditor*>();
        // This cell holds a default label with a blank in it, a character the editor would not
        // accept from the keyboard. Opening the editor must not filter the text that is already
        // there.
        QVERIFY(editor->edit(4, 0));
        QCOMPARE(editor->lineEdit()->text(), QStringLiteral("ABDOMINAL PACK"));
        // End moves the cursor behind the text and drops a selection, so the next keys add to the
        // label and do not replace it.
        QTest::keyClick(editor->lineEdit(), Qt::Key_End);
        // Of these two keys the blank is dropped and the s becomes a capital, so "ABDOMINAL PACK"
        // turns into "ABDOMINAL PACKS" with its first blank kept.
        QTest::keyClicks(editor->lineEdit(), QStringLiteral(" s"));
        QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
        QCOMPARE(w.mshSponge->TextMatrix(4, 0), QStringLiteral("ABDOMINAL PACKS"));
        save(w, ms);
        ms.verifyDone();
        // TYPE '1' marks the rows of the sponge grid and '2' those of the other counts; RowNo is
        // the row in the grid, so row 4 is the label edited above.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Column1 FROM STATION..TBSPONGECOUNT WHERE TYPE = '1' AND RowNo = '4'")).toString(),
                 QStringLiteral("ABDOMINAL PACKS"));
        // This label was never touched, so it shows that a default text is stored with its blank
        // as well.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Column1 FROM STATION..TBSPONGECOUNT WHERE TYPE = '2' AND RowNo = '1'")).toString(),
                 QStringLiteral("INSTRUMENT COUNT"));
    }

    // One doctor's code among the three surgeon boxes is enough to save;
    // without one the save is refused in the window's words.
    void oneDoctorAmongTheSurgeonsIsEnough_data()
    {
        // Each list holds the texts of the three surgeon boxes in order, where an empty one leaves
        // its box blank.
        QTest::addColumn<QStringList>("surgeons");
        QTest::addColumn<bool>("saved");
        QTest::newRow("an unknown code before the doctor") << QStringList{"X1", "D001", ""} << true;
        QTest::newRow("an unknown code after the doctor") << QStringList{"D001", "", "X1"} << true;
        QTest::newRow("unknown codes only") << QStringList{"X1", "", "X2"} << false;
    }
    void oneDoctorAmongTheSurgeonsIsEnough()
    {
        QFETCH(QStringList, surgeons);
        QFETCH(bool, saved);
        MessageScript ms;
        frmChart_XQ& w = openClient(QStringLiteral("0"));
        fill(w);
        // All three boxes are overwritten, blanks included, because fill() has put a valid doctor
        // into the first one, which would let every row pass.
        for (int i = 0; i < 3; ++i)
            w.txtSurgeon(i)->setText(surgeons.at(i));
        if (saved) {
            save(w, ms);
        } else {
            // No signature is queued here: the refusal has to come before the save asks for one.
            // The title and the critical icon are checked along with the text.
            ms.expect(QStringLiteral("Please enter correct Doctor/Surgeon Code."), QStringLiteral("Notification"), vbCritical, vbOK);
            w.cmdOption(0)->click();
        }
        ms.verifyDone();
        QCOMPARE(recordCount(), saved ? 1 : 0);
        // The first box is stored as typed even when its code is unknown: for the first row
        // SurgeonID1 holds "X1", and the doctor found in the second box does not move up into its
        // place.
        if (saved)
            QCOMPARE(db().scalar(QStringLiteral("SELECT SurgeonID1 FROM STATION..tbOrMasterFile")).toString(), surgeons.at(0));
    }

    // A count grid's editor opens on the cell entered, holding its text, and
    // Enter closes it there. After a load it stands on the first label as
    // stored, so going on to another cell never writes the default label
    // back over the stored one.
    void countEditorFollowsTheCell()
    {
        MessageScript ms;
        frmChart_XQ& w = openClient(QStringLiteral("0"));
        fill(w);
        // This replaces the default label "8x4" with one that differs from it, stored as
        // "8X4GAUZE". Without a different label, the default being written back later would not
        // show.
        typeCount(w.mshSponge, 1, 0, QStringLiteral("8x4gauze"));
        save(w, ms);
        ms.verifyDone();
        const QString number = form<frmChart_XQ>().RecordNum;
        w.Unload();

        frmChart_XQ& again = openClient(number);
        CellEditor* editor = again.mshSponge->findChild<CellEditor*>();
        // Nobody has clicked into the grid yet: the load itself leaves the editor open on row 1,
        // column 0.
        QVERIFY(editor->isEditing());
        QCOMPARE(QPoint(editor->row(), editor->col()), QPoint(1, 0));
        QCOMPARE(editor->lineEdit()->text(), QStringLiteral("8X4GAUZE"));
        // Moving the current cell makes the editor leave the label cell and open on the new one.
        // If it still held the default text, leaving would write "8x4" over the stored label,
        // which the check of cell (1, 0) would show.
        again.mshSponge->setRowCol(3, 2);
        QVERIFY(editor->isEditing());
        QCOMPARE(QPoint(editor->row(), editor->col()), QPoint(3, 2));
        QCOMPARE(again.mshSponge->TextMatrix(1, 0), QStringLiteral("8X4GAUZE"));
        QTest::keyClicks(editor->lineEdit(), QStringLiteral("7"));
        QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
        QVERIFY(!editor->isEditing());
        // Enter closes the editor but does not move on to the next cell, so the grid still stands
        // on row 3, column 2.
        QCOMPARE(QPoint(again.mshSponge->Row(), again.mshSponge->Col()), QPoint(3, 2));
        QCOMPARE(again.mshSponge->TextMatrix(3, 2), QStringLiteral("7"));
        ms.verifyDone();
    }

    // A failure inside the save leaves no record and no counts.
    void failedSaveLeavesNothing()
    {
        MessageScript ms;
        frmChart_XQ& w = openClient(QStringLiteral("0"));
        fill(w);
        // The record is written, then the server fails.
        const ProcedureInfo real = *procedures::find(QStringLiteral("STATION..sp_Save_ORDiagnosis"));
        // The replacement runs the real procedure first and throws afterwards. So there is a
        // written record to take back, which a procedure failing at once would not give.
        procedures::add(real.name, real.parameters, [real](Connection& c, QVariantList& a) -> RecordSet {
            real.body(c, a);
            throw DbError(QStringLiteral("connection lost"));
        });
        signAs(ms, QStringLiteral("NURSE02"));
        ms.expectContaining(QStringLiteral("connection lost"), vbOK);
        w.cmdOption(0)->click();
        // The real procedure is put back before the checks, because a failing check returns from
        // the test and would skip this line.
        procedures::add(real.name, real.parameters, real.body);
        ms.verifyDone();
        QCOMPARE(recordCount(), 0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..TBSPONGECOUNT")).toInt(), 0);
        // The window still carries "0" and its entries, so the user can save again and the
        // operation is still treated as a new one.
        QCOMPARE(form<frmChart_XQ>().RecordNum, QStringLiteral("0"));
        QCOMPARE(w.txtSurgeon(0)->text(), QStringLiteral("D001"));
    }

    // The reset deletes the record and audits it with the reason its signer
    // gave, whatever another window's sign-in leaves in the shared one.
    void resetAuditsItsSignersReason()
    {
        MessageScript ms;
        frmChart_XQ& w = openClient(QStringLiteral("0"));
        fill(w);
        save(w, ms);
        ms.verifyDone();
        // The order matters: the question is answered first, then the signer gives a reason, and
        // the success message comes last.
        ms.expect(QStringLiteral("Are you sure want to reset saved information for this operation?"), vbYes);
        scenario::signAsThenReplaced(ms, QStringLiteral("NURSE02"), QStringLiteral("WRONG PATIENT"));
        ms.expect(QStringLiteral("Information successfully reset."), vbOK);
        w.cmdReset->click();
        ms.verifyDone();
        QCOMPARE(recordCount(), 0);
        // Only audit rows beginning with RESET are read, so rows that other steps may have logged
        // do not disturb the count.
        const RecordSet audit = db().open(QStringLiteral("SELECT Remarks, UserID FROM STATION..tbStationLogs WHERE Remarks LIKE 'RESET%'"));
        QCOMPARE(audit.RecordCount(), 1);
        // The remark is a fixed beginning followed by the reason typed at this signature. A reason
        // taken from the shared sign-in would show here as a different text.
        QCOMPARE(audit.Fields(QStringLiteral("Remarks")).toString(), QStringLiteral("RESET OR CHART: WRONG PATIENT"));
        QCOMPARE(audit.Fields(QStringLiteral("UserID")).toString(), QStringLiteral("NURSE02"));
    }

    // The reset and the staff update write their audit row in their own
    // transaction: when the row cannot be written nothing changes.
    void auditedChangesFailWithTheirAuditRow()
    {
        MessageScript ms;
        frmChart_XQ& w = openClient(QStringLiteral("0"));
        fill(w);
        save(w, ms);
        ms.verifyDone();
        // The flag makes the patient a cardiovascular case, without which the search below would
        // not list the admission.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET isCVOR = 1 WHERE IdNum = ?"), {kIdNum});
        frmCVORPatients& list = form<frmCVORPatients>();
        list.Load();
        list.txtKey->setText(QStringLiteral("DELA"));
        list.lblRegister_Click();
        list.mshRequests->setRow(1);

        // The audit table disappears only now, after the record is saved and the case is listed,
        // so just the two audited changes run into its absence. It is gone until this object
        // leaves its scope.
        testdb::DroppedTable noAudit(QStringLiteral("STATION..tbStationLogs"));
        ms.expect(QStringLiteral("Are you sure want to reset saved information for this operation?"), vbYes);
        signAs(ms, QStringLiteral("NURSE02"));
        ms.expectContaining(QStringLiteral("Please notify your IT department."), vbOK);
        w.cmdReset->click();
        ms.verifyDone();
        QCOMPARE(recordCount(), 1);
        // The refused reset leaves the record stored and its window open, as if it had not been
        // asked for.
        QVERIFY(w.isLoaded());

        // The script is captured by reference because the handler queues two more answers on it
        // while the dialog is open: the signature and the error message raised by the save button.
        ms.expectModal([&ms](QDialog*) {
            frmUpdateCVOR& u = form<frmUpdateCVOR>();
            u.txtSurgeon->setText(QStringLiteral("ALVAREZ, RAMON"));
            signAs(ms, QStringLiteral("NURSE01"));
            ms.expectContaining(QStringLiteral("Please notify your IT department."), vbOK);
            u.cmdSave->click();
            [&] { QVERIFY(u.isLoaded()); }();
            return 0;
        });
        list.cmdEdit->click();
        ms.verifyDone();
        // The staff update is undone together with its missing audit row, so no row holds the
        // surgeon entered in the dialog.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbCVORInfo WHERE Surgeon = 'ALVAREZ, RAMON'")).toInt(), 0);
    }

    // A stored record opens on the days it holds and, saved without a
    // change, keeps every column: one the standard record saved (no end
    // date, which takes the day shown, the operation's time in its date,
    // its own relative value code, findings and category code), one that
    // ended past midnight, one whose patient came in the evening before.
    void reopenedAndSavedUnchanged_data()
    {
        QTest::addColumn<QStringList>("moments"); // date, in, anesthesia, began, ended, out, end date
        QTest::addColumn<QString>("beganShown");
        QTest::addColumn<QString>("endedShown");
        // The last moment is empty, so the record has no end date, and its operation date carries
        // the time 21:00 where the other rows have 00:00. Both pickers must show yesterday.
        QTest::newRow("saved by the standard record")
            << QStringList{"y 21:00", "y 21:00", "y 21:15", "y 21:30", "y 22:30", "y 23:00", ""} << "y"
            << "y";
        // The operation began yesterday at 23:30 and ended today at 00:45, so the two day pickers
        // must differ. Putting the end time on the first day would place the end almost a day
        // before the beginning.
        QTest::newRow("ended past midnight")
            << QStringList{"y 00:00", "y 23:00", "y 23:15", "y 23:30", "t 00:45", "t 01:10", "t 00:00"} << "y"
            << "t";
        // The patient came in yesterday at 23:50 but the operation is dated today. The window
        // shows only today in its two day pickers, so the save must not move the patient's arrival
        // to today.
        QTest::newRow("patient in the evening before")
            << QStringList{"t 00:00", "y 23:50", "t 00:05", "t 00:10", "t 01:00", "t 01:30", "t 00:00"} << "t"
            << "t";
    }
    void reopenedAndSavedUnchanged()
    {
        QFETCH(QStringList, moments);
        QFETCH(QString, beganShown);
        QFETCH(QString, endedShown);
        // The record is written through the stored procedure and not through the window, so it can
        // hold values the window did not produce, such as a date with a time in it.
        recordargs::ORDiagnosis r;
        r.HospNum = kHospNum;
        r.IDNUM = kIdNum;
        r.TransDate = moment(QStringLiteral("y 23:59"));
        r.USERID = QStringLiteral("NURSE01");
        r.SurgeonID1 = QStringLiteral("D001");
        r.SnurseID1 = QStringLiteral("NURSE02");
        r.CnurseID1 = QStringLiteral("NURSE01");
        r.AnestheID = QStringLiteral("D004");
        r.Anesthesia = QStringLiteral("SPINAL ANESTHESIA");
        r.OperationDate = moment(moments[0]);
        r.PatientIn = moment(moments[1]);
        r.AnesthesiaTime = moment(moments[2]);
        r.OperationTime1 = moment(moments[3]);
        r.OperationTime2 = moment(moments[4]);
        r.PatientOut = moment(moments[5]);
        r.OperationTime3 = moment(moments[1]);
        r.ProcedureID = QStringLiteral("OR004");
        r.Category = QStringLiteral("3");
        r.SC = QStringLiteral("Y");
        r.prod = QStringLiteral("ACUTE APPENDICITIS");
        r.PF = QStringLiteral("PF NOTE");
        r.ot = QStringLiteral("OT NOTE");
        r.PatientType = QStringLiteral("I");
        r.StationID = gStationID.toString();
        r.REFNUM = QStringLiteral("OR7001");
        // Number 0 asks the procedure for a new record; the number it assigns comes back in the
        // first field of its result.
        r.OperatingNum = 0;
        r.AROD = QStringLiteral("D001");
        r.PHICCODE = QStringLiteral("44950");
        r.ORNumber = QStringLiteral("OR-1");
        r.Opfindings = QStringLiteral("Inflamed appendix.");
        r.Unit = QStringLiteral("80");
        const QString number = db().call(QStringLiteral("STATION..sp_Save_ORDiagnosis"), r.toParams()).Fields(0).toString();
        // The arguments filled in above carry no end date, so it is set separately; for the row
        // with an empty moment this binds a null.
        db().execute(QStringLiteral("UPDATE STATION..tbOrMasterFile SET OperationDateEnd = ? WHERE OperatingNum = ?"),
                     {moment(moments[6]), number.toLongLong()});
        // The picture of the record is taken after the end date is written and before the window
        // opens, so every difference found later comes from the window.
        QMap<QString, QString> before = storedRecord(number);
        // A record without an end date gets the day it shows.
        if (moments[6].isEmpty())
            before[QStringLiteral("operationdateend")] = momentText(endedShown + QStringLiteral(" 00:00"));

        MessageScript ms;
        frmChart_XQ& w = openClient(number);
        // The table gives only the day letter, so " 00:00" is added to make a text that moment()
        // can read: "y" becomes "y 00:00".
        QCOMPARE(w.dtpOperation0->date(), moment(beganShown + QStringLiteral(" 00:00")).toDateTime().date());
        QCOMPARE(w.dtpOperation4->date(), moment(endedShown + QStringLiteral(" 00:00")).toDateTime().date());
        QCOMPARE(w.dtpOperation2->time(), moment(moments[4]).toDateTime().time());
        save(w, ms);
        ms.verifyDone();
        // The comparison is between whole records, and the names of the changed columns become the
        // failure message, one to a line.
        const QStringList changed = changedColumns(before, storedRecord(number));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1Char('\n'))));
    }

    // Every field of the window is saved into its own column: each holds a
    // value no other field holds, so a value sent in a neighbour's place
    // shows.
    void everyFieldSavedInItsColumn()
    {
        // With two more doctors each surgeon box can hold a valid code of its own, so swapped
        // surgeon columns would be noticed.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
                                    "('D005', 'REYES', 'ANA'), ('D006', 'LIM', 'ROSA')"));
        MessageScript ms;
        frmChart_XQ& w = openClient(QStringLiteral("0"));
        const QList<std::pair<QLineEdit*, QString>> boxes{
            {w.txtSurgeon(0), "D001"}, {w.txtSurgeon(1), "D005"}, {w.txtSurgeon(2), "D006"}, {w.txtSNurse(0), "SN-1"}, {w.txtSNurse(1), "SN-2"}, {w.txtSNurse(2), "SN-3"}, {w.txtCNurse(0), "CN-1"}, {w.txtCNurse(1), "CN-2"}, {w.txtAnesthesiologist, "D004"}, {w.txtAnesthesia, "SPINAL ANESTHESIA"}, {w.txtAnesth(0), "AN-1"}, {w.txtAnesth(1), "AN-2"}, {w.txtCOthers, "CN-OTHERS"}, {w.txtSOthers, "SN-OTHERS"}, {w.txtOtherSurgeons, "SURGEON-OTHERS"}, {w.txtAnesOthers, "AN-OTHERS"}, {w.txtORNumber, "ROOM-9"}};
        for (const auto& [box, value] : boxes)
            box->setText(value);
        // The seven note boxes end in columns whose names do not follow one another: 0 to 5 go to
        // prod, psod, procnd, psoc, meds and drains, and 6 goes to Remarks.
        for (int i = 0; i < 7; ++i)
            w.txtEntry(i)->setPlainText(QStringLiteral("NOTE %1").arg(i));
        w.txtDescription->setPlainText(QStringLiteral("DESCRIPTION"));
        // The category is chosen by its text but stored as a code: "Medium" is expected as "1". In
        // the same way the second sponge option, chosen next, is stored as "N".
        w.cboCategory->setCurrentText(QStringLiteral("Medium"));
        w.optSponge(1)->setChecked(true);
        // There are two day pickers but five times. The beginning day must go with the arrival,
        // the anesthesia and the start, and the end day with the finish and the departure: 08:23
        // belongs to yesterday and 09:34 to today.
        w.dtpOperation0->setDate(moment(QStringLiteral("y 00:00")).toDateTime().date());
        w.dtpOperation4->setDate(moment(QStringLiteral("t 00:00")).toDateTime().date());
        w.dtpOperation7->setTime(QTime(8, 1));
        w.dtpOperation5->setTime(QTime(8, 12));
        w.dtpOperation1->setTime(QTime(8, 23));
        w.dtpOperation2->setTime(QTime(9, 34));
        w.dtpOperation8->setTime(QTime(10, 45));
        save(w, ms);
        ms.verifyDone();

        const QMap<QString, QString> stored = storedRecord(form<frmChart_XQ>().RecordNum);
        // The expected values name the columns in mixed case, while storedRecord() has its keys in
        // small letters, so each name is lowered before it is looked up.
        const QList<std::pair<const char*, QString>> expected{
            {"HospNum", kHospNum}, {"IDNUM", kIdNum}, {"USERID", "NURSE01"}, {"SurgeonID1", "D001"}, {"SurgeonID2", "D005"}, {"SurgeonID3", "D006"}, {"SnurseID1", "SN-1"}, {"SnurseID2", "SN-2"}, {"CnurseID1", "CN-1"}, {"CnurseID2", "CN-2"}, {"AnestheID", "D004"}, {"Anesthesia", "SPINAL ANESTHESIA"}, {"OperationDate", momentText("y 00:00")}, {"OperationTime1", momentText("y 08:23")}, {"OperationTime2", momentText("t 09:34")}, {"ProcedureID", "OR004"}, {"Category", "1"}, {"SC", "N"}, {"prod", "NOTE 0"}, {"psod", "NOTE 1"}, {"procnd", "NOTE 2"}, {"psoc", "NOTE 3"}, {"meds", "NOTE 4"}, {"drains", "NOTE 5"}, {"PatientType", "I"}, {"REFNUM", "OR7001"}, {"AnesthesiaTime", momentText("y 08:12")}, {"Remarks", "NOTE 6"}, {"PatientIn", momentText("y 08:01")}, {"PatientOut", momentText("t 10:45")}, {"ORNumber", "ROOM-9"}, {"Anesth1", "AN-1"}, {"Anesth2", "AN-2"}, {"Nurse3", "SN-3"}, {"CNOthers", "CN-OTHERS"}, {"SNOthers", "SN-OTHERS"}, {"OtherSurgeons", "SURGEON-OTHERS"}, {"OperationDateEnd", momentText("t 00:00")}, {"OperationDescription", "DESCRIPTION"}, {"AnesOthers", "AN-OTHERS"}};
        for (const auto& [column, value] : expected)
            QVERIFY2(stored.value(QString::fromLatin1(column).toLower()) == value,
                     qPrintable(QStringLiteral("%1: '%2', expected '%3'")
                                    .arg(QString::fromLatin1(column), stored.value(QString::fromLatin1(column).toLower()), value)));
    }

    // Each check of the save refuses with its message. The code checks
    // leave the shared code search checking typed codes; a refusal among
    // them sets it back to listing, one after them leaves it so, and the
    // anesthesia box, which does not set it, then opens no list for a text
    // that is no code.
    void checks_data()
    {
        // The number selects what checks() spoils in a window that is otherwise ready to save, so
        // the message can only come from that one value.
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("list"); // the anesthesia box lists afterwards
        QTest::newRow("surgeon unknown") << 0 << "Please enter correct Doctor/Surgeon Code." << true;
        QTest::newRow("anesthesiologist blank") << 1 << "Please enter correct Anesthesiologist Code." << true;
        QTest::newRow("anesthesia blank") << 2 << "Please enter correct Type of Anesthesia." << true;
        QTest::newRow("procedure unknown") << 3 << "Please enter correct Procedure Code." << true;
        QTest::newRow("circulating nurse 1 blank") << 4 << "Please enter Circulating Nurse." << false;
        QTest::newRow("scrub nurse 1 blank") << 5 << "Please enter Scrub Nurse." << false;
        QTest::newRow("room blank") << 6 << "Please enter Operating Room Number." << false;
    }
    // Spoils one value, expects the refusal, then types into the anesthesia box to see in which
    // state the refusal left the shared code search.
    void checks()
    {
        QFETCH(int, change);
        QFETCH(QString, message);
        QFETCH(bool, list);
        MessageScript ms;
        frmChart_XQ& w = openClient(QStringLiteral("0"));
        fill(w);
        switch (change) {
        case 0:
            w.txtSurgeon(0)->setText(QStringLiteral("X1"));
            break;
        case 1:
            w.txtAnesthesiologist->clear();
            break;
        case 2:
            // A single blank, and not an empty box, shows that the check ignores blanks around the
            // text.
            w.txtAnesthesia->setText(QStringLiteral(" "));
            break;
        case 3:
            w.txtOPerformed->setText(QStringLiteral("OR999"));
            break;
        case 4:
            w.txtCNurse(0)->clear();
            // The second circulating nurse is filled in to show that it does not stand in for the
            // first one here, although the look-up tested in nurseCodesLookedUp() accepts either
            // box.
            w.txtCNurse(1)->setText(QStringLiteral("NURSE01"));
            break;
        case 5:
            w.txtSNurse(0)->clear();
            break;
        case 6:
            w.txtORNumber->clear();
            break;
        default:
            break;
        }
        // Only the refusal is queued, without a signature, because the checks run before the save
        // asks who signs.
        ms.expect(message, vbOK);
        w.cmdOption(0)->click();
        ms.verifyDone();
        QCOMPARE(recordCount(), 0);

        w.txtAnesthesia->clear();
        // Where the search is back to listing, "spin" and Enter open the list and picking EA002
        // puts the full name in the box. Otherwise no list is expected and the typed text stays,
        // in capitals, as "SPIN".
        if (list)
            expectCodePick(ms, QStringLiteral("EA002"));
        QTest::keyClicks(w.txtAnesthesia, QStringLiteral("spin"));
        QTest::keyClick(w.txtAnesthesia, Qt::Key_Return);
        // Lets events that are still waiting run, so that a list opened from the event queue is
        // not missed by the checks that follow.
        QCoreApplication::processEvents();
        ms.verifyDone();
        QCOMPARE(w.txtAnesthesia->text(), list ? QStringLiteral("SPINAL ANESTHESIA") : QStringLiteral("SPIN"));
    }

    // The nurse look-ups take the first box, else the second, and a box
    // counts only when it holds a user's employee ID.
    void nurseCodesLookedUp_data()
    {
        QTest::addColumn<bool>("scrub");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("known");
        QTest::newRow("scrub first known") << true << "NURSE02" << QString() << true;
        // The blanks around the second code show that it is trimmed before it is looked up.
        QTest::newRow("scrub first unknown, second known") << true << "X9"
                                                           << " NURSE01 " << true;
        QTest::newRow("scrub both unknown") << true << "X9"
                                            << "X8" << false;
        QTest::newRow("scrub both blank") << true << " " << QString() << false;
        QTest::newRow("circulating first blank, second known") << false << QString() << "NURSE01" << true;
        // An unknown code in the second box does no harm once the first box holds a known one.
        QTest::newRow("circulating first known, second unknown") << false << "NURSE01"
                                                                 << "X9" << true;
        QTest::newRow("circulating unknown") << false << "X9" << QString() << false;
    }
    // Calls the two look-ups directly and does not save, so the other boxes can stay empty and
    // only the pair of nurse boxes decides the result.
    void nurseCodesLookedUp()
    {
        QFETCH(bool, scrub);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, known);
        // Two nurses hold accounts; X8 and X9 do not.
        for (const char* id : {"NURSE01", "NURSE02"})
            testdb::owner().execute(QStringLiteral("INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID) VALUES (?)"), {QString::fromLatin1(id)});
        MessageScript ms;
        frmChart_XQ& w = openClient(QStringLiteral("0"));
        (scrub ? w.txtSNurse(0) : w.txtCNurse(0))->setText(first);
        (scrub ? w.txtSNurse(1) : w.txtCNurse(1))->setText(second);
        QCOMPARE(scrub ? w.Check_ScrubNurseCodes() : w.Check_CirculatingNurseCodes(), known);
        ms.verifyDone();
    }

    // The search label lights up under the pointer and rests again over
    // the frame around it; pressed, its text grows a point, underlined,
    // until the button is let go.
    void searchLabelLook()
    {
        frmCVORPatients& list = form<frmCVORPatients>();
        list.Load();
        list.window()->show();
        // The window has to be on the screen before the pointer events below, which use global
        // positions and the final layout of the frame.
        QVERIFY(QTest::qWaitForWindowExposed(list.window()));
        QLabel* label = list.lblRegister;
        // Reads the label's background afresh at each call. Inside this test the name hides the
        // helper fill() that completes a chart window.
        auto fill = [label] { return label->palette().color(QPalette::Window); };
        QCOMPARE(fill(), frmCVORPatients::kSearchResting);
        // The pointer moving over a control, as the window system tells it.
        auto moveOver = [](QWidget* control, const QPoint& at) {
            QMouseEvent move(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            // The event is sent and not posted, so it is handled before this call returns and the
            // colour can be compared on the next line.
            QApplication::sendEvent(control, &move);
        };
        moveOver(label, label->rect().center());
        QCOMPARE(fill(), frmCVORPatients::kSearchLit);
        // Makes sure that the corner used next is bare frame: a control lying there would get the
        // pointer in real use, and the frame would not.
        QVERIFY(!list.Frame1->childAt(1, 1));
        moveOver(list.Frame1, QPoint(1, 1));
        QCOMPARE(fill(), frmCVORPatients::kSearchResting);

        const QFont resting = label->font();
        QTest::mousePress(label, Qt::LeftButton);
        QCOMPARE(label->font().pointSizeF(), resting.pointSizeF() + 1);
        QVERIFY(label->font().underline());
        MessageScript ms;
        // Queued between press and release, because letting go of the button is what starts the
        // search; with no key entered, it answers with this message.
        ms.expect(QStringLiteral("Please enter search key."), vbOK);
        QTest::mouseRelease(label, Qt::LeftButton);
        ms.verifyDone();
        // The whole font is compared with the copy taken before the press, so both the size and
        // the underline must be back.
        QCOMPARE(label->font(), resting);
    }

    // A cardiovascular case is found, its staff updated and its census printed.
    void cardiovascularCase()
    {
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET isCVOR = 1 WHERE IdNum = ?"), {kIdNum});
        MessageScript ms;
        frmCVORPatients& list = form<frmCVORPatients>();
        list.Load();
        QCOMPARE(list.cboSearchType->currentText(), QStringLiteral("Lastname"));
        // Both refusals are tried before the first search: searching without a key, and printing
        // while no case is listed.
        ms.expect(QStringLiteral("Please enter search key."), vbOK);
        QTest::mouseClick(list.lblRegister, Qt::LeftButton);
        ms.expect(QStringLiteral("Please select patient case to print."), vbOK);
        list.cmdPrint->click();
        // The key is typed in small letters to show that the box turns it into capitals; Enter
        // then runs the same search as the label.
        QTest::keyClicks(list.txtKey, QStringLiteral("dela"));
        QCOMPARE(list.txtKey->text(), QStringLiteral("DELA"));
        QTest::keyClick(list.txtKey, Qt::Key_Return);
        ms.verifyDone();
        FlexGrid* g = list.mshRequests;
        QCOMPARE(g->TextMatrix(1, frmCVORPatients::colHospNum), kHospNum);
        QCOMPARE(g->TextMatrix(1, frmCVORPatients::colRefNum), QStringLiteral("OR7001"));
        QCOMPARE(g->TextMatrix(1, frmCVORPatients::colItemID), QStringLiteral("OR004"));

        ms.expectModal([&ms](QDialog* dlg) {
            frmUpdateCVOR& u = form<frmUpdateCVOR>();
            [&] {
                QCOMPARE(dlg->windowTitle(), QStringLiteral("Update CVOR Info"));
                QCOMPARE(u.txtId->text(), kIdNum);
                // The case has no staff stored yet, so the window opens with an empty surgeon; the
                // save below has to create the row, and exactly one is expected.
                QVERIFY(u.txtSurgeon->text().isEmpty());
            }();
            u.txtSurgeon->setText(QStringLiteral("ALVAREZ, RAMON"));
            // This name is typed in mixed case and must be stored so, unlike the search key, which
            // becomes capitals.
            QTest::keyClicks(u.txtPerfutionist, QStringLiteral("Reyes, Ana"));
            signAs(ms, QStringLiteral("NURSE01"));
            ms.expect(QStringLiteral("You have successfully updated CVOR info."), vbOK);
            u.cmdSave->click();
            return 0;
        });
        list.cmdEdit->click();
        ms.verifyDone();
        RecordSet staff = db().open(QStringLiteral("SELECT Surgeon, Perfutionist, UserID FROM STATION..tbCVORInfo"));
        QCOMPARE(staff.RecordCount(), 1);
        QCOMPARE(staff.Fields(QStringLiteral("Perfutionist")).toString(), QStringLiteral("Reyes, Ana"));
        QCOMPARE(staff.Fields(QStringLiteral("UserID")).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Remarks = 'Modified CVOR Info'")).toInt(), 1);

        Printed printed;
        expectViewer(ms, printed);
        list.cmdPrint->click();
        ms.verifyDone();
        QCOMPARE(printed.title, QStringLiteral("CVOR Census"));
        QVERIFY2(printed.text.contains(QStringLiteral("CVOR CENSUS")), qPrintable(printed.text));
        // The census is printed after the update, so it must show the surgeon just entered.
        QVERIFY2(printed.text.contains(QStringLiteral("Surgeon: ALVAREZ, RAMON")), qPrintable(printed.text));
        QVERIFY2(printed.text.contains(QStringLiteral("APPENDECTOMY")), qPrintable(printed.text));

        // A failed update keeps the window open with the entries as typed.
        {
            // The procedure fails only inside this block, as the object goes out of scope at its
            // end. The check after the block reads the table and finds the intensivist still
            // empty.
            chartfixture::FailingProcedure failing(QStringLiteral("STATION..UpdateCVORInfo"), QStringLiteral("server busy"));
            ms.expectModal([&ms](QDialog*) {
                frmUpdateCVOR& u = form<frmUpdateCVOR>();
                u.txtIntensivist->setText(QStringLiteral("LIM, ROSA"));
                signAs(ms, QStringLiteral("NURSE01"));
                ms.expectContaining(QStringLiteral("server busy"), vbOK);
                u.cmdSave->click();
                [&] {
                    QVERIFY(u.isLoaded());
                    QCOMPARE(u.txtIntensivist->text(), QStringLiteral("LIM, ROSA"));
                }();
                return 0;
            });
            list.cmdEdit->click();
            ms.verifyDone();
        }
        QVERIFY(db().scalar(QStringLiteral("SELECT Intensivist FROM STATION..tbCVORInfo")).toString().isEmpty());

        // A search that finds nothing empties the list.
        list.txtKey->setText(QStringLiteral("NOBODY"));
        ms.expect(QStringLiteral("No record found."), vbOK);
        list.lblRegister_Click();
        ms.verifyDone();
        // The first row remains in the grid but its cells are blank, so the case found earlier can
        // no longer be read from it.
        QVERIFY(g->TextMatrix(1, frmCVORPatients::colRefNum).isEmpty());
    }

    // Each pick button of the staff update fills its own box and no other:
    // a doctor from the code search, a nurse from the staff picker.
    void staffPickButtonsFillTheirOwnBoxes_data()
    {
        // Buttons and boxes are given by object name, and the last column tells which picker the
        // button opens. The box for the perfusionist has no button in this table, but the test
        // still checks that it stays empty.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("doctor");
        QTest::newRow("surgeon") << "cmdSurgeon"
                                 << "txtSurgeon" << true;
        QTest::newRow("assistant surgeon") << "cmdAssistSurg"
                                           << "txtAssistSurg" << true;
        QTest::newRow("anesthesiologist") << "cmdAnes"
                                          << "txtAnes" << true;
        QTest::newRow("associate anesthesiologist") << "cmdAssoc"
                                                    << "txtAssocAnes" << true;
        QTest::newRow("intensivist") << "cmdIntensivist"
                                     << "txtIntensivist" << true;
        QTest::newRow("surgical nurse 1") << "cmdSurgNurse1"
                                          << "txtSurgical1" << false;
        QTest::newRow("surgical nurse 2") << "cmdSurgNurse2"
                                          << "txtSurgical2" << false;
        QTest::newRow("circulator 1") << "cmdCirc1"
                                      << "txtCirculator1" << false;
        QTest::newRow("circulator 2") << "cmdCirc2"
                                      << "txtCirculator2" << false;
    }

    void staffPickButtonsFillTheirOwnBoxes()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(bool, doctor);
        frmUpdateCVOR& u = form<frmUpdateCVOR>();
        // The case is identified by hand before the load because the window is opened here on its
        // own, without the patient list that normally passes it on.
        u.ID = kIdNum;
        u.RefNo = QStringLiteral("OR7001");
        u.ItemID = QStringLiteral("OR004");
        u.Load();
        MessageScript ms;
        if (doctor) {
            // The handler looks for the row of D004 by its code and not by its position, starting
            // at 1 to pass over the heading row, then confirms with the select button.
            ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* dlg) {
                auto* g = dlg->findChild<FlexGrid*>(QStringLiteral("grdList"));
                for (int r = 1; r < g->Rows(); ++r)
                    if (g->TextMatrix(r, 0) == QLatin1String("D004"))
                        g->setRow(r);
                QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
                return 0;
            });
        } else {
            ms.expectModal([](QDialog*) {
                frmStaff& s = form<frmStaff>();
                FlexGrid* g = s.MSHFlexGrid1;
                for (int r = 1; r < g->Rows(); ++r)
                    if (g->TextMatrix(r, 1).trimmed() == QLatin1String("NURSE02")) {
                        g->setRow(r);
                        s.MSHFlexGrid1_DblClick();
                    }
                return 1;
            });
        }
        QTest::mouseClick(u.window()->findChild<QPushButton*>(button), Qt::LeftButton);
        ms.verifyDone();
        // Checks all ten boxes with one comparison: a box must be empty exactly when it is not the
        // one named in the row. So the right box being empty fails, and so does any other box
        // being filled.
        for (QLineEdit* e : {u.txtSurgeon.data(), u.txtAssistSurg.data(), u.txtAnes.data(), u.txtAssocAnes.data(), u.txtIntensivist.data(),
                             u.txtPerfutionist.data(), u.txtSurgical1.data(), u.txtSurgical2.data(), u.txtCirculator1.data(),
                             u.txtCirculator2.data()})
            QCOMPARE(e->text().isEmpty(), e->objectName() != box);
        // The box takes the person's name and not the code: SANTOS belongs to D004 and RAMOS to
        // NURSE02.
        QVERIFY(u.window()->findChild<QLineEdit*>(box)->text().contains(doctor ? QStringLiteral("SANTOS") : QStringLiteral("RAMOS")));
    }

private:
    // It stands under plain private and not under private slots, so Qt Test does not take it for a
    // test of its own.
    static void Load_HospitalInfoForTest() { gHospitalCode = QStringLiteral("XQ"); }
};

// Supplies main() with an application object that can show widgets. The generated moc file has to
// be included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestClientRecords)
#include "test_clientrecords.moc"
