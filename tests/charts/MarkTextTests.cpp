/*
 * Checks the text of the chart marks in Spanish and English number formats, with the same values
 * run through both.
 */
#include <gtest/gtest.h>

#include "charts/core/MarkText.h"

namespace {

struct MarkCase {
    double value;
    const char* spanish;
    const char* english;
};

TEST(MarkText, PatternWithGroupingAndThreeDecimals) {
    // 999.9996 rounds up to a thousand, so the Spanish "1.000" holds a grouping dot and no
    // decimals; a negative value that rounds to zero loses its sign.
    const MarkCase cases[] = {
        {0, "0", "0"},
        {20, "20", "20"},
        {12.5, "12,5", "12.5"},
        {1234567.8915, "1.234.567,892", "1,234,567.892"},
        {999.9996, "1.000", "1,000"},
        {1.0005, "1,001", "1.001"},
        {0.0004, "0", "0"},
        {0.0005, "0,001", "0.001"},
        {-2400.75, "-2.400,75", "-2,400.75"},
        {-0.0001, "0", "0"},
        {123456, "123.456", "123,456"},
        {0.30000000000000004, "0,3", "0.3"},
        {1e20, "100.000.000.000.000.000.000", "100,000,000,000,000,000,000"},
    };
    const RegionalSettings english{'.', ',', '/'};
    for (const MarkCase& c : cases) {
        EXPECT_EQ(markText(c.value, RegionalSettings::spanish()), c.spanish) << c.value;
        EXPECT_EQ(markText(c.value, english), c.english) << c.value;
    }
}

} // namespace
