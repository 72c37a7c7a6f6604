#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "charts/render/BarChartPainter.h"
#include "charts/render/ChartImage.h"

namespace {

// Pixels close to the pure series colour (the shading keeps the middle of a cylinder near it).
int colourPixels(const QImage& image, const QRect& area, QColor colour) {
    int count = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 40 && std::abs(pixel.green() - colour.green()) < 40 &&
                std::abs(pixel.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

TEST(ChartImage, EveryBarInTheSeriesColourWithItsMark) {
    const std::vector<ChartBar> bars = {{QStringLiteral("2000"), 10},
                                        {QStringLiteral("2001"), 2400},
                                        {QStringLiteral("2002"), 0.5},
                                        {QStringLiteral("2003"), 1234.5}};
    const ChartStyle style = ChartStyle::expenses();
    QImage image(chartSize, QImage::Format_ARGB32);
    QPainter painter(&image);
    const ChartGeometry geometry =
        BarChartPainter(style, RegionalSettings::spanish()).paint(painter, QRectF(0, 0, 673, 377), bars);
    painter.end();
    ASSERT_EQ(geometry.barRects.size(), bars.size());
    // Taller values make taller bars, and each bar shows the series colour.
    EXPECT_GT(geometry.barRects[1].height(), geometry.barRects[3].height());
    EXPECT_GT(geometry.barRects[3].height(), geometry.barRects[0].height());
    for (const QRectF& bar : geometry.barRects)
        EXPECT_GT(colourPixels(image, bar.toAlignedRect().adjusted(-2, -8, 2, 8), style.bar), 10);
    // Each mark sits above its bar, the arrow's length above the cylinder's lid.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double gap = geometry.barRects[i].top() - geometry.markRects[i].bottom();
        EXPECT_GE(gap, 20);
        EXPECT_LE(gap, 20 + geometry.depth);
    }
}

// Centres of the runs of pixels in a column whose colour passes `matches`, top to bottom.
template <typename Match> std::vector<double> runCentres(const QImage& image, int x, Match matches) {
    std::vector<double> centres;
    int start = -1;
    for (int y = 0; y <= image.height(); ++y) {
        const bool inside = y < image.height() && matches(image.pixelColor(x, y));
        if (inside && start < 0)
            start = y;
        if (!inside && start >= 0) {
            centres.push_back((start + y - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

// The centre of a bar's top ellipse, read against the ticks of the value axis, gives the bar's value
// within 1 % of the scale; a bar of 0 sits on the 0 tick.
TEST(ChartImage, BarTopsReadTheirValuesAgainstTheAxis) {
    const std::vector<ChartBar> bars = {{QStringLiteral("2000"), 10472},
                                        {QStringLiteral("2001"), 0},
                                        {QStringLiteral("2002"), 5000},
                                        {QStringLiteral("2003"), 7777.5}};
    const ChartStyle style = ChartStyle::income();
    QImage image(chartSize, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const ChartGeometry geometry =
        BarChartPainter(style, RegionalSettings::spanish()).paint(painter, QRectF(0, 0, 673, 377), bars);
    painter.end();

    // This data gets ticks at 0, 2 000, ..., 10 000; they cross the column just left of the plot.
    const auto dark = [](QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; };
    const std::vector<double> ticks = runCentres(image, static_cast<int>(geometry.plot.left()) - 2, dark);
    ASSERT_EQ(ticks.size(), 6u);
    const double zeroY = ticks.back();
    const double pixelsPer2000 = (ticks.back() - ticks.front()) / 5;
    const double scale = 10472;

    const auto barColour = [&](QColor c) {
        return std::abs(c.red() - style.bar.red()) < 30 && std::abs(c.green() - style.bar.green()) < 30 &&
               std::abs(c.blue() - style.bar.blue()) < 30;
    };
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const std::vector<double> runs =
            runCentres(image, static_cast<int>(geometry.barRects[i].center().x()), barColour);
        ASSERT_FALSE(runs.empty()) << bars[i].label.toStdString();
        const double read = (zeroY - runs.front()) / pixelsPer2000 * 2000;
        EXPECT_NEAR(read, bars[i].value, scale / 100) << bars[i].label.toStdString();
    }
}

TEST(ChartImage, EmptyYearTableDrawsNoBar) {
    const ChartStyle style = ChartStyle::income();
    const QImage image = renderChartImage({}, style, RegionalSettings::spanish());
    EXPECT_EQ(image.size(), chartSize);
    EXPECT_EQ(colourPixels(image, image.rect(), style.bar), 0);
    // The walls are there all the same.
    EXPECT_GT(colourPixels(image, image.rect(), style.bottomWall), 100);
}

} // namespace
