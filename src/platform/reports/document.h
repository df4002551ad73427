#pragma once
// A laid-out report (internal to the engine): evaluated lines, their heights
// and where each page starts. Coordinates are in 1/96 inch ("px").
#include "platform/reports/report.h"
#include "platform/reports/template.h"

#include <QFont>
#include <QPageLayout>
#include <QString>
#include <QVariant>
#include <QVector>

namespace reports {

struct Cell {
    QString text;
    double x = 0, w = 1; // fractions of the content width
    Align align = Align::Left;
    QVariant raw; // the field's own value when the cell is one field
    QString format;
};

// One point of a chart line: its label on the horizontal axis and its value.
struct ChartPoint {
    QString label;
    double value = 0;
};

struct Line {
    QVector<Cell> cells;
    bool bold = false, italic = false, underline = false;
    int size = 0;
    bool rule = false;
    bool pageBreak = false;
    bool heading = false; // the column headings
    bool tabular = false; // cells are the template's columns, in order
    bool pageTokens = false;
    bool chart = false; // a line chart of the band's rows; its one cell lists the points
    QVector<ChartPoint> points;
};

// Page numbers inside page headers and footers, filled in per page.
inline const QString kPageToken = QStringLiteral("\x01P\x01");
inline const QString kPagesToken = QStringLiteral("\x01N\x01");

struct Document {
    QString title;
    QPageLayout layout;
    double width = 0, height = 0; // content area
    QVector<Line> header, footer, body;
    Line headings;
    bool hasHeadings = false;
    QVector<double> heights; // of body lines
    double headerH = 0, footerH = 0, headingsH = 0;
    QVector<int> pageStart; // first body line of each page
    QVector<Report::GroupEntry> tree;
    QVector<int> treeLine; // body line of each tree entry
    int columnCount = 0;
    QVector<double> columnWeights;
    bool complete = false; // every line laid out and placed

    int pages() const { return int(pageStart.size()); }
    int pageEnd(int page) const { return page + 1 < pageStart.size() ? pageStart[page + 1] : int(body.size()); }
};

// Fonts of the layout: pixel sizes, so that text measured once has the
// same size on the screen, in a PDF and on a printer.
QFont lineFont(const Line& l);
double measureLine(const Line& l, double width);
void drawLine(QPainter& p, const Line& l, double y, double width, double height, int page, int pages);
QString lineText(const Line& l, int page, int pages);
// Paints a chart line into its rectangle (chart.cpp).
void drawChart(QPainter& p, const Line& l, const QRectF& r);
QString withPage(QString text, int page, int pages);

} // namespace reports
