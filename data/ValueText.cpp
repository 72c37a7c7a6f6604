#include "data/ValueText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

__extension__ using UInt128 = unsigned __int128;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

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
    // Fast path for the plain range, exact with 128-bit integers: value = f * 2^e, so the 18-digit
    // rounding is f * 10^(18-E) / 2^-e rounded to nearest (ties to even, as to_chars does).
    if (value >= 1e-4 && value < 1e15) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        const std::uint64_t f = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
        const int shift = 1075 - static_cast<int>(bits >> 52); // value = f / 2^shift; 3 .. 66 here
        static constexpr double bounds[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                            1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        int e10 = -3; // 10^(e10-1) <= value < 10^e10, give or take one: checked below
        while (e10 < 15 && value >= bounds[e10 + 4])
            ++e10;
        static constexpr auto powers = [] {
            std::array<UInt128, 23> table{};
            table[0] = 1;
            for (std::size_t i = 1; i < table.size(); ++i)
                table[i] = table[i - 1] * 10;
            return table;
        }();
        static constexpr std::uint64_t tenTo17 = 100000000000000000ull;
        static constexpr std::uint64_t tenTo18 = tenTo17 * 10;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int p = 18 - e10;
            if (p < 0 || p > 22)
                break;
            const UInt128 scaled = static_cast<UInt128>(f) * powers[static_cast<std::size_t>(p)];
            UInt128 q = scaled >> shift;
            const UInt128 rest = scaled - (q << shift);
            const UInt128 half = static_cast<UInt128>(1) << (shift - 1);
            if (rest > half || (rest == half && (q & 1)))
                ++q;
            if (q < tenTo17) {
                --e10;
                continue;
            }
            if (q >= tenTo18) {
                ++e10;
                continue;
            }
            const auto d18 = static_cast<std::uint64_t>(q);
            auto d15 = d18 / 1000;
            if (d18 % 1000 >= 500)
                ++d15;
            if (d15 == 1000000000000000ull) {
                d15 = 100000000000000ull;
                ++e10;
            }
            std::to_chars(digits, digits + 15, d15);
            exponent = e10;
            int count = 15;
            while (count > 1 && digits[count - 1] == '0')
                --count;
            return count;
        }
    }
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

namespace {

// The common texts of the files: no exponent and at most 15 significant digits. The digits and the power
// of ten (up to 10^22) are exact doubles, so one division is correctly rounded. Nothing when the text
// needs the general conversion below (or is no number at all).
std::optional<double> exactShortDecimal(std::string_view text, char decimalSeparator) {
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const std::size_t n = text.size();
    std::size_t i = 0;
    const bool negative = n > 0 && text[0] == '-';
    if (n > 0 && (text[0] == '-' || text[0] == '+'))
        ++i;
    std::uint64_t mantissa = 0;
    int significant = 0;
    int decimals = 0;
    bool digitsSeen = false;
    const auto digit = [&](char c) {
        digitsSeen = true;
        if (mantissa != 0 || c != '0') {
            ++significant;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        }
    };
    while (i < n && text[i] >= '0' && text[i] <= '9')
        digit(text[i++]);
    if (i < n && text[i] == decimalSeparator) {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            digit(text[i++]);
            ++decimals;
        }
    }
    if (i != n || !digitsSeen || significant > 15 || decimals > 22)
        return std::nullopt;
    const double value = static_cast<double>(mantissa) / powers[decimals];
    return negative ? -value : value;
}

// Checks the general shape (sign, digits, one separator, exponent) and copies the text without its sign
// and with '.' as its separator to `out`, which has room for text.size() + 1 bytes; `out` is left past
// the copy. False when the text has another shape.
bool copyDecimalShape(std::string_view text, char decimalSeparator, char*& out, bool& negative) {
    std::size_t i = 0;
    negative = false;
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
        return false;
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
            return false;
    }
    return i == text.size();
}

// The correctly rounded value of an unsigned copy made by copyDecimalShape ([start, end), with room for
// one more byte). Underflow is a zero; overflow is not a number we can hold, except the largest doubles
// as we write them rounded up to 15 digits ("1.79769313486232E308"): a file we wrote must read back.
std::optional<double> convertDecimalCopy(char* start, char* end, bool negative) {
    double value = 0;
    const auto result = std::from_chars(start, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        const char* e = std::find(start, end, 'e');
        if (e != end && e + 1 != end && e[1] == '-')
            return negative ? -0.0 : 0.0;
        *end = '\0';
        if (std::strtold(start, nullptr) <= 1.79769313486232e308L)
            return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
        return std::nullopt;
    }
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

std::optional<double> parseDecimal(std::string_view text, char decimalSeparator) {
    text = trimBlanks(text);
    if (const auto value = exactShortDecimal(text, decimalSeparator))
        return value;
    // from_chars does the correctly rounded conversion, on a checked copy that uses '.'.
    char buffer[512];
    std::string big;
    char* start = buffer;
    if (text.size() >= sizeof buffer) {
        big.resize(text.size() + 1);
        start = big.data();
    }
    char* end = start;
    bool negative = false;
    if (!copyDecimalShape(text, decimalSeparator, end, negative))
        return std::nullopt;
    return convertDecimalCopy(start, end, negative);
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
    std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{month},
                                    std::chrono::day{day}};
    if (!ymd.ok())
        return std::nullopt;
    return Day{ymd};
}

int yearOf(Day day) {
    return static_cast<int>(std::chrono::year_month_day{day}.year());
}

void appendDate(std::string& out, Day day, char separator) {
    std::chrono::year_month_day ymd{day};
    const unsigned d = static_cast<unsigned>(ymd.day());
    const unsigned m = static_cast<unsigned>(ymd.month());
    const int y = static_cast<int>(ymd.year());
    char buffer[10] = {static_cast<char>('0' + d / 10),
                       static_cast<char>('0' + d % 10),
                       separator,
                       static_cast<char>('0' + m / 10),
                       static_cast<char>('0' + m % 10),
                       separator,
                       static_cast<char>('0' + y / 1000 % 10),
                       static_cast<char>('0' + y / 100 % 10),
                       static_cast<char>('0' + y / 10 % 10),
                       static_cast<char>('0' + y % 10)};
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
            const int y =
                (text[6] - '0') * 1000 + (text[7] - '0') * 100 + (text[8] - '0') * 10 + (text[9] - '0');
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

double asStoredInFile(double value) {
    if (!std::isfinite(value))
        return value;
    return parseDecimal(formatGeneral15(value, '.'), '.').value_or(value);
}

std::optional<double> parseTypedDecimal(std::string_view text, char decimalSeparator) {
    const auto value = parseDecimal(text, decimalSeparator);
    if (!value || std::fabs(*value) != std::numeric_limits<double>::max())
        return value;
    std::string plain(trimBlanks(text));
    std::replace(plain.begin(), plain.end(), decimalSeparator, '.');
    if (std::fabs(std::strtold(plain.c_str(), nullptr)) >
        static_cast<long double>(std::numeric_limits<double>::max()))
        return std::nullopt;
    return value;
}

bool underflowsDouble(std::string_view text, char decimalSeparator) {
    if (!parseDecimal(text, decimalSeparator))
        return false;
    text = trimBlanks(text);
    // Zero only when the digits before the exponent are all zeros.
    if (text.substr(0, text.find_first_of("eE")).find_first_of("123456789") == std::string_view::npos)
        return false;
    // The double reader may take such a text for the largest double, so the size is judged wider.
    std::string plain(text);
    std::replace(plain.begin(), plain.end(), decimalSeparator, '.');
    return std::fabs(std::strtold(plain.c_str(), nullptr)) <
           static_cast<long double>(std::numeric_limits<double>::min());
}
