#include "mainwindow/startup.h"

#include "components/clsChargeSlip.h"
#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsDrug.h"
#include "components/clsICDCodeSearch.h"
#include "components/clsIssuedMedicines.h"
#include "components/clsKeyPress.h"
#include "components/clsListDrugs.h"
#include "components/clsListGeneric.h"
#include "components/clsPatientHeader.h"
#include "components/clsRVS.h"
#include "components/clsRequest.h"
#include "components/clsSorvenna.h"
#include "caserate/modHBPSCaseRate.h"
#include "components/registry.h"
#include "hospitaldb/approle.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/frmSplash.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/media/agent.h"
#include "platform/reports/report.h"
#include "platform/ui/guard.h"
#include "shared/clientprofile.h"
#include "shared/clsSettings.h"
#include "shared/frmHelp.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modHospitalInfo.h"

#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QLockFile>
#include <QMainWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QVersionNumber>

namespace {

const QString kMerlin = QStringLiteral("merlin");

// The version as major.minor.revision.
QString programVersion()
{
    const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(QUILLMERE_VERSION));
    return QStringLiteral("%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

QString& lockPathSlot()
{
    static QString path;
    return path;
}

} // namespace

QString mdiORMenu::instanceLockPath()
{
    if (!lockPathSlot().isEmpty())
        return lockPathSlot();
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/quillmere.lock");
}

void mdiORMenu::setInstanceLockPath(const QString& path)
{
    lockPathSlot() = path;
}

namespace {

bool createSiblingComponents(QList<QPointer<Component>>& components, QPointer<PatientSearchComponent>& patientSearch)
{
    auto create = [&components](const QString& progId) -> Component* {
        Component* c = Create_Component(progId);
        if (c)
            components << c;
        return c;
    };
    auto created = [&](const char* progId, auto*& global) {
        using T = std::remove_pointer_t<std::remove_reference_t<decltype(global)>>;
        Component* c = create(QString::fromLatin1(progId));
        if (!c)
            return false;
        global = qobject_cast<T*>(c);
        if (!global) { // an object of another kind is no such component
            components.removeAll(c);
            delete c;
            components::creationFailed(QString::fromLatin1(progId));
            return false;
        }
        return true;
    };

    Component* list = create(gDrugListByGeneric ? QStringLiteral("prjWendrick.clsListGeneric")
                                                : QStringLiteral("prjTamsel.clsListDrugs"));
    if (!list)
        return false;
    gDrugList = list;
    Component* search = create(QStringLiteral("Grennet.clsPatientSearch"));
    if (!search)
        return false;
    patientSearch = qobject_cast<PatientSearchComponent*>(search);
    if (patientSearch && patientSearch->object())
        gPatientSearch = patientSearch->object();
    return created("prjCorvath.clsDrug", gDrug) && created("prjTamsel.clsListDrugs", gDrugListBrand)
        && created("Braskin100.KeyPress", gKeyFilter) && created("Tullora.clsCodeSearch", gCodeSearch)
        && created("ICD10.ICDCodeSearch", gICDSearch) && created("Pellagon.clsRequest", gNurseRequest)
        && created("Pellagon.clsResults", gNurseResults)
        && created("Pellagon.clsConfinementResults", gNurseConfinementResults)
        && created("Pellagon.clsConfinement", gNurseConfinement) && created("RVSHalvora.RVS", gRVS)
        && created("prjlorrimen.clsChargeSlip", gChargeSlipList)
        && created("prjbastrow.clsIssuedMedicines", gIssuedMeds) && created("prjquennet.Patient", gPatientComponent);
}

void configureComponents()
{
    Guarded([] {
        if (gICDSearch)
            gICDSearch->ActiveConnection = &db();
    });
    // The claim-form checks of the operations index and the discharge reach
    // the class library's claim-form entry through gCF4.
    if (gSettings->ShowCF4() && gCurrentUser)
        gCF4 = &gCurrentUser->HALVORACLASSES().clsCF4();
    Guarded([] {
        if (!gCodeSearch)
            return;
        gCodeSearch->MTS_Server = gMTSServerName;
        gCodeSearch->SearchMode = true;
        gCodeSearch->Initialize_Classes();
        gCodeSearch->setConnection(db());
        gCodeSearch->CompanyName = gHospitalName;
    });
}

void connectionChain(CurrentUserComponent& user, PatientSearchComponent* patientSearch)
{
    // Each link answers True or False; the first False ends the chain without
    // a message, while an error shows the common message and the chain goes on.
    const QString cs = db().ConnectionString();
    auto* drugList = qobject_cast<DrugPickList*>(gDrugList);
    const QList<std::function<bool()>> links{
        [&] {
            if (!patientSearch)
                throw std::runtime_error("Object variable or With block variable not set");
            return patientSearch->InitConnection(db(), gMTSServerName);
        },
        [&] { return gRVS->InitConnection(cs); },
        [&] { return gDrug->InitConnect(cs); },
        [&] { return drugList && drugList->InitConnection(cs); },
        [&] { return gPatientComponent->InitConnect(cs); },
        [&] { return gIssuedMeds->InitConnection(cs); },
        [&] { return gChargeSlipList->InitConnection(cs); },
        [&] {
            if (gDrugListByGeneric) {
                if (gDrugListBrand->InitConnection(cs))
                    gDrugListBrand->DrugsORCSR = false;
            } else {
                gDrugListBrand->DrugsORCSR = false;
            }
            return true;
        },
    };
    for (const auto& link : links) {
        bool accepted = true;
        Guarded([&] { accepted = link(); });
        if (!accepted)
            break;
    }
    Guarded([&] { user.initClassLibrary(); });
}

} // namespace

bool Start_SiblingComponents(CurrentUserComponent& user, QList<QPointer<Component>>& created,
                             QPointer<PatientSearchComponent>& patientSearch)
{
    if (!createSiblingComponents(created, patientSearch))
        return false;
    configureComponents();
    connectionChain(user, patientSearch);
    return true;
}

ProgramStart::ProgramStart(mdiORMenu& window) : w(window) { }
ProgramStart::~ProgramStart() = default;

bool ProgramStart::acquireInstanceLock()
{
    auto lock = std::make_unique<QLockFile>(mdiORMenu::instanceLockPath());
    // Never stale by age: only a lock whose process is gone is taken over,
    // so a crashed instance does not block the next start.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_instanceLock = std::move(lock);
    return true;
}

// Each step that may fail runs guarded: its failure shows the common error
// message and start-up goes on with the next step. Where the failing step
// is the test of a condition, the value it starts from decides.
bool ProgramStart::run()
{
    // 1. Single instance.
    if (!acquireInstanceLock()) {
        MsgBox(QStringLiteral("Quillmere is already running."), vbCritical, QStringLiteral("Notification"));
        w.Unload();
        return false;
    }
    // 2.
    gStartupComplete = false;

    // 3. The current-user component.
    m_user = Create_As<CurrentUserComponent>(QStringLiteral("Halvora_User.clsCurrentuser"));
    if (!m_user) {
        w.Unload();
        return false;
    }
    m_components << m_user.data();

    // 4. Log-in; a failed read of Connected counts as a failed log-in.
    bool connected = false;
    Guarded([&] {
        m_user->setPasswordDeptCode(QStringLiteral("29"));
        m_user->sethwndParentForm(w.window());
        m_user->showmain();
    });
    Guarded([&] { connected = m_user->Connected(); });
    if (!connected) {
        MsgBox(QStringLiteral("Login failed."), vbCritical, QStringLiteral("Warning"));
        w.Unload();
        return false;
    }

    // 5 and 6. The two files beside the program.
    if (!w.Load_AgentCharacter()) {
        MsgBox(QStringLiteral("There's something wrong with the assistant character Merlin.") + vbCrLf + vbCrLf
                   + QStringLiteral("Please make sure he's not missing."),
               vbCritical, QStringLiteral("Warning"));
        w.Unload();
        return false;
    }
    if (!w.Load_BackgroundPicture()) {
        MsgBox(QStringLiteral("The file 'Main Menu1.jpg' is missing.") + vbCrLf + vbCrLf
                   + QStringLiteral("Please notify your IT administrator."),
               vbCritical, QStringLiteral("Warning"));
        w.Unload();
        return false;
    }

    // 7 and 8.
    Guarded([] { Get_ServerDate(); });
    Guarded([] { Load_HospitalInfo(); });
    Load_HBPSSwitches();

    // 9. Maintenance; a failed read of the switch stops as the switch would.
    bool maintenance = true;
    QString maintenanceText;
    Guarded([&] {
        maintenance = gSettings->ModuleUnderMaintenance();
        maintenanceText = gSettings->ModuleMaintenanceMsg();
    });
    if (maintenance) {
        MsgBox(maintenanceText, vbCritical, QStringLiteral("Notification"));
        w.Unload();
        return false;
    }

    // 10.
    gStartupComplete = true;
    gStationID = QStringLiteral("OR");
    gStationName = QStringLiteral("Operating Room");

    // 11 and 12.
    const QString version = programVersion();
    Guarded([&] { w.window()->setWindowTitle(QStringLiteral("Halvora - Operating Room ") + version); });
    // A log-in leaves its audit row or does not happen. The row is written
    // on the window's thread, so a held audit table shows the waiting window.
    try {
        const QString employee = m_user->EmployeeCode();
        Save_StationLog(employee, QStringLiteral("Log In: Version: ") + version, employee, gStationID.toString());
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Your log-in could not be recorded, so you are not logged in. Please try again in a moment.") + vbCrLf
                   + vbCrLf + QStringLiteral("The database said: ") + FailureDescription(&e),
               vbCritical, QStringLiteral("Notification"));
        gStartupComplete = false;
        if (gCurrentUser)
            Guarded([] { gCurrentUser->logOut(); });
        w.Unload();
        return false;
    }

    // 13. The character waits in the screen's bottom-right corner, hidden.
    Guarded([&] {
        media::AgentCharacter* merlin = w.Agent1->Characters(kMerlin);
        QScreen* screen = QGuiApplication::primaryScreen();
        if (merlin && screen) {
            const QRect s = screen->geometry();
            merlin->MoveTo(s.width() - merlin->Width(), s.height() - merlin->Height());
        }
    });

    // 14. Status bar.
    Guarded([&] { w.setStbErPanel(2, m_user->Initial()); });
    Guarded([&] { w.setStbErPanel(3, m_user->EmployeeName()); });
    Guarded([&] {
        const QDate day = gServerDate.isValid() ? gServerDate.date() : QDate(1899, 12, 30);
        w.setStbErPanel(7, QLocale::system().toString(day, QLocale::LongFormat));
    });
    setServerPanel();

    // 15. The connection's command timeout (cursors are always client-side).
    Guarded([] { db().setCommandTimeout(120); });

    // 16. The help file beside the report templates; then the sibling
    // components, one that cannot be created ending the program.
    Set_HelpFile(reports::reportsFolder() + QStringLiteral("/OR.Hlp"));
    // 17 and 18: their settings and connections.
    if (!Start_SiblingComponents(*m_user, m_components, m_patientSearch)) {
        w.Unload();
        return false;
    }

    // 19. Client-specific components and timers.
    const ClientProfile client = clientProfile();
    if (client.tissueRequests) {
        Guarded([&] {
            Component* c = components::create(QStringLiteral("Sorvenna.clsSorvenna"));
            gTissueRequest = qobject_cast<clsSorvenna*>(c);
            if (!gTissueRequest) {
                delete c;
                throw std::runtime_error("Cannot create object Sorvenna.clsSorvenna.");
            }
            m_components << c;
        });
    }
    if (client.resultPrintingAlert) {
        mdiORMenu::switchOn(w.tmrComm);
        mdiORMenu::switchOn(w.tmrButton);
    }

    // 20. Menus by client and switches.
    w.applyCommandRules();

    // 21 to 25. The polls.
    w.Check_Schedule_Requests();
    if (client.nursingDocuments)
        w.Check_ConfirmedAdmissions();
    Guarded([] { Set_AffiliatedOnly(true); });
    Guarded([&] {
        if (gSettings->ShowLBAbnormal()) {
            mdiORMenu::switchOn(w.tmrLBAbnormal);
            w.tmrLBAbnormal_Timer();
        } else {
            w.tmrLBAbnormal->stop();
        }
    });
    Guarded([&] {
        if (gSettings->EnableLabResultRelease()) {
            mdiORMenu::switchOn(w.tmrLabResults);
            w.tmrLabResults_Timer();
        } else {
            w.tmrLabResults->stop();
        }
    });

    // 26. The first tick finishes the start-up.
    if (w.Timer1)
        w.Timer1->start();
    return true;
}

void ProgramStart::setServerPanel()
{
    const QString server = m_user ? m_user->servername() : QString();
    const QString design = QStringLiteral("Server Name");
    bool hide = false;
    QString live, test;
    const bool read = Guarded([&] {
        hide = gSettings->HideServerIP();
        live = gSettings->LiveServer();
        test = gSettings->TestServer();
    });
    QString label = server;
    if (read && hide) {
        if (server == live)
            label = QStringLiteral("LIVE SERVER");
        else if (server == test)
            label = QStringLiteral("TEST SERVER");
        else
            label = QStringLiteral("UNKNOWN SERVER");
    }
    w.setStbErPanel(8, design + QStringLiteral(" : ") + label);
}

void ProgramStart::firstTick()
{
    if (w.Timer1)
        w.Timer1->stop();
    Guarded([] { form<frmSplash>().Show(vbModal); });
    Guarded([] { form<frmSearch>().Show(vbModeless); });
    Guarded([this] {
        mdiORMenu::switchOn(w.tmrNotice);
        w.tmrNotice_Timer();
    });
    Guarded([this] {
        if (gSettings->NotifyRevokedRequests()) {
            mdiORMenu::switchOn(w.tmrRevokedRequests);
            w.tmrRevokedRequests_Timer();
        } else {
            w.tmrRevokedRequests->stop();
        }
    });
    Guarded([] {
        if (Get_HolidayGreeting())
            MsgBox(gHolidayGreeting, vbInformation, gHolidayName);
    });
}

void ProgramStart::releaseComponent(Component* c)
{
    if (!c)
        return;
    m_components.removeAll(c);
    delete c;
}

void ProgramStart::shutDown()
{
    for (QTimer* t : {w.Timer1.data(), w.Timer2.data(), w.tmrScheds.data(), w.tmrAdmissions.data(), w.tmrComm.data(),
                      w.tmrButton.data(), w.tmrLBAbnormal.data(), w.tmrLabResults.data(), w.tmrNotice.data(),
                      w.tmrRevokedRequests.data(), w.tmrPlayPanicValue.data(), w.tmrMerlin.data()})
        if (t)
            t->stop();

    if (gStartupComplete) {
        auto terminate = [this](auto*& global) {
            if (!global)
                return;
            global->Class_Terminate();
            releaseComponent(global);
            global = nullptr;
        };
        terminate(gNurseResults);
        terminate(gNurseRequest);
        terminate(gNurseConfinement);
        terminate(gNurseConfinementResults);
        if (w.Agent1)
            w.Agent1->Unload(kMerlin);
    }

    auto release = [this](auto*& global) {
        releaseComponent(qobject_cast<Component*>(static_cast<QObject*>(global)));
        global = nullptr;
    };
    if (m_patientSearch) {
        releaseComponent(m_patientSearch);
        gPatientSearch = nullptr;
    }
    release(gDrug);
    if (gDrugList) {
        releaseComponent(qobject_cast<Component*>(gDrugList));
        gDrugList = nullptr;
    }
    release(gDrugListBrand);
    release(gKeyFilter);
    // The claim-form entry belongs to the current user's class library.
    gCF4 = nullptr;
    if (m_user)
        releaseComponent(m_user); // the current user, and with it gCurrentUser
    release(gCodeSearch);
    release(gICDSearch);
    release(gRVS);
    release(gPatientComponent);
    release(gIssuedMeds);
    release(gChargeSlipList);
    if (clientProfile().tissueRequests)
        release(gTissueRequest);
    // Whatever else start-up created (a half-finished start-up).
    for (const QPointer<Component>& c : m_components)
        delete c.data();
    m_components.clear();

    Unload_AllForms();
    // The log-in ends on the server with the program (Exit Application and
    // closing the window alike), after the last window that might write in
    // its name. A server that cannot be told now is no question for the
    // user: the log-in lapses there with this connection.
    if (db().isOpen()) {
        try {
            const ShortTimeout quick(db(), 5);
            hospitaldb::logOut(db());
        } catch (const std::exception& e) {
            LogDroppedFailure("ending the log-in on the server", &e);
        }
    }
    // The connection goes with the program: closed, so that the database
    // file holds every row the session wrote.
    db().close();
    m_instanceLock.reset();
}
