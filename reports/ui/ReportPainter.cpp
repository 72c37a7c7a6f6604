/*
 * Draws laid-out report pages with QPainter and builds the image and PDF outputs on top of that.
 * Positions arrive in millimetres and are multiplied by the device's scale; frames and text go
 * through the same paintReportPage whatever the device. The PDF overloads convert the file name or
 * wrap a finished report as a page stream, and all end in the one that takes a stream and a
 * byte-string name.
 */
#include "reports/ui/ReportPainter.h"

#include <QFile>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <string>

#include "reports/ui/QtTextMeasurer.h"
#include "widgets/QtOutputFile.h"

namespace {

constexpr double millimetresPerInch = 25.4;

Qt::Alignment alignmentOf(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Right:
        return Qt::AlignRight;
    case TextAlignment::Center:
        return Qt::AlignHCenter;
    case TextAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

// The lines are centred on the band's edges. The height comes from the band's template, while
// position and width come from the placed band.
void paintFrame(QPainter& painter, const PlacedBand& band, double scale) {
    const FrameLines& frame = band.source->frame;
    const double left = band.x * scale;
    const double top = band.y * scale;
    const double right = (band.x + band.width) * scale;
    const double bottom = (band.y + band.source->height) * scale;
    if (frame.top)
        painter.drawLine(QPointF(left, top), QPointF(right, top));
    if (frame.bottom)
        painter.drawLine(QPointF(left, bottom), QPointF(right, bottom));
    if (frame.left)
        painter.drawLine(QPointF(left, top), QPointF(left, bottom));
    if (frame.right)
        painter.drawLine(QPointF(right, top), QPointF(right, bottom));
}

} // namespace

// at() throws std::out_of_range for a page index outside the report, a negative one included.
void paintReportPage(QPainter& painter, const LaidOutReport& report, int pageIndex, double pixelsPerMm) {
    paintReportPage(painter, report.pages.at(static_cast<std::size_t>(pageIndex)), pixelsPerMm);
}

void paintReportPage(QPainter& painter, const LaidOutPage& page, double pixelsPerMm) {
    // The device's resolution cancels out of the font size. At 1200 dpi and 47.24 pixels per mm
    // the factor below is 1, so 10 points stay 10; on a 96 dpi screen zoomed to 5 pixels per mm it
    // is about 1.32, so they become 13.2.
    const double deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    // A font of p points is p/72 inch high: in device pixels that is p * pixelsPerMm * 25.4 / 72, which
    // QFont expresses in points of the device's own resolution.
    const double pointScale = pixelsPerMm * millimetresPerInch / deviceDpi;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QPen pen(Qt::black);
    // The floor of one pixel keeps frames visible at small scales: 3.78 pixels per mm would give
    // 0.76, while 47.24 gives about 9.4.
    pen.setWidthF(std::max(1.0, 0.2 * pixelsPerMm)); // the engine's default line, about 0.2 mm
    for (const PlacedBand& band : page.bands) {
        // Set again for each band, because drawing the previous band's text replaced it with a
        // plain black pen.
        painter.setPen(pen);
        paintFrame(painter, band, pixelsPerMm);
        for (const PlacedElement& element : band.elements) {
            if (element.text.empty())
                continue;
            const ReportElement& source = *element.source;
            painter.setFont(reportFont(source.font, source.font.pointSize * pointScale));
            painter.setPen(Qt::black);
            const QRectF box(element.x * pixelsPerMm, element.y * pixelsPerMm, element.width * pixelsPerMm,
                             source.height * pixelsPerMm);
            // Boxes are as wide as their text at least (the layout grows a fixed box that is too narrow),
            // so every text prints on one line; a device whose fonts measure a hair wider than the layout's
            // must neither wrap it ("1." over "24456790246911E17") nor clip it: let it overflow the box.
            const int flags = static_cast<int>(alignmentOf(source.alignment) | Qt::AlignTop) |
                              Qt::TextDontClip | Qt::TextSingleLine;
            painter.drawText(box, flags, QString::fromStdString(element.text));
        }
    }
    painter.restore();
}

QImage reportPageImage(const LaidOutReport& report, int pageIndex, double dotsPerInch) {
    const PageSetup& setup = report.layoutTemplate->page;
    const double scale = dotsPerInch / millimetresPerInch;
    // Adding 0.5 rounds to the nearest pixel: 210 mm at 96 dpi is 793.7 and becomes 794.
    QImage image(static_cast<int>(setup.width * scale + 0.5), static_cast<int>(setup.height * scale + 0.5),
                 QImage::Format_RGB32);
    // The image must carry its resolution before painting starts, since paintReportPage reads it
    // back to size the fonts. 96 dpi gives 3780 dots per metre.
    const int dotsPerMetre = static_cast<int>(dotsPerInch / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintReportPage(painter, report, pageIndex, scale);
    return image;
}

void writeReportPdf(ReportPages& pages, const std::string& fileName) {
    // Counted before the output is opened, so a report that fails here has not started a file.
    const int pageCount = pages.pageCount();
    writeOutputFile(fileName, [&](QIODevice& device) {
        QPdfWriter writer(&device);
        const PageSetup& setup = pages.layoutTemplate()->page;
        // With no margins the painter's origin is the paper's corner, which is where
        // paintReportPage expects it.
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(setup.width, setup.height), QPageSize::Millimeter),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
        writer.setResolution(1200);
        writer.setTitle(QString::fromStdString(pages.layoutTemplate()->reportTitle));
        writer.setCreator(QStringLiteral("Zalvo"));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        const double scale = writer.resolution() / millimetresPerInch;
        for (int page = 0; page < pageCount; ++page) {
            // begin() already opened the first page, so a break goes only between pages: three
            // pages take two breaks.
            if (page > 0)
                writer.newPage();
            paintReportPage(painter, pages.page(page), scale);
        }
        // Ending the painter completes the PDF, so it happens here while the device is still open,
        // and its result becomes the callback's.
        return painter.end();
    });
}

void writeReportPdf(ReportPages& pages, const QString& fileName) {
    writeReportPdf(pages, QFile::encodeName(fileName).toStdString());
}

void writeReportPdf(const LaidOutReport& report, const std::string& fileName) {
    writeReportPdf(*pagesOf(report), fileName);
}

void writeReportPdf(const LaidOutReport& report, const QString& fileName) {
    writeReportPdf(report, QFile::encodeName(fileName).toStdString());
}
