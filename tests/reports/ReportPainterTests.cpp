/*
 * Compares two renderings of the same laid-out report for exact equality. A movement report of 90
 * rows is laid out once. At each resolution a single ReportPagePainter then paints its three pages
 * in turn onto one reused image, while drawnTextByText builds a new image of each page from the
 * same bands and elements. Since whole images are compared, one differing pixel in a frame line or
 * a letter fails that page.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "data/RecordLayouts.h"
#include "reports/core/ReportTables.h"
#include "reports/core/ReportTemplates.h"
#include "reports/paint/QtTextMeasurer.h"
#include "reports/paint/ReportPainter.h"
#include "tests/reports/PaintTestSupport.h"

namespace {

// Each text drawn on its own with QPainter::drawText, aligned in its box: what the painter's kept glyphs
// must reproduce.
QImage drawnTextByText(const LaidOutReport& report, int pageIndex, double dotsPerInch) {
    QImage image = reportPageImage(report, pageIndex, dotsPerInch);
    image.fill(Qt::white);
    // Layout positions are in millimetres, so this is pixels per millimetre: 96 dpi gives about
    // 3.78, 150 dpi about 5.91.
    const double scale = dotsPerInch / 25.4;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QPen framePen(Qt::black);
    // A line is 0.2 mm wide but at least one pixel: at 96 dpi 0.76 is raised to 1, at 150 dpi it
    // stays about 1.18.
    framePen.setWidthF(std::max(1.0, 0.2 * scale));
    for (const PlacedBand& band : report.pages[static_cast<std::size_t>(pageIndex)].bands) {
        const FrameLines& frame = band.source->frame;
        const QRectF box(band.x * scale, band.y * scale, band.width * scale, band.source->height * scale);
        painter.setPen(framePen);
        if (frame.top)
            painter.drawLine(box.topLeft(), box.topRight());
        if (frame.bottom)
            painter.drawLine(box.bottomLeft(), box.bottomRight());
        if (frame.left)
            painter.drawLine(box.topLeft(), box.bottomLeft());
        if (frame.right)
            painter.drawLine(box.topRight(), box.bottomRight());
        for (const PlacedElement& element : band.elements) {
            const ReportElement& source = *element.source;
            // Qt turns points into pixels by the image's own logical dpi, so the size is
            // multiplied by dotsPerInch / logicalDpiY. On an image of 96 logical dpi painted at
            // 150, 10 pt becomes 15.625 pt, or 20.8 pixels.
            painter.setFont(
                reportFont(source.font, source.font.pointSize * scale * 25.4 / image.logicalDpiY()));
            painter.setPen(Qt::black);
            const Qt::Alignment alignment = source.alignment == TextAlignment::Right    ? Qt::AlignRight
                                            : source.alignment == TextAlignment::Center ? Qt::AlignHCenter
                                                                                        : Qt::AlignLeft;
            // TextDontClip lets a text wider than its box run past the edge instead of being cut.
            painter.drawText(
                QRectF(element.x * scale, element.y * scale, element.width * scale, source.height * scale),
                static_cast<int>(alignment | Qt::AlignTop) | Qt::TextDontClip | Qt::TextSingleLine,
                QString::fromStdString(element.text));
        }
    }
    return image;
}

} // namespace

// The painter shapes a text once and draws its glyphs again on later pages: every page still looks
// exactly as drawing each text afresh would make it, texts that repeat across pages included.
TEST(ReportPainter, KeptGlyphsPaintAsDrawingEachTextAfresh) {
    const char* descriptions[] = {"Maíz", "Piñones del año", "Judías verdes, 2ª", "Reparación (tractor)"};
    // Descriptions come round every 4 rows and dates every 9, while the number ending in "1,07"
    // differs in each row, so later pages mix repeated texts with new ones.
    const LaidOutReport report = laidOutMovements(90, [&](int row) {
        return MovementRow{
            std::to_string(row % 9 + 1) + "/03/2024", row % 2 ? "V" : "I",          descriptions[row % 4],
            std::to_string(row % 5) + ",5",           std::to_string(row) + "1,07", ""};
    });
    ASSERT_EQ(report.pages.size(), 3u);

    for (const double dotsPerInch : {96.0, 150.0}) {
        // One painter over every page, as a print paints them.
        const QImage first = reportPageImage(report, 0, dotsPerInch);
        QImage page = first;
        // Declared after the image so that it is destroyed first: a QPainter must not outlive what
        // it paints on.
        QPainter painter(&page);
        ReportPagePainter pagePainter(painter, dotsPerInch / 25.4);
        for (int index = 0; index < static_cast<int>(report.pages.size()); ++index) {
            // The image still holds the previous page, which must be wiped before the next is
            // painted.
            painter.fillRect(page.rect(), Qt::white);
            pagePainter.paint(report.pages[static_cast<std::size_t>(index)]);
            EXPECT_TRUE(page == drawnTextByText(report, index, dotsPerInch))
                << "page " << index + 1 << " at " << dotsPerInch << " dpi";
        }
    }
}
