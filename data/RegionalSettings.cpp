#include "data/RegionalSettings.h"

#include <clocale>
#include <cstdlib>
#include <string>

RegionalSettings RegionalSettings::fromSystemLocale() {
    // The decimal separator is all that varies between the locales the program meets; dates stay d/m/y.
    RegionalSettings settings = spanish();
    std::string name;
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    }
    if (name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0 ||
        name.rfind("en", 0) == 0) {
        settings.decimalSeparator = '.';
        settings.thousandSeparator = ',';
    }
    return settings;
}
