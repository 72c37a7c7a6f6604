/*
 * Formats amounts in Spanish form by rounding to whole cents first and then building the digits by
 * hand, independently of the locale.
 */
#include "fiscal/books/SpanishAmount.h"

#include <cmath>
#include <cstdint>

namespace {

std::string formatCents(double amount, bool grouped) {
    const double cents = std::round(std::fabs(amount) * 100.0);
    const auto whole = static_cast<std::uint64_t>(cents / 100.0);
    const auto fraction = static_cast<unsigned>(cents - static_cast<double>(whole) * 100.0);
    std::string digits = std::to_string(whole);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in wherever a multiple of three digits remains: 1234567 gets one before the 2
        // and one before the 5.
        if (grouped && i > 0 && (digits.size() - i) % 3 == 0)
            text += '.';
        text += digits[i];
    }
    text += ',';
    text += static_cast<char>('0' + fraction / 10);
    text += static_cast<char>('0' + fraction % 10);
    // Testing the rounded cents keeps -0.004 from printing as "-0,00".
    return (cents != 0 && amount < 0 ? "-" : "") + text;
}

} // namespace

std::string spanishAmount(double amount) {
    return formatCents(amount, true);
}

std::string spanishCsvAmount(double amount) {
    return formatCents(amount, false);
}
