/*
 * Turns a table and a template into pages of placed texts, one page at a time. A layouter walks
 * title, column header, detail rows and summary, carrying its phase, row and sums from one page to
 * the next, so pages come out in order and going back means starting over. A stream keeps one
 * layouter to fill pages and runs a second, without output, to count them. The same stream
 * interface also serves a report already held in memory, and collecting a stream gives such a
 * report. Placed bands and elements point into the template, which must therefore outlive them.
 */
#include "reports/core/ReportLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "data/Errors.h"
#include "data/TMemTable.h"
#include "data/Windows1252.h"
#include "reports/core/ReportExpression.h"
#include "reports/core/ReportMessages.h"

namespace {

// Band heights are given to a hundredth of a millimetre; this absorbs the sums' rounding.
constexpr double fitTolerance = 1e-6;

// Case is ignored, the first match wins, and -1 stands for no such field; callers then print an
// empty text or leave the sum at 0. The sizes are compared first because std::equal reads as many
// characters of `name` as the field name has.
int findFieldIndex(const TMemTable& table, const std::string& name) {
    for (int i = 0; i < table.FieldCount(); ++i) {
        const std::string& fieldName = table.Fields(i).FieldName();
        if (fieldName.size() == name.size() &&
            std::equal(fieldName.begin(), fieldName.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return i;
    }
    return -1;
}

// Lays a report out one page at a time. Without a page to fill it only places the bands (and adds up
// the sums), which is how pages are counted and skipped.
class Layouter {
public:
    // The table and the context are kept by reference, so both must outlive the layouter.
    Layouter(std::shared_ptr<const ReportTemplate> report, const TMemTable& table,
             const LayoutContext& context)
        : report_(std::move(report)), table_(table), context_(context) {
        if (!context_.measurer)
            throw ZalvoError("Falta la medida de textos para componer el informe");
        title_ = report_->findBand(BandKind::Title);
        header_ = report_->findBand(BandKind::ColumnHeader);
        detail_ = report_->findBand(BandKind::Detail);
        summary_ = report_->findBand(BandKind::Summary);
        if (summary_ && !summary_->linkBand.empty())
            summaryLink_ = report_->findBand(summary_->linkBand);
        prepareElements();
        todayText_ = formatDate(context_.today, context_.settings.dateSeparator);
        // A closed table lays out like an empty one. The count is taken once, so the table must
        // keep its rows while pages are being laid out.
        rows_ = table_.Active() ? table_.RecordCount() : 0;
        restart();
    }

    int rows() const { return rows_; }
    int pagesDone() const { return pagesDone_; }

    // The sums go back to zero with the row, since the rows will be added again; otherwise a
    // replayed report would print inflated totals.
    void restart() {
        phase_ = Phase::Start;
        row_ = 0;
        pagesDone_ = 0;
        for (Sum& sum : sums_)
            sum.total = 0;
    }

    // Lays out the next page into `out` (or only places its bands when `out` is null); false once the
    // report has ended.
    bool nextPage(LaidOutPage* out) {
        if (phase_ == Phase::Done)
            return false;
        out_ = out;
        if (out_)
            out_->bands.clear();
        y_ = report_->page.marginTop;
        const bool empty = rows_ == 0;
        bool placeNextRow = false; // a row that did not fit the last page goes first on this one
        switch (phase_) {
        case Phase::Start:
            if (title_)
                place(*title_, -1);
            // Without rows there are no columns to head, so an empty report goes from its title
            // straight to the summary or the blank detail row.
            if (!empty && header_)
                place(*header_, -1);
            phase_ = Phase::Details;
            break;
        case Phase::Details:
            if (header_)
                place(*header_, -1);
            // The row is placed even if it is taller than the page. Checking it again would end
            // each page without a row, and the report would never finish.
            placeNextRow = true;
            break;
        // Reached when the rows are done but the summary did not fit under them: this page holds
        // the header, if there are rows, and the summary.
        case Phase::Summary:
            if (!empty && header_)
                place(*header_, -1);
            break;
        case Phase::Done:
            break;
        }
        // Counted before the bands are placed, so that the early returns below count their page
        // too.
        ++pagesDone_;
        if (phase_ == Phase::Details) {
            if (detail_) {
                for (; row_ < rows_; ++row_) {
                    // std::exchange reads the flag and clears it, so only the first row skips the
                    // check. On return `row_` still names the row that did not fit, not yet added
                    // to the sums. With the bottom at 277 and `y_` at 270, a 5 mm row ends at 275
                    // and fits; the next would end at 280 and waits for the next page.
                    if (!std::exchange(placeNextRow, false) && !fits(detail_->height))
                        return true;
                    place(*detail_, row_);
                    addToSums(row_);
                }
                // Row -1 prints the band with its data fields blank; nothing is added to the sums.
                if (empty && report_->printIfEmpty)
                    place(*detail_, -1);
            }
            // Set before the fit check, so that a summary moved to the next page does not walk the
            // rows again.
            phase_ = Phase::Summary;
            if (summary_) {
                // Stops before an infinite or NaN total is printed. The counting pass adds up the
                // same sums, so the error already appears when the pages are counted.
                for (const Sum& sum : sums_)
                    if (!std::isfinite(sum.total))
                        throw ZalvoError(formatMessage(msgReportSumTooLarge, {reportName()}));
                // The linked band's height is only reserved, not placed. With `y_` at 265, the
                // bottom at 277, a 10 mm summary and a 5 mm linked band, 280 is past the bottom
                // and the summary moves on, though it would fit alone.
                if (!fits(summary_->height + (summaryLink_ ? summaryLink_->height : 0.0)))
                    return true;
            }
        }
        if (summary_)
            place(*summary_, -1);
        phase_ = Phase::Done;
        return true;
    }

private:
    enum class Phase { Start, Details, Summary, Done };

    // Per element: the field it prints, or the field its sum adds up.
    struct ElementPlan {
        int field = -1;
        int sumSlot = -1;
    };

    // Looks the fields up once instead of for each row. Plans are stored in the order of the
    // template's bands and elements, and place() finds them by that position.
    void prepareElements() {
        for (const ReportBand& band : report_->bands) {
            plans_.emplace_back();
            for (const ReportElement& element : band.elements) {
                ElementPlan plan;
                if (element.kind == ElementKind::DataText) {
                    plan.field = findFieldIndex(table_, element.text);
                } else if (element.kind == ElementKind::Expression) {
                    const SumExpression sum = parseSumExpression(element.text, report_->dataSetName);
                    plan.field = findFieldIndex(table_, sum.fieldName);
                    // Taken before the push, so it is the index of the entry about to be added.
                    // Each expression element gets a slot of its own, even when two add up the
                    // same field.
                    plan.sumSlot = static_cast<int>(sums_.size());
                    sums_.push_back({plan.field, 0.0});
                }
                plans_.back().push_back(plan);
            }
        }
    }

    // Runs once per placed row, right after it. Nulls and fields of other kinds add nothing, and a
    // field that was not found keeps its total at 0.
    void addToSums(int row) {
        for (Sum& sum : sums_) {
            if (sum.field < 0)
                continue;
            const FieldValue value = table_.valueAt(row, sum.field);
            if (value.isNull)
                continue;
            switch (table_.Fields(sum.field).Kind()) {
            case ValueKind::Float:
                sum.total += value.number;
                break;
            case ValueKind::Integer:
            case ValueKind::Date:
                sum.total += static_cast<double>(value.integer);
                break;
            default:
                break;
            }
        }
    }

    // What the user knows the report by: its printed title.
    std::string reportName() const {
        // The first label of the title band is used; the template's own title serves when there is
        // no such label.
        if (title_)
            for (const ReportElement& element : title_->elements)
                if (element.kind == ElementKind::Label)
                    return element.text;
        return report_->reportTitle;
    }

    // Without the tolerance a band that fills the page exactly could be pushed off it: in doubles,
    // 0.1 + 0.2 is slightly more than 0.3.
    bool fits(double height) const { return y_ + height <= bottom() + fitTolerance; }
    double bottom() const { return report_->page.height - report_->page.marginBottom; }

    std::string textOf(const ReportElement& element, const ElementPlan& plan, int row) const {
        switch (element.kind) {
        case ElementKind::Label:
            return element.text;
        case ElementKind::SystemDate:
            return todayText_;
        case ElementKind::DataText: {
            const int field = plan.field;
            // A negative row means the band is not printing a record, as for titles, headers,
            // summaries and the blank row of an empty report.
            if (row < 0 || field < 0)
                return {};
            const TField& object = table_.Fields(field);
            const FileText text = object.textOf(table_.valueAt(row, field), context_.settings);
            return object.Kind() == ValueKind::Text ? text.toUtf8() : std::string(text.bytes());
        }
        case ElementKind::Expression:
            // Prints the total reached so far. In the summary that is the sum of all rows; in a
            // column header it would be the sum of the rows on the pages before.
            return formatGeneral15(sums_[static_cast<std::size_t>(plan.sumSlot)].total,
                                   context_.settings.decimalSeparator);
        }
        return {};
    }

    void place(const ReportBand& band, int row) {
        // Both paths move `y_` by the band's height, whatever the texts measure, so pages counted
        // without output break exactly where filled pages do.
        if (!out_) {
            y_ += band.height;
            return;
        }
        PlacedBand placed;
        placed.source = &band;
        placed.x = report_->page.marginLeft;
        placed.y = y_;
        placed.width = report_->page.contentWidth();
        placed.elements.reserve(band.elements.size());
        // The position comes from the band's address, so `band` must be an element of the
        // template's own vector; a copy would give a meaningless index.
        const auto& plans = plans_[static_cast<std::size_t>(&band - report_->bands.data())];
        for (std::size_t i = 0; i < band.elements.size(); ++i) {
            const ReportElement& element = band.elements[i];
            PlacedElement out;
            out.source = &element;
            out.text = textOf(element, plans[i], row);
            out.y = placed.y + element.top;
            const double left = placed.x + element.x;
            if (!element.autoSize) {
                out.x = left;
                out.width = element.width;
                // A fixed box too narrow for its figure would print only part of the number; it grows
                // instead, keeping its aligned edge, so a long sum is never misread.
                const double needed = context_.measurer->textWidth(out.text, element.font);
                // For a box at 100 that is 20 wide and a text needing 26, right alignment moves x
                // to 94 and keeps the edge at 120, centring moves it to 97, and left alignment
                // keeps 100 and grows to the right.
                if (needed > element.width) {
                    out.width = needed;
                    if (element.alignment == TextAlignment::Right)
                        out.x = left + element.width - needed;
                    else if (element.alignment == TextAlignment::Center)
                        out.x = left + (element.width - needed) / 2;
                }
            } else {
                out.width = context_.measurer->textWidth(out.text, element.font);
                // The declared width only sets the anchor here; the box takes the text's width.
                // With left 10, width 30 and a text of 12, x is 10, 28 or 19 for left, right and
                // centre.
                switch (element.alignment) {
                case TextAlignment::Left:
                    out.x = left;
                    break;
                case TextAlignment::Right:
                    out.x = left + element.width - out.width;
                    break;
                case TextAlignment::Center:
                    out.x = left + element.width / 2 - out.width / 2;
                    break;
                }
            }
            placed.elements.push_back(std::move(out));
        }
        out_->bands.push_back(std::move(placed));
        y_ += band.height;
    }

    struct Sum {
        int field;
        double total;
    };

    std::shared_ptr<const ReportTemplate> report_;
    const TMemTable& table_;
    const LayoutContext& context_;
    const ReportBand* title_ = nullptr;
    const ReportBand* header_ = nullptr;
    const ReportBand* detail_ = nullptr;
    const ReportBand* summary_ = nullptr;
    const ReportBand* summaryLink_ = nullptr;
    std::vector<std::vector<ElementPlan>> plans_; // per band, per element
    std::vector<Sum> sums_;
    std::string todayText_;
    int rows_ = 0;
    Phase phase_ = Phase::Start;
    int row_ = 0;
    int pagesDone_ = 0;
    // Set anew by each nextPage() call; null while pages are only counted or skipped.
    LaidOutPage* out_ = nullptr;
    // Top of the next band, measured from the page's top edge.
    double y_ = 0;
};

// The stream of a table's report: one layouter hands out the pages, a second one counts them.
class TablePages : public ReportPages {
public:
    // The layouter gets the members `template_` and `context_`, not the parameters: `report` has
    // been moved from, and the caller's context may be gone later. Both must stay declared before
    // `layouter_`, as members are initialised in declaration order. The table is not copied and
    // must outlive the stream.
    TablePages(std::shared_ptr<const ReportTemplate> report, const TMemTable& table,
               const LayoutContext& context)
        : template_(std::move(report)), context_(context), layouter_(template_, table, context_),
          table_(table) {}
    TablePages(const TablePages&) = delete; // its layouter refers to its own context
    TablePages& operator=(const TablePages&) = delete;
    ~TablePages() override = default;

    const std::shared_ptr<const ReportTemplate>& layoutTemplate() const override { return template_; }
    int detailRows() override { return layouter_.rows(); }

    // The first call walks the whole table and the result is kept; -1 means not counted yet.
    int pageCount() override {
        if (count_ < 0) {
            Layouter counter(template_, table_, context_);
            int pages = 0;
            while (counter.nextPage(nullptr))
                ++pages;
            count_ = pages;
        }
        return count_;
    }

    const LaidOutPage& page(int index) override {
        // Indexes start at 0, while the message shows the page number from 1.
        if (index < 0 || index >= pageCount())
            throw ZalvoError(formatMessage(msgPageOutsideReport, {std::to_string(index + 1)}));
        if (index == layouter_.pagesDone() - 1)
            return page_; // the page handed out last, asked for again
        // The layouter only moves forward, so an earlier page is reached from the start. After
        // index 4, asking for index 2 restarts, skips two pages and fills the third; reading in
        // order skips nothing.
        if (index < layouter_.pagesDone())
            layouter_.restart();
        while (layouter_.pagesDone() < index)
            layouter_.nextPage(nullptr);
        // Reuses the one page buffer, so a reference returned earlier now shows this page; a
        // caller that needs both must copy.
        layouter_.nextPage(&page_);
        return page_;
    }

private:
    std::shared_ptr<const ReportTemplate> template_;
    const LayoutContext context_;
    Layouter layouter_;
    const TMemTable& table_;
    LaidOutPage page_;
    int count_ = -1;
};

// Serves pages that are already laid out. Its references stay valid as long as the report does,
// and an index out of range, negative ones included, makes at() throw std::out_of_range.
class PagesInMemory : public ReportPages {
public:
    explicit PagesInMemory(std::shared_ptr<const LaidOutReport> report)
        : report_(std::move(report)), template_(report_->layoutTemplate) {}

    const std::shared_ptr<const ReportTemplate>& layoutTemplate() const override { return template_; }
    int pageCount() override { return static_cast<int>(report_->pages.size()); }
    int detailRows() override { return report_->detailRows; }
    const LaidOutPage& page(int index) override { return report_->pages.at(static_cast<std::size_t>(index)); }

private:
    std::shared_ptr<const LaidOutReport> report_;
    std::shared_ptr<const ReportTemplate> template_;
};

std::string millimetres(double value) {
    // snprintf cuts the text to the buffer instead of writing past it. Two decimals are kept even
    // for round values: 12.5 gives "12.50".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

} // namespace

std::unique_ptr<ReportPages> streamReport(std::shared_ptr<const ReportTemplate> report,
                                          const TMemTable& table, const LayoutContext& context) {
    return std::make_unique<TablePages>(std::move(report), table, context);
}

// Asks for the pages in ascending order, which a table's stream serves in a single pass, and
// copies each because the stream may reuse its buffer. The template pointer is shared with the
// result, as the copied bands point into it.
LaidOutReport collectPages(ReportPages& pages) {
    LaidOutReport result;
    result.layoutTemplate = pages.layoutTemplate();
    const int count = pages.pageCount();
    result.pages.reserve(static_cast<std::size_t>(count));
    for (int page = 0; page < count; ++page)
        result.pages.push_back(pages.page(page));
    result.detailRows = pages.detailRows();
    return result;
}

LaidOutReport layoutReport(std::shared_ptr<const ReportTemplate> report, const TMemTable& table,
                           const LayoutContext& context) {
    // The temporary stream lives until collectPages() has returned, and the result holds copies,
    // so neither the table nor the context is needed afterwards.
    return collectPages(*streamReport(std::move(report), table, context));
}

std::unique_ptr<ReportPages> pagesOf(std::shared_ptr<const LaidOutReport> report) {
    return std::make_unique<PagesInMemory>(std::move(report));
}

std::unique_ptr<ReportPages> pagesOf(const LaidOutReport& report) {
    // An owner-less pointer: the caller keeps the report alive.
    return pagesOf(std::shared_ptr<const LaidOutReport>(std::shared_ptr<const LaidOutReport>(), &report));
}

// Positions are rounded to two decimals, so two layouts that differ by less than that can give the
// same text. It reads names through the `source` pointers, so the report's template must still be
// alive.
std::string dumpLayout(const LaidOutReport& report) {
    std::string out;
    for (std::size_t page = 0; page < report.pages.size(); ++page) {
        out += "page " + std::to_string(page + 1) + "\n";
        for (const PlacedBand& band : report.pages[page].bands) {
            out += band.source->name + " " + millimetres(band.x) + " " + millimetres(band.y) + "\n";
            for (const PlacedElement& element : band.elements)
                out += "  " + element.source->name + " " + millimetres(element.x) + " " +
                       millimetres(element.y) + " \"" + element.text + "\"\n";
        }
    }
    return out;
}
