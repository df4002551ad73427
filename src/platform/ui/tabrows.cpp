#include "platform/ui/tabrows.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>

namespace {

class RowTabBar : public QTabBar {
public:
    RowTabBar(int perRow, QWidget* parent)
        : QTabBar(parent), m_perRow(qMax(1, perRow))
    {
        // The rows give every tab its whole width: nothing to scroll or cut.
        setUsesScrollButtons(false);
        setElideMode(Qt::ElideNone);
        setDrawBase(false);
        connect(this, &QTabBar::currentChanged, this, [this] { update(); });
    }

    QSize sizeHint() const override
    {
        QSize all(0, 0);
        for (const QRect& r : rects())
            all = all.expandedTo(QSize(r.right() + 1, r.bottom() + 1));
        return all;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        const QList<QRect> at = rects();
        // The chosen tab is drawn last: it overlaps its neighbours' edges.
        auto draw = [&](int i) {
            QStyleOptionTab opt;
            initStyleOption(&opt, i);
            opt.rect = at.at(i);
            opt.state &= ~QStyle::State_MouseOver;
            if (i == m_hover)
                opt.state |= QStyle::State_MouseOver;
            p.drawControl(QStyle::CE_TabBarTab, opt);
        };
        for (int i = 0; i < count(); ++i)
            if (isTabVisible(i) && i != currentIndex())
                draw(i);
        if (currentIndex() >= 0 && isTabVisible(currentIndex()))
            draw(currentIndex());
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        const int i = tabAtPoint(e->position().toPoint());
        if (e->button() == Qt::LeftButton && i >= 0 && isTabEnabled(i))
            setCurrentIndex(i);
        e->accept();
    }
    // The base class finds tabs where its single row would put them.
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const int i = tabAtPoint(e->position().toPoint());
        if (i != m_hover) {
            m_hover = i;
            update();
        }
        e->accept();
    }
    void leaveEvent(QEvent* e) override
    {
        m_hover = -1;
        update();
        QTabBar::leaveEvent(e);
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(e);
            const int i = tabAtPoint(help->pos());
            if (i >= 0 && !tabToolTip(i).isEmpty())
                QToolTip::showText(help->globalPos(), tabToolTip(i), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QTabBar::event(e);
    }
    void tabLayoutChange() override
    {
        updateGeometry();
        update();
    }

private:
    // Where each tab stands: visible tabs in rows of m_perRow, left to
    // right, every row as high as the highest tab. The row of the chosen
    // tab lies last, next to its page, as the tab joins the page below it.
    QList<QRect> rects() const
    {
        QList<QRect> out(count());
        int height = 0;
        for (int i = 0; i < count(); ++i)
            if (isTabVisible(i))
                height = qMax(height, tabSizeHint(i).height());
        QList<int> rowOf(count(), -1);
        int visible = 0;
        for (int i = 0; i < count(); ++i)
            if (isTabVisible(i))
                rowOf[i] = visible++ / m_perRow;
        const int rows = (visible + m_perRow - 1) / m_perRow;
        const int chosen = currentIndex() >= 0 && currentIndex() < count() ? rowOf.at(currentIndex()) : -1;
        QList<int> x(rows, 0);
        for (int i = 0; i < count(); ++i) {
            if (rowOf.at(i) < 0)
                continue;
            int line = rowOf.at(i);
            if (chosen >= 0)
                line = line == chosen ? rows - 1 : (line > chosen ? line - 1 : line);
            const int w = tabSizeHint(i).width();
            out[i] = QRect(x.at(line), line * height, w, height);
            x[line] += w;
        }
        return out;
    }

    int tabAtPoint(const QPoint& pos) const
    {
        const QList<QRect> at = rects();
        for (int i = 0; i < at.size(); ++i)
            if (isTabVisible(i) && at.at(i).contains(pos))
                return i;
        return -1;
    }

    int m_perRow;
    int m_hover = -1;
};

// QTabWidget lets only itself replace its tab bar.
class TabWidgetAccess : public QTabWidget {
public:
    static void replaceBar(QTabWidget* tabs, QTabBar* bar) { static_cast<TabWidgetAccess*>(tabs)->setTabBar(bar); }
};

} // namespace

void wrapTabs(QTabWidget* tabs, int perRow)
{
    if (!tabs || tabs->count() > 0)
        return;
    auto* bar = new RowTabBar(perRow, tabs);
    bar->setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
    TabWidgetAccess::replaceBar(tabs, bar);
}
