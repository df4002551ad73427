// A chart line of a report: the band's values as a line chart, painted with
// Qt Charts into the line's rectangle of the page, so that the viewer, the
// printer and a PDF get the same drawing.
#include "platform/reports/document.h"

#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QtCharts>

#include <algorithm>
#include <cmath>

namespace reports {

void drawChart(QPainter& p, const Line& l, const QRectF& r)
{
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    if (l.points.isEmpty()) {
        p.setFont(lineFont(l));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("No values to chart."));
        p.restore();
        return;
    }

    // The scene owns the chart and deletes it with itself.
    QGraphicsScene scene;
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    chart->setMargins(QMargins(4, 4, 4, 4));

    auto* series = new QLineSeries;
    series->setPen(QPen(QColor(0, 90, 170), 2.5));
    series->setPointsVisible(true);
    QStringList labels;
    double low = l.points.first().value, high = low;
    for (int i = 0; i < l.points.size(); ++i) {
        const ChartPoint& pt = l.points[i];
        series->append(i, pt.value);
        low = std::min(low, pt.value);
        high = std::max(high, pt.value);
        // A category axis takes each label once: a second result of the
        // same moment gets a number.
        QString label = pt.label;
        for (int n = 2; labels.contains(label); ++n)
            label = pt.label + QStringLiteral(" (%1)").arg(n);
        labels << label;
    }
    chart->addSeries(series);

    auto* x = new QBarCategoryAxis;
    x->append(labels);
    QFont small = lineFont(Line());
    small.setPixelSize(10);
    x->setLabelsFont(small);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);

    auto* y = new QValueAxis;
    const double pad = high > low ? (high - low) * 0.1 : std::max(1.0, std::abs(high) * 0.1);
    y->setRange(low - pad, high + pad);
    y->setLabelsFont(small);
    y->applyNiceNumbers();
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);

    const QRectF area(0, 0, r.width() - 2, r.height() - 2);
    scene.addItem(chart);
    chart->setGeometry(area);
    // Painted at once, without an event loop turn: the chart lays out its
    // axes and plot area now.
    if (QGraphicsLayout* layout = chart->layout())
        layout->activate();
    scene.setSceneRect(area);
    p.setRenderHint(QPainter::Antialiasing, true);
    scene.render(&p, r.adjusted(1, 1, -1, -1), area);
    p.restore();
}

} // namespace reports
