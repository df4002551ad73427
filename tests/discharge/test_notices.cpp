// The operating room's discharge notices: the list with its cleared and
// open marks, the clearing window for an open and for a cleared notice,
// and the refusals of the clearing.
#include "orders/orders_fixture.h"

#include "components/clsCurrentuser.h"
#include "discharge/frmClearPatient.h"
#include "discharge/frmDischargeNotice.h"
#include "discharge/modDischarge.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/db/clock.h"
#include "support/press.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace ordersfixture;

namespace {

// Inserts one notice row; hospital number, name, type and sender are the same for each. An
// argument left out is stored as Null with its column's type, not as an empty text, so a call
// without clearedDate and clearedBy makes an open notice.
void notice(const QString& idNum, const QVariant& noticeDate, const QVariant& clearedDate = QVariant(),
            const QString& clearedBy = QString(), const QString& remarks = QString())
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbORDischargeNotice (IdNum, HospNum, PatientName, NoticeType, NoticeDate, NoticeBy,"
                                " ClearedDate, ClearedBy, ClearRemarks) VALUES (?, 'H1', 'SANTOS, ANA CRUZ', 'FINAL', ?, 'WARD07', ?, ?, ?)"),
                 {idNum, noticeDate.isValid() ? noticeDate : QVariant(QMetaType(QMetaType::QDateTime)),
                  clearedDate.isValid() ? clearedDate : QVariant(QMetaType(QMetaType::QDateTime)),
                  clearedBy.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(clearedBy),
                  remarks.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(remarks)});
}

const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 0));

} // namespace

class TestNotices : public QObject {
    Q_OBJECT

    ChartSession m_session;

private slots:
    void init()
    {
        m_session.setUp();
        Clock::set(kNow);
        // The nurse's order for A1, apart from the notice itself: clearOpenNotice expects its 9:30
        // AM and its remark in the clearing window.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, RecordStatus, OrderedDate, Remarks)"
                                    " VALUES ('A1', 'F', ?, 'WATCHER WAITS AT LOBBY')"),
                     {QDateTime(QDate(2024, 3, 5), QTime(9, 30))});
    }
    void cleanup()
    {
        m_session.tearDown();
        Clock::reset();
    }

    // The main window reaches both windows through its neighbours.
    void mainWindowReachesTheWindows()
    {
        QVERIFY(bool(mdiORMenu::neighbours().dischargeNoticeList));
        QVERIFY(bool(mdiORMenu::neighbours().clearPatient));
        MessageScript ms;
        // Expected before the call, because the list opens modally inside it. The handler presses
        // nothing, like a user who chooses no notice.
        ms.expectModal(QStringLiteral("frmDischargeNotice"), [](QDialog*) { return 0; });
        // A filled start value shows that the call empties the argument when nothing is chosen; an
        // empty one would pass even if left untouched.
        QString idNum = QStringLiteral("stale");
        QVERIFY(!mdiORMenu::neighbours().dischargeNoticeList(idNum));
        QVERIFY(idNum.isEmpty());
    }

    // Open and cleared notices listed in order; a notice without time has an
    // empty "Notice Time"; Select hands over the row's admission number.
    void listAndSelect()
    {
        notice(QStringLiteral("A1"), QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
        // A7 differs from A1 in three ways: it has no notice time, it was cleared at 1:00 PM (3600
        // seconds before kNow), and its room is expected blank in the list.
        notice(QStringLiteral("A7"), QVariant(), kNow.addSecs(-3600), QStringLiteral("NURSE02"));
        frmDischargeNotice& list = form<frmDischargeNotice>();
        list.Load();
        list.window()->show();
        QTreeWidget* lvw = list.lvwRequest;
        QCOMPARE(lvw->headerItem()->text(4), QStringLiteral("Notice Time"));
        QCOMPARE(lvw->topLevelItemCount(), 2);
        // A Null notice time sorts first on both engines? Order by time then id.
        QStringList rows;
        // Packs a row into one text: admission number, room and notice time from columns 2, 1 and
        // 4, then the icon. The open notice gives "A1|301|3/5/2024 11:00:00 AM|open".
        for (int r = 0; r < 2; ++r)
            rows << lvw->topLevelItem(r)->text(2) + QLatin1Char('|') + lvw->topLevelItem(r)->text(1) + QLatin1Char('|') + lvw->topLevelItem(r)->text(4) + QLatin1Char('|') + list.RowIcon(r);
        QVERIFY2(rows.contains(QStringLiteral("A1|301|3/5/2024 11:00:00 AM|open")), qPrintable(rows.join(QLatin1Char(';'))));
        QVERIFY2(rows.contains(QStringLiteral("A7|||clear")), qPrintable(rows.join(QLatin1Char(';'))));

        MessageScript ms;
        // Nothing chosen: Select does nothing.
        lvw->clearSelection();
        // Qt keeps the current item apart from the selection, so clearing the selection alone
        // could leave a row for Select to take.
        lvw->setCurrentItem(nullptr);
        ui::press(list.window(), QStringLiteral("cmdSelect"));
        QVERIFY(list.isLoaded());
        // The texts are in list order, so A1 is row 0 if the first text starts with it, otherwise
        // row 1.
        const int a1 = rows.first().startsWith(QLatin1String("A1")) ? 0 : 1;
        lvw->setCurrentItem(lvw->topLevelItem(a1));
        ui::press(list.window(), QStringLiteral("cmdSelect"));
        // Select closes the window, yet Valid and IdNum stay readable on the form; this is how the
        // choice reaches a caller.
        QVERIFY(!list.isLoaded());
        QVERIFY(list.Valid);
        QCOMPARE(list.IdNum, QStringLiteral("A1"));

        // The same form object is loaded again after a choice that left Valid true and IdNum at
        // A1, so the checks after Close show that both are reset.
        list.Load();
        ui::press(list.window(), QStringLiteral("cmdClose"));
        QVERIFY(!list.Valid);
        QVERIFY(list.IdNum.isEmpty());
        ms.verifyDone();
    }

    // An open notice: "For clearing", the signed-in nurse as who clears; the
    // clearing stores the remark (a pasted apostrophe as a backquote).
    void clearOpenNotice()
    {
        notice(QStringLiteral("A1"), QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
        frmClearPatient& clear = form<frmClearPatient>();
        // IdNum must be set before Load, which fills the boxes for that admission.
        clear.IdNum = QStringLiteral("A1");
        clear.Load();
        clear.window()->show();
        QCOMPARE(clear.txtLastName->text(), QStringLiteral("SANTOS"));
        QCOMPARE(clear.txtIdNum->text(), QStringLiteral("A1"));
        QCOMPARE(clear.txtRoomID->text(), QStringLiteral("301"));
        QCOMPARE(clear.txtDoctor->text(), QStringLiteral("VILLA, RAMON"));
        QCOMPARE(clear.txtAdmDate->text(), QStringLiteral("3/1/2024 8:30:00 AM"));
        // This is the time of the nurse's order from init, not the notice's own 11:00 AM.
        QCOMPARE(clear.txtOrderDate->text(), QStringLiteral("3/5/2024 9:30:00 AM"));
        QCOMPARE(clear.txtRemarks->toPlainText(), QStringLiteral("WATCHER WAITS AT LOBBY"));
        QCOMPARE(clear.txtClearDate->text(), QStringLiteral("For clearing"));
        QCOMPARE(clear.txtClearedBy->text(),
                 QStringLiteral("(NURSE01) ") + gCurrentUser->EmployeeName());
        QVERIFY(clear.cmdSave->isEnabled());
        // A typed apostrophe does not stay in the box: "it's done" becomes "its done".
        ui::typeInto(clear.window(), QStringLiteral("txtClearRemarks"), QStringLiteral("it's done"));
        QCOMPARE(clear.txtClearRemarks->toPlainText(), QStringLiteral("its done"));
        // setPlainText skips the key handling, so this apostrophe does reach the box, as a pasted
        // one would. The save turns it into a backquote, which the query below reads back.
        clear.txtClearRemarks->setPlainText(QStringLiteral("sponge count ok, patient's bag returned"));
        MessageScript ms;
        ms.expect(QStringLiteral("Patient has been cleared for discharge."), vbOK).withButtons(vbInformation);
        ui::press(clear.window(), QStringLiteral("cmdSave"));
        ms.verifyDone();
        QVERIFY(!clear.isLoaded());
        RecordSet rs = db().open(QStringLiteral("SELECT ClearedBy, ClearRemarks, ClearedDate FROM STATION..tbORDischargeNotice WHERE IdNum = 'A1'"));
        QCOMPARE(rs.Fields(QStringLiteral("ClearedBy")).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(rs.Fields(QStringLiteral("ClearRemarks")).toString(), QStringLiteral("sponge count ok, patient`s bag returned"));
        QVERIFY(!rs.Fields(QStringLiteral("ClearedDate")).isNull());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORDischargeNotice WHERE ClearedDate IS NULL")), 0);
    }

    // A cleared notice opens read-only: "&Close", no "&Save", who and when.
    void clearedNoticeIsReadOnly()
    {
        // NURSE02 cleared this one, not the signed-in NURSE01, so the name in the box has to come
        // from the stored row.
        notice(QStringLiteral("A1"), QDateTime(QDate(2024, 3, 5), QTime(11, 0)), QDateTime(QDate(2024, 3, 5), QTime(12, 15)),
               QStringLiteral("NURSE02"), QStringLiteral("ALL CLEAR"));
        frmClearPatient& clear = form<frmClearPatient>();
        clear.IdNum = QStringLiteral("A1");
        clear.Load();
        QVERIFY(!clear.cmdSave->isEnabled());
        QCOMPARE(clear.cmdIgnore->text(), QStringLiteral("&Close"));
        QCOMPARE(clear.txtClearedBy->text(), QStringLiteral("NURSE02"));
        QCOMPARE(clear.txtClearDate->text(), QStringLiteral("3/5/2024 12:15:00 PM"));
        QCOMPARE(clear.txtClearRemarks->toPlainText(), QStringLiteral("ALL CLEAR"));
        QVERIFY(clear.txtClearRemarks->isReadOnly());
    }

    // Refusals: no notice found (an empty window, nothing to clear), and a
    // notice cleared meanwhile by another workstation.
    void clearingRefused_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("clearedMeanwhile");
        QTest::addColumn<QString>("message");
        QTest::newRow("no admission number") << "" << false << "There is no admission number to clear.";
        QTest::newRow("unknown admission") << "X9" << false << "There is no admission number to clear.";
        QTest::newRow("cleared meanwhile") << "A1" << true << "has no discharge notice waiting to be cleared";
    }
    void clearingRefused()
    {
        QFETCH(QString, idNum);
        QFETCH(bool, clearedMeanwhile);
        QFETCH(QString, message);
        // A1 waits in each data row, so the first two rows also show that a save without a notice
        // does not clear another admission's.
        notice(QStringLiteral("A1"), QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
        frmClearPatient& clear = form<frmClearPatient>();
        clear.IdNum = idNum;
        clear.Load();
        clear.window()->show();
        // Runs after Load, so the window still holds the notice as open and the refusal has to
        // come from what the save finds in the table.
        if (clearedMeanwhile)
            db().execute(QStringLiteral("UPDATE STATION..tbORDischargeNotice SET ClearedDate = ?, ClearedBy = 'NURSE02'"), {kNow});
        MessageScript ms;
        ms.expectContaining(message, vbOK);
        ui::press(clear.window(), QStringLiteral("cmdSave"));
        ms.verifyDone();
        QVERIFY(clear.isLoaded());
        // Counts by the signed-in NURSE01, because in the last data row the notice is indeed
        // cleared, but by NURSE02.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORDischargeNotice WHERE ClearedBy = 'NURSE01'")), 0);
    }
};

// The .moc include has to follow, because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestNotices)
#include "test_notices.moc"
