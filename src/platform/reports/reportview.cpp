/*
 * Shows a report as a scrolling column of pages, with a toolbar, a zoom box and a tree of group
 * headings. Setting a report lays out its first page at once; a timer then continues in short
 * slices, and jumping to a page lays out as far as that page needs. PagesWidget paints from a
 * plain pointer to the report that ReportView keeps alive, and must be told to relayout whenever
 * pages are added, since its fixed size is what the scroll area scrolls over. The current page is
 * not stored but worked out from the scroll position. The first layout failure is kept in
 * m_layoutError, which ends further layout by the timer and by page jumps.
 */
#include "platform/reports/reportview.h"
#include "platform/reports/document.h"
#include "platform/ui/guard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace reports {

namespace {
constexpr int kGapPx = 12; // between pages and around them
}

// The pages, one below the other, painted when in sight.
class PagesWidget : public QWidget {
public:
    // paintEvent fills the exposed area itself, so Qt need not clear it first.
    explicit PagesWidget(QWidget* parent) : QWidget(parent) { setAutoFillBackground(false); }

    // The pointer is borrowed: the caller must keep the report alive until it sets another one or
    // null.
    void setReport(Report* r, double scale)
    {
        m_report = r;
        m_scale = scale;
        relayout();
    }
    void setScale(double s)
    {
        m_scale = s;
        relayout();
    }
    QSizeF pageSize() const { return unscaledPageSize() * m_scale; }
    // In pixels at 96 to the inch, margins included. Without a report the result is Qt's invalid
    // size (-1 by -1), not zero.
    QSizeF unscaledPageSize() const
    {
        if (!m_report)
            return {};
        return m_report->partialDocument().layout.fullRectPixels(96).size();
    }
    // The step from page to page is cut to whole pixels in the same way here, in pageAt and in
    // relayout; the three must stay alike or pages drift from their computed places. With a page
    // 1056 high at scale 1 the step is 1068, so page 1 starts at 12 + 1068 = 1080.
    int pageTop(int page) const { return kGapPx + page * int(pageSize().height() + kGapPx); }
    // Half the gap above a page counts as part of it. With a step of 1068, y = 1074 gives (1074 -
    // 6) / 1068 = page 1, while 1073 still gives page 0. The result is held within the pages laid
    // out, and is 0 when there are none.
    int pageAt(int y) const
    {
        const int step = int(pageSize().height() + kGapPx);
        return step > 0 ? std::clamp((y - kGapPx / 2) / step, 0, std::max(0, pages() - 1)) : 0;
    }
    int pages() const { return m_report ? m_report->pagesLaidOut() : 0; }

    // Expects a painter already scaled, with its origin at the sheet's corner. It leaves the
    // origin moved to the printable area and the clip set, so a caller that paints on must save
    // and restore around it.
    void paintPage(QPainter& p, int page) const
    {
        const Document& d = m_report->partialDocument();
        const QRectF full = d.layout.fullRectPixels(96);
        const QRectF content = d.layout.paintRectPixels(96);
        p.fillRect(QRectF(QPointF(0, 0), full.size()), Qt::white);
        p.translate(content.topLeft() - full.topLeft());
        p.setClipRect(QRectF(0, 0, content.width(), content.height()));
        m_report->paintPage(p, page);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        p.fillRect(e->rect(), palette().color(QPalette::Dark));
        if (!m_report)
            return;
        const QSizeF ps = pageSize();
        const int x = std::max(kGapPx, int((width() - ps.width()) / 2));
        const int first = pageAt(e->rect().top());
        const int last = pageAt(e->rect().bottom());
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The second condition matters when no page is laid out: pageAt then gives 0 for both
        // ends, and page 0 does not exist.
        for (int i = first; i <= last && i < pages(); ++i) {
            p.save();
            p.translate(x, pageTop(i));
            p.setPen(Qt::NoPen);
            // The shadow is drawn before the painter is scaled, so its offset stays 3 pixels at
            // every zoom; ps already includes the scale.
            p.setBrush(QColor(0, 0, 0, 60));
            p.drawRect(QRectF(3, 3, ps.width(), ps.height()));
            p.scale(m_scale, m_scale);
            paintPage(p, i);
            p.restore();
        }
    }

public:
    // The size of the pages laid out so far.
    void relayout()
    {
        const QSizeF ps = pageSize();
        setFixedSize(int(ps.width()) + 2 * kGapPx, pages() * int(ps.height() + kGapPx) + kGapPx);
        update();
    }

    Report* m_report = nullptr;
    double m_scale = 1;
};

ReportView::ReportView(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    auto tool = [&](const char* name, const QString& text, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(text);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->addWidget(b);
        return b;
    };
    m_tree = tool("cmdGroupTree", tr("Group Tree"), QStyle::SP_FileDialogListView);
    m_tree->setCheckable(true);
    m_print = tool("cmdPrintReport", tr("Print"), QStyle::SP_DialogSaveButton);
    m_export = tool("cmdExportReport", tr("Export"), QStyle::SP_DriveFDIcon);
    auto* prev = tool("cmdPreviousPage", tr("Previous"), QStyle::SP_ArrowUp);
    auto* next = tool("cmdNextPage", tr("Next"), QStyle::SP_ArrowDown);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    bar->addWidget(m_pageLabel);
    bar->addStretch(1);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cboZoom"));
    for (int z : {25, 50, 75, 100, 125, 150, 200, 400})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z);
    m_zoomBox->setCurrentIndex(3);
    bar->addWidget(m_zoomBox);
    outer->addLayout(bar);

    m_split = new QSplitter(this);
    m_groups = new QTreeWidget(m_split);
    m_groups->setObjectName(QStringLiteral("treeGroups"));
    m_groups->setHeaderHidden(true);
    m_scroll = new QScrollArea(m_split);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pages = new PagesWidget(m_scroll);
    m_scroll->setWidget(m_pages);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({180, 600});
    outer->addWidget(m_split, 1);
    setGroupTree(false, false);

    connect(m_print, &QToolButton::clicked, this, &ReportView::printRequested);
    connect(m_export, &QToolButton::clicked, this, &ReportView::exportRequested);
    connect(m_tree, &QToolButton::toggled, m_groups, &QWidget::setVisible);
    connect(prev, &QToolButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(next, &QToolButton::clicked, this, [this] { showPage(currentPage() + 1); });
    // activated fires only for the user's own choice, so the setCurrentIndex call in setZoom does
    // not come back here.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) { setZoom(m_zoomBox->itemData(i).toInt()); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updatePageLabel(); });
    // The rest of a long report is laid out between the user's events.
    m_layout = new QTimer(this);
    m_layout->setInterval(0);
    connect(m_layout, &QTimer::timeout, this, &ReportView::layOutMore);
    connect(m_groups, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        showPage(item->data(0, Qt::UserRole).toInt());
    });
}

ReportView::~ReportView() = default;

// A null report empties the view. The new report's first page is laid out before m_report is
// replaced, so if that throws, the pages of the previous report stay in view.
void ReportView::setReport(std::shared_ptr<Report> report)
{
    m_layout->stop();
    m_layoutError.clear();
    if (report)
        report->layOutPages(1); // the first page now: errors reach the caller
    m_report = std::move(report);
    m_pages->setReport(m_report.get(), m_zoom / 100.0);
    m_groups->clear();
    if (m_report && !m_report->layoutComplete())
        m_layout->start();
    else
        fillGroupTree();
    updatePageLabel();
}

// One timer tick. The slice is kept to about 40 milliseconds so that clicks and scrolling are
// handled in between. The group tree is filled only when the layout has really ended, not when it
// stopped on an error.
void ReportView::layOutMore()
{
    if (!m_report) {
        m_layout->stop();
        return;
    }
    bool more = false;
    try {
        more = m_report->layOutMore(40);
    } catch (const std::exception& e) {
        layoutFailed(e);
    }
    if (!more || !m_layoutError.isEmpty()) {
        m_layout->stop();
        if (m_report->layoutComplete())
            fillGroupTree();
    }
    m_pages->relayout();
    updatePageLabel();
}

// Reached from the timer and from showPage, but only the first failure is told to the user. The
// text is stored before the label is updated, because the label chooses its wording by it.
void ReportView::layoutFailed(const std::exception& e)
{
    m_layout->stop();
    if (!m_layoutError.isEmpty())
        return;
    // The pages laid out stay in sight; printing or exporting tells the
    // error again, and prints nothing.
    m_layoutError = FailureDescription(&e);
    updatePageLabel();
    ReportFailure(tr("The report is incomplete: it could not be prepared beyond page %1.").arg(m_pages->pages())
                  + QStringLiteral("\r\n\r\n") + m_layoutError);
}

// Builds the tree from a flat list in reading order. parents[k] holds the latest item of level k,
// and resizing to the entry's level drops that level and the deeper ones. For levels 0, 1, 1, 0
// both middle entries go under the first, and the last starts a new root. An entry that skips a
// level finds a null parent and becomes a root too.
void ReportView::fillGroupTree()
{
    m_groups->clear();
    if (!m_report)
        return;
    QVector<QTreeWidgetItem*> parents;
    for (const Report::GroupEntry& e : m_report->groupTree()) {
        parents.resize(e.level);
        auto* item = e.level > 0 && parents.size() >= e.level && parents[e.level - 1]
            ? new QTreeWidgetItem(parents[e.level - 1])
            : new QTreeWidgetItem(m_groups);
        item->setText(0, e.text);
        item->setData(0, Qt::UserRole, e.page);
        parents.append(item);
    }
}

bool ReportView::layoutComplete() const { return !m_report || m_report->layoutComplete(); }

void ReportView::setGroupTree(bool available, bool displayed)
{
    m_tree->setVisible(available);
    m_tree->setChecked(available && displayed);
    // Set directly as well, because the button's toggled signal comes only when its checked state
    // changes.
    m_groups->setVisible(available && displayed);
}

// isHidden tells what was asked for, even while the window itself is not yet shown; isVisible
// would then be false.
bool ReportView::groupTreeAvailable() const { return !m_tree->isHidden(); }
bool ReportView::groupTreeDisplayed() const { return !m_groups->isHidden(); }
void ReportView::setPrintButtonEnabled(bool on) { m_print->setEnabled(on); }
void ReportView::setExportButtonEnabled(bool on) { m_export->setEnabled(on); }
void ReportView::setExportButtonVisible(bool on) { m_export->setVisible(on); }
bool ReportView::printButtonEnabled() const { return m_print->isEnabled(); }
bool ReportView::exportButtonEnabled() const { return m_export->isEnabled(); }

void ReportView::setZoom(int percent)
{
    // Read before the scale changes, since the same scroll position means another page at another
    // scale.
    const int page = currentPage();
    m_zoom = std::clamp(percent, 10, 800);
    // A zoom that is not in the list, such as 110, still applies, but the box keeps its previous
    // entry.
    const int i = m_zoomBox->findData(m_zoom);
    if (i >= 0)
        m_zoomBox->setCurrentIndex(i);
    m_pages->setScale(m_zoom / 100.0);
    showPage(page);
}

// Rounded up, so it is never less than the width relayout gives the widget. A page 816 wide at 75
// percent needs 612 + 24 = 636.
int ReportView::pagesWidth(int percent) const
{
    return int(std::ceil(m_pages->unscaledPageSize().width() * percent / 100.0)) + 2 * kGapPx;
}

QSize ReportView::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (!m_report)
        return hint;
    int width = pagesWidth(m_zoom) + 2 * m_scroll->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    if (!m_groups->isHidden())
        width += m_split->sizes().value(0) + m_split->handleWidth();
    hint.setWidth(std::max(hint.width(), width));
    return hint;
}

// Only ever acts when the page is too wide. It takes the largest listed zoom below the current one
// that fits: with room for 700 and a page 816 wide, 100 percent needs 840, so 75 is chosen. When
// none fits, the first entry, 25, is used.
void ReportView::fitPageWidth()
{
    if (!m_report)
        return;
    // The vertical scroll bar is counted in: a long report shows it, and
    // it must not then cover the page's right edge.
    const int room = m_scroll->width() - 2 * m_scroll->frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    if (room <= 0 || pagesWidth(m_zoom) <= room)
        return;
    int fitting = 0;
    for (int i = 0; i < m_zoomBox->count(); ++i) {
        const int z = m_zoomBox->itemData(i).toInt();
        if (z < m_zoom && pagesWidth(z) <= room)
            fitting = std::max(fitting, z);
    }
    setZoom(fitting > 0 ? fitting : m_zoomBox->itemData(0).toInt());
}

void ReportView::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Done on the first showing only, so a zoom the user picks later survives hiding and showing
    // again.
    if (!m_fitted) {
        m_fitted = true;
        fitPageWidth();
    }
}

int ReportView::pageCount() const { return m_report ? m_report->pageCount() : 0; }

int ReportView::currentPage() const
{
    return m_pages->pageAt(m_scroll->verticalScrollBar()->value());
}

// Pages count from 0, and any number may be passed: the Previous button sends -1 from the first
// page, and Next may go past the end. Both are brought back into range after the layout had its
// chance to add pages.
void ReportView::showPage(int page)
{
    if (m_report && m_layoutError.isEmpty()) {
        try {
            m_report->layOutPages(page + 1);
        } catch (const std::exception& e) {
            layoutFailed(e);
        }
        // Must come before the scroll bar is moved, since a scroll bar cuts a value to its present
        // range.
        m_pages->relayout();
    }
    page = std::clamp(page, 0, std::max(0, m_pages->pages() - 1));
    // Stops half a gap above the page, exactly where pageAt begins to count it, so currentPage
    // gives back the page asked for.
    m_scroll->verticalScrollBar()->setValue(m_pages->pageTop(page) - kGapPx / 2);
    updatePageLabel();
}

// Gives a null image for a page the report does not have. A layout error is not caught here and
// reaches the caller.
QImage ReportView::renderPage(int page) const
{
    if (!m_report || page < 0 || m_report->layOutPages(page + 1) <= page)
        return {};
    const QSizeF ps = m_pages->pageSize();
    QImage img(ps.toSize(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(m_zoom / 100.0, m_zoom / 100.0);
    m_pages->paintPage(p, page);
    return img;
}

void ReportView::updatePageLabel()
{
    const int n = m_pages->pages();
    // The total is unknown until the layout ends, so the label reads "Page 3 of ..." meanwhile.
    const QString of = layoutComplete() ? QString::number(n) : QStringLiteral("...");
    if (!n)
        m_pageLabel->clear();
    else if (!m_layoutError.isEmpty())
        m_pageLabel->setText(tr("Page %1 of an incomplete report").arg(currentPage() + 1));
    else
        m_pageLabel->setText(tr("Page %1 of %2").arg(currentPage() + 1).arg(of));
}

} // namespace reports
