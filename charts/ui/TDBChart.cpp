/*
 * Draws the bars of the attached table and turns left-button drags into zooming. RefreshData
 * rebuilds bars_ from the table, and each paint stores in geometry_ the layout it used, which the
 * mouse release needs to turn pixels into chart coordinates. zoom_ is empty while everything is
 * shown, and dragStart_ holds a value only during a drag.
 */
#include "charts/ui/TDBChart.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TDBChart::TDBChart(ChartStyle style, QWidget* parent) : QWidget(parent), style_(style) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TDBChart::~TDBChart() {
    // Detaches from the table, which would otherwise go on notifying a destroyed observer.
    setTable(nullptr);
}

void TDBChart::setTable(TMemTable* table) {
    if (table_)
        table_->removeObserver(this);
    table_ = table;
    if (table_)
        table_->addObserver(this);
    RefreshData();
}

void TDBChart::RefreshData() {
    bars_ = table_ ? barsOfYearTable(*table_) : std::vector<ChartBar>{};
    // A zoom range was chosen on the old bars, so reloaded data is shown whole again.
    zoom_.reset();
    update();
}

void TDBChart::undoZoom() {
    zoom_.reset();
    update();
}

void TDBChart::tableChanged(TableEvent event) {
    // Opening, closing and every post or load come as Layout or Data; edits of the pending row and
    // cursor moves change no bar.
    if (event == TableEvent::Layout || event == TableEvent::Data)
        RefreshData();
}

void TDBChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    geometry_ = BarChartPainter(style_, settings_).paint(painter, QRectF(rect()), bars_, zoom_);
    if (dragStart_) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(*dragStart_, dragEnd_).normalized());
    }
}

void TDBChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragStart_ = event->position().toPoint();
        dragEnd_ = *dragStart_;
    }
}

void TDBChart::mouseMoveEvent(QMouseEvent* event) {
    if (dragStart_) {
        dragEnd_ = event->position().toPoint();
        update();
    }
}

void TDBChart::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragStart_ || event->button() != Qt::LeftButton)
        return;
    const QPoint start = *dragStart_;
    const QPoint end = event->position().toPoint();
    dragStart_.reset();
    if (end.x() < start.x() && end.y() < start.y()) {
        undoZoom();
        return;
    }
    // A drag under 3 pixels either way, or a plot with no area to divide by, leaves the zoom
    // alone; the repaint only wipes the dotted rectangle.
    if (end.x() - start.x() < 3 || end.y() - start.y() < 3 || geometry_.plot.isEmpty()) {
        update();
        return;
    }
    // From pixels of the plane the bars and the value axis stand in to positions and values of the view.
    const ChartView& view = geometry_.view;
    const QRectF plot = geometry_.plot.translated(geometry_.depth / 2, -geometry_.depth / 2);
    auto xAt = [&](int px) {
        return view.xFrom + (px - plot.left()) / plot.width() * (view.xTo - view.xFrom);
    };
    auto yAt = [&](int py) {
        return view.yFrom + (plot.bottom() - py) / plot.height() * (view.yTo - view.yFrom);
    };
    // Screen y grows downward, so the drag's end gives the lower value. With a view from 0 to 10
    // over a plane 400 wide starting at 50, pixel 150 becomes 0 + 100 / 400 * 10 = 2.5.
    zoom_ = ChartView{xAt(start.x()), xAt(end.x()), yAt(end.y()), yAt(start.y())};
    update();
}
