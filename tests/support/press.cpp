/*
 * Finds a control by its objectName and sends it the key and mouse events a user would cause, so
 * the program's own handlers run before the call returns. typeInto() and press() both go through
 * control() and usable(), which report a missing or disabled control as a test failure. A failure
 * is recorded and the helper then returns without acting, so the test's later steps still run
 * unless the test checks for it.
 */
#include "support/press.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QtTest>

namespace ui {

// The window itself is compared first because findChild() looks only at descendants. Returns null
// after reporting a failure, so callers must check the result.
QWidget* control(QWidget* top, const QString& name)
{
    if (!top) {
        QTest::qFail(qPrintable(QStringLiteral("no window to find %1 in").arg(name)), __FILE__, __LINE__);
        return nullptr;
    }
    if (top->objectName() == name)
        return top;
    auto* w = top->findChild<QWidget*>(name);
    if (!w)
        QTest::qFail(qPrintable(QStringLiteral("%1 has no control %2").arg(top->objectName(), name)), __FILE__, __LINE__);
    return w;
}

namespace {

// A user can only reach an enabled control.
bool usable(QWidget* w, const QString& name)
{
    if (!w)
        return false;
    if (!w->isEnabled()) {
        QTest::qFail(qPrintable(QStringLiteral("%1 is disabled").arg(name)), __FILE__, __LINE__);
        return false;
    }
    return true;
}

} // namespace

void typeInto(QWidget* top, const QString& name, const QString& text)
{
    QWidget* w = control(top, name);
    if (!usable(w, name))
        return;
    // The keys go to `w` itself except for an editable combo box, whose inner line edit takes
    // them.
    QWidget* target = w;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->selectAll();
        QTest::keyClick(plain, Qt::Key_Delete);
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        rich->selectAll();
        QTest::keyClick(rich, Qt::Key_Delete);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (QLineEdit* edit = combo->lineEdit()) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            target = edit;
        }
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        // No Delete here: the first character typed replaces the selected value.
        spin->selectAll();
    }
    target->setFocus();
    typeKeys(target, text);
}

// Splits the text into runs that need Shift and runs that do not. "NURSE01" is typed as "NURSE"
// with Shift held, then "01" without it.
void typeKeys(QWidget* box, const QString& text)
{
    static const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
    for (qsizetype i = 0; i < text.size();) {
        const bool shift = text.at(i).isUpper() || shifted.contains(text.at(i));
        // The character at `i` belongs to the run already, so `n` starts at 1 and the outer loop
        // moves on each time.
        qsizetype n = 1;
        while (i + n < text.size() && (text.at(i + n).isUpper() || shifted.contains(text.at(i + n))) == shift)
            ++n;
        if (shift) {
            // The Shift key is pressed and released around the characters,
            // and they arrive with it held, as from a keyboard.
            QTest::keyPress(box, Qt::Key_Shift);
            QTest::keyClicks(box, text.mid(i, n), Qt::ShiftModifier);
            QTest::keyRelease(box, Qt::Key_Shift, Qt::ShiftModifier);
        } else {
            QTest::keyClicks(box, text.mid(i, n));
        }
        i += n;
    }
}

void press(QWidget* top, const QString& name)
{
    QWidget* w = control(top, name);
    if (!usable(w, name))
        return;
    if (!qobject_cast<QAbstractButton*>(w)) {
        QTest::qFail(qPrintable(QStringLiteral("%1 is not a button").arg(name)), __FILE__, __LINE__);
        return;
    }
    // A check box or radio button answers only on its box and caption, not
    // on the rest of the room a layout gives it.
    QPoint at = w->rect().center();
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(check);
        opt.text = check->text();
        at = check->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &opt, check).center();
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(radio);
        opt.text = radio->text();
        at = radio->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, radio).center();
    }
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace ui
