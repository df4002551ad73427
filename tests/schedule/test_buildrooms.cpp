// The rooms window: rooms added and renamed, procedures assigned to rooms
// and removed, each write signed again and audited in one transaction.
#include "components/clsCodeSearch.h"
#include "hospitaldb/hospitaldb.h"
#include "schedule/frmBuildORRooms.h"
#include "schedulefixture.h"
#include "shared/globals.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace schedfx;

namespace {

// The helper count() takes the text after FROM, so a WHERE clause can ride along with the table
// name. The fragment is wrapped in % and may stand anywhere in Remarks; the bound parameter lets
// an apostrophe, as in "OR-5 O'Hara", through without escaping.
int auditCount(const QString& fragment)
{
    return count(QStringLiteral("STATION..tbStationLogs WHERE Remarks LIKE ? AND UserID = 'NURSE01' AND StationID = 'OR'"),
                 {QLatin1Char('%') + fragment + QLatin1Char('%')});
}

// Load() is called by hand and reads the rooms, so rows a test needs must be in the database
// before this call. The reference is good until cleanup() destroys the forms.
frmBuildORRooms& openRooms()
{
    auto& f = form<frmBuildORRooms>();
    f.Load();
    return f;
}

} // namespace

// QtTest runs init() and cleanup() around each test and around each data row, so no test builds on
// another. The expected numbers rest on addCatalogue(): three rooms, of which OR-1 and OR-2 (id 2)
// are active and OR-OLD (id 3) is not.
class TestBuildRooms : public QObject {
    Q_OBJECT
    clsCodeSearch m_search;
    // Tells cleanup() that a table is gone. A failed QCOMPARE returns from the test at once, so
    // the repair cannot be left to the end of the test itself.
    bool m_dropped = false;

private slots:
    void init()
    {
        // The database is reset before the sign-in and the catalogue, which both build on it.
        testdb::fresh();
        Forms::destroyAll();
        testuser::signIn();
        gCodeSearch = &m_search;
        addCatalogue();
    }

    void cleanup()
    {
        // The forms go first, while the search object behind gCodeSearch is still set.
        Forms::destroyAll();
        gCodeSearch = nullptr;
        // Only a test that dropped a table needs the schema put back before the next one starts.
        if (m_dropped)
            testdb::restoreSchema();
        m_dropped = false;
    }

    void opensWithRoomsAndNextNumber()
    {
        auto& f = openRooms();
        QCOMPARE(f.mshORRooms->TextMatrix(0, 1), QStringLiteral("Room Name"));
        // Row 0 holds the headings, so row 3 is the third room.
        QCOMPARE(f.mshORRooms->TextMatrix(3, 1), QStringLiteral("OR-OLD"));
        QCOMPARE(f.mshORRooms->TextMatrix(3, 2), QStringLiteral("Inactive"));
        // Rooms 1 to 3 exist, so the next number offered is 4.
        QCOMPARE(f.txtRoomID->text(), QStringLiteral("4"));
        QCOMPARE(f.cboRoom->count(), 2); // the active rooms only
        QVERIFY(!f.Frame11->isEnabled());
        // isHidden() reads the widget's own flag; isVisible() would also be false just because the
        // window is not shown.
        QVERIFY(f.cmdDelete->isHidden());
    }

    // Add: typed name, Active ticked, Add, signed again.
    void addRoom()
    {
        // The apostrophe in the name has to survive both the insert and the audit line.
        auto& f = openRooms();
        QTest::keyClicks(f.txtRoomName, QStringLiteral("OR-5 O'Hara"));
        QTest::mouseClick(f.chkActive, Qt::LeftButton);
        MessageScript ms;
        // Answers are queued before the click, because the click runs through all the dialogs
        // before it returns. Their order is the order expected: the signature first, then the
        // message.
        revalidate(ms);
        ms.expect(QStringLiteral("Room successfully added."), QStringLiteral("Notification"), vbInformation, vbOK);
        QTest::mouseClick(f.cmdAdd, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(db().scalar(QStringLiteral("SELECT RoomName FROM SCHEDULE..tbORRoom WHERE RoomID = 4")).toString(),
                 QStringLiteral("OR-5 O'Hara"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Status FROM SCHEDULE..tbORRoom WHERE RoomID = 4")).toString(), QStringLiteral("Y"));
        // The log writes the tick as 1 where the table stores Y.
        QCOMPARE(auditCount(QStringLiteral("ADD ROOM: OR-5 O'Hara ROOM ID: 4 STATUS: 1")), 1);
        // The form is ready for the next room: number 4 is used, so 5 is offered and the name is
        // cleared.
        QCOMPARE(f.txtRoomID->text(), QStringLiteral("5"));
        QVERIFY(f.txtRoomName->text().isEmpty());
    }

    // Refusals write nothing: empty name, a name in use, the user gives up.
    void addRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // "" the re-validation is given up
        // Three spaces count as no name, yet they stay in the box, as the last check of
        // addRefused() shows.
        QTest::newRow("blank name") << "   "
                                    << "Please enter name of OR room.";
        // Lower case against the stored OR-OLD: the check for a used name ignores case and also
        // covers inactive rooms.
        QTest::newRow("name of an inactive room") << "or-old"
                                                  << "New room was not saved. Room name already exists.";
        QTest::newRow("re-validation given up") << "OR-9"
                                                << "";
    }

    void addRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        auto& f = openRooms();
        f.txtRoomName->setText(name);
        MessageScript ms;
        if (message.isEmpty()) {
            // The signature is refused, and answering No to the question that follows ends the
            // attempt without a second dialog.
            revalidate(ms, false);
            ms.expect(QStringLiteral("Room was not added! \r\nAre you sure you want to add this room?"), QStringLiteral("Confirmation"),
                      vbYesNo | vbInformation, vbNo);
        } else {
            ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        }
        QTest::mouseClick(f.cmdAdd, Qt::LeftButton);
        ms.verifyDone();
        // Three is the catalogue's own count, so nothing was added.
        QCOMPARE(count(QStringLiteral("SCHEDULE..tbORRoom")), 3);
        QCOMPARE(count(QStringLiteral("STATION..tbStationLogs")), 0);
        QCOMPARE(f.txtRoomName->text(), name);
    }

    // A failing audit line takes the room back with it.
    void failedAuditLeavesNoRoom()
    {
        auto& f = openRooms();
        f.txtRoomName->setText(QStringLiteral("OR-7"));
        // Set before the drop, so that cleanup() restores the schema even if a later step fails.
        m_dropped = true;
        testdb::dropTable(QStringLiteral("STATION..tbStationLogs"));
        MessageScript ms;
        // The signature is accepted, so what fails is the write itself.
        revalidate(ms);
        ms.expectContaining(QStringLiteral("Please notify your IT department."));
        QTest::mouseClick(f.cmdAdd, Qt::LeftButton);
        ms.verifyDone();
        // Still three rooms: the insert was rolled back together with the audit line.
        QCOMPARE(count(QStringLiteral("SCHEDULE..tbORRoom")), 3);
        QCOMPARE(f.txtRoomName->text(), QStringLiteral("OR-7"));
    }

    // Double-click, rename and deactivate.
    void renameRoom()
    {
        auto& f = openRooms();
        f.mshORRooms->setRow(2);
        // The signal is emitted directly, for the row set above, so no mouse position has to be
        // worked out.
        emit f.mshORRooms->DblClick();
        QVERIFY(f.Frame11->isEnabled());
        QCOMPARE(f.txtIDedit->text(), QStringLiteral("2"));
        QVERIFY(f.chkActiveEdit->isChecked());
        f.txtNameEdit->clear();
        QTest::keyClicks(f.txtNameEdit, QStringLiteral("OR-2B"));
        // The box was just seen ticked, so this click unticks it and makes the room inactive.
        QTest::mouseClick(f.chkActiveEdit, Qt::LeftButton);
        MessageScript ms;
        revalidate(ms);
        ms.expect(QStringLiteral("Room successfully updated."));
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        ms.verifyDone();
        // Name and status are joined to check both at once: OR-2B followed by X for inactive.
        QCOMPARE(db().scalar(QStringLiteral("SELECT RoomName || Status FROM SCHEDULE..tbORRoom WHERE RoomID = 2")).toString(),
                 QStringLiteral("OR-2BX"));
        QCOMPARE(auditCount(QStringLiteral("UPDATE ROOM: 2Room: OR-2B STATUS: 0")), 1);
        QVERIFY(!f.Frame11->isEnabled());
        QCOMPARE(f.cboRoom->findText(QStringLiteral("OR-2B")), -1); // inactive now
    }

    // Assign a picked procedure to a room, then remove it: each audited.
    void assignAndRemoveProcedure()
    {
        auto& f = openRooms();
        f.SSTab1->setCurrentIndex(1);
        MessageScript ms;
        // The pick is queued first, since the Search button opens the dialog and waits for it.
        pickInCodeSearch(ms, QStringLiteral("P2"));
        QTest::mouseClick(f.cmdSearch, Qt::LeftButton);
        QCOMPARE(f.txtCode->text(), QStringLiteral("P2"));
        QCOMPARE(f.txtProcedure->text(), QStringLiteral("CHOLECYSTECTOMY"));
        // P2 has no room yet, so there is nothing to remove.
        QVERIFY(f.cmdRemove->isHidden());
        f.cboRoom->setCurrentIndex(f.cboRoom->findText(QStringLiteral("OR-2")));
        revalidate(ms);
        ms.expect(QStringLiteral("Procedure successfully assigned."));
        QTest::mouseClick(f.cmdSaveProc, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SCHEDULE..tbProcedureRoom WHERE Code = 'P2' AND RoomID = '2' AND RoomName = 'OR-2'")), 1);
        QCOMPARE(auditCount(QStringLiteral("ADD PROCEDURE: CHOLECYSTECTOMY CODE: P2 ROOM: OR-2 ROOM ID: 2")), 1);

        // Assigning it again to the same room replaces the row.
        pickInCodeSearch(ms, QStringLiteral("P2"));
        // P2 now has an assignment, so looking it up brings back its room and the Remove button.
        QTest::mouseClick(f.cmdSearch, Qt::LeftButton);
        QCOMPARE(f.cboRoom->currentText(), QStringLiteral("OR-2"));
        QVERIFY(!f.cmdRemove->isHidden());
        f.cboRoomSearch->setCurrentIndex(f.cboRoomSearch->findText(QStringLiteral("OR-2")));
        // Setting the index from code does not emit activated() as a user's choice does, so the
        // handler is run by hand.
        f.cboRoomSearch_Click();
        QCOMPARE(f.mshProcedures->TextMatrix(1, 0), QStringLiteral("P2"));

        revalidate(ms);
        ms.expect(QStringLiteral("Procedure successfully removed."));
        QTest::mouseClick(f.cmdRemove, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SCHEDULE..tbProcedureRoom")), 0);
        QCOMPARE(auditCount(QStringLiteral("DELETE PROCEDURE: P2Assigned Room: OR-2")), 1);
        // Removing also refreshes the list of the room being viewed, which leaves its first row
        // blank.
        QVERIFY(f.mshProcedures->TextMatrix(1, 0).isEmpty());
    }

    // A procedure's room shows under the name stored with its assignment,
    // also when that room is inactive or was renamed since; Remove is offered.
    void storedRoomShows_data()
    {
        QTest::addColumn<QString>("roomId");
        QTest::addColumn<QString>("storedName");
        QTest::newRow("inactive room") << "3"
                                       << "OR-OLD";
        // The room table calls room 2 OR-2, so a different stored name shows which of the two is
        // used.
        QTest::newRow("renamed room") << "2"
                                      << "OR-2 EAST";
    }
    void storedRoomShows()
    {
        QFETCH(QString, roomId);
        QFETCH(QString, storedName);
        // The row is written directly because the form offers neither an inactive room nor an
        // outdated name.
        db().execute(QStringLiteral("INSERT INTO SCHEDULE..tbProcedureRoom (RoomID, RoomName, Code, ProcedureDesc) "
                                    "VALUES (?, ?, 'P2', 'CHOLECYSTECTOMY')"),
                     {roomId, storedName});
        auto& f = openRooms();
        f.SSTab1->setCurrentIndex(1);
        MessageScript ms;
        pickInCodeSearch(ms, QStringLiteral("P2"));
        QTest::mouseClick(f.cmdSearch, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(f.cboRoom->currentText(), storedName);
        // findText() gives -1 when no entry matches: the name is shown as text without being one
        // of the choices.
        QCOMPARE(f.cboRoom->findText(storedName), -1); // not offered for new assignments
        QVERIFY(!f.cmdRemove->isHidden());
        // Nothing can be typed over it; Backspace erases it.
        QTest::keyClicks(f.cboRoom, QStringLiteral("X"));
        QCOMPARE(f.cboRoom->currentText(), storedName);
        QTest::keyClick(f.cboRoom, Qt::Key_Backspace);
        QCOMPARE(f.cboRoom->currentText(), QString());
    }

    void assignRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("message");
        QTest::newRow("no procedure") << ""
                                      << "OR-1"
                                      << "Please select procedure to assign.";
        QTest::newRow("no room") << "P1"
                                 << ""
                                 << "Please select room to assign procedure.";
    }

    void assignRefused()
    {
        QFETCH(QString, code);
        QFETCH(QString, room);
        QFETCH(QString, message);
        auto& f = openRooms();
        f.txtCode->setText(code);
        // With no matching entry findText() returns -1, and setCurrentIndex(-1) leaves no room
        // selected.
        f.cboRoom->setCurrentIndex(f.cboRoom->findText(room));
        MessageScript ms;
        // No signature is queued: the refusal has to come before the user is asked to sign.
        ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        QTest::mouseClick(f.cmdSaveProc, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SCHEDULE..tbProcedureRoom")), 0);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestBuildRooms)
#include "test_buildrooms.moc"
