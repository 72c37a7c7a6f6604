#include "reports/ui/QtTextMeasurer.h"

#include <QFontMetricsF>
#include <QGuiApplication>

namespace {

// Fonts are measured this many times larger than their size and scaled back, to stay clear of hinting.
constexpr double measuringScale = 20.0;
constexpr double millimetresPerPoint = 25.4 / 72.0;

} // namespace

QFont reportFont(const FontSpec& font, double pointSize) {
    QFont result(QString::fromStdString(font.family));
    result.setPointSizeF(pointSize);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setKerning(true);
    return result;
}

double QtTextMeasurer::textWidth(std::string_view utf8, const FontSpec& font) const {
    if (utf8.empty())
        return 0;
    QFont scaled = reportFont(font, font.pointSize);
    // Pixel sizes at 72 "dots" per inch are points; measure in points and convert.
    scaled.setPixelSize(static_cast<int>(font.pointSize * measuringScale));
    const QFontMetricsF metrics(scaled);
    const double points =
        metrics.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))) /
        measuringScale;
    return points * millimetresPerPoint;
}

void ensureGuiApplication() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zalvo";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}
