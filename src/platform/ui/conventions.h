#pragma once
// What every box of every window does, whichever window built it: kept in
// one place, so that a window gets it without a line of its own.
//
//   - A single-line box filled by the program shows the beginning of its
//     text, not its tail ("EVELYN BUENAVENTURA", not "RA, EVELYN
//     BUENAVENTURA" cut at the left). A user who puts the cursor in the box
//     by any other way than a click or the Tab key finds it at the end.
//   - An entry box without an accessible name of its own is named after its
//     own label: the label whose buddy it is, else the label just before it
//     in its layout (left of it, or above it in a form layout), never the
//     title of the group it sits in.
//   - Date and time boxes take typed values ("12/13/2026", "0330P",
//     "2:30 PM", "15:30"; see datetyping.h), not only the arrow keys. The
//     Shift held for ":" or a capital letter is part of the typing. A value
//     the box cannot take (no such date, earlier than its earliest) is
//     refused in words when the user moves on, and the box keeps the value
//     it had.
//   - Enter on a push or tool button presses it, in every window; in a box
//     it presses no button (form.h).
//
// installWidgetConventions() is called when the first window loads; calling
// it again does nothing.
class QWidget;
class QString;

void installWidgetConventions();

// The label that names `box` (see above), or "" when it has none.
QString ownLabelText(const QWidget* box);

// The title of the message that refuses a value typed into the date or time
// box `box`; without one it bears the program's title. A window whose own
// refusals carry a title gives its date and time boxes the same.
void setRefusalTitle(QWidget* box, const QString& title);
