#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <string>

#include "reports/core/ReportLayout.h"

class QPainter;

// Paints laid-out pages, one at a time, onto one painter (screen, printer, PDF, image). Each page's
// top-left corner is at the painter's origin; `pixelsPerMm` gives the device's scale. A text is shaped
// once per font and kept for the later pages (a bounded number of them), so a long report does not shape
// the same dates, names and headings again on every page. The painter must outlive this object.
class ReportPagePainter {
public:
    ReportPagePainter(QPainter& painter, double pixelsPerMm);
    ~ReportPagePainter();
    ReportPagePainter(const ReportPagePainter&) = delete;
    ReportPagePainter& operator=(const ReportPagePainter&) = delete;

    void paint(const LaidOutPage& page);

private:
    struct Shaper;
    QPainter& painter_;
    double pixelsPerMm_;
    std::unique_ptr<Shaper> shaper_;
};

// One page alone (a preview showing one page).
void paintReportPage(QPainter& painter, const LaidOutPage& page, double pixelsPerMm);
void paintReportPage(QPainter& painter, const LaidOutReport& report, int pageIndex, double pixelsPerMm);

// A page as an image of the given resolution, white behind the page.
QImage reportPageImage(const LaidOutReport& report, int pageIndex, double dotsPerInch);

// Writes every page to a PDF file as an output (see writeOutputFile: a new file renamed over the name once
// the whole document is written, never over a data file or through a link); throws ZalvoError
// ("No se puede crear el archivo ...") when it cannot be written. The std::string form takes the name's
// bytes as the system has them.
// The pages are written one at a time, as the stream hands them out.
void writeReportPdf(ReportPages& pages, const std::string& fileName);
void writeReportPdf(ReportPages& pages, const QString& fileName);
void writeReportPdf(const LaidOutReport& report, const QString& fileName);
void writeReportPdf(const LaidOutReport& report, const std::string& fileName);
