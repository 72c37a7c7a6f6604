/*
 * Draws a year table's chart without a window and saves it as a PNG. The rows become bars,
 * renderChartImage paints them into a QImage, and writeOutputFile receives the encoding as a
 * callback.
 */
#include "charts/render/ChartImage.h"

#include <QIODevice>
#include <QPainter>

#include "charts/render/BarChartPainter.h"
#include "offscreen/HiddenGuiApplication.h"
#include "runtime/QtOutputFile.h"

QImage renderChartImage(const std::vector<ChartBar>& bars, const ChartStyle& style,
                        const RegionalSettings& settings, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so they are set before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    BarChartPainter(style, settings).paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), bars);
    return image;
}

void writeChartPng(const TMemTable& years, const ChartStyle& style, const RegionalSettings& settings,
                   const std::string& fileName) {
    // A command-line caller has no application object: fonts need one, and no display is wanted.
    ensureHiddenGuiApplication();
    const QImage image = renderChartImage(barsOfYearTable(years), style, settings);
    // The callback returns save's result, which is false when encoding fails.
    writeOutputFile(fileName, [&](QIODevice& device) { return image.save(&device, "PNG"); });
}
