// A pre-operative diet order as the staff nurse posts it: she logs in, opens
// the patient's chart, chooses Change Diet, picks NOTHING PER OREM from the
// hospital's diet catalogue (from the list, or by typing its code), writes
// her remarks, saves and signs. The order is stored and the chart shows it.
#include "chart/boxfit.h"
#include "support/codesearchpick.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "chart/frmFinal.h"

#include <QDialog>
#include <QLineEdit>
#include <QtTest>

namespace {

const QString kSaved = QStringLiteral("Successfully updated patient's diet.");
const QString kNpo = QStringLiteral("NOTHING PER OREM");

} // namespace

class TestDietOrder : public QObject {
    Q_OBJECT

private slots:
    // One hospital serves both data rows, so the second run finds what the first one stored. The
    // rows order for different patients, and every count filters on the admission, which keeps the
    // two runs apart.
    void initTestCase() { scenario::makeDemoHospital(); }

    void nurseOrdersNothingPerOrem_data()
    {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<bool>("typed");
        QTest::newRow("picked from the diet list") << "GARCIA, ANA LIZA" << false;
        QTest::newRow("code typed, then Enter") << "SALAZAR, BENJAMIN" << true;
    }
    void nurseOrdersNothingPerOrem()
    {
        QFETCH(QString, patient);
        QFETCH(bool, typed);
        // This exact text is later sought in the patient's diet row, the order and the station
        // log.
        const QString remarks = QStringLiteral("NPO AFTER MIDNIGHT FOR OR AT 7AM");

        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        frmFinal& chart = ws.openLoadedChart(patient);
        const QString idNum = chart.AdmissionNumber();
        QVERIFY(!idNum.isEmpty());
        const int ordersBefore = scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDietOrder WHERE IdNum = ?"), {idNum});

        // The window's handler only collects these values and the checks follow after it has
        // closed, because QCOMPARE leaves by a bare return, which a lambda returning int cannot
        // hold.
        QString picked, pickedRemarks, unseen;
        MessageScript ms;
        // The handler has to be registered before the button that opens the window is pressed
        // further down, as it does its work while that press is still under way.
        ms.expectModal(QStringLiteral("frmPostDiet"), [&](QDialog* dlg) {
            if (typed) {
                auto* box = ui::control<QLineEdit>(dlg, QStringLiteral("txtNewDiet"));
                box->setFocus();
                // Typed in lower case on purpose: the stored DietID must still come out as NPO.
                QTest::keyClicks(box, QStringLiteral("npo"));
                QTest::keyClick(box, Qt::Key_Return);
            } else {
                // The answer to the search list is queued first, since the press on the next line
                // brings that list up.
                expectCodePick(ms, QStringLiteral("NPO"));
                ui::press(dlg, QStringLiteral("cmdSearchDiet"));
            }
            auto* newDiet = ui::control<QLineEdit>(dlg, QStringLiteral("txtNewDiet"));
            picked = newDiet->text();
            // Read while the window is open and the box still holds the picked name. An empty
            // result means no part of the name is cut off, otherwise the text serves as the
            // failure message.
            unseen = unseenText(newDiet);
            // The catalogue's remarks must be read before the nurse's own are typed. The stored
            // remarks are later compared with her text alone, so her typing has to replace these
            // and not add to them.
            pickedRemarks = ui::control<QLineEdit>(dlg, QStringLiteral("txtRemarks"))->text();
            ui::typeInto(dlg, QStringLiteral("txtRemarks"), remarks);
            // Signature and success message are both lined up before the save button is pressed,
            // because that one press leads through both.
            scenario::signAs(ms, QStringLiteral("NURSE01"));
            ms.expect(kSaved, vbOK).withTitle(QStringLiteral("Notification"));
            ui::press(dlg, QStringLiteral("Command1_0"));
            return dlg->result();
        });
        ui::press(chart.window(), QStringLiteral("cmdNextPatient_3"));
        ms.verifyDone();

        // The pick filled the name, shown whole, and the catalogue's remarks.
        QCOMPARE(picked, kNpo);
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen));
        QCOMPARE(pickedRemarks, QStringLiteral("NO FOOD OR DRINK BY MOUTH"));
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT DietID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"), {idNum}).toString(),
                 QStringLiteral("NPO"));
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT DietRemarks FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"), {idNum}).toString(),
                 remarks);
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDietOrder WHERE IdNum = ? AND DietID = 'NPO' "
                                                "AND DietRemarks = ?"),
                                 {idNum, remarks}),
                 ordersBefore + 1);
        // The pattern begins with % but has none at the end, so the log entry may start with other
        // text but must finish with the remarks: "...NEWDIET:NOTHING PER OREM NEWREMARKS:NPO AFTER
        // MIDNIGHT FOR OR AT 7AM".
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Idnum = ? AND UserID = 'NURSE01' "
                                                "AND Remarks LIKE ?"),
                                 {idNum, QStringLiteral("%NEWDIET:") + kNpo + QStringLiteral(" NEWREMARKS:") + remarks}),
                 1);
        // The chart has stayed open since before the order, so its diet box must have been
        // refreshed by the save without reopening.
        QCOMPARE(chart.txtAdiet->text(), kNpo);
    }
};

QTEST_MAIN(TestDietOrder)
#include "test_dietorder.moc"
