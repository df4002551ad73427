#pragma once
// The main window's commands: one row per menu, menu item, toolbar button
// and entry of the toolbar's report drop-down. The window builds its menu
// bar and toolbar from these rows, applies their start-up rules and runs
// their handlers; a new command is one new row in commands.cpp.
#include <QString>

#include <functional>
#include <vector>

class mdiORMenu;
struct ClientProfile;

namespace mainwindow {

// Where a row goes: the menu bar, under a menu (the menu's name), on the
// toolbar, or under a toolbar button that carries a drop-down (the button's
// name).
inline const QString kMenuBar;
inline const QString kToolbar = QStringLiteral("Toolbar1");

enum CommandFlag : unsigned {
    Hidden = 1, // hidden until a rule shows it
    Disabled = 2, // disabled until something enables it
    Submenu = 4, // a drop-down: other rows name it as their parent
    Separator = 8, // a line between the items of a menu
    NeedsPatient = 16, // enabled once a patient list picks a patient; refuses while it has none
    NoAction = 32, // the design gives it no action: choosing it says the function is not available
};

struct Command {
    QString parent;
    // The design name: mnuX for the menus, the button's key on the toolbar.
    QString name;
    QString caption;
    unsigned flags = 0;
    // Start-up shows the row exactly when this answers true (client profile,
    // department switches); none: it keeps its design state.
    std::function<bool(const ClientProfile&)> shown;
    // The right the logged-in user needs, and the refusal shown without it.
    QString right;
    QString refusal;
    // What the command does; none (or a row marked NoAction): choosing it
    // opens the stand-in window that says the function is not available.
    std::function<void(mdiORMenu&)> run;
};

const std::vector<Command>& commands();
// The row of a name, nullptr when there is none.
const Command* command(const QString& name);

} // namespace mainwindow
