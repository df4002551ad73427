// The return window's editable cells, the quantity returned and the
// reason, open their editor the same three ways: a click on the cell, a key
// typed on it, and Enter. What is typed lands in that cell.
#include "receivables/frmReturn.h"
#include "receivables_fixture.h"
#include "support/scenario.h"

#include <QDialog>

using namespace receivablesfixture;

class TestReturnEditing : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        receivablesfixture::start();
        rightsfixture::setRights(QStringLiteral("NURSE01"), QStringLiteral("|1|"));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IdNum = ?"), {kIdNum});
        issueUnderC0100O();
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvCreditMemoCounter (CreditMemo, AdjustmentSlip) VALUES (100, 1)"));
    }
    void cleanup() { Forms::destroyAll(); }

    void cellsOpenTheirEditor_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        // Three ways times two columns give six rows. For the reason, typed and cell differ:
        // "expired" must end up as "EXPIRED", so those rows also check that the entry is put in
        // capitals.
        for (const char* way : {"click", "key", "Enter"}) {
            QTest::newRow(qPrintable(QStringLiteral("reason: %1").arg(QString::fromLatin1(way))))
                << int(retRemarks) << QString::fromLatin1(way) << "expired"
                << "EXPIRED";
            QTest::newRow(qPrintable(QStringLiteral("quantity: %1").arg(QString::fromLatin1(way))))
                << int(retReturned) << QString::fromLatin1(way) << "1"
                << "1";
        }
    }
    void cellsOpenTheirEditor()
    {
        QFETCH(int, col);
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(QString, cell);
        frmReturn& f = form<frmReturn>();
        f.isCSRMode = false;
        f.PatientID = kIdNum;
        f.ReturnOrAdjustment = 1;
        f.Load();
        f.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window()));
        MessageScript ms;
        // Line 1 picked: a vial of 1001 from the issues under C0100O.
        f.flexMSEntry->setRowCol(1, retCode);
        // The answer is scripted before the click because a modal dialog holds up the click until
        // it closes, so nothing after mouseClick() could reach it.
        ms.expectModal(QStringLiteral("frmIssuedMedicines"), [](QDialog* dlg) {
            auto* grid = dlg->findChild<FlexGrid*>(QStringLiteral("grdIssued"));
            // Row 0 is the heading. If several rows hold 1001, the last of them stays the current
            // one.
            for (int r = 1; r < grid->Rows(); ++r)
                if (grid->TextMatrix(r, 1) == QLatin1String("1001"))
                    grid->setRow(r);
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(f.cmdEntry, Qt::LeftButton);
        ms.verifyDone();
        // Closes an editor that the pick may have left open, so that isEditing() below can only be
        // true because of the way under test.
        f.Editor()->cancel();
        FlexGrid& g = *f.flexMSEntry;
        // Starts from a third column, so that the click or key has to bring the editor to col
        // itself.
        g.setRowCol(1, retDesc);
        g.setFocus();

        if (way == QLatin1String("click")) {
            scenario::clickCell(&g, 1, col);
        } else {
            g.setRowCol(1, col);
            if (way == QLatin1String("Enter"))
                QTest::keyClick(&g, Qt::Key_Return);
        }
        if (way != QLatin1String("key")) {
            QVERIFY2(f.Editor()->isEditing(), qPrintable(way));
            QCOMPARE(f.Editor()->row(), 1);
            QCOMPARE(f.Editor()->col(), col);
            // Makes the typed text replace whatever the editor opened with instead of joining it.
            f.txtEntry->selectAll();
            QTest::keyClicks(f.txtEntry, typed);
        } else {
            // The first key opens the editor; the rest go to it.
            QTest::keyClicks(&g, typed.left(1));
            QVERIFY(f.Editor()->isEditing());
            QCOMPARE(f.Editor()->col(), col);
            // For "expired" the grid got "e" and the editor now gets "xpired". Selecting the text
            // first, as above, would lose the "e". For "1" nothing is left to type.
            QTest::keyClicks(f.txtEntry, typed.mid(1));
        }
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
        ms.verifyDone();
        QCOMPARE(g.TextMatrix(1, col), cell);
    }
};

QTEST_MAIN(TestReturnEditing)
#include "test_returnediting.moc"
