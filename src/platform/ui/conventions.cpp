#include "platform/ui/conventions.h"

#include "platform/ui/datetyping.h"
#include "platform/ui/msgbox.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// Set on a box whose cursor the program's fill put at its start.
const char* const kParked = "_conventions_parked";
// The characters typed into a date or time box since it got the focus or
// since the last key that was not part of a typed value.
const char* const kTyped = "_conventions_typed";
// The value the box had when that typing began.
const char* const kTypedFrom = "_conventions_typed_from";
// The title of the box's refusals (setRefusalTitle).
const char* const kRefusalTitle = "_conventions_refusal_title";

// The line edit that is a spin box's or a list's own typing box.
bool isInnerBox(const QWidget* w)
{
    const QWidget* p = w->parentWidget();
    return qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p);
}

bool isEntryBox(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w))
        return !isInnerBox(w);
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w);
}

QString labelText(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    if (!label)
        return {};
    QString t = label->text();
    if (Qt::mightBeRichText(t)) {
        QTextDocument doc;
        doc.setHtml(t);
        t = doc.toPlainText();
    }
    // The mnemonic marker is not read out; "&&" is a real ampersand.
    t.replace(QLatin1String("&&"), QString(QChar(0x1)));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(0x1), QLatin1Char('&'));
    t = t.simplified();
    while (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    return t.trimmed();
}

// The layout that holds `item` (a widget's or a layout's item) as a direct
// item, searched from `in` down.
QLayout* holder(QLayout* in, QLayoutItem* item, int* index)
{
    if (!in)
        return nullptr;
    for (int i = 0; i < in->count(); ++i) {
        QLayoutItem* it = in->itemAt(i);
        if (it == item || (item->widget() && it->widget() == item->widget())
            || (item->layout() && it->layout() == item->layout())) {
            *index = i;
            return in;
        }
        if (QLayout* sub = it->layout())
            if (QLayout* found = holder(sub, item, index))
                return found;
    }
    return nullptr;
}

// The label before `item` in `layout`: left of it in a grid (or above it
// when nothing is left of it), the previous item in a box, the row's label
// in a form layout.
// A label that was given another box as its buddy names that box only.
QString labelTextFor(const QWidget* w, const QWidget* box)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    if (label && label->buddy() && label->buddy() != box)
        return {};
    return labelText(w);
}

QString labelBefore(QLayout* layout, int index, QLayoutItem* item, const QWidget* box)
{
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        QWidget* label = item->widget() ? form->labelForField(item->widget()) : form->labelForField(item->layout());
        return labelTextFor(label, box);
    }
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, col = 0, rowSpan = 0, colSpan = 0;
        grid->getItemPosition(index, &row, &col, &rowSpan, &colSpan);
        for (int c = col - 1; c >= 0; --c) {
            if (QLayoutItem* left = grid->itemAtPosition(row, c)) {
                if (left->widget())
                    return labelTextFor(left->widget(), box);
                break;
            }
        }
        if (row > 0)
            if (QLayoutItem* above = grid->itemAtPosition(row - 1, col)) {
                // A label with a box right of it is that box's caption, not
                // a heading over the column.
                QLayoutItem* right = grid->itemAtPosition(row - 1, col + 1);
                if (right && right != above && right->widget() && isEntryBox(right->widget()))
                    return {};
                return labelTextFor(above->widget(), box);
            }
        return {};
    }
    for (int i = index - 1; i >= 0; --i) {
        QLayoutItem* before = layout->itemAt(i);
        if (before->spacerItem())
            continue;
        return labelTextFor(before->widget(), box);
    }
    return {};
}

void parkAtStart(QLineEdit* box)
{
    // A masked box (a date typed digit by digit) keeps its own cursor.
    if (box->hasFocus() || box->text().isEmpty() || !box->inputMask().isEmpty())
        return;
    box->setCursorPosition(0);
    box->setProperty(kParked, true);
}

void unpark(QLineEdit* box)
{
    if (!box->property(kParked).toBool())
        return;
    box->setProperty(kParked, QVariant());
    if (box->cursorPosition() == 0 && !box->hasSelectedText())
        box->setCursorPosition(int(box->text().size()));
}

// A character that belongs to a typed date or time.
bool isDateCharacter(const QString& text)
{
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0).toLower();
    return c.isDigit() || QStringLiteral("/-.: apm").contains(c);
}

// A key that only changes what the next key means (the Shift held for ":"
// or a capital "P"): it is part of typing, not the end of it.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
        return true;
    default:
        return false;
    }
}

// What a date or time box is called in a refusal.
QString kindOf(const QDateTimeEdit* box)
{
    const QDateTimeEdit::Sections s = box->displayedSections();
    const bool date = s & QDateTimeEdit::DateSections_Mask;
    const bool time = s & QDateTimeEdit::TimeSections_Mask;
    return date && time ? QStringLiteral("date and time") : time ? QStringLiteral("time")
                                                                 : QStringLiteral("date");
}

// The value `typed` gives in `box`, read against the value the box had when
// the typing began; invalid when it is no value or one the box does not take.
QDateTime typedValue(const QDateTimeEdit* box, const QString& typed)
{
    const QDateTime before = box->property(kTypedFrom).toDateTime();
    const QDateTime value = typedDateTime(typed, box->displayFormat(), before.isValid() ? before : box->dateTime());
    if (!value.isValid() || value < box->minimumDateTime() || value > box->maximumDateTime())
        return {};
    return value;
}

// Why `typed` is refused in `box`, whose value was `before` the typing, in
// the words the user reads.
QString refusal(const QDateTimeEdit* box, const QString& typed, const QDateTime& before)
{
    const QString format = box->displayFormat();
    const QDateTime value = typedDateTime(typed, format, before);
    const QString shown = QStringLiteral("\"%1\"").arg(typed.trimmed());
    if (value.isValid() && value < box->minimumDateTime())
        return QStringLiteral("%1 is earlier than %2, the earliest %3 this box takes.")
            .arg(shown, box->minimumDateTime().toString(format), kindOf(box));
    if (value.isValid() && value > box->maximumDateTime())
        return QStringLiteral("%1 is later than %2, the latest %3 this box takes.")
            .arg(shown, box->maximumDateTime().toString(format), kindOf(box));
    return QStringLiteral("%1 is not a %2. Type it as %3.").arg(shown, kindOf(box), before.toString(format));
}

// Ends the value being typed into `box`. A value the box cannot take puts
// back the one it had before the typing and is refused in words; false then.
// `later`: the refusal waits for the event being handled to end (a box left
// by a click must not open a box in the middle of that click).
bool finishTyping(QDateTimeEdit* box, bool later)
{
    const QString typed = box->property(kTyped).toString();
    QDateTime before = box->property(kTypedFrom).toDateTime();
    if (!before.isValid())
        before = box->dateTime();
    const bool taken = typed.trimmed().isEmpty() || typedValue(box, typed).isValid();
    const QString why = taken ? QString() : refusal(box, typed, before);
    box->setProperty(kTyped, QVariant());
    box->setProperty(kTypedFrom, QVariant());
    if (taken)
        return true;
    box->setDateTime(before);
    const QString title = box->property(kRefusalTitle).toString();
    if (later) {
        QTimer::singleShot(0, box, [why, title] { MsgBox(why, vbExclamation, title); });
    } else {
        MsgBox(why, vbExclamation, title);
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
    return false;
}

bool dateKey(QDateTimeEdit* box, QKeyEvent* key)
{
    if (box->isReadOnly() || isModifierKey(key->key()))
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        finishTyping(box, false);
        return false;
    }
    QString typed = box->property(kTyped).toString();
    if (key->key() == Qt::Key_Backspace && !typed.isEmpty()) {
        typed.chop(1);
    } else if (isDateCharacter(key->text())) {
        if (!box->property(kTypedFrom).isValid())
            box->setProperty(kTypedFrom, box->dateTime());
        typed += key->text();
    } else {
        // Enter, Tab, an arrow...: the value typed so far is the box's
        // value, or it is refused and the key goes no further.
        return !finishTyping(box, false);
    }
    box->setProperty(kTyped, typed);
    // Shown as it is typed, while it is a value the box takes.
    const QDateTime value = typedValue(box, typed);
    if (value.isValid())
        box->setDateTime(value);
    return true;
}

// Enter on a push or tool button presses it, as Space does: no button is
// its dialog's default (form.h), so the key would otherwise do nothing.
bool buttonKey(QAbstractButton* button, QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button))
        return false;
    if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    if (!button->isEnabled() || !button->isVisible())
        return false;
    if (!key->isAutoRepeat())
        button->click();
    return true;
}

class Conventions : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            if (watched->isWidgetType())
                polish(static_cast<QWidget*>(watched));
            break;
        case QEvent::KeyPress:
            if (auto* date = qobject_cast<QDateTimeEdit*>(watched))
                return dateKey(date, static_cast<QKeyEvent*>(event));
            if (auto* button = qobject_cast<QAbstractButton*>(watched))
                return buttonKey(button, static_cast<QKeyEvent*>(event));
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                unpark(box); // typing goes after the text, as in a box never filled
            break;
        case QEvent::FocusIn:
            if (auto* date = qobject_cast<QDateTimeEdit*>(watched)) {
                date->setProperty(kTyped, QVariant());
                date->setProperty(kTypedFrom, QVariant());
            }
            if (auto* box = qobject_cast<QLineEdit*>(watched)) {
                const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
                if (why == Qt::MouseFocusReason || why == Qt::TabFocusReason || why == Qt::BacktabFocusReason)
                    box->setProperty(kParked, QVariant()); // the click or Tab places the cursor
                else
                    unpark(box);
            }
            break;
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress:
            if (auto* date = qobject_cast<QDateTimeEdit*>(watched))
                finishTyping(date, true);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void polish(QWidget* w)
    {
        if (!isEntryBox(w))
            return;
        if (w->accessibleName().isEmpty()) {
            const QString name = ownLabelText(w);
            if (!name.isEmpty())
                w->setAccessibleName(name);
        }
        auto* box = qobject_cast<QLineEdit*>(w);
        if (!box || box->property("_conventions_watched").toBool())
            return;
        box->setProperty("_conventions_watched", true);
        parkAtStart(box);
        QObject::connect(box, &QLineEdit::textChanged, box, [box] { parkAtStart(box); });
    }
};

} // namespace

QString ownLabelText(const QWidget* box)
{
    if (!box)
        return {};
    const QWidget* top = box->window();
    const auto labels = top->findChildren<QLabel*>();
    for (const QLabel* label : labels)
        if (label->buddy() == box)
            return labelText(label);
    QWidget* parent = box->parentWidget();
    if (!parent || !parent->layout())
        return {};
    // From the box's own item outwards: a box that leads a row of its own
    // (a box and its unit) is named by what stands before that row.
    QWidgetItem self(const_cast<QWidget*>(box));
    QLayoutItem* item = &self;
    int index = -1;
    QLayout* layout = holder(parent->layout(), item, &index);
    while (layout) {
        if (index > 0 || qobject_cast<QGridLayout*>(layout) || qobject_cast<QFormLayout*>(layout)) {
            QLayoutItem* own = layout->itemAt(index);
            return labelBefore(layout, index, own, box);
        }
        // The first item of a row: the row itself is what the label precedes.
        item = layout;
        layout = holder(parent->layout(), item, &index);
    }
    return {};
}

void setRefusalTitle(QWidget* box, const QString& title)
{
    if (box)
        box->setProperty(kRefusalTitle, title);
}

void installWidgetConventions()
{
    static QPointer<Conventions> installed;
    if (installed || !qApp)
        return;
    installed = new Conventions(qApp);
    qApp->installEventFilter(installed);
}
