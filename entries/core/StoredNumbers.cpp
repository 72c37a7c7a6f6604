/*
 * Passes finite values through unchanged, so the check fits inside an expression; infinities and
 * NaN throw.
 */
#include "entries/core/StoredNumbers.h"

#include <cmath>

#include "data/Errors.h"

double storableNumber(double value, const char* fieldName) {
    if (!std::isfinite(value))
        throw ZalvoError(formatMessage(msgNumberTooLarge, {fieldName}));
    return value;
}
