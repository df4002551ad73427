#pragma once
// The operation record's calls on the shared code search: doctors (kind 1)
// and other-revenue items of a section (kind 21), picked by the user or
// checked as typed codes. SearchMode and OtherSectionID are the
// component's shared state: the code checks leave the mode at "check the
// typed code", the doctor and procedure picks set it back to "list", and a
// pick that does not set it (the anesthesia type, the AROD button) runs in
// whichever mode the last caller left, so after a save refused past the
// code checks it only takes a typed code and opens no list.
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

// A typed code is taken at once; otherwise, in the "list" mode, the user
// picks from the list. setMode sets the shared SearchMode to "list" first;
// without it the search runs in the mode as left. True when a doctor was
// picked (or the typed code was one).
bool OR_PickDoctor(const QString& text, ORCodePick& pick, bool setMode = true);
// The same for an item of the section (OtherSectionID is set).
bool OR_PickItem(const QString& section, const QString& text, ORCodePick& pick, bool setMode);
// Without a window: whether the text is a doctor code / an item code of the
// section. Leaves the shared SearchMode at "check the typed code".
bool OR_IsDoctorCode(const QString& text);
bool OR_IsItemCode(const QString& section, const QString& text);
// Whether one of the surgeon boxes' texts is a doctor code: the filled ones
// are looked up in order, and the first known code ends the look-ups, so an
// unknown code beside it does not count.
bool OR_HasDoctorCode(const QStringList& texts);
// Sets the component's shared mode (True: list).
void OR_SetSearchMode(bool interactive);
