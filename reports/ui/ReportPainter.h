#pragma once

#include <QImage>
#include <QString>

#include <string>

#include "reports/core/ReportLayout.h"

class QPainter;

// Paints one laid-out page onto any painter (screen, printer, PDF, image). The page's top-left corner is
// at the painter's origin; `pixelsPerMm` gives the device's scale.
void paintReportPage(QPainter& painter, const LaidOutPage& page, double pixelsPerMm);
void paintReportPage(QPainter& painter, const LaidOutReport& report, int pageIndex, double pixelsPerMm);

// A page as an image of the given resolution, white behind the page.
QImage reportPageImage(const LaidOutReport& report, int pageIndex, double dotsPerInch);

// Writes every page to a PDF file as an output (see writeOutputFile: a new file renamed over the name once
// the whole document is written, never over a data file or through a link); throws ZalvoError
// ("No se puede crear el archivo ...") when it cannot be written. The std::string form takes the name's
// bytes as the system has them.
// The pages are painted one at a time, as the stream hands them out.
void writeReportPdf(ReportPages& pages, const std::string& fileName);
void writeReportPdf(ReportPages& pages, const QString& fileName);
void writeReportPdf(const LaidOutReport& report, const QString& fileName);
void writeReportPdf(const LaidOutReport& report, const std::string& fileName);
