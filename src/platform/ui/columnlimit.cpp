/*
 * Caps the length of a text box by attaching a validator that carries the limit, so an insertion
 * that is too long is refused as a whole instead of being cut. The column overloads look up the
 * column's width and only ever tighten what lengthLimit reports. A box that already has a
 * validator of another kind falls back to QLineEdit's own maximum length.
 */
#include "platform/ui/columnlimit.h"
#include "platform/db/columnwidths.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

namespace {

// QLineEdit's own default is its largest length.
constexpr int kNoLimit = 32767;

class LengthLimit : public QValidator {
public:
    LengthLimit(int limit, QObject* parent) : QValidator(parent), m_limit(limit) { }
    State validate(QString& text, int&) const override { return text.size() > m_limit ? Invalid : Acceptable; }
    int limit() const { return m_limit; }
    void setLimit(int limit) { m_limit = limit; }

private:
    int m_limit;
};

LengthLimit* limitOf(const QLineEdit* box)
{
    // The cast tells a LengthLimit from a foreign validator, which gives null just as no validator
    // does.
    return box ? dynamic_cast<LengthLimit*>(const_cast<QValidator*>(box->validator())) : nullptr;
}

} // namespace

void setLengthLimit(QLineEdit* box, int limit)
{
    if (!box)
        return;
    LengthLimit* v = limitOf(box);
    if (box->validator() && !v) {
        box->setMaxLength(limit > 0 ? limit : kNoLimit); // the box's own validator stays
        return;
    }
    // The box's own maximum must be wide open, or QLineEdit would cut a long paste before the
    // validator sees it.
    box->setMaxLength(kNoLimit);
    if (limit <= 0 || limit >= kNoLimit) {
        box->setValidator(nullptr);
        delete v;
        return;
    }
    if (!v) {
        v = new LengthLimit(limit, box);
        // Connected when the validator is created, not on each change of limit; the handler looks
        // up the current limit when it fires.
        QObject::connect(box, &QLineEdit::inputRejected, box, [box] {
            if (const LengthLimit* l = limitOf(box))
                QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())),
                                   QStringLiteral("This box takes at most %1 characters, so that was not taken.").arg(l->limit()), box);
        });
    }
    v->setLimit(limit);
    box->setValidator(v);
}

int lengthLimit(const QLineEdit* box)
{
    if (const LengthLimit* v = limitOf(box))
        return v->limit();
    return box ? box->maxLength() : 0;
}

void limitToColumn(QLineEdit* box, const QString& qualifiedTable, const QString& column)
{
    const int width = columnwidths::width(qualifiedTable, column);
    // An unlimited box reports 32767, so a narrower column applies; a box set to 10 on a column of
    // 30 keeps 10.
    if (box && width > 0 && width < lengthLimit(box))
        setLengthLimit(box, width);
}

void limitToColumn(QComboBox* box, const QString& qualifiedTable, const QString& column)
{
    if (box && box->lineEdit())
        limitToColumn(box->lineEdit(), qualifiedTable, column);
}
