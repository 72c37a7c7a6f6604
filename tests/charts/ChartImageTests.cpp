#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "charts/ui/BarChartPainter.h"
#include "charts/ui/ChartImage.h"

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
    const std::vector<ChartBar> bars = {{"2000", 10}, {"2001", 2400}, {"2002", 0.5}, {"2003", 1234.5}};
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

TEST(ChartImage, EmptyYearTableDrawsNoBar) {
    const ChartStyle style = ChartStyle::income();
    const QImage image = renderChartImage({}, style, RegionalSettings::spanish());
    EXPECT_EQ(image.size(), chartSize);
    EXPECT_EQ(colourPixels(image, image.rect(), style.bar), 0);
    // The walls are there all the same.
    EXPECT_GT(colourPixels(image, image.rect(), style.bottomWall), 100);
}

} // namespace
