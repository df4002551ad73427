/*
 * Creates the program's components from their text names and holds the global pointers to the
 * current user and the patient search. A request goes through components::create, which tells the
 * observer, looks for a replacement, then for a built-in factory, and stamps the new object with
 * its name. Create_Component adds the failure path: a message, then the end of the program. The
 * wrapper classes own the real objects and publish them in the globals for as long as they live.
 */
#include "components/registry.h"
#include "platform/ui/guard.h"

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
#include "components/clsSOA.h"
#include "components/clsSorvenna.h"
#if __has_include("components/clsPatientSearch.h")
#include "components/clsPatientSearch.h"
// Defined when the header exists, so that both the wrapper class and its table entry drop out
// together in a build without it.
#define QUILLMERE_HAVE_PATIENT_SEARCH 1
#endif
#include "platform/ui/msgbox.h"
#include "components/componentglobals.h"

#include <QHash>

#include <cstdlib>
#include <memory>

// Both globals are borrowed pointers: the wrappers own the objects, and the globals are null until
// a wrapper is created.
clsCurrentuser* gCurrentUser = nullptr;
clsPatientSearch* gPatientSearch = nullptr;

Component::~Component() = default;

bool ConnectedComponent::InitConnection(const QString& connectionString)
{
    // A refused empty string leaves an earlier connection string in place, so isConnected can
    // still be true after a false result.
    if (connectionString.isEmpty())
        return false;
    m_connectionString = connectionString;
    return true;
}

HalvoraCurrentUser::HalvoraCurrentUser() : m_user(std::make_unique<clsCurrentuser>())
{
    // The most recently constructed wrapper wins; an earlier one stays alive but is no longer the
    // one published.
    gCurrentUser = m_user.get();
}

HalvoraCurrentUser::~HalvoraCurrentUser()
{
    // Clears the global only while it still points at this wrapper's object. If a second wrapper
    // has been created since, destroying the first leaves the second one published. The destructor
    // body runs before m_user is destroyed, so the global does not outlive the object.
    if (gCurrentUser == m_user.get())
        gCurrentUser = nullptr;
}

void HalvoraCurrentUser::setPasswordDeptCode(const QString& code) { m_user->setPasswordDeptCode(code); }
void HalvoraCurrentUser::sethwndParentForm(QWidget* parent) { m_user->sethwndParentForm(parent); }
void HalvoraCurrentUser::showmain() { m_user->showmain(); }
bool HalvoraCurrentUser::Connected() { return m_user->Connected(); }
QString HalvoraCurrentUser::EmployeeCode() { return m_user->EmployeeCode(); }
QString HalvoraCurrentUser::EmployeeName() { return m_user->EmployeeName(); }
QString HalvoraCurrentUser::Initial() { return m_user->Initial(); }
QString HalvoraCurrentUser::servername() { return m_user->servername(); }

void HalvoraCurrentUser::initClassLibrary()
{
    // The flag is set before initwithdb runs, the order that the interface prescribes.
    m_user->HALVORACLASSES().UseClasses = true;
    m_user->HALVORACLASSES().initwithdb();
}

namespace {

#ifdef QUILLMERE_HAVE_PATIENT_SEARCH
class GrennetPatientSearch : public PatientSearchComponent {
public:
    GrennetPatientSearch() : m_search(std::make_unique<clsPatientSearch>()) { gPatientSearch = m_search.get(); }
    ~GrennetPatientSearch() override
    {
        // The same ownership test as for the current user: a newer search stays published when an
        // older one goes.
        if (gPatientSearch == m_search.get())
            gPatientSearch = nullptr;
    }
    bool InitConnection(Connection& connection, QString& mtsServerName) override
    {
        return m_search->InitConnection(connection, mtsServerName);
    }
    clsPatientSearch* object() override { return m_search.get(); }

private:
    std::unique_ptr<clsPatientSearch> m_search;
};
#endif

template <class T>
components::Factory make()
{
    // The cast compiles only for types derived from Component. The object is created without a
    // parent, so whoever calls the factory has to delete it.
    return [] { return static_cast<Component*>(new T); };
}

// The program's own table of components.
const QHash<QString, components::Factory>& builtIn()
{
    // Filled once, on the first lookup. Keys are stored in lower case, so lookups have to lower
    // the name as well, as factoryOf does.
    static const QHash<QString, components::Factory> table = [] {
        QHash<QString, components::Factory> t;
        auto add = [&t](const char* progId, components::Factory f) { t.insert(QString::fromLatin1(progId).toLower(), f); };
        add("Halvora_User.clsCurrentuser", make<HalvoraCurrentUser>());
#ifdef QUILLMERE_HAVE_PATIENT_SEARCH
        add("Grennet.clsPatientSearch", make<GrennetPatientSearch>());
#endif
        add("prjWendrick.clsListGeneric", make<clsListGeneric>());
        add("prjTamsel.clsListDrugs", make<clsListDrugs>());
        add("prjCorvath.clsDrug", make<clsDrug>());
        add("Braskin100.KeyPress", make<clsKeyPress>());
        add("Tullora.clsCodeSearch", make<clsCodeSearch>());
        add("ICD10.ICDCodeSearch", make<clsICDCodeSearch>());
        add("Pellagon.clsRequest", make<clsRequest>());
        add("Pellagon.clsResults", make<clsResults>());
        add("Pellagon.clsConfinementResults", make<clsConfinementResults>());
        add("Pellagon.clsConfinement", make<clsConfinement>());
        add("RVSHalvora.RVS", make<clsRVS>());
        add("prjlorrimen.clsChargeSlip", make<clsChargeSlip>());
        add("prjbastrow.clsIssuedMedicines", make<clsIssuedMedicines>());
        add("prjquennet.Patient", make<clsPatientHeader>());
        add("prjFaldane.clsOpenConnection", make<clsOpenConnection>());
        add("prjFaldane.clsSOA", make<clsSOA>());
        add("Sorvenna.clsSorvenna", make<clsSorvenna>());
        return t;
    }();
    return table;
}

// Replacements by tests: a factory, or an empty one for a removed name.
QHash<QString, components::Factory>& replacements()
{
    // A function-local static exists from its first use, so a replacement can be registered
    // without depending on the order in which global objects are initialised.
    static QHash<QString, components::Factory> table;
    return table;
}

std::function<void(const QString&)>& observer()
{
    static std::function<void(const QString&)> o;
    return o;
}

std::function<void()>& endHandler()
{
    static std::function<void()> handler;
    return handler;
}

components::Factory factoryOf(const QString& progId)
{
    const QString key = progId.toLower();
    const auto r = replacements().constFind(key);
    // A replacement is returned even when it is empty. That is how a removed name stays removed
    // instead of falling back to the built-in factory.
    if (r != replacements().constEnd())
        return *r;
    // An unknown name yields an empty factory, which create turns into nullptr.
    return builtIn().value(key);
}

} // namespace

namespace components {

void replace(const QString& progId, Factory factory)
{
    replacements().insert(progId.toLower(), std::move(factory));
}

void restore()
{
    replacements().clear();
}

void setCreationObserver(std::function<void(const QString&)> o)
{
    observer() = std::move(o);
}

Component* create(const QString& progId)
{
    // Called before the lookup, so attempts on unknown or removed names are observed too.
    if (observer())
        observer()(progId);
    const Factory factory = factoryOf(progId);
    if (!factory)
        return nullptr;
    Component* c = nullptr;
    try {
        // An exception from a constructor is logged and becomes nullptr, so callers see one kind
        // of failure.
        c = factory();
    } catch (...) {
        LogDroppedFailure("creating a component");
        return nullptr;
    }
    // A factory may itself return nullptr, which is passed on as a failed creation.
    if (c)
        c->setProgID(progId);
    return c;
}

void setEndProgram(std::function<void()> handler)
{
    endHandler() = std::move(handler);
}

void endProgram()
{
    if (endHandler()) {
        // An installed handler may return, and then the callers carry on with a null component.
        endHandler()();
        return;
    }
    // At once: no window event of a half-started program may run.
    std::_Exit(EXIT_FAILURE);
}

void creationMessage(const QString& progId)
{
    MsgBox(QStringLiteral("Cannot create object ") + progId + QStringLiteral(". Register this DLL."), vbInformation,
           QStringLiteral("Notification"));
}

Component* creationFailed(const QString& progId)
{
    creationMessage(progId);
    endProgram();
    // Reached only when an installed end handler returns.
    return nullptr;
}

} // namespace components

Component* Create_Component(const QString& progId, const QString& serverName)
{
    Q_UNUSED(serverName);
    if (Component* c = components::create(progId))
        return c;
    return components::creationFailed(progId);
}
