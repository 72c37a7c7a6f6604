/*
 * Turns typed text into a double in one left-to-right pass that checks the separators while
 * building a plain copy, then hands that copy to the decimal parser. The index moves through sign,
 * whole part, decimals and exponent, and a character left over at the end refuses the text. With
 * '.' for thousands and ',' for decimals, "1.249,97" is rewritten as "1249.97".
 */
#include "data/TypedNumber.h"

#include <string>

#include "data/ValueText.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A thousands separator that is a no-break space is typed as a plain space as often as not.
bool isGroupSeparator(char c, char separator) {
    return c == separator || (separator == '\xA0' && c == ' ');
}

} // namespace

std::optional<double> readTypedNumber(std::string_view text, const RegionalSettings& regional,
                                      const TypedNumberRules& rules) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    text = text.substr(begin, end - begin);

    // Rewritten in the plain form the decimal reader takes: no groups, '.' as the decimal point.
    std::string plain;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        plain += text[i++];

    // Counts whole and decimal digits together, so ",5" passes while a lone sign or separator does
    // not.
    std::size_t digits = 0;
    std::size_t groupDigits = 0;
    bool grouped = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            plain += c;
            ++digits;
            ++groupDigits;
        } else if (isGroupSeparator(c, regional.thousandSeparator) && c != regional.decimalSeparator) {
            // The first group holds one to three digits, each later one exactly three.
            if (groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
    }
    // No separator follows the last group, so its length is tested here: with '.' for thousands,
    // "12.49" ends with groupDigits at 2 and is refused.
    if (grouped && groupDigits != 3)
        return std::nullopt;

    // If both settings hold the same character, the loop above stops at it and it counts as the
    // decimal separator.
    if (i < text.size() && text[i] == regional.decimalSeparator) {
        plain += '.';
        ++i;
        int decimals = 0;
        for (; i < text.size() && isDigit(text[i]); ++i, ++decimals, ++digits)
            plain += text[i];
        if (rules.maxDecimals >= 0 && decimals > rules.maxDecimals)
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;

    // When exponents are not allowed, i stays on the letter and the final length check refuses the
    // text.
    if (rules.exponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'E';
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            plain += text[i++];
        const std::size_t exponentStart = i;
        for (; i < text.size() && isDigit(text[i]); ++i)
            plain += text[i];
        if (i == exponentStart)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;

    // Must come before parsing, which would return "1E-400" as a plain zero.
    if (underflowsDouble(plain, '.'))
        return std::nullopt;
    return parseTypedDecimal(plain, '.');
}
