/*
 * Turns typed text into a Day using the user's date separator, or throws EConvertError quoting the
 * refused text.
 */
#include "entries/core/EntryDate.h"

#include <string>

#include "data/Errors.h"
#include "data/TableMessages.h"

Day entryDate(std::string_view text, const RegionalSettings& settings) {
    const auto day = parseDate(text, settings.dateSeparator);
    if (!day)
        throw EConvertError(formatMessage(msgInvalidDate, {std::string(text)}));
    return *day;
}
