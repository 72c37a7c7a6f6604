#include "reports/core/ReportReflow.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "data/Errors.h"
#include "reports/core/ReportMessages.h"

namespace {

// Band heights are given to a hundredth of a millimetre; this absorbs the sums' rounding.
constexpr double fitTolerance = 1e-6;

class ReflowedPages : public ReportPages {
public:
    ReflowedPages(ReportPages& source, const PageSetup& page)
        : source_(source), original_(source.layoutTemplate()) {
        auto reflowed = std::make_shared<ReportTemplate>(*original_);
        reflowed->page = page;
        template_ = std::move(reflowed);
        if (const ReportBand* summary = template_->findBand(BandKind::Summary))
            if (const ReportBand* link =
                    summary->linkBand.empty() ? nullptr : template_->findBand(summary->linkBand))
                summaryLink_ = link->height;
        shiftX_ = page.marginLeft - original_->page.marginLeft;
        sourceCount_ = source_.pageCount();
    }

    const std::shared_ptr<const ReportTemplate>& layoutTemplate() const override { return template_; }
    int detailRows() override { return source_.detailRows(); }

    int pageCount() override {
        if (count_ < 0) {
            restart();
            int pages = 0;
            while (nextPage(nullptr))
                ++pages;
            count_ = pages;
            restart();
        }
        return count_;
    }

    const LaidOutPage& page(int index) override {
        if (index < 0 || index >= pageCount())
            throw ZalvoError(formatMessage(msgPageOutsideReport, {std::to_string(index + 1)}));
        if (index == pagesDone_ - 1)
            return page_; // the page handed out last, asked for again
        if (index < pagesDone_)
            restart();
        while (pagesDone_ < index)
            nextPage(nullptr);
        nextPage(&page_);
        return page_;
    }

private:
    void restart() {
        sourcePage_ = 0;
        band_ = 0;
        pagesDone_ = 0;
        bodyStarted_ = false;
        held_ = -1;
    }

    // The source band the reflow is at (null once the source has ended). The source page is copied: the
    // source may be asked for other pages meanwhile (the preview and a print share it).
    const PlacedBand* current() {
        while (sourcePage_ < sourceCount_) {
            if (held_ != sourcePage_) {
                sourceBands_ = source_.page(sourcePage_);
                held_ = sourcePage_;
            }
            if (band_ < sourceBands_.bands.size())
                return &sourceBands_.bands[band_];
            ++sourcePage_;
            band_ = 0;
        }
        return nullptr;
    }

    bool fits(double height) const {
        return y_ + height <= template_->page.height - template_->page.marginBottom + fitTolerance;
    }

    bool nextPage(LaidOutPage* out) {
        const PlacedBand* band = current();
        if (!band)
            return false;
        out_ = out;
        if (out_)
            out_->bands.clear();
        y_ = template_->page.marginTop;
        // The band that ended the last page goes first on this one, whether it fits or not.
        bool forced = pagesDone_ > 0;
        if (pagesDone_ > 0 && header_)
            place(*header_);
        ++pagesDone_;
        for (; band; band = current()) {
            const BandKind kind = band->source->kind;
            if (kind == BandKind::ColumnHeader) {
                // Kept for the tops of the pages; placed as it stands only under the title.
                if (!header_)
                    header_ = *band;
                if (!bodyStarted_ && pagesDone_ == 1)
                    place(*band);
                ++band_;
                continue;
            }
            if (kind == BandKind::Detail || kind == BandKind::Summary) {
                const double needed = band->source->height + (kind == BandKind::Summary ? summaryLink_ : 0.0);
                if (!std::exchange(forced, false) && !fits(needed))
                    return true;
                bodyStarted_ = true;
            }
            place(*band);
            ++band_;
        }
        return true;
    }

    // The template's band or element in the reflowed template, found by its place in the original.
    const ReportBand* reflowedBand(const ReportBand* band) const {
        return &template_->bands[static_cast<std::size_t>(band - original_->bands.data())];
    }

    void place(const PlacedBand& band) {
        if (out_) {
            PlacedBand moved = band;
            const double shiftY = y_ - band.y;
            moved.source = reflowedBand(band.source);
            moved.x += shiftX_;
            moved.y = y_;
            for (PlacedElement& element : moved.elements) {
                element.source =
                    &moved.source
                         ->elements[static_cast<std::size_t>(element.source - band.source->elements.data())];
                element.x += shiftX_;
                element.y += shiftY;
            }
            out_->bands.push_back(std::move(moved));
        }
        y_ += band.source->height;
    }

    ReportPages& source_;
    std::shared_ptr<const ReportTemplate> original_; // the source's template, which its bands point into
    std::shared_ptr<const ReportTemplate> template_;
    double summaryLink_ = 0;
    double shiftX_ = 0;
    int sourceCount_ = 0;
    int count_ = -1;

    int sourcePage_ = 0;
    std::size_t band_ = 0;
    LaidOutPage sourceBands_;
    int held_ = -1; // the source page in sourceBands_
    std::optional<PlacedBand> header_;
    bool bodyStarted_ = false;
    int pagesDone_ = 0;
    double y_ = 0;
    LaidOutPage* out_ = nullptr;
    LaidOutPage page_;
};

} // namespace

PaperFit fitToPaper(const PageSetup& designed, double paperWidth, double paperHeight) {
    PaperFit fit;
    fit.scale = std::min(1.0, paperWidth / designed.width);
    fit.page = designed;
    fit.page.width = paperWidth / fit.scale;
    fit.page.height = paperHeight / fit.scale;
    // The bands keep their designed width: a wider paper leaves the room on the right.
    fit.page.marginRight = fit.page.width - designed.marginLeft - designed.contentWidth();
    return fit;
}

std::unique_ptr<ReportPages> reflowReport(ReportPages& source, const PageSetup& page) {
    return std::make_unique<ReflowedPages>(source, page);
}
