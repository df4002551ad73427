// The main window's window, inquiry and maintenance commands: the gates in
// front of each window (patient chosen, user rights, re-validation), what
// each command hands over, the CVOR/RR tag, the claim-form entry, the
// statement of account and the user-settings check.
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"
#include <QScopeGuard>
#include "mainwindow_fixture.h"

#include "assessments/frmAssessmentEntry.h"
#include "charges/frmChargeSlipVerification.h"
#include "components/clsCurrentuser.h"
#include "components/clsSOA.h"
#include "examrequests/frmReprintLabForm.h"
#include "hospitaldb/visitnumber.h"
#include "mainwindow/frmSearch.h"
#include "nursingdocs/nursingdocuments.h"
#include "platform/ui/flexgrid.h"
#include "receivables/frmRecievable.h"
#include "shared/clsSettings.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/frmUserRights.h"
#include "support/listpick.h"
#include "support/testowner.h"
#include "support/messagescript.h"
#include "support/testuser.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The scripts below are given this exact text and title, so a change of wording in the main window
// has to be made here as well.
const QString kSelect = QStringLiteral("Please select patient.");
const QString kNotification = QStringLiteral("Notification");

using Command = void (mdiORMenu::*)();

// Maps a menu item's name to the handler behind it, so that a data row can name its command as
// plain text. The row's item must be a key here: QHash::value answers an unknown name with a null
// member pointer, and calling through that is undefined.
const QHash<QString, Command>& nursingCommands()
{
    static const QHash<QString, Command> c{
        {QStringLiteral("mnuPreOp"), &mdiORMenu::mnuPreOp_Click},
        {QStringLiteral("mnuPreAnesFirst"), &mdiORMenu::mnuPreAnesFirst_Click},
        {QStringLiteral("mnuSSC"), &mdiORMenu::mnuSSC_Click},
        {QStringLiteral("mnuHourlyMonitoring"), &mdiORMenu::mnuHourlyMonitoring_Click},
        {QStringLiteral("mnuFluid"), &mdiORMenu::mnuFluid_Click},
        {QStringLiteral("mnuLRForm"), &mdiORMenu::mnuLRForm_Click},
        {QStringLiteral("mnuConsentTreatment"), &mdiORMenu::mnuConsentTreatment_Click},
        {QStringLiteral("mnuSurgicalTreatment"), &mdiORMenu::mnuSurgicalTreatment_Click},
        {QStringLiteral("mnuSpecialTreatment"), &mdiORMenu::mnuSpecialTreatment_Click},
        {QStringLiteral("mnuSterilizationConsent"), &mdiORMenu::mnuSterilizationConsent_Click},
        {QStringLiteral("mnuReprintLab"), &mdiORMenu::mnuReprintLab_Click},
    };
    return c;
}

// What a window was handed, as "Property=value" in a fixed order per window.
QString handedOver(const QString& window)
{
    // Keeps the pairs in the order they are listed, for example "IdNum=A1001;PName=O'BRIEN, ANA
    // M". The result is compared as one string, so reordering a window's pairs means reordering
    // the expected text in nursingDocuments_data too. An empty value still leaves its key, as in
    // "IdNum=;PName=".
    auto join = [](std::initializer_list<std::pair<const char*, QString>> l) {
        QStringList parts;
        for (const auto& [k, v] : l)
            parts << QString::fromLatin1(k) + QLatin1Char('=') + v;
        return parts.join(QLatin1Char(';'));
    };
    if (window == QLatin1String("frmNursePreopChecklist")) {
        auto& w = form<frmNursePreopChecklist>();
        return join({{"IdNum", w.IdNum}, {"PName", w.PName}, {"Room", w.Room}});
    }
    if (window == QLatin1String("frmPreAnesthetic")) {
        auto& w = form<frmPreAnesthetic>();
        return join({{"PName", w.PName}, {"Room", w.Room}, {"IdNum", w.IdNum}, {"Sex", w.Sex}, {"HospNo", w.HospNo}});
    }
    if (window == QLatin1String("frmSSC")) {
        auto& w = form<frmSSC>();
        return join({{"PName", w.PName}, {"IdNum", w.IdNum}, {"HospNo", w.HospNo}});
    }
    if (window == QLatin1String("frmHourlyMonitor")) {
        auto& w = form<frmHourlyMonitor>();
        return join({{"PName", w.PName}, {"HospNo", w.HospNo}, {"AdmNo", w.AdmNo}, {"RoomNo", w.RoomNo}, {"Physician", w.Physician}});
    }
    if (window == QLatin1String("frmFluid")) {
        auto& w = form<frmFluid>();
        return join({{"IdNum", w.IdNum}, {"PName", w.PName}});
    }
    if (window == QLatin1String("frmLRForm")) {
        auto& w = form<frmLRForm>();
        return join({{"PName", w.PName}, {"IdNum", w.IdNum}, {"HospNo", w.HospNo}, {"Physician", w.Physician}, {"Room", w.Room}});
    }
    if (window == QLatin1String("frmTreatment")) {
        auto& w = form<frmTreatment>();
        return join({{"PName", w.PName}, {"Sex", w.Sex}, {"IdNum", w.IdNum}, {"HospNo", w.HospNo}});
    }
    if (window == QLatin1String("frmSurgicalTreatment")) {
        auto& w = form<frmSurgicalTreatment>();
        return join({{"PName", w.PName}, {"Sex", w.Sex}, {"IdNum", w.IdNum}, {"HospNo", w.HospNo}});
    }
    if (window == QLatin1String("frmSpecialTreatment")) {
        auto& w = form<frmSpecialTreatment>();
        return join({{"PName", w.PName}, {"IdNum", w.IdNum}, {"HospNo", w.HospNo}, {"Sex", w.Sex}});
    }
    if (window == QLatin1String("frmSterilization")) {
        auto& w = form<frmSterilization>();
        return join({{"PName", w.PName}, {"Address", w.Address}, {"IdNum", w.IdNum}, {"HospNo", w.HospNo}});
    }
    if (window == QLatin1String("frmReprintLabForm")) {
        auto& w = form<frmReprintLabForm>();
        return join({{"PxName", w.PxName}, {"SetIDNum", w.SetIDNum}});
    }
    // No data row expects this answer, so a window added to the table but not handled above fails
    // its comparison instead of passing unnoticed.
    return QStringLiteral("?");
}

// Serves both as the admission time the picker reports and as the AdmDate of the rows the tests
// insert, so the two agree.
const QDateTime kAdmitted(QDate(2024, 3, 1), QTime(8, 0));

// The list picks O'BRIEN, ANA M (H0042) with her admission (in room 302-A
// under REYES, JOSE) or visit `idNum`; a number of blanks, or none, is no
// patient.
void choosePatient(const QString& idNum)
{
    // With QString() or "   " the picker is told to return nobody, and the number itself goes no
    // further.
    if (idNum.trimmed().isEmpty()) {
        listpick::none();
        return;
    }
    // Apart from the number and the in-patient flag every detail is fixed, which is why the tests
    // can spell out names, room and address. The flag is the opposite of isVisitNumber, whose
    // case-insensitive check lets 0042b count the same as 0042B.
    listpick::stay({.hospNum = QStringLiteral("H0042"), .idNum = idNum, .inPatient = !isVisitNumber(idNum, Qt::CaseInsensitive), .lastName = QStringLiteral("O'BRIEN"), .firstName = QStringLiteral("ANA"), .middleName = QStringLiteral("M"), .sex = QStringLiteral("F"), .houseStreet = QStringLiteral("12 MABINI ST."), .roomId = QStringLiteral("302-A"), .doctorLast = QStringLiteral("REYES"), .doctorFirst = QStringLiteral("JOSE"), .admitted = kAdmitted});
}

// A statement of account that keeps, when released, what it was given.
struct SoaSeen {
    QStringList values;
    int released = 0;
};
// The record lives outside the component because the object is already destroyed when the test
// looks at it. init() replaces it with an empty one, so the release count starts at 0 for each
// test.
SoaSeen& soaSeen()
{
    static SoaSeen s;
    return s;
}
class RecordingSOA : public clsSOA {
public:
    ~RecordingSOA() override
    {
        // The values are copied in the destructor because the command has filled them in by then,
        // and the inherited members are still alive until this body has finished.
        soaSeen().values = {AdmissionNumber, HospitalNumber, UserID, UserName};
        ++soaSeen().released;
    }
};

} // namespace

// Each test queues the messages and windows it expects, in order, on a MessageScript, then runs
// the command and calls verifyDone() to confirm that the whole queue was used. Modal windows are
// answered by the queued callbacks, so nothing waits for a user. The checks on the database, the
// menu items or the values handed over follow after that.
class TestMenus : public QObject {
    Q_OBJECT
    MainWindowFixture fx;

    // The form is looked up on each call and not stored, so no reference to it is carried from one
    // test's setUp into the next.
    static mdiORMenu& menu() { return form<mdiORMenu>(); }

    // Re-validates with the signed-in nurse (or refuses) inside the dialog.
    static void revalidate(MessageScript& ms, bool accept)
    {
        // This only queues the answer; the dialog opens later, when the command runs. The call
        // must therefore come before the command and in its right place among the other
        // expectations. The flag is captured by value because this function has returned by the
        // time the callback runs.
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [accept](QDialog* dlg) {
            auto& f = form<frmTransaction_UserValidation>();
            if (!accept) {
                dlg->reject();
                return int(QDialog::Rejected);
            }
            f.txtUserID->setText(QStringLiteral("NURSE01"));
            // The code typed is the test user's own password, matching the NURSE01 signed in by
            // init(), so the dialog goes through its real OK button and its own check.
            f.txtAccessCode->setText(testuser::kPassword);
            f.cmdOK->click();
            return int(QDialog::Accepted);
        });
    }

private slots:
    void init()
    {
        // Qt Test runs init() and cleanup() around every data row, not just once per test
        // function, so each row starts with a fresh fixture, sign-in and SOA record.
        fx.setUp();
        testuser::signIn(QStringLiteral("NURSE01"));
        // The audit row in cvorTag and the claim form in claimFormEntry are both expected to carry
        // this station.
        gStationID = QStringLiteral("OR");
        soaSeen() = SoaSeen();
    }
    void cleanup()
    {
        fx.tearDown();
        testuser::signOut();
    }

    void nursingDocuments_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("window"); // "" when the command refuses
        // Must follow the property order that handedOver() uses for the same window.
        QTest::addColumn<QString>("handed");

        // The full name as the windows receive it, built from the picker's last, first and middle
        // names: "O'BRIEN", "ANA" and "M" give "O'BRIEN, ANA M".
        const QString p = QStringLiteral("O'BRIEN, ANA M");
        QTest::newRow("pre-op") << "mnuPreOp"
                                << "A1001"
                                << "frmNursePreopChecklist"
                                << "IdNum=A1001;PName=" + p + ";Room=302-A";
        QTest::newRow("pre-anesthetic") << "mnuPreAnesFirst"
                                        << "A1001"
                                        << "frmPreAnesthetic"
                                        << "PName=" + p + ";Room=302-A;IdNum=A1001;Sex=F;HospNo=H0042";
        QTest::newRow("safety checklist") << "mnuSSC"
                                          << "A1001"
                                          << "frmSSC"
                                          << "PName=" + p + ";IdNum=A1001;HospNo=H0042";
        // The physician is expected as one "last, first" string, made from the separate doctorLast
        // and doctorFirst the picker supplies.
        QTest::newRow("hourly") << "mnuHourlyMonitoring"
                                << "A1001"
                                << "frmHourlyMonitor"
                                << "PName=" + p + ";HospNo=H0042;AdmNo=A1001;RoomNo=302-A;Physician=REYES, JOSE";
        QTest::newRow("fluid") << "mnuFluid"
                               << "A1001"
                               << "frmFluid"
                               << "IdNum=A1001;PName=" + p;
        QTest::newRow("labor room") << "mnuLRForm"
                                    << "A1001"
                                    << "frmLRForm"
                                    << "PName=" + p + ";IdNum=A1001;HospNo=H0042;Physician=REYES, JOSE;Room=302-A";
        QTest::newRow("consent") << "mnuConsentTreatment"
                                 << "A1001"
                                 << "frmTreatment"
                                 << "PName=" + p + ";Sex=F;IdNum=A1001;HospNo=H0042";
        QTest::newRow("surgical consent") << "mnuSurgicalTreatment"
                                          << "A1001"
                                          << "frmSurgicalTreatment"
                                          << "PName=" + p + ";Sex=F;IdNum=A1001;HospNo=H0042";
        // Sex is expected empty in this window even though the picker supplies F; the other two
        // consents that have a Sex property do receive it.
        QTest::newRow("special consent") << "mnuSpecialTreatment"
                                         << "A1001"
                                         << "frmSpecialTreatment"
                                         << "PName=" + p + ";IdNum=A1001;HospNo=H0042;Sex=";
        // The one row that uses a visit number instead of an admission number, so this consent is
        // checked with an out-patient. Its Address is the picker's houseStreet.
        QTest::newRow("sterilization") << "mnuSterilizationConsent"
                                       << "0042B"
                                       << "frmSterilization"
                                       << "PName=" + p + ";Address=12 MABINI ST.;IdNum=0042B;HospNo=H0042";
        QTest::newRow("reprint lab form") << "mnuReprintLab"
                                          << "A1001"
                                          << "frmReprintLabForm"
                                          << "PxName=" + p + ";SetIDNum=A1001";

        // No patient: most refuse; the fluid sheet and the special consent
        // open blank, naming nobody.
        for (const char* item : {"mnuPreOp", "mnuPreAnesFirst", "mnuSSC", "mnuHourlyMonitoring", "mnuLRForm", "mnuConsentTreatment",
                                 "mnuSurgicalTreatment", "mnuSterilizationConsent", "mnuReprintLab"})
            QTest::addRow("%s without patient", item) << item << ""
                                                      << ""
                                                      << "";
        QTest::newRow("fluid without patient") << "mnuFluid"
                                               << ""
                                               << "frmFluid"
                                               << "IdNum=;PName=";
        QTest::newRow("special consent without patient") << "mnuSpecialTreatment"
                                                         << ""
                                                         << "frmSpecialTreatment"
                                                         << "PName=;IdNum=;HospNo=;Sex=";
        // An admission number of blanks is no patient either.
        QTest::newRow("hourly with blank number") << "mnuHourlyMonitoring"
                                                  << "   "
                                                  << ""
                                                  << "";
        QTest::newRow("pre-op with blank number") << "mnuPreOp"
                                                  << "   "
                                                  << ""
                                                  << "";
    }
    void nursingDocuments()
    {
        QFETCH(QString, item);
        QFETCH(QString, idNum);
        QFETCH(QString, window);
        QFETCH(QString, handed);
        // The picker has to be set before the command runs, since the command takes its patient
        // from it.
        choosePatient(idNum);
        MessageScript ms;
        QString seen;
        if (window.isEmpty())
            ms.expect(kSelect, kNotification, vbInformation, vbOK);
        else
            ms.expectModal(window, [&](QDialog*) {
                // The properties are read while the window is open, as they stand when the user
                // would see it. If the command refuses, this callback is never queued and seen
                // stays empty, which matches the empty handed column of the refusal rows.
                seen = handedOver(window);
                return int(QDialog::Rejected);
            });
        (menu().*nursingCommands().value(item))();
        ms.verifyDone();
        QCOMPARE(seen, handed);
    }

    void cvorTag_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("remarks");
        // Caption and stored flag agree in both rows: "Tag" goes with 0 and should end at 1,
        // "Untag" goes with 1 and should end at 0.
        QTest::newRow("tag in-patient") << "Tag as CVOR/RR Patient"
                                        << "A1001" << 0 << 1
                                        << "You have succesfully tagged patient O'BRIEN, ANA M as CVOR/RR patient."
                                        << "TAGGED AS CVOR";
        // The number is in lower case on purpose of the check below: the update must still find
        // the out-patient row, and the log must hold "0042b" just as it was chosen.
        QTest::newRow("untag out-patient") << "Untag as CVOR/RR Patient"
                                           << "0042b" << 1 << 0
                                           << "You have succesfully untagged patient O'BRIEN, ANA M as CVOR/RR patient."
                                           << "UNTAGGED AS CVOR";
    }
    void cvorTag()
    {
        QFETCH(QString, caption);
        QFETCH(QString, idNum);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QString, message);
        QFETCH(QString, remarks);
        MessageScript ms;
        // Messages shown while the main window starts are let through and then dropped by clear(),
        // so the script further down deals with the command alone.
        ms.allowAny();
        fx.start();
        ms.clear();
        // Both tables get a row with the same starting flag. For A1001 the in-patient row should
        // go from 0 to 1 while the out-patient row 0042B stays at 0; for 0042b it is the
        // in-patient row that must keep its 1.
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, isCVOR) VALUES ('A1001', 'H0042', ?, ?)"),
                     {kAdmitted, before});
        // The visit under the number the list shows, in whatever case it was written.
        const QString visitNum = isVisitNumber(idNum, Qt::CaseInsensitive) ? idNum : QStringLiteral("0042B");
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, isCVOR) VALUES (?, 'H0042', ?, ?)"),
                     {visitNum, kAdmitted, before});
        // Entries written during start-up would spoil the count of exactly one log row checked
        // below.
        testdb::owner().execute(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        menu().menuItem(QStringLiteral("mnuCVOR"))->setText(caption);
        choosePatient(idNum);

        MessageScript script;
        // The order matters: the re-validation dialog is expected first and the confirmation only
        // after it.
        revalidate(script, true);
        script.expect(message, kNotification, vbInformation, vbOK);
        menu().mnuCVOR_Click();
        script.verifyDone();

        // The expected table is worked out from the trailing letter and not through isVisitNumber,
        // so this check does not lean on the function that the setup used. "0042b" ends in b and
        // gives tbOutPatient; "A1001" gives tbPatient.
        const QString table = idNum.endsWith(QLatin1Char('b'), Qt::CaseInsensitive) ? QStringLiteral("PATIENT_DATA..tbOutPatient")
                                                                                    : QStringLiteral("PATIENT_DATA..tbPatient");
        if (!idNum.isEmpty())
            QCOMPARE(db().scalar(QStringLiteral("SELECT isCVOR FROM %1 WHERE IdNum = ?").arg(table), {idNum}).toInt(), after);
        // The other table is never touched.
        const QString other = table.endsWith(QLatin1String("tbPatient")) ? QStringLiteral("PATIENT_DATA..tbOutPatient")
                                                                         : QStringLiteral("PATIENT_DATA..tbPatient");
        // There is no WHERE clause here, so the check relies on the seeded row being the only one
        // in that table.
        QCOMPARE(db().scalar(QStringLiteral("SELECT isCVOR FROM %1").arg(other)).toInt(), before);
        RecordSet log = db().open(QStringLiteral("SELECT Idnum, Remarks, UserID, StationID FROM STATION..tbStationLogs"));
        QCOMPARE(log.RecordCount(), 1);
        QCOMPARE(log.Fields(QStringLiteral("Idnum")).toString(), idNum);
        QCOMPARE(log.Fields(QStringLiteral("Remarks")).toString(), remarks);
        QCOMPARE(log.Fields(QStringLiteral("UserID")).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(log.Fields(QStringLiteral("StationID")).toString(), QStringLiteral("OR"));
        // The command leaves the caption as it was; the test expects no switch from "Tag" to
        // "Untag" at this point.
        QCOMPARE(menu().menuItem(QStringLiteral("mnuCVOR"))->text(), caption);
    }

    void cvorTagWithoutPatientIsRefused()
    {
        MessageScript ms;
        ms.allowAny();
        fx.start();
        ms.clear();
        testdb::owner().execute(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        menu().menuItem(QStringLiteral("mnuCVOR"))->setText(QStringLiteral("Tag as CVOR/RR Patient"));
        choosePatient(QString());

        // No re-validation, no confirmation of a tag that tagged nobody.
        MessageScript script;
        script.expect(kSelect, kNotification, vbInformation, vbOK);
        menu().mnuCVOR_Click();
        script.verifyDone();
        // A refused command must leave no audit entry either, as the log was emptied just before.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs")).toInt(), 0);
    }

    void cvorTagRefusedRevalidationChangesNothing()
    {
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, isCVOR) VALUES ('A1001', 'H0042', ?, 0)"), {kAdmitted});
        choosePatient(QStringLiteral("A1001"));
        MessageScript ms;
        // Only the dialog is queued, with no message after it: cancelling the re-validation is
        // expected to end the command silently.
        revalidate(ms, false);
        menu().mnuCVOR_Click();
        ms.verifyDone();
        QCOMPARE(db().scalar(QStringLiteral("SELECT isCVOR FROM PATIENT_DATA..tbPatient")).toInt(), 0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs")).toInt(), 0);
    }

    void cvorTagWithoutItsAuditChangesNothing()
    {
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, isCVOR) VALUES ('A1001', 'H0042', ?, 0)"), {kAdmitted});
        choosePatient(QStringLiteral("A1001"));
        // Taken as a copy, because the next call registers a different body under the same name
        // and the original is needed to put it back.
        const ProcedureInfo real = *procedures::find(QStringLiteral("STATION..sp_Save_Station_Logs"));
        procedures::add(real.name, real.parameters, [](Connection&, QVariantList&) -> RecordSet {
            throw DbError(QStringLiteral("audit table full"));
        });
        // QCOMPARE leaves the function at once when it fails. The guard puts the real procedure
        // back on that path too, so later tests can still write their logs.
        const auto restore = qScopeGuard([&] { procedures::add(real.name, real.parameters, real.body); });
        MessageScript ms;
        revalidate(ms, true);
        ms.expectContaining(QStringLiteral("audit table full"), vbOK);
        menu().mnuCVOR_Click();
        ms.verifyDone();
        // The flag still reads 0 although the re-validation succeeded: tagging and its log entry
        // must take effect together or not at all.
        QCOMPARE(db().scalar(QStringLiteral("SELECT isCVOR FROM PATIENT_DATA..tbPatient")).toInt(), 0);
    }

    void chargeSlipSetting_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("opens");
        QTest::newRow("re-validated user holds 20") << true << "|20" << true;
        QTest::newRow("re-validated user lacks 20") << true << "|13" << false;
        // The nurse holds 20 here, so only the cancelled re-validation can keep the window shut.
        // The command answers with the same message as for a missing right.
        QTest::newRow("refused re-validation") << false << "|20" << false;
    }
    void chargeSlipSetting()
    {
        QFETCH(bool, accept);
        QFETCH(QString, rights);
        QFETCH(bool, opens);
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('NURSE01', ?)"), {rights});
        MessageScript ms;
        revalidate(ms, accept);
        if (opens)
            ms.expectModal(QStringLiteral("frmChargeSlipVerification"), [](QDialog*) { return int(QDialog::Rejected); });
        else
            ms.expect(QStringLiteral("Sorry, you don't have access right for Charge Slip Setting."), kNotification, vbInformation, vbOK);
        menu().mnuChargeSlip_Click();
        ms.verifyDone();
    }

    void receivableUpdate_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("granted");
        QTest::newRow("right 13") << "|9|13" << true;
        // "130" begins with the digits 13, so a plain text search for "13" would wrongly grant
        // access. The right has to match as a whole entry between the bars.
        QTest::newRow("without 13") << "|9|130" << false;
    }
    void receivableUpdate()
    {
        QFETCH(QString, rights);
        QFETCH(bool, granted);
        MessageScript boot;
        boot.allowAny();
        fx.start();
        boot.clear();
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('NURSE01', ?)"), {rights});
        // The patient menus are switched on first, so that a granted command can be seen to switch
        // them off and a refused one to leave them on.
        menu().Enable_PatientMenus(true);

        MessageScript ms;
        if (!granted)
            ms.expect(QStringLiteral("Sorry, you don't have access right for Receivable Entry."), kNotification, vbInformation, vbOK);
        menu().runCommand(QStringLiteral("mnuRecvbles"));
        ms.verifyDone();
        QCOMPARE(form<frmRecievable>().isLoaded(), granted);
        // Granted means the window is open and these items are disabled; refused means it is not
        // loaded and they are still enabled. The item's name is passed to QVERIFY2 so that a
        // failure says which one was wrong.
        for (const char* name : {"mnuInfo", "mnuLedger", "mnuRS"})
            QVERIFY2(menu().menuItem(QString::fromLatin1(name))->isEnabled() == !granted, name);
    }

    void newScheduleHandsOverTheCurrentRow()
    {
        QStringList seen;
        // The real schedule window comes back for the tests after this one.
        const auto real = mdiORMenu::neighbours().schedule;
        // Also runs when a comparison fails early. Without it the replacement would outlive this
        // test while still referring to its local list.
        const auto restore = qScopeGuard([&] { mdiORMenu::neighbours().schedule = real; });
        mdiORMenu::neighbours().schedule = [&](bool forPatient, const QString& h, const QString& i, const QString& n) {
            seen << (forPatient ? QStringLiteral("patient") : QStringLiteral("plain")) << h << i << n;
        };
        frmSearch& list = form<frmSearch>();
        MessageScript ms;
        ms.allowAny();
        list.Load();
        FlexGrid* grid = list.MSHFlexList;
        // Three rows make 2 the last valid index. Columns 1 to 3 hold the hospital number, the
        // admission number and the name; the spaces around them are there to show that they are
        // trimmed before being handed over.
        grid->setRows(3);
        grid->setTextMatrix(2, 1, QStringLiteral(" H0042 "));
        grid->setTextMatrix(2, 2, QStringLiteral("A1001  "));
        grid->setTextMatrix(2, 3, QStringLiteral("  O'BRIEN, ANA M"));
        grid->setRow(2);
        // With nobody in the picker, the patient details recorded below can only have come from
        // the grid's current row.
        listpick::none();
        // Both commands append to the same list, four strings each. The first must pass the row's
        // patient, and the second must open the plain schedule with three empty strings, even
        // though row 2 is still current.
        menu().mnuORSchedEntry_Click();
        menu().mnuSchedule_Click();
        QCOMPARE(seen, (QStringList{QStringLiteral("patient"), QStringLiteral("H0042"), QStringLiteral("A1001"), QStringLiteral("O'BRIEN, ANA M"), QStringLiteral("plain"), QString(), QString(), QString()}));
    }

    void userSettings_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second"); // "" when no second try
        QTest::addColumn<bool>("opens");
        QTest::newRow("right password") << testuser::kPassword << "" << true;
        // A correct second password is still expected not to open the rights screen, so this row
        // and the next one follow the same script.
        QTest::newRow("wrong, then right") << "nope" << testuser::kPassword << false;
        QTest::newRow("wrong twice") << "nope"
                                     << "still no" << false;
    }
    void userSettings()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, opens);
        // Only a supervisor reaches the rights screen.
        testdb::owner().execute(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {gCurrentUser->EmployeeCode()});
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES (?, '|29')"),
                                {gCurrentUser->EmployeeCode()});
        MessageScript ms;
        // Builds a callback for one password. It is captured by value because the callback runs
        // only when the dialog opens, after this helper has returned. The field and button are
        // found by object name, so those names must stay as they are in the dialog.
        auto typePassword = [](const QString& password) {
            return [password](QDialog* dlg) {
                dlg->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(password);
                dlg->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                return int(QDialog::Accepted);
            };
        };
        ms.expectModal(QStringLiteral("frmCheckUser"), typePassword(first));
        if (opens) {
            ms.expectModal(QStringLiteral("frmUserRights"), [](QDialog*) { return int(QDialog::Rejected); });
        } else {
            ms.expect(QStringLiteral("Invalid Password"), kNotification, vbCritical, vbOK);
            // This second prompt is the last thing queued: no rights window and no further message
            // is expected after it, whichever password is typed.
            ms.expectModal(QStringLiteral("frmCheckUser"), typePassword(second));
        }
        menu().mnuUser_Click();
        ms.verifyDone();
    }

    void userSettingsNeedsTheSupervisoryRight()
    {
        testdb::owner().execute(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {gCurrentUser->EmployeeCode()});
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES (?, '|1|25')"),
                                {gCurrentUser->EmployeeCode()});
        // Told what she lacks, not asked a password she typed right.
        MessageScript ms;
        // The refusal is the only item queued; the password dialog is not expected, so the right
        // has to be checked before the password is asked for.
        ms.expect(QStringLiteral("Sorry, you don't have supervisory rights."), kNotification, vbInformation, vbOK);
        menu().runCommand(QStringLiteral("mnuUser"));
        ms.verifyDone();
        QVERIFY(!form<frmUserRights>().isLoaded());
    }

    void claimFormEntry()
    {
        fx.setSwitch(QStringLiteral("ORPrintCF4"));
        // The settings have to be loaded again after the switch is set, or gSettings would not
        // pick it up and ShowPrint could not be expected true.
        gSettings->LoadParameters();
        choosePatient(QStringLiteral("A1001"));
        gHospitalName = QStringLiteral("ST. BRIGID GENERAL HOSPITAL");
        gHospitalAddress = QStringLiteral("ILOILO CITY");
        MessageScript ms;
        ms.expectContaining(QStringLiteral("claim-form entry"));
        menu().mnuCF4_Click();
        ms.verifyDone();
        // The component belongs to the current user's object and outlives the command, so its
        // properties can be read directly here, unlike the SOA component, which is gone by then.
        const HalvoraCF4& cf4 = gCurrentUser->HALVORACLASSES().clsCF4();
        QCOMPARE(cf4.IdNum, QStringLiteral("A1001"));
        QCOMPARE(cf4.StationID, QStringLiteral("OR"));
        // Compared character by character, including the two spaces before the dash and the spaces
        // inside the brackets.
        QCOMPARE(cf4.Title, QStringLiteral("PhilHealth CF4 Entries  - O'BRIEN, ANA M ( A1001 )"));
        QVERIFY(cf4.ShowPrint);
        QCOMPARE(cf4.HospitalName, gHospitalName);
        QCOMPARE(cf4.HospitalAddress, gHospitalAddress);
        // Only the end of the path is checked, because the folder before it depends on where the
        // program runs.
        QVERIFY(cf4.ReportPath.endsWith(QLatin1String("Reports")));
        QCOMPARE(cf4.EmployeeCode, QStringLiteral("NURSE01"));
    }

    void statementOfAccount()
    {
        // The factory hands out a plain new object, so the command has to release it; the
        // recording destructor is how the test sees that happen.
        components::replace(QStringLiteral("prjFaldane.clsSOA"), [] { return new RecordingSOA; });
        MessageScript ms;
        listpick::none();
        ms.expect(kSelect, kNotification, vbInformation, vbOK);
        menu().mnuSOA_Click();
        // The refused command released no component, so the count of 1 further down belongs to the
        // second call alone.
        QCOMPARE(soaSeen().released, 0);

        choosePatient(QStringLiteral("A1001"));
        menu().mnuSOA_Click();
        ms.verifyDone();
        // Created for the one command and released at its end.
        QCOMPARE(soaSeen().released, 1);
        QCOMPARE(soaSeen().values, (QStringList{QStringLiteral("A1001"), QStringLiteral("H0042"), gCurrentUser->EmployeeCode(), gCurrentUser->EmployeeName()}));
    }

    void statementOfAccountWithoutItsComponent()
    {
        // An empty factory stands for a component that is not registered, so creating it fails
        // inside the command.
        components::replace(QStringLiteral("prjFaldane.clsSOA"), {});
        bool ended = false;
        // The hook records a request to end the program instead of carrying it out. It refers to a
        // local variable, so it has to be removed before this function returns.
        components::setEndProgram([&ended] { ended = true; });
        choosePatient(QStringLiteral("A1001"));
        MessageScript ms;
        ms.expect(QStringLiteral("Cannot create object prjFaldane.clsSOA. Register this DLL."), kNotification, vbInformation, vbOK);
        menu().mnuSOA_Click();
        ms.verifyDone();
        components::setEndProgram({});
        components::restore();
        // Reported, and the program goes on.
        QVERIFY(!ended);
    }

    void assessmentEntryNeedsRightNine()
    {
        MessageScript ms;
        // This test adds no rights row for NURSE01, so it relies on the fixture not granting her
        // the right.
        ms.expect(QStringLiteral("Sorry, you don't have access right for Assessment Entry."), kNotification, vbInformation, vbOK);
        menu().runCommand(QStringLiteral("mnuAssessment"));
        ms.verifyDone();
        QVERIFY(!form<frmAssessmentEntry>().isLoaded());
    }
};

QTEST_MAIN(TestMenus)
#include "test_menus.moc"
