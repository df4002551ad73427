#include "platform/ui/tabrows.h"

#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

namespace {

// One row of the strip: an ordinary tab bar with some of the tab widget's
// tabs, so that each tab is drawn, hovered, clicked and reported to
// assistive tools where it stands.
class RowBar : public QTabBar {
public:
    explicit RowBar(QWidget* parent) : QTabBar(parent)
    {
        setUsesScrollButtons(false);
        setElideMode(Qt::ElideNone);
        setExpanding(false);
        setDrawBase(false);
        setFocusPolicy(Qt::NoFocus);
    }

    // The tab widget's index of each of this row's tabs.
    QList<int> indexes;
    // Whether the tab widget's chosen tab is in this row (it is then this
    // bar's current tab).
    bool holdsChosen = false;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (holdsChosen) {
            QTabBar::paintEvent(e);
            return;
        }
        // The other rows show no chosen tab of their own.
        QStylePainter p(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab opt;
            initStyleOption(&opt, i);
            opt.state &= ~QStyle::State_Selected;
            opt.selectedPosition = QStyleOptionTab::NotAdjacent;
            p.drawControl(QStyle::CE_TabBarTab, opt);
        }
    }
    // The wheel turns the tab widget's tabs, as over any tab bar, not a
    // row's choice of its own.
    void wheelEvent(QWheelEvent* e) override { e->ignore(); }
};

// The tab widget's own bar: it keeps the tab widget's tabs (captions,
// hidden tabs, the chosen one) and shows them in rows of real tab bars,
// the row of the chosen tab last, next to its page.
class RowTabBar : public QTabBar {
public:
    RowTabBar(int perRow, QWidget* parent)
        : QTabBar(parent), m_perRow(qMax(1, perRow))
    {
        setUsesScrollButtons(false);
        setElideMode(Qt::ElideNone);
        setDrawBase(false);
        connect(this, &QTabBar::currentChanged, this, [this] { arrange(); });
    }

    QSize sizeHint() const override
    {
        // Lays out the tabs if a change waits for it, which makes the rows.
        QTabBar::sizeHint();
        QSize all(0, 0);
        for (const RowBar* row : m_rows) {
            const QSize s = row->sizeHint();
            all = QSize(qMax(all.width(), s.width()), all.height() + s.height());
        }
        return all;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Its own tabs take no room: the rows show them.
    QSize tabSizeHint(int) const override { return {0, 0}; }
    QSize minimumTabSizeHint(int) const override { return {0, 0}; }
    void paintEvent(QPaintEvent*) override { }

    void tabLayoutChange() override { rebuild(); }
    void resizeEvent(QResizeEvent* e) override
    {
        QTabBar::resizeEvent(e);
        arrange();
    }

    // A press that reaches the strip itself goes to the row under it.
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint at = e->position().toPoint();
        for (RowBar* row : std::as_const(m_rows)) {
            if (row->isHidden() || !row->geometry().contains(at))
                continue;
            const int t = row->tabAt(row->mapFromParent(at));
            if (e->button() == Qt::LeftButton && t >= 0 && isTabEnabled(row->indexes.at(t)))
                setCurrentIndex(row->indexes.at(t));
        }
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }

private:
    // The rows take the visible tabs in order, m_perRow to a row; they are
    // made again only when a caption, a hidden tab or a disabled one changed.
    void rebuild()
    {
        QList<QList<int>> rows;
        QStringList shape;
        int visible = 0;
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i))
                continue;
            if (visible++ % m_perRow == 0)
                rows.append(QList<int>());
            rows.last().append(i);
            shape << QStringLiteral("%1:%2:%3:%4").arg(i).arg(isTabEnabled(i)).arg(tabText(i), tabToolTip(i));
        }
        const QString signature = shape.join(QLatin1Char('\n'));
        if (signature == m_signature && m_rows.size() == rows.size()) {
            arrange();
            return;
        }
        m_signature = signature;
        while (m_rows.size() > rows.size())
            delete m_rows.takeLast();
        while (m_rows.size() < rows.size()) {
            auto* row = new RowBar(this);
            connect(row, &QTabBar::tabBarClicked, this, [this, row](int t) {
                if (t >= 0 && t < row->indexes.size() && isTabEnabled(row->indexes.at(t)))
                    setCurrentIndex(row->indexes.at(t));
                else
                    arrange();
            });
            // A row never keeps a choice of its own (a style that chooses
            // on release, say): the tab widget's choice is the one shown.
            connect(row, &QTabBar::currentChanged, this, [this] { arrange(); });
            m_rows.append(row);
        }
        for (int r = 0; r < rows.size(); ++r) {
            RowBar* row = m_rows.at(r);
            const QSignalBlocker quiet(row);
            while (row->count() > 0)
                row->removeTab(0);
            row->indexes = rows.at(r);
            for (int i : std::as_const(row->indexes)) {
                const int t = row->addTab(tabIcon(i), tabText(i));
                row->setTabToolTip(t, tabToolTip(i));
                row->setTabEnabled(t, isTabEnabled(i));
            }
            row->show();
        }
        updateGeometry();
        arrange();
    }

    // Places the rows, the one with the chosen tab last, and marks the
    // chosen tab in it.
    void arrange()
    {
        QList<RowBar*> order;
        RowBar* chosen = nullptr;
        for (RowBar* row : std::as_const(m_rows)) {
            const qsizetype at = row->indexes.indexOf(currentIndex());
            const QSignalBlocker quiet(row);
            row->holdsChosen = at >= 0;
            if (at >= 0) {
                row->setCurrentIndex(int(at));
                chosen = row;
            } else {
                order.append(row);
            }
            row->update();
        }
        if (chosen)
            order.append(chosen);
        int y = 0;
        for (RowBar* row : std::as_const(order)) {
            const QSize s = row->sizeHint();
            row->setGeometry(0, y, s.width(), s.height());
            y += s.height();
        }
    }

    int m_perRow;
    QList<RowBar*> m_rows;
    QString m_signature;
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
