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
    ChartGeometry geometry;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(area, silver);

    const QFont font(QStringLiteral("Arial"), 8);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const double textHeight = metrics.height();

    ChartView view = zoom ? *zoom : fullView(bars);
    const double step = axisStep(view.yTo - view.yFrom, 8);
    double widestLabel = 0;
    for (double v = std::ceil(view.yFrom / step) * step; v <= view.yTo + step * 1e-9; v += step)
        widestLabel =
            std::max(widestLabel, metrics.horizontalAdvance(QString::fromStdString(markText(v, settings_))));

    // The 3-D box is drawn magnified about its centre; the room left around it takes the growth.
    const double growth = (magnifyPercent - 100) / 100 / 2;
    const double top = area.top() + area.height() * marginPercent / 100;
    const double bottom = area.bottom() - area.height() * marginPercent / 100 - textHeight - 4;
    const double left = area.left() + widestLabel + 12 + area.width() * growth;
    const double right = area.right() - 12;
    const double unmagnifiedDepth = std::min(right - left, bottom - top) * depthPercent / 100 / 2;
    // Room above the plot for the tallest bar's mark, so it is never cut off by the chart's edge.
    const double markRoom = zoom ? 0 : markArrowLength + textHeight + 4;
    QRectF plot(QPointF(left, top + unmagnifiedDepth + markRoom), QPointF(right - unmagnifiedDepth, bottom));
    const QPointF plotCentre = plot.center();
    plot = QRectF(plotCentre - QPointF(plot.width(), plot.height()) * magnifyPercent / 200,
                  QSizeF(plot.width(), plot.height()) * magnifyPercent / 100);
    const double depth = std::round(unmagnifiedDepth * magnifyPercent / 100);
    geometry.depth = depth;
    geometry.plot = plot;
    geometry.view = view;

    auto toY = [&](double value) {
        return plot.bottom() - (value - view.yFrom) / (view.yTo - view.yFrom) * plot.height();
    };
    auto toX = [&](double position) {
        return plot.left() + (position - view.xFrom) / (view.xTo - view.xFrom) * plot.width();
    };

    // Walls: back (silver, no border), left, bottom.
    const QPointF back(depth, -depth);
    painter.setPen(Qt::NoPen);
    painter.setBrush(silver);
    painter.drawRect(plot.translated(back));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(style_.leftWall);
    painter.drawPolygon(
        quad(plot.topLeft(), plot.topLeft() + back, plot.bottomLeft() + back, plot.bottomLeft()));
    painter.setBrush(style_.bottomWall);
    painter.drawPolygon(
        quad(plot.bottomLeft(), plot.bottomLeft() + back, plot.bottomRight() + back, plot.bottomRight()));

    // Bars stand halfway between the front and the back wall; the value axis is drawn in that plane
    // too, across the left wall, so that a bar's top reads its value against the ticks. No grid.
    const QPointF middle(depth / 2, -depth / 2);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(plot.topLeft() + middle, plot.bottomLeft() + middle);
    for (double v = std::ceil(view.yFrom / step) * step; v <= view.yTo + step * 1e-9; v += step) {
        const double y = toY(v) + middle.y();
        painter.drawLine(QPointF(plot.left() - 4, y), QPointF(plot.left() + middle.x(), y));
        const QString label = QString::fromStdString(markText(std::abs(v) < step * 1e-9 ? 0 : v, settings_));
        painter.drawText(QRectF(area.left(), y - textHeight / 2, plot.left() - 6 - area.left(), textHeight),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }

    // Bars, clipped to the plot's 3-D box.
    const double slot = plot.width() / (view.xTo - view.xFrom);
    const double barWidth = slot * 0.7;
    const double lid = std::max(4.0, depth * 0.6); // the height of a cylinder's top and bottom ellipses
    QPainterPath box;
    box.addPolygon(
        QPolygonF({plot.bottomLeft(), plot.topLeft(), plot.topLeft() + back, plot.topRight() + back,
                   plot.bottomRight() + back, plot.bottomRight(), plot.bottomLeft()}));

    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double centre = toX(static_cast<double>(i)) + middle.x();
        const double base = toY(std::clamp(0.0, view.yFrom, view.yTo)) + middle.y();
        const double end = toY(std::clamp(bars[i].value, view.yFrom, view.yTo)) + middle.y();
        const QRectF body(QPointF(centre - barWidth / 2, std::min(base, end)),
                          QPointF(centre + barWidth / 2, std::max(base, end)));
        geometry.barRects.push_back(body);
        if (centre + barWidth / 2 < plot.left() || centre - barWidth / 2 > plot.right() + depth) {
            geometry.markRects.emplace_back();
            continue;
        }

        painter.save();
        painter.setClipPath(box);
        QLinearGradient shade(body.topLeft(), body.topRight());
        shade.setColorAt(0, style_.bar.darker(160));
        shade.setColorAt(0.4, style_.bar.lighter(130));
        shade.setColorAt(1, style_.bar.darker(180));
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(style_.bar.darker(140));
        painter.drawEllipse(QRectF(body.left(), body.bottom() - lid / 2, body.width(), lid));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRect(body);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(body.topLeft(), body.bottomLeft());
        painter.drawLine(body.topRight(), body.bottomRight());
        painter.setBrush(style_.bar);
        painter.drawEllipse(QRectF(body.left(), body.top() - lid / 2, body.width(), lid));
        painter.restore();

        // The mark, joined to the bar's top by its arrow line.
        const QString text = QString::fromStdString(markText(bars[i].value, settings_));
        const double markWidth = metrics.horizontalAdvance(text) + 6;
        const bool below = bars[i].value < 0;
        const double tip = below ? body.bottom() + lid / 2 : body.top() - lid / 2;
        const double arrowEnd = below ? tip + markArrowLength : tip - markArrowLength;
        const QRectF mark(centre - markWidth / 2, below ? arrowEnd : arrowEnd - textHeight - 2, markWidth,
                          textHeight + 2);
        geometry.markRects.push_back(mark);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(QPointF(centre, tip), QPointF(centre, arrowEnd));
        painter.setBrush(markBackground);
        painter.drawRect(mark);
        painter.drawText(mark, Qt::AlignCenter, text);
    }

    // Year labels under the bars, on the front bottom edge.
    painter.setPen(Qt::black);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double x = toX(static_cast<double>(i));
        if (x < plot.left() - 1 || x > plot.right() + 1)
            continue;
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
        painter.drawText(QRectF(x - slot / 2, plot.bottom() + 3, slot, textHeight),
                         Qt::AlignHCenter | Qt::AlignTop, bars[i].label);
    }
    painter.restore();
    return geometry;
}
