/*
 * Paints a year table's bars into a QImage and writes it as a PNG, creating a temporary
 * QGuiApplication when the process has none. That application must exist before the first font is
 * used, so it is set up ahead of rendering.
 */
#include "charts/ui/ChartImage.h"

#include <QGuiApplication>
#include <QIODevice>
#include <QPainter>

#include <memory>

#include "charts/ui/BarChartPainter.h"
#include "widgets/QtOutputFile.h"

QImage renderChartImage(const std::vector<ChartBar>& bars, const ChartStyle& style,
                        const RegionalSettings& settings, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    BarChartPainter(style, settings).paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), bars);
    return image;
}

void writeChartPng(const TMemTable& years, const ChartStyle& style, const RegionalSettings& settings,
                   const std::string& fileName) {
    // A command-line caller has no application object: fonts need one, and no display is wanted.
    std::unique_ptr<QGuiApplication> application;
    // An application that already exists is used as it is; one made here is destroyed on return,
    // after the image.
    if (!QGuiApplication::instance()) {
        // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, hence
        // static storage.
        static int argc = 1;
        static char name[] = "zalvo-cli";
        static char* argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt's start-up remarks (no runtime folder and the like) are not the command's output.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        // The silent message handler covers this construction alone; later Qt messages go to the
        // previous handler again.
        application = std::make_unique<QGuiApplication>(argc, argv);
        qInstallMessageHandler(previous);
    }
    const QImage image = renderChartImage(barsOfYearTable(years), style, settings);
    writeOutputFile(fileName, [&](QIODevice& device) { return image.save(&device, "PNG"); });
}
