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
    bool createSiblingComponents();
    void configureComponents();
    void connectionChain();
    void releaseComponent(Component* c);

    mdiORMenu& w;
    QList<QPointer<Component>> m_components; // in creation order
    QPointer<CurrentUserComponent> m_user;
    QPointer<PatientSearchComponent> m_patientSearch;
    std::unique_ptr<QLockFile> m_instanceLock;
};
