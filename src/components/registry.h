#pragma once
// The hospital system's sibling components, created by their names
// (ProgIDs such as "Tullora.clsCodeSearch") from a registry of our own.
//
//     auto* search = Create_As<clsCodeSearch>("Tullora.clsCodeSearch");
//
// A name the registry does not hold cannot be created: Create_Component
// shows "Cannot create object <ProgID>. Register this DLL." and ends the
// program at once. Tests replace a name's factory with a double
// (components::replace) or remove it, and catch the program's end with
// components::setEndProgram.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Connection;
class clsCurrentuser;
class QWidget;
class clsPatientSearch;

// Base of every component object.
class Component : public QObject {
    Q_OBJECT
public:
    Component() = default;
    ~Component() override;

    void setProgID(const QString& progId) { m_progId = progId; }

private:
    QString m_progId;
};

// A component that works on the connection string it is given.
class ConnectedComponent : public Component {
    Q_OBJECT
public:
    // True when the component accepts the connection (it refuses an empty one).
    virtual bool InitConnection(const QString& connectionString);
    // The same under the name some components use.
    bool InitConnect(const QString& connectionString) { return InitConnection(connectionString); }
    bool isConnected() const { return !m_connectionString.isEmpty(); }

protected:
    QString m_connectionString;
};

// The current-user component as start-up sees it. The real one wraps
// clsCurrentuser and makes it gCurrentUser.
class CurrentUserComponent : public Component {
    Q_OBJECT
public:
    virtual void setPasswordDeptCode(const QString& code) = 0;
    virtual void sethwndParentForm(QWidget* parent) = 0;
    virtual void showmain() = 0;
    virtual bool Connected() = 0;
    virtual QString EmployeeCode() = 0;
    virtual QString EmployeeName() = 0;
    virtual QString Initial() = 0;
    virtual QString servername() = 0;
    // The class library: UseClasses = True, then initwithdb.
    virtual void initClassLibrary() = 0;
};

// The real current-user component: holds the program's one clsCurrentuser
// and publishes it as gCurrentUser while it lives. A caller that logs in
// another way overrides showmain and reaches the object through user().
class HalvoraCurrentUser : public CurrentUserComponent {
public:
    HalvoraCurrentUser();
    ~HalvoraCurrentUser() override;
    void setPasswordDeptCode(const QString& code) override;
    void sethwndParentForm(QWidget* parent) override;
    void showmain() override;
    bool Connected() override;
    QString EmployeeCode() override;
    QString EmployeeName() override;
    QString Initial() override;
    QString servername() override;
    void initClassLibrary() override;

protected:
    clsCurrentuser& user() { return *m_user; }

private:
    std::unique_ptr<clsCurrentuser> m_user;
};

// The patient-search component as start-up sees it. The real one wraps
// clsPatientSearch and makes it gPatientSearch.
class PatientSearchComponent : public Component {
    Q_OBJECT
public:
    virtual bool InitConnection(Connection& connection, QString& mtsServerName) = 0;
    // The component object the screens use (nullptr for a double).
    virtual clsPatientSearch* object() { return nullptr; }
};

namespace components {

using Factory = std::function<Component*()>;

// Registers (or replaces) the factory of a ProgID; names compare without
// regard to case. An empty factory removes the name.
void replace(const QString& progId, Factory factory);
// Forgets every replacement: the program's own table again.
void restore();
// Creates the component, nullptr when the name is unknown or its factory
// fails. Shows nothing.
Component* create(const QString& progId);
// Called with the ProgID of every creation that is attempted (tests watch
// the order of creation with it); an empty function stops watching.
void setCreationObserver(std::function<void(const QString& progId)> observer);

// What ends the program after the creation message. The default ends the
// process at once; tests install a handler that records the end, after which
// Create_Component returns nullptr and its caller stops.
void setEndProgram(std::function<void()> handler);
void endProgram();
// "Cannot create object " + ProgID + ". Register this DLL." (information
// icon, title "Notification"), the words of every creation that fails.
void creationMessage(const QString& progId);
// The creation message, then the end of the program; returns (nullptr)
// only when a test's handler lets it.
Component* creationFailed(const QString& progId);

} // namespace components

// Creates a component by its ProgID on this machine (the server name is
// accepted and not used). On failure: "Cannot create object " + ProgID +
// ". Register this DLL." (information icon, title "Notification"), then the
// program ends.
Component* Create_Component(const QString& progId, const QString& serverName = QString());

// Creates and checks the kind of object; an object of another kind counts as
// one that cannot be created.
template <class T>
T* Create_As(const QString& progId, const QString& serverName = QString())
{
    Component* c = components::create(progId);
    if (T* t = qobject_cast<T*>(c))
        return t;
    Q_UNUSED(serverName);
    delete c;
    components::creationFailed(progId);
    return nullptr;
}
