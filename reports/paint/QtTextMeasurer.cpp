#include "reports/paint/QtTextMeasurer.h"

#include <QFontMetricsF>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Fonts are measured this many times larger than their size and scaled back, to stay clear of hinting.
constexpr double measuringScale = 20.0;
constexpr double millimetresPerPoint = 25.4 / 72.0;

} // namespace

QFont reportFont(const FontFace& font, double pointSize) {
    QFont result(QString::fromStdString(font.family));
    result.setPointSizeF(pointSize);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setKerning(true);
    return result;
}

// The fonts set up so far and the widths measured with them.
struct QtTextMeasurer::Fonts {
    // Enough for the distinct texts of a few pages; past it the widths are forgotten and measured again.
    static constexpr std::size_t keptWidths = 20000;

    std::vector<std::pair<FontFace, std::unique_ptr<QFontMetricsF>>> metrics;
    std::unordered_map<std::string, double> widths; // font's index, a NUL, the text
    std::string key;

    std::size_t fontIndex(const FontFace& font) {
        for (std::size_t i = 0; i < metrics.size(); ++i)
            if (metrics[i].first == font)
                return i;
        QFont scaled = reportFont(font, font.pointSize);
        // Pixel sizes at 72 "dots" per inch are points; measure in points and convert.
        scaled.setPixelSize(static_cast<int>(font.pointSize * measuringScale));
        metrics.emplace_back(font, std::make_unique<QFontMetricsF>(scaled));
        return metrics.size() - 1;
    }
};

QtTextMeasurer::QtTextMeasurer() : fonts_(std::make_unique<Fonts>()) {}
QtTextMeasurer::~QtTextMeasurer() = default;

double QtTextMeasurer::textWidth(std::string_view utf8, const FontFace& font) const {
    if (utf8.empty())
        return 0;
    const std::size_t index = fonts_->fontIndex(font);
    std::string& key = fonts_->key;
    key.assign(std::to_string(index));
    key += '\0';
    key.append(utf8);
    if (const auto found = fonts_->widths.find(key); found != fonts_->widths.end())
        return found->second;
    const double points = fonts_->metrics[index].second->horizontalAdvance(
                              QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))) /
                          measuringScale;
    const double width = points * millimetresPerPoint;
    if (fonts_->widths.size() >= Fonts::keptWidths)
        fonts_->widths.clear();
    fonts_->widths.emplace(key, width);
    return width;
}
