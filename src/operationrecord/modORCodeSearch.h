#pragma once
// The operation record's calls on the shared code search: doctors (kind 1)
// and other-revenue items of a section (kind 21), picked by the user or
// checked as typed codes. Each call asks the search in its own mode;
// OtherSectionID is the component's shared state, set by each call that
// searches a section and left so.
#include <QString>
#include <QStringList>

struct ORCodePick {
    QString code;
    QString lastName;
    QString firstName;
    QString description; // an other-revenue item's description

    // "LASTNAME, FIRSTNAME", each trimmed.
    QString doctorName() const { return lastName.trimmed() + QStringLiteral(", ") + firstName.trimmed(); }
};

// The user picks (a typed code is taken at once); setMode also leaves the
// shared SearchMode True, as the callers' rules say. True when a doctor was picked.
bool OR_PickDoctor(const QString& text, ORCodePick& pick, bool setMode = true);
// Sets OtherSectionID, and SearchMode True when setMode. True when an item was picked.
bool OR_PickItem(const QString& section, const QString& text, ORCodePick& pick, bool setMode);
// Without a window: whether the text is a doctor code / an item code of the
// section. The shared SearchMode is left as it was.
bool OR_IsDoctorCode(const QString& text);
bool OR_IsItemCode(const QString& section, const QString& text);
// Whether one of the surgeon boxes' texts is a doctor code: the filled ones
// are looked up in order, and the first known code ends the look-ups, so an
// unknown code beside it does not count.
bool OR_HasDoctorCode(const QStringList& texts);
// Puts the component back into its interactive mode.
void OR_SetSearchMode(bool interactive);
