#include "platform/ui/fit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStylePainter>

namespace {

// The width of a text box whose text area is `text` wide.
int boxWidthFor(QLineEdit* box, int text)
{
    const QFontMetrics fm = box->fontMetrics();
    const QMargins m = box->textMargins();
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    // QLineEdit keeps two pixels either side of its text.
    const QSize size(text + m.left() + m.right() + 4, fm.height());
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, size, box).width();
}

// The part of a button its caption is drawn in.
QRect captionRect(const QPushButton* b, const QRect& rect)
{
    const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
        + b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    return rect.adjusted(margin, 2, -margin, -2);
}

} // namespace

void fitToChars(QLineEdit* box, int chars)
{
    if (!box)
        return;
    const QFontMetrics fm = box->fontMetrics();
    // The widest of digits and capitals: boxes hold either.
    const int perChar = qMax(fm.horizontalAdvance(QLatin1Char('0')), fm.horizontalAdvance(QLatin1Char('M')));
    box->setFixedWidth(boxWidthFor(box, perChar * qMax(chars, 1)));
}

void fitToText(QLineEdit* box, const QString& sample)
{
    if (box)
        box->setMinimumWidth(boxWidthFor(box, box->fontMetrics().horizontalAdvance(sample)));
}

int WrappingButton::heightForCaption(int width) const
{
    const QRect room = captionRect(this, QRect(0, 0, width, 1000));
    const QRect need = fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, text());
    return need.height() + 1000 - room.height();
}

void WrappingButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    style()->drawItemText(&p, captionRect(this, rect()), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                          palette(), isEnabled(), caption, QPalette::ButtonText);
}

namespace {

// A scroll area that asks for the whole of its page: a window laid out
// around it opens showing all of the page when the screen has room for it,
// and scrolls only when it does not.
class PageScrollArea : public QScrollArea {
public:
    QSize sizeHint() const override
    {
        const QWidget* page = widget();
        if (!page)
            return QScrollArea::sizeHint();
        const int f = 2 * frameWidth();
        return page->sizeHint().expandedTo(page->minimumSizeHint()) + QSize(f, f);
    }
};

} // namespace

QSize naturalSize(const QWidget* window)
{
    QSize extra(0, 0);
    const auto areas = window->findChildren<QScrollArea*>();
    for (const QScrollArea* area : areas) {
        const QWidget* page = area->widget();
        if (!page || !area->widgetResizable() || !area->isVisibleTo(window))
            continue;
        bool nested = false;
        for (const QWidget* p = area->parentWidget(); p && p != window && !nested; p = p->parentWidget())
            nested = qobject_cast<const QScrollArea*>(p) != nullptr;
        if (nested)
            continue;
        const int f = 2 * area->frameWidth();
        const QSize whole = page->sizeHint().expandedTo(page->minimumSizeHint()) + QSize(f, f);
        extra = extra.expandedTo(whole - area->sizeHint());
    }
    return window->sizeHint().expandedTo(window->minimumSizeHint()) + extra;
}

QScrollArea* scrolling(QWidget* page)
{
    auto* area = new PageScrollArea;
    area->setObjectName(page->objectName().isEmpty() ? QStringLiteral("scrollArea")
                                                     : page->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    return area;
}
