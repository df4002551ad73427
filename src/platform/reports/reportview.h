#pragma once
// The report viewer control: the pages of one report at a zoom, with a
// toolbar (print, export, group tree, zoom, page) and the group tree beside
// the pages. It paints only the pages in sight, so a long report shows its
// first page as soon as it is laid out.
//
// Print and export are the window's business: the buttons emit
// printRequested() and exportRequested().
#include "platform/reports/report.h"

#include <QWidget>

#include <exception>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QSplitter;
class QTimer;
class QToolButton;
class QTreeWidget;

namespace reports {

class PagesWidget;

class ReportView : public QWidget {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    // Runs the report's queries, lays out and shows its first page (errors
    // of the report reach the caller), and lays out the rest between the
    // user's events as its rows are read; the page count shows once it is
    // known. A failure on the way (rows that could not all be read) is told
    // once, and the report stays marked incomplete.
    void setReport(std::shared_ptr<Report> report);
    bool layoutComplete() const;
    std::shared_ptr<Report> report() const { return m_report; }

    // The group tree: available (its button shows) and displayed.
    void setGroupTree(bool available, bool displayed);
    bool groupTreeAvailable() const;
    bool groupTreeDisplayed() const;
    void setPrintButtonEnabled(bool on);
    void setExportButtonEnabled(bool on);
    // A window with an export button of its own hides the view's one.
    void setExportButtonVisible(bool on);
    bool printButtonEnabled() const;
    bool exportButtonEnabled() const;

    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    int pageCount() const; // lays the whole report out
    int currentPage() const; // 0-based, the page at the top of the view
    void showPage(int page);

    // One page as an image at the current zoom (tests, thumbnails).
    QImage renderPage(int page) const;

    // Wide enough to show a whole page at the current zoom, so that a
    // window sized to its content opens without hiding a page's right side.
    QSize sizeHint() const override;
    // Zooms out, to the largest zoom of the list that shows a whole page's
    // width in the view, when the page is wider than the view. The view
    // does this once when it is first shown: a window the screen keeps
    // narrower than a landscape page still shows every column.
    void fitPageWidth();

signals:
    void printRequested();
    void exportRequested();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The width the pages take in the view at a zoom: the page, the gaps
    // around it.
    int pagesWidth(int percent) const;
    void updatePageLabel();
    void layOutMore();
    // Stops the layout after a failure, and tells the user once.
    void layoutFailed(const std::exception& e);
    void fillGroupTree();
    QTimer* m_layout = nullptr;
    QString m_layoutError;
    std::shared_ptr<Report> m_report;
    int m_zoom = 100;
    bool m_fitted = false; // fitPageWidth() ran at the first showing
    QToolButton* m_print = nullptr;
    QToolButton* m_export = nullptr;
    QToolButton* m_tree = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QLabel* m_pageLabel = nullptr;
    QSplitter* m_split = nullptr;
    QTreeWidget* m_groups = nullptr;
    QScrollArea* m_scroll = nullptr;
    PagesWidget* m_pages = nullptr;
};

} // namespace reports
