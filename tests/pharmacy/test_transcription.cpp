// Transcription notes: typed through the grid, saved under one drawn "AS"
// number, listed and revoked in the status window; a save without a complete
// row or without its counter writes nothing.
#include "pharmacy/frmTranscription.h"
#include "pharmacy_fixture.h"

#include <QLabel>

using namespace pharmacyfixture;

// Covers two windows that meet in the transcription notes table: the entry window writes lines to
// it under a number drawn from a counter, and the status window lists those lines and revokes
// them. Tests that save plant the counter row first, type rows through enter() and press the save
// button. Tests of the status window alone insert their line directly or leave the table empty.
// Expected messages are queued before the key or click that raises them.
class TestTranscription : public QObject {
    Q_OBJECT

    static frmTranscription& open()
    {
        frmTranscription& f = form<frmTranscription>();
        f.Show(vbModeless);
        return f;
    }
    // Code, dosage, quantity, remarks: with the brand list an item brings no
    // default dosage, so each is typed.
    static void typeRow(frmTranscription& f, const QString& code, const QString& qty)
    {
        // The empty remarks at the end carry the editor to the next row's code, so calls can
        // follow one another. The dosage is fixed, and savedListedAndRevoked() looks for it in the
        // saved lines.
        enter(f, code);
        enter(f, QStringLiteral("TID"));
        enter(f, qty);
        enter(f, QString());
    }
    // Plants the row a save draws its number from; "next" is the number the coming save will get.
    // A test that leaves this out has no counter at all.
    static void counter(qlonglong next)
    {
        db().execute(QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (?, 1)"), {next});
    }
    // Reads column 7 of the status window's list as it stands, so that window must have been shown
    // first.
    static QString status(int row) { return form<frmTranscriptionStatus>().MSHFlexAssess->TextMatrix(row, 7); }

private slots:
    void init() { start(); }
    void cleanup() { Forms::destroyAll(); }

    void savedListedAndRevoked()
    {
        // The save takes 100, which becomes AS100, and leaves 101 for the next one.
        counter(100);
        frmTranscription& f = open();
        QCOMPARE(f.txtPatient->text(), QStringLiteral("SANTOS, ANA"));
        typeRow(f, QStringLiteral("1001"), QStringLiteral("2"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 4), QStringLiteral("2"));
        // Two at 350 each make 700.
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 5), QStringLiteral("700"));
        QCOMPARE(f.Editor()->row(), 2); // Remarks goes on to the next row's code
        typeRow(f, QStringLiteral("1003"), QStringLiteral("4"));

        MessageScript ms;
        ms.expect(QStringLiteral("Transcription successfully saved."), vbOK);
        QTest::mouseClick(f.cmdMedOption(0), Qt::LeftButton);
        ms.verifyDone();
        // The save has unloaded the window, but the object lives until cleanup(), so its number
        // can still be read.
        QCOMPARE(f.SavedNumber(), QStringLiteral("AS100"));
        QVERIFY(!f.isLoaded());
        QCOMPARE(count(QStringLiteral("SELECT AssessmentNum FROM BILLING..tbAssessmentNum")), 101);
        // Both lines must carry the same number: one draw serves the whole save, not one for each
        // line.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseTranscriptionNotes WHERE AssessNum = 'AS100' AND IDNum = 'A1' "
                                      "AND RoomID = '301' AND Dosage = 'TID'")),
                 2);

        frmTranscriptionStatus& s = form<frmTranscriptionStatus>();
        s.Show(vbModeless);
        // The heading and the two saved lines; unlike the entry grid, this list has no empty row
        // at the end.
        QCOMPARE(s.MSHFlexAssess->Rows(), 3);
        QCOMPARE(s.MSHFlexAssess->TextMatrix(1, 3), QStringLiteral("1001"));
        QCOMPARE(s.MSHFlexAssess->TextMatrix(1, 5), QStringLiteral("AS100"));
        QVERIFY(s.cmdOption0->isEnabled());
        s.MSHFlexAssess->setRowCol(s.MSHFlexAssess->FixedRows(), 1);
        ms.expect(QStringLiteral("Are you sure to revoke this transcription?"), vbYes);
        QTest::mouseClick(s.cmdOption0, Qt::LeftButton);
        // Revoking works on the selected line and not on the number: the second line shares AS100
        // and keeps its empty status.
        QCOMPARE(status(1), QStringLiteral("REVOKED"));
        QCOMPARE(status(2), QString());
        s.MSHFlexAssess->setRowCol(s.MSHFlexAssess->FixedRows(), 1);
        // The refusal is the only message expected, so a line already revoked must be turned down
        // before the question is asked.
        ms.expect(QStringLiteral("Can't Revoke this Transcription! It is already been REVOKED."), vbOK);
        QTest::mouseClick(s.cmdOption0, Qt::LeftButton);
        ms.verifyDone();
    }

    // The line is inserted with its status already set, since neither window here sets it. As with
    // a revoked line, the refusal must come without the question, and the status must stay as it
    // was.
    void processedLineIsNotRevoked()
    {
        counter(7);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseTranscriptionNotes (IDNum, ItemID, AssessNum, Status) "
                                    "VALUES ('A1', '1001', 'AS6', 'OR-PROCESSED')"));
        frmTranscriptionStatus& s = form<frmTranscriptionStatus>();
        s.Show(vbModeless);
        MessageScript ms;
        ms.expect(QStringLiteral("Can't Revoke this Transcription! It is already been PROCESSED BY the PHARMACY."), vbOK);
        // No line is selected beforehand: the only one in the list is already current when the
        // window opens.
        QTest::mouseClick(s.cmdOption0, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(status(1), QStringLiteral("OR-PROCESSED"));
    }

    void emptyListDisablesRevoke()
    {
        frmTranscriptionStatus& s = form<frmTranscriptionStatus>();
        s.Show(vbModeless);
        QVERIFY(!s.cmdOption0->isEnabled());
        QVERIFY(!s.MSHFlexAssess->isEnabled());
    }

    // Refusals as the row is typed: a quantity of zero keeps the line's
    // quantity and amount; a medicine already on an earlier row is refused,
    // the row's own code re-typed is not.
    void rowRefusals_data()
    {
        // "typed" ends with the entry that is refused. "row" is the grid row checked afterwards,
        // and "code", "qty" and "amount" are what its columns 1, 4 and 5 must then hold.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("amount");
        QTest::newRow("quantity zero") << QStringList{"1001", "TID", "0"} << "Quantity should be greater than zero(0)." << 1 << "1001"
                                       << "3"
                                       << "350";
        QTest::newRow("same medicine as an earlier row") << QStringList{"1001", "TID", "2", "", "1001"} << "Can't request the same medicine."
                                                         << 2 << ""
                                                         << ""
                                                         << "";
        // After two full rows the editor is on row 3, and two Ups bring it to row 1. Its own 1001
        // is accepted and moves the editor on, so Home takes it back to the code, where 1003 is
        // refused. That code stands on row 2, below the one being edited, so the comparison must
        // reach the rows after it as well as those before.
        QTest::newRow("own code re-typed, then an earlier row's")
            << QStringList{"1001", "TID", "2", "", "1003", "TID", "1", "", "<Up>", "<Up>", "1001", "<Home>", "1003"}
            << "Can't request the same medicine." << 1 << "1001"
            << "2"
            << "350";
    }
    void rowRefusals()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(int, row);
        QFETCH(QString, code);
        QFETCH(QString, qty);
        QFETCH(QString, amount);
        frmTranscription& f = open();
        // Words in angle brackets are sent as key presses to the editor and the rest is entered as
        // text. A new key needs its own branch here, or its name would be typed into the cell.
        auto type = [&f](const QString& t) {
            if (t == QLatin1String("<Up>"))
                QTest::keyClick(f.txtEntry, Qt::Key_Up);
            else if (t == QLatin1String("<Home>"))
                QTest::keyClick(f.txtEntry, Qt::Key_Home);
            else
                enter(f, t);
        };
        // The accepted entries are typed before the message is queued, so the refusal belongs to
        // the last one.
        for (int i = 0; i < typed.size() - 1; ++i)
            type(typed.at(i));
        MessageScript ms;
        ms.expect(message, vbOK);
        type(typed.last());
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(row, 1), code);
        QCOMPARE(f.mshflexEntry->TextMatrix(row, 4), qty);
        QCOMPARE(f.mshflexEntry->TextMatrix(row, 5), amount);
    }

    // Neither a save without a complete row nor one without its counter
    // draws a number or writes a line; the window keeps its rows.
    void savesThatWriteNothing_data()
    {
        // Each case lacks just one of the two things a save needs, so the message shows which of
        // them stopped it.
        QTest::addColumn<bool>("withCounter");
        QTest::addColumn<bool>("completeRow");
        QTest::addColumn<QString>("message");
        QTest::newRow("no complete row") << true << false << "There is no complete transcription to save.";
        QTest::newRow("no counter") << false << true << "Error While Saving Pharmacy Requests  ";
    }
    void savesThatWriteNothing()
    {
        QFETCH(bool, withCounter);
        QFETCH(bool, completeRow);
        QFETCH(QString, message);
        if (withCounter)
            counter(5);
        frmTranscription& f = open();
        if (completeRow)
            typeRow(f, QStringLiteral("1001"), QStringLiteral("1"));
        else
            enter(f, QStringLiteral("1001")); // no dosage, no quantity
        MessageScript ms;
        // Only part of the text is compared, so the message may say more than the words given in
        // the table.
        ms.expectContaining(message, vbOK);
        QTest::mouseClick(f.cmdMedOption(0), Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 1), QStringLiteral("1001"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseTranscriptionNotes")), 0);
        // The counter must still stand at 5, so the refused save has used up no number. Without a
        // counter row there is nothing to read, hence the condition.
        if (withCounter)
            QCOMPARE(count(QStringLiteral("SELECT AssessmentNum FROM BILLING..tbAssessmentNum")), 5);
    }
};

QTEST_MAIN(TestTranscription)
#include "test_transcription.moc"
