/*
 * Estimates text width from the character count alone: three characters in bold 10 point give 3 *
 * 10 * 0.2 * 1.1 = 6.6.
 */
#include "reports/core/TextMeasurer.h"

double FixedWidthMeasurer::textWidth(std::string_view utf8, const FontFace& font) const {
    // Count characters, not bytes, so "ó" is one.
    std::size_t characters = 0;
    // UTF-8 continuation bytes have the top bits 10 and are skipped.
    for (const char byte : utf8)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            ++characters;
    const double perCharacter = font.pointSize * 0.2 * (font.bold ? 1.1 : 1.0);
    return static_cast<double>(characters) * perCharacter;
}
