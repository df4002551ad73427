#pragma once
// Windows ("forms") and their program-wide registry.
//
// Each window class has one instance for the whole program, created on its
// first reference (Forms::get<T>() or form<T>()). The instance (a QObject)
// lives until the program ends and keeps its own member values; its window
// and controls exist only while it is loaded. Unload() closes the window and
// deletes the controls; the next Load() builds them again in their design
// state.
//
// A window class:
//
//     class frmSearch : public Form {
//     public:
//         Ctl<QLineEdit> txtKey{this};        // null while unloaded
//         Ctl<FlexGrid> mshflexEntry{this};
//         QString SelectedCode;               // lasts until the program ends
//     protected:
//         QWidget* createWindow() override { return new QDialog; } // shown modally
//         void buildControls(QWidget* w) override {
//             w->setWindowTitle("Search");
//             txtKey = addControl<QLineEdit>(w, "txtKey");
//             mshflexEntry = addControl<FlexGrid>(w, "mshflexEntry");
//             ... layout, connect(...) the handlers ...
//         }
//         void Form_Load() override { ... }
//     };
//
//     form<frmSearch>().Show(vbModal);
//     QString code = form<frmSearch>().SelectedCode;
//     form<frmSearch>().Unload();
//
// The window is deleted with deleteLater(), so a handler of the window may
// unload it ("Unload Me" from a button or key handler) safely; Ctl<> members
// read null at once, plain QPointer members once the deletion has happened.
//
// Keys no control of the window takes never throw a filled window away or
// act for the user behind his back: Escape presses the window's Cancel
// button where its design gives it one (markCancelButton) and does nothing
// otherwise; Enter in a box presses no button (a button that has the focus
// still takes Enter, see conventions.h). The title bar's close runs the
// window's own unload, Form_QueryUnload and Form_Unload, like Unload().

#include "platform/ui/msgbox.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <type_traits>
#include <typeindex>
#include <typeinfo>

class QAbstractButton;
class QKeyEvent;
class QMdiArea;
class QMdiSubWindow;
class Form;

namespace detail {
// Something a Form nulls when it unloads (see Ctl).
class ControlSlot {
public:
    virtual void reset() = 0;

protected:
    ~ControlSlot() = default;
};
} // namespace detail

// A pointer to one control of a form: a QPointer that its form also sets
// to null the moment it unloads. Declare it as a member with the form as
// argument: Ctl<QLineEdit> txtPno{this};
template <class T>
class Ctl : public QPointer<T>, private detail::ControlSlot {
public:
    explicit Ctl(Form* owner);
    Ctl(const Ctl&) = delete;
    Ctl& operator=(const Ctl&) = delete;
    Ctl& operator=(T* p)
    {
        QPointer<T>::operator=(p);
        return *this;
    }

private:
    void reset() override { QPointer<T>::clear(); }
};

class Form : public QObject {
    Q_OBJECT
public:
    Form();
    ~Form() override;

    // The window; nullptr while unloaded.
    QWidget* window() const { return m_window; }
    bool isLoaded() const { return m_window != nullptr; }

    // Creates the window and its controls and runs Form_Load. Does nothing
    // when already loaded.
    void Load();
    // Loads first. vbModal shows the window through ShowModal (the window
    // must be a QDialog) and returns when it is hidden or unloaded;
    // vbModeless shows it and returns at once, inside the MDI area when the
    // form is an MDI child and an area is registered.
    void Show(int modal = vbModeless);
    // Hides the window; the form stays loaded. Ends a modal Show.
    void Hide();
    // Asks Form_QueryUnload and Form_Unload; when neither cancels, closes
    // and deletes the window and its controls. True when the form is
    // unloaded afterwards (also when it was not loaded).
    bool Unload();

    // The window title. Setting it loads the form, as it would any control.
    QString Caption() const;
    void setCaption(const QString& caption);

protected:
    // The top-level widget: a plain QWidget by default; return a QDialog for
    // a window that is shown modally.
    virtual QWidget* createWindow();
    // Creates the controls in their design state, sets their objectName to
    // their design names and keeps pointers to them in members.
    virtual void buildControls(QWidget* window);
    // After the controls exist.
    virtual void Form_Load() { }
    // Each time the window becomes the active window.
    virtual void Form_Activate() { }
    // When the window is resized.
    virtual void Form_Resize() { }
    // Before unloading; setting cancel keeps the form loaded.
    // closedByUser() tells whether the title-bar button started it.
    virtual void Form_QueryUnload(bool& cancel) { Q_UNUSED(cancel); }
    // Last chance to cancel; the controls still exist here.
    virtual void Form_Unload(bool& cancel) { Q_UNUSED(cancel); }
    // Escape that no control of the window took (an open list or picker
    // closes on its own Escape first). Presses the window's Cancel button
    // when it shows one that can be pressed, else does nothing. A window
    // whose design gives Escape another action overrides it.
    virtual void escapePressed();
    // True for a window that lives inside the main window's MDI area.
    virtual bool isMdiChild() const { return false; }
    // True for an inner window that takes the whole work area when it opens
    // (a list the user works from), whatever its layout's size hint.
    virtual bool fillsWorkArea() const { return false; }

    // During Form_QueryUnload / Form_Unload: true when the user closed the
    // window with its title-bar button, false when the program unloads it.
    bool closedByUser() const { return m_closedByUser; }

    // Creates a control of type T under `parent` with objectName `name`.
    template <class T>
    static T* addControl(QWidget* parent, const char* name)
    {
        T* control = new T(parent);
        control->setObjectName(QString::fromLatin1(name));
        return control;
    }

    // Makes `button` the window's Cancel button, the one Escape presses.
    static void markCancelButton(QAbstractButton* button);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class T>
    friend class Ctl;
    friend class Forms;
    bool unload(bool fromUser);
    void destroyWindow();
    // Grows an open window whose content has come to need more room (a grid
    // filled after it opened), as far as its room goes.
    void growToContent();
    // Escape and Enter that reached the window itself; true when taken.
    bool windowKey(QKeyEvent* key);

    QPointer<QWidget> m_window;
    QPointer<QMdiSubWindow> m_subWindow;
    QList<detail::ControlSlot*> m_controls;
    bool m_unloading = false;
    bool m_closedByUser = false;
    bool m_growPending = false;
};

template <class T>
Ctl<T>::Ctl(Form* owner)
{
    owner->m_controls.append(this);
}

namespace detail {
// Notes a window class the program refers to, so that it can be listed
// before its first reference (see Forms::types).
bool noteFormType(std::type_index type, const char* mangledName, Form& (*instance)());
template <class T>
struct FormType {
    static Form& instance();
    static inline const bool noted = noteFormType(std::type_index(typeid(T)), typeid(T).name(), &instance);
};
} // namespace detail

// The registry of the one instance per window class.
class Forms {
public:
    // The instance of T, created on first reference.
    template <class T>
    static T& get()
    {
        static_assert(std::is_base_of_v<Form, T>, "Forms::get<T>: T must derive from Form");
        (void)detail::FormType<T>::noted;
        Form* f = find(std::type_index(typeid(T)));
        if (!f) {
            f = new T;
            add(std::type_index(typeid(T)), f, typeid(T).name());
        }
        return static_cast<T&>(*f);
    }
    // Unloads every loaded form, the last created first. False when one of
    // them cancelled (the others are unloaded anyway).
    static bool unloadAll();
    // Deletes every instance and its window at once, without asking (tests
    // use it to start clean). The next reference creates a new instance.
    static void destroyAll();
    // The loaded forms, in the order they were created.
    static QList<Form*> loaded();

    // Every window class the program refers to through get<T>() anywhere in
    // its code, known from start-up on (before any instance exists): its
    // class name and the accessor of its instance. Sorted by name.
    struct Type {
        QString name;
        Form& (*instance)();
    };
    static QList<Type> types();

    // The main window's MDI area, where MDI-child forms are shown.
    static void setMdiArea(QMdiArea* area);
    static QMdiArea* mdiArea();

private:
    friend class Form;
    static Form* find(std::type_index type);
    static void add(std::type_index type, Form* form, const char* mangledName);
    static void remove(Form* form);
};

template <class T>
Form& detail::FormType<T>::instance()
{
    return Forms::get<T>();
}

// Shrinks a window that its design made larger than the room it opens in
// (a small screen, the main window's work area) and moves it inside, so
// that its layout fits it to the room and no control lies out of reach.
// The room holds the window's frame as well: before the first show, a
// title bar and a thin border are assumed.
void fitInto(QWidget* w, const QRect& room);

// Shorthand for Forms::get<T>().
template <class T>
T& form()
{
    return Forms::get<T>();
}
