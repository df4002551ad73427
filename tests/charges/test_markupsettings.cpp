// The mark-up table window, driven through its own controls.
#include "charges/frmMarkupSettings.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/globals.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Works the mark-up window as a user would: Add or Edit, fill in the boxes, Save, and answer the
// question. The table starts with the single mark-up STAT, which is both the row that gets edited
// and the witness that a refused save changed nothing. Saved values are checked in the database,
// and the grid is checked for the refreshed list. The message boxes must be queued in the order
// they appear, the question first and the outcome after it.
class TestMarkupSettings : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
        db().execute(QStringLiteral("INSERT INTO STATION..tbORMarkUp (Description, MarkUp, Operation, Status) VALUES ('STAT', 0.6, '*', 'A')"));
    }
    void cleanup()
    {
        Forms::destroyAll();
    }

    void addAndEdit()
    {
        frmMarkupSettings& f = form<frmMarkupSettings>();
        f.Load();
        // Row 0 of the grid holds the headings, so the first mark-up is in row 1, with its
        // description in column 3.
        QCOMPARE(f.grdListing->TextMatrix(1, 3), QStringLiteral("STAT"));
        // The boxes are locked after loading. Add has to come before the typing, as key presses
        // sent to a disabled box are ignored.
        QVERIFY(!f.txtMarkup->isEnabled());
        MessageScript ms;
        QTest::mouseClick(f.cmdAdd, Qt::LeftButton);
        QCOMPARE(f.txtCode->text(), QStringLiteral("NEW"));
        QTest::keyClicks(f.txtMarkup, QStringLiteral("250"));
        QTest::keyClicks(f.txtDesc, QStringLiteral("holiday"));
        // This option is what is stored as Operation "+", in contrast to the "*" of the STAT row.
        f.optMarkup1->setChecked(true);
        ms.expect(QStringLiteral("Are you sure you want to save this entry?"), vbYes);
        ms.expect(QStringLiteral("Mark up successfully saved."));
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        ms.verifyDone();
        // The description is typed as "holiday" and looked up in capitals. Status "A" is expected
        // although the test never touches the active box, so a new entry starts active.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORMarkUp WHERE Description = 'HOLIDAY' AND MarkUp = 250 "
                                            "AND Operation = '+' AND Status = 'A'"))
                     .toInt(),
                 1);
        // One heading row, STAT and the new entry make 3, which shows that the grid was reloaded
        // after the save.
        QCOMPARE(f.grdListing->Rows(), 3);

        // Edit the first: deactivate it.
        f.grdListing->setRow(1);
        // Edit takes the grid's current row, so the row is set before the click.
        QTest::mouseClick(f.cmdEdit, Qt::LeftButton);
        QCOMPARE(f.txtDesc->text(), QStringLiteral("STAT"));
        // Clearing the box is stored as Status "I"; the row stays in the table.
        f.chkActive->setChecked(false);
        ms.expect(QStringLiteral("Are you sure you want to save this entry?"), vbYes);
        ms.expect(QStringLiteral("Mark up successfully saved."));
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(db().scalar(QStringLiteral("SELECT Status FROM STATION..tbORMarkUp WHERE Description = 'STAT'")).toString(),
                 QStringLiteral("I"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        QTest::newRow("no description") << "0.5"
                                        << ""
                                        << "Can't save blank description.";
        QTest::newRow("not a number") << "abc"
                                      << "NIGHT"
                                      << "Please enter the mark up as a number.";
        // Text a double conversion reads as not-a-number or infinity.
        for (const char* t : {"nan", "NaN", "inf", "-inf", "-Infinity", "1e999"})
            QTest::newRow(t) << QString::fromLatin1(t) << "NIGHT"
                             << "Please enter the mark up as a number.";
    }
    void refusals()
    {
        QFETCH(QString, markup);
        QFETCH(QString, description);
        QFETCH(QString, message);
        frmMarkupSettings& f = form<frmMarkupSettings>();
        f.Load();
        QTest::mouseClick(f.cmdAdd, Qt::LeftButton);
        QTest::keyClicks(f.txtMarkup, markup);
        QTest::keyClicks(f.txtDesc, description);
        MessageScript ms;
        // The question comes even for an entry that will be refused, because the values are
        // checked only after Yes.
        ms.expect(QStringLiteral("Are you sure you want to save this entry?"), vbYes);
        ms.expect(message);
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        ms.verifyDone();
        // Nothing saved, and what was typed stays to be put right.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORMarkUp")).toInt(), 1);
        // The count shows that nothing was added, and the 0.6 shows that the STAT row was not
        // overwritten by the refused entry.
        QCOMPARE(db().scalar(QStringLiteral("SELECT MarkUp FROM STATION..tbORMarkUp")).toDouble(), 0.6);
        QCOMPARE(f.txtMarkup->text(), markup);
        // Both sides are put in capitals, so the check holds whether or not the box changes the
        // case of what is typed.
        QCOMPARE(f.txtDesc->text().toUpper(), description.toUpper());
    }
};

QTEST_MAIN(TestMarkupSettings)
#include "test_markupsettings.moc"
