#pragma once
// The program's start-up and shut-down: what loading and unloading the main
// window do besides building the window (single instance, log-in, settings,
// sibling components, the first polls, and their release at the end).
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class Component;
class CurrentUserComponent;
class PatientSearchComponent;
class QLockFile;
class mdiORMenu;

// The sibling components every window reaches, as start-up makes them:
// each created by its name and published in its global, then configured
// and handed the program's connection (the chain of connections stops at
// the first component that refuses it), and the user's class library
// initialised. Whatever is created is appended to `created`, and the
// patient search is kept in `patientSearch` too. False when a component
// cannot be created: its message was shown and the program ends. The
// program's start-up calls it once the user has logged in, and so do the
// benchmarks, so that they run on the components the program runs on.
bool Start_SiblingComponents(CurrentUserComponent& user, QList<QPointer<Component>>& created,
                             QPointer<PatientSearchComponent>& patientSearch);

class ProgramStart {
public:
    explicit ProgramStart(mdiORMenu& window);
    ~ProgramStart();

    // The start-up steps; false when one of them stopped the program (the
    // main window is unloaded then).
    bool run();
    // The start-up timer's first tick: the splash window, the patient list,
    // the notice polls and the holiday greeting.
    void firstTick();
    // Releases what start-up created; the main window's unload.
    void shutDown();

private:
    bool acquireInstanceLock();
    void setServerPanel();
    void releaseComponent(Component* c);

    mdiORMenu& w;
    QList<QPointer<Component>> m_components; // in creation order
    QPointer<CurrentUserComponent> m_user;
    QPointer<PatientSearchComponent> m_patientSearch;
    std::unique_ptr<QLockFile> m_instanceLock;
};
