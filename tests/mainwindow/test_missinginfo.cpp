// The missing-information dialog: what it shows on load, the diet look-up
// and its keys, the save into the admission's record and the chart's boxes,
// the blank-diet refusal and a failing save.
#include "test_patientlist_fixture.h"

#include "chart/frmFinal.h"
#include "components/clsPatientSearch.h"
#include "mainwindow/frmCheckData.h"
#include "platform/db/connection.h"
#include "shared/globals.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Key shared by the admission, history and diet rows and by the chart, so every check reads the
// same record the dialog works on.
const QString kIdNum = QStringLiteral("A2001");

// Reads back one value for the test admission. The statement must hold exactly one placeholder,
// which is bound to kIdNum; a check on another key has to call db().scalar itself, as
// failedSaveKeepsEverything does.
QVariant stored(const QString& sql)
{
    return db().scalar(sql, {kIdNum});
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function and each data row, so a test
// may change the stored rows and the chart's boxes without affecting the next. The fixture owns
// m_search; gPatientSearch only borrows it.
class TestMissingInfo : public QObject {
    Q_OBJECT

    clsPatientSearch* m_search = nullptr;

    // The chart holds the patient; its deferred patient load is not run.
    static frmFinal& chart()
    {
        // Later calls must give back the chart that init() filled, because the tests compare its
        // boxes after a save; the isLoaded() guard keeps those calls from loading it again.
        frmFinal& c = form<frmFinal>();
        if (!c.isLoaded()) {
            c.Load();
            // A timer fires only from the event loop, so stopping it straight after Load() is
            // early enough to hold back the deferred work.
            c.Timer1->stop();
        }
        return c;
    }

    // The history is read during Load(), so a test that wants the dialog to see changed rows must
    // change them before this call.
    static frmCheckData& openDialog()
    {
        frmCheckData& d = form<frmCheckData>();
        d.Load();
        return d;
    }

private slots:
    // The order matters: the database and globals are reset before anything is inserted, the
    // admission's rows exist before it is validated, and the chart is filled last, once there is a
    // current patient.
    void init()
    {
        testdb::fresh();
        Reset_Globals();
        Forms::destroyAll();
        m_search = new clsPatientSearch;
        QString server;
        m_search->InitConnection(db(), server);
        gPatientSearch = m_search;

        fixture::patient({QStringLiteral("H0042"), QStringLiteral("SANTOS"), QStringLiteral("LUZ"), QString()});
        fixture::admission({kIdNum, QStringLiteral("H0042")});
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint) VALUES (?, ?, ?)"),
                     {kIdNum, QStringLiteral("ACUTE APPENDICITIS"), QStringLiteral("RLQ PAIN")});
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, DietID) VALUES (?, 'NPO')"), {kIdNum});
        // The first pair fixes the list's element type, so the others can be plain braces. The
        // entries overlap on purpose: SOFT is both a whole code and the beginning of SOFTM, and
        // two names begin with "SO".
        for (const auto& [id, name] : {std::pair{"NPO", "NOTHING PER ORAL"}, {"SOFT", "SOFT DIET"}, {"SOFTM", "SOFT MECHANICAL"}, {"DAT", "DIET AS TOLERATED"}})
            db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet) VALUES (?, ?)"),
                         {QString::fromLatin1(id), QString::fromLatin1(name)});
        QString id = kIdNum;
        // A failure here stops Qt Test from running the test function, so no test goes on without
        // a validated admission.
        QVERIFY(m_search->ValidateAdmission(id));

        // Messages during the setup are tolerated. This script ends with init(), and tests that
        // care about messages make their own.
        MessageScript ms;
        ms.allowAny();
        frmFinal& c = chart();
        c.SetPatientNumbers(QString(), kIdNum);
        // This is the name that belongs to the stored code NPO. The "old" texts below differ from
        // every value the tests enter, so an untouched box can be told from a written one.
        c.txtAdiet->setText(QStringLiteral("NOTHING PER ORAL"));
        c.txtADMDiagnosis->setText(QStringLiteral("old"));
        c.txtDiagnosis->setText(QStringLiteral("old"));
        c.txtChiefComplaints->setText(QStringLiteral("old"));
    }
    // Forms go first, while gPatientSearch still points to a live object; the global is then
    // cleared before the object is deleted, so it never dangles.
    void cleanup()
    {
        Forms::destroyAll();
        gPatientSearch = nullptr;
        delete m_search;
        m_search = nullptr;
    }

    void loadShowsTheStoredHistoryAndTheChartsDiet()
    {
        // Someone else changed the history after the patient was chosen: the
        // dialog reads it afresh.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET ChiefComplaint = 'FEVER' WHERE IDNum = ?"), {kIdNum});
        frmCheckData& d = openDialog();
        QCOMPARE(d.window()->windowTitle(), QStringLiteral("Please Enter the Missing Information"));
        QCOMPARE(d.txtEntry(0)->text(), QStringLiteral("ACUTE APPENDICITIS"));
        QCOMPARE(d.txtEntry(1)->text(), QStringLiteral("FEVER"));
        QCOMPARE(d.txtDiet(0)->text(), QStringLiteral("NOTHING PER ORAL"));
        // The code box starts empty although NPO is stored for the admission: only a look-up fills
        // it, which is why a save without one leaves the stored diet alone.
        QCOMPARE(d.txtDiet(1)->text(), QString());
    }

    // "name" and "code" are what txtDiet(0) and txtDiet(1) must hold after Enter. When nothing is
    // picked, the typed text stays in capitals and the code is empty.
    void dietLookup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        // An exact code wins over beginnings: "soft" gives SOFT even though the code SOFTM and the
        // name SOFT MECHANICAL also begin with it.
        QTest::newRow("code") << "soft"
                              << "SOFT DIET"
                              << "SOFT";
        QTest::newRow("one name beginning") << "diet as"
                                            << "DIET AS TOLERATED"
                                            << "DAT";
        // "SO" is no code, and it begins both SOFT DIET and SOFT MECHANICAL, so the look-up must
        // not choose between them.
        QTest::newRow("several names: nothing picked") << "so"
                                                       << "SO"
                                                       << "";
        QTest::newRow("unknown: nothing picked") << "liquid"
                                                 << "LIQUID"
                                                 << "";
        QTest::newRow("wildcard is a letter") << "%"
                                              << "%"
                                              << "";
    }
    void dietLookup()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, code);
        frmCheckData& d = openDialog();
        // The box opens with the chart's diet in it, and the typed keys would otherwise be added
        // to that text.
        d.txtDiet(0)->clear();
        // Typed keys arrive in capitals; Enter runs the look-up.
        QTest::keyClicks(d.txtDiet(0), typed);
        QCOMPARE(d.txtDiet(0)->text(), typed.toUpper());
        QTest::keyClick(d.txtDiet(0), Qt::Key_Return);
        QCOMPARE(d.txtDiet(0)->text(), name);
        QCOMPARE(d.txtDiet(1)->text(), code);
        // Enter in this box only looks up: the dialog must stay open whether or not a diet was
        // found.
        QVERIFY(d.isLoaded());
    }

    // The filter works on keys: the apostrophe is dropped and the rest goes in. The entry boxes
    // keep the case, while the diet box also turns "o'k" into "OK". Text set as a whole is not
    // filtered, as the last row of save_data shows.
    void apostrophesNeverReachTheBoxes()
    {
        frmCheckData& d = openDialog();
        for (int i : {0, 1}) {
            d.txtEntry(i)->clear();
            QTest::keyClicks(d.txtEntry(i), QStringLiteral("patient's pain"));
            QCOMPARE(d.txtEntry(i)->text(), QStringLiteral("patients pain"));
        }
        d.txtDiet(0)->clear();
        QTest::keyClicks(d.txtDiet(0), QStringLiteral("o'k"));
        QCOMPARE(d.txtDiet(0)->text(), QStringLiteral("OK"));
    }

    void save_data()
    {
        QTest::addColumn<QString>("diagnosis");
        QTest::addColumn<QString>("complaints");
        QTest::addColumn<QString>("dietText"); // typed into txtDiet(0) before saving
        QTest::addColumn<bool>("lookUp"); // cmdDiet before saving
        // A diet is kept in two forms: the chart receives its name, the admission's record its
        // code.
        QTest::addColumn<QString>("chartDiet");
        QTest::addColumn<QString>("storedDiet");
        QTest::newRow("looked-up diet") << "APPENDICITIS, RUPTURED"
                                        << "RLQ PAIN x 2 DAYS"
                                        << "SOFT" << true << "SOFT DIET"
                                        << "SOFT";
        // A name typed by hand has no code: the stored diet stays.
        QTest::newRow("hand-typed diet") << "APPENDICITIS"
                                         << "PAIN"
                                         << "LIGHT SOUP" << false << "LIGHT SOUP"
                                         << "NPO";
        // Only the diet is compulsory; an empty diagnosis and empty complaints are saved as empty
        // and replace the earlier texts.
        QTest::newRow("empty diagnosis and complaints") << ""
                                                        << ""
                                                        << "DAT" << true << "DIET AS TOLERATED"
                                                        << "DAT";
        // Pasted text keeps its apostrophes and other signs, stored exactly.
        QTest::newRow("pasted signs") << "O'NEIL'S SIGN; 50% -- ñ"
                                      << "it's 'quoted'"
                                      << "SOFT DIET" << true << "SOFT DIET"
                                      << "SOFT";
    }
    void save()
    {
        QFETCH(QString, diagnosis);
        QFETCH(QString, complaints);
        QFETCH(QString, dietText);
        QFETCH(bool, lookUp);
        QFETCH(QString, chartDiet);
        QFETCH(QString, storedDiet);
        frmCheckData& d = openDialog();
        // setText() sends no key events, so the texts arrive as if pasted, with apostrophes and
        // small letters intact.
        d.txtEntry(0)->setText(diagnosis);
        d.txtEntry(1)->setText(complaints);
        d.txtDiet(0)->setText(dietText);
        if (lookUp)
            d.cmdDiet->click();
        // Nothing is expected in this script, since a successful save shows no message.
        MessageScript ms;
        d.cmdOption0->click();
        ms.verifyDone();

        QVERIFY(!d.isLoaded());
        QCOMPARE(stored(QStringLiteral("SELECT ADMDiagnosis FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?")).toString(), diagnosis);
        QCOMPARE(stored(QStringLiteral("SELECT ChiefComplaint FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?")).toString(), complaints);
        QCOMPARE(stored(QStringLiteral("SELECT DietID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?")).toString(), storedDiet);
        frmFinal& c = chart();
        // One diagnosis goes into two boxes of the chart, and both must follow the save.
        QCOMPARE(c.txtADMDiagnosis->text(), diagnosis);
        QCOMPARE(c.txtDiagnosis->text(), diagnosis);
        QCOMPARE(c.txtChiefComplaints->text(), complaints);
        QCOMPARE(c.txtAdiet->text(), chartDiet);
    }

    // With both rows deleted, an update alone would change nothing, so the save has to insert
    // them. The NPO found at the end must be new, because the row from init() is gone.
    void saveCreatesTheMissingRows()
    {
        db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatientHistory"));
        db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient2"));
        frmCheckData& d = openDialog();
        d.txtEntry(0)->setText(QStringLiteral("CHOLECYSTITIS"));
        d.txtDiet(0)->setText(QStringLiteral("NPO"));
        d.cmdDiet->click();
        d.cmdOption0->click();
        QCOMPARE(stored(QStringLiteral("SELECT ADMDiagnosis FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?")).toString(),
                 QStringLiteral("CHOLECYSTITIS"));
        QCOMPARE(stored(QStringLiteral("SELECT DietID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?")).toString(), QStringLiteral("NPO"));
    }

    // The refusal has to come before the first write: the new diagnosis reaches neither the
    // history nor the chart, and the dialog stays open so the diet can be filled in.
    void blankDietIsRefused()
    {
        frmCheckData& d = openDialog();
        d.txtEntry(0)->setText(QStringLiteral("NEW"));
        d.txtDiet(0)->clear();
        MessageScript ms;
        ms.expect(QStringLiteral("Can't save a blank diet."), QStringLiteral("Notification"), vbExclamation, vbOK);
        d.cmdOption0->click();
        ms.verifyDone();
        QVERIFY(d.isLoaded());
        QCOMPARE(stored(QStringLiteral("SELECT ADMDiagnosis FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?")).toString(),
                 QStringLiteral("ACUTE APPENDICITIS"));
        QCOMPARE(chart().txtADMDiagnosis->text(), QStringLiteral("old"));
    }

    void failedSaveKeepsEverything()
    {
        frmCheckData& d = openDialog();
        // Done after the dialog has loaded, so that only the save meets the blank number.
        chart().SetPatientNumbers(QString(), QString()); // the update cannot name an admission
        d.txtEntry(0)->setText(QStringLiteral("NEW"));
        MessageScript ms;
        ms.expectContaining(QStringLiteral("admission number is missing"));
        d.cmdOption0->click();
        ms.verifyDone();
        QVERIFY(d.isLoaded());
        // The chart's boxes may change only once the record has been written; otherwise the chart
        // would show a diagnosis that was never stored.
        QCOMPARE(chart().txtADMDiagnosis->text(), QStringLiteral("old"));
        QCOMPARE(chart().txtAdiet->text(), QStringLiteral("NOTHING PER ORAL"));
        // A save without a number must not leave a history row under an empty key either.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ''")).toInt(), 0);
    }

    // Closing drops the edited diagnosis without asking, and both the stored text and the chart
    // keep their earlier values.
    void closeSavesNothing()
    {
        frmCheckData& d = openDialog();
        d.txtEntry(0)->setText(QStringLiteral("NEW"));
        d.cmdOption1->click();
        QVERIFY(!d.isLoaded());
        QCOMPARE(stored(QStringLiteral("SELECT ADMDiagnosis FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?")).toString(),
                 QStringLiteral("ACUTE APPENDICITIS"));
        QCOMPARE(chart().txtADMDiagnosis->text(), QStringLiteral("old"));
    }
};

// Supplies main() with an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMissingInfo)
#include "test_missinginfo.moc"
