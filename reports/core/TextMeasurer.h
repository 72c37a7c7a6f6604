#pragma once

#include <string_view>

#include "reports/core/ReportTemplate.h"

// Measures how wide a UTF-8 text prints on one line in a font, in millimetres. The layout asks only
// this, so it runs without fonts; the windows and the PDF writer measure with the real fonts.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual double textWidth(std::string_view utf8, const FontFace& font) const = 0;
};

// Every character as wide as 0.2 of the point size (in mm), bold adding a tenth: a stand-in with
// predictable numbers for layout tests and dumps.
class FixedWidthMeasurer : public TextMeasurer {
public:
    double textWidth(std::string_view utf8, const FontFace& font) const override;
};
