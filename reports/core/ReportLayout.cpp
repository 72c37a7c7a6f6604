#include "reports/core/ReportLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "data/Errors.h"
#include "data/TMemTable.h"
#include "data/Windows1252.h"
#include "reports/core/ReportExpression.h"
#include "reports/core/ReportMessages.h"

namespace {

// Band heights are given to a hundredth of a millimetre; this absorbs the sums' rounding.
constexpr double fitTolerance = 1e-6;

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

class Layouter {
public:
    Layouter(std::shared_ptr<const ReportTemplate> report, const TMemTable& table,
             const LayoutContext& context)
        : report_(std::move(report)), table_(table), context_(context) {
        if (!context_.measurer)
            throw ZalvoError("Falta la medida de textos para componer el informe");
        title_ = report_->findBand(BandKind::Title);
        header_ = report_->findBand(BandKind::ColumnHeader);
        detail_ = report_->findBand(BandKind::Detail);
        summary_ = report_->findBand(BandKind::Summary);
        prepareElements();
        todayText_ = formatDate(context_.today, context_.settings.dateSeparator);
    }

    LaidOutReport run() {
        LaidOutReport result;
        result.layoutTemplate = report_;
        pages_ = &result.pages;
        const int rows = table_.Active() ? table_.RecordCount() : 0;
        const bool empty = rows == 0;

        startPage(false);
        if (title_)
            place(*title_, -1);
        if (!empty && header_)
            place(*header_, -1);
        if (detail_) {
            for (int row = 0; row < rows; ++row) {
                if (!fits(detail_->height))
                    startPage(true);
                place(*detail_, row);
                addToSums(row);
            }
            if (empty && report_->printIfEmpty)
                place(*detail_, -1);
        }
        if (summary_) {
            for (const Sum& sum : sums_)
                if (!std::isfinite(sum.total))
                    throw ZalvoError(formatMessage(msgReportSumTooLarge, {reportName()}));
            double needed = summary_->height;
            if (const ReportBand* link =
                    summary_->linkBand.empty() ? nullptr : report_->findBand(summary_->linkBand))
                needed += link->height;
            if (!fits(needed))
                startPage(!empty);
            place(*summary_, -1);
        }
        result.detailRows = rows;
        return result;
    }

private:
    // Per element: the field it prints, or the field its sum adds up.
    struct ElementPlan {
        int field = -1;
        int sumSlot = -1;
    };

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
                    plan.sumSlot = static_cast<int>(sums_.size());
                    sums_.push_back({plan.field, 0.0});
                }
                plans_.back().push_back(plan);
            }
        }
    }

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
        if (title_)
            for (const ReportElement& element : title_->elements)
                if (element.kind == ElementKind::Label)
                    return element.text;
        return report_->reportTitle;
    }

    bool fits(double height) const { return y_ + height <= bottom() + fitTolerance; }
    double bottom() const { return report_->page.height - report_->page.marginBottom; }

    void startPage(bool withHeader) {
        pages_->emplace_back();
        y_ = report_->page.marginTop;
        if (withHeader && header_)
            place(*header_, -1);
    }

    std::string textOf(const ReportElement& element, const ElementPlan& plan, int row) const {
        switch (element.kind) {
        case ElementKind::Label:
            return element.text;
        case ElementKind::SystemDate:
            return todayText_;
        case ElementKind::DataText: {
            const int field = plan.field;
            if (row < 0 || field < 0)
                return {};
            const TField& object = table_.Fields(field);
            const FileText text = object.textOf(table_.valueAt(row, field), context_.settings);
            return object.Kind() == ValueKind::Text ? text.toUtf8() : std::string(text.bytes());
        }
        case ElementKind::Expression:
            return formatGeneral15(sums_[static_cast<std::size_t>(plan.sumSlot)].total,
                                   context_.settings.decimalSeparator);
        }
        return {};
    }

    void place(const ReportBand& band, int row) {
        PlacedBand placed;
        placed.source = &band;
        placed.x = report_->page.marginLeft;
        placed.y = y_;
        placed.width = report_->page.contentWidth();
        placed.elements.reserve(band.elements.size());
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
                if (needed > element.width) {
                    out.width = needed;
                    if (element.alignment == TextAlignment::Right)
                        out.x = left + element.width - needed;
                    else if (element.alignment == TextAlignment::Center)
                        out.x = left + (element.width - needed) / 2;
                }
            } else {
                out.width = context_.measurer->textWidth(out.text, element.font);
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
        pages_->back().bands.push_back(std::move(placed));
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
    std::vector<std::vector<ElementPlan>> plans_; // per band, per element
    std::vector<Sum> sums_;
    std::string todayText_;
    std::vector<LaidOutPage>* pages_ = nullptr;
    double y_ = 0;
};

std::string millimetres(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

} // namespace

LaidOutReport layoutReport(std::shared_ptr<const ReportTemplate> report, const TMemTable& table,
                           const LayoutContext& context) {
    return Layouter(std::move(report), table, context).run();
}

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
