// The help file: set at start-up beside the report templates, opened by F1
// from the main window, and a missing file said in a message.
#include "mainwindow_fixture.h"

#include "platform/reports/report.h"
#include "shared/frmHelp.h"
#include "support/messagescript.h"
#include "support/testuser.h"

#include <QMainWindow>
#include <QPushButton>
#include <QTextBrowser>

// The tests reach the help window in two ways: by pressing F1 in a started main window, and by
// calling Show_Help() directly with a path that cannot be opened.
class TestHelp : public QObject {
    Q_OBJECT
    MainWindowFixture fx;

private slots:
    void init()
    {
        // Signing in comes second, because setUp() replaces the database and resets the globals.
        fx.setUp();
        testuser::signIn(QStringLiteral("NURSE01"));
    }
    void cleanup()
    {
        fx.tearDown();
        testuser::signOut();
        // The help path is program-wide and outlives the forms, so it is cleared for the next
        // test.
        Set_HelpFile(QString());
    }

    void f1OpensTheHelpFile()
    {
        MessageScript ms;
        ms.allowAny();
        mdiORMenu& menu = fx.start();
        ms.clear();
        QCOMPARE(Help_File(), reports::reportsFolder() + QStringLiteral("/OR.Hlp"));
        QWidget* main = menu.window();
        main->show();
        main->activateWindow();
        // Qt delivers shortcuts only in an active window, so F1 must wait for this.
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main, Qt::Key_F1);
        frmHelp& help = form<frmHelp>();
        QVERIFY(help.isLoaded());
        QVERIFY(help.window()->isVisible());
        const QString text = help.txtHelp->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Press F1 in any window")), qPrintable(text.left(200)));
        QVERIFY(text.contains(QStringLiteral("The patient list")));
        QTest::mouseClick(help.cmdClose.data(), Qt::LeftButton);
        QVERIFY(!help.isLoaded());
    }

    void missingHelpFileIsSaid_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("file not there") << "/nonexistent/folder/OR.Hlp"
                                        << "OR.Hlp";
        // With no path there is no file name to take, and the message falls back to OR.Hlp.
        QTest::newRow("no help file given") << ""
                                            << "OR.Hlp";
    }
    void missingHelpFileIsSaid()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        Set_HelpFile(path);
        MessageScript ms;
        ms.expect(QStringLiteral("The help file '") + name + QStringLiteral("' is missing.\r\n\r\nPlease notify your IT administrator."),
                  QStringLiteral("Help"), vbOKOnly + vbExclamation, vbOK);
        // The message box opens inside this call, so it has to be expected beforehand.
        Show_Help();
        ms.verifyDone();
        // The help window must not be left open and empty behind the message.
        QVERIFY(!form<frmHelp>().isLoaded());
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
