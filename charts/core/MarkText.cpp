/*
 * Formats a number by working on its decimal digits as text. The digits are rounded to
 * thousandths, split at the decimal point and stripped of surplus zeros, then joined with the sign
 * and separators. With '.' and ',' as separators, 1234.5678 gives exponent 3, keeps seven digits,
 * rounds 1234567 up to 1234568 and returns "1.234,568".
 */
#include "charts/core/MarkText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The value is first taken to 15 significant decimal digits and rounded to three decimals on those
// digits, so 1.0005 shows as 1,001 although its binary value lies just below.
std::string markText(double value, const RegionalSettings& settings) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string digits;
    for (const char* p = buffer; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits.push_back(*p);
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);

    // digits[0] is the units digit times 10^exponent; keep those down to the thousandths.
    int integerDigits = exponent + 1;
    // Negative when the value is below 0.0001, too small to round up to a thousandth.
    const int keep = integerDigits + 3;
    if (keep < 0) {
        digits.assign(1, '0');
        integerDigits = 1;
    } else {
        const bool roundUp =
            static_cast<std::size_t>(keep) < digits.size() && digits[static_cast<std::size_t>(keep)] >= '5';
        // Also pads with zeros when a large value needs more than the 15 digits printed.
        digits.resize(static_cast<std::size_t>(keep), '0');
        if (roundUp) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
                digits[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0) {
                ++digits[static_cast<std::size_t>(i)];
            } else {
                // Every kept digit was 9, or none was kept: 0.0005 keeps none, becomes "1" here
                // and ends as 0,001.
                digits.insert(digits.begin(), '1');
                ++integerDigits;
            }
        }
        if (integerDigits <= 0) {
            digits.insert(0, static_cast<std::size_t>(1 - integerDigits), '0');
            integerDigits = 1;
        }
    }
    std::string integer = digits.substr(0, static_cast<std::size_t>(integerDigits));
    std::string fraction = digits.substr(static_cast<std::size_t>(integerDigits));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    while (integer.size() > 1 && integer.front() == '0')
        integer.erase(integer.begin());

    std::string text;
    // Checked after rounding, so -0.0004 shows as "0" without a minus sign.
    if (value < 0 && (integer != "0" || !fraction.empty()))
        text.push_back('-');
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            text.push_back(settings.thousandSeparator);
        text.push_back(integer[i]);
    }
    if (!fraction.empty()) {
        text.push_back(settings.decimalSeparator);
        text += fraction;
    }
    return text;
}
