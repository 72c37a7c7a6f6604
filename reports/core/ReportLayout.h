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

// The pages of a report, handed out one at a time, so that a report of any length needs the memory of
// one page. Pages count from 0. Going forward page by page is cheapest; any other page is reached by
// placing the bands before it again, without their texts.
class ReportPages {
public:
    virtual ~ReportPages() = default;
    // The template the pages were laid out from; the placed items point into it.
    virtual const std::shared_ptr<const ReportTemplate>& layoutTemplate() const = 0;
    virtual int pageCount() = 0;
    virtual int detailRows() = 0; // rows of the bound table printed (0 for the empty report)
    // The page at `index` (0 <= index < pageCount()); the reference holds until the next call.
    virtual const LaidOutPage& page(int index) = 0;
};

// Lays the template out over every row of the table, first to last, without moving its cursor:
// the title once; the column header under it and atop every further page, unless the table is empty;
// a detail band per row (one blank one for an empty table); the summary band last, moved to a new page
// unless it fits together with the band it is linked to. A band that does not fit starts a new page.
// Pages are laid out as they are asked for; pageCount() places the bands of the whole report once,
// without their texts. The table and the context's measurer must outlive the pages and the table must
// not change meanwhile. Throws ZalvoError for an expression the engine does not know (at once) and for
// a sum too large to print (when the count or the last page is reached).
std::unique_ptr<ReportPages> streamReport(std::shared_ptr<const ReportTemplate> report,
                                          const TMemTable& table, const LayoutContext& context);

// Every page of the stream at once, for short reports and checks.
LaidOutReport collectPages(ReportPages& pages);
// The whole report laid out at once: collectPages(*streamReport(...)).
LaidOutReport layoutReport(std::shared_ptr<const ReportTemplate> report, const TMemTable& table,
                           const LayoutContext& context);

// A report already laid out, handed out as a stream.
std::unique_ptr<ReportPages> pagesOf(std::shared_ptr<const LaidOutReport> report);
// The same, borrowed: the report must outlive the pages.
std::unique_ptr<ReportPages> pagesOf(const LaidOutReport& report);

// A text dump, one line per page, band and element (band, element, x, y, text), for golden files.
std::string dumpLayout(const LaidOutReport& report);
