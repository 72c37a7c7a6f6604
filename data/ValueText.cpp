#include "data/ValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Digits of |value| to 15 significant places and the exponent E with value = 0.d1d2... * 10^E.
// Returns the number of digits kept after dropping trailing zeros.
int significantDigits15(double value, char (&digits)[20], int& exponent) {
    // 18 significant digits, correctly rounded, as "d.ddddddddddddddddde±XX".
    char buffer[40];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 17);
    char raw[18];
    raw[0] = buffer[0];
    std::memcpy(raw + 1, buffer + 2, 17);
    const char* e = std::find(buffer, result.ptr, 'e');
    int exp10 = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), result.ptr, exp10);
    exponent = exp10 + 1;

    // Then 15 significant digits, a 16th digit of 5 or more rounding up.
    std::memcpy(digits, raw, 15);
    if (raw[15] >= '5') {
        int i = 14;
        while (i >= 0 && digits[i] == '9') {
            digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            std::memset(digits + 1, '0', 14);
            ++exponent;
        }
    }
    int count = 15;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    return count;
}

} // namespace

void appendGeneral15(std::string& out, double value, char decimalSeparator) {
    if (value == 0.0 || std::isnan(value) || std::isinf(value)) {
        if (std::isnan(value))
            out += "NAN";
        else if (std::isinf(value))
            out += value > 0 ? "INF" : "-INF";
        else
            out += '0';
        return;
    }
    if (value < 0) {
        out += '-';
        value = -value;
    }
    // Whole numbers below 10^15 are exact and need no rounding: the common case in the data files.
    if (value < 1e15 && value == std::floor(value)) {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint64_t>(value));
        out.append(buffer, result.ptr);
        return;
    }
    char digits[20];
    int exponent = 0;
    const int count = significantDigits15(value, digits, exponent);
    if (exponent > 15 || exponent < -3) {
        out += digits[0];
        if (count > 1) {
            out += decimalSeparator;
            out.append(digits + 1, static_cast<std::size_t>(count - 1));
        }
        out += 'E';
        char buffer[8];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, exponent - 1);
        out.append(buffer, result.ptr);
        return;
    }
    if (exponent <= 0) {
        out += '0';
        out += decimalSeparator;
        out.append(static_cast<std::size_t>(-exponent), '0');
        out.append(digits, static_cast<std::size_t>(count));
        return;
    }
    if (exponent >= count) {
        out.append(digits, static_cast<std::size_t>(count));
        out.append(static_cast<std::size_t>(exponent - count), '0');
        return;
    }
    out.append(digits, static_cast<std::size_t>(exponent));
    out += decimalSeparator;
    out.append(digits + exponent, static_cast<std::size_t>(count - exponent));
}

std::string formatGeneral15(double value, char decimalSeparator) {
    std::string out;
    appendGeneral15(out, value, decimalSeparator);
    return out;
}

std::optional<double> parseDecimal(std::string_view text, char decimalSeparator) {
    text = trimBlanks(text);
    // Check the shape ourselves (sign, digits, one separator, exponent) and let from_chars do the
    // correctly rounded conversion on a copy that uses '.'.
    char buffer[512];
    std::string big;
    char* out = buffer;
    if (text.size() >= sizeof buffer) {
        big.resize(text.size() + 1);
        out = big.data();
    }
    char* const start = out;
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool digitsSeen = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        *out++ = text[i++];
        digitsSeen = true;
    }
    if (i < text.size() && text[i] == decimalSeparator) {
        *out++ = '.';
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            *out++ = text[i++];
            digitsSeen = true;
        }
    }
    if (!digitsSeen)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        *out++ = 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            *out++ = text[i++];
        bool expDigits = false;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            *out++ = text[i++];
            expDigits = true;
        }
        if (!expDigits)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    double value = 0;
    auto result = std::from_chars(start, out, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Underflow is a zero; overflow is not a number we can hold.
        const char* e = std::find(start, out, 'e');
        if (e != out && e + 1 != out && e[1] == '-')
            return negative ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (result.ec != std::errc() || result.ptr != out)
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<std::int64_t> parseInt64(std::string_view text) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    std::int64_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> parseInt32(std::string_view text) {
    auto value = parseInt64(text);
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<Day> makeDay(int year, unsigned month, unsigned day) {
    if (year < 1 || year > 9999)
        return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    if (!ymd.ok())
        return std::nullopt;
    return Day{ymd};
}

int yearOf(Day day) { return static_cast<int>(std::chrono::year_month_day{day}.year()); }

void appendDate(std::string& out, Day day, char separator) {
    std::chrono::year_month_day ymd{day};
    const unsigned d = static_cast<unsigned>(ymd.day());
    const unsigned m = static_cast<unsigned>(ymd.month());
    const int y = static_cast<int>(ymd.year());
    char buffer[10] = {static_cast<char>('0' + d / 10), static_cast<char>('0' + d % 10), separator,
                       static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10), separator,
                       static_cast<char>('0' + y / 1000 % 10), static_cast<char>('0' + y / 100 % 10),
                       static_cast<char>('0' + y / 10 % 10), static_cast<char>('0' + y % 10)};
    out.append(buffer, sizeof buffer);
}

std::string formatDate(Day day, char separator) {
    std::string out;
    appendDate(out, day, separator);
    return out;
}

std::optional<Day> parseDate(std::string_view text, char separator) {
    // Fast path for the exact file form "dd/mm/yyyy".
    if (text.size() == 10 && text[2] == separator && text[5] == separator) {
        bool digits = true;
        for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
            digits = digits && text[i] >= '0' && text[i] <= '9';
        if (digits) {
            const unsigned d = static_cast<unsigned>((text[0] - '0') * 10 + (text[1] - '0'));
            const unsigned m = static_cast<unsigned>((text[3] - '0') * 10 + (text[4] - '0'));
            const int y = (text[6] - '0') * 1000 + (text[7] - '0') * 100 + (text[8] - '0') * 10 + (text[9] - '0');
            return makeDay(y, m, d);
        }
    }
    int numbers[3] = {0, 0, 0};
    int digitCounts[3] = {0, 0, 0};
    std::size_t i = 0;
    for (int part = 0; part < 3; ++part) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            if (digitCounts[part] >= 4)
                return std::nullopt;
            numbers[part] = numbers[part] * 10 + (text[i] - '0');
            ++digitCounts[part];
            ++i;
        }
        if (digitCounts[part] == 0)
            return std::nullopt;
        while (i < text.size() && isBlank(text[i]))
            ++i;
        if (part < 2) {
            if (i >= text.size() || text[i] != separator)
                return std::nullopt;
            ++i;
        }
    }
    if (i != text.size())
        return std::nullopt;
    int year = numbers[2];
    if (digitCounts[2] <= 2)
        year += 2000;
    return makeDay(year, static_cast<unsigned>(numbers[1]), static_cast<unsigned>(numbers[0]));
}
