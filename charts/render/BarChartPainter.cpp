#include "charts/render/BarChartPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "charts/core/MarkText.h"

namespace {

const QColor silver(192, 192, 192);
const QColor markBackground(255, 255, 225);

// A round step for the value axis giving about `wanted` labels.
double axisStep(double span, int wanted) {
    if (span <= 0)
        return 1;
    const double raw = span / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (raw <= factor * power)
            return factor * power;
    return 10 * power;
}

QPolygonF quad(QPointF a, QPointF b, QPointF c, QPointF d) {
    return QPolygonF({a, b, c, d});
}

// The value axis' labelled values: the multiples of `step` within the view.
template <typename Visit> void forEachTick(const ChartView& view, double step, Visit visit) {
    for (double v = std::ceil(view.yFrom / step) * step; v <= view.yTo + step * 1e-9; v += step)
        visit(v);
}

// The plot's place in the chart and the mapping of the view onto it.
struct PlotFrame {
    QRectF plot;
    double depth = 0;
    ChartView view;

    double toY(double value) const {
        return plot.bottom() - (value - view.yFrom) / (view.yTo - view.yFrom) * plot.height();
    }
    double toX(double position) const {
        return plot.left() + (position - view.xFrom) / (view.xTo - view.xFrom) * plot.width();
    }
    // Offset of the back wall, and of the plane the bars and the value axis stand in (halfway back).
    QPointF back() const { return QPointF(depth, -depth); }
    QPointF middle() const { return QPointF(depth / 2, -depth / 2); }
};

// Places the plot in `area`, leaving room for the widest value label on the left, the year labels below
// and, unzoomed, the tallest bar's mark above.
PlotFrame placePlot(const QRectF& area, const ChartView& view, double widestLabel, double textHeight,
                    bool zoomed) {
    // The 3-D box is drawn magnified about its centre; the room left around it takes the growth.
    const double growth = (BarChartPainter::magnifyPercent - 100) / 100 / 2;
    const double top = area.top() + area.height() * BarChartPainter::marginPercent / 100;
    const double bottom =
        area.bottom() - area.height() * BarChartPainter::marginPercent / 100 - textHeight - 4;
    const double left = area.left() + widestLabel + 12 + area.width() * growth;
    const double right = area.right() - 12;
    const double unmagnifiedDepth =
        std::min(right - left, bottom - top) * BarChartPainter::depthPercent / 100 / 2;
    // Room above the plot for the tallest bar's mark, so it is never cut off by the chart's edge.
    const double markRoom = zoomed ? 0 : BarChartPainter::markArrowLength + textHeight + 4;
    QRectF plot(QPointF(left, top + unmagnifiedDepth + markRoom), QPointF(right - unmagnifiedDepth, bottom));
    const QPointF plotCentre = plot.center();
    plot = QRectF(plotCentre - QPointF(plot.width(), plot.height()) * BarChartPainter::magnifyPercent / 200,
                  QSizeF(plot.width(), plot.height()) * BarChartPainter::magnifyPercent / 100);
    return {plot, std::round(unmagnifiedDepth * BarChartPainter::magnifyPercent / 100), view};
}

// Walls: back (silver, no border), left, bottom.
void paintWalls(QPainter& painter, const PlotFrame& frame, const ChartStyle& style) {
    const QRectF& plot = frame.plot;
    const QPointF back = frame.back();
    painter.setPen(Qt::NoPen);
    painter.setBrush(silver);
    painter.drawRect(plot.translated(back));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(style.leftWall);
    painter.drawPolygon(
        quad(plot.topLeft(), plot.topLeft() + back, plot.bottomLeft() + back, plot.bottomLeft()));
    painter.setBrush(style.bottomWall);
    painter.drawPolygon(
        quad(plot.bottomLeft(), plot.bottomLeft() + back, plot.bottomRight() + back, plot.bottomRight()));
}

// The value axis stands in the bars' plane, across the left wall, so that a bar's top reads its value
// against the ticks. No grid.
void paintValueAxis(QPainter& painter, const QRectF& area, const PlotFrame& frame, double step,
                    double textHeight, const RegionalSettings& settings) {
    const QRectF& plot = frame.plot;
    const QPointF middle = frame.middle();
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(plot.topLeft() + middle, plot.bottomLeft() + middle);
    forEachTick(frame.view, step, [&](double v) {
        const double y = frame.toY(v) + middle.y();
        painter.drawLine(QPointF(plot.left() - 4, y), QPointF(plot.left() + middle.x(), y));
        const QString label = QString::fromStdString(markText(std::abs(v) < step * 1e-9 ? 0 : v, settings));
        painter.drawText(QRectF(area.left(), y - textHeight / 2, plot.left() - 6 - area.left(), textHeight),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    });
}

// A cylinder over `body`, its lids `lid` high, clipped to the plot's 3-D box.
void paintCylinder(QPainter& painter, const QRectF& body, double lid, const QPainterPath& box,
                   const QColor& colour) {
    painter.save();
    painter.setClipPath(box);
    QLinearGradient shade(body.topLeft(), body.topRight());
    shade.setColorAt(0, colour.darker(160));
    shade.setColorAt(0.4, colour.lighter(130));
    shade.setColorAt(1, colour.darker(180));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(colour.darker(140));
    painter.drawEllipse(QRectF(body.left(), body.bottom() - lid / 2, body.width(), lid));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawRect(body);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(body.topLeft(), body.bottomLeft());
    painter.drawLine(body.topRight(), body.bottomRight());
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(body.left(), body.top() - lid / 2, body.width(), lid));
    painter.restore();
}

// A bar's value in a box joined to the bar's end by its arrow line at `centre` (below the bar when it is
// negative); returns the box.
QRectF paintMark(QPainter& painter, const QString& text, const QRectF& body, double centre, double lid,
                 bool below, const QFontMetricsF& metrics) {
    const double markWidth = metrics.horizontalAdvance(text) + 6;
    const double textHeight = metrics.height();
    const double tip = below ? body.bottom() + lid / 2 : body.top() - lid / 2;
    const double arrowEnd =
        below ? tip + BarChartPainter::markArrowLength : tip - BarChartPainter::markArrowLength;
    const QRectF mark(centre - markWidth / 2, below ? arrowEnd : arrowEnd - textHeight - 2, markWidth,
                      textHeight + 2);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(centre, tip), QPointF(centre, arrowEnd));
    painter.setBrush(markBackground);
    painter.drawRect(mark);
    painter.drawText(mark, Qt::AlignCenter, text);
    return mark;
}

// Year labels under the bars, on the front bottom edge.
void paintYearLabels(QPainter& painter, const PlotFrame& frame, const std::vector<ChartBar>& bars,
                     double slot, double textHeight) {
    const QRectF& plot = frame.plot;
    painter.setPen(Qt::black);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double x = frame.toX(static_cast<double>(i));
        if (x < plot.left() - 1 || x > plot.right() + 1)
            continue;
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
        painter.drawText(QRectF(x - slot / 2, plot.bottom() + 3, slot, textHeight),
                         Qt::AlignHCenter | Qt::AlignTop, bars[i].label);
    }
}

} // namespace

ChartView BarChartPainter::fullView(const std::vector<ChartBar>& bars) {
    ChartView view;
    view.xFrom = -0.5;
    view.xTo = bars.empty() ? 0.5 : static_cast<double>(bars.size()) - 0.5;
    double low = 0;
    double high = 0;
    for (const ChartBar& bar : bars) {
        low = std::min(low, bar.value);
        high = std::max(high, bar.value);
    }
    if (high == low)
        high = low + 1;
    view.yFrom = low;
    view.yTo = high;
    return view;
}

ChartGeometry BarChartPainter::paint(QPainter& painter, const QRectF& area, const std::vector<ChartBar>& bars,
                                     const std::optional<ChartView>& zoom) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(area, silver);

    const QFont font(QStringLiteral("Arial"), 8);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const double textHeight = metrics.height();

    const ChartView view = zoom ? *zoom : fullView(bars);
    const double step = axisStep(view.yTo - view.yFrom, 8);
    double widestLabel = 0;
    forEachTick(view, step, [&](double v) {
        widestLabel =
            std::max(widestLabel, metrics.horizontalAdvance(QString::fromStdString(markText(v, settings_))));
    });
    const PlotFrame frame = placePlot(area, view, widestLabel, textHeight, zoom.has_value());
    const QRectF& plot = frame.plot;
    ChartGeometry geometry;
    geometry.depth = frame.depth;
    geometry.plot = plot;
    geometry.view = view;

    paintWalls(painter, frame, style_);
    paintValueAxis(painter, area, frame, step, textHeight, settings_);

    // Bars stand halfway between the front and the back wall, clipped to the plot's 3-D box.
    const QPointF back = frame.back();
    const QPointF middle = frame.middle();
    const double slot = plot.width() / (view.xTo - view.xFrom);
    const double barWidth = slot * 0.7;
    const double lid = std::max(4.0, frame.depth * 0.6); // the height of a cylinder's top and bottom ellipses
    QPainterPath box;
    box.addPolygon(
        QPolygonF({plot.bottomLeft(), plot.topLeft(), plot.topLeft() + back, plot.topRight() + back,
                   plot.bottomRight() + back, plot.bottomRight(), plot.bottomLeft()}));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double centre = frame.toX(static_cast<double>(i)) + middle.x();
        const double base = frame.toY(std::clamp(0.0, view.yFrom, view.yTo)) + middle.y();
        const double end = frame.toY(std::clamp(bars[i].value, view.yFrom, view.yTo)) + middle.y();
        const QRectF body(QPointF(centre - barWidth / 2, std::min(base, end)),
                          QPointF(centre + barWidth / 2, std::max(base, end)));
        geometry.barRects.push_back(body);
        if (centre + barWidth / 2 < plot.left() || centre - barWidth / 2 > plot.right() + frame.depth) {
            geometry.markRects.emplace_back();
            continue;
        }
        paintCylinder(painter, body, lid, box, style_.bar);
        const QString text = QString::fromStdString(markText(bars[i].value, settings_));
        geometry.markRects.push_back(paintMark(painter, text, body, centre, lid, bars[i].value < 0, metrics));
    }

    paintYearLabels(painter, frame, bars, slot, textHeight);
    painter.restore();
    return geometry;
}
