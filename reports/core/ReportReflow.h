#pragma once

#include <memory>

#include "reports/core/ReportLayout.h"

// Where a report's page meets the paper it is printed on. The bands keep their designed width; a paper
// narrower than the designed page takes the report scaled down to its width (never up), so no column
// is cut; the page length then follows the paper, so rows flow onto as many pages as it needs.
struct PaperFit {
    PageSetup page;   // the page to lay the report out on, in the report's millimetres
    double scale = 1; // paper millimetres per report millimetre (at most 1)
};

PaperFit fitToPaper(const PageSetup& designed, double paperWidth, double paperHeight);

// The same report with its pages broken again for `page`: the placed bands move, their texts stay, by the
// report's own rules (the title once, the column header atop every page of a report with rows, a detail
// band that does not fit starts a page, the summary goes to a new page unless it fits together with the
// band it is linked to). Pages are reflowed as they are asked for, reading `source` from its first page;
// the count walks the whole source once. `source` must outlive the result.
std::unique_ptr<ReportPages> reflowReport(ReportPages& source, const PageSetup& page);
