#include "platform/ui/fit.h"

#include "platform/ui/flexgrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollArea>
#include <QSizePolicy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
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

constexpr int kCaptionFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

} // namespace

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    // Narrower than its one-line caption and as high as its lines at the
    // width it gets, as a wrapping label.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::CheckBox);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize WrappingCheckBox::chrome() const
{
    // The style's size of the one-line check box, less its caption.
    const QSize line = QCheckBox::sizeHint();
    const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
    return {qMax(0, line.width() - caption.width()), qMax(0, line.height() - caption.height())};
}

QSize WrappingCheckBox::sizeHint() const
{
    // About fifty characters a line: a longer caption wraps rather than
    // widening its column across the window.
    const QSize line = QCheckBox::sizeHint();
    const int width = qMin(line.width(), chrome().width() + 50 * fontMetrics().averageCharWidth());
    return {width, heightForWidth(width)};
}

QSize WrappingCheckBox::minimumSizeHint() const
{
    // As narrow as its longest word, or fifteen characters; as low as one
    // line, as a wrapping label: its layout gives it the height of its lines
    // at the width it gets.
    const QFontMetrics fm = fontMetrics();
    int word = 0;
    for (const QString& w : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        word = qMax(word, fm.horizontalAdvance(w));
    const QSize line = QCheckBox::sizeHint();
    return {qMin(line.width(), chrome().width() + qMax(word, 15 * fm.averageCharWidth())), line.height()};
}

int WrappingCheckBox::heightForWidth(int width) const
{
    const int room = qMax(1, width - chrome().width());
    const QRect lines = fontMetrics().boundingRect(QRect(0, 0, room, 100000), kCaptionFlags, text());
    return qMax(QCheckBox::sizeHint().height(), lines.height() + chrome().height());
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void WrappingCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    const bool focused = opt.state & QStyle::State_HasFocus;
    opt.text.clear();
    opt.state &= ~QStyle::State_HasFocus;
    // The box by the first line, as a one-line check box draws it.
    const int line = qMin(height(), QCheckBox::sizeHint().height());
    opt.rect.setHeight(line);
    p.drawControl(QStyle::CE_CheckBox, opt);
    const int left = style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this).left();
    const int top = qMax(0, (line - fontMetrics().height()) / 2);
    const QRect room(left, top, qMax(1, width() - chrome().width()), height() - top);
    style()->drawItemText(&p, room, kCaptionFlags, palette(), isEnabled(), caption, QPalette::WindowText);
    if (focused) {
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(opt);
        frame.rect = fontMetrics().boundingRect(room, kCaptionFlags, caption).adjusted(-1, 0, 1, 0) & rect();
        p.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
    }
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
    // A grid filled just now fits its columns before the window is measured.
    for (FlexGrid* grid : window->findChildren<FlexGrid*>())
        grid->fitNow();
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
    QSize natural = window->sizeHint().expandedTo(window->minimumSizeHint()) + extra;
    // Wide enough for its title too, with the title bar's icon and buttons,
    // so that a short form under a long title ("Enter Report Date for
    // Income Report") does not show it cut. Title bars draw it bold.
    const QString title = window->windowTitle();
    if (!title.isEmpty()) {
        QFont bold = QApplication::font("QMdiSubWindowTitleBar");
        bold.setBold(true);
        const QFontMetrics titleFont(bold);
        const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        natural.setWidth(std::max(natural.width(), titleFont.horizontalAdvance(title) + 4 * bar + 16));
    }
    return natural;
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
