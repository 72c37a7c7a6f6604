/*
 * Checks the conversions between values and text: doubles written with up to 15 significant
 * digits, decimals and integers read back, and dates in day, month, year order. Most tests run a
 * table of inputs through one function. A reader returns an empty optional for text it refuses, so
 * the tables list refusals next to accepted values. The writer and the decimal reader are also
 * tested together, because text written from a double has to be readable again, even for the
 * largest one.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "data/ValueText.h"

namespace {

struct GeneralCase {
    double value;
    const char* text;
};

TEST(General15Form, WritesTheDocumentedForms) {
    const GeneralCase cases[] = {
        {1500, "1500"},
        {12.5, "12.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {0.0001, "0.0001"},
        {0.00005, "5E-5"},
        {0.000015, "1.5E-5"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {-2400.75, "-2400.75"},
        {0.0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {2.0 / 3.0, "0.666666666666667"},
        {999999999999999.9, "1E15"}, // rounding carries into a new digit
        {1234567890123456.0, "1.23456789012346E15"},
        {0.001, "0.001"},
        {1e100, "1E100"},
        {-1.5e-10, "-1.5E-10"},
        {350.75, "350.75"},
        {100, "100"},
        {1e14, "100000000000000"},
        {5e-324, "4.94065645841247E-324"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatGeneral15(c.value), c.text) << c.value;
}

// The separator replaces the point in the exponent form too, and a whole number shows none.
TEST(General15Form, UsesTheGivenDecimalSeparator) {
    EXPECT_EQ(formatGeneral15(2400.75, ','), "2400,75");
    EXPECT_EQ(formatGeneral15(1.5e-5, ','), "1,5E-5");
    EXPECT_EQ(formatGeneral15(1500, ','), "1500");
}

// The value read back may differ from the original, since 15 digits don't identify every double,
// but writing it again must give the same text. Rounding to 15 digits moves a value by at most
// 5e-15 of its size, which is within the 1e-14 allowed here.
TEST(General15Form, ReadingTheTextBackGivesThe15DigitValue) {
    for (double value : {1.0 / 3.0, 0.1 + 0.2, 12345.678901234567, -7.25e-7, 6.02214076e23}) {
        const std::string text = formatGeneral15(value);
        const auto back = parseDecimal(text, '.');
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(formatGeneral15(*back), text);
        EXPECT_NEAR(*back, value, std::abs(value) * 1e-14);
    }
}

// Only the given separator counts: "1.5" is refused when it is ','. Spaces are accepted around the
// number but not inside it, and a digit is needed on at least one side of the separator. "1e999"
// is refused instead of becoming infinity.
TEST(DecimalParsing, AcceptsNumbersAndRefusesTheRest) {
    struct Case {
        const char* text;
        char separator;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1500", '.', 1500},
        {"-2400.75", '.', -2400.75},
        {"2400,75", ',', 2400.75},
        {"1.5E-5", '.', 1.5e-5},
        {"1e3", '.', 1000},
        {" 12.5 ", '.', 12.5},
        {".5", '.', 0.5},
        {"5.", '.', 5},
        {"+3", '.', 3},
        {"", '.', std::nullopt},
        {"abc", '.', std::nullopt},
        {"1,5", '.', std::nullopt},
        {"1.5", ',', std::nullopt},
        {"1e", '.', std::nullopt},
        {"1.2.3", '.', std::nullopt},
        {"--1", '.', std::nullopt},
        {"1e999", '.', std::nullopt},
        {"1 000", '.', std::nullopt},
        {".", '.', std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseDecimal(c.text, c.separator), c.value) << '"' << c.text << '"';
}

// The largest double is about 1.7976931348623157E308, so its 15-digit form is rounded up to a
// number beyond the range. The reader must still take that text as the largest double, or a value
// written by formatGeneral15 could not be read back. One more unit in the last digit is refused.
TEST(DecimalParsing, TheLargestDoubleReadsBackFromIts15DigitForm) {
    const double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(formatGeneral15(largest), "1.79769313486232E308");
    EXPECT_EQ(parseDecimal("1.79769313486232E308", '.'), largest);
    EXPECT_EQ(parseDecimal("-1.79769313486232E308", '.'), -largest);
    EXPECT_EQ(parseDecimal("1.79769313486233E308", '.'), std::nullopt);
}

// A nonzero number below the smallest normal double would be kept as 0 (or the largest double, when it
// has no exponent) or with digits lost; zero and ordinary small numbers are not caught.
TEST(DecimalParsing, TellsANonzeroNumberTooSmallToKeep) {
    // The limit is the smallest normal double, about 2.225E-308: 1E-308 lies below it and 2.3E-308
    // above. Text is a std::string because some cases are built with hundreds of zeros.
    const struct {
        std::string text;
        char separator;
        bool underflows;
    } cases[] = {
        {"1E-400", '.', true},
        {"-4.9E-324", '.', true},                        // the smallest subnormal
        {"1E-308", '.', true},                           // subnormal still
        {"0," + std::string(330, '0') + "1", ',', true}, // no exponent
        {"2.3E-308", '.', false},
        {"1E-21", '.', false},
        {"0,0001", ',', false},
        {"0E-400", '.', false},
        {"0," + std::string(400, '0'), ',', false},
        {"1,5", '.', false}, // not a number at all
    };
    for (const auto& c : cases) {
        // Shortened so that a failure doesn't print those hundreds of zeros.
        SCOPED_TRACE(c.text.substr(0, 20));
        EXPECT_EQ(underflowsDouble(c.text, c.separator), c.underflows);
    }
}

// 2147483647 is the largest 32-bit value. One more is refused by parseInt32 instead of wrapping
// round, and is read by parseInt64.
TEST(IntegerParsing, KeepsTo32BitsUnlessAskedFor64) {
    EXPECT_EQ(parseInt32("40"), 40);
    EXPECT_EQ(parseInt32("-7"), -7);
    EXPECT_EQ(parseInt32("2147483647"), 2147483647);
    EXPECT_EQ(parseInt32("2147483648"), std::nullopt);
    EXPECT_EQ(parseInt64("2147483648"), 2147483648LL);
    EXPECT_EQ(parseInt32("4x"), std::nullopt);
    EXPECT_EQ(parseInt32(""), std::nullopt);
    EXPECT_EQ(parseInt32("1.0"), std::nullopt);
}

// A two-digit year is taken as 20xx here ("01" gives 2001), and four-digit years run from 0001 to
// 9999. Spaces around the parts are ignored, but a date mask left blank is refused. The calendar
// is checked as well: 29 February passes in 2024 and not in 2023.
TEST(DateText, ParsesDayMonthYearAndRefusesImpossibleDays) {
    using namespace std::chrono;
    struct Case {
        const char* text;
        std::optional<Day> day;
    };
    const Case cases[] = {
        {"05/03/2001", Day{2001y / March / 5}},
        {"5/3/2001", Day{2001y / March / 5}},
        {" 5 / 3 /2001 ", Day{2001y / March / 5}},
        {"29/02/2024", Day{2024y / February / 29}},
        {"01/01/0001", Day{1y / January / 1}},
        {"31/12/9999", Day{9999y / December / 31}},
        {"05/03/01", Day{2001y / March / 5}},
        {"31/02/2024", std::nullopt},
        {"29/02/2023", std::nullopt},
        {"00/01/2000", std::nullopt},
        {"01/13/2000", std::nullopt},
        {"01/01/0000", std::nullopt},
        {"  /  /    ", std::nullopt},
        {"05-03-2001", std::nullopt},
        {"05/03", std::nullopt},
        {"05/03/2001x", std::nullopt},
        {"05/03/20011", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseDate(c.text), c.day) << '"' << c.text << '"';
    // The same text was refused above with the default separator.
    EXPECT_EQ(parseDate("05-03-2001", '-'), (Day{2001y / March / 5}));
}

// The year is padded to four digits, so year 45 is written as "0045" and doesn't look like a
// two-digit year.
TEST(DateText, WritesTwoDigitDayMonthAndFourDigitYear) {
    using namespace std::chrono;
    EXPECT_EQ(formatDate(Day{2001y / March / 5}), "05/03/2001");
    EXPECT_EQ(formatDate(Day{45y / December / 31}), "31/12/0045");
    EXPECT_EQ(formatDate(Day{2001y / March / 5}, '-'), "05-03-2001");
}

} // namespace
