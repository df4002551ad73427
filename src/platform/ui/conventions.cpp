#include "platform/ui/conventions.h"

#include "platform/ui/datetyping.h"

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
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Set on a box whose cursor the program's fill put at its start.
const char* const kParked = "_conventions_parked";
// The characters typed into a date or time box since it got the focus or
// since the last key that was not part of a typed value.
const char* const kTyped = "_conventions_typed";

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
QString labelBefore(QLayout* layout, int index, QLayoutItem* item)
{
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        QWidget* label = item->widget() ? form->labelForField(item->widget()) : form->labelForField(item->layout());
        return labelText(label);
    }
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, col = 0, rowSpan = 0, colSpan = 0;
        grid->getItemPosition(index, &row, &col, &rowSpan, &colSpan);
        for (int c = col - 1; c >= 0; --c) {
            if (QLayoutItem* left = grid->itemAtPosition(row, c)) {
                if (left->widget())
                    return labelText(left->widget());
                break;
            }
        }
        if (row > 0)
            if (QLayoutItem* above = grid->itemAtPosition(row - 1, col))
                return labelText(above->widget());
        return {};
    }
    for (int i = index - 1; i >= 0; --i) {
        QLayoutItem* before = layout->itemAt(i);
        if (before->spacerItem())
            continue;
        return labelText(before->widget());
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

bool dateKey(QDateTimeEdit* box, QKeyEvent* key)
{
    if (box->isReadOnly() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    QString typed = box->property(kTyped).toString();
    if (key->key() == Qt::Key_Backspace && !typed.isEmpty()) {
        typed.chop(1);
    } else if (isDateCharacter(key->text())) {
        typed += key->text();
    } else {
        box->setProperty(kTyped, QVariant());
        return false;
    }
    box->setProperty(kTyped, typed);
    const QDateTime value = typedDateTime(typed, box->displayFormat(), box->dateTime());
    if (value.isValid())
        box->setDateTime(value);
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
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                unpark(box); // typing goes after the text, as in a box never filled
            break;
        case QEvent::FocusIn:
            if (auto* date = qobject_cast<QDateTimeEdit*>(watched))
                date->setProperty(kTyped, QVariant());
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
                date->setProperty(kTyped, QVariant());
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
            return labelBefore(layout, index, own);
        }
        // The first item of a row: the row itself is what the label precedes.
        item = layout;
        layout = holder(parent->layout(), item, &index);
    }
    return {};
}

void installWidgetConventions()
{
    static QPointer<Conventions> installed;
    if (installed || !qApp)
        return;
    installed = new Conventions(qApp);
    qApp->installEventFilter(installed);
}
