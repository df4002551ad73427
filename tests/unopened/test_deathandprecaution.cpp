// The result entry's "Death Info" and "Infection Control" tabs: hidden,
// filled from the patient's death record and the visit's precaution when
// the visit loads, and left alone by Save; the operations that would write
// them back; the look-ups of the window that answer yes or no; the
// patient's problem list.
#include "unopened/outpatientrecord_fixture.h"

#include "chart/frmFinal.h"
#include "components/clsCurrentuser.h"
#include "platform/ui/flexgrid.h"
#include "support/listpick.h"
#include "support/press.h"

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QtTest>

using namespace outpatientfixture;

namespace {

// The catalogue in code order: a row without a code first, then "1", "10"
// and "2" (codes are text, so "10" comes before "2"); "3" is retired.
void precautions()
{
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoPrecautions (PrecautionID, Precaution, Color, Status) VALUES "
                                "('', 'NOT CODED', 255, 'A'), ('1', 'NONE', ?, 'A'), ('10', 'CONTACT PRECAUTION', ?, 'A'), "
                                "('2', 'AIRBORNE PRECAUTION', ?, 'A'), ('3', 'RETIRED PRECAUTION', 0, 'I')"),
                 {qlonglong(0xFFFFFF), qlonglong(0x80FF80), qlonglong(0x0000FF)});
}

void deathRecord(const QString& type)
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbERDeathMaster (Hospnum, DeathType, DateTimeExpired, DateTimeReleased, "
                                "FuneralParlor, UserID) VALUES ('H1', ?, ?, ?, 'ST. PETER CHAPELS', 'NURSE02')"),
                 {type, QDateTime(QDate(2024, 3, 4), QTime(9, 40)), QDateTime(QDate(2024, 3, 4), QTime(16, 5))});
}

// The death records of H1 as "type|expired|released|parlor|user".
QStringList deathRows()
{
    const RecordSet rs = db().open(QStringLiteral("SELECT DeathType, DateTimeExpired, DateTimeReleased, FuneralParlor, UserID "
                                                  "FROM STATION..tbERDeathMaster WHERE HospNum = 'H1'"));
    QStringList out;
    for (const auto& row : rs.rows())
        out << QStringList{row.at(0).toString(), row.at(1).toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm")),
                           row.at(2).toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm")), row.at(3).toString(), row.at(4).toString()}
                   .join(QLatin1Char('|'));
    return out;
}

QVariant visitPrecaution()
{
    return value(QStringLiteral("SELECT PrecautionID FROM PATIENT_DATA..tbOutPatient WHERE IdNum = 'V1B'"));
}

} // namespace

class TestDeathAndPrecaution : public QObject {
    Q_OBJECT

    Session m_session;

private slots:
    void init()
    {
        m_session.setUp();
        precautions();
    }
    void cleanup() { m_session.tearDown(); }

    // The stored death record and precaution fill their tabs, which the
    // window does not offer: the offered precautions in code order with
    // their colours, the visit's one chosen by its code even where the
    // list's order differs from the codes' numbers.
    void tabsHoldTheStoredRecords()
    {
        deathRecord(QStringLiteral("N"));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET PrecautionID = 10 WHERE IdNum = 'V1B'"));
        MessageScript ms;
        frmUpdateORRecord& f = m_session.open();
        ms.verifyDone();
        QCOMPARE(f.tabERRecord->tabText(2), QStringLiteral("Death Info"));
        QCOMPARE(f.tabERRecord->tabText(3), QStringLiteral("Infection Control"));
        QVERIFY(!f.tabERRecord->isTabVisible(2));
        QVERIFY(!f.tabERRecord->isTabVisible(3));
        QVERIFY(f.tabERRecord->isTabVisible(0));
        QVERIFY(f.tabERRecord->isTabVisible(1));

        QVERIFY(f.optDeathType(1)->isChecked());
        QVERIFY(!f.optDeathType(0)->isChecked());
        QCOMPARE(f.dtpDateExpired->date(), QDate(2024, 3, 4));
        QCOMPARE(f.dtpTimeExpired->time(), QTime(9, 40));
        QCOMPARE(f.dtpDateReleased->date(), QDate(2024, 3, 4));
        QCOMPARE(f.dtpTimeReleased->time(), QTime(16, 5));
        QCOMPARE(f.txtFuneral->toPlainText(), QStringLiteral("ST. PETER CHAPELS"));

        QVERIFY(f.optPrecaution(0)->isHidden()); // the row without a code keeps its place
        const QStringList captions{QString(), QStringLiteral("NONE"), QStringLiteral("CONTACT PRECAUTION"), QStringLiteral("AIRBORNE PRECAUTION")};
        for (int i = 1; i < 4; ++i) {
            QVERIFY(!f.optPrecaution(i)->isHidden());
            QCOMPARE(f.optPrecaution(i)->text(), captions.at(i));
        }
        for (int i = 4; i < 10; ++i)
            QVERIFY(f.optPrecaution(i)->isHidden());
        QCOMPARE(f.PrecautionCode(2), QStringLiteral("10"));
        QCOMPARE(f.optPrecaution(2)->palette().color(f.optPrecaution(2)->backgroundRole()), QColor(0x80, 0xFF, 0x80));
        QCOMPARE(f.optPrecaution(3)->palette().color(f.optPrecaution(3)->backgroundRole()), QColor(0xFF, 0, 0));
        QVERIFY(f.optPrecaution(2)->isChecked());
        QVERIFY(f.optPrecaution(2)->font().bold());
        QVERIFY(!f.optPrecaution(3)->isChecked());
        QVERIFY(!f.optPrecaution(3)->font().bold());
    }

    // A patient without a death record, or one whose record lacks the
    // moments: today's date and time in the pickers, no parlour.
    void pickersShowNow_data()
    {
        QTest::addColumn<QString>("record"); // the stored type; "" no record
        QTest::newRow("no record") << "";
        QTest::newRow("record without moments") << "D";
    }
    void pickersShowNow()
    {
        QFETCH(QString, record);
        if (!record.isEmpty())
            db().execute(QStringLiteral("INSERT INTO STATION..tbERDeathMaster (Hospnum, DeathType) VALUES ('H1', ?)"), {record});
        frmUpdateORRecord& f = m_session.open();
        for (QDateEdit* d : {f.dtpDateExpired.data(), f.dtpDateReleased.data()})
            QCOMPARE(d->date(), kNow.date());
        for (QTimeEdit* t : {f.dtpTimeExpired.data(), f.dtpTimeReleased.data()})
            QCOMPARE(t->time(), kNow.time());
        QVERIFY(f.txtFuneral->toPlainText().isEmpty());
        QCOMPARE(f.optDeathType(0)->isChecked(), !record.isEmpty());
        QVERIFY(!f.optDeathType(1)->isChecked());
        for (int i = 0; i < 10; ++i)
            QVERIFY(!f.optPrecaution(i)->isChecked());
    }

    // Save leaves the death record and the visit's precaution as they were,
    // whatever the hidden tabs hold.
    void saveWritesNeitherTab_data()
    {
        QTest::addColumn<bool>("stored"); // H1 has a death record ("N") and the visit precaution 1
        QTest::newRow("nothing stored") << false;
        QTest::newRow("records stored") << true;
    }
    void saveWritesNeitherTab()
    {
        QFETCH(bool, stored);
        if (stored) {
            deathRecord(QStringLiteral("N"));
            db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET PrecautionID = 1 WHERE IdNum = 'V1B'"));
        }
        const QStringList before = deathRows();
        const QVariant precautionBefore = visitPrecaution();
        frmUpdateORRecord& f = m_session.open();
        f.optDeathType(0)->setChecked(true);
        f.txtFuneral->setPlainText(QStringLiteral("CITY MEMORIAL CHAPELS"));
        f.optPrecaution(2)->setChecked(true);
        MessageScript ms;
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("OR record successfully updated."), vbOK);
        ui::press(f.window(), QStringLiteral("cmdSave"));
        ms.verifyDone();
        QCOMPARE(deathRows(), before);
        QCOMPARE(visitPrecaution(), precautionBefore);
    }

    // The operations of the hidden tabs, run by a caller: a stored death
    // record is replaced, not added to; the precaution is kept by its code.
    void tabOperationsWriteTheRecords_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("deathType");
        QTest::addColumn<QString>("row");
        const QString typed = QStringLiteral("03/05/2024 06:15|03/05/2024 12:30|CITY MEMORIAL CHAPELS|NURSE01");
        QTest::newRow("dead on arrival") << false << 0 << QStringLiteral("D|") + typed;
        QTest::newRow("record replaced") << true << 1 << QStringLiteral("N|") + typed;
    }
    void tabOperationsWriteTheRecords()
    {
        QFETCH(bool, stored);
        QFETCH(int, deathType);
        QFETCH(QString, row);
        if (stored)
            deathRecord(QStringLiteral("D"));
        frmUpdateORRecord& f = m_session.open();
        for (int i = 0; i < 2; ++i)
            f.optDeathType(i)->setChecked(i == deathType);
        f.dtpDateExpired->setDate(QDate(2024, 3, 5));
        f.dtpTimeExpired->setTime(QTime(6, 15));
        f.dtpDateReleased->setDate(QDate(2024, 3, 5));
        f.dtpTimeReleased->setTime(QTime(12, 30));
        f.txtFuneral->setPlainText(QStringLiteral("CITY MEMORIAL CHAPELS"));
        f.optPrecaution(2)->setChecked(true);
        f.Save_DeathRecord(QStringLiteral("NURSE01"));
        f.Update_PrecautionID();
        QCOMPARE(deathRows(), QStringList{row});
        QCOMPARE(visitPrecaution().toInt(), 10);
    }

    void precautionColor_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<quint32>("colour");
        QTest::newRow("catalogued") << "10" << quint32(0x80FF80);
        QTest::newRow("black") << "3" << quint32(0);
        QTest::newRow("not catalogued") << "99" << frmUpdateORRecord::kButtonFace;
    }
    void precautionColor()
    {
        QFETCH(QString, code);
        QFETCH(quint32, colour);
        frmUpdateORRecord& f = m_session.open();
        QCOMPARE(f.Get_PrecautionColor(code), colour);
    }

    // An open request of the patient counts only when made today by the
    // server's clock ("now" is 03/05/2024 14:00).
    void admittingRequestToday_data()
    {
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<QDateTime>("requested");
        QTest::addColumn<bool>("open");
        const QVariant none{QMetaType(QMetaType::QString)};
        QTest::newRow("open, this morning") << "H1" << none << QDateTime(QDate(2024, 3, 5), QTime(0, 0)) << true;
        QTest::newRow("open, empty status, late today") << "H1" << QVariant(QString()) << QDateTime(QDate(2024, 3, 5), QTime(23, 59)) << true;
        QTest::newRow("open, yesterday") << "H1" << none << QDateTime(QDate(2024, 3, 4), QTime(23, 59)) << false;
        QTest::newRow("open, tomorrow") << "H1" << none << QDateTime(QDate(2024, 3, 6), QTime(0, 0)) << false;
        QTest::newRow("handled today") << "H1" << QVariant(QStringLiteral("X")) << QDateTime(QDate(2024, 3, 5), QTime(9, 0)) << false;
        QTest::newRow("another patient") << "H2" << none << QDateTime(QDate(2024, 3, 5), QTime(9, 0)) << false;
    }
    void admittingRequestToday()
    {
        QFETCH(QString, hospNum);
        QFETCH(QVariant, status);
        QFETCH(QDateTime, requested);
        QFETCH(bool, open);
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbER_Admitting_Communication (HospNum, OPDIDnum, RecordStatus, RequestDate) "
                                    "VALUES (?, 'V9B', ?, ?)"),
                     {hospNum, status, requested});
        frmUpdateORRecord& f = m_session.open();
        QCOMPARE(f.Has_ERAdmittingRequestToday(QStringLiteral("H1")), open);
    }

    // Pharmacy and central-supply requests not yet posted count unless
    // revoked; a request without a status is not revoked.
    void pendingPharmaCommunication_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QVariant>("posted");
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<bool>("pending");
        const QVariant none;
        QTest::newRow("pharmacy, no status") << "V1B"
                                             << "PC" << none << none << true;
        QTest::newRow("central supply, empty status") << "V1B"
                                                      << "CC" << none << QVariant(QString()) << true;
        QTest::newRow("posted") << "V1B"
                                << "PC" << QVariant(1) << none << false;
        QTest::newRow("revoked") << "V1B"
                                 << "CC" << none << QVariant(QStringLiteral("R")) << false;
        QTest::newRow("laboratory") << "V1B"
                                    << "LB" << none << none << false;
        QTest::newRow("another visit") << "V2B"
                                       << "PC" << none << none << false;
    }
    void pendingPharmaCommunication()
    {
        QFETCH(QString, idNum);
        QFETCH(QString, revenue);
        QFETCH(QVariant, posted);
        QFETCH(QVariant, status);
        QFETCH(bool, pending);
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbPharmaCommunication (idNum, RevenueID, isPosted, RecordStatus) VALUES (?, ?, ?, ?)"),
                     {idNum, revenue, posted.isValid() ? posted : QVariant(QMetaType(QMetaType::Int)),
                      status.isValid() ? status : QVariant(QMetaType(QMetaType::QString))});
        frmUpdateORRecord& f = m_session.open();
        QCOMPARE(f.Has_PendingPharmaCommunication(QStringLiteral("V1B")), pending);
    }

    // The problem list names each coded diagnosis of the patient's visits
    // once, the latest visit's first.
    void patientProblems()
    {
        erVisit(QStringLiteral("V0B"), at(2024, 1, 10, 9, 15));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutpatientHistory SET ICDCode1 = 'K35.8', ICDCode2 = 'R10.4' WHERE IDNum = 'V0B'"));
        HalvoraClasses classes;
        MessageScript ms;
        ms.expect(QStringLiteral("Problems recorded for patient H1:\r\n\r\nR10.4  OTHER AND UNSPECIFIED ABDOMINAL PAIN\r\n"
                                 "K35.8  ACUTE APPENDICITIS"),
                  QStringLiteral("Patient Problems"), vbInformation, vbOK);
        classes.SetPatient(QStringLiteral(" H1 "), QStringLiteral("V1B"), QString(), false);
        classes.patientproblems();
        ms.expect(QStringLiteral("No problems are recorded for patient H2."), vbOK);
        classes.SetPatient(QStringLiteral("H2"), QString(), QString(), false);
        classes.patientproblems();
        ms.verifyDone();
    }

    // The window asks for the problems of the chart's patient, whoever the
    // patient list chose last.
    void problemsOfTheChartsPatient()
    {
        frmUpdateORRecord& f = m_session.open();
        form<frmFinal>().SetPatientNumbers(QStringLiteral("H1"), QStringLiteral("V1B"));
        listpick::stay({.hospNum = QStringLiteral("H2"), .idNum = QStringLiteral("V2B"), .inPatient = false});
        MessageScript ms;
        ms.expect(QStringLiteral("Problems recorded for patient H1:\r\n\r\nR10.4  OTHER AND UNSPECIFIED ABDOMINAL PAIN"),
                  QStringLiteral("Patient Problems"), vbInformation, vbOK);
        f.Show_PatientProblems();
        ms.verifyDone();
    }
};

QTEST_MAIN(TestDeathAndPrecaution)
#include "test_deathandprecaution.moc"
