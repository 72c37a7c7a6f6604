#pragma once

#include "data/RegionalSettings.h"

#include <QString>

// Formats a number with a display format such as ",0.000;-,0.000":
//   sections "positive;negative;zero" (a missing negative section prints '-' before the positive one,
//   a missing zero section uses the positive one); in a section '0' is a digit always shown, '#' a digit
//   shown when not zero, '.' the decimal point, ',' anywhere among them turns on thousand grouping;
//   other characters before or after the digits are printed as they are.
// The separators shown are those of the regional settings. Rounds half away from zero.
QString formatWithDisplayFormat(double value, const QString& format, const RegionalSettings& regional);
