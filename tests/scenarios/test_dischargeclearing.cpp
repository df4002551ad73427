// Billing has sent the operating room its discharge notices; the nurse
// opens "List Discharge Notices" from the menu bar, selects the oldest one
// waiting, writes her clearing remarks and saves: the notice is cleared in
// her name and the list then shows it cleared, the other still waiting.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "mainwindow/mdiORMenu.h"

#include <QDialog>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The notice list's row of an admission (column "Adm. #"), or nullptr.
QTreeWidgetItem* noticeOf(QTreeWidget* list, const QString& idNum)
{
    // A null list ends the loop before its first pass, so it gives nullptr just as an unlisted
    // admission does. Callers must check for that.
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(2).trimmed() == idNum)
            return list->topLevelItem(i);
    return nullptr;
}

} // namespace

class TestDischargeClearing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    void nurseClearsTheOldestNotice()
    {
        // Run before and after the clearing, so the same condition decides both times what counts
        // as waiting.
        const QString waiting = QStringLiteral("SELECT COUNT(*) FROM STATION..tbORDischargeNotice WHERE ClearedDate IS NULL");
        const int before = scenario::count(waiting);
        // With two or more waiting, picking the oldest is a real choice and at least one notice is
        // left over afterwards.
        QVERIFY2(before >= 2, "the demo hospital has two notices waiting");
        // Asked before the window opens, because once cleared this notice no longer matches and
        // the query would name the next one.
        const QString idNum = scenario::scalar(QStringLiteral("SELECT IdNum FROM STATION..tbORDischargeNotice WHERE ClearedDate IS NULL "
                                                              "ORDER BY NoticeDate LIMIT 1"))
                                  .toString();
        const QString remarks = QStringLiteral("SPONGE AND INSTRUMENT COUNT CORRECT, CHART COMPLETE");

        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        MessageScript ms;
        QString shownAdmission, clearedBy;
        // Three steps are nested here: pressing Select in the list opens the clearing window, and
        // Save in that window brings the message. Each inner answer is registered just before the
        // press that needs it.
        ms.expectModal(QStringLiteral("frmDischargeNotice"), [&](QDialog* dlg) {
            auto* list = ui::control<QTreeWidget>(dlg, QStringLiteral("lvwRequest"));
            QTreeWidgetItem* row = noticeOf(list, idNum);
            if (!row) {
                // qFail records the failure but does not leave the handler, so the return after it
                // is what closes the window and lets the test go on to its end.
                QTest::qFail(qPrintable(QStringLiteral("the notice list does not show ") + idNum), __FILE__, __LINE__);
                return int(QDialog::Rejected);
            }
            // The click goes to a point inside the viewport, so the row must be scrolled into view
            // before its rectangle is taken.
            list->scrollToItem(row);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
            ms.expectModal(QStringLiteral("frmClearPatient"), [&](QDialog* clear) {
                // Both boxes are read before saving, to show that the window came up already
                // filled for the chosen admission and the logged-in nurse.
                shownAdmission = ui::control<QLineEdit>(clear, QStringLiteral("txtIdNum"))->text();
                clearedBy = ui::control<QLineEdit>(clear, QStringLiteral("txtClearedBy"))->text();
                ui::typeInto(clear, QStringLiteral("txtClearRemarks"), remarks);
                ms.expect(QStringLiteral("Patient has been cleared for discharge."), vbOK).withButtons(vbInformation);
                ui::press(clear, QStringLiteral("cmdSave"));
                return clear->result();
            });
            ui::press(dlg, QStringLiteral("cmdSelect"));
            return dlg->result();
        });
        ws.choose(QStringLiteral("mnuListDischargeNotice"));
        ms.verifyDone();

        QCOMPARE(shownAdmission, idNum);
        // The box shows the user ID in brackets with more text after it, so only the start is
        // compared. The table keeps the bare ID, as the next query expects.
        QVERIFY2(clearedBy.startsWith(QStringLiteral("(NURSE01) ")), qPrintable(clearedBy));
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORDischargeNotice WHERE IdNum = ? AND ClearedBy = "
                                                "'NURSE01' AND ClearRemarks = ? AND ClearedDate IS NOT NULL"),
                                 {idNum, remarks}),
                 1);
        // Exactly one notice fewer, for example 2 before and 1 now, proves that the others were
        // left alone.
        QCOMPARE(scenario::count(waiting), before - 1);

        // Opened again, the list marks the notice cleared.
        QString mark;
        ms.expectModal(QStringLiteral("frmDischargeNotice"), [&](QDialog* dlg) {
            QTreeWidgetItem* row = noticeOf(ui::control<QTreeWidget>(dlg, QStringLiteral("lvwRequest")), idNum);
            // The state is read from the data stored on the row's first column, not from its
            // visible text. A missing row leaves the mark empty, so the comparison at the end
            // fails instead of the program crashing on a null row.
            mark = row ? row->data(0, Qt::UserRole).toString() : QString();
            ui::press(dlg, QStringLiteral("cmdClose"));
            return dlg->result();
        });
        ws.choose(QStringLiteral("mnuListDischargeNotice"));
        ms.verifyDone();
        QCOMPARE(mark, QStringLiteral("clear"));
    }
};

QTEST_MAIN(TestDischargeClearing)
#include "test_dischargeclearing.moc"
