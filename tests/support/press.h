#pragma once
// Driving a window as its user does: controls found by their objectName,
// boxes typed into key by key, buttons pressed with the mouse. A button
// whose signal is not connected, or a box that swallows the keys, then
// fails the test that drives it.
//
//     typeInto(dlg, "txtUserID", "NURSE01");
//     press(dlg, "cmdOK");
//
// A missing, hidden-by-parent or disabled control fails the running test
// (check QTest::currentTestFailed() where going on makes no sense).
#include <QString>

class QWidget;

namespace ui {

// The control `name` under `top` (top itself when it has that name);
// fails the test when there is none.
QWidget* control(QWidget* top, const QString& name);
template <class T>
T* control(QWidget* top, const QString& name)
{
    return qobject_cast<T*>(control(top, name));
}

// Clears the box and types `text` into it, key by key (line edits, text
// edits, editable combo boxes, spin and date boxes).
void typeInto(QWidget* top, const QString& name, const QString& text);
// Types `text` key by key into `box` (which has the focus) as from a
// keyboard: the Shift key goes down before a capital letter or a ":" and up
// after it.
void typeKeys(QWidget* box, const QString& text);
// Presses the button (or check box, radio button) with the left mouse button.
void press(QWidget* top, const QString& name);

} // namespace ui
