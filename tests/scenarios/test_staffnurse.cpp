// A staff nurse's day on the demo hospital: she logs in, finds her patient
// in the list, opens the chart, takes the vital signs and writes a note.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "chart/frmFinal.h"
#include "chart/pgNursesNotes.h"
#include "chart/pgVitalSigns.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/ui/form.h"
#include "shared/frmTransaction_UserValidation.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kNurse = QStringLiteral("NURSE01");
const QString kPatient = QStringLiteral("GARCIA, ANA LIZA");

// Signs the re-validation dialog that guards every save, as the nurse does.
void signNext(MessageScript& ms, const QString& user = QStringLiteral("NURSE01"))
{
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [user](QDialog* dlg) {
        ui::typeInto(dlg, QStringLiteral("txtUserID"), user);
        ui::typeInto(dlg, QStringLiteral("txtAccessCode"), user.toLower());
        ui::press(dlg, QStringLiteral("cmdOK"));
        return dlg->result();
    });
}

// The chart on the patient, loaded.
frmFinal& openChart(scenario::Workstation& ws, const QString& name)
{
    MessageScript ms;
    ws.openChart(name);
    frmFinal& chart = form<frmFinal>();
    QTest::qWaitFor([&] { return chart.isLoaded() && !chart.PatientName().isEmpty(); }, 5000);
    ms.verifyDone();
    return chart;
}

} // namespace

class TestStaffNurse : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    void opensTheChartFromThePatientList()
    {
        scenario::Workstation ws;
        ws.logIn(kNurse, QStringLiteral("nurse01"));
        frmFinal& chart = openChart(ws, kPatient);
        QVERIFY(chart.isLoaded());
        QVERIFY2(chart.PatientName().startsWith(QStringLiteral("GARCIA")), qPrintable(chart.PatientName()));
    }

    void savesAVitalSignAndANote()
    {
        scenario::Workstation ws;
        ws.logIn(kNurse, QStringLiteral("nurse01"));
        frmFinal& chart = openChart(ws, kPatient);
        const QString idNum = chart.AdmissionNumber();
        QVERIFY(!idNum.isEmpty());
        const int signsBefore = scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..TBNURSEVITALSIGNS WHERE IDNUM = ?"), {idNum});

        {
            MessageScript ms;
            scenario::pickTab(chart.tabSSTab1, QStringLiteral("Vital Signs"));
            pgVitalSigns* vs = chart.VitalSigns;
            scenario::typeAndEnter(vs->txtBloodPressure[0], QStringLiteral("118"));
            scenario::typeAndEnter(vs->txtBloodPressure[1], QStringLiteral("76"));
            scenario::typeAndEnter(vs->txtTemperature, QStringLiteral("36.7"));
            scenario::typeAndEnter(vs->txtRespiratoryrate, QStringLiteral("18"));
            scenario::typeAndEnter(vs->txtPulserate, QStringLiteral("80"));
            scenario::typeAndEnter(vs->txtO2Sat, QStringLiteral("98"));
            signNext(ms);
            ui::press(vs, QStringLiteral("cmdSaveVitalSign"));
            ms.verifyDone();
        }
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..TBNURSEVITALSIGNS WHERE IDNUM = ?"), {idNum}),
                 signsBefore + 1);
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT BP FROM STATION..TBNURSEVITALSIGNS WHERE IDNUM = ? "
                                                 "ORDER BY TransNum DESC"), {idNum}).toString(),
                 QStringLiteral("118/76"));

        const QString note = QStringLiteral("Resting; IV line patent, no pain at the incision site.");
        {
            MessageScript ms;
            scenario::pickTab(chart.tabSSTab1, QStringLiteral("Nurses Notes"));
            pgNursesNotes* notes = chart.NursesNotes;
            scenario::pickTab(notes->SSNotebookNotes, QStringLiteral("Notes Entry"));
            ui::typeInto(notes, QStringLiteral("txtNotesEntry"), note);
            signNext(ms);
            ui::press(notes, QStringLiteral("cmdSaveNotes_0"));
            ms.verifyDone();
        }
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseNotes WHERE IdNum = ? AND Notes = ? "
                                                "AND UserID = 'NURSE01'"), {idNum, note}),
                 1);
    }
};

QTEST_MAIN(TestStaffNurse)
#include "test_staffnurse.moc"
