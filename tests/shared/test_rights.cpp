// User rights: the rights test, its refusals, the rights screen and the
// access-code prompt in front of it.
#include "test_rights_fixture.h"

#include "support/messagescript.h"
#include "support/press.h"
#include "hospitaldb/hospitaldb.h"
#include "support/testowner.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"
#include "platform/ui/flexgrid.h"
#include "shared/frmAccessCode.h"
#include "shared/frmUserRights.h"
#include "shared/modUserRights.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace rightsfixture;

// Rights are kept as one text for each employee, numbers with bars between them such as |3|12|.
// Check_UserRights reads that text, Require_UserRight adds the refusal message, and the rights
// screen turns it into a selection in lstRights and back. The tests prepare employees and rights
// with the fixture's helpers, act through the functions or the screen, and then read the stored
// text again with storedRights.
class TestRights : public QObject {
    Q_OBJECT

private:
    // Searches, then chooses the grid row whose code is `code`.
    // Typed, searched and double-clicked as the supervisor does.
    static void chooseUser(frmUserRights& f, const QString& search, const QString& code)
    {
        f.window()->show();
        ui::typeInto(f.window(), QStringLiteral("txtEmployeeID"), search);
        ui::press(f.window(), QStringLiteral("cmdSearch"));
        FlexGrid* grid = f.grdUsers;
        // Row 0 holds the headings, so the search starts at row 1.
        for (int r = 1; r < grid->Rows(); ++r) {
            if (grid->TextMatrix(r, 1) == code) {
                // The row may lie below the visible part of the grid; it is scrolled in first,
                // because the click position is taken from where the cell is drawn.
                grid->scrollTo(grid->cellIndex(r, 1));
                const QPoint at = grid->cellRect(r, 1).center();
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                // The double click is what chooses the user; the single click before it only puts
                // the mouse and the selection on the row.
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                return;
            }
        }
        // QFAIL leaves this helper only. The calling test is marked as failed but goes on, so
        // further failures after this one usually follow from it.
        QFAIL(qPrintable(QStringLiteral("user %1 not found by \"%2\"").arg(code, search)));
    }

    // Gives the right numbers kept with the list items, not the descriptions shown, in the order
    // of the list.
    static QStringList selectedRights(frmUserRights& f)
    {
        QStringList out;
        for (int i = 0; i < f.lstRights->count(); ++i)
            if (f.lstRights->item(i)->isSelected())
                out << f.lstRights->item(i)->data(Qt::UserRole).toString();
        return out;
    }

    // Makes rights available for granting. The tests call it before Load, so that the list already
    // contains them when the screen opens.
    static void offerRights(const QStringList& ids)
    {
        for (const QString& id : ids)
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserSettings (ItemID, Description, Status) VALUES (?, ?, 'A')"),
                         {id, QStringLiteral("Right number ") + id});
    }

private slots:

    void init()
    {
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
        setStation();
        addEmployee(QStringLiteral("NURSE01"), QStringLiteral("pw1"));
        // Right 29 is the one that lets NURSE01 save on the rights screen. Tests of a refusal
        // overwrite it.
        setRights(QStringLiteral("NURSE01"), QStringLiteral("|29"));
        // Signing in comes last, when the employee and her rights are already in the tables.
        signIn(QStringLiteral("NURSE01"));
    }

    void checkUserRights_data()
    {
        QTest::addColumn<QVariant>("stored"); // the employee's rights text; an invalid QVariant: no row
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("expected");

        const QString e = QStringLiteral("EMP01");
        QTest::newRow("bar at the end, 3") << QVariant(QStringLiteral("|3|12|")) << e << "3" << true;
        QTest::newRow("bar at the end, 12") << QVariant(QStringLiteral("|3|12|")) << e << "12" << true;
        // Rights are compared as whole pieces. The text |3|12| contains the characters 1 and 2,
        // but it grants neither right 1 nor right 2.
        QTest::newRow("1 is not 12") << QVariant(QStringLiteral("|3|12|")) << e << "1" << false;
        QTest::newRow("2 is not 12") << QVariant(QStringLiteral("|3|12|")) << e << "2" << false;
        // Whatever stands before the first bar does not count: 3|12 grants 12 but not 3. That is
        // why stored texts begin with a bar.
        QTest::newRow("first piece ignored") << QVariant(QStringLiteral("3|12")) << e << "3" << false;
        QTest::newRow("after the first piece") << QVariant(QStringLiteral("3|12")) << e << "12" << true;
        QTest::newRow("single bar") << QVariant(QStringLiteral("|")) << e << "1" << false;
        QTest::newRow("empty") << QVariant(QString()) << e << "1" << false;
        // A QVariant that holds a null string is still valid, so this case stores a row with a
        // null in it. The case after it has no row at all. Both must mean that the employee holds
        // nothing.
        QTest::newRow("null") << QVariant(QMetaType::fromType<QString>()) << e << "1" << false;
        QTest::newRow("no row") << QVariant() << e << "1" << false;
        // The pieces are compared as text, so 05 and 5 are different rights.
        QTest::newRow("05 is not 5") << QVariant(QStringLiteral("|05")) << e << "5" << false;
        QTest::newRow("long right number") << QVariant(QStringLiteral("|1|105")) << e << "105" << true;
        QTest::newRow("ID with blanks") << QVariant(QStringLiteral("|7")) << QStringLiteral("  EMP01 ") << "7" << true;
        // EMP01 holds only 7 here, while the signed-in NURSE01 holds 9. An answer of true
        // therefore shows that an empty ID stands for the signed-in user.
        QTest::newRow("empty ID tests the logged-in user") << QVariant(QStringLiteral("|7")) << QString() << "9" << true;
        QTest::newRow("logged-in user lacks it") << QVariant(QStringLiteral("|9")) << QString() << "7" << false;
        // Right 20 is the exception. NURSE01 does hold it, yet with an empty ID the answer is
        // false, so a caller must name the employee; the next row shows that it is then found.
        QTest::newRow("right 20 never falls back") << QVariant(QStringLiteral("|20")) << QString() << "20" << false;
        QTest::newRow("right 20 of the given ID") << QVariant(QStringLiteral("|20")) << e << "20" << true;
    }

    void checkUserRights()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, employee);
        QFETCH(QString, right);
        QFETCH(bool, expected);
        // The logged-in user holds 9 and 20; EMP01 holds what the case stores.
        setRights(QStringLiteral("NURSE01"), QStringLiteral("|9|20"));
        // An invalid value leaves EMP01 without a row, which is not the same as a row with empty
        // text.
        if (stored.isValid())
            setRights(QStringLiteral("EMP01"), stored);
        QCOMPARE(Check_UserRights(right, employee), expected);
    }

    void refusalNamesTheAction_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("granted");
        // Holding right 3 is enough to post charges; holding 1 and 2 is not.
        QTest::newRow("granted") << QStringLiteral("|3") << true;
        QTest::newRow("refused") << QStringLiteral("|1|2") << false;
    }

    void refusalNamesTheAction()
    {
        QFETCH(QString, rights);
        QFETCH(bool, granted);
        setRights(QStringLiteral("NURSE01"), rights);
        MessageScript ms;
        if (!granted)
            ms.expect(QStringLiteral("Sorry, you don't have access right to Post Charges."), QStringLiteral("Notification"),
                      vbInformation + vbOKOnly, vbOK);
        // The return value and the message go together: the caller gets false after the user has
        // been told which action was refused.
        QCOMPARE(Require_UserRight(UserRight::PostCharges, RightsRefusal::PostCharges), granted);
        ms.verifyDone();
    }

    void screenSavesTwoUsersInTurnWithoutMixing()
    {
        // The numbers 1, 10 and 105 begin alike, so a comparison of parts of the text would select
        // the wrong items.
        offerRights({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("105")});
        addEmployee(QStringLiteral("EMPA"), QStringLiteral("a"), QStringLiteral("29"), QStringLiteral("Abad"), QStringLiteral("Ana"));
        addEmployee(QStringLiteral("EMPB"), QStringLiteral("b"), QStringLiteral("29"), QStringLiteral("Bautista"), QStringLiteral("Ben"));
        setRights(QStringLiteral("EMPA"), QStringLiteral("|1|3"));
        setRights(QStringLiteral("EMPB"), QStringLiteral("|2|105"));

        auto& f = form<frmUserRights>();
        f.Load();
        // Nothing can be ticked or saved until a user has been chosen, as there would be nobody to
        // save it for.
        QVERIFY(!f.fraRights->isEnabled());
        QVERIFY(!f.cmdSave->isEnabled());
        QCOMPARE(f.lstRights->count(), 5);

        chooseUser(f, QStringLiteral("EMPA"), QStringLiteral("EMPA"));
        QCOMPARE(f.txtEmployee->text(), QStringLiteral("Abad, Ana Santos"));
        QCOMPARE(selectedRights(f), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
        QVERIFY(f.fraRights->isEnabled());
        QVERIFY(f.cmdSave->isEnabled());

        // The second user shows only his own rights, the long number included.
        chooseUser(f, QStringLiteral("Bautista"), QStringLiteral("EMPB"));
        QCOMPARE(selectedRights(f), (QStringList{QStringLiteral("2"), QStringLiteral("105")}));

        // Adds to the selection and does not replace it: 2 and 105 stay selected.
        f.lstRights->item(3)->setSelected(true); // right 10
        MessageScript ms;
        ms.expect(QStringLiteral("User rights successfully updated."), QStringLiteral("Notification"), vbInformation + vbOKOnly, vbOK);
        ui::press(f.window(), QStringLiteral("cmdSave"));
        ms.verifyDone();
        QVERIFY(!f.isLoaded());
        // The text is put together in the order of the list, not in the order of the clicks, so
        // 10, ticked last, stands between 2 and 105.
        QCOMPARE(storedRights(QStringLiteral("EMPB")).toString(), QStringLiteral("|2|10|105"));
        // EMPA was on the screen before EMPB, and her rights must not have been touched by this
        // save.
        QCOMPARE(storedRights(QStringLiteral("EMPA")).toString(), QStringLiteral("|1|3"));
        QVERIFY(Check_UserRights(QStringLiteral("105"), QStringLiteral("EMPB")));
        // The row records who made the change, the signed-in user, and not the employee it
        // concerns.
        QCOMPARE(db().scalar(QStringLiteral("SELECT UpdatedBy FROM STATION..tbNurseUserRights WHERE EmployeeID = 'EMPB'")).toString(),
                 QStringLiteral("NURSE01"));

        // Back to the first user: select all, then untick one, and save.
        f.Load();
        chooseUser(f, QStringLiteral("EMPA"), QStringLiteral("EMPA"));
        ui::press(f.window(), QStringLiteral("chkSelectAll"));
        QCOMPARE(selectedRights(f).size(), 5);
        // Takes right 1 out of the five, which leaves |2|3|10|105.
        f.lstRights->item(0)->setSelected(false);
        ms.expect(QStringLiteral("User rights successfully updated."), vbOK);
        ui::press(f.window(), QStringLiteral("cmdSave"));
        ms.verifyDone();
        QCOMPARE(storedRights(QStringLiteral("EMPA")).toString(), QStringLiteral("|2|3|10|105"));
        QCOMPARE(storedRights(QStringLiteral("EMPB")).toString(), QStringLiteral("|2|10|105"));
    }

    void savingNothingSelectedStoresEmptyRights()
    {
        offerRights({QStringLiteral("1"), QStringLiteral("2")});
        addEmployee(QStringLiteral("EMPA"), QStringLiteral("a"));
        setRights(QStringLiteral("EMPA"), QStringLiteral("|1"));
        addEmployee(QStringLiteral("EMPNEW"), QStringLiteral("n"), QStringLiteral("29"), QStringLiteral("Nuevo"));

        auto& f = form<frmUserRights>();
        f.Load();
        MessageScript ms;
        // One allow covers the message of both saves below.
        ms.allow(QStringLiteral("User rights successfully updated."));
        chooseUser(f, QStringLiteral("EMPA"), QStringLiteral("EMPA"));
        f.lstRights->clearSelection();
        f.cmdSave->click();
        // With nothing selected the stored text is empty and not a single bar.
        QCOMPARE(storedRights(QStringLiteral("EMPA")).toString(), QString());
        QVERIFY(!Check_UserRights(QStringLiteral("1"), QStringLiteral("EMPA")));

        // An employee without a row gets one.
        f.Load();
        // EMPNEW was given no rights row, so the screen has to cope with finding none and show an
        // empty selection.
        chooseUser(f, QStringLiteral("Nuevo"), QStringLiteral("EMPNEW"));
        QVERIFY(selectedRights(f).isEmpty());
        f.lstRights->item(1)->setSelected(true);
        f.cmdSave->click();
        QCOMPARE(storedRights(QStringLiteral("EMPNEW")).toString(), QStringLiteral("|2"));
    }

    // The save is the supervisor's alone, checked again at the save, and every
    // change leaves its audit line; without the audit nothing changes.
    void saveNeedsSupervisorAndIsAudited()
    {
        offerRights({QStringLiteral("1"), QStringLiteral("29")});
        addEmployee(QStringLiteral("EMPA"), QStringLiteral("a"));
        setRights(QStringLiteral("EMPA"), QStringLiteral("|1"));
        auto& f = form<frmUserRights>();
        f.Load();
        chooseUser(f, QStringLiteral("EMPA"), QStringLiteral("EMPA"));
        // Ticked but not saved yet: the screen now holds 1 and 29 while the table still holds 1.
        f.lstRights->item(1)->setSelected(true);

        // Her supervisory right was taken away while the screen was open.
        setRights(QStringLiteral("NURSE01"), QStringLiteral("|1"));
        MessageScript ms;
        ms.expect(QStringLiteral("Sorry, you don't have supervisory rights."), QStringLiteral("Notification"), vbInformation, vbOK);
        // The right is looked up again at this click. A check made only when the screen opened
        // would let the save through.
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(storedRights(QStringLiteral("EMPA")).toString(), QStringLiteral("|1"));

        setRights(QStringLiteral("NURSE01"), QStringLiteral("|29"));
        ms.expect(QStringLiteral("User rights successfully updated."), vbOK);
        // The refusal left the screen open with its selection, so the same click now saves without
        // ticking anything again.
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(storedRights(QStringLiteral("EMPA")).toString(), QStringLiteral("|1|29"));
        // In the log Idnum is the employee whose rights changed, and UserID is the one who changed
        // them.
        const RecordSet log = db().open(QStringLiteral("SELECT Remarks, UserID FROM STATION..tbStationLogs WHERE Idnum = 'EMPA'"));
        // One line only: the refused attempt before it must not have been logged as a change.
        QCOMPARE(log.RecordCount(), 1);
        // The line gives the old and the new text in full, so the earlier rights can be read from
        // the log alone.
        QCOMPARE(log.Fields("Remarks").toString(), QStringLiteral("User rights of EMPA changed from \"|1\" to \"|1|29\""));
        QCOMPARE(log.Fields("UserID").toString(), QStringLiteral("NURSE01"));
    }

    void failedAuditLeavesRightsUnchanged()
    {
        offerRights({QStringLiteral("1"), QStringLiteral("2")});
        addEmployee(QStringLiteral("EMPA"), QStringLiteral("a"));
        setRights(QStringLiteral("EMPA"), QStringLiteral("|1"));
        auto& f = form<frmUserRights>();
        f.Load();
        chooseUser(f, QStringLiteral("EMPA"), QStringLiteral("EMPA"));
        f.lstRights->item(1)->setSelected(true);
        {
            // The audit row cannot be written: the rights stay as they were.
            testdb::DroppedTable noAudit(QStringLiteral("STATION..tbStationLogs"));
            MessageScript ms;
            ms.expectContaining(QStringLiteral("Please notify your IT department."), vbOK);
            QTest::mouseClick(f.cmdSave, Qt::LeftButton);
            ms.verifyDone();
        }
        // The rights and their log row succeed or fail together; a save that kept the new rights
        // here would be a change without a trace.
        QCOMPARE(storedRights(QStringLiteral("EMPA")).toString(), QStringLiteral("|1"));
        // The screen stays open after the failure with the selection still to be saved.
        QVERIFY(f.isLoaded());
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("by code") << QStringLiteral("EMPB") << QStringList{QStringLiteral("EMPB")};
        // The name is stored as O'Brien. The search must ignore case and also pass the apostrophe
        // on as part of the name.
        QTest::newRow("by last name, any case") << QStringLiteral("o'BRIEN") << QStringList{QStringLiteral("EMPO")};
        // The text is searched for as it stands. Pasted into the statement, its last condition
        // would be true for each row and the whole staff would be listed.
        QTest::newRow("injection text") << QStringLiteral("' or '1'='1") << QStringList{};
        // In a LIKE pattern a bare percent sign matches any name, so it has to be escaped to find
        // nobody.
        QTest::newRow("wildcard taken literally") << QStringLiteral("%") << QStringList{};
        QTest::newRow("nobody") << QStringLiteral("zzz") << QStringList{};
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        addEmployee(QStringLiteral("EMPB"), QStringLiteral("b"), QStringLiteral("29"), QStringLiteral("Bautista"));
        addEmployee(QStringLiteral("EMPO"), QStringLiteral("o"), QStringLiteral("29"), QStringLiteral("O'Brien"));

        auto& f = form<frmUserRights>();
        f.Load();
        f.txtEmployeeID->setText(text);
        f.cmdSearch->click();
        // The result frame appears even when nobody was found; only its enabled state tells the
        // two cases apart.
        QVERIFY(!f.fmeUsers->isHidden());
        QCOMPARE(f.grdUsers->TextMatrix(0, 1).trimmed(), QStringLiteral("Employee Code"));
        QStringList found;
        // Blank rows below the headings are passed over, so an empty grid counts as no result.
        for (int r = 1; r < f.grdUsers->Rows(); ++r)
            if (!f.grdUsers->TextMatrix(r, 1).isEmpty())
                found << f.grdUsers->TextMatrix(r, 1);
        QCOMPARE(found, codes);
        QCOMPARE(f.grdUsers->isEnabled(), !codes.isEmpty());
        QCOMPARE(f.fmeUsers->isEnabled(), !codes.isEmpty());
    }

    void accessCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("department");
        QTest::addColumn<bool>("opens");
        // Two things are needed: the right code and a user of department 00. The last row has the
        // right code but department 29, and the prompt must stay shut.
        QTest::newRow("right code") << QStringLiteral("ORDEMO") << QStringLiteral("00") << true;
        QTest::newRow("blanks and lower case") << QStringLiteral("  ordemo ") << QStringLiteral("00") << true;
        QTest::newRow("wrong code") << QStringLiteral("ORDEMX") << QStringLiteral("00") << false;
        QTest::newRow("injection") << QStringLiteral("' OR '1'='1") << QStringLiteral("00") << false;
        QTest::newRow("not an administrator") << QStringLiteral("ORDEMO") << QStringLiteral("29") << false;
    }

    void accessCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, department);
        QFETCH(bool, opens);
        // The hash is made from the capital letters. Blanks and small letters must therefore be
        // evened out before the comparison, since a hash of different text would not match.
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseAccessCode (AccessCodeHash) VALUES (?)"), {hashPassword(QStringLiteral("ORDEMO"))});
        // Changes the signed-in user in memory only, after init has signed her in.
        gCurrentUser->setPasswordDeptCode(department);

        auto& f = form<frmAccessCode>();
        f.Load();
        MessageScript ms;
        bool shown = false;
        // The rights screen opens modally from inside txtAccessCode_Enter, which cannot return
        // until it closes. The handler therefore notes that the screen appeared and closes it at
        // once.
        if (opens)
            ms.expectModal(QStringLiteral("frmUserRights"), [&](QDialog*) {
                shown = true;
                form<frmUserRights>().cmdClose->click();
                return 0;
            });
        f.txtAccessCode->setText(typed);
        f.txtAccessCode_Enter();
        ms.verifyDone();
        QCOMPARE(shown, opens);
        // The prompt goes away when the code is accepted and stays for another try when it is not.
        QCOMPARE(f.isLoaded(), !opens);
        // Only the hash is kept.
        QVERIFY(!testdb::owner().scalar(QStringLiteral("SELECT AccessCodeHash FROM STATION..tbNurseAccessCode")).toString().contains(QStringLiteral("ORDEMO")));
    }

    // The demo hospital shows each kind of refusal and opens the rights
    // screen with its access code.
    void demoRights_data()
    {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("holds");
        // These employees come from the demo data. Its NURSE01 has other rights than the one set
        // up in init.
        QTest::newRow("nurse posts charges") << "NURSE01" << UserRight::PostCharges << true;
        QTest::newRow("nurse may not discharge") << "NURSE01" << UserRight::Discharge << false;
        QTest::newRow("new nurse may not post charges") << "NURSE02" << UserRight::PostCharges << false;
        QTest::newRow("supervisor approves") << "SUPER01" << UserRight::Supervisor << true;
        QTest::newRow("billing may not request") << "BILLING01" << UserRight::Request << false;
        QTest::newRow("billing revokes charges") << "BILLING01" << UserRight::RevokeCharges << true;
    }

    void demoRights()
    {
        QFETCH(QString, employee);
        QFETCH(QString, right);
        QFETCH(bool, holds);
        // Clears what init stored before the demo data goes in, so that the rights tested are the
        // demo's own.
        testdb::reset();
        hospitaldb::loadDemoData(testdb::owner());
        QCOMPARE(Check_UserRights(right, employee), holds);
        // The demo's access code is accepted in small letters too, as at the prompt.
        QVERIFY(Check_AccessCode(QStringLiteral("ordemo")));
        QVERIFY(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCMRemarks WHERE ListType = 7")).toInt() > 0);
    }
};

QTEST_MAIN(TestRights)
#include "test_rights.moc"
