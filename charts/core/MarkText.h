#pragma once

#include <string>

#include "data/RegionalSettings.h"

// A bar's mark: the value in the pattern "#,##0.###": thousands grouped, at least one integer digit, up to
// three decimals (rounded half away from zero, trailing zeros dropped), with the given separators.
std::string markText(double value, const RegionalSettings& settings);
