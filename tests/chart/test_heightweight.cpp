// Height and weight: the boxes take only what a measurement needs, the save
// writes the values as typed to the admission's or visit's history with an
// audit line of the old and new values in one transaction, refusals and
// failures leave everything as it was, and the chart shows the new values.
#include "chart/frmFinal.h"
#include "chart/frmHtWt.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/ui/form.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "chart/chart_fixture.h"
#include "shared/test_rights_fixture.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/testdb.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using chartfixture::historyTable;
using chartfixture::signAs;

namespace {

// Both tests that expect a successful save use this text. It repeats the form's message letter for
// letter, so change it only together with the form.
const QString kSaved = QStringLiteral("Height and Weight was succesfully updated.");

} // namespace

// Each test row gets its own start through init and cleanup, so the tests may count log lines over
// the whole table and do not depend on their order. In the form's array of boxes, index 1 is the
// height and index 0 the weight.
class TestHeightWeight : public QObject {
    Q_OBJECT

    frmHtWt& htwt() { return form<frmHtWt>(); }

    // The chart, open on a patient without its deferred load.
    frmFinal& chartOn(const QString& idNum, const QString& height, const QString& weight)
    {
        // The form takes its old values from these two fields of the chart, not from the history
        // table: the row "empty values" leaves them blank while A1's stored row holds 160 and 55,
        // and the audit line must then show blanks. They are set by hand because the load that
        // would fill them does not run.
        frmFinal& chart = chartfixture::chartOn(idNum);
        chart.txtHt->setText(height);
        chart.txtWt->setText(weight);
        return chart;
    }

private slots:

    void init()
    {
        // The fresh start comes before the sign-in and the two rows, which build on it. A1 gets an
        // admission's history row and V1B a visit's; A9 gets none here, which a row of the save
        // test relies on.
        chartfixture::freshStart();
        chartfixture::signInNurse();
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, Height, Weight) VALUES ('A1', '160', '55')"));
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutpatientHistory (IDNum, Height, Weight) VALUES ('V1B', '158', '50')"));
    }

    // Drops the forms, so that one left loaded by a failed or refused save does not carry its
    // texts into the next test.
    void cleanup() { Forms::destroyAll(); }

    void keys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits and full stops as typed") << "1.5.0"
                                                        << "1.5.0";
        QTest::newRow("slash kept") << "5/2"
                                    << "5/2";
        // Dropped characters do not end the input: the 2 after the letter and the comma still
        // arrives, which gives 12.
        QTest::newRow("letters, comma, apostrophe dropped") << "1a,2'b"
                                                            << "12";
        QTest::newRow("at most six") << "1234567"
                                     << "123456";
    }
    void keys()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        htwt().Show();
        // Both boxes must filter alike. Each is cleared first, so the comparison sees only the
        // typed keys, whatever Show put there.
        for (int i : {0, 1}) {
            htwt().txtHeight(i)->clear();
            QTest::keyClicks(htwt().txtHeight(i), typed);
            QCOMPARE(htwt().txtHeight(i)->text(), shown);
        }
        // Backspace must get through the key filter too, also when the box is full: 123456 becomes
        // 12345, and 1.5.0 becomes 1.5 with its second full stop kept.
        QTest::keyClick(htwt().txtHeight(1), Qt::Key_Backspace);
        QCOMPARE(htwt().txtHeight(1)->text(), shown.chopped(1));
    }

    void save_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("oldHeight");
        QTest::addColumn<QString>("oldWeight");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("audit");

        QTest::newRow("admission") << "A1"
                                   << "160"
                                   << "55"
                                   << "161.5"
                                   << "54"
                                   << "OLDH:160 OLDW:55 NEWH:161.5 NEWW:54";
        // The height stays 158 and still appears on both sides of the audit line, which is not
        // limited to what changed. The weight 49/50 must come back from the table as that same
        // text, not as a number.
        QTest::newRow("visit") << "V1B"
                               << "158"
                               << "50"
                               << "158"
                               << "49/50"
                               << "OLDH:158 OLDW:50 NEWH:158 NEWW:49/50";
        // A1's stored 160 and 55 are overwritten with blanks: empty boxes are saved, not refused
        // or skipped. The audit line keeps its four labels and ends right after the last colon.
        QTest::newRow("empty values") << "A1"
                                      << ""
                                      << ""
                                      << ""
                                      << ""
                                      << "OLDH: OLDW: NEWH: NEWW:";
        // With no history row to update, the save has to add one. The check for exactly one row
        // covers both adding and updating.
        QTest::newRow("admission without history row") << "A9"
                                                       << ""
                                                       << ""
                                                       << "170"
                                                       << "70"
                                                       << "OLDH: OLDW: NEWH:170 NEWW:70";
    }
    void save()
    {
        QFETCH(QString, idNum);
        QFETCH(QString, oldHeight);
        QFETCH(QString, oldWeight);
        QFETCH(QString, height);
        QFETCH(QString, weight);
        QFETCH(QString, audit);

        frmFinal& chart = chartOn(idNum, oldHeight, oldWeight);
        htwt().Load();
        QCOMPARE(htwt().window()->windowTitle(), QStringLiteral("Height and Weight Entry"));
        QCOMPARE(htwt().txtHeight(1)->text(), oldHeight);
        QCOMPARE(htwt().txtHeight(0)->text(), oldWeight);
        ui::typeInto(htwt().window(), htwt().txtHeight(1)->objectName(), height);
        ui::typeInto(htwt().window(), htwt().txtHeight(0)->objectName(), weight);

        // The script is filled before the button is pressed, because the re-validation and the
        // notice come up during the press.
        MessageScript ms;
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(kSaved, vbOK).withTitle(QStringLiteral("Notification")).withButtons(vbInformation);
        ui::press(htwt().window(), QStringLiteral("cmdOption_0"));
        ms.verifyDone();

        // A successful save closes the form and passes the new values to the open chart, which is
        // not loaded again here.
        QVERIFY(!htwt().isLoaded());
        QCOMPARE(chart.txtHt->text(), height);
        QCOMPARE(chart.txtWt->text(), weight);
        // historyTable chooses the admission's or the visit's table from the number. A single row
        // shows that an existing one was changed, not doubled.
        RecordSet h = db().open(QStringLiteral("SELECT Height, Weight FROM %1 WHERE IDNum = ?").arg(historyTable(idNum)), {idNum});
        QCOMPARE(h.RecordCount(), 1);
        QCOMPARE(h.Fields(QStringLiteral("Height")).toString(), height);
        QCOMPARE(h.Fields(QStringLiteral("Weight")).toString(), weight);
        // Read without a condition: one line in the whole table means that the save logged once
        // and nothing else did.
        RecordSet log = db().open(QStringLiteral("SELECT Idnum, Remarks, UserID, StationID FROM STATION..tbStationLogs"));
        QCOMPARE(log.RecordCount(), 1);
        QCOMPARE(log.Fields(QStringLiteral("Idnum")).toString(), idNum);
        QCOMPARE(log.Fields(QStringLiteral("Remarks")).toString(), audit);
        QCOMPARE(log.Fields(QStringLiteral("UserID")).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(log.Fields(QStringLiteral("StationID")).toString(), QStringLiteral("OR"));
    }

    void oldValuesAreThoseOfTheOpening()
    {
        chartOn(QStringLiteral("A1"), QStringLiteral("160"), QStringLiteral("55"));
        // The form is opened twice over the same chart. The first save puts 162 in the chart, so
        // the second opening must take 162 as its old height, not the 160 of the first.
        for (const char* h : {"162", "163"}) {
            htwt().Load();
            htwt().txtHeight(1)->setText(QString::fromLatin1(h));
            MessageScript ms;
            signAs(ms, QStringLiteral("NURSE01"));
            ms.expect(kSaved, vbOK);
            htwt().cmdOption0->click();
            ms.verifyDone();
        }
        RecordSet log = db().open(QStringLiteral("SELECT Remarks FROM STATION..tbStationLogs ORDER BY LogID"));
        QCOMPARE(log.Fields(QStringLiteral("Remarks")).toString(), QStringLiteral("OLDH:160 OLDW:55 NEWH:162 NEWW:55"));
        log.MoveNext();
        QCOMPARE(log.Fields(QStringLiteral("Remarks")).toString(), QStringLiteral("OLDH:162 OLDW:55 NEWH:163 NEWW:55"));
    }

    void refusedOrFailedSaveChangesNothing_data()
    {
        QTest::addColumn<bool>("auditFails");
        QTest::newRow("re-validation refused") << false;
        QTest::newRow("audit line fails") << true;
    }
    void refusedOrFailedSaveChangesNothing()
    {
        QFETCH(bool, auditFails);
        // With auditFails false the procedure is left working, so one test body serves both rows.
        chartfixture::FailingProcedure audit(QStringLiteral("STATION..sp_Save_Station_Logs"), QStringLiteral("The log is full."),
                                             auditFails);
        frmFinal& chart = chartOn(QStringLiteral("A1"), QStringLiteral("160"), QStringLiteral("55"));
        htwt().Load();
        htwt().txtHeight(1)->setText(QStringLiteral("999"));

        MessageScript ms;
        // An empty user stands for a refused re-validation. The form shows no message of its own
        // after it, so none is scripted.
        signAs(ms, auditFails ? QStringLiteral("NURSE01") : QString());
        if (auditFails)
            ms.expect(QStringLiteral("The log is full."), vbOK).withTitle(QStringLiteral("Notification")).withButtons(vbInformation);
        htwt().cmdOption0->click();
        // Restored before the checks, which leave the function at the first failure.
        audit.restore();
        ms.verifyDone();

        // The form stays open with the typed 999, so the user can try again, while the chart, the
        // history and the log are as they were before the click.
        QVERIFY(htwt().isLoaded());
        QCOMPARE(htwt().txtHeight(1)->text(), QStringLiteral("999"));
        QCOMPARE(chart.txtHt->text(), QStringLiteral("160"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Height FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = 'A1'")).toString(),
                 QStringLiteral("160"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs")).toInt(), 0);
    }

    void closeSavesNothing()
    {
        chartOn(QStringLiteral("A1"), QStringLiteral("160"), QStringLiteral("55"));
        MessageScript ms;
        // The expectation must stand before Open_HeightWeight is called, because the form is modal
        // and the test gets to act on it only from inside this callback.
        ms.expectModal(QStringLiteral("frmHtWt"), [this](QDialog*) {
            htwt().txtHeight(1)->setText(QStringLiteral("999"));
            htwt().cmdOption1->click();
            return 0;
        });
        Open_HeightWeight();
        ms.verifyDone();
        QVERIFY(!htwt().isLoaded());
        QCOMPARE(db().scalar(QStringLiteral("SELECT Height FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = 'A1'")).toString(),
                 QStringLiteral("160"));
    }
};

QTEST_MAIN(TestHeightWeight)
#include "test_heightweight.moc"
