#pragma once
// GridBand: a strip above or below a grid whose widgets each stand over a run
// of the grid's columns (a heading over the columns it names, a box under the
// counts it belongs to). The widgets follow the columns as they are resized,
// hidden or scrolled, so a heading never drifts over its neighbour's columns.
// A widget wider than its columns widens the last of them, so that a heading
// always shows whole.
#include <QPointer>
#include <QVector>
#include <QWidget>

class FlexGrid;

class GridBand : public QWidget {
    Q_OBJECT
public:
    GridBand(FlexGrid* grid, QWidget* parent);

    // Puts the widget (reparented to the band) over columns first..last.
    void addSpan(QWidget* widget, int first, int last);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void place();
    void widenForSpans();

    struct Span {
        QPointer<QWidget> widget;
        int first;
        int last;
    };
    QPointer<FlexGrid> m_grid;
    QVector<Span> m_spans;
    bool m_placing = false;
};
