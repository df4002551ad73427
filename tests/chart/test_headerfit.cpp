// The chart's patient header on the workstation's 1366x768 screen: opened
// from the patient list on a demo patient whose doctors have long complete
// names, every box of the header shows its whole text.
#include "chart/boxfit.h"
#include "support/workstationscreen.h"
#include "support/scenario.h"
#include "support/testowner.h"

#include "platform/db/connection.h"

#include "chart/frmFinal.h"
#include "chart/modPatientHeader.h"
#include "mainwindow/mdiORMenu.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryFile>
#include <QtTest>

class TestHeaderFit : public QObject {
    Q_OBJECT

private slots:
    // Checks the screen size first, since every measurement below depends on it. The demo hospital
    // is built once for both data rows, so the second row finds what the first one wrote.
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(kScreenWidth, kScreenHeight));
        scenario::makeDemoHospital();
    }

    void everyBoxShowsItsText_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("middle");
        QTest::newRow("the demo's longest name") << "MONTEMAYOR"
                                                 << "NORMA"
                                                 << "AGUILAR";
        // Written as last name, first and middle, this comes to 49 characters against 25 for the
        // row above, and it has to fit the same boxes.
        QTest::newRow("compound last and given names") << "DELA CRUZ-MONTEMAYOR"
                                                       << "MARIA CONCEPCION"
                                                       << "VILLANUEVA";
    }
    // The admitting and both attending doctors carry the long name, and the
    // patient is on the diet with the longest name.
    void everyBoxShowsItsText()
    {
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, middle);
        const QString idNum = scenario::admissionOf(QStringLiteral("DELA CRUZ"), QStringLiteral("JUAN"));
        QVERIFY(!idNum.isEmpty());
        const QString doctor = QStringLiteral("D901");
        // Equal lengths are settled by DietID, so each run picks the same diet.
        const QString diet = scenario::scalar(QStringLiteral("SELECT DietID FROM BUILD_FILE..tbCoDiet ORDER BY LENGTH(Diet) DESC, DietID")).toString();
        QVERIFY(!diet.isEmpty());
        {
            scenario::Workstation ws;
            const QString name = last + QStringLiteral(", ") + first + QLatin1Char(' ') + middle;
            // The second data row uses the same doctor ID again, so the doctor left by the first
            // has to be removed before the insert.
            testdb::owner().execute(QStringLiteral("DELETE FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), {doctor});
            testdb::owner().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Status) "
                                                   "VALUES (?, ?, ?, ?, 'A')"),
                                    {doctor, last, first, middle});
            testdb::owner().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmittingDr = ?, AttendingDr1 = ?, AttendingDr2 = ? "
                                                   "WHERE IdNum = ?"),
                                    {doctor, doctor, doctor, idNum});
            // All the changes are made before the login and the opening of the chart, so the
            // header loads them from the start.
            testdb::owner().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = ? WHERE IdNum = ?"), {diet, idNum});

            mdiORMenu& main = ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
            main.window()->showMaximized();
            // Boxes are measured as they are shown, so the window has to be on the screen first;
            // the events processed after the chart opens let pending layout work finish.
            QVERIFY(QTest::qWaitForWindowExposed(main.window()));
            frmFinal& chart = ws.openLoadedChart(QStringLiteral("DELA CRUZ, JUAN"));
            QApplication::processEvents();
            QVERIFY(chart.Header);
            QCOMPARE(chart.Header->txtDoctor2->text(), name);
            QCOMPARE(chart.Header->txtDoctor3->text(), name);
            QCOMPARE(chart.Header->txtDoctor1->text(), name);
            QVERIFY(!chart.Header->txtAdiet->text().isEmpty());
            // The chart stays on the screen while its header shows it all.
            QVERIFY(chart.window()->window()->frameGeometry().right() < kScreenWidth);
            // Failures are gathered and reported together, so one run names every box that is too
            // small instead of only the first.
            QStringList failures;
            for (const QLineEdit* box : chart.Header->findChildren<QLineEdit*>()) {
                if (!box->isVisible())
                    continue;
                // unseenText gives an empty string for a box that shows its whole text and
                // otherwise the line to report. Hidden boxes are skipped above, as nobody can read
                // them.
                const QString why = unseenText(box);
                if (!why.isEmpty())
                    failures << why;
            }
            QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        }
    }
};

// The offscreen platform is given the workstation's 1366x768 screen.
int main(int argc, char** argv)
{
    // The screen has to be set up before QApplication starts the platform, which is why main is
    // written out here instead of using QTEST_MAIN. Being declared first, the object also outlives
    // the application.
    const auto screen = useWorkstationScreen();
    // Without that screen the measurements would mean nothing, so the program ends with a failure
    // code before any test runs.
    if (!screen)
        return 2;
    QApplication app(argc, argv);
    TestHeaderFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_headerfit.moc"
