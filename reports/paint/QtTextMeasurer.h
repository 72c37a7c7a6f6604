#pragma once

#include <QFont>

#include <memory>

#include "reports/core/TextMeasurer.h"

// Measures with the real fonts (Arial, or its metric twin Liberation Sans) at a high resolution, so the
// widths do not depend on the screen or printer a page is later painted on. Needs a QGuiApplication
// (ensureHiddenGuiApplication makes one where there is none). Each font is set up once, and the widths of
// recent texts are kept (a bounded number), since a report measures the same dates, names and headings on
// every page.
class QtTextMeasurer : public TextMeasurer {
public:
    QtTextMeasurer();
    ~QtTextMeasurer() override;
    QtTextMeasurer(const QtTextMeasurer&) = delete;
    QtTextMeasurer& operator=(const QtTextMeasurer&) = delete;

    double textWidth(std::string_view utf8, const FontFace& font) const override;

private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
};

// The QFont for a font of a template, its size given in points of a device of `dotsPerInch`.
QFont reportFont(const FontFace& font, double pointSize);
