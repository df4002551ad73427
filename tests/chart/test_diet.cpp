// Diet change: the window opens on the admission's current diet, a picked
// diet replaces code and remarks, the save posts the order and its audit
// line in one transaction (backquotes for apostrophes, the extra-meal mark),
// refusals and failures write nothing, and the chart shows the new diet.
#include "chart/frmFinal.h"
#include "chart/frmPostDiet.h"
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

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <optional>

using chartfixture::signAs;

namespace {

const QString kSaved = QStringLiteral("Successfully updated patient's diet.");

int rows(const QString& table)
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

} // namespace

class TestDiet : public QObject {
    Q_OBJECT

    QStringList m_searches; // the search texts the picker was given
    std::optional<DietRecord> m_pick; // what the user picks, none to cancel

    frmPostDiet& diet() { return form<frmPostDiet>(); }

private slots:

    void init()
    {
        chartfixture::freshStart();
        chartfixture::signInNurse();
        rightsfixture::setRights(QStringLiteral("NURSE01"), QStringLiteral("|6|")); // posts diets
        gIdNum = QStringLiteral("A1");
        gHospNum = QStringLiteral("H1");
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet) VALUES ('SOFT', 'SOFT DIET'), "
                                    "('LIQ', 'LIQUID DIET')"));
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, DietID, DietRemarks) "
                                    "VALUES ('A1', 'SOFT', 'LOW SALT')"));
        m_searches.clear();
        m_pick.reset();
        frmPostDiet::dietSearch() = [this](const QString& text, DietRecord& picked) {
            m_searches << text;
            if (!m_pick)
                return false;
            picked = *m_pick;
            return true;
        };
    }

    void cleanup()
    {
        Forms::destroyAll();
        frmPostDiet::dietSearch() = nullptr;
    }

    void opening_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("remarks");
        QTest::newRow("current diet") << "A1"
                                      << "SOFT"
                                      << "LOW SALT";
        QTest::newRow("no coverage row") << "A2"
                                         << ""
                                         << "";
    }
    void opening()
    {
        QFETCH(QString, idNum);
        QFETCH(QString, code);
        QFETCH(QString, remarks);
        gIdNum = idNum;
        diet().Load();
        QCOMPARE(diet().window()->windowTitle(), QStringLiteral("Post New Diet"));
        QCOMPARE(diet().txtDietCode->text(), code);
        QCOMPARE(diet().txtRemarks->text(), remarks);
        QCOMPARE(diet().OldRemarks, remarks);
        QVERIFY(diet().txtOldDiet->isReadOnly());
    }

    void saveWithoutCodeOpensTheCatalogue()
    {
        gIdNum = QStringLiteral("A2");
        diet().Load();
        MessageScript ms; // no re-validation, no message
        diet().Command1_0->click();
        ms.verifyDone();
        QCOMPARE(m_searches, QStringList{QString()});
        QVERIFY(diet().isLoaded());
        QCOMPARE(rows(QStringLiteral("STATION..tbNurseDietOrder")), 0);
    }

    void keys()
    {
        diet().Show();
        m_pick = DietRecord{QStringLiteral("LIQUID DIET"), QStringLiteral("LIQ"), QStringLiteral("CLEAR ONLY")};
        QTest::keyClicks(diet().txtNewDiet, QStringLiteral("liq'"));
        QCOMPARE(diet().txtNewDiet->text(), QStringLiteral("LIQ"));
        diet().txtRemarks->clear();
        QTest::keyClicks(diet().txtRemarks, QStringLiteral("no o'range"));
        QCOMPARE(diet().txtRemarks->text(), QStringLiteral("no orange"));
        QTest::keyClick(diet().txtNewDiet, Qt::Key_Return);
        QCOMPARE(m_searches, QStringList{QStringLiteral("LIQ")});
        QCOMPARE(diet().txtNewDiet->text(), QStringLiteral("LIQUID DIET"));
        QCOMPARE(diet().txtDietCode->text(), QStringLiteral("LIQ"));
        QCOMPARE(diet().txtRemarks->text(), QStringLiteral("CLEAR ONLY")); // the catalogue's remarks replace the typed ones
    }

    void save_data()
    {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<bool>("extraMeal");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("audit");

        QTest::newRow("picked diet, apostrophe in the catalogue remarks")
            << true << true << "LIQ"
            << "CLEAR, NO O`RANGE JUICE"
            << "OLDDIET:SOFT DIET OLDREMARKS:LOW SALT NEWDIET:LIQUID DIET NEWREMARKS:CLEAR, NO O`RANGE JUICE";
        QTest::newRow("current diet posted again") << false << false << "SOFT"
                                                   << "LOW SALT"
                                                   << "OLDDIET:SOFT DIET OLDREMARKS:LOW SALT NEWDIET: NEWREMARKS:LOW SALT";
    }
    void save()
    {
        QFETCH(bool, pick);
        QFETCH(bool, extraMeal);
        QFETCH(QString, code);
        QFETCH(QString, remarks);
        QFETCH(QString, audit);

        diet().Load();
        diet().txtOldDiet->setText(QStringLiteral("SOFT DIET"));
        if (pick) {
            m_pick = DietRecord{QStringLiteral("LIQUID DIET"), QStringLiteral("LIQ"), QStringLiteral("CLEAR, NO O'RANGE JUICE")};
            ui::press(diet().window(), QStringLiteral("cmdSearchDiet"));
        }
        if (extraMeal)
            ui::press(diet().window(), QStringLiteral("chkExtraMeal"));

        MessageScript ms;
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(kSaved, vbOK).withTitle(QStringLiteral("Notification")).withButtons(vbInformation);
        ui::press(diet().window(), QStringLiteral("Command1_0"));
        ms.verifyDone();
        QVERIFY(!diet().isLoaded());

        RecordSet order = db().open(QStringLiteral("SELECT IdNum, HospNum, DietID, DietRemarks, UserName, ExtraMeal, TransDate "
                                                   "FROM STATION..tbNurseDietOrder"));
        QCOMPARE(order.RecordCount(), 1);
        QCOMPARE(order.Fields(QStringLiteral("IdNum")).toString(), QStringLiteral("A1"));
        QCOMPARE(order.Fields(QStringLiteral("HospNum")).toString(), QStringLiteral("H1"));
        QCOMPARE(order.Fields(QStringLiteral("DietID")).toString(), code);
        QCOMPARE(order.Fields(QStringLiteral("DietRemarks")).toString(), remarks);
        QCOMPARE(order.Fields(QStringLiteral("UserName")).toString(), gValidatedUserName);
        QVERIFY(!gValidatedUserName.isEmpty());
        QCOMPARE(order.Fields(QStringLiteral("ExtraMeal")).toString(), extraMeal ? QStringLiteral("Y") : QString());
        QVERIFY(order.Fields(QStringLiteral("TransDate")).toDateTime().isValid());

        RecordSet current = db().open(QStringLiteral("SELECT DietID, DietRemarks FROM PATIENT_DATA..tbPatient2 WHERE IDNum = 'A1'"));
        QCOMPARE(current.Fields(QStringLiteral("DietID")).toString(), code);
        QCOMPARE(current.Fields(QStringLiteral("DietRemarks")).toString(), remarks);

        RecordSet log = db().open(QStringLiteral("SELECT Idnum, Remarks, UserID, StationID FROM STATION..tbStationLogs"));
        QCOMPARE(log.RecordCount(), 1);
        QCOMPARE(log.Fields(QStringLiteral("Remarks")).toString(), audit);
        QCOMPARE(log.Fields(QStringLiteral("UserID")).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(log.Fields(QStringLiteral("StationID")).toString(), QStringLiteral("OR"));
    }

    void refusedOrFailedSaveWritesNothing_data()
    {
        QTest::addColumn<bool>("auditFails");
        QTest::newRow("re-validation refused") << false;
        QTest::newRow("audit line fails") << true;
    }
    void refusedOrFailedSaveWritesNothing()
    {
        QFETCH(bool, auditFails);
        chartfixture::FailingProcedure audit(QStringLiteral("STATION..sp_Save_Station_Logs"), QStringLiteral("The log is full."),
                                             auditFails);
        diet().Load();
        m_pick = DietRecord{QStringLiteral("LIQUID DIET"), QStringLiteral("LIQ"), QString()};
        diet().cmdSearchDiet->click();

        MessageScript ms;
        signAs(ms, auditFails ? QStringLiteral("NURSE01") : QString());
        if (auditFails)
            ms.expect(QStringLiteral("Error While Saving New Diet  The log is full."), vbOK)
                .withTitle(vbAppTitle)
                .withButtons(vbOKOnly);
        diet().Command1_0->click();
        audit.restore();
        ms.verifyDone();

        QVERIFY(diet().isLoaded());
        QCOMPARE(diet().txtNewDiet->text(), QStringLiteral("LIQUID DIET"));
        QCOMPARE(rows(QStringLiteral("STATION..tbNurseDietOrder")), 0);
        QCOMPARE(rows(QStringLiteral("STATION..tbStationLogs")), 0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT DietID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = 'A1'")).toString(),
                 QStringLiteral("SOFT"));
    }

    void changeDietFromTheChart_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("saves");
        QTest::newRow("no right") << "|10|" << false;
        QTest::newRow("saved") << "|6|" << true;
    }
    void changeDietFromTheChart()
    {
        QFETCH(QString, rights);
        QFETCH(bool, saves);
        rightsfixture::setRights(QStringLiteral("NURSE01"), rights);
        frmFinal& chart = chartfixture::chartOn(QStringLiteral("A1"));
        chart.txtPno->setText(QStringLiteral("H1"));
        chart.txtAdiet->setText(QStringLiteral("SOFT DIET"));

        QString oldDiet;
        MessageScript ms;
        if (!saves) {
            ms.expect(QStringLiteral("Sorry, you don't have access right to Post New Diet."), vbOK)
                .withTitle(QStringLiteral("Notification"))
                .withButtons(vbInformation);
        } else {
            ms.expectModal(QStringLiteral("frmPostDiet"), [this, &oldDiet](QDialog*) {
                oldDiet = diet().txtOldDiet->text();
                m_pick = DietRecord{QStringLiteral("LIQUID DIET"), QStringLiteral("LIQ"), QString()};
                diet().cmdSearchDiet->click();
                diet().Command1_0->click();
                return 0;
            });
            signAs(ms, QStringLiteral("NURSE01"));
            ms.expect(kSaved, vbOK);
        }
        Change_Diet();
        ms.verifyDone();
        if (saves)
            QCOMPARE(oldDiet, QStringLiteral("SOFT DIET"));
        QVERIFY(!diet().isLoaded());
        QCOMPARE(chart.txtAdiet->text(), saves ? QStringLiteral("LIQUID DIET") : QStringLiteral("SOFT DIET"));
    }
};

QTEST_MAIN(TestDiet)
#include "test_diet.moc"
