// Opening the charge screen on a patient and leaving it: a second opening
// while lines are not saved, the question on leaving, the CDF button of the
// patient shown, and the refusals at opening.
#include "charges/chargescreen.h"
#include "charges_fixture.h"
#include "shared/modReports.h"

using namespace chargesfixture;

namespace {

// An operating-room line typed into the grid as a user does.
void typeLine(frmCharge& f)
{
    // The order matters: the department code opens the line and the item code follows. "OR004" is
    // the text leavingAsks later reads back from the item column of row 1.
    enter(f, QStringLiteral("OR"));
    enter(f, QStringLiteral("OR004"));
    enter(f, QStringLiteral("1"));
}

} // namespace

// Drives the charge screen through its whole visit: opening, a line left unsaved, a change of
// patient, and closing. Each case starts from the data that start() sets up, and cleanup destroys
// the forms so that no typed line reaches the next case. Some cases take the screen from open(),
// while those that test the opening itself call Open_PostCharges and look at its result. Expected
// message boxes are queued in a MessageScript before the action that raises them, because the box
// appears and is answered inside that action.
class TestChargeScreenOpening : public QObject {
    Q_OBJECT

private slots:
    void init() { start(); }
    void cleanup()
    {
        Forms::destroyAll();
        gReport.reset();
    }

    void secondOpeningKeepsUnsavedPatient()
    {
        frmCharge& f = open();
        typeLine(f);
        // Starts as a copy of the fixture's patient, so the two differ only in the admission
        // number and the name set below.
        ChargePatient other = patient();
        other.txtId = QStringLiteral("240099");
        other.txtPatient = QStringLiteral("SANTOS, ANA");
        MessageScript ms;
        ms.expectContaining(QStringLiteral("with charges that were not saved."));
        // The refusal must leave both the text box and the patient record on the first admission.
        // If just one of them moved, the screen would show one patient and hold another.
        QVERIFY(!f.Set_Patient(other));
        QCOMPARE(f.txtId->text(), kIdNum);
        QCOMPARE(f.Patient().txtId, kIdNum);
        // Answering Yes clears the unsaved line, so the same Set_Patient call that was refused
        // above now succeeds.
        ms.expect(QStringLiteral("Entered data will be cleared. Do you want to continue?"), vbYes);
        QTest::mouseClick(f.Command1(6), Qt::LeftButton);
        QVERIFY(f.Set_Patient(other));
        QCOMPARE(f.txtId->text(), QStringLiteral("240099"));
    }

    // Close and the title bar's close button ask the same question; No
    // keeps the window and the line typed in it.
    void leavingAsks_data()
    {
        QTest::addColumn<bool>("titleBar");
        QTest::addColumn<int>("answer");
        QTest::newRow("Close, No") << false << int(vbNo);
        QTest::newRow("Close, Yes") << false << int(vbYes);
        QTest::newRow("title bar, No") << true << int(vbNo);
        QTest::newRow("title bar, Yes") << true << int(vbYes);
    }
    void leavingAsks()
    {
        QFETCH(bool, titleBar);
        QFETCH(int, answer);
        frmCharge& f = open();
        typeLine(f);
        MessageScript ms;
        ms.expect(QStringLiteral("Are you sure to leave Post Charges?"), answer);
        // Both ways out run against the same queued question, so a route that skipped it would
        // leave the script unfinished at verifyDone.
        if (titleBar)
            f.window()->close();
        else
            QTest::mouseClick(f.Command1(2), Qt::LeftButton);
        ms.verifyDone();
        // The window stays loaded for No and is unloaded for Yes. The grid is read only in the
        // first case.
        QCOMPARE(f.isLoaded(), answer != vbYes);
        if (f.isLoaded())
            QCOMPARE(f.mshflexEntry->TextMatrix(1, chgItem), QStringLiteral("OR004"));
    }

    // The CDF button tests the patient the screen shows, at its first
    // opening and at each opening after it.
    void cdfButtonFollowsTheShownPatient()
    {
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET clientname = 'TAVO'"));
        // The amount is recorded under hospital number 000099, which the second patient carries in
        // txtPno and the fixture's patient is expected not to match.
        db().execute(QStringLiteral("INSERT INTO BILLING..tbParsCDFTransaction (HospNum, Amount) VALUES ('000099', 5000)"));
        ChargePatient other = patient();
        other.txtId = QStringLiteral("240099");
        other.txtPno = QStringLiteral("000099");
        other.txtPatient = QStringLiteral("SANTOS, ANA");
        QVERIFY(Open_PostCharges(other));
        frmCharge& f = form<frmCharge>();
        QVERIFY(f.cmdCDF->isEnabled());
        // The patient with a CDF amount is opened first on purpose: a button state kept from that
        // opening would still be enabled here and fail the last check. No line has been typed, so
        // nothing unsaved blocks the change of patient.
        QVERIFY(Open_PostCharges(patient()));
        QCOMPARE(f.txtId->text(), kIdNum);
        QVERIFY(!f.cmdCDF->isEnabled());
    }

    void openingRefusals_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("opens");
        // Only this row lacks "|3|", so the other rows get past the check of rights and reach the
        // later ones.
        QTest::newRow("no right") << "|22|"
                                  << ""
                                  << "Sorry, you don't have access right to Post Charges." << false;
        QTest::newRow("cleared") << "|3|"
                                 << "INSERT INTO STATION..tbNurseClearedDepartment (IdNum, DeptCode, ClearDate) VALUES ('240001', 'OR', GETDATE())"
                                 << "Patient is already cleared by (OR Department). If you have charges to make, please notify the "
                                    "Billing staff immediately for further instructions."
                                 << false;
        QTest::newRow("cash basis") << "|3|"
                                    << "UPDATE PATIENT_DATA..tbPatient2 SET OkeyOR = 0"
                                    << "The patient's account has been placed under cash basis for ( OR Charges ) by the Billing "
                                       "Officer. Please advise the patient/watcher to see the Billing staff immediately for further "
                                       "instructions."
                                    << false;
        // An empty sql leaves the fixture's data alone, and an empty message means that no box is
        // expected.
        QTest::newRow("allowed") << "|3|"
                                 << ""
                                 << "" << true;
    }
    void openingRefusals()
    {
        QFETCH(QString, rights);
        QFETCH(QString, sql);
        QFETCH(QString, message);
        QFETCH(bool, opens);
        rightsfixture::setRights(QStringLiteral("NURSE01"), rights);
        if (!sql.isEmpty())
            db().execute(sql);
        MessageScript ms;
        // The icon is chosen from the message's first words: the cash basis text begins with "The
        // patient's" and takes the exclamation icon, while "Patient is already cleared" and
        // "Sorry" take the information icon.
        if (!message.isEmpty())
            ms.expect(message, QStringLiteral("Notification"), message.startsWith(QLatin1String("The patient's")) ? vbExclamation : vbInformation, vbOK);
        QCOMPARE(Open_PostCharges(patient()), opens);
        ms.verifyDone();
        // The return value alone is not enough: a refused opening must also leave the form
        // unloaded.
        QCOMPARE(form<frmCharge>().isLoaded(), opens);
        if (opens) {
            QCOMPARE(form<frmCharge>().lvwDepartments->topLevelItemCount(), 5);
            QCOMPARE(form<frmCharge>().Caption(), QStringLiteral("POST CHARGES"));
        }
    }
};

QTEST_MAIN(TestChargeScreenOpening)
#include "test_chargescreenopening.moc"
