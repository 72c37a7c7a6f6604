#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "data/ValueText.h"

namespace {

[[noreturn]] void fail(const std::string& what, std::string_view input) {
    std::fprintf(stderr, "%s (input '%.*s')\n", what.c_str(), static_cast<int>(input.size()), input.data());
    std::abort();
}

// The 15-digit text of a value reads back, and formatting what was read gives the same text,
// under either decimal separator.
void checkNumberText(double value, std::string_view input) {
    // Above 1.79769313486231E308 the 15-digit form rounds past the largest double and cannot read
    // back; the format has no better text for those values.
    if (std::fabs(value) >= 1.797693134862315e308)
        return;
    for (const char separator : {'.', ','}) {
        const std::string text = formatGeneral15(value, separator);
        const auto reread = parseDecimal(text, separator);
        if (!reread)
            fail("the 15-digit form '" + text + "' does not read back", input);
        if (formatGeneral15(*reread, separator) != text)
            fail("'" + text + "' reads back as " + formatGeneral15(*reread, separator), input);
        // The form keeps 15 significant digits: the value moves by at most half a unit of the 15th
        // (at most 5E-15 of it), plus the rounding of the text read back to a double.
        if (std::isnormal(value) && std::fabs(*reread - value) > 5.3e-15 * std::fabs(value))
            fail("'" + text + "' is too far from the value it stands for", input);
    }
}

void checkDateText(std::string_view input) {
    const auto day = parseDate(input, '/');
    if (!day)
        return;
    const int year = yearOf(*day);
    if (year < 1 || year > 9999)
        fail("a date outside the years 1 to 9999 was accepted", input);
    const std::string text = formatDate(*day, '/');
    const auto reread = parseDate(text, '/');
    if (!reread || *reread != *day)
        fail("the date text '" + text + "' does not read back as the same day", input);
    if (formatDate(*day, '-') != text.substr(0, 2) + "-" + text.substr(3, 2) + "-" + text.substr(6))
        fail("the separator changes more than the separator", input);
}

void checkIntegerText(std::string_view input) {
    const auto number = parseInt32(input);
    if (!number)
        return;
    const auto reread = parseInt32(std::to_string(*number));
    if (!reread || *reread != *number)
        fail("an integer does not survive its text", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const char separator : {'.', ','})
        if (const auto value = parseDecimal(input, separator))
            checkNumberText(*value, input);
    checkDateText(input);
    checkIntegerText(input);

    // The same bytes taken as a double: every finite value must have a text that reads back.
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value))
            checkNumberText(value, input);
    }
    return 0;
}
