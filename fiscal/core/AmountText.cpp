/*
 * Writes amounts and rates with a decimal comma. Amounts are rounded to integer cents and split by
 * division, while rates keep the digits formatGeneral15 gives them.
 */
#include "fiscal/core/AmountText.h"

#include <cmath>

#include "data/ValueText.h"

namespace {

std::string formatCents(double amount, bool grouped) {
    // Rounds half away from zero; from here on the arithmetic is exact. 1205.5 becomes 120550,
    // then "1205" and "50", shown as "1.205,50" when grouped.
    const long long cents = std::llround(std::fabs(amount) * 100.0);
    const std::string digits = std::to_string(cents / 100);
    std::string text;
    // An amount that rounds to zero gets no sign.
    if (cents != 0 && amount < 0)
        text.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (grouped && i > 0 && (digits.size() - i) % 3 == 0)
            text.push_back('.');
        text.push_back(digits[i]);
    }
    text.push_back(',');
    text.push_back(static_cast<char>('0' + cents % 100 / 10));
    text.push_back(static_cast<char>('0' + cents % 10));
    return text;
}

} // namespace

std::string amountText(double amount) {
    return formatCents(amount, true);
}

std::string csvAmountText(double amount) {
    return formatCents(amount, false);
}

std::string rateText(double rate) {
    std::string text = formatGeneral15(rate);
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}
