// The main window's start-up and shut-down: log-in, stops, caption and audit
// row, status bar, sibling components, menus by client code and switches,
// single instance and the exit command.
#include "mainwindow_fixture.h"

#include "components/clsChargeSlip.h"
#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsDrug.h"
#include "components/clsICDCodeSearch.h"
#include "components/clsIssuedMedicines.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientHeader.h"
#include "components/clsRVS.h"
#include "platform/ui/lockkeys.h"
#include "platform/ui/serverwait.h"
#include "support/messagescript.h"
#include "support/testowner.h"
#include "support/testdb.h"

#include <QAction>
#include <QToolButton>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QMainWindow>
#include <QVersionNumber>

#include <atomic>
#include <memory>

namespace {

// The patient-search link of the connection chain, refusing the connection.
class RefusingPatientSearch : public PatientSearchComponent {
public:
    // It answers false and leaves the error text as the caller passed it, so
    // refusedChainLinkStopsTheChainQuietly can check both that the later links stay unconnected
    // and that no message comes.
    bool InitConnection(Connection&, QString&) override { return false; }
};

// The real current-user component (its class library included), logged in
// without its dialog.
class SignedInUser : public HalvoraCurrentUser {
public:
    // With showmain empty and Connected answering true, start-up passes the log-in step without a
    // dialog. The claim-form test needs this class because it compares gCF4 with an object inside
    // the real class library.
    void showmain() override { }
    bool Connected() override { return true; }
};

// Builds the version text that the window caption and the audit row must carry. Three numbers are
// kept and an absent one counts as 0, so a build version of "2.5" would give "2.5.0".
QString version()
{
    const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(QUILLMERE_VERSION));
    return QStringLiteral("%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

// Counts the whole audit table with no filter, so a result of 0 means that start-up left no row at
// all. Tests that compare with 0 rely on the table being empty when they begin.
int auditRows()
{
    // The program may have ended, and its connection with it.
    if (!db().isOpen())
        db().connect(testdb::spec());
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs")).toInt();
}

// The order is part of the check: logInAndComponentOrder compares this list, entry by entry, with
// what start-up created after the user and the chosen drug list. unknownComponentEndsStartUp also
// relies on the code search coming just before the ICD search.
const QStringList kSiblings{
    QStringLiteral("Grennet.clsPatientSearch"), QStringLiteral("prjCorvath.clsDrug"),
    QStringLiteral("prjTamsel.clsListDrugs"), QStringLiteral("Braskin100.KeyPress"),
    QStringLiteral("Tullora.clsCodeSearch"), QStringLiteral("ICD10.ICDCodeSearch"),
    QStringLiteral("Pellagon.clsRequest"), QStringLiteral("Pellagon.clsResults"),
    QStringLiteral("Pellagon.clsConfinementResults"), QStringLiteral("Pellagon.clsConfinement"),
    QStringLiteral("RVSHalvora.RVS"), QStringLiteral("prjlorrimen.clsChargeSlip"),
    QStringLiteral("prjbastrow.clsIssuedMedicines"), QStringLiteral("prjquennet.Patient")};

} // namespace

// Start-up runs inside fx.start(), so whatever it must find (client code, switches, replaced
// components, a held lock) is put in place before that call. The MessageScript is also made first,
// because start-up can already raise messages; verifyDone then checks the script against what
// came.
class TestStartup : public QObject {
    Q_OBJECT
    MainWindowFixture fx;

private slots:
    // Qt Test calls init and cleanup around each data row as well as each plain test, so a switch
    // or client code set for one row has to be set again for the next.
    void init() { fx.setUp(); }
    void cleanup() { fx.tearDown(); }

    // The generic flag decides which drug list component is created straight after the user: the
    // brand list when false, the generic list when true.
    void logInAndComponentOrder_data()
    {
        QTest::addColumn<bool>("generic");
        QTest::addColumn<QString>("drugList");
        QTest::newRow("brand list") << false << "prjTamsel.clsListDrugs";
        QTest::newRow("generic list") << true << "prjWendrick.clsListGeneric";
    }
    void logInAndComponentOrder()
    {
        QFETCH(bool, generic);
        QFETCH(QString, drugList);
        fx.setClient(QStringLiteral("ABC"), generic);
        MessageScript ms;
        mdiORMenu& m = fx.start(MainWindowFixture::FirstTick::Armed);
        QVERIFY(m.isLoaded());
        // The first four calls are pinned in order: department code and parent window must be set
        // before the log-in dialog shows, and the connection is asked about after it. Calls
        // between these and the last one are not compared.
        QCOMPARE(userScript().calls.mid(0, 4), (QStringList{QStringLiteral("PasswordDeptCode=29"), QStringLiteral("hwndParentForm=main"), QStringLiteral("showmain"), QStringLiteral("Connected")}));
        QCOMPARE(userScript().calls.last(), QStringLiteral("initClassLibrary"));
        // The full list is the user, the drug list and then the fourteen siblings, sixteen in all.
        // In the brand row prjTamsel.clsListDrugs therefore appears twice, once as the chosen list
        // and once among the siblings.
        QCOMPARE(fx.created, QStringList{QStringLiteral("Halvora_User.clsCurrentuser")} << drugList << kSiblings);
        QVERIFY(gStartupComplete);
        QCOMPARE(gStationID.toString(), QStringLiteral("OR"));
        QCOMPARE(gStationName.toString(), QStringLiteral("Operating Room"));
        QVERIFY(m.Timer1->isActive());
        ms.verifyDone();
    }

    // A refused log-in must stop start-up right after the user component: the created list holds
    // that one name, the main window stays unloaded and no audit row is written.
    void failedLogInCreatesNothingElse()
    {
        userScript().connected = false;
        MessageScript ms;
        ms.expect(QStringLiteral("Login failed."), QStringLiteral("Warning"), vbCritical, vbOK);
        mdiORMenu& m = fx.start();
        ms.verifyDone();
        QVERIFY(!m.isLoaded());
        QCOMPARE(fx.created, QStringList{QStringLiteral("Halvora_User.clsCurrentuser")});
        QVERIFY(!gStartupComplete);
        QCOMPARE(auditRows(), 0);
    }

    // The stop comes after the current-user component is created but before the siblings and the
    // audit row, which is why one name is expected in the created list and no row in the table.
    void maintenanceStopsWithoutAuditRow()
    {
        // The third argument is the text kept with the switch. The message must show it word for
        // word, so the closing time the user reads comes from the settings and not from the
        // program.
        fx.setSwitch(QStringLiteral("ORUnderMaintenance"), QStringLiteral("1"),
                     QStringLiteral("The OR module is closed for maintenance until 3:00 PM."));
        MessageScript ms;
        ms.expect(QStringLiteral("The OR module is closed for maintenance until 3:00 PM."), QStringLiteral("Notification"),
                  vbCritical, vbOK);
        mdiORMenu& m = fx.start();
        ms.verifyDone();
        QVERIFY(!m.isLoaded());
        QCOMPARE(auditRows(), 0);
        QCOMPARE(fx.created, QStringList{QStringLiteral("Halvora_User.clsCurrentuser")});
        QVERIFY(!gStartupComplete);
    }

    void captionAuditRowAndStatusBar()
    {
        MessageScript ms;
        mdiORMenu& m = fx.start();
        QCOMPARE(m.window()->windowTitle(), QStringLiteral("Halvora - Operating Room ") + version());
        // Start-up must write exactly one row. The signed-in user's number is expected in both
        // Idnum and UserID, and the remark ends with the same version text as the caption.
        const RecordSet rs = db().open(QStringLiteral("SELECT Idnum, Remarks, UserID, StationID, Transdate FROM STATION..tbStationLogs"));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.Fields(QStringLiteral("Remarks")).toString(), QStringLiteral("Log In: Version: ") + version());
        QCOMPARE(rs.Fields(QStringLiteral("Idnum")).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(rs.Fields(QStringLiteral("UserID")).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(rs.Fields(QStringLiteral("StationID")).toString(), QStringLiteral("OR"));
        QCOMPARE(m.StbErPanel(1), QStringLiteral("USER'S INITIAL "));
        QCOMPARE(m.StbErPanel(2), QStringLiteral("ADC"));
        QCOMPARE(m.StbErPanel(3), QStringLiteral("DELA CRUZ, ANA MARIE"));
        // The date panel is compared with the server's date, not the workstation's clock, and in
        // the long format of the system's locale, so the expected text differs from machine to
        // machine.
        QCOMPARE(m.StbErPanel(7), QLocale::system().toString(gServerDate.date(), QLocale::LongFormat));
        QCOMPARE(db().CommandTimeout(), 120);
        ms.verifyDone();
    }

    // The CAPS and NUM panels are lit while their lock key is on, and follow
    // the keyboard while the program runs.
    void lockKeyPanels()
    {
        // The source set on the next line captures this variable by reference, so a later
        // assignment acts like a key press. For the same reason the source has to be taken away
        // again before the variable goes out of scope.
        LockKeys keys{true, false};
        Set_LockKeysSource([&keys] { return keys; });
        MessageScript ms;
        mdiORMenu& m = fx.start();
        ms.verifyDone();
        // Only the status bar's clock runs: no start-up tick opens the splash.
        m.Timer1->stop();
        auto* caps = m.window()->findChild<QLabel*>(QStringLiteral("StbErPanel4"));
        auto* num = m.window()->findChild<QLabel*>(QStringLiteral("StbErPanel5"));
        QVERIFY(caps && num);
        QCOMPARE(caps->text(), QStringLiteral("CAPS"));
        // Lit and unlit are read from the label's enabled state; the text stays the same. The
        // first value is caps and the second is num, so {true, false} lights CAPS alone.
        QVERIFY(caps->isEnabled());
        QVERIFY(!num->isEnabled());
        keys = LockKeys{false, true};
        // The panels change on a later tick and not at the assignment, so this macro keeps running
        // the event loop and trying again until both have swapped or its time limit passes.
        QTRY_VERIFY(!caps->isEnabled() && num->isEnabled());
        Set_LockKeysSource({});
    }

    // The audit table held by another workstation: the log-in waits with the
    // waiting window, then is refused in words that say so, leaving no trace
    // and no session.
    void logInRefusedWithoutItsAuditRow()
    {
        // The observer holds its own share of the flag, which therefore lives as long as the
        // observer does. Being atomic, it may also be set from another thread.
        auto shown = std::make_shared<std::atomic<bool>>(false);
        // The delay before the waiting window is cut to 200, from the 3000 put back below, so that
        // the window opens before the shortened command timeout ends the wait.
        serverwait::setDelay(200);
        serverwait::setObserver([shown](bool on) {
            if (on)
                *shown = true;
        });
        // A second connection plays the other workstation. Its transaction stays open throughout
        // start-up, because the lock lasts just as long as the transaction does.
        Connection other(QStringLiteral("other-workstation"));
        other.connect(testdb::isPostgres() ? testdb::ownerSpec() : testdb::spec());
        other.BeginTrans();
        // On PostgreSQL an EXCLUSIVE table lock blocks inserts by others while plain reads still
        // pass. The embedded database admits one writer at a time, so there an uncommitted insert
        // is enough to hold up the audit row.
        if (testdb::isPostgres())
            other.execute(QStringLiteral("LOCK TABLE station.tbstationlogs IN EXCLUSIVE MODE"));
        else
            other.execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks) VALUES ('X', 'held')"));
        // A short timeout makes the blocked insert give up quickly. It must be set before
        // start-up, which is where the audit row is written.
        db().setCommandTimeout(1);
        MessageScript ms;
        ms.expectContaining(QStringLiteral("Your log-in could not be recorded, so you are not logged in. Please try again in a moment."))
            .withTitle(QStringLiteral("Notification"))
            .withButtons(vbCritical);
        mdiORMenu& m = fx.start();
        // The rollback frees the table and also removes the 'held' row of the embedded case.
        // Without it the count of 0 at the end would not hold there.
        other.RollbackTrans();
        serverwait::setObserver({});
        serverwait::setDelay(3000);
        ms.verifyDone();
        QVERIFY(!m.isLoaded());
        QVERIFY(!gStartupComplete);
        QVERIFY(*shown);
        QCOMPARE(auditRows(), 0);
    }

    // With hiding off the panel shows the server's own name. With hiding on it shows a label
    // instead, found by comparing the name with the live and the test setting; a name that equals
    // neither becomes UNKNOWN SERVER.
    void serverPanel_data()
    {
        QTest::addColumn<QString>("hide");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("panel");
        QTest::newRow("shown") << "0"
                               << "HOSP-SQL01"
                               << "Server Name : HOSP-SQL01";
        QTest::newRow("live") << "1"
                              << "10.0.0.5"
                              << "Server Name : LIVE SERVER";
        QTest::newRow("test") << "1"
                              << "10.0.0.9"
                              << "Server Name : TEST SERVER";
        QTest::newRow("unknown") << "1"
                                 << "HOSP-SQL01"
                                 << "Server Name : UNKNOWN SERVER";
        // One trailing blank is enough to miss the live setting, so the comparison must not trim
        // either side.
        QTest::newRow("live needs the exact text") << "1"
                                                   << "10.0.0.5 "
                                                   << "Server Name : UNKNOWN SERVER";
    }
    void serverPanel()
    {
        QFETCH(QString, hide);
        QFETCH(QString, server);
        QFETCH(QString, panel);
        fx.setSwitch(QStringLiteral("HideServerIP"), hide);
        fx.setSwitch(QStringLiteral("LiveServerIP"), QStringLiteral("10.0.0.5"));
        fx.setSwitch(QStringLiteral("TestServerIP"), QStringLiteral("10.0.0.9"));
        // The server's name is given to the scripted user, while the two settings it is compared
        // with are switches. All of them must be in place before start-up fills the panel.
        userScript().server = server;
        MessageScript ms;
        QCOMPARE(fx.start().StbErPanel(8), panel);
        ms.verifyDone();
    }

    // Each row names a client code, the switches to turn on, and the items expected shown and
    // hidden. The 26 client items belong to six client codes with no overlap: 1 for PIMTA, 5 for
    // TOQ, 8 for WEGLO, 9 for XQ, 2 for TAVO and 1 for JORVA.
    void menuVisibility_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("hidden");
        const QStringList clientItems{
            "mnuORMandatory", "mnuORCensus", "mnuORCases", "mnuTopCases", "mnuNSD", "mnuYearlyIncome", "mnuTimeNMotion",
            "mnuWHOSurgicalSafety", "mnuCountingSheet", "mnuOperativeTechnique", "mnuLabChemistry", "mnuLabHematology",
            "mnuLabMicrobiology", "mnuLabMicroscopic", "mnuLabImmunoSerology", "mnuSurgicalTreatment", "mnuConsentTreatment",
            "mnuSterilizationConsent", "mnuSpecialTreatment", "mnuPreOp", "mnuHourlyMonitoring", "mnuPreAnesFirst", "mnuSSC",
            "mnuLRForm", "mnuAMPickUp", "mnuPriceList"};
        // Gives the client items left after taking out those a client should see, so a client's
        // row also checks that no other client's items show. For TAVO, with 2 of the 26 shown, the
        // other 24 must be hidden.
        auto except = [&clientItems](const QStringList& shown) {
            QStringList out;
            for (const QString& s : clientItems)
                if (!shown.contains(s))
                    out << s;
            return out;
        };
        // Switch-driven items with every switch off, and what is always there.
        const QStringList switchedOff{"mnuEquipment", "mnuReprintLab", "mnuDetailedBRIX", "mnuSummaryBRIX", "mnuMarkUp",
                                      "mnuCVOR", "mnuCVORCensus", "mnuCSF", "mnuCSFTemplate", "mnuCF4", "mnuStocksMonitoring",
                                      "mnuListOfPatientLabResultReceived", "mnuOpen", "mnuChargeSlip", "mnuSOA",
                                      "mnuAssessment", "mnuBuildFile", "mnuOperationFn", "mnuPhilhealth", "mnuDOH",
                                      "mnuAdmCensus", "mnuCash", "mnuMSSReferral"};
        const QStringList always{"mnuCensusOrig", "mnuDetailed", "mnuSummary", "mnuPDS", "mnuExitApps",
                                 "mnuListDischargeNotice", "mnuSchedule", "mnuRecvbles", "mnuDischargeNoticeStatus",
                                 "mnuFluid"};

        // The base case: a code with no items of its own and no switch on. All 26 client items and
        // the 23 of switchedOff must be hidden, 49 in all; the items from mnuOpen onwards are
        // turned on by no row below.
        QTest::newRow("other client") << "ABC" << QStringList() << always << (except({}) + switchedOff);
        // For this client the two census items change places: mnuORCensus appears and
        // mnuCensusOrig, otherwise present, goes.
        QTest::newRow("PIMTA") << "PIMTA" << QStringList() << QStringList{"mnuORCensus"}
                               << QStringList{"mnuCensusOrig"} + except({"mnuORCensus"});
        // A code in lower case must count as an unknown client and keep the ordinary census item,
        // so the comparison has to stay case-sensitive.
        QTest::newRow("client codes are exact") << "pimta" << QStringList() << QStringList{"mnuCensusOrig"}
                                                << QStringList{"mnuORCensus"};
        const QStringList toq{"mnuORCases", "mnuTopCases", "mnuNSD", "mnuYearlyIncome", "mnuTimeNMotion"};
        QTest::newRow("TOQ") << "TOQ" << QStringList() << toq << except(toq);
        const QStringList weglo{"mnuWHOSurgicalSafety", "mnuCountingSheet", "mnuOperativeTechnique", "mnuLabChemistry",
                                "mnuLabHematology", "mnuLabMicrobiology", "mnuLabMicroscopic", "mnuLabImmunoSerology"};
        QTest::newRow("WEGLO") << "WEGLO" << QStringList() << weglo << except(weglo);
        const QStringList xq{"mnuSurgicalTreatment", "mnuConsentTreatment", "mnuSterilizationConsent", "mnuSpecialTreatment",
                             "mnuPreOp", "mnuHourlyMonitoring", "mnuPreAnesFirst", "mnuSSC", "mnuLRForm"};
        QTest::newRow("XQ") << "XQ" << QStringList() << xq << except(xq);
        const QStringList tavo{"mnuORMandatory", "mnuAMPickUp"};
        QTest::newRow("TAVO") << "TAVO" << QStringList() << tavo << except(tavo);
        QTest::newRow("JORVA") << "JORVA" << QStringList() << QStringList{"mnuPriceList"} << except({"mnuPriceList"});

        QTest::newRow("ShowEquipmentChargesReport") << "ABC" << QStringList{"ShowEquipmentChargesReport"}
                                                    << QStringList{"mnuEquipment"} << QStringList();
        QTest::newRow("ORShowReprintLab") << "ABC" << QStringList{"ORShowReprintLab"} << QStringList{"mnuReprintLab"}
                                          << QStringList();
        // This switch swaps one pair of income reports for the other. Both pairs are listed so
        // that showing the new one without hiding the old one fails.
        QTest::newRow("ShowNewFormatIncomeReport: one pair") << "ABC" << QStringList{"ShowNewFormatIncomeReport"}
                                                             << QStringList{"mnuDetailedBRIX", "mnuSummaryBRIX"}
                                                             << QStringList{"mnuDetailed", "mnuSummary"};
        QTest::newRow("UseNewORMarkUp") << "ABC" << QStringList{"UseNewORMarkUp"} << QStringList{"mnuMarkUp"} << QStringList();
        QTest::newRow("EnableCVORTag") << "ABC" << QStringList{"EnableCVORTag"} << QStringList{"mnuCVOR", "mnuCVORCensus"}
                                       << QStringList();
        // The form and its template have separate switches. This row and the next each check that
        // turning one on leaves the other hidden.
        QTest::newRow("ORPrintCSF") << "ABC" << QStringList{"ORPrintCSF"} << QStringList{"mnuCSF"} << QStringList{"mnuCSFTemplate"};
        QTest::newRow("ORShowCSFTemplate") << "ABC" << QStringList{"ORShowCSFTemplate"} << QStringList{"mnuCSFTemplate"}
                                           << QStringList{"mnuCSF"};
        QTest::newRow("ORShowCF4") << "ABC" << QStringList{"ORShowCF4"} << QStringList{"mnuCF4"} << QStringList();
        QTest::newRow("ORShowStocksMonitoring") << "ABC" << QStringList{"ORShowStocksMonitoring"}
                                                << QStringList{"mnuStocksMonitoring"} << QStringList();
        QTest::newRow("EnableLabResultRelease") << "ABC" << QStringList{"EnableLabResultRelease"}
                                                << QStringList{"mnuListOfPatientLabResultReceived"} << QStringList();
    }
    void menuVisibility()
    {
        QFETCH(QString, client);
        QFETCH(QStringList, switches);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, hidden);
        fx.setClient(client);
        for (const QString& key : switches)
            fx.setSwitch(key);
        MessageScript ms;
        mdiORMenu& m = fx.start();
        QVERIFY(m.isLoaded());
        for (const QString& name : visible) {
            // The lookup is checked before the item is used, so a misspelt name fails with that
            // name and not with a crash. isVisible reads the item's own flag and does not depend
            // on its menu being open.
            QAction* a = m.menuItem(name);
            QVERIFY2(a, qPrintable(name));
            QVERIFY2(a->isVisible(), qPrintable(name + QStringLiteral(" should be visible")));
        }
        for (const QString& name : hidden) {
            // The same check matters more here, because an item that was renamed or removed could
            // otherwise pass for a hidden one.
            QAction* a = m.menuItem(name);
            QVERIFY2(a, qPrintable(name));
            QVERIFY2(!a->isVisible(), qPrintable(name + QStringLiteral(" should be hidden")));
        }
        ms.verifyDone();
    }

    // Right after start-up, with no patient chosen, these items must be seen but not usable. The
    // two captions are compared character by character, with the trailing blank and the access-key
    // mark included.
    void designStatesOfPatientItems()
    {
        MessageScript ms;
        mdiORMenu& m = fx.start();
        for (const char* name : {"mnuLedger", "mnuInfo", "mnuRS"}) {
            QVERIFY2(m.menuItem(QString::fromLatin1(name))->isVisible(), name);
            QVERIFY2(!m.menuItem(QString::fromLatin1(name))->isEnabled(), name);
        }
        QCOMPARE(m.menuItem(QStringLiteral("mnuDOH"))->text(), QStringLiteral("DOH LogbBook "));
        QCOMPARE(m.menuItem(QStringLiteral("mnuSchedule"))->text(), QStringLiteral("Operation &Schedule "));
    }

    // The claim-form checks of the operations index and the discharge need
    // the claim-form entry exactly when the CF4 switch is on; it goes with
    // the current user at exit.
    void claimFormEntryFollowsItsSwitch_data()
    {
        QTest::addColumn<bool>("showCF4");
        QTest::newRow("ORShowCF4 on") << true;
        QTest::newRow("ORShowCF4 off") << false;
    }
    void claimFormEntryFollowsItsSwitch()
    {
        QFETCH(bool, showCF4);
        // The replacement must come before start-up, which creates the user by this name. The
        // function returns a new object at each call.
        components::replace(QStringLiteral("Halvora_User.clsCurrentuser"), [] { return new SignedInUser; });
        if (showCF4)
            fx.setSwitch(QStringLiteral("ORShowCF4"));
        MessageScript ms;
        mdiORMenu& m = fx.start();
        QVERIFY(m.isLoaded());
        QVERIFY(gCurrentUser);
        // Addresses are compared, not contents: the entry must be the very object inside the
        // user's class library. It would dangle once that user is gone, hence the check after
        // Unload that it has been cleared.
        QCOMPARE(gCF4, showCF4 ? &gCurrentUser->HALVORACLASSES().clsCF4() : nullptr);
        m.Unload();
        QVERIFY(!gCF4);
        ms.verifyDone();
    }

    // The exit question is answered No and then Yes in one run, first from the menu and then from
    // the toolbar. After No the components and the notice timer must still exist; after Yes they
    // are gone and programEnded has come once.
    void exitAsksAndNoKeepsEverything()
    {
        MessageScript ms;
        mdiORMenu& m = fx.start();
        ms.expect(QStringLiteral("Are you sure you want to close Quillmere?"), QStringLiteral("Confirmation"),
                  vbYesNo | vbQuestion, vbNo);
        m.menuItem(QStringLiteral("mnuExitApps"))->trigger();
        QVERIFY(m.isLoaded());
        QVERIFY(gCodeSearch);
        QVERIFY(m.tmrNotice);

        ms.expect(QStringLiteral("Are you sure you want to close Quillmere?"), vbYes);
        QSignalSpy ended(&m, &mdiORMenu::programEnded);
        m.toolbarButton(QStringLiteral("Exit"))->click();
        QVERIFY(!m.isLoaded());
        QCOMPARE(ended.count(), 1);
        QVERIFY(!gCodeSearch);
        QVERIFY(!gNurseRequest);
        // The connection went with the program, and the embedded database's
        // file took in what its journal held.
        QVERIFY(!db().isOpen());
        if (!testdb::isPostgres()) {
            // For the embedded database the spec is the path of its file, and the journal lies
            // beside it with "-wal" added. A missing journal and an empty one are equally good,
            // since either means nothing is left waiting to be written back.
            const QFileInfo journal(testdb::spec() + QStringLiteral("-wal"));
            QVERIFY2(!journal.exists() || journal.size() == 0, qPrintable(QString::number(journal.size())));
        }
        ms.verifyDone();
    }

    // The program's end ends the log-in on the server, by Exit Application
    // and by closing the main window alike; a connection the server dropped
    // meanwhile is made again for it, without a word to the user.
    void endingTheProgramEndsTheLogIn_data()
    {
        QTest::addColumn<bool>("exitCommand"); // else the main window is closed
        QTest::addColumn<bool>("dropped");
        QTest::newRow("Exit Application") << true << false;
        QTest::newRow("closing the main window") << false << false;
        QTest::newRow("Exit Application, the connection dropped meanwhile") << true << true;
    }
    void endingTheProgramEndsTheLogIn()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(bool, exitCommand);
        QFETCH(bool, dropped);
        // Sessions are counted over the owner's connection, because the program's own one is
        // closed by the end of the test and in one row is cut off before that.
        const auto logIns = [] { return testdb::owner().scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbloginsessions")).toInt(); };
        MessageScript ms;
        mdiORMenu& m = fx.start();
        QCOMPARE(logIns(), 1);
        if (dropped) {
            // The process number has to be read over the very connection that is to be dropped.
            // The call on the next line waits up to 5000 milliseconds and answers true once that
            // process has ended, so the exit surely meets a dead connection.
            const qlonglong pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            QVERIFY(testdb::owner().scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid}).toBool());
        }
        if (exitCommand) {
            ms.expect(QStringLiteral("Are you sure you want to close Quillmere?"), vbYes);
            m.menuItem(QStringLiteral("mnuExitApps"))->trigger();
        } else {
            // No message is scripted for this way out: closing the window ends the program without
            // the question that Exit Application asks.
            m.window()->close();
        }
        QVERIFY(!m.isLoaded());
        ms.verifyDone();
        QCOMPARE(logIns(), 0);
    }

    // Closing the frame must release the components just as the exit command does, but without a
    // question. gDrug being null stands for that release here.
    void closingTheFrameAsksNothing()
    {
        MessageScript ms;
        mdiORMenu& m = fx.start();
        m.window()->close();
        QVERIFY(!m.isLoaded());
        QVERIFY(!gDrug);
        ms.verifyDone();
    }

    void unknownComponentEndsStartUp()
    {
        // An empty function in place of the real one makes the name behave like a component that
        // is not registered.
        components::replace(QStringLiteral("Tullora.clsCodeSearch"), {});
        MessageScript ms;
        ms.expect(QStringLiteral("Cannot create object Tullora.clsCodeSearch. Register this DLL."), QStringLiteral("Notification"),
                  vbInformation, vbOK);
        mdiORMenu& m = fx.start();
        ms.verifyDone();
        QCOMPARE(fx.programEnds, 1);
        QVERIFY(!m.isLoaded());
        // The name is recorded although no object came of it, so the last entry shows where
        // start-up stopped. The ICD search follows it in kSiblings, and its absence proves that
        // nothing further was tried.
        QCOMPARE(fx.created.last(), QStringLiteral("Tullora.clsCodeSearch"));
        QVERIFY(!fx.created.contains(QStringLiteral("ICD10.ICDCodeSearch")));
    }

    void createComponentAcceptsAnyServerName()
    {
        MessageScript ms;
        // The name is in lower case although kSiblings spells it RVSHalvora.RVS, so the lookup
        // must ignore case. The caller owns the returned object, which is why it goes into a
        // unique_ptr.
        std::unique_ptr<Component> c(Create_Component(QStringLiteral("rvshalvora.rvs"), QStringLiteral("\\\\OTHER-SERVER")));
        QVERIFY(qobject_cast<clsRVS*>(c.get()));
        ms.expect(QStringLiteral("Cannot create object Grennet.clsNothing. Register this DLL."), vbOK);
        // An unknown name reports the message, asks for the program's end and still returns null.
        // Under the fixture that end is merely counted and the code runs on, so a caller has to
        // cope with the null.
        QVERIFY(!Create_Component(QStringLiteral("Grennet.clsNothing"), QStringLiteral("HOSP-SQL01")));
        QCOMPARE(fx.programEnds, 1);
        ms.verifyDone();
    }

    void refusedChainLinkStopsTheChainQuietly()
    {
        // The generic list is chosen so that the brand list stands beside it as a separate
        // component, for which DrugsORCSR is expected true. With a brand list chosen,
        // fullChainConnectsEveryComponent expects it false.
        fx.setClient(QStringLiteral("ABC"), true);
        components::replace(QStringLiteral("Grennet.clsPatientSearch"), [] { return new RefusingPatientSearch; });
        MessageScript ms;
        mdiORMenu& m = fx.start();
        QVERIFY(m.isLoaded());
        // The component must exist and yet be unconnected: a refused link ends the connecting, not
        // the creating, and the main window still loads.
        QVERIFY(gRVS && !gRVS->isConnected());
        QVERIFY(gDrug && !gDrug->isConnected());
        QVERIFY(!qobject_cast<DrugPickList*>(gDrugList)->isConnected());
        QVERIFY(!gIssuedMeds->isConnected());
        QVERIFY(!gChargeSlipList->isConnected());
        QVERIFY(!gDrugListBrand->isConnected());
        QVERIFY(gDrugListBrand->DrugsORCSR);
        // These steps do not depend on the chain, so they must still run after the refusal: the
        // class library is set up, the code search is initialised and the ICD search gets the
        // program's own connection.
        QCOMPARE(userScript().calls.last(), QStringLiteral("initClassLibrary"));
        QVERIFY(gCodeSearch->initialised());
        QCOMPARE(gICDSearch->ActiveConnection, &db());
        ms.verifyDone();
    }

    void fullChainConnectsEveryComponent()
    {
        MessageScript ms;
        fx.start();
        // The components are of different classes, so they are checked through their common base.
        // The null test comes first, so a failed cast or a missing component fails the check and
        // does not crash it.
        for (ConnectedComponent* c : std::initializer_list<ConnectedComponent*>{gRVS, gDrug, qobject_cast<DrugPickList*>(gDrugList),
                                                                                gPatientComponent, gIssuedMeds, gChargeSlipList})
            QVERIFY(c && c->isConnected());
        // Brand list beside a brand list: no connection of its own, central supply off.
        QVERIFY(!gDrugListBrand->isConnected());
        QVERIFY(!gDrugListBrand->DrugsORCSR);
        ms.verifyDone();
    }

    void secondInstanceLeavesTheFirstAlone()
    {
        // The test itself takes the lock and so plays the first instance; a timeout of 0 means it
        // does not wait. The second start must stop before even the user component is made, and
        // must leave both the lock and its file as they were.
        QLockFile first(mdiORMenu::instanceLockPath());
        QVERIFY(first.tryLock(0));
        MessageScript ms;
        ms.expect(QStringLiteral("Quillmere is already running."), QStringLiteral("Notification"), vbCritical, vbOK);
        mdiORMenu& m = fx.start();
        ms.verifyDone();
        QVERIFY(!m.isLoaded());
        QVERIFY(fx.created.isEmpty());
        QVERIFY(first.isLocked());
        QVERIFY(QFile::exists(mdiORMenu::instanceLockPath()));
    }

    void lockOfACrashedInstanceIsTakenOver()
    {
        // What a crashed instance leaves: a lock file naming a process that is gone.
        QFile stale(mdiORMenu::instanceLockPath());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // QLockFile keeps the process number, the program's name and the host name on separate
        // lines. The host must be this machine, since a process can be judged gone only where it
        // ran; with another host the lock would still count as held.
        stale.write(QByteArray("2147483000\n") + QCoreApplication::applicationName().toUtf8() + "\n"
                    + QSysInfo::machineHostName().toUtf8() + "\n");
        stale.close();
        MessageScript ms;
        QVERIFY(fx.start().isLoaded());
        ms.verifyDone();
    }

    void missingFilesBesideTheProgram_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("message");
        QTest::newRow("character") << "merlin.acs"
                                   << "There's something wrong with the assistant character Merlin.\r\n\r\nPlease make sure he's not missing.";
        QTest::newRow("picture") << "Main Menu1.jpg"
                                 << "The file 'Main Menu1.jpg' is missing.\r\n\r\nPlease notify your IT administrator.";
    }
    // The folder gets every needed file but the one named by the row: with merlin.acs missing,
    // just the picture is copied. Start-up must then stop with that file's message before the
    // audit row is written.
    void missingFilesBesideTheProgram()
    {
        QFETCH(QString, missing);
        QFETCH(QString, message);
        const QString folder = fx.tempPath(QStringLiteral("program"));
        QDir().mkpath(folder);
        for (const QString& f : {QStringLiteral("merlin.acs"), QStringLiteral("Main Menu1.jpg")})
            if (f != missing)
                QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/resources/") + f, folder + QLatin1Char('/') + f));
        // The program's folder is redirected before start-up, so the file check looks at the
        // incomplete copy and the real resources stay untouched.
        media::setProgramFolder(folder);
        MessageScript ms;
        ms.expect(message, QStringLiteral("Warning"), vbCritical, vbOK);
        mdiORMenu& m = fx.start();
        ms.verifyDone();
        QVERIFY(!m.isLoaded());
        QCOMPARE(auditRows(), 0);
    }
};

// Supplies main with an application object for the windows. The include after it is needed because
// the Q_OBJECT class is declared in a source file, so its generated code has to be compiled here.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
