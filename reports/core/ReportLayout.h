#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/RegionalSettings.h"
#include "data/ValueText.h"
#include "reports/core/ReportTemplate.h"
#include "reports/core/TextMeasurer.h"

class TMemTable;

// One element as printed: its box on the page (mm from the page's top-left corner) and its text (UTF-8).
struct PlacedElement {
    const ReportElement* source = nullptr;
    double x = 0;
    double y = 0;
    double width = 0;
    std::string text;
};

struct PlacedBand {
    const ReportBand* source = nullptr;
    double x = 0;
    double y = 0;
    double width = 0;
    std::vector<PlacedElement> elements;
};

struct LaidOutPage {
    std::vector<PlacedBand> bands;
};

// The pages of a report. It shares the template it was laid out from, which the placed items point into.
struct LaidOutReport {
    std::shared_ptr<const ReportTemplate> layoutTemplate;
    std::vector<LaidOutPage> pages;
    int detailRows = 0; // rows of the bound table printed (0 for the empty report)
};

struct LayoutContext {
    Day today{};                                             // what the date elements print
    RegionalSettings settings = RegionalSettings::spanish(); // short date and decimal separator
    const TextMeasurer* measurer = nullptr;
};

// Lays the template out over every row of the table, first to last, without moving its cursor:
// the title once; the column header under it and atop every further page, unless the table is empty;
// a detail band per row (one blank one for an empty table); the summary band last, moved to a new page
// unless it fits together with the band it is linked to. A band that does not fit starts a new page.
// Throws ZalvoError for an expression the engine does not know.
LaidOutReport layoutReport(std::shared_ptr<const ReportTemplate> report, const TMemTable& table,
                           const LayoutContext& context);

// A text dump, one line per page, band and element (band, element, x, y, text), for golden files.
std::string dumpLayout(const LaidOutReport& report);
