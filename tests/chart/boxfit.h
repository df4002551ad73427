#pragma once
// Whether a one-line box shows its whole text.
#include <QLineEdit>
#include <QMargins>
#include <QString>
#include <QStyle>
#include <QStyleOptionFrame>

// How much of a box's text it leaves unseen, in words; "" when it shows all.
inline QString unseenText(const QLineEdit* box)
{
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->rect();
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    const QMargins m = box->textMargins();
    // QLineEdit keeps two pixels either side of its text.
    const int room = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box).width() - m.left() - m.right() - 4;
    const int need = box->fontMetrics().horizontalAdvance(box->text());
    if (need <= room)
        return {};
    return QStringLiteral("%1 shows %2 of the %3 pixels of \"%4\"").arg(box->objectName()).arg(room).arg(need).arg(box->text());
}
