#include "data/RegionalSettings.h"

#include "data/Windows1252.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <cstdlib>
#include <string>

namespace {

// The locale that governs numbers, as POSIX picks it: LC_ALL, then LC_NUMERIC, then LANG.
std::string numericLocaleName() {
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

// "es_MX.UTF-8@euro" names the ICU locale "es_MX"; the C locale is ICU's "en_US_POSIX".
icu::Locale icuLocaleFor(std::string name) {
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        name = "en_US_POSIX";
    return icu::Locale(name.c_str());
}

// One symbol as the single Windows-1252 byte the program's texts hold. Thin and narrow no-break spaces
// become the no-break space; a symbol Windows-1252 has no single byte for gives nothing.
char singleByteOf(const icu::UnicodeString& symbol) {
    if (symbol.countChar32() != 1)
        return '\0';
    const UChar32 c = symbol.char32At(0);
    if (c == 0x202F || c == 0x2009)
        return '\xA0';
    std::string utf8;
    symbol.toUTF8String(utf8);
    if (firstCharacterOutsideWindows1252(utf8))
        return '\0';
    const std::string bytes = utf8ToWindows1252(utf8);
    return bytes.size() == 1 ? bytes[0] : '\0';
}

} // namespace

RegionalSettings RegionalSettings::fromSystemLocale() {
    // Dates stay day/month/year with '/', which the program is made for; the number separators are the
    // user's locale's own (es_ES "1.234,5", es_MX and en_US "1,234.5").
    RegionalSettings settings = spanish();
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(icuLocaleFor(numericLocaleName()), status);
    if (U_FAILURE(status))
        return settings;
    const char decimal =
        singleByteOf(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    const char grouping =
        singleByteOf(symbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    if (decimal == '\0')
        return settings;
    settings.decimalSeparator = decimal;
    // A locale without a usable grouping symbol gets the other of ',' and '.'.
    settings.thousandSeparator =
        grouping != '\0' && grouping != decimal ? grouping : (decimal == ',' ? '.' : ',');
    return settings;
}
