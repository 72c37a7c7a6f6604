#pragma once

#include <optional>
#include <string_view>

#include "data/RegionalSettings.h"

// What a number typed on screen may hold besides its digits.
struct TypedNumberRules {
    // The most digits after the decimal separator; negative for any number.
    int maxDecimals = -1;
    // Whether an exponent ("1,5E-5", as the general form shows tiny numbers) is read.
    bool exponent = true;
};

// Reads a number as the user types it or sees it on screen, with the user's separators (Windows-1252
// bytes): an optional sign; the whole part either as plain digits or grouped in threes by the thousands
// separator, every separator in its place ("1.249,97" but not "12.49,97"); the decimal separator with at
// most rules.maxDecimals digits; an exponent if the rules allow it; blanks around it. Every box and the
// editing grid read numbers through this one function, so a text is either taken exactly as written or
// refused: nothing when it is not such a number, or lies beyond the largest double, or is not zero but
// below the smallest normal double (it would not be kept as written).
std::optional<double> readTypedNumber(std::string_view text, const RegionalSettings& regional,
                                      const TypedNumberRules& rules = {});
