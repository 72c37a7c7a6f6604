#include "reports/paint/ReportPainter.h"

#include <QFile>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "reports/paint/QtTextMeasurer.h"
#include "reports/paint/ReportPdfDocument.h"

namespace {

constexpr double millimetresPerInch = 25.4;
// Shaped texts kept at most; a report's distinct texts beyond it (amounts, mostly) are shaped again.
constexpr std::size_t shapedTextLimit = 8192;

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

// Shapes texts as QPainter::drawText shapes a single line, and keeps the glyphs per font and text.
struct ReportPagePainter::Shaper {
    struct Shaped {
        QList<QGlyphRun> runs; // positions from the line's top-left corner
        double width = 0;      // the line's natural width, by which drawText aligns it
    };
    struct Font {
        FontFace face;
        QFont font;
        std::unordered_map<std::string, Shaped> texts;
    };

    QPaintDevice* device = nullptr;
    double pointScale = 1;
    std::vector<Font> fonts; // the few fonts of a template
    std::size_t shapedCount = 0;

    Font& fontFor(const FontFace& face) {
        for (Font& font : fonts)
            if (font.face == face)
                return font;
        return fonts.emplace_back(Font{face, reportFont(face, face.pointSize * pointScale), {}});
    }

    const Shaped& shape(Font& font, const std::string& text) {
        if (const auto found = font.texts.find(text); found != font.texts.end())
            return found->second;
        if (shapedCount >= shapedTextLimit) {
            for (Font& each : fonts)
                each.texts.clear();
            shapedCount = 0;
        }
        QTextLayout layout(QString::fromStdString(text), font.font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        Shaped shaped;
        shaped.width = line.isValid() ? line.naturalTextWidth() : 0;
        shaped.runs = layout.glyphRuns();
        ++shapedCount;
        return font.texts.emplace(text, std::move(shaped)).first->second;
    }
};

ReportPagePainter::ReportPagePainter(QPainter& painter, double pixelsPerMm)
    : painter_(painter), pixelsPerMm_(pixelsPerMm), shaper_(std::make_unique<Shaper>()) {
    shaper_->device = painter.device();
    const double deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    // A font of p points is p/72 inch high: in device pixels that is p * pixelsPerMm * 25.4 / 72, which
    // QFont expresses in points of the device's own resolution.
    shaper_->pointScale = pixelsPerMm * millimetresPerInch / deviceDpi;
}

ReportPagePainter::~ReportPagePainter() = default;

void ReportPagePainter::paint(const LaidOutPage& page) {
    const double scale = pixelsPerMm_;
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    // One black pen draws the frames (the engine's default line, about 0.2 mm) and colours the text.
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, 0.2 * scale));
    painter_.setPen(pen);
    for (const PlacedBand& band : page.bands) {
        paintFrame(painter_, band, scale);
        for (const PlacedElement& element : band.elements) {
            if (element.text.empty())
                continue;
            const ReportElement& source = *element.source;
            Shaper::Font& font = shaper_->fontFor(source.font);
            const Shaper::Shaped& shaped = shaper_->shape(font, element.text);
            // Aligned in its box, top at the box's top, as drawText places a single line. Boxes are as
            // wide as their text at least (the layout grows a fixed box that is too narrow); a device
            // whose fonts measure a hair wider than the layout's lets the text overflow, never wraps it.
            const double left = element.x * scale;
            const double boxWidth = element.width * scale;
            double offset = 0;
            if (source.alignment == TextAlignment::Right)
                offset = boxWidth - shaped.width;
            else if (source.alignment == TextAlignment::Center)
                offset = (boxWidth - shaped.width) / 2;
            const QPointF origin(left + offset, element.y * scale);
            for (const QGlyphRun& run : shaped.runs)
                painter_.drawGlyphRun(origin, run);
        }
    }
    painter_.restore();
}

void paintReportPage(QPainter& painter, const LaidOutPage& page, double pixelsPerMm) {
    ReportPagePainter(painter, pixelsPerMm).paint(page);
}

void paintReportPage(QPainter& painter, const LaidOutReport& report, int pageIndex, double pixelsPerMm) {
    paintReportPage(painter, report.pages.at(static_cast<std::size_t>(pageIndex)), pixelsPerMm);
}

QImage reportPageImage(const LaidOutReport& report, int pageIndex, double dotsPerInch) {
    const PageSetup& setup = report.layoutTemplate->page;
    const double scale = dotsPerInch / millimetresPerInch;
    QImage image(static_cast<int>(std::lround(setup.width * scale)),
                 static_cast<int>(std::lround(setup.height * scale)), QImage::Format_RGB32);
    const auto dotsPerMetre = static_cast<int>(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintReportPage(painter, report, pageIndex, scale);
    return image;
}

void writeReportPdf(ReportPages& pages, const std::string& fileName) {
    const ReportTemplate& design = *pages.layoutTemplate();
    const int pageCount = pages.pageCount();
    ReportPdfDocument document(fileName, design.reportTitle, design.page.width, design.page.height);
    for (int page = 0; page < pageCount; ++page)
        document.addPage(pages.page(page));
    document.finish();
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
