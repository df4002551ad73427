// Patient profile: the check lists' limits, the codes a save stores in box
// order, the clinical history written and read only for admissions, the
// upper boxes locked for visits and one client, and a failing save that
// leaves nothing behind.
#include "chart/chartpatient.h"
#include "chart/modPatientProfile.h"
#include "chart/pgPatientProfile.h"
#include "platform/db/connection.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using chartfixture::signAs;

namespace {

// Title shared by the limit messages and the success message.
const QString kNotification = QStringLiteral("Notification");

// Returns the first record as text, for comparison with a plain list. A null becomes "<null>", so
// a column that should hold an empty string fails the comparison when it holds null.
QStringList row(const QString& sql, const QVariantList& values)
{
    const RecordSet rs = db().open(sql, values);
    QStringList out;
    // Without a record there is no row 0 to read. The empty list then differs in length from what
    // a test expects, so the test fails plainly.
    if (rs.Eof())
        return out;
    for (int c = 0; c < rs.rows().at(0).size(); ++c)
        out << (rs.value(0, c).isNull() ? QStringLiteral("<null>") : rs.value(0, c).toString());
    return out;
}

} // namespace

class TestProfile : public QObject {
    Q_OBJECT

    // A stand-in for the chart: the keys and the two upper boxes the page
    // reads and opens, answered through the chart's accessors.
    class StandIn : public QWidget, public ChartPatient {
    public:
        // These initialisers may pass this as a parent widget because the QWidget base is built
        // before the members.
        QLineEdit* txtPno = box(QStringLiteral("H1"));
        QLineEdit* txtId = box(QStringLiteral("A1"));
        QLineEdit* txtADMDiagnosis = box(QStringLiteral("ACUTE APPENDICITIS"));
        QLineEdit* txtChiefComplaints = box(QStringLiteral("RLQ PAIN"));
        int reloads = 0;

        // Answers from the box at the moment of the call, so a test changes patient simply by
        // changing the text.
        QString AdmissionNumber() const override { return txtId->text(); }
        QString HospitalNumber() const override { return txtPno->text(); }
        QString PatientName() const override { return QString(); }
        QString DateAdmitted() const override { return QString(); }
        QString Room() const override { return QString(); }
        QString Sex() const override { return QString(); }
        QString Age() const override { return QString(); }
        QString AdmittingDiagnosis() const override { return txtADMDiagnosis->text(); }
        QString ChiefComplaints() const override { return txtChiefComplaints->text(); }
        // Both boxes are switched together, and the tests read their read-only state to see what
        // the page asked for.
        void SetHistoryEditable(bool editable) override
        {
            txtADMDiagnosis->setReadOnly(!editable);
            txtChiefComplaints->setReadOnly(!editable);
        }
        void ReloadHeader() override { ++reloads; }
        void ShowProgress(int) override { }

    private:
        QLineEdit* box(const QString& text)
        {
            auto* b = new QLineEdit(text, this);
            // The boxes start locked, so one found writable later was opened by
            // SetHistoryEditable().
            b->setReadOnly(true);
            return b;
        }
    };
    std::unique_ptr<StandIn> chart;
    pgPatientProfile* page = nullptr;
    QLineEdit* txtId = nullptr;
    QLineEdit* txtADMDiagnosis = nullptr;
    QLineEdit* txtChiefComplaints = nullptr;

    void openPatient(const QString& idNum)
    {
        txtId->setText(idNum);
        page->Get_PatientProfile();
    }

    // Edit, then Save, pressed as the nurse does.
    void save(MessageScript& ms)
    {
        // A caller may already have pressed Edit in order to type; what was typed then has to
        // survive this press.
        ui::press(chart.get(), QStringLiteral("cmdUpdate"));
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("Patient Profile Successfully Updated."), kNotification, vbInformation, vbOK);
        // The press returns only after the sign-in and the message were answered, so callers can
        // read the tables right away.
        ui::press(chart.get(), QStringLiteral("cmdSaveprofile"));
    }

private slots:

    void init()
    {
        chartfixture::freshStart();
        chartfixture::signInNurse();
        // Set after the fresh start and the sign-in, and before the page is built, so the page
        // meets the nurse with this right from the beginning.
        rightsfixture::setRights(QStringLiteral("NURSE01"), QStringLiteral("|11|")); // updates profiles
        // The list holds another patient meanwhile.
        setListPatient(chartfixture::otherListedPatient());
        chart = std::make_unique<StandIn>();
        txtId = chart->txtId;
        txtADMDiagnosis = chart->txtADMDiagnosis;
        txtChiefComplaints = chart->txtChiefComplaints;
        page = new pgPatientProfile(*chart, chart.get());
        // Only the admission A1 gets a history row. Its physical examination is null on purpose:
        // the page must then show an empty box and not the profile's text.
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, "
                                    "BriefHistory, PhysicalExamination) VALUES ('A1', 'OLD', 'OLD', 'HISTORY BRIEF', NULL)"));
    }

    void cleanup()
    {
        chart.reset();
        Forms::destroyAll();
    }

    // Enter in the lymph-node box moves on to the next region; the other
    // regions take it as a new line.
    void enterInLymphNodesMovesOn()
    {
        openPatient(QStringLiteral("A1"));
        // The boxes are read-only until Edit is pressed and would ignore the keys.
        ui::press(chart.get(), QStringLiteral("cmdUpdate"));
        chart->show();
        // hasFocus() is true only inside the active window. Without showing and activating it, the
        // check that focus has left the box would pass without proving anything.
        QApplication::setActiveWindow(chart.get());
        page->txtLympNodes->setFocus();
        QTest::keyClicks(page->txtLympNodes, QStringLiteral("NOT PALPABLE"));
        QTest::keyClick(page->txtLympNodes, Qt::Key_Return);
        // The text ends without a line break, so Enter was taken as a move and not also as input.
        QCOMPARE(page->txtLympNodes->toPlainText(), QStringLiteral("NOT PALPABLE"));
        QVERIFY(!page->txtLympNodes->hasFocus());
        QTest::keyClick(page->txtGenitalia, Qt::Key_Return);
        QCOMPARE(page->txtGenitalia->toPlainText(), QStringLiteral("\n"));
    }

    // One box past a list's limit is unticked again with its message.
    void limits_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("message");
        QTest::newRow("allergies") << "chkAllergy" << 5 << "You may only choose five(5) allergies.";
        QTest::newRow("family") << "chkFH" << 4 << "You may only select four(4) items.";
        QTest::newRow("past") << "chkPH" << 4 << "You may only select four(4) items.";
    }

    void limits()
    {
        QFETCH(QString, list);
        QFETCH(int, limit);
        QFETCH(QString, message);
        MessageScript ms;
        // Builds the object name from the list and the index, for example chkAllergy_5.
        auto box = [&](int i) { return page->findChild<QCheckBox*>(list + QStringLiteral("_%1").arg(i)); };
        // The boxes up to the limit are ticked before anything is scripted, as they must raise no
        // message.
        for (int i = 0; i < limit; ++i)
            box(i)->click();
        ms.expect(message, kNotification, vbInformation, vbOK);
        // Indexes start at 0, so box(limit) is one too many: with a limit of 5, boxes 0 to 4 are
        // ticked and box 5 is the sixth.
        box(limit)->click();
        ms.verifyDone();
        QVERIFY(!box(limit)->isChecked());
        // Refusing the extra tick must not cost one of the earlier ones.
        for (int i = 0; i < limit; ++i)
            QVERIFY(box(i)->isChecked());
    }

    // Codes go into the places in box order, the rest empty; a reload ticks
    // the same boxes again. Text with apostrophes is stored as typed.
    void savesCodesInBoxOrder()
    {
        MessageScript ms;
        openPatient(QStringLiteral("A1"));
        // Ticked out of order on purpose. Allergies are clicked as 11, 1, 7 but must be stored as
        // 1, 7, 11, so the places follow the boxes and not the clicks.
        for (const char* box : {"chkAllergy_11", "chkAllergy_1", "chkAllergy_7", "chkPH_11", "chkPH_2", "chkFH_7", "chkKXV_2"})
            ui::press(chart.get(), QString::fromLatin1(box));
        ui::press(chart.get(), QStringLiteral("cmdUpdate"));
        ui::typeInto(chart.get(), QStringLiteral("txtAllergyOthers"), QStringLiteral("O'Brien's dust; 100%"));
        ui::typeInto(chart.get(), QStringLiteral("txtSkin"), QStringLiteral("pale"));
        // The outer spaces are there to be cut: the history should hold "soft abdomen", and the
        // diagnosis typed below is trimmed likewise.
        ui::typeInto(chart.get(), QStringLiteral("txtOtherPE"), QStringLiteral("  soft abdomen  "));
        ui::typeInto(chart.get(), QStringLiteral("txtBriefHistory"), QStringLiteral("Fever 2 days"));
        txtADMDiagnosis->setText(QStringLiteral(" APPENDICITIS "));
        save(ms);
        ms.verifyDone();

        // Boxes 1, 7 and 11 give F2, M1 and O2. The two unused places must be empty strings, as a
        // null would show as "<null>".
        QCOMPARE(row(QStringLiteral("SELECT AllergyID1, AllergyID2, AllergyID3, AllergyID4, AllergyID5, Others "
                                    "FROM PATIENT_DATA..tbMasterAllergies WHERE Hospnum = ?"),
                     {"H1"}),
                 (QStringList{"F2", "M1", "O2", "", "", "O'Brien's dust; 100%"}));
        // These codes are the box index plus one: past history boxes 2 and 11 are stored as 3 and
        // 12, family box 7 as 8, and box 2 of the third list as 3.
        QCOMPARE(row(QStringLiteral("SELECT PH1, PH2, PH3, PH4, FH1, FH2, KXV1, KXV2, KXV3, PEskin, UserID "
                                    "FROM STATION..tbNurseProfile WHERE Hospnum = ? AND IDNum = ?"),
                     {"H1", "A1"}),
                 (QStringList{"3", "12", "", "", "8", "", "3", "", "", "pale", "NURSE01"}));
        QCOMPARE(row(QStringLiteral("SELECT ADMDiagnosis, ChiefComplaint, BriefHistory, PhysicalExamination "
                                    "FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"),
                     {"A1"}),
                 (QStringList{"APPENDICITIS", "RLQ PAIN", "Fever 2 days", "soft abdomen"}));
        // A good save ends edit mode: Save is off and the boxes are locked again.
        QVERIFY(!page->cmdSaveprofile->isEnabled());
        QVERIFY(page->txtSkin->isReadOnly());

        // Loads from the tables once more, so the ticks checked below come from the stored codes.
        page->Get_PatientProfile();
        // Goes through the whole list, so a box ticked by mistake is caught as well as a lost one.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(page->chkAllergy[i]->isChecked(), i == 1 || i == 7 || i == 11);
        QVERIFY(page->chkPH[2]->isChecked() && page->chkPH[11]->isChecked() && page->chkFH[7]->isChecked());
        QCOMPARE(page->txtOtherPE->toPlainText(), QStringLiteral("soft abdomen")); // from the history
    }

    // An admission shows the history's texts, also empty ones; a visit
    // shows the profile's, writes no history and keeps the upper boxes locked.
    void historyOnlyForAdmissions_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("brief");
        QTest::addColumn<QString>("otherPE");
        QTest::addColumn<bool>("upperWritable");
        // The empty last text comes from the null in the seeded history. The profile row has
        // "PROFILE PE", which would appear here if the page fell back to it.
        QTest::newRow("admission") << "A1"
                                   << "ABC"
                                   << "HISTORY BRIEF"
                                   << "" << true;
        // Reads the same texts as the row before; only the client differs, and with it the lock on
        // the upper boxes.
        QTest::newRow("admission DRESK") << "A1"
                                         << "DRESK"
                                         << "HISTORY BRIEF"
                                         << "" << false;
        QTest::newRow("visit") << "V1B"
                               << "ABC"
                               << "PROFILE BRIEF"
                               << "PROFILE PE" << false;
    }

    void historyOnlyForAdmissions()
    {
        QFETCH(QString, idNum);
        QFETCH(QString, client);
        QFETCH(QString, brief);
        QFETCH(QString, otherPE);
        QFETCH(bool, upperWritable);
        // The client has to be set before the patient is loaded and Edit is pressed, as the lock
        // depends on it.
        gHospitalCode = client;
        // The profile gets texts unlike those in the history, so what the page shows tells which
        // table it was read from.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, BriefHistory, PEOthers) "
                                    "VALUES ('H1', ?, 'PROFILE BRIEF', 'PROFILE PE')"),
                     {idNum});
        openPatient(idNum);
        QCOMPARE(page->txtBriefHistory->toPlainText(), brief);
        QCOMPARE(page->txtOtherPE->toPlainText(), otherPE);
        page->cmdUpdate_Click();
        QCOMPARE(!txtADMDiagnosis->isReadOnly(), upperWritable);
        QCOMPARE(!txtChiefComplaints->isReadOnly(), upperWritable);

        MessageScript ms;
        page->txtBriefHistory->setPlainText(QStringLiteral("NEW"));
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("Patient Profile Successfully Updated."), kNotification, vbInformation, vbOK);
        page->cmdSaveprofile->click();
        ms.verifyDone();
        // Always asks for A1, also in the visit row: saving V1B must leave the admission's history
        // as it was seeded.
        QCOMPARE(db().scalar(QStringLiteral("SELECT BriefHistory FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = 'A1'")).toString(),
                 idNum == QLatin1String("A1") ? QStringLiteral("NEW") : QStringLiteral("HISTORY BRIEF"));
        // The profile row is written in both cases, for admissions in addition to the history.
        QCOMPARE(db().scalar(QStringLiteral("SELECT BriefHistory FROM STATION..tbNurseProfile WHERE IDNum = ?"), {idNum}).toString(),
                 QStringLiteral("NEW"));
    }

    // Null codes in a stored allergy row read as empty: the rest still loads.
    void nullAllergyCodesLoad()
    {
        // Only the first code is given, so the other four are null when the row is read. M2
        // belongs to box 8, next to M1 at box 7.
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMasterAllergies (Hospnum, AllergyID1, Others) VALUES ('H1', 'M2', 'LATEX')"));
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, PH1) VALUES ('H1', 'A1', '18')"));
        openPatient(QStringLiteral("A1"));
        QVERIFY(page->chkAllergy[8]->isChecked());
        QCOMPARE(page->txtAllergyOthers->toPlainText(), QStringLiteral("LATEX"));
        // The stored number is the index plus one, so 18 ticks box 17.
        QVERIFY(page->chkPH[17]->isChecked());
    }

    // Refusing the re-validation and giving up writes nothing; a failing
    // second write takes the first back with it.
    void failedSavesLeaveNothing()
    {
        MessageScript ms;
        openPatient(QStringLiteral("A1"));
        // One tick gives the save an allergy to store, so a count of 0 afterwards means something.
        page->chkAllergy[0]->click();
        page->cmdUpdate_Click();
        // The handler closes the validation window without signing in. Answering No to the
        // question that follows gives up the save.
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) { return 0; });
        ms.expect(QStringLiteral("Unable to continue this transaction! \r\nAre you sure you want to update the Patient Profile?"),
                  QStringLiteral("Confirmation"), vbYesNo + vbInformation, vbNo);
        page->cmdSaveprofile->click();
        ms.verifyDone();
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMasterAllergies")).toInt(), 0);

        // Only the text changes and nothing is reloaded, so the page stays in edit mode with its
        // tick. The allergy row is keyed by the hospital number, which is still H1, so that write
        // can succeed before the profile write fails.
        txtId->setText(QString()); // the profile procedure refuses a missing admission number
        signAs(ms, QStringLiteral("NURSE01"));
        // Only the fixed beginning of the message is compared.
        ms.expectContaining(QStringLiteral("Error While Saving Patient Profile  "));
        page->cmdSaveprofile->click();
        ms.verifyDone();
        // The allergy row written first must be gone again, which holds only if both writes share
        // one transaction.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMasterAllergies")).toInt(), 0);
        // Edit mode outlives the failure, so the nurse can try the save again without entering
        // everything anew.
        QVERIFY(page->cmdSaveprofile->isEnabled());
    }
};

QTEST_MAIN(TestProfile)
#include "test_profile.moc"
