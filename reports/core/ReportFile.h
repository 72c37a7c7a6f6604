#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "reports/core/ReportLayout.h"

// The program's own file of a laid-out report: the template's bands, elements and fonts and every page
// as it was laid out, so that a report saved today shows the same pages later, whatever the data files
// hold by then. UTF-8 text, one item per line.

// The file's bytes for a report.
std::string reportFileText(const LaidOutReport& report);

// A report read back from the file's bytes. Anything but a whole, well-formed report file throws
// ZalvoError "El archivo <displayName> no es un informe de Zalvo o está dañado.".
LaidOutReport reportFromFileText(std::string_view text, const std::string& displayName);

// Writes the file as an output: a new file created beside `path` and renamed over it, so a link at that
// name is replaced, never followed; a directory, device, FIFO or data file of the working folder at that
// name is refused. Throws EFileError "No se puede crear el archivo ...".
// The pages are written one at a time, as the stream hands them out.
void saveReportFile(ReportPages& pages, const std::string& path);
void saveReportFile(const LaidOutReport& report, const std::string& path);

// Reads a report file (a regular file only). Throws EFileError when it cannot be read and ZalvoError as
// reportFromFileText() does when it is not a report.
LaidOutReport loadReportFile(const std::string& path);
// The same, its pages read as they are asked for: the file is checked whole at once, but only its bytes
// and the page asked for are held.
std::unique_ptr<ReportPages> openReportFile(const std::string& path);
