#pragma once

#include <string_view>

#include "data/RegionalSettings.h"
#include "data/ValueText.h"

// The date typed in an entry window, read day/month/year under the user's settings. Every movement
// has a date, so an empty or blank text is refused like any other invalid date.
Day entryDate(std::string_view text, const RegionalSettings& settings);
