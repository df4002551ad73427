// The surgeons of an operation record, in the standard record and in the
// surgical memorandum alike: one doctor's code among the three surgeon
// boxes is enough to save, and the other boxes are stored as typed; without
// a known code the save is refused and the first filled box takes the focus.
#include "operationrecord/frmChart.h"
#include "operationrecord/frmSurgicalMemo.h"
#include "operationrecord/or_fixture.h"
#include "shared/clsSettings.h"
#include "support/press.h"

#include <QLineEdit>
#include <QtTest>

using namespace orfixture;
using chartfixture::signAs;

// Each data row makes one save, in the full record or in the memorandum; both are held as an
// ORRecordForm pointer, so the same steps serve either window. init builds the hospital with the
// memorandum switched on, the test types the three codes and presses the save button, and its
// message script expects either a signature and the saved notice or the refusal. The record count,
// then the focus or the stored columns, confirm the outcome.
class TestSurgeonCodes : public QObject {
    Q_OBJECT
    std::unique_ptr<MessageScript> guard;

private slots:
    void init()
    {
        guard = std::make_unique<MessageScript>();
        hospitalWithPatient();
        setting(QStringLiteral("EnableSurgicalMemoForm"));
        // The switch is stored before this call, so that the load picks it up.
        gSettings->LoadParameters();
    }
    void cleanup()
    {
        Forms::destroyAll();
        guard.reset();
    }

    void oneDoctorAmongTheSurgeonsIsEnough_data()
    {
        QTest::addColumn<bool>("memorandum");
        QTest::addColumn<QStringList>("surgeons"); // typed into boxes 0, 1, 2
        QTest::addColumn<QString>("refusedAt"); // the box named; "" when saved
        for (const bool memo : {false, true}) {
            const char* window = memo ? "memorandum" : "record";
            QTest::addRow("%s: a doctor in the third box after an unknown code", window)
                << memo << QStringList{"NOBODY", "", "D001"} << "";
            QTest::addRow("%s: an unknown code after the doctor", window) << memo << QStringList{"D001", "ZZ9", ""} << "";
            // Box 0 is empty here, so the first filled box is number 1; with all three empty, as
            // in the next row, the focus falls back to box 0.
            QTest::addRow("%s: unknown codes only", window) << memo << QStringList{"", "NOBODY", "ZZ9"} << "txtSurgeon_1";
            QTest::addRow("%s: no surgeon", window) << memo << QStringList{"", "", ""} << "txtSurgeon_0";
        }
    }
    void oneDoctorAmongTheSurgeonsIsEnough()
    {
        QFETCH(bool, memorandum);
        QFETCH(QStringList, surgeons);
        QFETCH(QString, refusedAt);
        // These globals name the patient and must be set before either window opens.
        gHospNum = kHospNum;
        gIdNum = kIdNum;
        gOperatingNum = QStringLiteral("0");
        ORRecordForm* record = nullptr;
        if (memorandum) {
            record = &openMemo(QStringLiteral("0"));
        } else {
            record = &form<frmChart>();
            record->Load();
        }
        QWidget* w = record->window();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        fillMemo(*record);
        record->txtOPerformed->setText(QStringLiteral("OR004"));
        for (int i = 0; i < 3; ++i)
            ui::typeInto(w, QStringLiteral("txtSurgeon_%1").arg(i), surgeons.at(i));
        MessageScript ms;
        // The answers are queued before the press, because the messages come up while the press is
        // still running.
        if (refusedAt.isEmpty()) {
            signAs(ms, QStringLiteral("NURSE01"));
            ms.expect(kSaved, vbOK);
        } else {
            ms.expect(QStringLiteral("Please provide the surgeons."), QStringLiteral("Notification"), vbCritical, vbOK);
        }
        ui::press(w, QStringLiteral("cmdOption_0"));
        ms.verifyDone();
        QCOMPARE(recordCount(), refusedAt.isEmpty() ? 1 : 0);
        if (!refusedAt.isEmpty()) {
            QCOMPARE(w->focusWidget(), w->findChild<QWidget*>(refusedAt));
            return;
        }
        // Boxes count from 0 and columns from 1, so D001 typed into box 2 is read from SurgeonID3.
        // The query needs no WHERE, since the count above has shown a single record.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(db().scalar(QStringLiteral("SELECT SurgeonID%1 FROM STATION..tbOrMasterFile").arg(i + 1)).toString(),
                     surgeons.at(i));
    }
};

QTEST_MAIN(TestSurgeonCodes)
#include "test_surgeoncodes.moc"
