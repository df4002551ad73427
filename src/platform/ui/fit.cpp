#include "platform/ui/fit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>

void fitToChars(QLineEdit* box, int chars)
{
    if (!box)
        return;
    const QFontMetrics fm = box->fontMetrics();
    // The widest of digits and capitals: boxes hold either.
    const int perChar = qMax(fm.horizontalAdvance(QLatin1Char('0')), fm.horizontalAdvance(QLatin1Char('M')));
    const QMargins m = box->textMargins();
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    const QSize text(perChar * qMax(chars, 1) + m.left() + m.right() + 4, fm.height());
    box->setFixedWidth(box->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, text, box).width());
}

QScrollArea* scrolling(QWidget* page)
{
    auto* area = new QScrollArea;
    area->setObjectName(page->objectName().isEmpty() ? QStringLiteral("scrollArea")
                                                      : page->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    return area;
}
