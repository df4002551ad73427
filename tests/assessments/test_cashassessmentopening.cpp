// The nurse opens Cash Assessment Entry from the chart of a cash-basis
// patient on the demo hospital and types at once: her keys land in the
// editor of line 1's department code, and Enter takes that code. The
// window shows the assessments already entered for the patient from its
// first showing on.
#include "support/messagescript.h"
#include "support/scenario.h"

#include "assessments/frmCashAssessment.h"
#include "chart/frmFinal.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestCashAssessmentOpening : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    void typedKeysLandInLineOne()
    {
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        QVERIFY(ws.pickPatient(QStringLiteral("REYES")) > 0);
        ws.openChart(QStringLiteral("REYES"));
        // The program's window holds the keyboard, as on the workstation.
        QWidget* top = ws.main().window();
        QApplication::setActiveWindow(top);
        QCOMPARE(QApplication::activeWindow(), top);
        MessageScript ms;
        QTest::mouseClick(form<frmFinal>().cmdNextPatient(7), Qt::LeftButton);
        ms.verifyDone();
        frmCashAssessment& w = form<frmCashAssessment>();
        QVERIFY(w.isLoaded());
        QCOMPARE(ws.activeWindow(), w.window());
        // What was entered before, so that nobody enters it again.
        QStringList listed;
        for (int r = 1; r < w.MSHFlexList->Rows(); ++r)
            listed << w.MSHFlexList->TextMatrix(r, alNumber).trimmed();
        listed.sort();
        QCOMPARE(listed, (QStringList{"OR3001", "OR3002"}));
        QVERIFY(w.MSHFlexList->isEnabled());
        // What takes the keys while the program has the keyboard (the test
        // platform gives no window the keyboard itself).
        QWidget* program = w.txtEntry->window();
        QCOMPARE(program->focusWidget(), w.txtEntry.data());

        // Typed to whatever holds the focus, as the keyboard does.
        QTest::keyClicks(program->focusWidget(), QStringLiteral("OR"));
        QCOMPARE(w.Editor()->row(), 1);
        QCOMPARE(w.Editor()->col(), int(asDept));
        QCOMPARE(w.txtEntry->text(), QStringLiteral("OR"));
        // Enter takes the code and goes on to the item; a blank charge is
        // never talked of (the script fails on any message).
        QTest::keyClick(program->focusWidget(), Qt::Key_Return);
        ms.verifyDone();
        QCOMPARE(w.mshflexEntry->TextMatrix(1, asDept), QStringLiteral("OR"));
        QVERIFY(w.Editor()->isEditing());
        QCOMPARE(w.Editor()->col(), int(asItem));
        QCOMPARE(program->focusWidget(), w.txtEntry.data());
    }
};

QTEST_MAIN(TestCashAssessmentOpening)
#include "test_cashassessmentopening.moc"
