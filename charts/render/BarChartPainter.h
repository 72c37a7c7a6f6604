#pragma once

#include <QRectF>

#include <optional>
#include <vector>

#include "charts/render/ChartBar.h"
#include "charts/render/ChartStyle.h"
#include "data/RegionalSettings.h"

class QPainter;

// The part of the data a zoomed chart shows: bar positions (bar i stands at i) and values.
struct ChartView {
    double xFrom = 0;
    double xTo = 0;
    double yFrom = 0;
    double yTo = 0;
};

// Where things landed when a chart was painted, for the mouse and for tests.
struct ChartGeometry {
    QRectF plot;                  // the front plane of the plot area
    double depth = 0;             // offset of the back wall, up and to the right; bars and the value
                                  // axis stand half of it back
    ChartView view;               // what the axes span
    std::vector<QRectF> barRects; // the front face of each bar, in bar order
    std::vector<QRectF> markRects;
};

// Paints the year chart: a 3-D orthogonal bar chart with cylinder bars in the series colour, silver back
// wall and background, coloured left and bottom walls, a value axis without grid, year labels under the
// bars and a mark with each bar's value above it. `zoom` shows part of the data; nothing: all of it.
class BarChartPainter {
public:
    BarChartPainter(ChartStyle style, RegionalSettings settings) : style_(style), settings_(settings) {}

    ChartGeometry paint(QPainter& painter, const QRectF& area, const std::vector<ChartBar>& bars,
                        const std::optional<ChartView>& zoom = std::nullopt) const;

    // What the whole data needs on the axes.
    static ChartView fullView(const std::vector<ChartBar>& bars);

    static constexpr double depthPercent = 20;
    static constexpr double marginPercent = 3;
    static constexpr double markArrowLength = 20;
    static constexpr double magnifyPercent = 103;

private:
    ChartStyle style_;
    RegionalSettings settings_;
};
